/*
 * Tests the proxy clipboard: items copied from the mirrored show, the macro batches their payloads
 * emit, and pastes that the engine carries out and the history undoes. The Clipboard fixture
 * builds groups, cue lists, stack lists and a group playback in a bench's engine. It then starts
 * the bench so the proxy root mirrors them, and checks that mirror and engine agree. Tests copy
 * from proxy objects into the global g_clipboard, paste through proxy managers, settle the bench
 * and compare engine objects by their show-file XML. g_clipboard and the static Scratch item
 * outlive each test, so the tests that use them clear the clipboard and rebuild Scratch with a Set
 * first.
 */
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersWheel.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "support/CueMirrorSupport.h"
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorRoundTrip.h"
#include "support/MirrorSoak.h"
#include "support/ProxyTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Builds a CTimeValue from seconds for the source's times; Describe prints such a value with three
// decimals, so Secs(1.5) shows as "1.500s".
CTimeValue Secs(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}

// One macro as text: class, path, command and values, for comparing
// sequences in one assertion.
std::string Describe(const CMacro& macro)
{
    // The text starts with the class id as a number, then the index path in brackets.
    std::string text = std::to_string(static_cast<int>(macro.GetClassId())) + " [";
    // Reads at most seven levels and stops at the first -1, so a macro on [2,5,0] gives "2,5,0"
    // with level 3 unread; a comma goes only before the second and later levels.
    for (int level = 0; level < 7 && macro.GetIndex(level) != -1; ++level)
    {
        text += (level ? "," : "") + std::to_string(macro.GetIndex(level));
    }
    // The command is printed as its integer value, so expected strings name commands by number.
    text += "] " + std::to_string(static_cast<int>(macro.GetCommand()));
    const CValue& value = macro.GetValue();
    // Holds one formatted time or float; snprintf cuts anything longer than 31 characters.
    char buffer[32];
    // Bool prints as true or false, time and float with three decimals, text as it stands, and
    // every other type through GetUnsigned.
    switch (value.GetType())
    {
    case vtBool:
        text += value.GetBool() ? " true" : " false";
        break;
    case vtTime:
        std::snprintf(buffer, sizeof buffer, " %.3fs", value.GetTime().GetSeconds());
        text += buffer;
        break;
    case vtFloat:
        std::snprintf(buffer, sizeof buffer, " %.3f", static_cast<double>(value.GetFloat()));
        text += buffer;
        break;
    case vtString:
        text += " " + value.GetText();
        break;
    default:
        text += " " + std::to_string(value.GetUnsigned());
        break;
    }
    return text;
}

// Describes every macro of a batch in list order, so a whole batch can be compared against a
// vector in one assertion.
std::vector<std::string> DoPart(const CMacroList& list)
{
    std::vector<std::string> texts;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        texts.push_back(Describe(list.GetMacro(i)));
    }
    return texts;
}

// The groups, cue lists, stack lists and a playback the copies are taken
// from, built in the engine of a bench on the 48-fixture show.
void BuildSources(CEngine& engine)
{
    // Front gets Dimmer01 and Dimmer02 in that order, and Back gets Par01; the group-members case
    // expects pasted members after Par01 in this same order.
    CGroupManager* groups = engine.GetGroupManager();
    CGroup* front = groups->AddGroup("Front", -1, false);
    front->AddMember("Dimmer01", -1, false);
    front->AddMember("Dimmer02", -1, false);
    groups->AddGroup("Back", -1, false)->AddMember("Par01", -1, false);
    // A is the list with two attributes; the cue tests below rely on cue 1 having three streams,
    // each with a Dimmer and an Iris change.
    CCueList* a = BuildCueList(engine, "A", 3, 3, {utDimmer, utIris});
    // The cue-list paste case checks through the payload that the half tempo divider survives,
    // since the show file does not keep it.
    a->SetLoop(false);
    a->SetChase(true);
    // Silent, so that the lists made later keep the default release time.
    a->SetReleaseTime(Secs(2), true);
    a->SetTempoDivider(tdHalf);
    // Cue 1, labelled "Cue 2", gets a follow condition, a wait of 1.5 s, a delay and fades; its
    // payload's first lines carry these values.
    CCue* cue = a->GetCue(1);
    cue->SetCondition(ccondFollow);
    cue->SetWait(Secs(1.5));
    cue->SetDelay(Secs(0.5), false);
    cue->SetFadeIn(Secs(3), false);
    cue->SetFadeOut(Secs(4), false);
    // Stream 1's Iris change is the second change of that stream. Its 0.25 s delay and 2 s
    // fade-out are what the payload test reads back and what the paste into B checks.
    CCueChange* change = cue->GetStream(1)->GetChange(utIris, false);
    change->SetDelay(Secs(0.25));
    change->SetFadeIn(Secs(1));
    change->SetFadeOut(Secs(2));
    // B has only Dimmer, so a cue of A pasted into B brings a target that B lacks.
    BuildCueList(engine, "B", 2, 2, {utDimmer});
    // S1's first stack refers to A and B, its second to B only; S2 has one stack referring to A.
    CStackList* s1 = BuildStackList(engine, "S1", {{"A", "B"}, {"B"}});
    s1->SetLoop(false);
    CStack* stack = s1->GetStack(0);
    stack->SetDelay(Secs(1));
    stack->SetCondition(ccondWait);
    // Only the first item gets a cue, so the stack payload sends 2 for item 0 and the none value
    // for item 1.
    stack->GetItem(0)->SetCue(2, false);
    BuildStackList(engine, "S2", {{"A"}});
    // Fader 0,0 becomes a group playback labelled Front with bundle 2, the source every playback
    // copy below is taken from.
    CPlayback* fader = engine.GetPlaybackManager()->GetPlayback(0, 0);
    fader->SetFunction(pfGroup);
    fader->SetLabel("Front");
    fader->SetBundle(2);
}

class Clipboard : public ::testing::Test
{
protected:
    // The adapters must be registered before any Check, so the constructor adds them once for the
    // test.
    Clipboard() { AddMirrorAdapters(check); }

    ::testing::AssertionResult Start(CMirrorBench& bench)
    {
        // The sources go into the engine before the bench starts, so the proxy root mirrors them
        // on start.
        BuildSources(bench.engine);
        // A failed start is returned as it is, and the mirror is not compared against a
        // half-started bench.
        if (auto started = bench.Start(); !started)
        {
            return started;
        }
        // Success needs the root and the engine to agree as the adapters compare them.
        return check.Check(bench.root, bench.engine);
    }
    static CPrxCueList* List(CMirrorBench& bench, uint32_t index)
    {
        return bench.root.GetCueListManager()->GetCueList(index);
    }
    static CPrxStackList* StackList(CMirrorBench& bench, uint32_t index)
    {
        return bench.root.GetStackListManager()->GetStackList(index);
    }

    // Shared by Start, the round-trip runner and the tests' own checks, so each compares with the
    // same adapters.
    CMirrorCheck check;
};
} // namespace

TEST(PrxClipboard, ANewClipboardIsEmptyAndGivesEmptyItems)
{
    CPrxClipboard clipboard;
    EXPECT_EQ(0u, clipboard.GetCount());
    // Out-of-range indexes, including the largest uint32_t, give an empty item of kind ckNone
    // instead of failing.
    for (uint32_t index : {0u, 1u, 4294967295u})
    {
        const CClipboardItem item = clipboard.GetItem(index);
        EXPECT_EQ(ckNone, item.GetKind());
        EXPECT_TRUE(item.IsEmpty());
    }
    // Kinds 1 to 19 are each asked of an empty clipboard, and none matches.
    for (int kind = 1; kind <= 19; ++kind)
    {
        EXPECT_FALSE(clipboard.FrontHasKind(kind)) << kind;
    }
    // Clear notifies even when there is nothing to clear, Append each time.
    CCodeRecorder recorder;
    recorder.Observe(&clipboard);
    // Take returns the codes noticed since the last Take and drains them, so the next Take sees
    // only the two Appends.
    clipboard.Clear();
    EXPECT_EQ((std::vector<int>{0}), recorder.Take());
    clipboard.Append(CClipboardItem());
    clipboard.Append(CClipboardItem());
    EXPECT_EQ((std::vector<int>{0, 0}), recorder.Take());
    EXPECT_EQ(2u, clipboard.GetCount());
    // An empty item matches no kind, not even its own tag's neighbours.
    EXPECT_TRUE(clipboard.FrontHasKind(ckNone));
    EXPECT_FALSE(clipboard.FrontHasKind(ckFixture));
    // Index 2 is one past the two items, so it reads as an empty item.
    EXPECT_TRUE(clipboard.GetItem(2).IsEmpty());
    recorder.Unobserve(&clipboard);
}

