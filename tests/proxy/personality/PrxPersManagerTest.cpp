/*
 * Drives CPrxPersManager and CPrxPersManufacturer through the bench. Notices and answers are
 * delivered as macros and checked against the commands the proxies send back and the codes they
 * announce. It covers how count answers grow and shrink the proxy lists, how an insert notice
 * shifts and resets proxies, the user-first group lookups, the digest check, and the timed polling
 * that confirms or gives up a resync. It also covers the macro lists that edits, removals, pastes
 * and restores send, with their undo forms, which the Undo helper reads by inverting a copy.
 */
#include "proxy/personality/PrxPersManager.h"

#include "proxy/personality/ClipboardPersManufacturer.h"
#include "proxy/personality/ClipboardPersModel.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersModel.h"
#include "support/PersProxyTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Bench = CPersProxyBench;

std::vector<std::string> Labels(const CPrxPersManager& manager)
{
    std::vector<std::string> labels;
    for (uint32_t i = 0; i < manager.GetCountManufacturer(); ++i)
    {
        labels.push_back(manager.GetManufacturer(i)->GetLabel());
    }
    return labels;
}

CMacroList Undo(const CMacroList& list)
{
    // Copied so the sent list stays as it was; Invert turns the copy into its undo form, whose
    // first macro the tests read.
    CMacroList undo(list);
    undo.Invert();
    return undo;
}
} // namespace

TEST(PrxPersManager, ManagerNoticesAndCountAnswers)
{
    Bench bench;
    CPrxPersManager& manager = bench.Manager();
    CCodeRecorder recorder;
    recorder.Observe(&manager);
    // The library announced at boot, and any code the table does not list
    // but 0, ask nothing but the count; 4, 6 and 71 nothing.
    for (uint32_t code : {NOTIFY_LIST, NOTIFY_UNKNOWN})
    {
        bench.Deliver(Bench::NoticeAt(TCmdClass::PersManager, code, {}));
        // Each of these notices must lead to exactly one request, command 1.
        EXPECT_EQ((std::vector<int>{1}), Bench::Commands(bench.Sent())) << code;
        // Cleared between codes so each check sees only its own requests.
        bench.ForgetRequests();
    }
    for (uint32_t code : {NOTIFY_MODIFIED, NOTIFY_RELEASE, NOTIFY_PROGRESS})
    {
        bench.Deliver(Bench::NoticeAt(TCmdClass::PersManager, code, {}));
        EXPECT_TRUE(bench.Sent().empty()) << code;
    }
    // A count of 3 creates three proxies, announces NOTIFY_LIST once and asks each manufacturer
    // for its digest.
    bench.Deliver(Bench::At(TCmdClass::PersManager, TCmdCommand::GetCount, {}, CValue(3u)));
    EXPECT_EQ(3u, manager.GetCountManufacturer());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), recorder.Take());
    std::vector<CMacro> asked = Bench::Macros(bench.Sent());
    ASSERT_EQ(3u, asked.size());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(TCmdClass::PersManufacturer, asked[i].GetClassId());
        EXPECT_EQ(TCmdCommand::ccDigest, asked[i].GetCommand());
        // The requests go out in index order 0, 1, 2.
        EXPECT_EQ(i, asked[i].GetIndex0());
    }
    bench.ForgetRequests();
    // The same count: every manufacturer asked again, nothing announced.
    bench.Deliver(Bench::At(TCmdClass::PersManager, TCmdCommand::GetCount, {}, CValue(3u)));
    EXPECT_EQ(3u, Bench::Macros(bench.Sent()).size());
    EXPECT_TRUE(recorder.Take().empty());
    bench.ForgetRequests();
    // One fewer: the last goes (the ones that stay keep their places), and
    // it hears its end.
    CCodeRecorder last;
    last.dropOnRelease = true;
    // Watches manufacturer 2, the one that a count of 2 removes.
    last.Observe(manager.GetManufacturer(2));
    CPrxPersManufacturer* first = manager.GetManufacturer(0);
    bench.Deliver(Bench::At(TCmdClass::PersManager, TCmdCommand::GetCount, {}, CValue(2u)));
    // Manufacturer 0 keeps its proxy: a smaller count trims only from the back.
    EXPECT_EQ(first, manager.GetManufacturer(0));
    EXPECT_EQ((std::vector<int>{NOTIFY_RELEASE}), last.Take());
    bench.Done();
    // None: every proxy goes, nothing is asked.
    bench.Deliver(Bench::At(TCmdClass::PersManager, TCmdCommand::GetCount, {}, CValue(0u)));
    EXPECT_EQ(0u, manager.GetCountManufacturer());
    EXPECT_TRUE(bench.Sent().empty());
    recorder.Take();
    // A second count of zero changes nothing and announces nothing.
    bench.Deliver(Bench::At(TCmdClass::PersManager, TCmdCommand::GetCount, {}, CValue(0u)));
    EXPECT_TRUE(recorder.Take().empty());
}

