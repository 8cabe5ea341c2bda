/*
 * Exercises CEngine's two message queues and its life cycle. Batches given to Submit wait in the
 * incoming queue until ProcessIncoming or Tick executes them, routing each macro by class id to
 * its manager. The managers' answers, and batches given to Post, PostOwned or PostSingle, wait in
 * the outgoing queue until DeliverOutgoing hands them to the proxy receiver. A stepped engine lets
 * a test drive these calls by hand, while a default-built engine runs its own thread. Further
 * tests cover boot labels, accessors after RequestStop, and the lines logged on open and close.
 */
#include "engine/Engine.h"

#include "app/Logger.h"
#include "engine/core/BootItem.h"
#include "engine/core/BootManager.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/Options.h"
#include "support/ThreadNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace
{
// Keeps a copy of every delivered batch in delivery order. If onDispatch is set, it runs after
// each batch, so a test can post or submit from inside a delivery.
class CCollectingReceiver : public CEngineReceiver
{
public:
    void Dispatch(const CMacroList& list) override
    {
        received.push_back(list);
        if (onDispatch)
        {
            onDispatch();
        }
    }
    std::vector<CMacroList> received;
    std::function<void()> onDispatch;
};

// Building and binding the managers announces what they created (the
// universe, the beat synthesiser's first period); the queue tests start
// from an empty outbox.
void DropStartupNotifications(CEngine& engine)
{
    CCollectingReceiver sink;
    // The sink is a local, so the proxy is cleared again before the sink goes out of scope.
    engine.SetProxy(&sink);
    engine.DeliverOutgoing(0.0f);
    engine.SetProxy(nullptr);
}

// Takes a plain int so tests can sweep raw class ids, including ids with no receiver.
CMacroList DigestRequest(int classId)
{
    CMacroList list;
    list.Add(CMacro(static_cast<TCmdClass>(classId), TCmdCommand::ccDigest));
    return list;
}

// The clock stands at 0 and sleeps return at once. Only the day is fixed, which the boot compares
// with the last-check date.
CEngine::TimeSource FixedTime(const std::string& today)
{
    CEngine::TimeSource source;
    source.nowMs = []() { return int64_t(0); };
    source.sleepMs = [](uint32_t) {};
    source.today = [today]() { return today; };
    return source;
}

// Installs a logger for one test and removes it again.
class ScopedLogger
{
public:
    // Entries are only captured while this object is the sink. It must therefore be made before
    // the engine whose open and close lines a test checks, and outlive it.
    ScopedLogger() : m_logger(2) { SetLogSink(&m_logger); }
    ~ScopedLogger() { SetLogSink(nullptr); }
    // Source and text must both match exactly; a line that merely contains the text does not
    // count.
    bool Contains(const std::string& source, const std::string& text) const
    {
        for (const CLogEntry& entry : m_logger.GetEntries())
        {
            if (entry.source == source && entry.text == text)
            {
                return true;
            }
        }
        return false;
    }

private:
    CLogger m_logger;
};
} // namespace

TEST(EngineQueues, RoutesEachClassIdToItsManager)
{
    // Every manager answers a digest request addressed to its own class id;
    // object classes below a manager need a path, and ids without a receiver
    // are dropped. The beat synthesiser keeps no digest, and the fixture
    // selection (70) answers no digest request: nothing mirrors it by digest.
    const std::set<int> managers = {0, 3, 5, 19, 34, 36, 38, 40, 45, 56, 59, 60, 74};
    CEngine engine{CEngine::Stepped()};
    DropStartupNotifications(engine);
    CCollectingReceiver receiver;
    engine.SetProxy(&receiver);
    // The sweep runs from below zero to past the highest listed id, and each id is executed and
    // delivered on its own. received is cleared before delivery, so only this id's answer is seen.
    for (int classId = -2; classId <= 106; ++classId)
    {
        engine.Submit(DigestRequest(classId));
        engine.ProcessIncoming();
        receiver.received.clear();
        engine.DeliverOutgoing(0.05f);
        const bool answered = !receiver.received.empty();
        EXPECT_EQ(managers.count(classId) == 1, answered) << "class id " << classId;
        if (answered)
        {
            // The answer's first macro carries the requested class id, which shows the request
            // reached that manager.
            EXPECT_EQ(classId, static_cast<int>(receiver.received[0].GetMacro(0).GetClassId()));
        }
    }
    engine.SetProxy(nullptr);
}