TEST_F(Clipboard, CopyingThreeStacksNotifiesFourTimesAndKeepsTheirOrder)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    // A third stack in S1, so that three are selected.
    StackList(bench, 0)->AddStack(false);
    ASSERT_TRUE(bench.Settle());
    CPrxStackList* list = StackList(bench, 0);
    ASSERT_EQ(3u, list->GetCountStack());
    CCodeRecorder recorder;
    recorder.Observe(g_clipboard);
    // One notification for the Clear and one for each of the three Appends make the four codes
    // below.
    g_clipboard->Clear();
    // One scratch item is rebuilt and appended three times; the distinct labels read back show
    // that each Append kept its own copy.
    CClipboardItem scratch;
    // The order 2, 0, 1 is kept: item 0 is the third stack, items 1 and 2 are Stack 1 and Stack 2.
    for (uint32_t s : {2u, 0u, 1u})
    {
        g_clipboard->Append(scratch.SetStack(*list->GetStack(s)));
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), recorder.Take());
    ASSERT_EQ(3u, g_clipboard->GetCount());
    EXPECT_TRUE(g_clipboard->FrontHasKind(ckStack));
    EXPECT_EQ(list->GetStack(2)->GetLabel(), g_clipboard->GetItem(0).GetStack().GetLabel());
    EXPECT_EQ("Stack 1", g_clipboard->GetItem(1).GetStack().GetLabel());
    EXPECT_EQ("Stack 2", g_clipboard->GetItem(2).GetStack().GetLabel());
    // A copy taken out is the caller's: changing it changes nothing stored.
    CClipboardItem taken = g_clipboard->GetItem(1);
    // The taken item now holds Stack 2, yet stored item 1 still reads Stack 1.
    taken.SetStack(*list->GetStack(1));
    EXPECT_EQ("Stack 1", g_clipboard->GetItem(1).GetStack().GetLabel());
    // Copies are deep: an item copied and then rebuilt leaves the first.
    CClipboardItem copy(g_clipboard->GetItem(1));
    copy.SetStackList(*list);
    EXPECT_EQ(ckStack, g_clipboard->GetItem(1).GetKind());
    // S1's first stack refers to A and B, so the stored stack still has its two items.
    EXPECT_EQ(2u, g_clipboard->GetItem(1).GetStack().GetCountItem());
    recorder.Unobserve(g_clipboard);
}

TEST_F(Clipboard, PayloadsAppendTheirMessagesInOrder)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CClipboardItem item;

    // A group of two members as group index 5: two member adds, no undo.
    CMacroList group;
    // Apply writes under the index given, not the group's own, so both member adds carry the path
    // [5].
    item.SetGroup(*bench.root.GetGroupManager()->GetGroup(0)).GetGroup().Apply(group, 5);
    EXPECT_EQ((std::vector<std::string>{"41 [5] 16 Dimmer01", "41 [5] 16 Dimmer02"}), DoPart(group));
    EXPECT_FALSE(group.IsUndoable());

    // A stack of two items at stack list 2, stack 5; a cue index of none
    // travels as 4294967295.
    CMacroList stack;
    // Each item is opened by a line on the stack's path, then comes the item's label and its cue
    // on [2,5,item]. Item 0 shows cue 2 from BuildSources; item 1 has none.
    const CClipboardStack stackPayload = item.SetStack(*StackList(bench, 0)->GetStack(0)).GetStack();
    stackPayload.Apply(stack, 2, 5);
    EXPECT_EQ((std::vector<std::string>{"76 [2,5] 14 Stack 1", "76 [2,5] 71 1.000s", "76 [2,5] 65 2",
                                        "76 [2,5] 16 false", "77 [2,5,0] 14 A", "77 [2,5,0] 375 2",
                                        "76 [2,5] 16 false", "77 [2,5,1] 14 B", "77 [2,5,1] 375 4294967295"}),
              DoPart(stack));

    // A stack list holds no speed: loop only, then its stacks.
    CMacroList stackList;
    // S2 never had its loop set, so its first line reads true; the second line is the first of its
    // stacks.
    CClipboardStackList listPayload = item.SetStackList(*StackList(bench, 1)).GetStackList();
    listPayload.Apply(stackList, 3);
    EXPECT_EQ("75 [3] 176 true", DoPart(stackList).at(0));
    EXPECT_EQ("75 [3] 16 false", DoPart(stackList).at(1));
    EXPECT_FALSE(listPayload.HasSpeed());
    // Once a speed is set, its line is inserted second and moves the stacks one place down.
    listPayload.SetSpeed(0.5f);
    CMacroList withSpeed;
    listPayload.Apply(withSpeed, 3);
    EXPECT_EQ("75 [3] 58 0.500", DoPart(withSpeed).at(1));

    // A cue list: its settings, targets, then per cue Add and the cue.
    CMacroList cueList;
    // B is applied at index 7, so every line is on [7] or below it.
    const CClipboardCueList cueListPayload = item.SetCueList(*List(bench, 1)).GetCueList();
    cueListPayload.Apply(cueList, 7);
    const std::vector<std::string> cueListText = DoPart(cueList);
    // Only the first eight lines are compared: four settings, two targets, the first cue's Add and
    // its condition; what follows depends on each cue's content.
    ASSERT_LE(8u, cueListText.size());
    const CPrxCueList* b = List(bench, 1);
    char release[32];
    // The release time is read from the mirror, because A's silent change left B with whatever
    // default the engine gave it.
    std::snprintf(release, sizeof release, "46 [7] 29 %.3fs", b->GetReleaseTime().GetSeconds());
    EXPECT_EQ(
        (std::vector<std::string>{release, std::string("46 [7] 176 ") + (b->GetLoop() ? "true" : "false"),
                                  std::string("46 [7] 178 ") + (b->GetChase() ? "true" : "false"),
                                  "46 [7] 180 " + std::to_string(b->GetTempoDivider()), "46 [7] 103 Dimmer01",
                                  "46 [7] 103 Dimmer02", "46 [7] 16 false",
                                  "47 [7,0] 65 " + std::to_string(b->GetCue(0)->GetCondition())}),
        std::vector<std::string>(cueListText.begin(), cueListText.begin() + 8));

    // A cue: six settings, then per stream its changes with their times;
    // no stream label goes out.
    CMacroList cue;
    const CClipboardCue cuePayload = item.SetCue(*List(bench, 0)->GetCue(1)).GetCue();
    // Three streams, each with two changes of four lines (an Add and three times), plus six cue
    // lines make 30.
    ASSERT_EQ(3u, cuePayload.GetCountStream());
    cuePayload.Apply(cue, 3, 5);
    const std::vector<std::string> cueText = DoPart(cue);
    ASSERT_EQ(6u + 3u * 2u * 4u, cueText.size());
    // The first two lines are the condition and the 1.5 s wait set on this cue in BuildSources.
    EXPECT_EQ("47 [3,5] 65 1", cueText[0]);
    EXPECT_EQ("47 [3,5] 69 1.500s", cueText[1]);
    EXPECT_EQ("47 [3,5] 14 Cue 2", cueText[5]);
    EXPECT_EQ("49 [3,5,0] 16 " + std::to_string(utDimmer), cueText[6]);
    // 6 + 8 skips the cue lines and stream 0, and + 5 is the first time of stream 1's second
    // change, the Iris delay of 0.25 s; + 7 is its third time, the 2 s fade-out.
    EXPECT_EQ("50 [3,5,1,1] 71 0.250s", cueText[6 + 8 + 5]);
    EXPECT_EQ("50 [3,5,1,1] 75 2.000s", cueText[6 + 8 + 7]);
    // Every line is searched, so a stream label would fail wherever it appeared.
    for (const std::string& text : cueText)
    {
        EXPECT_EQ(std::string::npos, text.find("49 [3,5,0] 14")) << text;
    }

    // An empty cue list: exactly the four settings.
    CMacroList empty;
    // A default cue list has no targets or cues, which leaves only release, loop, chase and
    // divider.
    CClipboardCueList().Apply(empty, 0);
    EXPECT_EQ(4u, empty.GetCount());
}

