/*
 * Tests CActionListManager: how it names, orders, finds and removes action lists by source, routes
 * fired triggers and time steps into them, and writes and reads them as actionlist elements of a
 * map document. The fixture wires recording selection, programmer, MIDI and playback parts into
 * the manager, so tasks leave entries in a shared log. BuildShow fills a manager with lists that
 * reach most trigger sources, task kinds and argument types. Its written form is compared byte for
 * byte with a golden XML file, which must also read back into identical text. Copies, unbinding
 * and awkward text are checked by the same write-and-compare path.
 */
#include "engine/actions/ActionListManager.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionList.h"
#include "engine/actions/ActionListMidi.h"
#include "engine/actions/ActionTaskPlayback.h"
#include "engine/actions/ActionTaskSelection.h"
#include "engine/actions/ActionTaskSpecial.h"
#include "engine/actions/ActionTrigger.h"
#include "support/ActionTestSupport.h"
#include "util/XmlFile.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// The expected map text; WritesTheGoldenFile and TheGoldenFileReadsBackUnchanged compare against
// it byte for byte.
const std::string kGoldenFile = std::string(TAVRIK_TEST_DATA) + "/actions/ActionLists.xml";

// Binary mode keeps line endings untranslated so the comparison stays exact; a file that cannot be
// opened yields an empty string, which TheGoldenFileReadsBackUnchanged guards against.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tags an unsigned number as vtPlayState, so the task argument is a play state rather than a plain
// unsigned value.
CValue PlayState(uint32_t state)
{
    CValue value(state);
    value.SetType(vtPlayState);
    return value;
}

CActionTrigger Trigger(uint32_t value, uint32_t specifier)
{
    CActionTrigger trigger(value);
    trigger.SetSpecifier(specifier);
    return trigger;
}

class ActionListManager : public ::testing::Test
{
protected:
    // Only the selection (fourth), programmer (seventh), MIDI (eighth) and playback (eleventh)
    // slots get recorders; every other slot is null, so only tasks reaching these four parts leave
    // traces.
    ActionListManager()
        : manager(nullptr, nullptr, nullptr, &selection, nullptr, nullptr, &programmer, &midi, nullptr,
                  nullptr, &playbacks, nullptr)
    {
        // TinyXML's whitespace condensing is a process-wide setting; turning it off keeps tabs and
        // repeated spaces in parsed text, so labels and argument texts round-trip exactly.
        TiXmlBase::SetCondenseWhiteSpace(false);
    }

    // The lists written into a map element, as the map file holds them.
    static std::string Written(CActionListManager& lists)
    {
        TiXmlDocument document;
        document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
        TiXmlElement map("midimap");
        map.SetAttribute("label", "Test");
        // WriteXml must run before InsertEndChild, because TinyXML inserts a copy of map and
        // anything added to map afterwards would not reach the document.
        lists.WriteXml(&map);
        document.InsertEndChild(map);
        TiXmlPrinter printer;
        document.Accept(&printer);
        // The printer's indentation and line breaks are part of the compared text, so the golden
        // file has to use the same layout.
        return printer.CStr();
    }

    static void ReadAll(CActionListManager& lists, const std::string& text)
    {
        TiXmlDocument document;
        std::string error;
        // ASSERT_TRUE inside a void helper only returns from the helper; the calling test goes on,
        // so a parse failure shows as this message followed by later mismatches.
        ASSERT_TRUE(ParseXmlText(text, document, &error)) << error;
        // Only actionlist children of the root are handed to the manager, in document order; any
        // other element is skipped here rather than by ReadXml.
        for (const TiXmlElement* child = document.RootElement()->FirstChildElement("actionlist"); child;
             child = child->NextSiblingElement("actionlist"))
        {
            lists.ReadXml(child);
        }
    }

    CAction* AddAction(CActionList* list, const std::string& label, const CActionTrigger& trigger)
    {
        CAction* action = list->AppendAction(false);
        action->SetLabel(label);
        action->SetTrigger(trigger, false);
        return action;
    }

