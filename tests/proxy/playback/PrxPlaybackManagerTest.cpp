/*
 * Tests the proxy playback manager, which holds a fixed set of playback mirrors per kind and talks
 * to the engine through a CProxyRootBench. Answers and notices are delivered as macros, while sent
 * batches, their inverses and observer codes are checked. Tests cover bounds of kinds and indices,
 * the startup and RequestAll requests, count and bank answers, and the swap, clear and bank-safe
 * batches with their undo. They also cover bundle search, dropped out-of-range macros, when a full
 * refresh completes, and the order in which a destroyed manager and its playbacks announce their
 * end.
 */
#include "proxy/playback/PrxPlaybackManager.h"

#include "proxy/playback/PrxPlayback.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

class PrxPlaybackManager : public ::testing::Test
{
protected:
    // As in the other fixtures, bench is declared before manager so that the root exists when the
    // pointer is taken.
    PrxPlaybackManager() : manager(bench.root.GetPlaybackManager()) {}

    CMacroList SentBatch()
    {
        // Expects exactly one batch; an empty list is returned otherwise, so the test fails on the
        // count without indexing an empty vector.
        const std::vector<CMacroList> sent = bench.Sent();
        EXPECT_EQ(1u, sent.size());
        return sent.empty() ? CMacroList() : sent[0];
    }
    void Assign(int kind, int index, uint32_t function, const std::string& label)
    {
        // Kind 0 addresses a fader; any other kind addresses a button. The function is delivered
        // before the label.
        const TCmdClass classId = kind == 0 ? TCmdClass::PlaybackFader : TCmdClass::PlaybackButton;
        bench.Deliver(Bench::Macro(classId, TCmdCommand::GetFunction, CValue(function), index));
        bench.Deliver(Bench::Macro(classId, TCmdCommand::GetLabel, CValue(label), index));
    }

    Bench bench;
    CPrxPlaybackManager* manager;
};
} // namespace

TEST_F(PrxPlaybackManager, HoldsItsPlaybacksForLife)
{
    // Kinds 0 and 1 hold 64 playbacks each, and kinds 2 and 3 report 3; an unknown kind, including
    // -1, reports 0.
    EXPECT_EQ(64u, manager->GetCountPlayback(0));
    EXPECT_EQ(64u, manager->GetCountPlayback(1));
    EXPECT_EQ(3u, manager->GetCountPlayback(2));
    EXPECT_EQ(3u, manager->GetCountPlayback(3));
    EXPECT_EQ(0u, manager->GetCountPlayback(4));
    EXPECT_EQ(0u, manager->GetCountPlayback(-1));
    EXPECT_EQ(nullptr, manager->GetPlayback(3, 0));
    // Index 64 lies past the 64 faders, and index 3 past the three playbacks of kind 2, so both
    // give nullptr.
    EXPECT_EQ(nullptr, manager->GetPlayback(0, 64));
    EXPECT_EQ(nullptr, manager->GetPlayback(2, 3));
    CPrxPlayback* button = manager->GetPlayback(1, 9);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(1, button->GetKind());
    EXPECT_EQ(TCmdClass::PlaybackButton, button->GetClassId());
    // The index lookup searches only the given kind, so the same button is not found among faders
    // or in kind 3.
    EXPECT_EQ(9, manager->IndexOfPlayback(1, button));
    EXPECT_EQ(-1, manager->IndexOfPlayback(0, button));
    EXPECT_EQ(-1, manager->IndexOfPlayback(3, button));
    EXPECT_EQ(0, manager->GetBank(0));
    EXPECT_EQ(8, manager->GetBankSize());
}

TEST_F(PrxPlaybackManager, BuildingTheRootAsksEachGlobalForEverything)
{
    // Building the root sent one batch per global playback index, 0 to 2, each with 15 requests.
    ASSERT_EQ(3u, bench.startup.size());
    for (size_t i = 0; i < 3; ++i)
    {
        const CMacroList& list = bench.startup[i];
        EXPECT_EQ(15u, list.GetCount());
        EXPECT_EQ(TCmdClass::PlaybackGlobal, list.GetMacro(0).GetClassId());
        EXPECT_EQ(static_cast<int>(i), list.GetMacro(0).GetIndex0());
    }
}