namespace
{
// An engine object as the show file writes it.
template <typename T> std::string ObjectXml(T* object)
{
    // A missing object gives "(none)", so a failed paste shows as a readable mismatch instead of a
    // null dereference.
    if (!object)
    {
        return "(none)";
    }
    // WriteXml fills a detached element, and the printer renders it as the show file would hold
    // it.
    TiXmlElement element("object");
    object->WriteXml(&element);
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.CStr();
}

// Equal but for the label, which the engine may have made unique; the
// pasted label must then begin with the source's.
::testing::AssertionResult SameButLabel(std::string source, const std::string& pasted,
                                        const std::string& sourceLabel, const std::string& pastedLabel)
{
    // The pasted label must start with the whole source label; "Front 2" passes for "Front",
    // "Back" does not.
    if (pastedLabel.compare(0, sourceLabel.size(), sourceLabel) != 0)
    {
        return ::testing::AssertionFailure() << "label " << pastedLabel << " for " << sourceLabel;
    }
    // The source label is replaced both as a quoted attribute value and as element text. Each
    // search resumes after the inserted text, so a pasted label that contains the source label is
    // not replaced again.
    for (const std::string& form : {"\"" + sourceLabel + "\"", ">" + sourceLabel + "<"})
    {
        // For "Front" pasted as "Front 2", the form "\"Front\"" (7 characters) becomes "\"Front
        // 2\"" (9 characters), and the next search starts 9 characters on.
        const std::string to = form.front() + pastedLabel + form.back();
        for (size_t at = source.find(form); at != std::string::npos; at = source.find(form, at + to.size()))
        {
            source.replace(at, form.size(), to);
        }
    }
    // After the label swaps the two renderings must be equal character for character; source was
    // taken by value, so the caller's string stays as it was.
    if (source != pasted)
    {
        return ::testing::AssertionFailure() << "pasted\n" << pasted << "\ninstead of\n" << source;
    }
    return ::testing::AssertionSuccess();
}

// Applies a payload at index 0 and returns its text, to compare fields that the show XML leaves
// out.
template <typename TPayload> std::vector<std::string> Applied(const TPayload& payload)
{
    CMacroList batch;
    payload.Apply(batch, 0);
    return DoPart(batch);
}

// A function-static item reused by every case; the clipboard keeps its own copy of each append, so
// rebuilding it later changes nothing stored.
CClipboardItem& Scratch()
{
    static CClipboardItem item;
    return item;
}

// Clears the clipboard and appends one item, as a view's copy does.
void CopyOne(const CClipboardItem& item)
{
    // Clearing first makes the one item index 0, which every paste case reads back.
    g_clipboard->Clear();
    g_clipboard->Append(item);
}

struct SPasteCase
{
    // Name, the operation to run, and a second callable that only the fixture case sets.
    SMirrorRoundTripCase row;
    // The cue editor's paste of a change is no undo step of its own.
    bool undoable;
    // Compares the pasted object with its source once redone.
    std::function<::testing::AssertionResult(CMirrorBench&)> verify;
};
} // namespace