    CActionTaskPlayback* AddPlayback(CAction* action, uint32_t type, uint32_t feature, uint32_t function)
    {
        // The caller must pass a type that creates a CActionTaskPlayback, because this static_cast
        // is not checked.
        auto* task = static_cast<CActionTaskPlayback*>(action->AddTask(type, false));
        task->SetFeature(feature);
        task->SetFunction(function);
        return task;
    }

    CActionTaskSpecial* AddSpecial(CAction* action, uint32_t feature, uint32_t function)
    {
        auto* task = static_cast<CActionTaskSpecial*>(action->AddTask(tkSpecial, false));
        task->SetFeature(feature);
        task->SetFunction(function);
        return task;
    }

    // One list of every source that holds triggers, with every task kind,
    // feature family and argument kind.
    void BuildShow(CActionListManager& lists)
    {
        // CreateList returns the base type; asMidi lists are CActionListMidi, which SetChannel
        // needs.
        CActionListMidi* pads = static_cast<CActionListMidi*>(lists.CreateList(asMidi, false));
        // The ampersand and angle brackets must be escaped on write and restored on read.
        pads->SetLabel("Pads & Faders <APC40>");
        pads->SetChannel(1);
        CActionTrigger fader(CMidiMessage(mmControlChange, 1, 48));
        fader.SetSpecifier(tsChange);
        CAction* level = AddAction(pads, "Fader 1", fader);
        // The fader's five tasks use the first type of each range and offsets into it, with
        // control, encoder, toggle, inverted control and unknown functions.
        AddPlayback(level, 0, pbfLevelPrimair, tfControl);
        AddPlayback(level, tkPlaybackDirectFaderFirst + 4, pbfLevelSecundair, tfEncoder);
        CActionTaskPlayback* toggle =
            AddPlayback(level, tkPlaybackDirectFaderFirst, pbfLevelPrimair, tfToggle);
        // Argument slots 0 and 1 hold the two toggle values.
        toggle->SetArgument(0, CValue(0.0f));
        toggle->SetArgument(1, CValue(0.75f));
        AddPlayback(level, tkPlaybackDirectGlobalFirst + 2, pbfLevelTertiair, tfInvertedControl);
        AddPlayback(level, tkGlobalFog, pbfAttackReset, tfUnknown);

        CAction* button = AddAction(pads, "Button \"Go\"", CActionTrigger(CMidiMessage(mmNoteOn, 1, 53)));
        AddPlayback(button, tkPlaybackButtonFirst + 2, pbfButtonPrimair, tfControl);
        AddPlayback(button, tkPlaybackDirectButtonFirst + 63, pbfPlayState, tfSet)
            ->SetArgument(0, PlayState(5));
        AddPlayback(button, tkPlaybackButtonFirst, pbfBank, tfDecrement);
        // Task types are also given as bare numbers, not only as named range starts plus offsets.
        CActionTaskPlayback* bankToggle = AddPlayback(button, 23, pbfBank, tfToggle);
        bankToggle->SetArgument(0, CValue(1u));
        bankToggle->SetArgument(1, CValue(2u));
        // Colour and coordinate arguments add two more value kinds to the written output.
        AddPlayback(button, 12, pbfColourParameter1, tfSet)->SetArgument(0, CValue(CRgba(255, 128, 0, 255)));
        AddPlayback(button, 13, pbfCoordinateParameter1, tfSet)
            ->SetArgument(0, CValue(CCoordinate(0.5f, -0.5f)));
        // Unnamed features: the first as the empty name, the others by number.
        AddPlayback(button, 14, 11, tfControl);
        AddPlayback(button, 15, 12, tfControl);

        CAction* console = AddAction(pads, "Console", CActionTrigger(CMidiMessage(mmNoteOn, -1, 80)));
        // This action mixes a selection task, special tasks with float, unsigned and no arguments,
        // and a MIDI send whose arguments are a message and a number.
        static_cast<CActionTaskSelection*>(console->AddTask(tkSelection, false))->SetCommand(scHighlight);
        CActionTaskSpecial* master = AddSpecial(console, sfGrandMaster, tfToggle);
        master->SetArgument(0, CValue(1.0f));
        master->SetArgument(1, CValue(0.0f));
        AddSpecial(console, sfTempo, tfSet)->SetArgument(0, CValue(128u));
        AddSpecial(console, sfBlackout, tfInvertedControl);
        AddSpecial(console, sfProgrammerWheelFirst, tfEncoder);
        // 27 is a bare special feature number next to the named sf values.
        AddSpecial(console, 27, tfControl);
        CActionTask* send = console->AddTask(tkMidi, false);
        send->SetArgument(0, CValue(CMidiMessage(mmNoteOn, 1, 53)));
        send->SetArgument(1, CValue(64u));

        // The system list holds actions whose triggers are engine values with an explicit
        // specifier rather than MIDI messages.
        CActionList* feedback = lists.CreateList(asSystem, false);
        CAction* led = AddAction(feedback, "LED 1", Trigger(afDirectButtonState, tsChange));
        CActionTask* launchpad = led->AddTask(tkMidi, false);
        // A MIDI task with the tfControlLaunchpad function and a message argument.
        launchpad->SetFunction(tfControlLaunchpad);
        launchpad->SetArgument(0, CValue(CMidiMessage(mmNoteOn, 0, 0)));
        CAction* ring = AddAction(feedback, "Ring", Trigger(afDirectFaderLevelSec + 2, tsChange));
        CActionTask* encoder = ring->AddTask(tkMidi, false);
        encoder->SetFunction(tfEncoder);
        encoder->SetArgument(0, CValue(CMidiMessage(mmControlChange, 0, 16)));
        AddAction(feedback, "Load mode", Trigger(afLoadActive, tsChange));
        // A bare trigger number instead of a named af value.
        AddAction(feedback, "Numbered", Trigger(5000, tsUp));
        // The startup action carries a bool argument and, on the next task, an argument only in
        // slot 1.
        CAction* startup = AddAction(feedback, "Start", Trigger(afStartup, tsDown));
        AddSpecial(startup, sfTempoBreak, tfSet)->SetArgument(0, CValue(false));
        // A lone second argument keeps its place.
        AddSpecial(startup, sfProgrammerPage, tfToggle)->SetArgument(1, CValue(4u));

        // The timer, schedule and keyboard lists cover the time, clock and unknown trigger types.
        CActionList* timer = lists.CreateList(asTimer, false);
        CActionTrigger at;
        at.SetType(ttTime);
        CTimeValue time;
        time.SetHours(24);
        time.SetMinutes(30);
        time.SetWholeSeconds(0);
        at.SetTime(time);
        AddAction(timer, "Every half hour", at);
        CActionList* schedule = lists.CreateList(asSchedular, false);
        CActionTrigger on;
        on.SetType(ttClock);
        on.SetDate(CDate(2006, 12, 31));
        // time is reused for the clock trigger after SetTime, so the golden text relies on the
        // timer trigger keeping its own copy of the earlier values.
        time.SetHours(23);
        time.SetMinutes(59);
        time.SetWholeSeconds(60);
        on.SetTime(time);
        AddAction(schedule, "New year", on);
        CActionList* keys = lists.CreateList(asKeyboard, false);
        CActionTrigger any;
        any.SetType(ttUnknown);
        AddAction(keys, "Any key", any);
    }

