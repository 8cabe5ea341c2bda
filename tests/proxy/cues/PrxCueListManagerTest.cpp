/*
 * Tests how the proxy of the engine's cue list manager reacts to notices and count answers, and
 * which requests and undoable batches its editing calls send. ThreeLists mirrors lists A, B and C
 * and drops the pending requests, so each test starts from three lists with nothing outstanding.
 * Notices mostly become a single count request, while the removed notice deletes one list proxy
 * directly. A count answer trims the list proxies and asks each remaining list for its digest.
 * Each editing call sends one batch whose undo part restores the former state, checked through
 * DoText and UndoText.
 */
#include "proxy/cues/PrxCueListManager.h"

#include "engine/core/NotifyCode.h"
#include "proxy/cues/PrxCueList.h"
#include "support/CueProxyTestSupport.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// Three lists, A, B and C, mirrored with their labels; nothing outstanding.
CPrxCueListManager* ThreeLists(Bench& bench)
{
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(3u)));
    const char* labels[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
    {
        bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue(labels[i]), i));
    }
    bench.Sent();
    // Drops the requests the mirroring caused, so each test sees only the requests it triggers.
    bench.ForgetRequests();
    return bench.root.GetCueListManager();
}
} // namespace

TEST(PrxCueListManager, EveryNoticeButModifiedAndReleaseAsksTheCountAlone)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    CCodeRecorder recorder;
    recorder.Observe(manager);
    // Known codes such as 3 and 289 and unknown codes alike end in the same single count request.
    for (uint32_t code : {0u, 3u, 9u, 117u, 289u, 500u})
    {
        bench.Deliver(Bench::Notice(TCmdClass::CueListManager, code));
        EXPECT_EQ((std::vector<std::string>{"45 GetCount"}), SentText(bench.Sent())) << code;
        bench.ForgetRequests();
    }
    bench.Deliver(Bench::Notice(TCmdClass::CueListManager, NOTIFY_MODIFIED));
    bench.Deliver(Bench::Notice(TCmdClass::CueListManager, NOTIFY_RELEASE));
    EXPECT_TRUE(bench.Sent().empty());
    // Neither notice sends a request, and between them only one code reaches the recorder.
    EXPECT_EQ((std::vector<int>{6}), recorder.Take()) << "the engine manager's end is passed on";
}

TEST(PrxCueListManager, TheRemovedNoticeDeletesThatListAtOnce)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    CPrxCueList* b = manager->GetCueList(1);
    CPrxCueList* c = manager->GetCueList(2);
    CCodeRecorder managerCodes;
    managerCodes.Observe(manager);
    CCodeRecorder listCodes;
    // List b is deleted during the notice, so the recorder must not keep observing it afterwards.
    listCodes.dropOnRelease = true;
    listCodes.Observe(b);
    bench.Deliver(Bench::Notice(TCmdClass::CueListManager, CPrxCueListManager::kNotifyRemoved, 1));
    // b's observer hears one code before b goes, and the manager announces one change.
    EXPECT_EQ((std::vector<int>{6}), listCodes.Take());
    EXPECT_EQ((std::vector<int>{3}), managerCodes.Take());
    ASSERT_EQ(2u, manager->GetCountCueList());
    EXPECT_EQ(c, manager->GetCueList(1)) << "the lists behind move up, without a request of their own";
    EXPECT_EQ("C", c->GetLabel());
    // The count is checked, so that requests of the lists behind that left
    // with their old index are made good by the digests.
    EXPECT_EQ((std::vector<std::string>{"45 GetCount"}), SentText(bench.Sent()));
    bench.ForgetRequests();
    // An index without a list changes nothing.
    bench.Deliver(Bench::Notice(TCmdClass::CueListManager, CPrxCueListManager::kNotifyRemoved, 7));
    bench.Deliver(Bench::Notice(TCmdClass::CueListManager, CPrxCueListManager::kNotifyRemoved, -1));
    EXPECT_EQ(2u, manager->GetCountCueList());
    EXPECT_TRUE(managerCodes.Take().empty());
}

TEST(PrxCueListManager, ACountAnswerTrimsFromTheBackAndAsksEveryListsDigest)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    CPrxCueList* a = manager->GetCueList(0);
    CCodeRecorder recorder;
    recorder.Observe(manager);
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(2u)));
    // Trimming from the back keeps A at 0 and B at 1, so C, at index 2, is the one deleted.
    EXPECT_EQ(a, manager->GetCueList(0));
    EXPECT_EQ("B", manager->GetCueList(1)->GetLabel());
    EXPECT_EQ((std::vector<int>{3}), recorder.Take());
    // One digest request goes to each remaining list, addressed by its index.
    EXPECT_EQ((std::vector<std::string>{"46 ccDigest @0", "46 ccDigest @1"}), SentText(bench.Sent()));
    bench.ForgetRequests();
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(2u)));
    EXPECT_TRUE(recorder.Take().empty()) << "the same count changes nothing";
    // Although nothing is announced, the two digest requests are still sent.
    EXPECT_EQ(2u, SentText(bench.Sent()).size());
}

