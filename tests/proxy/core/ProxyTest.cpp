#include "proxy/core/Proxy.h"

#include "engine/Engine.h"
#include "engine/core/Observer.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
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
    proxy.Send(Batch(196, false));
    EXPECT_EQ(0u, proxy.GetCountUndo());
    EXPECT_TRUE(counter.codes.empty());
    for (int i = 0; i < 20; ++i)
    {
        proxy.Send(Batch(i, true));
    }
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
    root.Dispatch(fromEngine);
    EXPECT_EQ(0u, root.GetCountUndo());
    EXPECT_EQ(0u, root.GetCountRedo());
    EXPECT_EQ(1u, root.GetCountReceived());
}