    ActionLog log;
    CRecordingPlaybackManager playbacks{log};
    CRecordingSelection selection{log};
    CRecordingProgrammer programmer{log};
    CRecordingMidiManager midi;
    // Declared after the recorders so they are built before the constructor takes their addresses
    // and outlive the manager.
    CActionListManager manager;
};
} // namespace

TEST_F(ActionListManager, ListsAreLabelledBySourceWithTheFirstFreeNumber)
{
    EXPECT_EQ("MIDI 01", manager.CreateList(asMidi, false)->GetLabel());
    EXPECT_EQ("MIDI 02", manager.CreateList(asMidi, false)->GetLabel());
    manager.CreateList(asTimer, false);
    CActionList* second = manager.CreateList(asTimer, false);
    manager.CreateList(asTimer, false);
    // Timer 01 to 03 exist; removing Timer 02 frees that number, so the next timer list takes 02
    // rather than 04.
    manager.RemoveList(second);
    EXPECT_EQ("Timer 02", manager.CreateList(asTimer, false)->GetLabel());
    // An unknown or out-of-range source creates no list and returns null.
    EXPECT_EQ(nullptr, manager.CreateList(asUnknown, false));
    EXPECT_EQ(nullptr, manager.CreateList(static_cast<ActionSource>(40), false));
    // An empty base name falls back to List, numbered like the others.
    EXPECT_EQ("List 01", manager.MakeListLabel(""));
    // FindList ignores case; the dynamic_cast checks the concrete type, so the Timer 01 list found
    // next is not a MIDI list.
    EXPECT_NE(nullptr, dynamic_cast<CActionListMidi*>(manager.FindList("midi 01")));
    EXPECT_EQ(nullptr, dynamic_cast<CActionListMidi*>(manager.FindList("timer 01")));
}

