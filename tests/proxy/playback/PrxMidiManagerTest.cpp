/*
 * Exercises the proxy MIDI manager mirror by feeding it engine answers and notices through a
 * CProxyRootBench, then checking the requests it sends back and the notification codes that
 * observers record. Fixture helpers deliver counts, labels and a selected map so each test starts
 * from a known mirror, and SentSelections flattens the sent batches into "command value" texts.
 * Tests read Sent and then call ForgetRequests so that the next step sees only the requests it
 * caused itself. The last test runs the mirror against the engine's MidiManager over a scripted
 * device system and compares the two with CMirrorCheck after each round.
 */
#include "proxy/playback/PrxMidiManager.h"

#include "engine/actions/MidiManager.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/core/Options.h"
#include "proxy/playback/PrxMidiInput.h"
#include "proxy/playback/PrxMidiMap.h"
#include "proxy/playback/PrxMidiOutput.h"
#include "support/MidiMirrorSupport.h"
#include "support/MidiTestSupport.h"
#include "support/MirrorCheck.h"
#include "support/PlaybackMirrorAdapters.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

class PrxMidiManager : public ::testing::Test
{
protected:
    // The manager pointer comes from bench.root, so bench must stay declared before manager:
    // members are built in declaration order, and reversing them would read an unbuilt root.
    PrxMidiManager() : manager(bench.root.GetMidiManager()) {}

    // Delivers a MidiManager count answer as if the engine had sent it; the class and command pick
    // which list the count sizes.
    void Count(TCmdCommand command, uint32_t count)
    {
        bench.Deliver(Bench::Macro(TCmdClass::MidiManager, command, CValue(count)));
    }
    void Label(TCmdClass classId, int index, const std::string& label)
    {
        bench.Deliver(Bench::Macro(classId, TCmdCommand::GetLabel, CValue(label), index));
    }
    // Count first, so the map entries exist before their labels arrive; for example {"Generic",
    // "Novation", "[USER]Generic"} yields maps 0 to 2 with those labels.
    void Maps(const std::vector<std::string>& labels)
    {
        Count(TCmdCommand::GetCountMap, static_cast<uint32_t>(labels.size()));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            Label(TCmdClass::MidiMap, static_cast<int>(i), labels[i]);
        }
        // Reading and then forgetting drops the label requests the count provoked, so later checks
        // see only what the test itself triggers.
        bench.Sent();
        bench.ForgetRequests();
    }
    void SelectedMap(const std::string& label)
    {
        // The mirror matches this answer against map labels regardless of case: "novation" selects
        // index 1 in MapStepsStopAtTheEnds.
        bench.Deliver(Bench::Macro(TCmdClass::MidiManager, TCmdCommand::GetSelectedMap, CValue(label)));
    }
    // The selections the manager sent, as texts.
    std::vector<std::string> SentSelections()
    {
        std::vector<std::string> sent;
        for (const CMacroList& list : bench.Sent())
        {
            // Selections are live commands, so every batch carrying them must be sent as not
            // undoable.
            EXPECT_FALSE(list.IsUndoable());
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                const CMacro macro = list.GetMacro(i);
                // For example, a map selection of "Generic" renders as "189 Generic".
                sent.push_back(std::to_string(static_cast<int>(macro.GetCommand())) + " " +
                               macro.GetValue().GetString());
            }
        }
        return sent;
    }

    Bench bench;
    CPrxMidiManager* manager;
};

} // namespace

TEST_F(PrxMidiManager, StartsEmptyAndSilent)
{
    EXPECT_EQ(0u, manager->GetCountInput());
    EXPECT_EQ(0u, manager->GetCountOutput());
    EXPECT_EQ(0u, manager->GetCountMap());
    EXPECT_FALSE(manager->IsReceiving());
    // Nothing is known yet, so lookups give the empty text, index -1 and nullptr rather than
    // failing.
    EXPECT_EQ("", manager->GetSelectedInput());
    EXPECT_EQ("", manager->GetSelectedMap());
    EXPECT_EQ(-1, manager->GetSelectedMapIndex());
    EXPECT_EQ(nullptr, manager->GetInput(0));
    EXPECT_EQ(-1, manager->IndexOfInput(nullptr));
}

TEST_F(PrxMidiManager, NoticesAskWhatTheirCodeNames)
{
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // Each row pairs a notice code with the requests it must send, in order. Code 0 asks the union
    // of the other rows, while 4 and 6 ask nothing.
    const SRow rows[] = {
        {0, {2, 3, 4, 181, 182, 183, 149}},
        {3, {2, 3}},
        {122, {4}},
        {134, {149}},
        {38, {181, 182, 183}},
        {4, {}},
        {6, {}},
    };
    for (const SRow& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::MidiManager, row.code));
        // Streaming the code names the failing row when a table entry breaks.
        EXPECT_EQ(row.requests, Bench::Commands(bench.Sent())) << "code " << row.code;
        bench.ForgetRequests();
    }
}

