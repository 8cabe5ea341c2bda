#include "engine/cues/CueList.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "support/MirrorBench.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The shows tools/idle-cost.sh measures the program on. Each is booted as
// the program boots it: the one at rest holds its 48 fixtures still, the
// chase runs from the start and changes every fixture's dimmer and colour
// on each of its four steps. A broken tool show would quietly measure
// something else.

namespace
{
boost::filesystem::path ToolShow(const std::string& name)
{
    return boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tools" / name;
}

// Where a fixture of the tool shows puts its dimmer and its colour
// (channels counted from 1): the factory Dimmer has only a dimmer, the RGB
// PAR dims through its colour, the Spot has both (its wheel for colour).
struct SFixtureChannels
{
    std::string label;
    std::string address;
    std::vector<uint32_t> dimmer;
    std::vector<uint32_t> colour;
};

// The patch both shows share: 16 dimmers from 1:1, 24 RGB PARs from 1:17,
// 8 Spots from 1:89.
std::vector<SFixtureChannels> ExpectedPatch()
{
    std::vector<SFixtureChannels> patch;
    const auto number = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    for (int i = 1; i <= 16; ++i)
    {
        const uint32_t at = static_cast<uint32_t>(i);
        patch.push_back({"Dimmer" + number(i), "1:" + std::to_string(at), {at}, {}});
    }
    for (int i = 1; i <= 24; ++i)
    {
        const uint32_t at = static_cast<uint32_t>(17 + 3 * (i - 1));
        patch.push_back({"Par" + number(i), "1:" + std::to_string(at), {}, {at, at + 1, at + 2}});
    }
    for (int i = 1; i <= 8; ++i)
    {
        const uint32_t at = static_cast<uint32_t>(89 + 20 * (i - 1));
        patch.push_back({"Spot" + number(i), "1:" + std::to_string(at), {at + 6}, {at + 7}});
    }
    return patch;
}

void ExpectThePatch(CEngine& engine)
{
    const std::vector<SFixtureChannels> expected = ExpectedPatch();
    CFixtureManager* patch = engine.GetFixtureManager();
    ASSERT_EQ(expected.size(), patch->GetCountFixture());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const CFixture* fixture = patch->GetFixture(static_cast<int>(i));
        EXPECT_EQ(expected[i].label, fixture->GetName());
        EXPECT_EQ(expected[i].address, fixture->GetAddress().GetText());
        EXPECT_TRUE(fixture->HasBoundModel()) << expected[i].label << ": a factory fixture type";
    }
}

std::vector<uint8_t> Levels(CEngine& engine)
{
    const CUniverse* universe = engine.GetUniverseManager()->GetUniverse(0);
    std::vector<uint8_t> levels(512);
    for (uint32_t channel = 0; channel < levels.size(); ++channel)
    {
        levels[channel] = universe->GetChannel(channel);
    }
    return levels;
}

bool AnyDiffers(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                const std::vector<uint32_t>& channels)
{
    for (uint32_t channel : channels)
    {
        if (a[channel - 1] != b[channel - 1])
        {
            return true;
        }
    }
    return false;
}
} // namespace

TEST(ToolShows, TheShowAtRestHoldsItsFortyEightFixturesStill)
{
    CMirrorBench bench(ToolShow("idle-show.xml"));
    ExpectThePatch(bench.engine);
    bench.Seconds(1.0f);
    const std::vector<uint8_t> first = Levels(bench.engine);
    for (int frame = 0; frame < 100; ++frame)
    {
        bench.Frame();
        ASSERT_EQ(first, Levels(bench.engine)) << "a level moved at frame " << frame;
    }
}

TEST(ToolShows, TheChaseRunsFromTheStartAndChangesEveryFixtureOnEachStep)
{
    CMirrorBench bench(ToolShow("chase-show.xml"));
    ExpectThePatch(bench.engine);
    const CPlayback* fader = bench.engine.GetPlaybackManager()->GetPlayback(0, 0);
    ASSERT_NE(nullptr, fader);
    const CCueList* chase = fader->GetCueList();
    ASSERT_NE(nullptr, chase) << "fader 1 holds the chase";
    EXPECT_TRUE(chase->GetChase());
    EXPECT_EQ(4u, chase->GetCountCue());
    EXPECT_EQ(48u, chase->GetCountTarget());
    EXPECT_EQ(1.0f, fader->GetLevel());
    // Nobody pressed anything: the boot started it.
    EXPECT_EQ(clsPlaying, chase->GetState());

    // The looks the chase holds between its fades, in order: a frame equal
    // to the one before it is a held look (a fading frame never is).
    std::vector<std::vector<uint8_t>> looks;
    std::vector<uint8_t> previous = Levels(bench.engine);
    for (int frame = 0; frame < 200; ++frame)
    {
        bench.Frame();
        const std::vector<uint8_t> levels = Levels(bench.engine);
        if (levels == previous && (looks.empty() || looks.back() != levels))
        {
            looks.push_back(levels);
        }
        previous = levels;
    }
    ASSERT_GE(looks.size(), 9u) << "the chase steps on through ten seconds";

    const std::vector<SFixtureChannels> patch = ExpectedPatch();
    for (size_t step = 1; step < looks.size(); ++step)
    {
        for (const SFixtureChannels& fixture : patch)
        {
            if (!fixture.dimmer.empty())
            {
                EXPECT_TRUE(AnyDiffers(looks[step - 1], looks[step], fixture.dimmer))
                    << fixture.label << "'s dimmer stays on step " << step;
            }
            if (!fixture.colour.empty())
            {
                EXPECT_TRUE(AnyDiffers(looks[step - 1], looks[step], fixture.colour))
                    << fixture.label << "'s colour stays on step " << step;
            }
        }
        // Four steps, then the first again.
        if (step >= 4)
        {
            EXPECT_EQ(looks[step - 4], looks[step]) << "step " << step;
        }
    }
    // Each look lights every dimmer channel of the patch.
    for (const std::vector<uint8_t>& look : looks)
    {
        for (const SFixtureChannels& fixture : patch)
        {
            for (uint32_t channel : fixture.dimmer)
            {
                EXPECT_GT(look[channel - 1], 0) << fixture.label;
            }
        }
    }
}