TEST_F(ActionListManager, ListsBySource)
{
    CActionList* a = manager.CreateList(asSystem, false);
    CActionList* b = manager.CreateList(asMidi, false);
    // The extra argument inserts at manager index 0, ahead of a.
    CActionList* c = manager.CreateList(asSystem, 0, false);
    EXPECT_EQ(0, manager.IndexOfList(c));
    EXPECT_EQ(2u, manager.CountListsOfSource(asSystem));
    // Per-source indices follow manager order, so c comes before a.
    EXPECT_EQ(c, manager.GetListOfSource(asSystem, 0));
    EXPECT_EQ(a, manager.GetListOfSource(asSystem, 1));
    EXPECT_EQ(nullptr, manager.GetListOfSource(asSystem, 2));
    // b is the only MIDI list, so its per-source index is 0 while its manager index is 2.
    EXPECT_EQ(0, manager.IndexOfListInSource(b));
    EXPECT_EQ(1, manager.IndexOfListInSource(a));
    EXPECT_EQ(-1, manager.IndexOfListInSource(nullptr));
    EXPECT_EQ(1, a->IndexInManager());
    // Three lists exist, so index 3 is out of range and yields null.
    EXPECT_EQ(nullptr, manager.GetList(3));
    CAction* action = a->AppendAction(false);
    EXPECT_TRUE(manager.HasAction(action));
    // An action in a list the manager does not own is not reported.
    CActionList loose(nullptr, asSystem, CActionLinks());
    EXPECT_FALSE(manager.HasAction(loose.AppendAction(false)));
}

TEST_F(ActionListManager, MovingAndTheChangedFlag)
{
    CActionList* a = manager.CreateList(asSystem, true);
    CActionList* b = manager.CreateList(asMidi, true);
    manager.SetModified(false);
    // a is first, b is last, +2 overshoots and null names no list, so none of these four moves
    // marks the manager modified.
    manager.MoveList(a, -1);
    manager.MoveList(b, 1);
    manager.MoveList(a, 2);
    manager.MoveList(nullptr, 1);
    EXPECT_FALSE(manager.IsModified());
    // b moves from index 1 to 0, a real move that sets the flag.
    manager.MoveList(b, -1);
    EXPECT_EQ(b, manager.GetList(0));
    EXPECT_TRUE(manager.IsModified());
    manager.SetModified(false);
    // A change inside one list shows through the manager's flag.
    a->SetLabel("changed");
    EXPECT_TRUE(manager.IsModified());
    // Clearing the manager's flag clears its lists' flags too.
    manager.SetModified(false);
    EXPECT_FALSE(a->IsModified());
    manager.RemoveAllLists();
    manager.SetModified(false);
    // Removing from an already empty manager still marks it modified.
    manager.RemoveAllLists();
    EXPECT_TRUE(manager.IsModified());
}