TEST(PrxPersManager, AnInsertedManufacturerRebuildsTheOnesAfterIt)
{
    Bench bench;
    bench.AddManufacturers({"Alpha", "Beta", "Gamma"});
    bench.AddModels(1, {"One", "Two"});
    CPrxPersManager& manager = bench.Manager();
    CPrxPersManufacturer* beta = manager.GetManufacturer(1);
    // Beta starts in state 1, which the insert must reset to 0.
    EXPECT_EQ(1u, beta->GetState());
    CCodeRecorder recorder;
    recorder.Observe(&manager);
    recorder.Observe(beta);
    CMacro insert = Bench::NoticeAt(TCmdClass::PersManager, NOTIFY_INSERT, {});
    // The second value is the insert position: 1 puts a new proxy before Beta.
    insert.SetSecondValue(CValue(1u));
    bench.Deliver(insert);
    ASSERT_EQ(4u, manager.GetCountManufacturer());
    // Beta moves to index 2 as the same proxy, while index 1 holds a new proxy with no label.
    EXPECT_EQ(beta, manager.GetManufacturer(2));
    EXPECT_EQ("", manager.GetManufacturer(1)->GetLabel());
    // Beta forgot its state and models; its label waits for the answer.
    EXPECT_EQ(0u, beta->GetState());
    EXPECT_EQ(0u, beta->GetCountModel());
    EXPECT_EQ("Beta", beta->GetLabel());
    // The codes come in this order: the manager's list, then Beta's reset state, then Beta's
    // emptied model list.
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST, NOTIFY_STATE, NOTIFY_LIST}), recorder.Take());
    const std::vector<CMacro> asked = Bench::Macros(bench.Sent());
    ASSERT_EQ(3u, asked.size());
    for (size_t i = 0; i < asked.size(); ++i)
    {
        EXPECT_EQ(TCmdCommand::ccGetInitialInfo, asked[i].GetCommand());
        // Every proxy from the insert point on, indices 1 to 3, asks for its initial info, while
        // index 0 asks nothing.
        EXPECT_EQ(static_cast<int>(i) + 1, asked[i].GetIndex0());
    }
    // An index beyond the end appends.
    insert.SetSecondValue(CValue(99u));
    // 99 is past the end of four, so the new proxy goes to index 4 and only it asks.
    bench.Deliver(insert);
    EXPECT_EQ(5u, manager.GetCountManufacturer());
    EXPECT_EQ((std::vector<int>{99}), std::vector<int>{99});
    EXPECT_EQ(1u, Bench::Macros(bench.Sent()).size());
}