TEST(EngineQueues, UnknownClassIsDroppedButTheBatchCounts)
{
    CEngine engine{CEngine::Stepped()};
    DropStartupNotifications(engine);
    CCollectingReceiver receiver;
    engine.SetProxy(&receiver);
    CMacroList list;
    list.Add(CMacro(TCmdClass::CueListManager, TCmdCommand::ccDigest));
    // The unknown-class macro is dropped without stopping the rest of the batch.
    list.Add(CMacro(TCmdClass::Unknown, TCmdCommand::ccDigest));
    engine.Submit(list);
    engine.ProcessIncoming();
    engine.DeliverOutgoing(0.05f);
    // The count is per batch, so this batch counts once although one of its two macros went
    // nowhere.
    EXPECT_EQ(1u, engine.GetReceivedCount());
    ASSERT_EQ(1u, receiver.received.size());
    EXPECT_EQ(TCmdClass::CueListManager, receiver.received[0].GetMacro(0).GetClassId());
    engine.SetProxy(nullptr);
}

TEST(EngineQueues, BatchesAreExecutedInSubmissionOrderInOneTick)
{
    CEngine engine{CEngine::Stepped()};
    DropStartupNotifications(engine);
    CCollectingReceiver receiver;
    engine.SetProxy(&receiver);
    // Ten manager ids in a mixed order. One Tick must empty the incoming queue and execute all
    // ten, and delivery must return the answers in this same order.
    const int order[] = {45, 0, 74, 60, 19, 40, 3, 56, 59, 36};
    for (int classId : order)
    {
        engine.Submit(DigestRequest(classId));
    }
    engine.Tick();
    EXPECT_TRUE(engine.IsIncomingEmpty());
    EXPECT_EQ(10u, engine.GetReceivedCount());
    engine.DeliverOutgoing(0.05f);
    ASSERT_EQ(10u, receiver.received.size());
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(order[i], static_cast<int>(receiver.received[i].GetMacro(0).GetClassId()));
    }
    engine.SetProxy(nullptr);
}

// The outgoing buffers are used again from one delivery to the next: each
// batch arrives whole, in order, with its undo part, whatever size the
// batch that used the same slot before had; a batch posted while the
// interface dispatches waits for the next delivery.
TEST(EngineQueues, ReusedOutgoingSlotsCarryEachBatchWhole)
{
    CEngine engine{CEngine::Stepped()};
    DropStartupNotifications(engine);
    CCollectingReceiver receiver;
    engine.SetProxy(&receiver);
    // Each macro's index comes from the running counter next, so every macro in a round is
    // distinct. A macro landing in the wrong batch or slot then breaks the equality check.
    const auto batch = [](int first, int count, bool undo)
    {
        CMacroList list;
        for (int i = 0; i < count; ++i)
        {
            CMacro macro(TCmdClass::Universe, TCmdCommand::Notify);
            macro.SetIndex1(first + i);
            list.Add(macro);
        }
        if (undo)
        {
            list.AddUndo(CMacro(TCmdClass::GroupManager, TCmdCommand::ccDigest));
        }
        return list;
    };
    // Sizes that grow past what a slot keeps and shrink again, some with an
    // undo part, posted the three ways a batch reaches the queue in turn so
    // that every way lands on slots the others used before.
    const int sizes[] = {600, 1, 3, 1, 5, 700, 2, 1, 1, 9, 1, 1};
    int next = 0;
    for (int round = 0; round < 8; ++round)
    {
        std::vector<CMacroList> sent;
        for (int i = 0; i < 6; ++i)
        {
            // way picks Post, PostOwned or PostSingle, and way 2 always sends one macro without
            // undo. In round 0, i 0 gives way 0, size 600 and an undo part; i 1 gives way 1, size
            // 1 and no undo; i 2 gives way 2.
            const int way = (round + i) % 3;
            const int size = way == 2 ? 1 : sizes[(round * 6 + i) % 12];
            sent.push_back(batch(next, size, way != 2 && (round + i) % 2 == 0));
            next += size;
            if (way == 0)
            {
                engine.Post(sent.back());
            }
            else if (way == 1)
            {
                // A copy is moved in, so sent keeps the original for the comparison.
                CMacroList owned = sent.back();
                engine.PostOwned(std::move(owned));
            }
            else
            {
                engine.PostSingle(sent.back().GetMacro(0));
            }
        }
        receiver.received.clear();
        // One more batch posted during the dispatch goes to the next turn.
        receiver.onDispatch = [&]()
        {
            receiver.onDispatch = nullptr;
            engine.PostSingle(CMacro(TCmdClass::Engine, TCmdCommand::Notify));
        };
        engine.DeliverOutgoing(0.05f);
        ASSERT_EQ(sent.size(), receiver.received.size());
        for (size_t i = 0; i < sent.size(); ++i)
        {
            EXPECT_TRUE(sent[i] == receiver.received[i]) << "batch " << i;
        }
        // The batch posted during dispatch was held back: one batch stays queued, and it arrives
        // alone on the next delivery.
        EXPECT_EQ(1u, engine.GetOutgoingCount());
        receiver.received.clear();
        engine.DeliverOutgoing(0.05f);
        ASSERT_EQ(1u, receiver.received.size());
        EXPECT_EQ(TCmdClass::Engine, receiver.received[0].GetMacro(0).GetClassId());
        EXPECT_EQ(0u, engine.GetOutgoingCount());
    }
    engine.SetProxy(nullptr);
}