TEST_F(Clipboard, CopyThenPasteOfEachKindGivesTheSourceBackAndUndoesAsOneStep)
{
    const auto cueLists = [](CMirrorBench& b) { return b.engine.GetCueListManager(); };
    const auto stackLists = [](CMirrorBench& b) { return b.engine.GetStackListManager(); };
    const std::vector<SPasteCase> cases = {
        {{"fixture",
          [](CMirrorBench& b)
          {
              // Fixture 40 is the one whose personality and options the verify compares.
              CopyOne(Scratch().SetFixture(*b.root.GetFixtureManager()->GetFixture(40)));
              b.root.GetFixtureManager()->PasteFixtures(*g_clipboard);
          },
          [](CMirrorBench& b)
          {
              // Room in the patch, which holds 48 at most.
              CFixtureManager* patch = b.engine.GetFixtureManager();
              // Removes the last three fixtures; the verify's count of 46 is the 45 left after
              // this plus the one pasted.
              for (int i = 0; i < 3; ++i)
              {
                  patch->DeleteFixture(patch->GetFixture(static_cast<int>(patch->GetCountFixture()) - 1));
              }
              // The invert-pan flag set here must come back on the pasted fixture, so the copy
              // carries it.
              b.root.GetFixtureManager()->GetFixture(40)->SetInvertPan(true);
          }},
         true,
         [](CMirrorBench& b)
         {
             CPrxFixtureManager* patch = b.root.GetFixtureManager();
             CPrxFixture* source = patch->GetFixture(40);
             // The paste appends, so the new fixture is the last one.
             CPrxFixture* pasted = patch->GetFixture(patch->GetCountFixture() - 1);
             if (patch->GetCountFixture() != 46 ||
                 pasted->PeekPersRef().GetText() != source->PeekPersRef().GetText() ||
                 pasted->GetOptionsText() != "P" || !pasted->GetInvertPan())
             {
                 return ::testing::AssertionFailure()
                        << "pasted " << pasted->PeekPersRef().GetText() << " " << pasted->GetOptionsText();
             }
             return ::testing::AssertionSuccess();
         }},
        {{"group",
          [](CMirrorBench& b)
          {
              CopyOne(Scratch().SetGroup(*b.root.GetGroupManager()->GetGroup(0)));
              // PasteGroup takes a list of payloads; one payload gives one new group at the end.
              b.root.GetGroupManager()->PasteGroup({g_clipboard->GetItem(0).GetGroup()});
          },
          nullptr},
         true,
         [](CMirrorBench& b)
         {
             CGroupManager* groups = b.engine.GetGroupManager();
             CGroup* pasted = groups->GetGroup(static_cast<int>(groups->GetCountGroup()) - 1);
             // Compared with Front, the source, letting only the label differ.
             return SameButLabel(ObjectXml(groups->GetGroup(0)), ObjectXml(pasted), "Front",
                                 pasted->GetLabel());
         }},
        {{"group members",
          [](CMirrorBench& b)
          {
              CPrxGroup* front = b.root.GetGroupManager()->GetGroup(0);
              g_clipboard->Clear();
              for (uint32_t i = 0; i < front->GetCountMember(); ++i)
              {
                  // One item per member, in member order.
                  g_clipboard->Append(Scratch().SetGroupMember(*front->GetMember(i)));
              }
              std::vector<std::string> labels;
              for (uint32_t i = 0; i < g_clipboard->GetCount(); ++i)
              {
                  // Only member items give labels; any other kind on the clipboard would be
                  // skipped.
                  if (g_clipboard->GetItem(i).GetKind() == ckGroupMember)
                  {
                      labels.push_back(g_clipboard->GetItem(i).GetGroupMember().GetLabel());
                  }
              }
              // The labels are added to Back, which already holds Par01.
              b.root.GetGroupManager()->GetGroup(1)->AddMembers(labels);
          },
          nullptr},
         true,
         [](CMirrorBench& b)
         {
             std::string xml = ObjectXml(b.engine.GetGroupManager()->GetGroup(1));
             // Spaces and newlines are stripped, so the printer's indentation does not affect the
             // search.
             xml.erase(std::remove_if(xml.begin(), xml.end(), [](char c) { return c == ' ' || c == '\n'; }),
                       xml.end());
             // Par01 first, then the two added members in clipboard order, shows they were
             // appended after the existing member.
             if (xml.find("<member>Par01</member><member>Dimmer01</member><member>Dimmer02</member>") ==
                 std::string::npos)
             {
                 return ::testing::AssertionFailure() << xml;
             }
             return ::testing::AssertionSuccess();
         }},
        {{"cue list",
          [](CMirrorBench& b)
          {
              CopyOne(Scratch().SetCueList(*b.root.GetCueListManager()->GetCueList(0)));
              b.root.GetCueListManager()->PasteCueList({g_clipboard->GetItem(0).GetCueList()});
          },
          nullptr},
         true,
         [cueLists](CMirrorBench& b)
         {
             CCueList* pasted = cueLists(b)->GetCueList(static_cast<int>(cueLists(b)->GetCountCueList()) - 1);
             // First the show-file form, then the payload form for what the file leaves out.
             if (auto same = SameButLabel(ObjectXml(cueLists(b)->GetCueList(0)), ObjectXml(pasted), "A",
                                          pasted->GetLabel());
                 !same)
             {
                 return same;
             }
             // What the file does not keep: divider, change times.
             CPrxCueListManager* mirror = b.root.GetCueListManager();
             CClipboardCueList source;
             source.Set(*mirror->GetCueList(0));
             CClipboardCueList copy;
             copy.Set(*mirror->GetCueList(mirror->GetCountCueList() - 1));
             // Applying both payloads must give the same lines, and the copy's divider must still
             // be half, as set on A.
             if (Applied(source) != Applied(copy) || copy.GetTempoDivider() != tdHalf)
             {
                 return ::testing::AssertionFailure() << "the unsaved fields differ";
             }
             return ::testing::AssertionSuccess();
         }},
        {{"cue into its own list",
          [](CMirrorBench& b)
          {
              CPrxCueList* a = b.root.GetCueListManager()->GetCueList(0);
              CopyOne(Scratch().SetCue(*a->GetCue(1)));
              // A had three cues, so the pasted one becomes cue 3.
              a->PasteCues(g_clipboard->GetItem(0).GetCue());
          },
          nullptr},
         true,
         [cueLists](CMirrorBench& b)
         {
             CCueList* a = cueLists(b)->GetCueList(0);
             // The pasted cue's XML must match cue 1's but for the label.
             if (auto same = SameButLabel(ObjectXml(a->GetCue(1)), ObjectXml(a->GetCue(3)), "Cue 2",
                                          a->GetCue(3)->GetLabel());
                 !same)
             {
                 return same;
             }
             CClipboardCue source;
             source.Set(*b.root.GetCueListManager()->GetCueList(0)->GetCue(1));
             CClipboardCue copy;
             copy.Set(*b.root.GetCueListManager()->GetCueList(0)->GetCue(3));
             CMacroList one;
             // Both payloads are applied at the same indexes, so their lines differ only if change
             // times or values do.
             source.Apply(one, 0, 0);
             CMacroList two;
             copy.Apply(two, 0, 0);
             return DoPart(one) == DoPart(two) ? ::testing::AssertionSuccess()
                                               : ::testing::AssertionFailure() << "the change times differ";
         }},
        {{"cue into a list without one of its targets",
          [](CMirrorBench& b)
          {
              CopyOne(Scratch().SetCue(*b.root.GetCueListManager()->GetCueList(0)->GetCue(1)));
              b.root.GetCueListManager()->GetCueList(1)->PasteCues(g_clipboard->GetItem(0).GetCue());
          },
          nullptr},
         true,
         [](CMirrorBench& b)
         {
             CPrxCueList* list = b.root.GetCueListManager()->GetCueList(1);
             // B had two targets and two cues; the paste adds the target B lacked and one cue,
             // giving three of each.
             if (list->GetCountTarget() != 3 || list->GetCountCue() != 3)
             {
                 return ::testing::AssertionFailure() << list->GetCountTarget() << " targets";
             }
             CClipboardCue copy;
             copy.Set(*list->GetCue(2));
             // Stream 1's second change is the Iris change, whose 2 s fade-out must have come
             // along.
             const CClipboardCueChange iris = copy.GetStream(1).GetChange(1);
             // Stream 2 belongs to the target the paste added and must hold both of its changes.
             if (copy.GetStream(2).GetCountChange() != 2 || iris.GetFadeOut().GetSeconds() != 2.0 ||
                 copy.GetLabel() != "Cue 2")
             {
                 return ::testing::AssertionFailure() << "the new cue differs";
             }
             return ::testing::AssertionSuccess();
         }},
        {{"cue change, as the cue editor pastes it",
          [](CMirrorBench& b)
          {
              CPrxCueStream* from = b.root.GetCueListManager()->GetCueList(0)->GetCue(1)->GetStream(1);
              CopyOne(Scratch().SetCueChange(*from->GetChange(1)));
              const CClipboardCueChange change = g_clipboard->GetItem(0).GetCueChange();
              // Only the attribute and argument of the change are set; its times are not pasted.
              b.root.GetCueListManager()->GetCueList(1)->GetCue(0)->GetStream(0)->SetChange(
                  change.GetAttribute(), change.GetArgument());
          },
          nullptr},
         false,
         [cueLists](CMirrorBench& b)
         {
             CCueChange* change = cueLists(b)->GetCueList(1)->GetCue(0)->GetStream(0)->FindChange(utIris);
             // The verify expects an Iris change with argument 0.03 on B's first cue.
             if (!change || change->GetArgument() != CValue(0.03f))
             {
                 return ::testing::AssertionFailure() << "no Iris change of 0.03";
             }
             return ::testing::AssertionSuccess();
         }},
        {{"stack",
          [](CMirrorBench& b)
          {
              CopyOne(Scratch().SetStack(*b.root.GetStackListManager()->GetStackList(0)->GetStack(0)));
              // Pasted into S2, so the new stack lands after S2's one stack.
              b.root.GetStackListManager()->GetStackList(1)->PasteStack(g_clipboard->GetItem(0).GetStack());
          },
          nullptr},
         true,
         [stackLists](CMirrorBench& b)
         {
             CStackList* s2 = stackLists(b)->GetStackList(1);
             CStack* pasted = s2->GetStack(static_cast<int>(s2->GetCountStack()) - 1);
             return SameButLabel(ObjectXml(stackLists(b)->GetStackList(0)->GetStack(0)), ObjectXml(pasted),
                                 "Stack 1", pasted->GetLabel());
         }},
        {{"stack item",
          [](CMirrorBench& b)
          {
              CPrxStackList* s1 = b.root.GetStackListManager()->GetStackList(0);
              CopyOne(Scratch().SetStackItem(*s1->GetStack(0)->GetItem(0)));
              // Added as the last item of S1's second stack.
              s1->GetStack(1)->AddItem(g_clipboard->GetItem(0).GetStackItem());
          },
          nullptr},
         true,
         [stackLists](CMirrorBench& b)
         {
             CStack* stack = stackLists(b)->GetStackList(0)->GetStack(1);
             CStackItem* item = stack->GetItem(static_cast<int>(stack->GetCountItem()) - 1);
             // A stack item's label is its cue list, A in both, so the XML must match exactly.
             return SameButLabel(ObjectXml(stackLists(b)->GetStackList(0)->GetStack(0)->GetItem(0)),
                                 ObjectXml(item), "A", "A");
         }},
        {{"stack list",
          [](CMirrorBench& b)
          {
              CopyOne(Scratch().SetStackList(*b.root.GetStackListManager()->GetStackList(0)));
              // The new stack list is the last one and must match S1 but for its label.
              b.root.GetStackListManager()->PasteStackList({g_clipboard->GetItem(0).GetStackList()});
          },
          nullptr},
         true,
         [stackLists](CMirrorBench& b)
         {
             CStackList* pasted =
                 stackLists(b)->GetStackList(static_cast<int>(stackLists(b)->GetCountStackList()) - 1);
             return SameButLabel(ObjectXml(stackLists(b)->GetStackList(0)), ObjectXml(pasted), "S1",
                                 pasted->GetLabel());
         }},
    };
    CMirrorRoundTrip runner(check);
    // Every case gets a fresh bench, so no case sees another's paste.
    for (const SPasteCase& c : cases)
    {
        SCOPED_TRACE(c.row.name);
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench));
        // Undoable cases go through the round trip, and the verify runs on the redone state.
        if (c.undoable)
        {
            EXPECT_TRUE(runner.Run(bench, c.row));
        }
        else
        {
            // The change paste is run as it stands, then settled and checked without any undo.
            c.row.operation(bench);
            ASSERT_TRUE(bench.Settle());
            EXPECT_TRUE(check.Check(bench.root, bench.engine));
        }
        EXPECT_TRUE(c.verify(bench));
    }
}