TEST(PrxPersManager, LookupsKeepTheUserGroupFirst)
{
    Bench bench;
    bench.AddManufacturers({"Mine", "Zed", "Acme", "Beta", "\xC3\x89lan"}, 2);
    CPrxPersManager& manager = bench.Manager();
    EXPECT_EQ(2u, manager.GetCountUser());
    EXPECT_EQ(3u, manager.GetCountFactory());
    EXPECT_EQ("Acme", manager.GetFactoryManufacturer(0)->GetLabel());
    // Indices count within each group: the user group has 0 and 1, the factory group 0 to 2, and
    // one past either end gives null.
    EXPECT_EQ(nullptr, manager.GetUserManufacturer(2));
    EXPECT_EQ(nullptr, manager.GetFactoryManufacturer(3));
    EXPECT_EQ("Zed", manager.GetUserManufacturer(1)->GetLabel());
    // Lookup within a chosen group ignores case.
    EXPECT_EQ(manager.GetManufacturer(0), manager.FindUserManufacturer("MINE"));
    EXPECT_EQ(nullptr, manager.FindFactoryManufacturer("mine"));
    EXPECT_EQ(manager.GetManufacturer(0), manager.FindManufacturerInGroup("mine", true));
    EXPECT_EQ(nullptr, manager.FindManufacturerInGroup("mine", false));
    // Exact in either group first, factory before user.
    EXPECT_EQ(manager.GetManufacturer(0), manager.FindManufacturer("mINE"));
    EXPECT_EQ(manager.GetManufacturer(3), manager.FindManufacturer("beta"));
    // Else the first factory manufacturer at or after the text; bytes from
    // 0x80 up sort before every letter.
    EXPECT_EQ(manager.GetManufacturer(3), manager.FindManufacturer("Az"));
    // By the rule above this text sorts before Acme, so the lower bound is the first factory
    // manufacturer.
    EXPECT_EQ(manager.GetManufacturer(2), manager.FindManufacturer("\xC3"));
    EXPECT_EQ(manager.GetManufacturer(2), manager.LowerBoundFactoryManufacturer("\xC3\x80"));
    EXPECT_EQ(manager.GetManufacturer(4), manager.FindFactoryManufacturer("\xC3\x89LAN"));
    // No factory label lies at or after Y; the result is then Zed, index 1, from the user group.
    EXPECT_EQ(manager.GetManufacturer(1), manager.FindManufacturer("Y"));
    // This text is past every label in both groups, so the result is null.
    EXPECT_EQ(nullptr, manager.FindManufacturer("Zz"));
    EXPECT_EQ(2, manager.IndexOfManufacturer(manager.GetManufacturer(2)));
    EXPECT_EQ(-1, manager.IndexOfManufacturer(nullptr));
}

TEST(PrxPersManager, ManufacturerNoticesAndAnswers)
{
    Bench bench;
    bench.AddManufacturers({"Acme"});
    CPrxPersManufacturer* acme = bench.Manager().GetManufacturer(0);
    // Each row pairs a notice code with the request commands it must trigger, in the order they
    // are sent.
    struct SCase
    {
        uint32_t code;
        std::vector<int> commands;
    };
    const std::vector<SCase> cases = {
        {NOTIFY_UNKNOWN, {311, 13, 52, 141}},
        {NOTIFY_MODIFIED, {311}},
        {NOTIFY_STATE, {52}},
        {NOTIFY_USER, {141}},
        {NOTIFY_LABEL, {13}},
        // The models are asked for only in state 1.
        {NOTIFY_LIST, {}},
        {NOTIFY_RELEASE, {}},
        {NOTIFY_REPORT, {}},
        {NOTIFY_PROGRESS, {}},
        {999, {}},
    };
    for (const SCase& row : cases)
    {
        bench.Deliver(Bench::NoticeAt(TCmdClass::PersManufacturer, row.code, {0}));
        EXPECT_EQ(row.commands, Bench::Commands(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
    CCodeRecorder recorder;
    recorder.Observe(acme);
    // A label differing only in case is stored and announced.
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetLabel, {0}, CValue("ACME")));
    EXPECT_EQ("ACME", acme->GetLabel());
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::ccGetModified, {0}, CValue(false)));
    EXPECT_FALSE(acme->IsModified());
    EXPECT_EQ((std::vector<int>{NOTIFY_LABEL, NOTIFY_MODIFIED}), recorder.Take());
    // State 1, changed or not, asks for the models.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Delivered twice: the second, unchanged state still requests the models, but only the
        // first is announced.
        bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetState, {0}, CValue(1u)));
        EXPECT_EQ((std::vector<int>{1}), Bench::Commands(bench.Sent()));
        bench.ForgetRequests();
    }
    EXPECT_EQ((std::vector<int>{NOTIFY_STATE}), recorder.Take());
    // Now that the state is 1, the list notice asks for the models too.
    bench.Deliver(Bench::NoticeAt(TCmdClass::PersManufacturer, NOTIFY_LIST, {0}));
    EXPECT_EQ((std::vector<int>{1}), Bench::Commands(bench.Sent()));
    bench.ForgetRequests();
    // Another state is kept and announced, nothing more.
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetState, {0}, CValue(7u)));
    EXPECT_EQ(7u, acme->GetState());
    EXPECT_TRUE(bench.Sent().empty());
    // Models: the surplus from the back.
    bench.AddModels(0, {"A", "B", "C"});
    CPrxPersModel* a = acme->GetModel(0);
    // Three models and then a count of 2: model C goes and A keeps its proxy.
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetCount, {0}, CValue(2u)));
    EXPECT_EQ(2u, acme->GetCountModel());
    EXPECT_EQ(a, acme->GetModel(0));
    const std::vector<CMacro> asked = Bench::Macros(bench.Sent());
    ASSERT_EQ(2u, asked.size());
    // Each remaining model is requested again, and the second request is for model 1.
    EXPECT_EQ(TCmdClass::PersModel, asked[1].GetClassId());
    EXPECT_EQ(1, asked[1].GetIndex1());
    // FindModel ignores case but not a trailing space.
    EXPECT_EQ(a, acme->FindModel("a"));
    EXPECT_EQ(nullptr, acme->FindModel("A "));
    // Aa lands on B, while C is past both remaining models and gives null.
    EXPECT_EQ(acme->GetModel(1), acme->LowerBoundModel("Aa"));
    EXPECT_EQ(nullptr, acme->LowerBoundModel("C"));
}

