/*
 * Tests the proxy mirror of the engine's fixture selection, using a bench that delivers engine
 * answers and notices and records what the proxy sends back. The fixture seeds three patched
 * fixtures labelled A, B and C, and Select replays a selection count followed by one label per
 * entry, so each test starts from a known mirror. The tests check that selection commands leave as
 * single non-undoable macros, that list operations clear only when the mirror holds entries, how
 * count and name answers rebuild entries and notify observers, and how a fixture proxy that goes
 * is pruned. SentNow drains the outbox between steps, so each assertion sees only what the last
 * action sent.
 */
#include "proxy/patch/PrxSelectionFixture.h"

#include "engine/core/NotifyCode.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixtureItem.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

class PrxSelectionFixture : public ::testing::Test
{
protected:
    // The count of 3 is delivered before the labels so the three fixture proxies exist when each
    // label arrives at its index; 'A' + i gives "A" for 0 and "C" for 2. The closing SentNow
    // throws away whatever the seeding made the proxy request, so every test starts with an empty
    // outbox.
    PrxSelectionFixture() : patch(bench.root.GetFixtureManager()), selection(bench.root.GetSelectionFixture())
    {
        // Three fixtures: A, B, C.
        bench.Deliver(Bench::Macro(TCmdClass::FixtureManager, TCmdCommand::GetCount, CValue(3u)));
        for (int i = 0; i < 3; ++i)
        {
            bench.Deliver(Bench::Macro(TCmdClass::Fixture, TCmdCommand::GetLabel,
                                       CValue(std::string(1, static_cast<char>('A' + i))), i));
        }
        SentNow();
    }
    // The engine's selection holds these names.
    void Select(const std::vector<std::string>& names)
    {
        // The count goes first so the mirror has an entry at each index before its name arrives; a
        // name for an index past the count would have no entry to land on.
        bench.Deliver(Bench::Macro(TCmdClass::SelectionFixture, TCmdCommand::GetCount,
                                   CValue(static_cast<uint32_t>(names.size()))));
        for (size_t i = 0; i < names.size(); ++i)
        {
            Name(static_cast<int>(i), names[i]);
        }
        SentNow();
    }
    void Name(int index, const std::string& name)
    {
        bench.Deliver(
            Bench::Macro(TCmdClass::SelectionFixtureItem, TCmdCommand::GetLabel, CValue(name), index));
    }
    // Flattens every sent list into one macro vector and then forgets the requests, so the next
    // call reports only new traffic.
    std::vector<CMacro> SentNow()
    {
        std::vector<CMacro> sent = Bench::Macros(bench.Sent());
        bench.ForgetRequests();
        return sent;
    }
    // Indices 0, 1 and 2 are the fixtures seeded as A, B and C.
    CPrxFixture* Fixture(uint32_t index) { return patch->GetFixture(index); }

    Bench bench;
    CPrxFixtureManager* patch;
    CPrxSelectionFixture* selection;
};

// Keeps the order of the macros, so expected command sequences compare as plain integer vectors.
std::vector<int> Commands(const std::vector<CMacro>& macros)
{
    std::vector<int> commands;
    for (const CMacro& macro : macros)
    {
        commands.push_back(static_cast<int>(macro.GetCommand()));
    }
    return commands;
}
} // namespace