TEST_F(ActionListManager, FiresOnlyIntoListsOfTheSourceInOrder)
{
    CActionList* first = manager.CreateList(asSystem, false);
    manager.CreateList(asMidi, false);
    CActionList* second = manager.CreateList(asSystem, false);
    const CActionTrigger blackout = Trigger(afBlackout, tsChange);
    static_cast<CActionTaskSelection*>(AddAction(first, "a", blackout)->AddTask(tkSelection, false))
        ->SetCommand(scAll);
    static_cast<CActionTaskSelection*>(AddAction(second, "b", blackout)->AddTask(tkSelection, false))
        ->SetCommand(scClear);
    // The MIDI list has no actions and no GPI list exists, so both fires run nothing.
    manager.FireTrigger(asMidi, blackout, CValue(true));
    manager.FireTrigger(asGpi, blackout, CValue(true));
    EXPECT_TRUE(log.empty());
    // Both system lists run in manager order, skipping the MIDI list between them.
    manager.FireTrigger(asSystem, blackout, CValue(true));
    EXPECT_EQ((ActionLog{"SelectAll", "Clear"}), log);
}

TEST_F(ActionListManager, AdvanceStepsEveryAction)
{
    CActionList* list = manager.CreateList(asSystem, false);
    CAction* action = AddAction(list, "a", Trigger(afStartup, tsDown));
    // Firing flashes the action even though it has no tasks.
    manager.FireTrigger(asSystem, Trigger(afStartup, tsDown), CValue(1.0f));
    EXPECT_TRUE(action->IsFlashing());
    // Ten steps of 0.025 add up to 0.25 seconds, by which time the flash has ended.
    for (int tick = 0; tick < 10; ++tick)
    {
        manager.Advance(0.025f);
    }
    EXPECT_FALSE(action->IsFlashing());
}

TEST_F(ActionListManager, UnbindDropsTheListsAndTheLinks)
{
    CActionList* list = manager.CreateList(asSystem, false);
    AddAction(list, "a", Trigger(afStartup, tsDown))->AddTask(tkSelection, false);
    // Unbind removes every list; the fire and advance that follow run on an empty manager.
    manager.Unbind();
    EXPECT_EQ(0u, manager.GetCountList());
    manager.FireTrigger(asSystem, Trigger(afStartup, tsDown), CValue(1.0f));
    manager.Advance(0.025f);
    // Lists made afterwards reach no engine part.
    CActionList* late = manager.CreateList(asSystem, false);
    auto* task = static_cast<CActionTaskSelection*>(
        AddAction(late, "b", Trigger(afStartup, tsDown))->AddTask(tkSelection, false));
    task->SetCommand(scAll);
    // Nothing is logged: after Unbind the task in the new list does not reach the selection
    // recorder.
    manager.FireTrigger(asSystem, Trigger(afStartup, tsDown), CValue(1.0f));
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionListManager, ElementsWithoutAKnownSourceMakeNoList)
{
    // Missing, unrecognised and unknown sources are skipped; the lower-case gpi is accepted.
    ReadAll(manager, "<midimap><actionlist label=\"x\"/><actionlist source=\"Nowhere\"/>"
                     "<actionlist source=\"unknown\"/><actionlist source=\"gpi\"/></midimap>");
    ASSERT_EQ(1u, manager.GetCountList());
    EXPECT_EQ(asGpi, manager.GetList(0)->GetSource());
    // The element has no label, so the list takes the first free label of its source.
    EXPECT_EQ("GPI 01", manager.GetList(0)->GetLabel());
    EXPECT_TRUE(manager.IsModified());
    // Null and non-element nodes are ignored by ReadXml, and WriteXml with null leaves the list
    // count unchanged.
    manager.ReadXml(nullptr);
    TiXmlText text("actionlist");
    manager.ReadXml(&text);
    manager.WriteXml(nullptr);
    EXPECT_EQ(1u, manager.GetCountList());
}