// Two pastes before the engine has counted the first land in two objects,
// and the second undo step takes away only the second.
TEST_F(Clipboard, TwoPastesInOneFrameMakeTwoObjectsEachUndoneAlone)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CPrxGroupManager* groups = bench.root.GetGroupManager();
    CopyOne(Scratch().SetGroup(*groups->GetGroup(0)));
    const CClipboardGroup payload = g_clipboard->GetItem(0).GetGroup();
    // Both pastes are sent before any Settle, so the engine has not yet counted the first group.
    groups->PasteGroup({payload});
    groups->PasteGroup({payload});
    CPrxCueListManager* lists = bench.root.GetCueListManager();
    CopyOne(Scratch().SetCueList(*lists->GetCueList(1)));
    lists->PasteCueList({g_clipboard->GetItem(0).GetCueList()});
    lists->PasteCueList({g_clipboard->GetItem(0).GetCueList()});
    ASSERT_TRUE(bench.Settle());
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    CGroupManager* engineGroups = bench.engine.GetGroupManager();
    // Front, Back and the two pasted groups, at 2 and 3.
    ASSERT_EQ(4u, engineGroups->GetCountGroup());
    for (int g : {2, 3})
    {
        EXPECT_TRUE(SameButLabel(ObjectXml(engineGroups->GetGroup(0)), ObjectXml(engineGroups->GetGroup(g)),
                                 "Front", engineGroups->GetGroup(g)->GetLabel()))
            << g;
    }
    CCueListManager* engineLists = bench.engine.GetCueListManager();
    // A, B and two copies of B, each with B's two cues.
    ASSERT_EQ(4u, engineLists->GetCountCueList());
    EXPECT_EQ(2u, engineLists->GetCueList(2)->GetCountCue());
    EXPECT_EQ(2u, engineLists->GetCueList(3)->GetCountCue());
    const std::string secondGroup = engineGroups->GetGroup(3)->GetLabel();
    const std::string firstList = engineLists->GetCueList(2)->GetLabel();
    // The last step first: the second list goes, the first stays whole.
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    ASSERT_EQ(3u, engineLists->GetCountCueList());
    EXPECT_EQ(firstList, engineLists->GetCueList(2)->GetLabel());
    EXPECT_EQ(2u, engineLists->GetCueList(2)->GetCountCue());
    // These two undos take the first list and then the second group, which leaves three groups.
    bench.root.Undo();
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    // The groups: the second paste's step removed the second group only.
    ASSERT_EQ(3u, engineGroups->GetCountGroup());
    // The group left at index 2 is the first paste, not the second.
    EXPECT_NE(secondGroup, engineGroups->GetGroup(2)->GetLabel());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// A container changed behind the history's back: the paste's undo would
// remove another object, so the history refuses it and the show stays.
TEST_F(Clipboard, APasteIntoAContainerChangedFromOutsideIsNotUndone)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CPrxStackList* s1 = StackList(bench, 0);
    CopyOne(Scratch().SetStack(*s1->GetStack(1)));
    // The paste adds a third stack to S1, and its undo step is on the history.
    s1->PasteStack(g_clipboard->GetItem(0).GetStack());
    ASSERT_TRUE(bench.Settle());
    ASSERT_TRUE(bench.root.CanUndo());
    // An action list adds a stack to the same list.
    bench.engine.GetStackListManager()->GetStackList(0)->AddStack(-1, false);
    ASSERT_TRUE(bench.Settle());
    // The show is saved as text before the undo, to prove the undo changes nothing.
    const std::string outside = CMirrorRoundTrip::ShowXml(bench.engine);
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    // The refused step is dropped, so nothing is left to undo.
    EXPECT_FALSE(bench.root.CanUndo());
    EXPECT_EQ(outside, CMirrorRoundTrip::ShowXml(bench.engine));
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// The play view: item i to the i-th selected playback, as far as the shorter
// list goes; an item of another kind leaves its playback alone.
TEST_F(Clipboard, PlaybacksTakeTheItemsUpToTheShorterList)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CPrxPlaybackManager* playbacks = bench.root.GetPlaybackManager();
    const auto paste = [&](const std::vector<CPrxPlayback*>& selected)
    {
        // Stops at the shorter of the selection and the clipboard; an item of another kind is
        // skipped but still uses up its index.
        for (uint32_t i = 0; i < selected.size() && i < g_clipboard->GetCount(); ++i)
        {
            const CClipboardItem item = g_clipboard->GetItem(i);
            if (item.GetKind() == ckPlayback)
            {
                // Each applied item goes to the fader at the same index.
                item.GetPlayback().Apply(selected[i]);
            }
        }
    };
    // Four items (fader 0, a stack, faders 0 and 0) onto two faders.
    g_clipboard->Clear();
    g_clipboard->Append(Scratch().SetPlayback(*playbacks->GetPlayback(0, 0)));
    g_clipboard->Append(Scratch().SetStack(*StackList(bench, 0)->GetStack(0)));
    g_clipboard->Append(Scratch().SetPlayback(*playbacks->GetPlayback(0, 0)));
    g_clipboard->Append(Scratch().SetPlayback(*playbacks->GetPlayback(0, 0)));
    // Item 0 goes to fader 3 and item 1, a stack, to fader 4; items 2 and 3 have no fader left.
    paste({playbacks->GetPlayback(0, 3), playbacks->GetPlayback(0, 4)});
    ASSERT_TRUE(bench.Settle());
    CPlaybackManager* engine = bench.engine.GetPlaybackManager();
    EXPECT_EQ(pfGroup, engine->GetPlayback(0, 3)->GetFunction());
    EXPECT_EQ("Front", engine->GetPlayback(0, 3)->GetLabel());
    EXPECT_EQ(2u, engine->GetPlayback(0, 3)->GetBundle());
    EXPECT_EQ(pfNone, engine->GetPlayback(0, 4)->GetFunction()) << "the stack item leaves it alone";
    // Fader 5 was never selected and keeps no function.
    EXPECT_EQ(pfNone, engine->GetPlayback(0, 5)->GetFunction());
    // Three steps for the one applied item; undone, fader 3 is as before.
    for (int step = 0; step < 3; ++step)
    {
        ASSERT_TRUE(bench.root.CanUndo()) << step;
        bench.root.Undo();
    }
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(pfNone, engine->GetPlayback(0, 3)->GetFunction());
    EXPECT_EQ(0u, engine->GetPlayback(0, 3)->GetBundle());

    // Two items onto four faders: the last two stay as they were.
    g_clipboard->Clear();
    g_clipboard->Append(Scratch().SetPlayback(*playbacks->GetPlayback(0, 0)));
    g_clipboard->Append(Scratch().SetPlayback(*playbacks->GetPlayback(0, 0)));
    paste({playbacks->GetPlayback(0, 6), playbacks->GetPlayback(0, 7), playbacks->GetPlayback(0, 8),
           playbacks->GetPlayback(0, 9)});
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ("Front", engine->GetPlayback(0, 6)->GetLabel());
    EXPECT_EQ("Front", engine->GetPlayback(0, 7)->GetLabel());
    EXPECT_EQ(pfNone, engine->GetPlayback(0, 8)->GetFunction());
    EXPECT_EQ(pfNone, engine->GetPlayback(0, 9)->GetFunction());
    // Applied to a playback whose bundle is already the copy's: two steps.
    playbacks->GetPlayback(0, 10)->SetBundle(2);
    ASSERT_TRUE(bench.Settle());
    g_clipboard->GetItem(0).GetPlayback().Apply(playbacks->GetPlayback(0, 10));
    // The test expects Apply on null to add no step: the two undos that follow undo only the real
    // Apply.
    g_clipboard->GetItem(0).GetPlayback().Apply(nullptr);
    bench.root.Undo();
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    // Had the bundle's own step been undone too, the bundle would not still be 2.
    EXPECT_EQ(2u, engine->GetPlayback(0, 10)->GetBundle()) << "the bundle's own step is still there";
    EXPECT_EQ(pfNone, engine->GetPlayback(0, 10)->GetFunction());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// The stack editor takes the stack items among the clipboard's items, one