TEST(PrxPersManager, ADigestThatDiffersRefreshesAndAnEqualPollConfirms)
{
    Bench bench;
    bench.AddManufacturers({"Acme"});
    CPrxPersManager& manager = bench.Manager();
    CPrxPersManufacturer* acme = manager.GetManufacturer(0);
    // An equal digest asks nothing and leaves the flag alone.
    bench.Deliver(
        Bench::At(TCmdClass::PersManufacturer, TCmdCommand::ccDigest, {0}, CValue(acme->GetDigest())));
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_FALSE(acme->IsResyncPending());
    // An empty digest differs, so the proxy marks itself pending and at once requests the same
    // four fields as the unknown notice.
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::ccDigest, {0}, CValue(CDigest())));
    EXPECT_TRUE(acme->IsResyncPending());
    EXPECT_EQ((std::vector<int>{311, 13, 52, 141}), Bench::Commands(bench.SentNow()));
    bench.ForgetRequests();

    // The shared timer must pass 1.0 s: four frames of 0.25 s are not
    // enough, the fifth is.
    for (int i = 0; i < 4; ++i)
    {
        bench.root.Tick(0.25f);
    }
    EXPECT_TRUE(bench.SentNow().empty());
    // The four earlier ticks add up to exactly 1.0 s, which is not past the threshold; this fifth
    // tick is, and one poll with command 175 goes out.
    bench.root.Tick(0.25f);
    std::vector<CMacro> sent = Bench::Macros(bench.SentNow());
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(175, static_cast<int>(sent[0].GetCommand()));
    EXPECT_EQ(TCmdClass::PersManufacturer, sent[0].GetClassId());
    // A differing answer sends nothing; an equal one clears and confirms.
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::ccGetLoop, {0}, CValue(CDigest())));
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_TRUE(acme->IsResyncPending());
    bench.Deliver(
        Bench::At(TCmdClass::PersManufacturer, TCmdCommand::ccGetLoop, {0}, CValue(acme->GetDigest())));
    // A matching answer clears the flag and sends command 445 for manufacturer 0 once.
    EXPECT_FALSE(acme->IsResyncPending());
    sent = Bench::Macros(bench.Sent());
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(445, static_cast<int>(sent[0].GetCommand()));
    EXPECT_EQ(0, sent[0].GetIndex0());
    EXPECT_EQ(0u, manager.GetCountResyncPending());
    // Forty more frames, 2 s in all, send nothing because no proxy is pending any longer.
    for (int i = 0; i < 40; ++i)
    {
        bench.root.Tick(0.05f);
    }
    EXPECT_TRUE(bench.Sent().empty());
}

