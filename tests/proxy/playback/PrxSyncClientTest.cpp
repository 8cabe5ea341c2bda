/*
 * Tests the proxy mirror of the engine's sync client and its changes. A fixture bench delivers
 * count answers, notices and value answers as macros, then each test checks the requests the
 * mirror sends back, the codes it notifies to observers and what its getters return. The last test
 * runs a real engine sync client against a fake data server and compares mirror and engine with
 * the mirror adapters after each settle. Each step clears the recorded requests with
 * ForgetRequests, so the next comparison sees only its own.
 */
#include "proxy/playback/PrxSyncClient.h"

#include "engine/library/SyncClient.h"
#include "proxy/playback/PrxSyncChange.h"
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/PlaybackMirrorAdapters.h"
#include "support/ProxyTestSupport.h"
#include "support/SyncTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// Request codes each change sends when asked for all its fields, in send order; the rows for
// change codes 0 and 4 expect exactly this list.
const std::vector<int> kChangeRequests = {13, 301, 302, 305, 303};

class PrxSyncClient : public ::testing::Test
{
protected:
    // client is read from bench's root, so bench must be declared before client, since members
    // initialize in declaration order.
    PrxSyncClient() : client(bench.root.GetSyncClient()) {}

    // Delivers a count answer for the client's change list; the tests below expect the list to
    // take this size and each change to ask its fields.
    void Count(uint32_t count)
    {
        bench.Deliver(Bench::Macro(TCmdClass::SyncClient, TCmdCommand::GetCount, CValue(count)));
    }

    Bench bench;
    CPrxSyncClient* client;
};
} // namespace

TEST_F(PrxSyncClient, StartsAtZeroWithoutChanges)
{
    EXPECT_EQ(0u, client->GetStatus());
    EXPECT_EQ(0u, client->GetCountChange());
    // Before any count answer the list is empty, so index 0 gives null.
    EXPECT_EQ(nullptr, client->GetChange(0));
    Count(1);
    const CPrxSyncChange* change = client->GetChange(0);
    ASSERT_NE(nullptr, change);
    // A fresh change holds empty or zero defaults until its answers arrive.
    EXPECT_EQ("", change->GetLabel());
    EXPECT_FALSE(change->GetCheck());
    EXPECT_EQ(0u, change->GetCategory());
    EXPECT_EQ(0u, change->GetAction());
    EXPECT_EQ(0u, change->GetRevision());
    EXPECT_EQ(0, change->GetIndex());
    // A change built without a client has no place in a list and reports index -1.
    CPrxSyncChange orphan(nullptr);
    EXPECT_EQ(-1, orphan.GetIndex());
}

TEST_F(PrxSyncClient, NoticesAskWhatTheirCodeNames)
{
    // One change makes index 0 valid for change notices; its first requests are drained so each
    // row sees only its own.
    Count(1);
    bench.Sent();
    bench.ForgetRequests();
    struct SRow
    {
        TCmdClass classId;
        uint32_t code;
        std::vector<int> requests;
    };
    // Each row gives a notice's class and code and the requests it should trigger: client codes 0,
    // 4 and 6 ask both 1 and 306, change codes 0 and 4 ask all five fields, and change code 6 asks
    // nothing.
    const SRow rows[] = {
        {TCmdClass::SyncClient, 3, {1}},
        {TCmdClass::SyncClient, 144, {306}},
        {TCmdClass::SyncClient, 0, {1, 306}},
        {TCmdClass::SyncClient, 6, {1, 306}},
        {TCmdClass::SyncClient, 4, {1, 306}},
        {TCmdClass::SyncChange, 141, {301}},
        {TCmdClass::SyncChange, 142, {305}},
        {TCmdClass::SyncChange, 143, {303}},
        {TCmdClass::SyncChange, 18, {302}},
        {TCmdClass::SyncChange, 289, {13}},
        {TCmdClass::SyncChange, 0, kChangeRequests},
        {TCmdClass::SyncChange, 4, kChangeRequests},
        {TCmdClass::SyncChange, 6, {}},
    };
    for (const SRow& row : rows)
    {
        bench.Deliver(Bench::Notice(row.classId, row.code, 0));
        // The streamed class and code name the failing row.
        EXPECT_EQ(row.requests, Bench::Commands(bench.Sent()))
            << static_cast<int>(row.classId) << " code " << row.code;
        bench.ForgetRequests();
    }
}