// batch each, and leaves the clipboard as it was.
TEST_F(Clipboard, TheStackEditorAddsTheStackItemsOfAMixedClipboard)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CPrxStackList* s1 = StackList(bench, 0);
    g_clipboard->Clear();
    g_clipboard->Append(Scratch().SetStack(*s1->GetStack(0)));
    g_clipboard->Append(Scratch().SetStackItem(*s1->GetStack(0)->GetItem(0)));
    g_clipboard->Append(Scratch().SetStackItem(*s1->GetStack(0)->GetItem(1)));
    // Walks the whole clipboard and adds only stack items, so the Stack item at index 0 is passed
    // over.
    const auto paste = [](CPrxStack* stack)
    {
        for (uint32_t i = 0; i < g_clipboard->GetCount(); ++i)
        {
            const CClipboardItem item = g_clipboard->GetItem(i);
            if (item.GetKind() == ckStackItem)
            {
                stack->AddItem(item.GetStackItem());
            }
        }
    };
    CPrxStack* target = StackList(bench, 1)->GetStack(0); // S2's stack starts A only
    bench.root.GetStackListManager()->GetStackList(1)->AddStack(false);
    ASSERT_TRUE(bench.Settle());
    // The stack just added to S2 has no items.
    CPrxStack* empty = StackList(bench, 1)->GetStack(1);
    paste(empty);
    ASSERT_TRUE(bench.Settle());
    CStack* engineStack = bench.engine.GetStackListManager()->GetStackList(1)->GetStack(1);
    ASSERT_EQ(2u, engineStack->GetCountItem());
    // The first added item is S1's first item, whose cue is 2.
    EXPECT_EQ(2, engineStack->GetItem(0)->GetCue());
    // Pasting does not take items from the clipboard; it still holds three, the stack in front.
    EXPECT_EQ(3u, g_clipboard->GetCount());
    EXPECT_TRUE(g_clipboard->FrontHasKind(ckStack));
    // A second paste elsewhere adds two more; the engine starts a list once
    // per stack, so into the same stack it adds none.
    paste(target);
    paste(empty);
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(2u, bench.engine.GetStackListManager()->GetStackList(1)->GetStack(0)->GetCountItem());
    EXPECT_EQ(2u, engineStack->GetCountItem());
    // One step per added item: two undos take the second paste's item away.
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(1u, bench.engine.GetStackListManager()->GetStackList(1)->GetStack(0)->GetCountItem());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// A copy that names what the engine has since deleted pastes as the engine
// takes such names: an unbound item, member or target; nothing else is lost.
TEST_F(Clipboard, ACopyNamingDeletedObjectsStillPastes)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    // All three copies are taken before anything is deleted.
    CClipboardItem stack;
    stack.SetStack(*StackList(bench, 0)->GetStack(0));
    CClipboardItem cue;
    cue.SetCue(*List(bench, 0)->GetCue(1));
    CClipboardItem group;
    group.SetGroup(*bench.root.GetGroupManager()->GetGroup(0));
    // Cue list B and fixture Dimmer02 go.
    bench.root.GetCueListManager()->RemoveCueLists({List(bench, 1)});
    bench.root.GetFixtureManager()->RemoveFixtures({bench.root.GetFixtureManager()->GetFixture(1)});
    ASSERT_TRUE(bench.Settle());
    StackList(bench, 1)->PasteStack(stack.GetStack());
    bench.root.GetGroupManager()->PasteGroup({group.GetGroup()});
    // A cue of A pasted into A, which makes a fourth cue.
    List(bench, 0)->PasteCues(cue.GetCue());
    ASSERT_TRUE(bench.Settle());
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    CStack* pasted = bench.engine.GetStackListManager()->GetStackList(1)->GetStack(1);
    ASSERT_NE(nullptr, pasted);
    // The stack keeps both items, and the one that named B is unbound.
    EXPECT_EQ(2u, pasted->GetCountItem());
    EXPECT_EQ(nullptr, pasted->GetItem(1)->GetCueList()) << "B is gone";
    EXPECT_NE(nullptr, pasted->GetItem(0)->GetCueList());
    CGroupManager* groups = bench.engine.GetGroupManager();
    // The pasted group still has two members, though Dimmer02 is gone.
    EXPECT_EQ(2u, groups->GetGroup(static_cast<int>(groups->GetCountGroup()) - 1)->GetCountMember());
    EXPECT_EQ(4u, bench.engine.GetCueListManager()->GetCueList(0)->GetCountCue());
    // Three undos, one per paste; the deletions before them stay.
    for (int step = 0; step < 3; ++step)
    {
        bench.root.Undo();
    }
    ASSERT_TRUE(bench.Settle());
    // S2 is back to its one stack and A to three cues.
    EXPECT_EQ(1u, bench.engine.GetStackListManager()->GetStackList(1)->GetCountStack());
    EXPECT_EQ(3u, bench.engine.GetCueListManager()->GetCueList(0)->GetCountCue());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// The copy keeps the personality as text: a manufacturer inserted into the
// library mirror between copy and paste (the engine's notice 163) shifts
// the mirror's manufacturers, and the paste still reads nothing freed.
TEST_F(Clipboard, FixturesPasteAfterAManufacturerWasInserted)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CPrxFixtureManager* patch = bench.root.GetFixtureManager();
    g_clipboard->Clear();
    // A fixture, a group and another fixture, so the paste has to pass over a kind it does not
    // take.
    g_clipboard->Append(Scratch().SetFixture(*patch->GetFixture(0)));
    g_clipboard->Append(Scratch().SetGroup(*bench.root.GetGroupManager()->GetGroup(0)));
    g_clipboard->Append(Scratch().SetFixture(*patch->GetFixture(40)));
    const std::string dimmer = patch->GetFixture(0)->PeekPersRef().GetText();
    const std::string spot = patch->GetFixture(40)->PeekPersRef().GetText();
    // Room in the patch, which holds 48 at most.
    CFixtureManager* engine = bench.engine.GetFixtureManager();
    // Room for two: the patch goes from 48 to 45.
    for (int i = 0; i < 3; ++i)
    {
        engine->DeleteFixture(engine->GetFixture(static_cast<int>(engine->GetCountFixture()) - 1));
    }
    ASSERT_TRUE(bench.Settle());
    const uint32_t manufacturers = bench.root.GetPersManager()->GetCountManufacturer();
    // Added through the proxy and settled, so the mirror's manufacturers have shifted before the
    // paste.
    bench.root.GetPersManager()->AddManufacturer();
    ASSERT_TRUE(bench.Settle());
    ASSERT_EQ(manufacturers + 1, bench.root.GetPersManager()->GetCountManufacturer());
    patch->PasteFixtures(*g_clipboard);
    ASSERT_TRUE(bench.Settle());
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    // 45 plus the two fixtures makes 47; the group added none.
    ASSERT_EQ(47u, patch->GetCountFixture()) << "the group item is passed over";
    // The copies land at 45 and 46 in clipboard order and keep their personality text.
    EXPECT_EQ(dimmer, patch->GetFixture(45)->PeekPersRef().GetText());
    EXPECT_EQ(spot, patch->GetFixture(46)->PeekPersRef().GetText());
    // One step removes both.
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    // A single undo takes both fixtures back out.
    EXPECT_EQ(45u, patch->GetCountFixture());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// Pasting ten lists of 20 cues over 48 targets is one batch and settles
