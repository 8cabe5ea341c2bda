/*
 * Tests the proxy mirror of the colour families by feeding a CProxyRootBench hand-written answers
 * and notices as macros, then reading back the requests the proxies send. Fill builds a known tree
 * of families and colours and clears the bench's record of requests. Each test then alternates
 * Deliver, Sent and ForgetRequests, so each Sent() call shows only what the latest step provoked.
 * The tests check that counts trim the tree from the back, that digests decide whether a colour is
 * asked again, what edits send and what their inverse restores, and how observed sets are filled.
 * The last test uses a CMirrorBench with a real engine and compares both sides with CMirrorCheck
 * after a removal and its undo.
 */
#include "proxy/library/PrxColourManager.h"

#include "engine/core/NotifyCode.h"
#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "proxy/library/LibraryObservedSets.h"
#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourLibrary.h"
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/ProxyTestSupport.h"
#include "util/Colour16.h"

#include <gtest/gtest.h>

namespace
{
using Bench = CProxyRootBench;

// The class is chosen from which indices are given. A colour index of 0 or more makes a Colour
// macro; failing that, a library index of 0 or more makes a ColourLibrary macro; otherwise it is a
// ColourManager macro. For example, (GetLabel, v, 0, 2) addresses colour 2 of family 0, and
// (GetCount, v) addresses the manager.
CMacro ColourAnswer(TCmdCommand command, const CValue& value, int library = -1, int colour = -1)
{
    return Bench::Macro(colour >= 0    ? TCmdClass::Colour
                        : library >= 0 ? TCmdClass::ColourLibrary
                                       : TCmdClass::ColourManager,
                        command, value, library, colour);
}

// A mirror of families with the given numbers of colours, every request
// answered by hand and then forgotten.
void Fill(Bench& bench, const std::vector<uint32_t>& colours)
{
    // The manager's count comes first, so the family proxies exist before their own labels and
    // counts are delivered to them.
    bench.Deliver(ColourAnswer(TCmdCommand::GetCount, CValue(static_cast<uint32_t>(colours.size()))));
    for (size_t l = 0; l < colours.size(); ++l)
    {
        bench.Deliver(
            ColourAnswer(TCmdCommand::GetLabel, CValue("Family " + std::to_string(l)), static_cast<int>(l)));
        bench.Deliver(ColourAnswer(TCmdCommand::GetCount, CValue(colours[l]), static_cast<int>(l)));
        // Labels follow the "Colour l.c" pattern that later tests rely on, such as "Colour 0.1" as
        // the current label of colour 1 in family 0.
        for (uint32_t c = 0; c < colours[l]; ++c)
        {
            bench.Deliver(ColourAnswer(TCmdCommand::GetLabel,
                                       CValue("Colour " + std::to_string(l) + "." + std::to_string(c)),
                                       static_cast<int>(l), static_cast<int>(c)));
        }
    }
    // The requests these answers provoked are collected and then dropped, so a test starts from an
    // empty record.
    bench.Sent();
    bench.ForgetRequests();
}
} // namespace

