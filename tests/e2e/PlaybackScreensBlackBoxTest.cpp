#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <string>

// The show played from the screen of the real program: the live faders'
// keys, a fader drag, a go button's LED, and an assignment made in the play
// view that the show saved at the end holds.
namespace
{
const std::string kArtNetOn = CBlackBox::ArtNetOptionsXml();

const std::string kWashUpShow = CBlackBox::WashUpShowXml();

const int kDimmer = 5;

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// Places of the XGA main screen (the playback faders and go buttons are laid
// out by their areas, not by the skin table): fader 1's knob at rest and the
// top of its track, and the LED of go button 1.
const int kFaderX = 160;
const int kFaderRestY = 673;
const int kFaderTopY = 530;
const int kGoLedX = 168;
const int kGoLedY = 76;

bool IsGreen(const CRgba& pixel)
{
    return pixel.GetGreen() > 200 && pixel.GetRed() < 80 && pixel.GetBlue() < 80;
}

// Whether a green pixel lies within the box of the screenshot.
bool GreenWithin(const CKelmarImage& shot, int x, int y, int width, int height)
{
    for (int py = y; py < y + height && py < shot.GetHeight(); ++py)
    {
        for (int px = x; px < x + width && px < shot.GetWidth(); ++px)
        {
            if (IsGreen(CRgba(shot.GetPixel(px, py))))
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace

TEST(PlaybackScreensBlackBox, KeysFaderGoButtonAndAnAssignmentInThePlayView)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kWashUpShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[6] == 8; }, 30000))
        << "the wash never came";
    // The flash of fader 1 while q is held.
    ASSERT_TRUE(box.KeyDown("q"));
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kDimmer] == 255; }, 10000)) << "no flash";
    ASSERT_TRUE(box.KeyUp("q"));
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kDimmer] == 0; }, 10000)) << "flash stayed";
    // Fader 1 up, then its go.
    ASSERT_TRUE(box.Drag(kFaderX, kFaderRestY, kFaderX, kFaderTopY));
    ASSERT_TRUE(box.Key("1"));
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[kDimmer] == 255; }, 10000)) << "no go";
    // F1 plays button 1: its LED turns green.
    ASSERT_TRUE(box.Key("F1"));
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]() { return GreenWithin(box.Screenshot("go-button"), kGoLedX - 4, kGoLedY - 3, 9, 7); }, 10000))
        << "the go LED of button 1 never turned green";
    // The play view: the right menu's fifth zone.
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box play = SkinGeometry::kMenuRightZonesXga[4];
    ASSERT_TRUE(box.Click(display.x + SkinGeometry::kMenuRightAtXga.x + play.x + play.width / 2,
                          display.y + SkinGeometry::kMenuRightAtXga.y + play.y + play.height / 2));
    // Cell 2 of the first bank in the view of 763 x 265: the caption 40
    // wide, bank labels 45, eight columns of 72 from x 89, rows of 30 below
    // the 20 of the column labels.
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    const int cellX = content.x + 89 + 72;
    const int cellY = content.y + 20;
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            // The play view is up when cell 1 shows "Wash up" in green.
            return GreenWithin(box.Screenshot("play-view"), content.x + 89, cellY, 71, 29);
        },
        10000))
        << "the play view never showed fader 1's cue list";
    ASSERT_TRUE(box.Click(cellX + 36, cellY + 15));
    // "Assign", the first cue list, "Ok".
    ASSERT_TRUE(box.Key("Return"));
    ASSERT_TRUE(box.Key("Down"));
    ASSERT_TRUE(box.Key("Return"));
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]() { return GreenWithin(box.Screenshot("assigned"), cellX, cellY, 71, 29); }, 10000))
        << "cell 2 never showed the assignment";
    ASSERT_TRUE(box.Stop());
    std::ifstream in((box.DataFolder() / "show01.xml").string(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t faders = saved.find("<faders>");
    const size_t buttons = saved.find("<buttons>");
    // The assigned playback took over the list's levels, which are saved
    // beside function and label.
    const size_t assigned = saved.find("<playback index=\"1\" function=\"Cuelist\"");
    ASSERT_NE(std::string::npos, assigned) << saved;
    EXPECT_EQ(saved.find(">Wash up</playback>", assigned), saved.find('>', assigned))
        << saved.substr(assigned, 120);
    EXPECT_LT(faders, assigned);
    EXPECT_LT(assigned, buttons);
}

// The settings file says the play view was left on the go buttons: after
// the start it opens on them (the cue list of button 1 shows green in the
// first cell; no fader has a playback, as Tab then shows) and the setting is
// still there when the program ends.
TEST(PlaybackScreensBlackBox, ThePlayViewReopensOnTheStoredKind)
{
    std::string show = kWashUpShow;
    const size_t playbacks = show.find("<playbacks>");
    ASSERT_NE(std::string::npos, playbacks);
    show = show.substr(0, playbacks) +
           "<playbacks>\n<buttons>\n<playback index=\"0\" function=\"Cuelist\">Wash up</playback>\n"
           "</buttons>\n</playbacks>\n</show>\n";
    CBlackBox box(CBlackBox::Setup()
                      .Options(CBlackBox::OptionsXml("<enable_artnet>on</enable_artnet><check_updates>off"
                                                     "</check_updates><check_data>off</check_data>"
                                                     "<tab_play>1</tab_play>"))
                      .Show(show));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t*) { return true; }, 30000)) << "no Art-Net";
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box play = SkinGeometry::kMenuRightZonesXga[4];
    ASSERT_TRUE(box.Click(display.x + SkinGeometry::kMenuRightAtXga.x + play.x + play.width / 2,
                          display.y + SkinGeometry::kMenuRightAtXga.y + play.y + play.height / 2));
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    const int cellX = content.x + 89;
    const int cellY = content.y + 20;
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]() { return GreenWithin(box.Screenshot("play-stored-kind"), cellX, cellY, 71, 29); }, 10000))
        << "the play view did not open on the go buttons";
    ASSERT_TRUE(box.Key("Tab"));
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]() { return !GreenWithin(box.Screenshot("play-stored-kind-faders"), cellX, cellY, 71, 29); },
        10000))
        << "Tab did not show the faders";
    // Back on the buttons, as the program is left.
    ASSERT_TRUE(box.Key("Tab"));
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]() { return GreenWithin(box.Screenshot("play-stored-kind-again"), cellX, cellY, 71, 29); },
        10000));
    ASSERT_TRUE(box.Stop());
    std::ifstream in((box.DataFolder() / "options.xml").string(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, saved.find("<tab_play>1</tab_play>")) << saved;
}