// within its budget.
TEST_F(Clipboard, TenLargeCueListsPasteInOneBatchWithinTheBudget)
{
    CMirrorBench bench(CueMirrorIdleShow());
    for (int l = 0; l < 10; ++l)
    {
        // Ten lists, each of 20 cues over 48 targets with one attribute.
        BuildCueList(bench.engine, "List " + std::to_string(l + 1), 48, 20, {utDimmer});
    }
    ASSERT_TRUE(bench.Start(2000));
    CPrxCueListManager* lists = bench.root.GetCueListManager();
    ASSERT_EQ(10u, lists->GetCountCueList());
    g_clipboard->Clear();
    for (uint32_t l = 0; l < 10; ++l)
    {
        g_clipboard->Append(Scratch().SetCueList(*lists->GetCueList(l)));
    }
    // The payloads are gathered first and handed to one PasteCueList call.
    std::vector<CClipboardCueList> payloads;
    for (uint32_t i = 0; i < g_clipboard->GetCount(); ++i)
    {
        payloads.push_back(g_clipboard->GetItem(i).GetCueList());
    }
    const SMirrorCounters before = bench.counters;
    // Outgoing messages are counted right after the call, before any Settle.
    lists->PasteCueList(payloads);
    bench.CountOutgoing();
    EXPECT_EQ(1u, bench.counters.out.batches - before.out.batches);
    // The batch itself: per list its Add, 4 settings, 48 targets and per cue
    // the Add, 6 settings, and per change an Add and 3 times: 10 * (53 + 20 *
    // (7 + 48 * 4)) = 40330. Then the mirror of 9600 new changes, each
    // noticed, asked for and answered at about 15 messages, and the lists'
    // and cues' own.
    const uint64_t budget = 40330 + 9600 * 15 + 5000;
    ASSERT_TRUE(bench.Settle(2000, budget));
    std::printf("pasting 10 lists of 20 cues x 48 targets: %llu messages in %d frames (budget %llu)\n",
                static_cast<unsigned long long>(bench.lastSettleMessages), bench.lastSettleFrames,
                static_cast<unsigned long long>(budget));
    // Ten source lists plus ten pasted.
    ASSERT_EQ(20u, lists->GetCountCueList());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// The programmer screen: the copied streams are dealt out to the selected
// fixtures in turn; a clipboard holding anything else pastes nothing.
TEST_F(Clipboard, ProgrammerValuesAreDealtOutToTheSelection)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CPrxFixtureManager* patch = bench.root.GetFixtureManager();
    CPrxSelectionFixture* selection = bench.root.GetSelectionFixture();
    CPrxProgrammer* programmer = bench.root.GetProgrammer();
    const float values[] = {0.5f, 0.25f};
    // Each fixture is selected alone and given its own dimmer value: fixture 0 gets 0.5, fixture 1
    // gets 0.25.
    for (uint32_t f = 0; f < 2; ++f)
    {
        selection->SelectList({patch->GetFixture(f)});
        ASSERT_TRUE(bench.Settle());
        programmer->SetValue(utDimmer, CValue(values[f]));
        ASSERT_TRUE(bench.Settle());
    }
    selection->SelectList({patch->GetFixture(0), patch->GetFixture(1)});
    ASSERT_TRUE(bench.Settle());
    g_clipboard->Clear();
    // One item per selected fixture that has a programmer stream, so two items in selection order.
    for (CPrxFixtureSub* entry : selection->GetFixtureSubs())
    {
        if (CPrxProgrammerStream* stream = programmer->FindStream(entry))
        {
            g_clipboard->Append(Scratch().SetCueStream(*stream));
        }
    }
    ASSERT_EQ(2u, g_clipboard->GetCount());
    const CClipboardCueStream first = g_clipboard->GetItem(0).GetCueStream();
    EXPECT_EQ("Dimmer01", first.GetTargetLabel());
    ASSERT_EQ(1u, first.GetCountChange());
    // A programmer value carries no times, so delay and fade-out come out as zero.
    EXPECT_EQ(0.0, first.GetChange(0).GetDelay().GetSeconds());
    EXPECT_EQ(0.0, first.GetChange(0).GetFadeOut().GetSeconds());
    // Change 5 is past the one change there, so it reads with the unknown attribute.
    EXPECT_EQ(CClipboardCueChange::kUnknownAttribute, first.GetChange(5).GetAttribute());

    // Three selected fixtures take items 0, 1 and 0.
    selection->SelectList({patch->GetFixture(2), patch->GetFixture(3), patch->GetFixture(4)});
    ASSERT_TRUE(bench.Settle());
    std::vector<CClipboardCueStream> dealt;
    // Three slots dealt from two items wrap round: 0, 1, 0.
    ASSERT_TRUE(g_clipboard->DealCueStreams(selection->GetCount(), dealt));
    programmer->PasteStreams(dealt);
    ASSERT_TRUE(bench.Settle());
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    const float expected[] = {0.5f, 0.25f, 0.5f};
    for (uint32_t f = 0; f < 3; ++f)
    {
        CPrxProgrammerStream* stream = programmer->FindStream(patch->GetFixture(2 + f));
        ASSERT_NE(nullptr, stream) << f;
        ASSERT_EQ(1u, stream->GetCountChange());
        // Fixtures 2, 3 and 4 get 0.5, 0.25 and 0.5.
        EXPECT_FLOAT_EQ(expected[f], stream->GetChange(0)->GetValue().GetFloat()) << f;
    }
    // A group item among them: nothing at all.
    g_clipboard->Append(Scratch().SetGroup(*bench.root.GetGroupManager()->GetGroup(0)));
    // One item that is not a stream fails the whole deal.
    EXPECT_FALSE(g_clipboard->DealCueStreams(3, dealt));
    // Size 3 is the vector from the deal above, untouched by the failed call.
    EXPECT_EQ(3u, dealt.size()) << "left as it was";
    CPrxClipboard empty;
    // An empty clipboard also deals nothing.
    EXPECT_FALSE(empty.DealCueStreams(3, dealt));
}

