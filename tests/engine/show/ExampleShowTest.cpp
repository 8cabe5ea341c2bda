#include "engine/core/Options.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/show/FileManager.h"
#include "platform/Folders.h"
#include "support/PlaybackTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

// The small show that comes with Tavrik for a first start (the README's
// "First show"): it loads, its playbacks find what they name, and it plays.

namespace fs = boost::filesystem;

namespace
{
// The DMX channels of the show's patch.
const uint32_t kFrontL = 1;
const uint32_t kFrontR = 2;
const uint32_t kPar1Red = 11;
const uint32_t kPar1Blue = 13;
const uint32_t kPar2Red = 14;
const uint32_t kPar2Blue = 16;
const uint32_t kSpotDimmer = 27;
const uint32_t kSpotColour = 28;

// A data folder of the test's own that holds the example under the given
// name, as a new user copies it; set before the engine takes its folders.
struct SDataFolder
{
    explicit SDataFolder(const std::string& name) : previous(DataDirectory())
    {
        DataDirectory() = temp.Path();
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "docs" / "example-show.xml", temp.Path() / name);
    }
    ~SDataFolder() { DataDirectory() = previous; }
    SDataFolder(const SDataFolder&) = delete;
    SDataFolder& operator=(const SDataFolder&) = delete;

    CTempFolder temp;
    fs::path previous;
};

struct SExampleShow
{
    explicit SExampleShow(const std::string& name = "show01.xml") : data(name) {}
    SDataFolder data;
    CPlaybackBench bench;
};
} // namespace

TEST(ExampleShow, LoadsWithEveryPlaybackBound)
{
    SExampleShow show;
    CPlaybackBench& bench = show.bench;
    ASSERT_TRUE(bench.engine.GetFileManager()->Load());

    const std::vector<std::pair<std::string, std::string>> patch = {
        {"Front L", "1:1"}, {"Front R", "1:2"}, {"Par 1", "1:11"}, {"Par 2", "1:14"}, {"Spot", "1:21"}};
    ASSERT_EQ(patch.size(), bench.patch->GetCountFixture());
    for (size_t i = 0; i < patch.size(); ++i)
    {
        const CFixture* fixture = bench.patch->GetFixture(static_cast<int>(i));
        EXPECT_EQ(patch[i].first, fixture->GetName());
        EXPECT_EQ(patch[i].second, fixture->GetAddress().GetText());
        EXPECT_TRUE(fixture->HasBoundModel()) << patch[i].first << ": a factory fixture type";
    }
    const CGroup* front = bench.engine.GetGroupManager()->FindByLabel("Front");
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(2u, front->GetCountMember());
    const CCueList* looks = bench.Manager()->FindByLabel("Looks");
    const CCueList* chase = bench.Manager()->FindByLabel("Chase");
    ASSERT_NE(nullptr, looks);
    ASSERT_NE(nullptr, chase);
    EXPECT_EQ(2u, looks->GetCountCue());
    EXPECT_TRUE(looks->GetLoop());
    EXPECT_FALSE(looks->GetChase());
    EXPECT_TRUE(chase->GetChase());

    EXPECT_EQ(front, bench.Fader(0)->GetGroup());
    EXPECT_EQ(looks, bench.Fader(1)->GetCueList());
    EXPECT_EQ(looks, bench.Button(0)->GetCueList());
    EXPECT_EQ(chase, bench.Button(1)->GetCueList());
    EXPECT_FALSE(bench.Button(0)->GetBackground());
    EXPECT_TRUE(bench.Button(1)->GetBackground());
}

TEST(ExampleShow, TheChaseRunsFromTheStartAndTheButtonsAndFadersPlay)
{
    SExampleShow show;
    CPlaybackBench& bench = show.bench;
    ASSERT_TRUE(bench.engine.GetFileManager()->Load());
    // What the boot does after "Loading show...".
    bench.playbacks->StartFlagged();

    // The chase swaps the pars between red and blue on the beat.
    std::set<std::vector<int>> seen;
    for (int tick = 0; tick < 120; ++tick)
    {
        bench.engine.Tick();
        seen.insert(
            {bench.Level(kPar1Red), bench.Level(kPar1Blue), bench.Level(kPar2Red), bench.Level(kPar2Blue)});
    }
    EXPECT_EQ(1u, seen.count({255, 0, 0, 255}));
    EXPECT_EQ(1u, seen.count({0, 255, 255, 0}));
    EXPECT_EQ(0, bench.Level(kFrontL));

    // Button 1 goes through the looks: the front warm, then the spot in
    // blue with the front down.
    bench.Go(bench.Button(0));
    bench.Ticks(100);
    EXPECT_EQ(204, bench.Level(kFrontL));
    EXPECT_EQ(204, bench.Level(kFrontR));
    EXPECT_EQ(0, bench.Level(kSpotDimmer));
    bench.Go(bench.Button(0));
    bench.Ticks(140);
    EXPECT_EQ(76, bench.Level(kFrontL));
    EXPECT_EQ(255, bench.Level(kSpotDimmer));
    EXPECT_EQ(20, bench.Level(kSpotColour)) << "the wheel's blue slot";

    // Fader 1 is the front's group: the higher level of the two wins.
    bench.Fader(0)->SetLevel(0.5f, false);
    bench.Ticks(2);
    EXPECT_EQ(127, bench.Level(kFrontL));
    EXPECT_EQ(127, bench.Level(kFrontR));
}

TEST(ExampleShow, LoadsFromWhereShowFileNamesIt)
{
    SExampleShow show("example-show.xml");
    CPlaybackBench& bench = show.bench;
    bench.engine.GetOptions()->SetShowFile(show.data.temp.Path() / "example-show.xml");
    ASSERT_TRUE(bench.engine.GetFileManager()->Load());
    EXPECT_EQ(5u, bench.patch->GetCountFixture());
}