TEST_F(PrxPlaybackManager, RequestAllAsksCountAndBanksInOneBatch)
{
    bench.root.RequestAll();
    std::vector<CMacroList> playbackBatches;
    // RequestAll sends batches for every part of the root; only the manager's own are kept.
    for (const CMacroList& list : bench.Sent())
    {
        if (list.GetMacro(0).GetClassId() == TCmdClass::PlaybackManager)
        {
            playbackBatches.push_back(list);
        }
    }
    ASSERT_EQ(1u, playbackBatches.size());
    // The count and both banks are asked in a single batch.
    EXPECT_EQ((std::vector<int>{1, 264, 266}), Bench::Commands(playbackBatches));
}

// Whatever the number, a count answer creates and deletes nothing: it asks
// the 64 faders and the 64 buttons for their digests, never the globals.
TEST_F(PrxPlaybackManager, ACountAnswerAsksEveryFaderAndButtonForItsDigest)
{
    CPrxPlayback* first = manager->GetPlayback(0, 0);
    CCodeRecorder recorder;
    recorder.Observe(manager);
    // Neither 0, 64 nor 500 changes the fixed 64 playbacks per kind; each answer asks 64 digests
    // from each of two classes and none from the globals.
    for (uint32_t count : {0u, 64u, 500u})
    {
        bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::GetCount, CValue(count)));
        std::map<int, int> perClass;
        for (const CMacro& macro : Bench::Macros(bench.Sent()))
        {
            EXPECT_EQ(TCmdCommand::ccDigest, macro.GetCommand());
            ++perClass[static_cast<int>(macro.GetClassId())];
        }
        EXPECT_EQ((std::map<int, int>{{61, 64}, {62, 64}}), perClass) << count;
        bench.ForgetRequests();
    }
    // The same pointer shows nothing was recreated, and the empty recorder shows nothing was
    // announced.
    EXPECT_EQ(first, manager->GetPlayback(0, 0));
    EXPECT_TRUE(recorder.Take().empty());
    recorder.UnobserveAll();
}