TEST(EngineQueues, OnlyTheDoPartIsExecuted)
{
    CEngine engine{CEngine::Stepped()};
    DropStartupNotifications(engine);
    CCollectingReceiver receiver;
    engine.SetProxy(&receiver);
    CMacroList list;
    list.Add(CMacro(TCmdClass::GroupManager, TCmdCommand::ccDigest));
    list.AddUndo(CMacro(TCmdClass::CueListManager, TCmdCommand::ccDigest));
    engine.Submit(list);
    engine.ProcessIncoming();
    engine.DeliverOutgoing(0.05f);
    ASSERT_EQ(1u, receiver.received.size());
    EXPECT_EQ(TCmdClass::GroupManager, receiver.received[0].GetMacro(0).GetClassId());

    // After Invert the former undo part is what runs, so the second batch is answered by
    // CueListManager.
    list.Invert();
    engine.Submit(list);
    engine.ProcessIncoming();
    engine.DeliverOutgoing(0.05f);
    ASSERT_EQ(2u, receiver.received.size());
    EXPECT_EQ(TCmdClass::CueListManager, receiver.received[1].GetMacro(0).GetClassId());
    engine.SetProxy(nullptr);
}

TEST(EngineQueues, WithoutProxyBatchesWaitAndArriveOldestFirst)
{
    CEngine engine{CEngine::Stepped()};
    DropStartupNotifications(engine);
    engine.Submit(DigestRequest(45));
    engine.Submit(DigestRequest(40));
    engine.ProcessIncoming();
    // With no proxy set, delivery keeps both answers queued instead of dropping them.
    engine.DeliverOutgoing(0.05f);
    EXPECT_EQ(2u, engine.GetOutgoingCount());

    CCollectingReceiver receiver;
    engine.SetProxy(&receiver);
    engine.DeliverOutgoing(0.05f);
    ASSERT_EQ(2u, receiver.received.size());
    // Class id 45 is answered as CueListManager and 40 as GroupManager, oldest first.
    EXPECT_EQ(TCmdClass::CueListManager, receiver.received[0].GetMacro(0).GetClassId());
    EXPECT_EQ(TCmdClass::GroupManager, receiver.received[1].GetMacro(0).GetClassId());
    EXPECT_EQ(0u, engine.GetOutgoingCount());
    engine.SetProxy(nullptr);
}

TEST(EngineQueues, SubmittingFromTheDispatchDoesNotDeadlock)
{
    CEngine engine{CEngine::Stepped()};
    DropStartupNotifications(engine);
    CCollectingReceiver receiver;
    int submitted = 0;
    // The counter lets only the first dispatch submit, so later deliveries do not submit again.
    receiver.onDispatch = [&]() {
        if (submitted++ == 0)
        {
            engine.Submit(DigestRequest(40));
        }
    };
    engine.SetProxy(&receiver);
    engine.Submit(DigestRequest(45));
    engine.ProcessIncoming();
    engine.DeliverOutgoing(0.05f);
    EXPECT_EQ(1u, receiver.received.size());
    // The batch submitted during delivery waits in the incoming queue; only the next
    // ProcessIncoming executes it.
    EXPECT_FALSE(engine.IsIncomingEmpty());
    engine.ProcessIncoming();
    engine.DeliverOutgoing(0.05f);
    EXPECT_EQ(2u, receiver.received.size());
    engine.SetProxy(nullptr);
}