// Each row pairs a notice with the command numbers the proxy must send back. For a library or a
// colour, the unknown code asks for the union of what the specific codes ask. Modified and release
// codes ask for nothing.
TEST(PrxColour, NoticesAskForWhatTheyName)
{
    Bench bench;
    Fill(bench, {2});
    struct SCase
    {
        TCmdClass classId;
        uint32_t code;
        std::vector<int> commands;
    };
    const std::vector<SCase> cases = {
        {TCmdClass::ColourManager, NOTIFY_LIST, {1}},
        {TCmdClass::ColourManager, NOTIFY_UNKNOWN, {1}},
        {TCmdClass::ColourManager, NOTIFY_MODIFIED, {}},
        {TCmdClass::ColourManager, NOTIFY_RELEASE, {}},
        {TCmdClass::ColourLibrary, NOTIFY_UNKNOWN, {1, 13}},
        {TCmdClass::ColourLibrary, NOTIFY_LIST, {1}},
        {TCmdClass::ColourLibrary, NOTIFY_LABEL, {13}},
        {TCmdClass::ColourLibrary, NOTIFY_MODIFIED, {}},
        {TCmdClass::Colour, NOTIFY_UNKNOWN, {43, 13}},
        {TCmdClass::Colour, NOTIFY_LABEL, {13}},
        {TCmdClass::Colour, CPrxColourItem::kCodeColour, {43}},
        {TCmdClass::Colour, NOTIFY_RELEASE, {}},
    };
    for (const SCase& row : cases)
    {
        // Manager notices carry no indices. Library notices name family 0, and colour notices name
        // colour 1 of family 0, which exists because Fill made two colours.
        const int library = row.classId == TCmdClass::ColourManager ? -1 : 0;
        const int colour = row.classId == TCmdClass::Colour ? 1 : -1;
        bench.Deliver(Bench::Notice(row.classId, row.code, library, colour));
        const std::vector<CMacroList> sent = bench.Sent();
        EXPECT_EQ(row.commands, Bench::Commands(sent))
            << static_cast<int>(row.classId) << " code " << row.code;
        // Every request must go back to the very object the notice named, with the same class and
        // indices.
        for (const CMacro& macro : Bench::Macros(sent))
        {
            EXPECT_EQ(row.classId, macro.GetClassId());
            EXPECT_EQ(library, macro.GetIndex0());
            EXPECT_EQ(colour, macro.GetIndex1());
        }
        // Forgetting after each row keeps the next row's Sent() limited to its own requests.
        bench.ForgetRequests();
    }
}

TEST(PrxColour, CountAnswersTrimFromTheBackAndAskEveryChildForItsDigest)
{
    Bench bench;
    Fill(bench, {5});
    CPrxColourLibrary* family = bench.root.GetColourManager()->GetLibrary(0);
    CPrxColourItem* first = family->GetColour(0);
    CCodeRecorder recorder;
    recorder.Observe(family);
    // A count of 3 against five colours deletes colours 3 and 4. Colours 0 to 2 keep their
    // proxies.
    bench.Deliver(ColourAnswer(TCmdCommand::GetCount, CValue(3u), 0));
    ASSERT_EQ(3u, family->GetCountColour());
    // The proxies that stay keep their places; their digests correct them.
    EXPECT_EQ(first, family->GetColour(0));
    // Observers of the family get a single list code for the shrink.
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), recorder.Take());
    const std::vector<CMacro> asked = Bench::Macros(bench.Sent());
    // One digest request per remaining child, in index order 0, 1, 2.
    ASSERT_EQ(3u, asked.size());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(TCmdCommand::ccDigest, asked[i].GetCommand());
        EXPECT_EQ(TCmdClass::Colour, asked[i].GetClassId());
        EXPECT_EQ(i, asked[i].GetIndex1());
    }
    bench.ForgetRequests();
    // The same count again: nothing created or deleted, nothing announced,
    // every child still asked.
    bench.Deliver(ColourAnswer(TCmdCommand::GetCount, CValue(3u), 0));
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(3u, Bench::Macros(bench.Sent()).size());
    bench.ForgetRequests();
    // A count of 0 deletes every colour; with no children left, no digest is asked.
    bench.Deliver(ColourAnswer(TCmdCommand::GetCount, CValue(0u), 0));
    EXPECT_EQ(0u, family->GetCountColour());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), recorder.Take());
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxColour, AnswersAreStoredOnceAndADifferingDigestRefreshes)
{
    Bench bench;
    Fill(bench, {1});
    CPrxColourItem* colour = bench.root.GetColourManager()->GetLibrary(0)->GetColour(0);
    // Before any colour answer arrives, a colour reads as opaque black.
    EXPECT_EQ(CRgba(0, 0, 0, 255), colour->GetColour());
    CCodeRecorder recorder;
    recorder.Observe(colour);
    CValue red(vtColour);
    red.AddColour(CColour16(CRgba(255, 0, 0, 255)));
    bench.Deliver(ColourAnswer(TCmdCommand::GetColour, red, 0, 0));
    // The second identical answer is not stored again, so exactly one colour code is recorded.
    bench.Deliver(ColourAnswer(TCmdCommand::GetColour, red, 0, 0));
    EXPECT_EQ(CRgba(255, 0, 0, 255), colour->GetColour());
    EXPECT_EQ((std::vector<int>{CPrxColourItem::kCodeColour}), recorder.Take());

    // The digest is built in the same order the proxy's state holds, label then colour. Because it
    // matches, the proxy sends nothing.
    CDigestBuilder same;
    same.AddString("Colour 0.0");
    same.AddRgba(CRgba(255, 0, 0, 255));
    bench.Deliver(ColourAnswer(TCmdCommand::ccDigest, CValue(same.GetDigest()), 0, 0));
    EXPECT_TRUE(bench.Sent().empty());
    // An empty digest differs, so the proxy asks again for the same two commands an unknown Colour
    // notice asks for.
    bench.Deliver(ColourAnswer(TCmdCommand::ccDigest, CValue(CDigest()), 0, 0));
    EXPECT_EQ((std::vector<int>{43, 13}), Bench::Commands(bench.Sent()));
}

