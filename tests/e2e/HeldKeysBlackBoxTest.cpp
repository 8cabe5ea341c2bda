#include "support/BlackBoxRunner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Playback keys held on the real keyboard of a virtual display, whose server
// repeats a held key after about 0.7 s: the playback sees one held press, as
// with a finger on its button. Art-Net tells what the engine did.
namespace
{
const std::string kArtNetOn = CBlackBox::ArtNetOptionsXml();

// Two dimmers: "Steps" on button 1 steps Dimmer01 between full (cue 1) and
// half (cue 2), so that a step shows on the wire; "Flash" on fader 1 (at 0,
// started by its flash) puts Dimmer02 at full.
const std::string kStepsShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"Dimmer01\" "
    "address=\"1:1\" />\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"Dimmer02\" "
    "address=\"1:2\" />\n</fixtures>\n<cuelists>\n"
    "<cuelist label=\"Steps\" loop=\"true\" release_time=\"00-00-00-00\">\n"
    "<targets><target>Dimmer01</target></targets>\n<cues>\n"
    "<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-00-00\" "
    "fade_out=\"00-00-00-00\"><stream><change attribute=\"Dimmer\"><argument type=\"Float\">1.0</argument>"
    "</change></stream></cue>\n"
    "<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-00-00\" "
    "fade_out=\"00-00-00-00\"><stream><change attribute=\"Dimmer\"><argument type=\"Float\">0.5</argument>"
    "</change></stream></cue>\n</cues>\n</cuelist>\n"
    "<cuelist label=\"Flash\" loop=\"true\" release_time=\"00-00-00-00\">\n"
    "<targets><target>Dimmer02</target></targets>\n<cues>\n"
    "<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-00-00\" "
    "fade_out=\"00-00-00-00\"><stream><change attribute=\"Dimmer\"><argument type=\"Float\">1.0</argument>"
    "</change></stream></cue>\n</cues>\n</cuelist>\n</cuelists>\n<playbacks>\n<faders>\n"
    "<playback index=\"0\" function=\"Cuelist\" level=\"0.000000\" fader_start=\"true\">Flash</playback>\n"
    "</faders>\n<buttons>\n<playback index=\"0\" function=\"Cuelist\">Steps</playback>\n</buttons>\n"
    "</playbacks>\n</show>\n";

const int kSteps = 0;
const int kFlash = 1;

// Every level the channel took in the frames that came while the key was
// held for the time: the hold is real, since it is the server's repeat
// that is being held against.
std::vector<uint8_t> LevelsWhileHeld(CBlackBox& box, int channel, int milliseconds)
{
    std::vector<uint8_t> seen;
    box.WaitForLevels(
        [&](const uint8_t* levels)
        {
            seen.push_back(levels[channel]);
            return false;
        },
        milliseconds);
    return seen;
}

bool Contains(const std::vector<uint8_t>& levels, uint8_t level)
{
    for (uint8_t value : levels)
    {
        if (value == level)
        {
            return true;
        }
    }
    return false;
}
} // namespace

TEST(HeldKeysBlackBox, HoldingF1ReleasesTheCueListWithoutSteppingIt)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kStepsShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kSteps] == 0; }, 30000))
        << "no Art-Net from the program";
    // A tap goes to cue 1.
    ASSERT_TRUE(box.Key("F1"));
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kSteps] == 255; }, 10000)) << "no go";
    ASSERT_TRUE(box.KeyDown("F1"));
    const std::vector<uint8_t> held = LevelsWhileHeld(box, kSteps, 1500);
    ASSERT_TRUE(box.KeyUp("F1"));
    ASSERT_FALSE(held.empty()) << "no frame came during the hold";
    // Cue 2 is half: a step during the hold would show it.
    EXPECT_FALSE(Contains(held, 127) || Contains(held, 128)) << "the list stepped while F1 was held";
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kSteps] == 0; }, 10000))
        << "the hold did not release the list";
    // Released, the list starts again from cue 1; had the key's release
    // gone to cue 1 already, this tap would step to cue 2.
    ASSERT_TRUE(box.Key("F1"));
    std::vector<uint8_t> levels;
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kSteps] != 0; }, 10000, &levels))
        << "no go after the release";
    EXPECT_EQ(255, levels[kSteps]) << "the key's release went on after the hold";
    EXPECT_TRUE(box.Stop());
}

TEST(HeldKeysBlackBox, HoldingAFlashKeyKeepsTheFlashOnUntilItsRelease)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kStepsShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kFlash] == 0; }, 30000))
        << "no Art-Net from the program";
    ASSERT_TRUE(box.KeyDown("q"));
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kFlash] == 255; }, 10000)) << "no flash";
    const std::vector<uint8_t> held = LevelsWhileHeld(box, kFlash, 2000);
    ASSERT_TRUE(box.KeyUp("q"));
    ASSERT_FALSE(held.empty()) << "no frame came during the hold";
    for (size_t i = 0; i < held.size(); ++i)
    {
        ASSERT_EQ(255, held[i]) << "the flash went off in frame " << i << " of " << held.size()
                                << " while q was held";
    }
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kFlash] == 0; }, 10000))
        << "the flash stayed on after the release";
    EXPECT_TRUE(box.Stop());
}