TEST_F(PrxSelectionFixture, CommandsGoToTheEngineWithoutUndo)
{
    // Each row pairs a selection call with the command number, text value and first index its
    // single macro must carry; -1 means no index is set. Only SetSubs names its fixture by index
    // (2 for C), the others send the label.
    struct SRow
    {
        std::function<void()> call;
        int command;
        std::string value;
        int level0;
    };
    const SRow rows[] = {
        {[this]() { selection->Clear(); }, 10, "", -1},
        {[this]() { selection->ClearSubs(); }, 88, "", -1},
        {[this]() { selection->SelectAll(); }, 158, "", -1},
        {[this]() { selection->SelectAllFixtures(); }, 159, "", -1},
        {[this]() { selection->SelectAllSubs(); }, 160, "", -1},
        {[this]() { selection->SelectPrevious(); }, 161, "", -1},
        {[this]() { selection->SelectNext(); }, 162, "", -1},
        {[this]() { selection->SelectPreviousFixture(); }, 163, "", -1},
        {[this]() { selection->SelectNextFixture(); }, 164, "", -1},
        {[this]() { selection->Set(Fixture(1)); }, 165, "B", -1},
        {[this]() { selection->SetSubs(Fixture(2)); }, 166, "", 2},
        {[this]() { selection->Toggle(Fixture(0)); }, 167, "A", -1},
        {[this]() { selection->Add(Fixture(2)); }, 16, "C", -1},
        {[this]() { selection->Remove(Fixture(1)); }, 20, "B", -1},
    };
    for (const SRow& row : rows)
    {
        row.call();
        const std::vector<CMacroList> sent = bench.Sent();
        ASSERT_EQ(1u, sent.size()) << row.command;
        EXPECT_FALSE(sent[0].IsUndoable());
        ASSERT_EQ(1u, sent[0].GetCount());
        const CMacro macro = sent[0].GetMacro(0);
        EXPECT_EQ(TCmdClass::SelectionFixture, macro.GetClassId());
        EXPECT_EQ(row.command, static_cast<int>(macro.GetCommand()));
        EXPECT_EQ(row.value, macro.GetValue().GetText());
        EXPECT_EQ(row.level0, macro.GetIndex0());
    }
    // No row may have left an undo step behind.
    EXPECT_FALSE(bench.root.CanUndo());
    // Nothing named, nothing sent.
    selection->Set(nullptr);
    selection->SetSubs(nullptr);
    selection->Toggle(nullptr);
    selection->Add(nullptr);
    selection->Remove(nullptr);
    selection->AddList({});
    // A list holding only a null pointer is treated like an empty list.
    selection->ToggleList({nullptr});
    EXPECT_TRUE(bench.Sent().empty());
}

TEST_F(PrxSelectionFixture, SelectListClearsFirstOnlyWhatTheMirrorHolds)
{
    // The mirror is empty, so no clear is sent; the null entry is skipped, leaving two adds.
    selection->SelectList({Fixture(0), nullptr, Fixture(2)});
    EXPECT_EQ((std::vector<int>{16, 16}), Commands(SentNow()));
    selection->SelectList({});
    EXPECT_TRUE(SentNow().empty()) << "an empty list on an empty mirror";

    Select({"B"});
    // Now the mirror holds B, so a clear precedes the two adds, and all three travel in a single
    // batch.
    selection->SelectList({Fixture(0), Fixture(2)});
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size()) << "one batch";
    EXPECT_EQ((std::vector<int>{10, 16, 16}), Bench::Commands(sent));
    bench.ForgetRequests();
    selection->SelectList({});
    // The mirror still holds B because only engine answers change it, not the commands the proxy
    // sends, so an empty list still sends the clear.
    EXPECT_EQ(std::vector<int>{10}, Commands(SentNow()));
    selection->AddList({Fixture(1), Fixture(0)});
    EXPECT_EQ((std::vector<int>{16, 16}), Commands(SentNow()));
    selection->ToggleList({Fixture(1)});
    EXPECT_EQ(std::vector<int>{167}, Commands(SentNow()));
}

// An appended entry is a list change: the count and the refresh of every
// entry keep the engine's order, where a group's entries stay behind.
TEST_F(PrxSelectionFixture, AnAppendedEntryAsksTheCountOncePerFrame)
{
    // Five notices in one frame still yield a single count request, as the next assertion shows.
    for (int i = 0; i < 5; ++i)
    {
        bench.Deliver(Bench::Notice(TCmdClass::SelectionFixture, 103));
    }
    bench.Deliver(Bench::Notice(TCmdClass::SelectionFixture, 3));
    EXPECT_EQ(std::vector<int>{1}, Commands(SentNow()));
    EXPECT_EQ(0u, selection->GetCount()) << "no entry before the count";

    // The recorder sees the codes the selection announces; the code 6 notice is passed on to
    // observers and sends nothing to the engine.
    CCodeRecorder recorder;
    recorder.Observe(selection);
    bench.Deliver(Bench::Notice(TCmdClass::SelectionFixture, 6));
    EXPECT_EQ(std::vector<int>{6}, recorder.Take());
    EXPECT_TRUE(SentNow().empty());
    recorder.UnobserveAll();
}