TEST(PrxColour, FindLibraryComparesWholeLabelsWithoutRegardToCase)
{
    Bench bench;
    // Two empty families; family 1 is then relabelled "Standard".
    Fill(bench, {0, 0});
    bench.Deliver(ColourAnswer(TCmdCommand::GetLabel, CValue("Standard"), 1));
    CPrxColourManager* manager = bench.root.GetColourManager();
    // The match ignores case but must cover the whole label: "STANDARD" finds family 1, while the
    // prefix "Stand" and the longer "Standards" find nothing.
    EXPECT_EQ(manager->GetLibrary(1), manager->FindLibrary("STANDARD"));
    EXPECT_EQ(nullptr, manager->FindLibrary("Stand"));
    EXPECT_EQ(nullptr, manager->FindLibrary("Standards"));
    // A null family has index -1, and an index past the end gives a null family.
    EXPECT_EQ(1, manager->IndexOfLibrary(manager->GetLibrary(1)));
    EXPECT_EQ(-1, manager->IndexOfLibrary(nullptr));
    EXPECT_EQ(nullptr, manager->GetLibrary(2));
}

TEST(PrxColour, EditsSendWhatTheEngineCanDo)
{
    Bench bench;
    Fill(bench, {3});
    CPrxColourLibrary* family = bench.root.GetColourManager()->GetLibrary(0);
    CPrxColourItem* colour = family->GetColour(1);

    // A rename to the same label sends nothing; another is one undoable step.
    colour->SetLabel("Colour 0.1");
    EXPECT_TRUE(bench.Sent().empty());
    // Characters that are special in XML pass through the label unchanged.
    colour->SetLabel("Amber <\"&'>");
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdCommand::SetLabel, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ("Amber <\"&'>", sent[0].GetMacro(0).GetValue().GetString());
    EXPECT_EQ(1, sent[0].GetMacro(0).GetIndex1());
    // Inverting the sent list gives its undo, whose SetLabel carries the previous label.
    CMacroList undo = sent[0];
    undo.Invert();
    EXPECT_EQ("Colour 0.1", undo.GetMacro(0).GetValue().GetString());

    // Families cannot be renamed or removed in the engine: nothing leaves.
    EXPECT_FALSE(family->SetLabel("Other"));
    EXPECT_FALSE(bench.root.GetColourManager()->RemoveLibraries({family}));
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_TRUE(bench.log.Contains("Proxy", "colour families cannot be renamed or removed"));

    // Removing colours 2 and 0 (any order): from the highest place down;
    // the undo adds them back at the end in their former order.
    family->RemoveColours({family->GetColour(2), family->GetColour(0), family->GetColour(2)});
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    ASSERT_EQ(2u, sent[0].GetCount());
    EXPECT_EQ(TCmdCommand::Remove, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(2u, sent[0].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(0u, sent[0].GetMacro(1).GetValue().GetUnsigned());
    undo = sent[0];
    undo.Invert();
    ASSERT_EQ(6u, undo.GetCount());
    EXPECT_EQ(TCmdCommand::Add, undo.GetMacro(0).GetCommand());
    EXPECT_EQ("Colour 0.0", undo.GetMacro(1).GetValue().GetString());
    EXPECT_EQ(1, undo.GetMacro(1).GetIndex1());
    EXPECT_EQ(TCmdCommand::SetColour, undo.GetMacro(2).GetCommand());
    EXPECT_EQ("Colour 0.2", undo.GetMacro(4).GetValue().GetString());
    EXPECT_EQ(2, undo.GetMacro(4).GetIndex1());
    // An empty list sends nothing.
    family->RemoveColours({});
    EXPECT_TRUE(bench.Sent().empty());

    // A reload has no undo: the clear it would send empties the families.
    bench.root.GetColourManager()->Reload();
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdCommand::Reload, sent[0].GetMacro(0).GetCommand());
    EXPECT_FALSE(sent[0].IsUndoable());
}

TEST(PrxColour, ObservedSetsHoldTheFamiliesOrEveryColour)
{
    Bench bench;
    Fill(bench, {2, 1});
    CPrxColourManager* manager = bench.root.GetColourManager();
    CCodeRecorder observer;
    CObservedSet<CPrxColourLibrary> families;
    // Both families fill the set, since the set was built without a size cap.
    ObserveColourLibraries(&observer, &families, manager);
    EXPECT_EQ(2u, families.GetCount());
    // The cap of 2 is below the three colours across both families. The set keeps the first two in
    // walk order, family 0's colours 0 and 1, and the observer watches them.
    CObservedSet<CPrxColourItem> colours(2);
    ObserveAllColours(&observer, &colours, manager);
    ASSERT_EQ(2u, colours.GetCount());
    EXPECT_EQ(manager->GetLibrary(0)->GetColour(1), colours.Get(1));
    EXPECT_TRUE(observer.IsObserving(colours.Get(0)));
    // A null manager leaves the set as it was.
    ObserveAllColours(&observer, &colours, nullptr);
    EXPECT_EQ(2u, colours.GetCount());
}

// The shipped colours, mirrored from the engine: the picker's family is
// there, and a removal comes back on undo.
TEST(PrxColour, TheShippedFamiliesAreMirroredAndARemovalIsUndone)
{
    CMirrorCheck check;
    AddMirrorAdapters(check);
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    // The freshly started mirror must already match the engine before any change.
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    CPrxColourManager* manager = bench.root.GetColourManager();
    ASSERT_GE(manager->GetCountLibrary(), 6u);
    // The lookup ignores case, so "standard" finds the family whatever the case of its label.
    CPrxColourLibrary* standard = manager->FindLibrary("standard");
    ASSERT_NE(nullptr, standard);
    ASSERT_GE(standard->GetCountColour(), 3u);
    const std::string label = standard->GetColour(0)->GetLabel();
    const CRgba colour = standard->GetColour(0)->GetColour();
    const uint32_t count = standard->GetCountColour();
    // After settling, the count drops by one on the proxy and the check passes again.
    standard->RemoveColours({standard->GetColour(0)});
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_EQ(count - 1, standard->GetCountColour());
    // Undo re-adds the colour at the end, so index count - 1 holds the removed label and colour on
    // both the proxy and the engine. IndexOfLibrary maps the proxy family to the engine's family
    // index.
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    ASSERT_EQ(count, standard->GetCountColour());
    EXPECT_EQ(label, standard->GetColour(count - 1)->GetLabel());
    EXPECT_EQ(colour, standard->GetColour(count - 1)->GetColour());
    CColourLibrary* engineFamily =
        bench.engine.GetColourManager()->GetLibrary(manager->IndexOfLibrary(standard));
    EXPECT_EQ(label, engineFamily->GetItem(static_cast<int>(count - 1))->GetLabel());
}