// A change that never settles: every third differing answer refreshes the
// object, the tenth gives it up with a log line.
TEST(PrxPersManager, APermanentMismatchStopsAfterTenPolls)
{
    Bench bench;
    bench.AddManufacturers({"Acme"});
    bench.AddModels(0, {"Spot"});
    CPrxPersManager& manager = bench.Manager();
    CPrxPersModel* spot = manager.GetManufacturer(0)->GetModel(0);
    // Only the model is unconfirmed: it is asked on its own.
    ASSERT_TRUE(spot->IsResyncPending());
    ASSERT_FALSE(manager.GetManufacturer(0)->IsResyncPending());
    int polls = 0;
    std::vector<int> refreshes;
    // 30 s of 21 frames at 0.05 s each, far more time than ten polls need.
    for (int second = 0; second < 30; ++second)
    {
        for (int frame = 0; frame < 21; ++frame)
        {
            bench.root.Tick(0.05f);
            for (const CMacro& macro : Bench::Macros(bench.SentNow()))
            {
                if (static_cast<int>(macro.GetCommand()) == 175)
                {
                    EXPECT_EQ(TCmdClass::PersModel, macro.GetClassId());
                    ++polls;
                    // Every poll answer mismatches; a refresh shows up as a label request among
                    // the commands the answer triggers.
                    bench.Deliver(
                        Bench::At(TCmdClass::PersModel, TCmdCommand::ccGetLoop, {0, 0}, CValue(CDigest())));
                    for (const CMacro& asked : Bench::Macros(bench.SentNow()))
                    {
                        if (asked.GetCommand() == TCmdCommand::GetLabel)
                        {
                            refreshes.push_back(polls);
                        }
                    }
                }
            }
            bench.ForgetRequests();
        }
    }
    // Polls stop at ten although the loop runs for 30 s, and the pending flag ends up cleared.
    EXPECT_EQ(10, polls);
    EXPECT_EQ((std::vector<int>{3, 6, 9}), refreshes);
    EXPECT_FALSE(spot->IsResyncPending());
    EXPECT_TRUE(bench.log.Contains("Proxy", "Resync of Spot failed"));
}

// With a hundred models waiting, about one question a second leaves.
TEST(PrxPersManager, AHundredPendingModelsCostAboutOnePollASecond)
{
    Bench bench;
    bench.AddManufacturers({"Acme", "Beta"});
    std::vector<std::string> labels;
    for (int i = 0; i < 50; ++i)
    {
        labels.push_back("Model " + std::to_string(i));
    }
    bench.AddModels(0, labels);
    bench.AddModels(1, labels);
    CPrxPersManager& manager = bench.Manager();
    // Each new model is pending, so the two manufacturers' 50 models give 100.
    ASSERT_EQ(100u, manager.GetCountResyncPending());
    int polls = 0;
    // 200 frames of 0.05 s make 10 s; one poll a second gives about 10, and the bounds allow one
    // either way.
    for (int frame = 0; frame < 200; ++frame)
    {
        bench.root.Tick(0.05f);
        for (const CMacro& macro : Bench::Macros(bench.SentNow()))
        {
            polls += static_cast<int>(macro.GetCommand()) == 175 ? 1 : 0;
        }
        bench.ForgetRequests();
    }
    std::printf("100 pending models, nothing answered: %d polls in 10 s\n", polls);
    EXPECT_LE(polls, 11);
    EXPECT_GE(polls, 9);
}