TEST_F(ActionListManager, WritesTheGoldenFile)
{
    BuildShow(manager);
    const std::string written = Written(manager);
    EXPECT_EQ(ReadFile(kGoldenFile), written);
    // After building and writing, the manager is not marked modified.
    EXPECT_FALSE(manager.IsModified());
}

TEST_F(ActionListManager, TheGoldenFileReadsBackUnchanged)
{
    const std::string golden = ReadFile(kGoldenFile);
    ASSERT_FALSE(golden.empty());
    ReadAll(manager, golden);
    // One list per source used in BuildShow: MIDI, system, timer, schedule and keyboard.
    EXPECT_EQ(5u, manager.GetCountList());
    // Writing what was read must reproduce the golden text exactly, so reading may drop or reorder
    // nothing.
    EXPECT_EQ(golden, Written(manager));
}

TEST_F(ActionListManager, CopiedListsWriteTheSame)
{
    BuildShow(manager);
    const std::string original = Written(manager);
    // This manager has no engine parts at all; copying and writing need none.
    CActionListManager copy(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    std::vector<CActionList*> lists;
    for (uint32_t i = 0; i < manager.GetCountList(); ++i)
    {
        lists.push_back(manager.GetList(static_cast<int>(i)));
    }
    // The lists are passed in manager order, so the written text matches the original including
    // list order.
    copy.CopyLists(lists);
    EXPECT_EQ(original, Written(copy));
}

TEST_F(ActionListManager, HostileTextsRoundTrip)
{
    // Multi-byte sequences, XML special characters, both quote kinds and a tab, all of which must
    // survive escaping and parsing.
    const std::string hostile = "Gr\xC3\xB6\xC3\x9F"
                                "e \xE2\x98\x85 &<>\"' tab\there";
    // A 20000-character label checks that no length limit cuts texts on write or read.
    const std::string longText(20000, 'x');
    CActionList* list = manager.CreateList(asSystem, false);
    list->SetLabel(hostile);
    AddAction(list, longText, Trigger(afStartup, tsDown));
    AddAction(list, hostile + longText, Trigger(afBlackout, tsChange))
        ->AddTask(tkSpecial, false)
        ->SetArgumentText(hostile);

    const std::string text = Written(manager);
    CActionListManager read(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    ReadAll(read, text);
    ASSERT_EQ(1u, read.GetCountList());
    CActionList* back = read.GetList(0);
    EXPECT_EQ(hostile, back->GetLabel());
    ASSERT_EQ(2u, back->GetCountAction());
    EXPECT_EQ(longText, back->GetAction(0)->GetLabel());
    EXPECT_EQ(hostile + longText, back->GetAction(1)->GetLabel());
    EXPECT_EQ(CValue(hostile), back->GetAction(1)->GetTask(0)->GetArgument(0));
    // A second write of what was read equals the first write.
    EXPECT_EQ(text, Written(read));

    // Latin-1 bytes of an older file arrive as UTF-8.
    CActionListManager latin(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
    // These single high bytes are not valid UTF-8; the reader converts them, so the label compares
    // equal to the multi-byte form.
    ReadAll(latin, "<midimap><actionlist label=\"Gr\xF6\xDF"
                   "e\" source=\"System\"/></midimap>");
    ASSERT_EQ(1u, latin.GetCountList());
    EXPECT_EQ("Gr\xC3\xB6\xC3\x9F"
              "e",
              latin.GetList(0)->GetLabel());
}