TEST(PrxCueListManager, TheGlobalListsAndListsWithoutProxyAreDropped)
{
    Bench bench;
    ThreeLists(bench);
    for (TCmdClass global : {TCmdClass::CueListGlobal, TCmdClass::CueGlobal, TCmdClass::CueTargetGlobal,
                             TCmdClass::CueStreamGlobal, TCmdClass::CueChangeGlobal})
    {
        bench.Deliver(Bench::Notice(global, 0, 0, 0, 0));
    }
    // There is no list 3, and list 0 has no cue 0 mirrored. These notices find no proxy and send
    // nothing.
    bench.Deliver(Bench::Notice(TCmdClass::CueList, 0, 3));
    bench.Deliver(Bench::Notice(TCmdClass::Cue, 0, 0, 0));
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxCueListManager, FindCueListIgnoresLetterCaseButNotLength)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue("Front wash"), 1));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue("FRONT WASH"), 2));
    // Both labels match when case is ignored, and the one at the lower index is returned.
    EXPECT_EQ(manager->GetCueList(1), manager->FindCueList("front wash")) << "the first of two";
    EXPECT_EQ(nullptr, manager->FindCueList("front"));
    EXPECT_EQ(nullptr, manager->FindCueList("front wash "));
    EXPECT_EQ(manager->GetCueList(0), manager->FindCueList("a"));
    // Index 3 is past the three lists.
    EXPECT_EQ(nullptr, manager->GetCueList(3));
    EXPECT_EQ(-1, manager->IndexOfCueList(nullptr));
}

TEST(PrxCueListManager, AddingAListIsUndoneByRemovingTheIndexItTakes)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    // An empty label is still sent.
    manager->AddCueList("");
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    // Level 0 is -1: at the end.
    EXPECT_EQ((std::vector<std::string>{"45 Add = String "}), DoText(sent[0]));
    // With three lists the new one lands at index 3, which the undo removes.
    EXPECT_EQ((std::vector<std::string>{"45 Remove = Unsigned 3"}), UndoText(sent[0]));
    EXPECT_TRUE(bench.root.CanUndo());
    // A second one before the count answer takes the next index.
    manager->AddCueList("Next");
    // The pending add is counted, so the next list lands at index 4 even though the count answer
    // still says three.
    EXPECT_EQ((std::vector<std::string>{"45 Remove = Unsigned 4"}), UndoText(bench.Sent()[0]));
}

TEST(PrxCueListManager, RemovalsGoFromTheLastDownAndTheirUndoFromTheFirstUp)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    // Null entries are dropped, and list C, given twice, is removed once.
    manager->RemoveCueLists(
        {manager->GetCueList(2), nullptr, manager->GetCueList(0), manager->GetCueList(2)});
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    // C at index 2 goes before A at index 0, so A's removal cannot shift C's index.
    EXPECT_EQ((std::vector<std::string>{"45 Remove = String C", "45 Remove = String A"}), DoText(sent[0]));
    const std::vector<std::string> undo = UndoText(sent[0]);
    // Per list its Add, label, loop, chase and release time (no targets or
    // cues mirrored here).
    ASSERT_EQ(10u, undo.size());
    // The undo re-adds A at 0 first, so that C's re-add at 2 lands behind B as before. The ten
    // entries are two lists of five.
    EXPECT_EQ("45 Add @0 = String A", undo[0]);
    EXPECT_EQ("46 SetLabel @0 = String A", undo[1]);
    EXPECT_EQ("46 ccSetLoop @0 = Bool On", undo[2]);
    EXPECT_EQ("46 ccSetChase @0 = Bool Off", undo[3]);
    EXPECT_EQ("46 ccSetReleaseTime @0 = Time 00-00-00-00", undo[4]);
    EXPECT_EQ("45 Add @2 = String C", undo[5]);
    EXPECT_EQ("46 SetLabel @2 = String C", undo[6]);
    // Nothing given, nothing sent.
    manager->RemoveCueLists({});
    manager->RemoveCueLists({nullptr});
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxCueListManager, AMoveIsHeldToTheEndsSoItsUndoMovesBack)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    // A target past the end is held to the last index. From index 0 the offset becomes 2, and the
    // undo moves the list from 2 back by 2.
    manager->MoveCueList(manager->GetCueList(0), 5);
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"45 Move @0 = Float 2"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"45 Move @2 = Float -2"}), UndoText(sent[0]));
    manager->MoveCueList(manager->GetCueList(2), 1);
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    // The last list moved forward is held at the end, so the offset is 0, yet a batch is still
    // sent.
    EXPECT_EQ((std::vector<std::string>{"45 Move @2 = Float 0"}), DoText(sent[0]));
    manager->MoveCueList(nullptr, 1);
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxCueListManager, ClearingIsUndoneListByListFromTheFirst)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    manager->ClearCueLists();
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"45 Clear"}), DoText(sent[0]));
    const std::vector<std::string> undo = UndoText(sent[0]);
    // The fifteen entries are three lists of five each. Each list's Add begins its group, at 0, 5
    // and 10.
    ASSERT_EQ(15u, undo.size());
    EXPECT_EQ("45 Add @0", undo[0]);
    EXPECT_EQ("46 SetLabel @0 = String A", undo[1]);
    EXPECT_EQ("45 Add @1", undo[5]);
    EXPECT_EQ("45 Add @2", undo[10]);
}

TEST(PrxCueListManager, ReleaseAndTheGeneratorsAreNoUndoStepsAndTheGeneratorsForgetTheHistory)
{
    Bench bench;
    CPrxCueListManager* manager = ThreeLists(bench);
    // The rename is the only undo step in the history.
    manager->GetCueList(0)->SetLabel("Renamed");
    manager->ReleaseAll();
    EXPECT_TRUE(bench.root.CanUndo()) << "releasing leaves the history";
    manager->GenerateTestList();
    EXPECT_FALSE(bench.root.CanUndo()) << "a list the history never saw";
    manager->GenerateChase();
    const std::vector<std::string> sent = SentText(bench.Sent());
    // Requests go out in call order. The test-list and chase generators differ only in their
    // unsigned argument, 1 and 0.
    EXPECT_EQ((std::vector<std::string>{"46 SetLabel @0 = String Renamed", "45 ReleaseAll",
                                        "45 ccGenerate = Unsigned 1", "45 ccGenerate = Unsigned 0"}),
              sent);
}
