/*
 * Tests the proxy's send path and its undo and redo history. Batches go into the engine's inbox,
 * and only batches with an undo part are kept, up to 16. The tests also check three ways the
 * history is cleared: an engine Clear batch, a structural batch without undo, and an undo whose
 * recorded container counts no longer match the mirror. Batch and Drain build and collect inbox
 * traffic. ProxyWorld points the data directory at a temporary folder for each test's lifetime.
 */
#include "proxy/core/Proxy.h"

#include "engine/Engine.h"
#include "proxy/core/PrxNode.h"
#include "support/CapturedLog.h"
#include "engine/core/Observer.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// The forward command is the given number and the undo command is that number plus 1000, so a test
// can read which side went out; the newest of Batch(0..19) undoes as 1019 and redoes as 19.
CMacroList Batch(int command, bool undoable)
{
    CMacroList list;
    CMacro macro(TCmdClass::Options, static_cast<TCmdCommand>(command));
    macro.SetValue(CValue(static_cast<uint32_t>(command)));
    list.Add(macro);
    if (undoable)
    {
        CMacro back(TCmdClass::Options, static_cast<TCmdCommand>(command + 1000));
        list.AddUndo(back);
    }
    return list;
}

// Takes every batch the engine's inbox holds.
std::vector<CMacroList> Drain(CEngine& engine)
{
    std::vector<CMacroList> batches;
    // Empties the inbox, so a later Drain sees only what was sent afterwards.
    while (!engine.IsIncomingEmpty())
    {
        batches.push_back(engine.PopIncoming());
    }
    return batches;
}

class CCounter : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// data is initialised before previous and the constructor body, so the old directory is saved
// before it is replaced and is restored on destruction.
struct ProxyWorld
{
    CTempFolder data;
    boost::filesystem::path previous = DataDirectory();
    ProxyWorld() { DataDirectory() = data.Path(); }
    ~ProxyWorld() { DataDirectory() = previous; }
};
} // namespace

TEST(Proxy, WithoutAnEngineOrWithAnEmptyBatchNothingIsSent)
{
    // Without an engine, a batch is neither counted nor kept, even though it has an undo part.
    CProxy proxy(nullptr);
    proxy.Send(Batch(198, true));
    EXPECT_EQ(0u, proxy.GetCountSent());
    EXPECT_EQ(0u, proxy.GetCountUndo());

    ProxyWorld world;
    CEngine engine{CEngine::Stepped()};
    CProxy connected(&engine);
    connected.Send(CMacroList());
    EXPECT_EQ(0u, connected.GetCountSent());
    EXPECT_TRUE(engine.IsIncomingEmpty());
}

TEST(Proxy, OnlyUndoableBatchesAreKeptAndAtMostSixteen)
{
    ProxyWorld world;
    CEngine engine{CEngine::Stepped()};
    CProxy proxy(&engine);
    CCounter counter;
    counter.Observe(&proxy);
    // This batch is sent and counted among the 21, but it is not kept and it notifies no observer.
    proxy.Send(Batch(196, false));
    EXPECT_EQ(0u, proxy.GetCountUndo());
    EXPECT_TRUE(counter.codes.empty());
    for (int i = 0; i < 20; ++i)
    {
        proxy.Send(Batch(i, true));
    }
    // Of 20 undoable batches, the history keeps the newest 16, while each of the 20 notifies the
    // counter once.
    EXPECT_EQ(16u, proxy.GetCountUndo());
    EXPECT_EQ(21u, proxy.GetCountSent());
    EXPECT_EQ(20u, counter.codes.size());
    EXPECT_EQ(21u, Drain(engine).size());

    // Undo sends the newest step inverted; Redo sends it as it was.
    proxy.Undo();
    std::vector<CMacroList> sent = Drain(engine);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(1019, static_cast<int>(sent[0].GetMacro(0).GetCommand()));
    EXPECT_EQ(15u, proxy.GetCountUndo());
    EXPECT_EQ(1u, proxy.GetCountRedo());
    proxy.Redo();
    sent = Drain(engine);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(19, static_cast<int>(sent[0].GetMacro(0).GetCommand()));
    EXPECT_EQ(16u, proxy.GetCountUndo());

    // A new step forgets what could be redone.
    proxy.Undo();
    proxy.Send(Batch(500, true));
    EXPECT_EQ(0u, proxy.GetCountRedo());
    // The redo list is empty, so this sends nothing.
    proxy.Redo();
    EXPECT_EQ(2u, Drain(engine).size()); // the undo and the new step only
    counter.Unobserve(&proxy);
}

TEST(Proxy, TheEnginesClearEmptiesTheHistories)
{
    ProxyWorld world;
    CEngine engine{CEngine::Stepped()};
    CProxyTavrik root(&engine);
    root.Send(Batch(1, true));
    root.Send(Batch(2, true));
    root.Undo();
    ASSERT_EQ(1u, root.GetCountUndo());
    ASSERT_EQ(1u, root.GetCountRedo());
    CMacroList fromEngine;
    fromEngine.Add(CMacro(TCmdClass::Engine, TCmdCommand::Clear));
    // A Clear from the engine empties both histories and counts as one received batch.
    root.Dispatch(fromEngine);
    EXPECT_EQ(0u, root.GetCountUndo());
    EXPECT_EQ(0u, root.GetCountRedo());
    EXPECT_EQ(1u, root.GetCountReceived());
}