TEST(Engine, AccessorsAnswerNullOnceStopping)
{
    CEngine engine{CEngine::Stepped()};
    EXPECT_NE(nullptr, engine.GetFixtureManager());
    EXPECT_NE(nullptr, engine.GetBeatSynthesiser());
    // After RequestStop, the manager accessors answer null, while options, identify server and
    // client manager stay available.
    engine.RequestStop();
    EXPECT_EQ(nullptr, engine.GetFixtureManager());
    EXPECT_EQ(nullptr, engine.GetCueListManager());
    EXPECT_EQ(nullptr, engine.GetSelectionFixture());
    EXPECT_NE(nullptr, engine.GetOptions());
    EXPECT_NE(nullptr, engine.GetIdentifyServer());
    EXPECT_NE(nullptr, engine.GetClientManager());
}

TEST(Engine, BootAnnouncesEachStepAndEndsWithPleaseWait)
{
    ScopedLogger log;
    CEngine engine{CEngine::Stepped()};
    engine.SetTimeSource(FixedTime("2026-12-14"));
    engine.Boot();
    // With default options there is no data server, but checking is on, so the update step still
    // comes first. The boot ends with "Please wait." and the boot manager reports done.
    const std::vector<std::string> expected = {
        "Update data files...",     "Loading languages...", "Loading midimaps...", "Loading colours...",
        "Loading gobos...",         "Loading personalities...", "Loading show...",  "Please wait."};
    CBootManager* boot = engine.GetBootManager();
    ASSERT_EQ(expected.size(), boot->GetCount());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i], boot->GetItem(static_cast<unsigned int>(i))->GetLabel());
    }
    EXPECT_TRUE(boot->IsDone());
    EXPECT_TRUE(log.Contains("EngineThread", "Hertz is 25 miliseconds"));
}

TEST(Engine, DataUpdateIsSkippedWhenAlreadyCheckedToday)
{
    CEngine engine{CEngine::Stepped()};
    engine.SetTimeSource(FixedTime("2026-12-14"));
    // The last check equals the fixed day, so the update step is left out.
    engine.GetOptions()->SetLastCheckData(CDate(2026, 12, 14));
    engine.Boot();
    EXPECT_EQ("Loading languages...", engine.GetBootManager()->GetItem(0)->GetLabel());
}

TEST(Engine, CountsBatchesNotMessages)
{
    ScopedLogger log;
    {
        CEngine engine{CEngine::Stepped()};
        for (int batch = 0; batch < 3; ++batch)
        {
            CMacroList list;
            for (int i = 0; i < 10; ++i)
            {
                // Three batches of ten unknown-class macros each. Both the count and the closing
                // log line report 3, the batches, not 30.
                list.Add(CMacro(TCmdClass::Unknown, TCmdCommand::GetCount));
            }
            engine.Submit(list);
        }
        engine.ProcessIncoming();
        EXPECT_EQ(3u, engine.GetReceivedCount());
    }
    EXPECT_TRUE(log.Contains("EngineThread", "Open"));
    EXPECT_TRUE(log.Contains("EngineThread", "Close"));
    EXPECT_TRUE(log.Contains("EngineThread", "Engine received 3 macros"));
}

TEST(Engine, QueuedBatchesAreDestroyedUnprocessed)
{
    // The engine is deleted with one batch in each queue and nothing processed; the test passes if
    // destruction completes.
    CEngine* engine = new CEngine(CEngine::Stepped());
    engine->Submit(DigestRequest(45));
    engine->Post(DigestRequest(45));
    delete engine;
    SUCCEED();
}

TEST(Engine, TheEngineThreadCarriesItsName)
{
    ScopedLogger log;
    // Built without Stepped, the engine starts its own thread. The wait succeeds once a thread
    // named "engine" is seen within the 10000 limit passed.
    CEngine engine;
    EXPECT_TRUE(WaitForThreadName("engine", 10000));
}

TEST(Engine, RealThreadBootsAndStopsWithItsClosingLines)
{
    ScopedLogger log;
    {
        // A threaded engine has its boot manager at once. Leaving the scope stops the thread and
        // writes the closing lines, with no macros received.
        CEngine engine;
        EXPECT_NE(nullptr, engine.GetBootManager());
    }
    EXPECT_TRUE(log.Contains("EngineThread", "Open"));
    EXPECT_TRUE(log.Contains("EngineThread", "Hertz is 25 miliseconds"));
    EXPECT_TRUE(log.Contains("EngineThread", "Close"));
    EXPECT_TRUE(log.Contains("EngineThread", "Engine received 0 macros"));
}