TEST_F(PrxMidiManager, CountsMakeEveryEntryAskForItsLabel)
{
    CCodeRecorder recorder;
    recorder.Observe(manager);
    Count(TCmdCommand::GetCountInput, 2);
    Count(TCmdCommand::GetCountMap, 1);
    // One notice per count answer: 3 after the input count and 122 after the map count.
    EXPECT_EQ((std::vector<int>{3, 122}), recorder.Take());
    std::vector<std::pair<int, int>> requests;
    for (const CMacro& macro : Bench::Macros(bench.Sent()))
    {
        EXPECT_EQ(TCmdCommand::GetLabel, macro.GetCommand());
        requests.emplace_back(static_cast<int>(macro.GetClassId()), macro.GetIndex0());
    }
    // Each entry created by a count asks for its own label in index order: the two inputs at
    // indices 0 and 1, then the one map at index 0 of its class.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{66, 0}, {66, 1}, {68, 0}}), requests);
    bench.ForgetRequests();
    // The same count creates nothing and says nothing, but asks again.
    Count(TCmdCommand::GetCountMap, 1);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ((std::vector<int>{13}), Bench::Commands(bench.Sent()));
    bench.ForgetRequests();

    // A label is announced with 0 on every answer, equal or not.
    CCodeRecorder entry;
    entry.Observe(manager->GetMap(0));
    Label(TCmdClass::MidiMap, 0, "Generic");
    Label(TCmdClass::MidiMap, 0, "Generic");
    EXPECT_EQ((std::vector<int>{0, 0}), entry.Take());
    // Notices 6 and 4 on a map ask nothing, while 289 asks again the same request that a repeated
    // count sends.
    bench.Deliver(Bench::Notice(TCmdClass::MidiMap, 6, 0));
    bench.Deliver(Bench::Notice(TCmdClass::MidiMap, 4, 0));
    EXPECT_TRUE(bench.Sent().empty());
    bench.Deliver(Bench::Notice(TCmdClass::MidiMap, 289, 0));
    EXPECT_EQ((std::vector<int>{13}), Bench::Commands(bench.Sent()));
    entry.UnobserveAll();
    recorder.UnobserveAll();
}

TEST_F(PrxMidiManager, SelectionsCompareExactlyButFindIgnoresCase)
{
    Count(TCmdCommand::GetCountInput, 1);
    Label(TCmdClass::MidiInput, 0, "USB MIDI");
    // The selected input first equals the label exactly; the requests this causes are dropped.
    bench.Deliver(Bench::Macro(TCmdClass::MidiManager, TCmdCommand::GetSelectedInput, CValue("USB MIDI")));
    bench.Sent();
    bench.ForgetRequests();
    CCodeRecorder recorder;
    recorder.Observe(manager);
    // Differing only in case still counts as a change: the recorder sees 38, so selections are
    // compared exactly.
    bench.Deliver(Bench::Macro(TCmdClass::MidiManager, TCmdCommand::GetSelectedInput, CValue("usb midi")));
    EXPECT_EQ((std::vector<int>{38}), recorder.Take());
    // Lookup ignores case but needs the whole name, so the prefix "usb" finds nothing.
    EXPECT_EQ(manager->GetInput(0), manager->FindInput("usb midi"));
    EXPECT_EQ(nullptr, manager->FindInput("usb"));

    // "usb midi" already equals the selection held since the answer above, so nothing is sent.
    manager->SetSelectedInput("usb midi");
    EXPECT_TRUE(SentSelections().empty());
    manager->SetSelectedInput("USB MIDI");
    manager->SetSelectedOutput("Synth");
    manager->SetSelectedMap("");
    manager->Refresh();
    // No 189 text appears, although 189 carries map selections in the stepping test: the empty map
    // equals the current empty selection and sends nothing. The last text carries an empty value.
    EXPECT_EQ((std::vector<std::string>{"187 USB MIDI", "188 Synth", "36 "}), SentSelections());
    recorder.UnobserveAll();
}