TEST_F(PrxPlaybackManager, BanksFollowTheEnginesAnswersModulo64)
{
    CCodeRecorder recorder;
    recorder.Observe(manager);
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankFader, CValue(3u)));
    // A repeated equal bank announces nothing; the button bank 66 becomes 2, since 66 mod 64 is 2.
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankFader, CValue(3u)));
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankButton, CValue(66u)));
    EXPECT_EQ((std::vector<int>{298, 299}), recorder.Take());
    EXPECT_EQ(3, manager->GetBank(0));
    EXPECT_EQ(2, manager->GetBank(1));

    // These notices ask for the fader and button banks again, one request each.
    bench.Deliver(Bench::Notice(TCmdClass::PlaybackManager, 298));
    bench.Deliver(Bench::Notice(TCmdClass::PlaybackManager, 299));
    EXPECT_EQ((std::vector<int>{264, 266}), Bench::Commands(bench.Sent()));

    // Each bank step sends the kind as its value (0 for faders, 1 for buttons) in its own batch,
    // leaves nothing to undo and does not move the mirror's bank.
    manager->BankUp(0);
    manager->BankDown(1);
    const std::vector<CMacroList> steps = bench.Sent();
    ASSERT_EQ(2u, steps.size());
    EXPECT_EQ(268, static_cast<int>(steps[0].GetMacro(0).GetCommand()));
    EXPECT_EQ(0u, steps[0].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(269, static_cast<int>(steps[1].GetMacro(0).GetCommand()));
    EXPECT_EQ(1u, steps[1].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_FALSE(bench.root.CanUndo());
    EXPECT_EQ(3, manager->GetBank(0)) << "the answer moves the bank, not the step";
    recorder.UnobserveAll();
}

TEST_F(PrxPlaybackManager, ASwapIsItsOwnUndo)
{
    manager->SwapPlaybacks(false, nullptr, manager->GetPlayback(0, 1));
    // A null playback, or a playback swapped with itself, sends nothing.
    manager->SwapPlaybacks(false, manager->GetPlayback(0, 1), manager->GetPlayback(0, 1));
    EXPECT_TRUE(bench.Sent().empty());
    // Swapping buttons uses command 308 with both indices, here 2 and 40; faders use 307.
    manager->SwapPlaybacks(true, manager->GetPlayback(1, 2), manager->GetPlayback(1, 40));
    CMacroList list = SentBatch();
    const CMacro swap = list.GetMacro(0);
    EXPECT_EQ(TCmdClass::PlaybackManager, swap.GetClassId());
    EXPECT_EQ(308, static_cast<int>(swap.GetCommand()));
    EXPECT_EQ(2, swap.GetIndex0());
    EXPECT_EQ(40, swap.GetIndex1());
    // Inverting a swap yields the same swap, so the undo needs no extra state.
    list.Invert();
    EXPECT_EQ(swap, list.GetMacro(0));
    manager->SwapPlaybacks(false, manager->GetPlayback(0, 7), manager->GetPlayback(0, 3));
    EXPECT_EQ(307, static_cast<int>(SentBatch().GetMacro(0).GetCommand()));
}

TEST_F(PrxPlaybackManager, ClearingAllButtonsIsOneBatchThatGivesEachBack)
{
    // An empty list sends nothing.
    manager->ClearPlaybacks({});
    EXPECT_TRUE(bench.Sent().empty());
    manager->ClearAll(true);
    CMacroList list = SentBatch();
    // All 64 buttons are cleared in index order in one batch.
    ASSERT_EQ(64u, list.GetCount());
    for (unsigned int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(TCmdClass::PlaybackButton, list.GetMacro(i).GetClassId());
        EXPECT_EQ(TCmdCommand::Clear, list.GetMacro(i).GetCommand());
        EXPECT_EQ(static_cast<int>(i), list.GetMacro(i).GetIndex0());
    }
    list.Invert();
    // The inverse restores five fields per button, beginning with SetFunction.
    EXPECT_EQ(64u * 5u, list.GetCount()) << "function, label, bundle, fader start, background";
    EXPECT_EQ(TCmdCommand::SetFunction, list.GetMacro(0).GetCommand());
}

TEST_F(PrxPlaybackManager, BankSafeWritesTheSourceToItsPlaceInEveryBank)
{
    manager->MakeBankSafe(nullptr);
    EXPECT_TRUE(bench.Sent().empty());
    // Fader 13 gets function 1 labelled "Front", and fader 29 gets function 0 labelled "Chase" for
    // the undo check below.
    Assign(0, 13, 1, "Front");
    Assign(0, 29, 0, "Chase");
    bench.Sent();
    bench.ForgetRequests();
    manager->MakeBankSafe(manager->GetPlayback(0, 13));
    CMacroList list = SentBatch();
    std::vector<int> targets;
    // The batch holds a function and label pair per target, so every second macro is a
    // SetFunction.
    for (unsigned int i = 0; i < list.GetCount(); i += 2)
    {
        EXPECT_EQ(TCmdCommand::SetFunction, list.GetMacro(i).GetCommand());
        EXPECT_EQ(1u, list.GetMacro(i).GetValue().GetUnsigned());
        EXPECT_EQ("Front", list.GetMacro(i + 1).GetValue().GetString());
        targets.push_back(list.GetMacro(i).GetIndex0());
    }
    // With a bank size of 8 and 64 faders, the source's place is 13 mod 8 = 5 in each of the 8
    // banks, giving 5, 13, ..., 61. The source itself is included.
    EXPECT_EQ((std::vector<int>{5, 13, 21, 29, 37, 45, 53, 61}), targets);
    list.Invert();
    // Per target: function, label, then its three levels (a bound list
    // hands over its own).
    ASSERT_EQ(8u * 5u, list.GetCount());
    // Five macros per target put the third target, fader 29, at 3 * 5 = 15: its old function 0,
    // then its label at 16, then its first level at 17.
    EXPECT_EQ(29, list.GetMacro(15).GetIndex0());
    EXPECT_EQ(0u, list.GetMacro(15).GetValue().GetUnsigned()) << "fader 29 had a cue list";
    EXPECT_EQ("Chase", list.GetMacro(16).GetValue().GetString());
    EXPECT_EQ(TCmdCommand::ccSetLevelPri, list.GetMacro(17).GetCommand());

    manager->MakeBankSafe(manager->GetPlayback(1, 0));
    list = SentBatch();
    EXPECT_EQ(TCmdClass::PlaybackButton, list.GetMacro(0).GetClassId());
    // Button 0 targets 0, 8, ..., 56; macro 14 opens the eighth pair, 14 / 2 = 7, at index 7 * 8 =
    // 56.
    EXPECT_EQ(56, list.GetMacro(14).GetIndex0());
}

TEST_F(PrxPlaybackManager, HasBundleLooksAtFadersAndButtonsOnly)
{
    EXPECT_TRUE(manager->HasBundle(0)) << "every playback starts with bundle 0";
    EXPECT_FALSE(manager->HasBundle(5));
    // A bundle answer on a global playback is ignored by the search; one on button 63 is found.
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackGlobal, static_cast<TCmdCommand>(234), CValue(5u), 1));
    EXPECT_FALSE(manager->HasBundle(5));
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackButton, static_cast<TCmdCommand>(234), CValue(5u), 63));
    EXPECT_TRUE(manager->HasBundle(5));
}