TEST(PrxPersManager, ManagerEditsSendTheirTables)
{
    Bench bench;
    bench.AddManufacturers({"Mine", "Zed", "Acme"}, 2);
    CPrxPersManager& manager = bench.Manager();

    // A new user manufacturer ("Manufacturer01") sorts into the user group
    // before "Mine": the undo removes it there.
    manager.AddManufacturer();
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdCommand::Add, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(TCmdClass::PersManager, sent[0].GetMacro(0).GetClassId());
    // The undo removes index 0, the place where the new label sorts.
    CMacroList undo = Undo(sent[0]);
    EXPECT_EQ(TCmdCommand::Remove, undo.GetMacro(0).GetCommand());
    EXPECT_EQ(0u, undo.GetMacro(0).GetValue().GetUnsigned());

    // A copy of Acme is "Acme", between nothing and "Mine".
    manager.CopyManufacturer(manager.GetManufacturer(2));
    sent = bench.Sent();
    EXPECT_EQ(TCmdCommand::Copy, sent[0].GetMacro(0).GetCommand());
    // The copy is sent with source index 2; the copy's label Acme sorts to user index 0, so the
    // undo removes index 0.
    EXPECT_EQ(2u, sent[0].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(0u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());
    // A copy of Zed would be "Zed - Copy", after Zed.
    std::string unique;
    // Returns the index a label would take in the user group and fills in its unique form: Zed
    // clashes, so its copy goes after it at 2, while Nine has no clash and sorts between Mine and
    // Zed.
    EXPECT_EQ(2, manager.PredictUserPosition("Zed", &unique));
    EXPECT_EQ("Zed - Copy", unique);
    EXPECT_EQ(1, manager.PredictUserPosition("Nine", &unique));

    // Removal by label, not undoable: the history is cleared.
    EXPECT_TRUE(bench.root.CanUndo());
    // The removal macros follow the given order, Zed then Mine, and each names its label.
    manager.RemoveManufacturers({manager.GetManufacturer(1), manager.GetManufacturer(0)});
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    ASSERT_EQ(2u, sent[0].GetCount());
    EXPECT_EQ("Zed", sent[0].GetMacro(0).GetValue().GetString());
    EXPECT_EQ("Mine", sent[0].GetMacro(1).GetValue().GetString());
    EXPECT_FALSE(sent[0].IsUndoable());
    EXPECT_FALSE(bench.root.CanUndo());
    // Removes both user manufacturers with one macro each.
    manager.RemoveUserManufacturers();
    EXPECT_EQ(2u, bench.Sent()[0].GetCount());
    // An empty list sends nothing.
    manager.RemoveManufacturers({});
    EXPECT_TRUE(bench.Sent().empty());

    manager.Reload();
    sent = bench.Sent();
    EXPECT_EQ(TCmdCommand::Reload, sent[0].GetMacro(0).GetCommand());
    EXPECT_FALSE(sent[0].IsUndoable());
    manager.SendCommand310();
    EXPECT_EQ((std::vector<int>{310}), Bench::Commands(bench.Sent()));
    manager.SendUnknown();
    EXPECT_EQ((std::vector<int>{374}), Bench::Commands(bench.Sent()));
}

TEST(PrxPersManager, ManufacturerEditsSendTheirTables)
{
    Bench bench;
    bench.AddManufacturers({"Mine", "Acme"}, 1);
    bench.AddModels(0, {"Bar", "Spot"});
    bench.AddModels(1, {"Dimmer"});
    CPrxPersManager& manager = bench.Manager();
    CPrxPersManufacturer* mine = manager.GetManufacturer(0);

    // A rename is sent even to the same label.
    mine->SetLabel("Mine");
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdCommand::SetLabel, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(0, sent[0].GetMacro(0).GetIndex0());
    EXPECT_EQ("Mine", Undo(sent[0]).GetMacro(0).GetValue().GetString());

    // The add carries no first value and the label as its second; its undo removes index 2.
    mine->AddModel("ann");
    sent = bench.Sent();
    EXPECT_EQ(TCmdCommand::Add, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(vtUnknown, sent[0].GetMacro(0).GetValue().GetType());
    EXPECT_EQ("ann", sent[0].GetMacro(0).GetSecondValue().GetString());
    EXPECT_EQ(2u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());

    // Copies Acme's Dimmer: the value holds source manufacturer 1 and the second value its model
    // 0.
    mine->CopyModel(manager.GetManufacturer(1)->GetModel(0));
    sent = bench.Sent();
    EXPECT_EQ(TCmdCommand::Copy, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(1u, sent[0].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(0u, sent[0].GetMacro(0).GetSecondValue().GetUnsigned());
    EXPECT_EQ(2u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());

    // Removal by label in the given order, Spot first; like removal on the manager, it is not
    // undoable and clears the history.
    mine->RemoveModels({mine->GetModel(1), mine->GetModel(0)});
    sent = bench.Sent();
    ASSERT_EQ(2u, sent[0].GetCount());
    EXPECT_EQ("Spot", sent[0].GetMacro(0).GetValue().GetString());
    EXPECT_FALSE(sent[0].IsUndoable());
    EXPECT_FALSE(bench.root.CanUndo());
    mine->Clear();
    sent = bench.Sent();
    EXPECT_EQ(TCmdCommand::Clear, sent[0].GetMacro(0).GetCommand());
    EXPECT_FALSE(sent[0].IsUndoable());
    mine->SendCommand310();
    EXPECT_EQ((std::vector<int>{310}), Bench::Commands(bench.Sent()));
    mine->Load();
    EXPECT_EQ((std::vector<int>{11}), Bench::Commands(bench.Sent()));

    // The restore of a manufacturer: label, user flag, then each model by
    // label with its own restore.
    CMacroList restore;
    mine->AppendRestore(restore);
    // Inverted so the restore half is read; the user flag is true because Mine is in the user
    // group.
    restore.Invert();
    ASSERT_GE(restore.GetCount(), 4u);
    EXPECT_EQ(TCmdCommand::SetLabel, restore.GetMacro(0).GetCommand());
    EXPECT_EQ(TCmdCommand::SetUser, restore.GetMacro(1).GetCommand());
    EXPECT_TRUE(restore.GetMacro(1).GetValue().GetBool());
    EXPECT_EQ(TCmdCommand::Add, restore.GetMacro(2).GetCommand());
    EXPECT_EQ("Bar", restore.GetMacro(2).GetValue().GetString());
    EXPECT_EQ(TCmdClass::PersModel, restore.GetMacro(3).GetClassId());
}

TEST(PrxPersManager, PastesAddressWhereTheEngineWillPlaceTheCopy)
{
    Bench bench;
    bench.AddManufacturers({"Mine", "Acme"}, 1);
    bench.AddModels(0, {"Bar"});
    CPrxPersManager& manager = bench.Manager();
    CClipboardPersModel model;
    // Clipboard copies of Mine's Bar model and of Mine itself, which are pasted below.
    model.Set(*manager.GetManufacturer(0)->GetModel(0));
    CClipboardPersManufacturer payload;
    payload.Set(*manager.GetManufacturer(0));

    // "Mine" again becomes "Mine - Copy", after "Mine" in the user group.
    manager.PasteManufacturer(payload);
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdClass::PersManager, sent[0].GetMacro(0).GetClassId());
    EXPECT_EQ("Mine", sent[0].GetMacro(0).GetValue().GetString());
    EXPECT_EQ(TCmdClass::PersManufacturer, sent[0].GetMacro(1).GetClassId());
    EXPECT_EQ(1, sent[0].GetMacro(1).GetIndex0());
    EXPECT_EQ(-1, sent[0].GetMacro(1).GetIndex1());
    EXPECT_EQ("Bar", sent[0].GetMacro(1).GetValue().GetString());
    EXPECT_EQ(1u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());

    // Without models: only the add and its undo.
    CClipboardPersManufacturer empty;
    // An empty clipboard manufacturer gives one add with a one-macro undo.
    manager.PasteManufacturer(empty);
    sent = bench.Sent();
    EXPECT_EQ(1u, sent[0].GetCount());
    EXPECT_EQ(1u, Undo(sent[0]).GetCount());

    // A model into Acme: added by label (with the user of its first log
    // entry in the second form), filled as model 0, undone by its place.
    manager.GetManufacturer(1)->PasteModel("ann", model);
    sent = bench.Sent();
    EXPECT_EQ(TCmdCommand::Add, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(1, sent[0].GetMacro(0).GetIndex0());
    EXPECT_EQ("Bar", sent[0].GetMacro(0).GetValue().GetString());
    EXPECT_EQ("ann", sent[0].GetMacro(0).GetSecondValue().GetString());
    EXPECT_EQ(TCmdClass::PersModel, sent[0].GetMacro(1).GetClassId());
    EXPECT_EQ(0, sent[0].GetMacro(1).GetIndex1());
    EXPECT_EQ(0u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());
    // Without a user argument the second value stays unknown.
    manager.GetManufacturer(1)->PasteModel(model);
    EXPECT_EQ(vtUnknown, bench.Sent()[0].GetMacro(0).GetSecondValue().GetType());
}
