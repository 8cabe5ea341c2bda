/*
 * Checks the boot step that brings data files up to date before the libraries load. Each fixture
 * test builds a stepped engine with a fixed clock and names a data server. It routes the sync
 * client's fetches to a CFakeDataServer, whose answers are keyed by full URL and whose requests
 * are recorded. The temporary folders, captured log and server are fixture members, so they
 * outlive every engine a test makes. Tests then read the sync state, the recorded last-check date,
 * the factory files and the boot step labels.
 */
#include "engine/Engine.h"

#include "engine/core/BootItem.h"
#include "engine/core/BootManager.h"
#include "engine/core/Options.h"
#include "engine/library/HttpFetch.h"
#include "engine/library/SyncClient.h"
#include "support/CapturedLog.h"
#include "support/SyncTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string kServer = "http://data.example";

// The clock reads 0 and sleeps return at once, so stepped runs never wait. Only the day string is
// fixed, and the boot compares it with the last-check date to decide whether to check again.
CEngine::TimeSource FixedTime(const std::string& today)
{
    CEngine::TimeSource source;
    source.nowMs = []() { return int64_t(0); };
    source.sleepMs = [](uint32_t) {};
    source.today = [today]() { return today; };
    return source;
}

// Collects the label of every boot item in order, so a test can see which steps the boot ran and
// which came first.
std::vector<std::string> BootLabels(CEngine& engine)
{
    std::vector<std::string> labels;
    CBootManager* boot = engine.GetBootManager();
    for (unsigned int i = 0; i < boot->GetCount(); ++i)
    {
        labels.push_back(boot->GetItem(i)->GetLabel());
    }
    return labels;
}

// A stepped engine in temporary data folders, with the data server named
// and answered by a stand-in.
class EngineSyncTest : public ::testing::Test
{
protected:
    // Returns an engine that has not booted yet, so a test can add answers, hooks or a last-check
    // date before calling Boot. The engine is a local of the test, so it is destroyed before the
    // fixture members it uses.
    std::unique_ptr<CEngine> StartEngine()
    {
        std::unique_ptr<CEngine> engine(new CEngine(CEngine::Stepped()));
        engine->SetTimeSource(FixedTime("2026-12-14"));
        NameDataServer(engine->GetOptions(), kServer);
        engine->GetSyncClient()->SetFetcher(server.Fetcher());
        return engine;
    }

    CScopedDataFolders folders;
    CCapturedLog log;
    CFakeDataServer server;
};
} // namespace

TEST(EngineSync, ADefaultStartContactsNoServer)
{
    CScopedDataFolders folders;
    CCapturedLog log;
    // The global request counter is read before the engine exists, so any real HTTP request during
    // boot or the later ticks would show as a difference.
    const uint64_t before = CHttpFetch::GetCountRequests();
    CEngine engine{CEngine::Stepped()};
    engine.SetTimeSource(FixedTime("2026-12-14"));
    ASSERT_TRUE(engine.GetOptions()->GetDataServerUrl().empty());
    ASSERT_TRUE(engine.GetOptions()->GetCheckData());
    engine.Boot();
    // The update step ran, with the real requests in place, and asked
    // nobody.
    EXPECT_EQ("Update data files...", BootLabels(engine).at(0));
    EXPECT_TRUE(log.Contains("SyncClient", "No data server configured; data files not updated"));
    EXPECT_EQ(before, CHttpFetch::GetCountRequests());
    EXPECT_EQ(ssFailed, engine.GetSyncClient()->GetState());
    // Nothing was checked, so the next start looks again.
    EXPECT_EQ(CDate(), engine.GetOptions()->GetLastCheckData());
    // Forty more ticks and a stop show that nothing later in the engine's life reaches for the
    // network either.
    for (int tick = 0; tick < 40; ++tick)
    {
        engine.Tick();
    }
    engine.StopSequence();
    EXPECT_EQ(before, CHttpFetch::GetCountRequests());
}