TEST_F(PrxSelectionFixture, ACountAnswerKeepsTheFirstEntriesAndAsksEveryName)
{
    Select({"A", "B", "C"});
    CPrxSelectionFixtureItem* first = selection->GetItem(0);
    CCodeRecorder recorder;
    recorder.Observe(selection);
    // A count of 1 after three entries keeps the first entry object itself, drops the other two
    // and asks for the label of index 0 only.
    bench.Deliver(Bench::Macro(TCmdClass::SelectionFixture, TCmdCommand::GetCount, CValue(1u)));
    EXPECT_EQ(1u, selection->GetCount());
    EXPECT_EQ(first, selection->GetItem(0));
    EXPECT_EQ(std::vector<int>{3}, recorder.Take());
    const std::vector<CMacro> sent = SentNow();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdClass::SelectionFixtureItem, sent[0].GetClassId());
    EXPECT_EQ(TCmdCommand::GetLabel, sent[0].GetCommand());
    EXPECT_EQ(0, sent[0].GetIndex0());
    recorder.UnobserveAll();
}

TEST_F(PrxSelectionFixture, NamesResolveIgnoringCaseAndAnnounceOnlyAChange)
{
    // Lower-case names resolve to the fixtures labelled A and B, so name matching ignores case.
    Select({"a", "b"});
    EXPECT_EQ(Fixture(0), selection->GetFixtureSub(0));
    EXPECT_EQ(Fixture(1), selection->GetFixtureSub(1));
    CCodeRecorder recorder;
    recorder.Observe(selection);
    CCodeRecorder item;
    item.Observe(selection->GetItem(1));
    // "B" resolves to the fixture the entry already holds, so neither the selection nor the entry
    // announces anything.
    Name(1, "B");
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_TRUE(item.Take().empty());
    // An unknown name leaves the entry in place with a null fixture, and both the selection and
    // the entry announce code 0.
    Name(1, "nobody");
    EXPECT_EQ(std::vector<int>{0}, recorder.Take());
    EXPECT_EQ(std::vector<int>{0}, item.Take());
    EXPECT_EQ(nullptr, selection->GetFixtureSub(1));
    EXPECT_EQ(2u, selection->GetCount());
    EXPECT_EQ((std::vector<CPrxFixtureSub*>{Fixture(0), nullptr}), selection->GetFixtureSubs());
    EXPECT_TRUE(selection->IsSelected(Fixture(0)));
    EXPECT_FALSE(selection->IsSelected(Fixture(1)));
    EXPECT_FALSE(selection->IsSelected(nullptr));
    EXPECT_EQ(nullptr, selection->FindItem(nullptr));
    // Whole-fixture queries skip the null entry: one whole fixture, and index 1 is past their end,
    // so it gives null.
    EXPECT_EQ(1u, selection->CountWholeFixtures());
    EXPECT_EQ(Fixture(0), selection->GetWholeFixture(0));
    EXPECT_EQ(nullptr, selection->GetWholeFixture(1));
    EXPECT_EQ(std::vector<CPrxFixture*>{Fixture(0)}, selection->GetWholeFixtures());
    recorder.UnobserveAll();
    item.UnobserveAll();
}