TEST_F(PrxPlaybackManager, MacrosBeyondThePlaybacksAreDropped)
{
    // Fader 64, global 3 and button -1 lie outside the playbacks, so no notice reaches a mirror or
    // sends a request.
    bench.Deliver(Bench::Notice(TCmdClass::PlaybackFader, 0, 64));
    bench.Deliver(Bench::Notice(TCmdClass::PlaybackGlobal, 0, 3));
    bench.Deliver(Bench::Notice(TCmdClass::PlaybackButton, 0, -1));
    EXPECT_TRUE(bench.Sent().empty());
    // A count command the engine never sends cannot resize the playbacks.
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::Unknown, CValue(0u)));
    EXPECT_NE(nullptr, manager->GetPlayback(0, 63));
}

// A full refresh of the manager ends when its own answers and every
// fader's and button's refresh have come: then it notifies 0, once.
TEST_F(PrxPlaybackManager, AFullRefreshEndsWithOneNotice0)
{
    CCodeRecorder recorder;
    recorder.Observe(manager);
    // Notice 0 starts a full refresh; the count and both bank answers then complete the manager's
    // own part.
    bench.Deliver(Bench::Notice(TCmdClass::PlaybackManager, 0));
    bench.Sent();
    bench.ForgetRequests();
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::GetCount, CValue(64u)));
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankFader, CValue(0u)));
    bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankButton, CValue(0u)));
    bench.Sent();
    bench.ForgetRequests();
    // Every playback refreshes once (its first digest fetches everything).
    for (TCmdClass classId : {TCmdClass::PlaybackFader, TCmdClass::PlaybackButton})
    {
        for (int i = 0; i < 64; ++i)
        {
            CPrxPlayback* playback = manager->GetPlayback(classId == TCmdClass::PlaybackFader ? 0 : 1, i);
            // Each playback answers with its own digest; being unprimed, it still fetches the 15
            // answers that follow.
            bench.Deliver(Bench::Macro(classId, TCmdCommand::ccDigest, CValue(playback->GetDigest()), i));
            EXPECT_TRUE(recorder.Take().empty());
            for (int command : {234, 13, 116, 52, 137, 139, 144, 146, 124, 126, 128, 169, 1, 246, 236})
            {
                // No code may reach the manager's observers until the last answer of the last
                // button has arrived.
                EXPECT_TRUE(recorder.Take().empty()) << "too early";
                bench.Deliver(Bench::Macro(classId, static_cast<TCmdCommand>(command), CValue(), i));
            }
        }
    }
    EXPECT_EQ((std::vector<int>{0}), recorder.Take());
    recorder.UnobserveAll();
}

TEST_F(PrxPlaybackManager, TheManagerAnnouncesItsEndBeforeItsPlaybacks)
{
    // A second manager of its own, which the root does not route to.
    CPrxPlaybackManager* manager = new CPrxPlaybackManager(&bench.root);
    std::vector<std::string> order;
    CCodeRecorder recorder;
    recorder.onUpdate = [&](CSubject* subject, int code)
    {
        // Only the end notice, code 6, is recorded; a playback records its kind so the order of
        // kinds shows.
        if (code != 6)
        {
            return;
        }
        if (subject == manager)
        {
            order.push_back("manager");
        }
        else if (const CPrxPlayback* playback = dynamic_cast<const CPrxPlayback*>(subject))
        {
            order.push_back(std::to_string(playback->GetKind()));
        }
    };
    recorder.dropOnRelease = true;
    recorder.Observe(manager);
    recorder.Observe(manager->GetPlayback(2, 0));
    recorder.Observe(manager->GetPlayback(1, 63));
    recorder.Observe(manager->GetPlayback(0, 0));
    CPrxNode::Destroy(manager);
    // The manager announces its end first, then its playbacks kind by kind: 0, 1, 2.
    EXPECT_EQ((std::vector<std::string>{"manager", "0", "1", "2"}), order);
}