namespace
{
// A container with one kind of child, for the history's count checks.
class CCounted : public CPrxNode
{
public:
    explicit CCounted(CProxy* root)
        : CPrxNode(root, TCmdClass::GroupManager),
          groups(AddChildList<CPrxNode>(TCmdClass::Group,
                                        [this]() { return new CPrxNode(this, TCmdClass::Group); }))
    {
    }
    CPrxChildList<CPrxNode>& groups;
};

class CRoot : public CProxy
{
public:
    // Routes the two listed values to the counted node; the destructor removes them before
    // destroying that node, reversing this setup.
    explicit CRoot(CEngine* engine) : CProxy(engine), counted(new CCounted(this))
    {
        SetRoutes(counted, {40, 41});
    }
    ~CRoot() override
    {
        RemoveRoutes(counted);
        CPrxNode::Destroy(counted);
    }
    CCounted* counted;
};
} // namespace

TEST(Proxy, HistoryBasicsOfTheEdgeCases)
{
    ProxyWorld world;
    CEngine engine{CEngine::Stepped()};
    CProxy proxy(&engine);
    EXPECT_FALSE(proxy.CanUndo());
    EXPECT_FALSE(proxy.CanRedo());
    // A batch with only an undo part is neither sent nor kept.
    CMacroList onlyUndo;
    // The forward part is empty, so Send drops the batch whole.
    onlyUndo.AddUndo(CMacro(TCmdClass::Options, TCmdCommand::Unknown));
    proxy.Send(onlyUndo);
    EXPECT_FALSE(proxy.CanUndo());
    EXPECT_TRUE(engine.IsIncomingEmpty());
    // Clearing empty histories still tells the observers.
    CCounter counter;
    counter.Observe(&proxy);
    proxy.ClearHistory();
    // ClearHistory notifies with code 0 even when there was nothing to clear.
    EXPECT_EQ(std::vector<int>{0}, counter.codes);
    // Undo and redo count no new batch.
    proxy.Send(Batch(1, true));
    proxy.Undo();
    proxy.Redo();
    // Undo and Redo replay the kept step without raising the sent count.
    EXPECT_EQ(1u, proxy.GetCountSent());
    EXPECT_TRUE(proxy.CanUndo());
    counter.Unobserve(&proxy);

    CProxy detached(nullptr);
    detached.Send(Batch(1, true));
    // A detached proxy keeps no history, just as it sends nothing.
    EXPECT_FALSE(detached.CanUndo());
}

TEST(Proxy, TheEndLogsTheBatchesReceivedNotThoseSent)
{
    ProxyWorld world;
    CCapturedLog log;
    {
        CEngine engine{CEngine::Stepped()};
        CProxyTavrik root(&engine);
        root.Send(Batch(1, false));
        root.Send(Batch(2, false));
        // Only dispatched batches count as received; this one is empty, yet it is the single batch
        // the end-of-life log line reports, not the two sends.
        root.Dispatch(CMacroList());
    }
    EXPECT_TRUE(log.Contains("Proxy", "Proxy received 1 macros"));
}

TEST(Proxy, AStructuralBatchWithoutUndoClearsTheHistory)
{
    ProxyWorld world;
    CEngine engine{CEngine::Stepped()};
    CRoot root(&engine);
    root.Send(Batch(1, true));
    root.Send(Batch(2, true));
    root.Undo();
    CMacroList generate;
    generate.Add(CMacro(TCmdClass::CueListManager, TCmdCommand::ccGenerate));
    // The generate batch has no undo part, so sending it structurally drops both the undo and redo
    // lists.
    root.SendStructural(generate, {});
    EXPECT_FALSE(root.CanUndo());
    EXPECT_FALSE(root.CanRedo());
    // A plain batch without undo part leaves the history alone.
    root.Send(Batch(3, true));
    // A non-structural batch without undo is sent but leaves the step from Batch(3) undoable.
    root.Send(Batch(4, false));
    EXPECT_TRUE(root.CanUndo());
}

TEST(Proxy, UndoRefusesAStepWhoseContainersNoLongerHoldTheCountsItExpects)
{
    ProxyWorld world;
    CCapturedLog log;
    CEngine engine{CEngine::Stepped()};
    CRoot root(&engine);
    // The add below is recorded against this size of 2.
    root.counted->groups.Resize(2);

    // An add of one group: after it, 3; after its undo, 2.
    CMacroList add;
    add.Add(CMacro(TCmdClass::GroupManager, TCmdCommand::Add));
    CMacro remove(TCmdClass::GroupManager, TCmdCommand::Remove);
    remove.SetIndex0(2);
    add.AddUndo(remove);
    // The expectation ties the step to groups with a change of 1, checked against the list's size
    // before undo and redo go out.
    root.counted->SendStructural(add, {root.counted->ExpectCount(root.counted->groups, 1)});
    ASSERT_TRUE(root.CanUndo());
    Drain(engine);

    // The mirror caught up: undo goes out, and redo once it holds 2 again.
    root.counted->groups.Resize(3);
    root.Undo();
    EXPECT_EQ(1u, Drain(engine).size());
    root.counted->groups.Resize(2);
    root.Redo();
    EXPECT_EQ(1u, Drain(engine).size());

    // Something else added a group meanwhile: the undo would remove it.
    root.counted->groups.Resize(4);
    root.Undo();
    EXPECT_TRUE(Drain(engine).empty());
    EXPECT_FALSE(root.CanUndo());
    EXPECT_FALSE(root.CanRedo());
    EXPECT_TRUE(log.Contains("Proxy", "history no longer matches the show; cleared"));
}