TEST_F(PrxMidiManager, MapStepsStopAtTheEnds)
{
    Maps({"Generic", "Novation", "[USER]Generic"});
    // No selected map that names one: next is the first, previous nothing.
    manager->SelectPreviousMap();
    EXPECT_TRUE(SentSelections().empty());
    // With no selected map naming an entry, next starts at index 0 and sends "Generic".
    manager->SelectNextMap();
    EXPECT_EQ((std::vector<std::string>{"189 Generic"}), SentSelections());
    SelectedMap("novation");
    EXPECT_EQ(1, manager->GetSelectedMapIndex());
    // Steps start from the mirror's selection, which moves only when an answer arrives. From index
    // 1, next sends index 2, and previous, still from 1, sends index 0.
    manager->SelectNextMap();
    manager->SelectPreviousMap();
    EXPECT_EQ((std::vector<std::string>{"189 [USER]Generic", "189 Generic"}), SentSelections());
    SelectedMap("[USER]Generic");
    // At the last map next sends nothing, and at the first, below, previous sends nothing.
    manager->SelectNextMap();
    EXPECT_TRUE(SentSelections().empty());
    SelectedMap("Generic");
    manager->SelectPreviousMap();
    EXPECT_TRUE(SentSelections().empty());
}

TEST_F(PrxMidiManager, AnObservedSetTakesTheFirstEntriesUpToItsMaximum)
{
    Count(TCmdCommand::GetCountInput, 3);
    CCodeRecorder observer;
    // The set holds at most 2 entries, so only the first two of the three inputs are taken and
    // observed.
    CObservedSet<CPrxMidiInput> set(2);
    manager->ObserveInputs(&observer, &set);
    ASSERT_EQ(2u, set.GetCount());
    EXPECT_EQ(manager->GetInput(0), set.Get(0));
    EXPECT_TRUE(observer.IsObserving(manager->GetInput(1)));
    EXPECT_FALSE(observer.IsObserving(manager->GetInput(2)));
    // A null observer empties the set.
    manager->ObserveInputs(nullptr, &set);
    EXPECT_EQ(0u, set.GetCount());
    // Without an observer nobody is told to stop: the set only forgets.
    EXPECT_TRUE(observer.IsObserving(manager->GetInput(0)));
    observer.UnobserveAll();
    // A null set and an empty list are both accepted; with no maps the set stays empty.
    manager->ObserveOutputs(&observer, nullptr);
    CObservedSet<CPrxMidiMap> maps;
    manager->ObserveMaps(&observer, &maps);
    EXPECT_EQ(0u, maps.GetCount());
}

// The whole road with the engine's MIDI manager over the scripted system:
// the mirror fills from the engine's own notices, follows a rescan, a
// chosen device and incoming MIDI.
TEST_F(PrxMidiManager, TheMirrorFollowsTheEnginesDevicesMapsAndInput)
{
    CMidiMirrorLoop loop(bench);
    // Each check follows Settle and compares the mirror with the engine's manager through the
    // adapters registered on check.
    loop.Settle();
    CMirrorCheck check;
    AddPlaybackMirrorAdapters(check);
    EXPECT_TRUE(check.CheckOne("MidiManager", manager, loop.midi.get()));
    EXPECT_EQ(2u, manager->GetCountInput());
    EXPECT_EQ(3u, manager->GetCountMap());
    // The engine keeps the name as the settings spell it.
    EXPECT_EQ("keys", manager->GetSelectedInput());

    loop.system.AddDevice("Pads", true, true);
    // The new device reaches the mirror only after Refresh and Settle, taking the input count from
    // 2 to 3.
    manager->Refresh();
    loop.Settle();
    EXPECT_EQ(3u, manager->GetCountInput());
    EXPECT_TRUE(check.CheckOne("MidiManager", manager, loop.midi.get()));

    manager->SetSelectedInput("pads");
    manager->SetSelectedOutput("Synth");
    manager->SelectNextMap();
    loop.Settle();
    EXPECT_EQ("pads", manager->GetSelectedInput());
    EXPECT_EQ("Synth", manager->GetSelectedOutput());
    EXPECT_TRUE(check.CheckOne("MidiManager", manager, loop.midi.get()));

    // One tick of 0.025 after an incoming message makes the mirror report receiving; after 20
    // further ticks, 0.5 in all, it reports silence.
    loop.system.Receive(0x403C90);
    loop.midi->Tick(0.025f);
    loop.Settle();
    EXPECT_TRUE(manager->IsReceiving());
    for (int tick = 0; tick < 20; ++tick)
    {
        loop.midi->Tick(0.025f);
    }
    loop.Settle();
    EXPECT_FALSE(manager->IsReceiving());
    EXPECT_TRUE(check.CheckOne("MidiManager", manager, loop.midi.get()));

    // Devices gone: their mirrors go with them.
    loop.system.devices.clear();
    manager->Refresh();
    loop.Settle();
    EXPECT_EQ(0u, manager->GetCountInput());
    EXPECT_EQ(0u, manager->GetCountOutput());
    EXPECT_TRUE(check.CheckOne("MidiManager", manager, loop.midi.get()));
}