TEST_F(PrxSyncClient, ACountMakesEveryChangeAskAndAChangedListNotifies0)
{
    CCodeRecorder recorder;
    recorder.Observe(client);
    // Growing from an empty list to 2 is a size change, so the client notifies 0 once; both
    // changes ask their five fields, 2 × 5 = 10 requests.
    Count(2);
    EXPECT_EQ((std::vector<int>{0}), recorder.Take());
    std::vector<int> requests = Bench::Commands(bench.Sent());
    EXPECT_EQ(10u, requests.size());
    bench.ForgetRequests();
    // The same count again keeps the size, so nothing is notified, yet each change still asks
    // again.
    Count(2);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(10u, Bench::Commands(bench.Sent()).size()) << "every change asks again";
    bench.ForgetRequests();

    CCodeRecorder changeRecorder;
    changeRecorder.dropOnRelease = true;
    changeRecorder.Observe(client->GetChange(1));
    // Code 6 on change 1 is passed on to that change's observers as it is.
    bench.Deliver(Bench::Notice(TCmdClass::SyncChange, 6, 1));
    EXPECT_EQ((std::vector<int>{6}), changeRecorder.Take()) << "the engine's end is passed on";
    // Count 0 empties the list, another size change that notifies 0.
    Count(0);
    EXPECT_EQ((std::vector<int>{0}), recorder.Take());
    EXPECT_EQ(0u, client->GetCountChange());
    recorder.UnobserveAll();
}

TEST_F(PrxSyncClient, AnswersNotifyOnlyAChange)
{
    Count(1);
    CCodeRecorder recorder;
    recorder.Observe(client->GetChange(0));
    recorder.Observe(client);
    // Two rounds of equal answers: only the first round changes the stored values, so each code is
    // expected once.
    for (int round = 0; round < 2; ++round)
    {
        bench.Deliver(Bench::Macro(TCmdClass::SyncClient, TCmdCommand::ccGetStatus, CValue(3u)));
        bench.Deliver(Bench::Macro(TCmdClass::SyncChange, TCmdCommand::GetLabel, CValue("english.xml"), 0));
        bench.Deliver(Bench::Macro(TCmdClass::SyncChange, static_cast<TCmdCommand>(301), CValue(2u), 0));
        bench.Deliver(Bench::Macro(TCmdClass::SyncChange, TCmdCommand::ccGetAction, CValue(1u), 0));
        bench.Deliver(Bench::Macro(TCmdClass::SyncChange, static_cast<TCmdCommand>(305), CValue(12u), 0));
        bench.Deliver(Bench::Macro(TCmdClass::SyncChange, static_cast<TCmdCommand>(303), CValue(true), 0));
    }
    // Codes follow answer order, status first, and match the notice-to-request table of the test
    // above; the second round adds none.
    EXPECT_EQ((std::vector<int>{144, 289, 141, 18, 142, 143}), recorder.Take());
    EXPECT_EQ(3u, client->GetStatus());
    EXPECT_EQ(12u, client->GetChange(0)->GetRevision());
    EXPECT_TRUE(client->GetChange(0)->GetCheck());
    recorder.UnobserveAll();
}

// The engine's sync client, asked through a stand-in server: the mirror
// follows its status and its list of changes.
TEST(PrxSyncClientMirror, TheMirrorFollowsTheEnginesChecks)
{
    CMirrorBench bench;
    CMirrorCheck check;
    AddMirrorAdapters(check);
    ASSERT_TRUE(bench.Start());
    // Answers are looked up in data by the full URL, server plus path.
    const std::string server = "http://127.0.0.1:9";
    CFakeDataServer data;
    NameDataServer(bench.engine.GetOptions(), server);
    CSyncClient* engine = bench.engine.GetSyncClient();
    engine->SetFetcher(data.Fetcher());
    // The status names two categories with three files in all, so the mirror should end with three
    // changes.
    data.answers[server + "/status.xml"] = CFakeDataServer::Answer(
        200,
        StatusText({{"Languages", {{"klingon.xml", 12}, {"elvish.xml", 3}}}, {"Colours", {{"a.xml", 1}}}}));
    engine->Check();
    ASSERT_TRUE(bench.Settle());
    CPrxSyncClient* client = bench.root.GetSyncClient();
    EXPECT_EQ(3u, client->GetCountChange());
    EXPECT_TRUE(check.CheckOne("SyncClient", client, engine));

    // Toggling one change's check in the engine must reach the mirror without a new Check.
    engine->GetChange(1)->SetCheck(!engine->GetChange(1)->GetCheck());
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(check.CheckOne("SyncClient", client, engine));

    // A smaller status with a new revision shrinks the list to one change whose revision becomes
    // 13.
    data.answers[server + "/status.xml"] =
        CFakeDataServer::Answer(200, StatusText({{"Languages", {{"klingon.xml", 13}}}}));
    engine->Check();
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(1u, client->GetCountChange());
    EXPECT_EQ("klingon.xml", client->GetChange(0)->GetLabel());
    EXPECT_EQ(13u, client->GetChange(0)->GetRevision());
    EXPECT_TRUE(check.CheckOne("SyncClient", client, engine));
    // Finally the whole root is compared with the whole engine, not just the sync client.
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}