TEST_F(EngineSyncTest, TheBootChecksUpdatesAndThenLoadsTheLibraries)
{
    // Locally english.xml is at revision 11 while the status lists 12, and gel.xml has no local
    // copy. So the check fetches the status plus both files: three requests.
    folders.WriteFactory(catLanguages, "english.xml", ShowFile(11));
    server.answers[kServer + "/status.xml"] = CFakeDataServer::Answer(
        200, StatusText({{"Languages", {{"english.xml", 12}}}, {"Colours", {{"gel.xml", 2}}}}));
    server.answers[kServer + "/Languages/english.xml"] = CFakeDataServer::Answer(200, ShowFile(12));
    server.answers[kServer + "/Colours/gel.xml"] = CFakeDataServer::Answer(200, ShowFile(2));
    std::unique_ptr<CEngine> engine = StartEngine();
    engine->Boot();

    EXPECT_EQ(3u, server.requests.size());
    EXPECT_EQ(ssUpdated, engine->GetSyncClient()->GetState());
    EXPECT_EQ(CDate(2026, 12, 14), engine->GetOptions()->GetLastCheckData());
    EXPECT_NE(std::string::npos, folders.ReadFactory(catLanguages, "english.xml").find("revision=\"12\""));
    EXPECT_NE(std::string::npos, folders.ReadFactory(catColours, "gel.xml").find("revision=\"2\""));
    const std::vector<std::string> labels = BootLabels(*engine);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ("Update data files...", labels[0]);
    EXPECT_EQ("Loading languages...", labels[1]);

    // A second start on the same day asks nothing.
    engine.reset();
    server.requests.clear();
    std::unique_ptr<CEngine> again = StartEngine();
    // With the last check set to the fixed day, the update step is left out of the boot, so the
    // languages step becomes the first label.
    again->GetOptions()->SetLastCheckData(CDate(2026, 12, 14));
    again->Boot();
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ("Loading languages...", BootLabels(*again).at(0));
}

TEST_F(EngineSyncTest, WithNoChangesTheDateIsRecordedWithoutAnUpdate)
{
    // Local and listed revisions are both 12, so only the status is fetched. The state is
    // ssChecked rather than ssUpdated, and the date is still recorded, so this start counts as
    // checked.
    folders.WriteFactory(catLanguages, "english.xml", ShowFile(12));
    server.answers[kServer + "/status.xml"] =
        CFakeDataServer::Answer(200, StatusText({{"Languages", {{"english.xml", 12}}}}));
    std::unique_ptr<CEngine> engine = StartEngine();
    engine->Boot();
    EXPECT_EQ(1u, server.requests.size());
    EXPECT_EQ(ssChecked, engine->GetSyncClient()->GetState());
    EXPECT_EQ(CDate(2026, 12, 14), engine->GetOptions()->GetLastCheckData());
    EXPECT_TRUE(log.Contains("SyncClient", "No changes"));
    EXPECT_FALSE(log.Contains("SyncClient", "Update() begin"));
}

TEST_F(EngineSyncTest, AFailedCheckLeavesTheDateForTheNextStart)
{
    // This status answer ends in ssFailed. The date stays empty so the next start checks again,
    // and no download is begun.
    server.answers[kServer + "/status.xml"] =
        CFakeDataServer::Answer(200, "<status><category label=\"Languages\"/></status>");
    std::unique_ptr<CEngine> engine = StartEngine();
    engine->Boot();
    EXPECT_EQ(1u, server.requests.size());
    EXPECT_EQ(ssFailed, engine->GetSyncClient()->GetState());
    EXPECT_EQ(CDate(), engine->GetOptions()->GetLastCheckData());
    EXPECT_FALSE(log.Contains("SyncClient", "Update() begin"));
}

TEST_F(EngineSyncTest, AStopDuringTheCheckEndsTheStepWithoutAnUpdate)
{
    server.answers[kServer + "/status.xml"] =
        CFakeDataServer::Answer(200, StatusText({{"Languages", {{"english.xml", 12}}}}));
    std::unique_ptr<CEngine> engine = StartEngine();
    CEngine* running = engine.get();
    // Runs as the server takes the status request. It asks the engine to stop and confirms that
    // the request's stop callback already reports this, so the step ends before any download. The
    // raw pointer stays valid because the engine outlives Boot.
    server.onRequest = [running](const CHttpFetch::Request& request)
    {
        running->RequestStop();
        // The request itself sees the engine's stop flag.
        EXPECT_TRUE(request.stop && request.stop());
    };
    engine->Boot();
    EXPECT_EQ(1u, server.requests.size());
    EXPECT_FALSE(log.Contains("SyncClient", "Update() begin"));
}