TEST_F(PrxSelectionFixture, ItemNoticesAskForTheName)
{
    Select({"A"});
    // Notice 289 on entry 0 makes the mirror ask the engine for that entry again (command 13);
    // notice 6 asks nothing.
    bench.Deliver(Bench::Notice(TCmdClass::SelectionFixtureItem, 289, 0));
    EXPECT_EQ(std::vector<int>{13}, Commands(SentNow()));
    bench.Deliver(Bench::Notice(TCmdClass::SelectionFixtureItem, 6, 0));
    EXPECT_TRUE(SentNow().empty());
    // Indices 1 and -1 name no entry of a one-entry selection, so both notices are dropped.
    bench.Deliver(Bench::Notice(TCmdClass::SelectionFixtureItem, 0, 1));
    bench.Deliver(Bench::Notice(TCmdClass::SelectionFixtureItem, 0, -1));
    EXPECT_TRUE(SentNow().empty()) << "no such entry";
}

TEST_F(PrxSelectionFixture, AVirtualDimmerOffersDimmerWhateverThePersonality)
{
    EXPECT_FALSE(selection->Supports(utDimmer, cfRed)) << "an empty selection";
    Select({"A"});
    // Fixture A carries a virtual dimmer, so dimmer and intensity-effect support hold whatever
    // colour function is passed, while position does not.
    EXPECT_TRUE(Fixture(0)->HasVirtualDimmer());
    EXPECT_TRUE(selection->Supports(utDimmer, cfRed));
    EXPECT_TRUE(selection->Supports(utIntensityFx, cfRed));
    EXPECT_FALSE(selection->Supports(utPosition, cfRed));
    // Delivering false for command 261 to fixture 0 takes away the dimmer support the selection
    // reported.
    bench.Deliver(Bench::Macro(TCmdClass::Fixture, static_cast<TCmdCommand>(261), CValue(false), 0));
    EXPECT_FALSE(selection->Supports(utDimmer, cfRed));
}

// The cleaner's hook: a fixture proxy that goes leaves the selection at
// once; the count then brings the entries back in step with the engine.
TEST_F(PrxSelectionFixture, AFixtureProxyThatGoesLeavesTheSelectionAndTheCountIsAsked)
{
    Select({"A", "C"});
    CCodeRecorder recorder;
    recorder.Observe(selection);
    // A fixture count of 2 removes the proxy for C; the selection drops C's entry at once,
    // announces code 0 and asks the engine for its count.
    bench.Deliver(Bench::Macro(TCmdClass::FixtureManager, TCmdCommand::GetCount, CValue(2u)));
    EXPECT_EQ(1u, selection->GetCount());
    EXPECT_EQ(Fixture(0), selection->GetFixtureSub(0));
    EXPECT_EQ(std::vector<int>{0}, recorder.Take());
    const std::vector<CMacro> sent = SentNow();
    bool counted = false;
    // The count request may arrive among other requests, so the loop only checks that at least one
    // of them is present.
    for (const CMacro& macro : sent)
    {
        counted = counted || (macro.GetClassId() == TCmdClass::SelectionFixture &&
                              macro.GetCommand() == TCmdCommand::GetCount);
    }
    EXPECT_TRUE(counted);
    // A fixture that is selected nowhere changes nothing.
    selection->OnFixtureSubRemoved(Fixture(1));
    selection->OnFixtureSubRemoved(nullptr);
    EXPECT_TRUE(recorder.Take().empty());
    recorder.UnobserveAll();
}

TEST_F(PrxSelectionFixture, EntriesGoWithTheSelection)
{
    // A selection made outside the root, so the test controls when it is destroyed.
    CPrxSelectionFixture* own = new CPrxSelectionFixture(&bench.root);
    own->Route(Bench::Macro(TCmdClass::SelectionFixture, TCmdCommand::GetCount, CValue(2u)));
    ASSERT_EQ(2u, own->GetCount());
    CCodeRecorder recorder;
    // The recorder drops its observation when an entry is released, so nothing is left observing
    // the destroyed entries.
    recorder.dropOnRelease = true;
    recorder.Observe(own->GetItem(0));
    recorder.Observe(own->GetItem(1));
    CPrxNode::Destroy(own);
    // Each of the two entries announces code 6 as it goes with its selection.
    EXPECT_EQ((std::vector<int>{6, 6}), recorder.Take());
    // Clears the requests the extra selection made, so the bench ends with an empty outbox.
    SentNow();
}