// The personality kinds are built and read through the item like the rest.
TEST_F(Clipboard, PersonalityItemsHoldWhatTheirPayloadsHold)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CPrxPersManufacturer* generic = bench.root.GetPersManager()->FindManufacturer("Generic");
    ASSERT_NE(nullptr, generic);
    CPrxPersModel* spot = generic->FindModel("Spot");
    ASSERT_NE(nullptr, spot);
    ASSERT_LT(0u, spot->GetCountMode());
    CPrxPersWheel* withSlots = nullptr;
    CPrxPersWheel* withRanges = nullptr;
    // Picks the first wheel with slots and the first with ranges; both may be the same wheel.
    for (uint32_t w = 0; w < spot->GetCountWheel(); ++w)
    {
        CPrxPersWheel* wheel = spot->GetWheelByIndex(w);
        withSlots = !withSlots && wheel->GetCountSlot() > 0 ? wheel : withSlots;
        withRanges = !withRanges && wheel->GetCountRange() > 0 ? wheel : withRanges;
    }
    ASSERT_NE(nullptr, withSlots);
    ASSERT_NE(nullptr, withRanges);

    CClipboardItem item;
    // Equal alone is not enough: two empty batches would pass, so the batch must also hold at
    // least one macro.
    const auto same = [](const CMacroList& a, const CMacroList& b) { return a == b && a.GetCount() > 0; };
    CClipboardPersManufacturer manufacturer;
    manufacturer.Set(*generic);
    CMacroList a, b;
    // A payload set directly and one built through the item must emit the same batch at the same
    // indexes.
    manufacturer.Apply(a, 2);
    item.SetPersManufacturer(*generic).GetPersManufacturer().Apply(b, 2);
    EXPECT_EQ(ckPersManufacturer, item.GetKind());
    EXPECT_TRUE(same(a, b));

    CClipboardPersModel model;
    model.Set(*spot);
    CMacroList c, d;
    model.Apply(c, 2, 3);
    item.SetPersModel(*spot).GetPersModel().Apply(d, 2, 3);
    EXPECT_EQ(ckPersModel, item.GetKind());
    EXPECT_TRUE(same(c, d));

    CClipboardPersMode mode;
    mode.Set(*spot->GetMode(0));
    CMacroList e, f;
    mode.Apply(e, 2, 3, 4);
    item.SetPersMode(*spot->GetMode(0)).GetPersMode().Apply(f, 2, 3, 4);
    EXPECT_EQ(ckPersMode, item.GetKind());
    EXPECT_TRUE(same(e, f));

    CClipboardPersSub cell;
    cell.Set(*spot);
    CMacroList g, h;
    cell.ApplyModel(g, 2, 3, 4);
    item.SetPersSub(*spot).GetPersSub().ApplyModel(h, 2, 3, 4);
    EXPECT_EQ(ckPersSub, item.GetKind());
    // Plain equality here, with no need for the batch to hold anything.
    EXPECT_TRUE(g == h);

    CClipboardPersWheel wheel;
    wheel.Set(*withSlots);
    CMacroList i, j;
    wheel.ApplyModel(i, 2, 3, 4);
    item.SetPersWheel(*withSlots).GetPersWheel().ApplyModel(j, 2, 3, 4);
    EXPECT_EQ(ckPersWheel, item.GetKind());
    EXPECT_TRUE(same(i, j));

    CClipboardPersSlot slot;
    slot.Set(*withSlots->GetSlot(0));
    CMacroList k, l;
    slot.ApplyModel(k, 2, 3, 4, 5);
    item.SetPersSlot(*withSlots->GetSlot(0)).GetPersSlot().ApplyModel(l, 2, 3, 4, 5);
    EXPECT_EQ(ckPersSlot, item.GetKind());
    EXPECT_TRUE(same(k, l));

    CClipboardPersRange range;
    range.Set(*withRanges->GetRange(0));
    CMacroList m, n;
    range.ApplyModel(m, 2, 3, 4, 5);
    // Copied straight after building the range, before the item is rebuilt.
    const CClipboardItem kept(item.SetPersRange(*withRanges->GetRange(0)));
    item.GetPersRange().ApplyModel(n, 2, 3, 4, 5);
    EXPECT_EQ(ckPersRange, item.GetKind());
    EXPECT_TRUE(same(m, n));
    // A copy keeps its kind and payloads when the item is built again.
    item.SetPersModel(*spot);
    EXPECT_EQ(ckPersRange, kept.GetKind());
    CMacroList o;
    kept.GetPersRange().ApplyModel(o, 2, 3, 4, 5);
    EXPECT_TRUE(same(m, o));
}

// The show saved after a paste scenario loads again as it was saved.
TEST_F(Clipboard, AShowSavedAfterPastingReloadsUnchanged)
{
    CTempFolder folder;
    const boost::filesystem::path path = folder.Path() / "pasted.xml";
    std::string saved;
    {
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench));
        g_clipboard->Clear();
        g_clipboard->Append(Scratch().SetCueList(*List(bench, 0)));
        g_clipboard->Append(Scratch().SetStackList(*StackList(bench, 0)));
        g_clipboard->Append(Scratch().SetGroup(*bench.root.GetGroupManager()->GetGroup(0)));
        // Each paste reads its own clipboard index: the list, the stack list and the group.
        bench.root.GetCueListManager()->PasteCueList({g_clipboard->GetItem(0).GetCueList()});
        bench.root.GetStackListManager()->PasteStackList({g_clipboard->GetItem(1).GetStackList()});
        bench.root.GetGroupManager()->PasteGroup({g_clipboard->GetItem(2).GetGroup()});
        // Cue 1 of the copied A goes into B, from the payload and not from the live list.
        List(bench, 1)->PasteCues(g_clipboard->GetItem(0).GetCueList().GetCue(1));
        ASSERT_TRUE(bench.Settle());
        ASSERT_TRUE(check.Check(bench.root, bench.engine));
        // Saved to the temp file, and the show is also kept as XML to compare with after the
        // reload.
        bench.engine.GetFileManager()->SaveAs(path);
        saved = CMirrorRoundTrip::ShowXml(bench.engine);
    }
    CMirrorBench reloaded(path);
    ASSERT_TRUE(reloaded.Start());
    EXPECT_TRUE(check.Check(reloaded.root, reloaded.engine));
    EXPECT_EQ(saved, CMirrorRoundTrip::ShowXml(reloaded.engine));
    // A, B and the pasted list; S1, S2 and the pasted stack list.
    EXPECT_EQ(3u, reloaded.engine.GetCueListManager()->GetCountCueList());
    EXPECT_EQ(3u, reloaded.engine.GetStackListManager()->GetCountStackList());
}

// Copy, paste and cut among the edits of the cue, group and history steps,
// on a show that has something of every kind to copy.
TEST_F(Clipboard, SoakOfClipboardStepsKeepsTheMirrorEqual)
{
    CMirrorSoak soak;
    soak.AddHistorySteps();
    AddCueSoakSteps(soak);
    AddPlaybackSoakSteps(soak);
    // Weighed five times over, so that the clipboard's steps come up often.
    for (int i = 0; i < 5; ++i)
    {
        AddClipboardSoakSteps(soak);
    }
    // Two seeds, each on a fresh bench started from the same sources.
    for (uint32_t seed : {CMirrorSoak::Seed(3u), CMirrorSoak::Seed(4u)})
    {
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench));
        EXPECT_TRUE(soak.Run(bench, check, 60, seed)) << seed;
    }
}

// The personality of a fixture mirrored before its library: the copy keeps
// the group the engine named, and the paste sends it back so.
TEST(ClipboardFixture, AFixtureCopiedBeforeItsLibraryIsMirroredKeepsItsGroup)
{
    struct SRow
    {
        const char* text;
        bool user;
    };
    // The first personality is marked as the user's, the second is not.
    const SRow rows[] = {{"\"Mine\" \"Spot\" \"-\"", true}, {"\"Acme\" \"Spot\" \"-\"", false}};
    CProxyRootBench bench;
    // With no engine, the bench delivers a fixture count of two, then each fixture's personality
    // text with its user flag as the second value.
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::FixtureManager, TCmdCommand::GetCount, CValue(2u)));
    for (int i = 0; i < 2; ++i)
    {
        CMacro personality = CProxyRootBench::Macro(TCmdClass::Fixture, TCmdCommand::ccGetPersonality,
                                                    CValue(rows[i].text), i);
        personality.SetSecondValue(CValue(rows[i].user));
        bench.Deliver(personality);
    }
    // Clears what the root has sent so far, so the later Sent holds only the paste.
    bench.Sent();
    bench.ForgetRequests();
    CPrxFixtureManager* patch = bench.root.GetFixtureManager();
    ASSERT_NE(nullptr, g_clipboard);
    g_clipboard->Clear();
    for (uint32_t i = 0; i < 2; ++i)
    {
        const CPrxFixture* fixture = patch->GetFixture(i);
        ASSERT_NE(nullptr, fixture);
        // No library is mirrored, so the personality reference has no manufacturer.
        ASSERT_EQ(nullptr, fixture->PeekPersRef().GetManufacturer()) << "no library mirrored";
        CClipboardItem item;
        item.SetFixture(*fixture);
        // The item keeps the text and the user flag just as delivered.
        EXPECT_EQ(rows[i].text, item.GetFixture().GetPersRefText());
        EXPECT_EQ(rows[i].user, item.GetFixture().GetPersRefUser()) << rows[i].text;
        g_clipboard->Append(item);
    }
    patch->PasteFixtures(*g_clipboard);
    const std::vector<CMacro> sent = CProxyRootBench::Macros(bench.Sent());
    std::vector<std::string> adds;
    for (const CMacro& macro : sent)
    {
        // Only the fixture manager's Add macros are kept, each as its first index and its text.
        if (macro.GetClassId() == TCmdClass::FixtureManager && macro.GetCommand() == TCmdCommand::Add)
        {
            adds.push_back(std::to_string(macro.GetIndex1()) + " " + macro.GetValue().GetText());
        }
    }
    // The expected pairs carry the user flag as the first index: 1 for the user's row, 0 for the
    // other.
    EXPECT_EQ(std::vector<std::string>({std::string("1 ") + rows[0].text, std::string("0 ") + rows[1].text}),
              adds);
}
