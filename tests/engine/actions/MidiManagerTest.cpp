/*
 * Tests the MIDI manager over a scripted backend, with a stepped engine whose outgoing messages
 * the tests collect. Start puts the chosen port names in the options, builds the manager, binds it
 * to recording action lists and a beat synthesiser, then drains what start-up sent. The tests then
 * select and refresh ports, feed packed messages into the fake system and call Tick to read them,
 * and check the fired triggers, the calls the backend saw, what reached the output and how the
 * manager answers interface requests.
 */
#include "engine/actions/MidiManager.h"

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionList.h"
#include "engine/actions/ActionTaskMidi.h"
#include "engine/actions/MidiScale.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "support/EngineFakes.h"
#include "support/MidiTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A MIDI manager over the scripted system, answering through a stepped
// engine whose outgoing batches the test reads.
class MidiManagerTest : public ::testing::Test
{
protected:
    MidiManagerTest()
    {
        // Routes outgoing batches into the outbox, where Outgoing reads them.
        engine.SetProxy(&outbox);
        // In this order the devices get ids 0, 1 and 2: the inputs are "USB MIDI" and "Keys", the
        // outputs "USB MIDI" and "Synth".
        system.AddDevice("USB MIDI", true, true);
        system.AddDevice("Synth", false, true);
        system.AddDevice("Keys", true, false);
    }
    ~MidiManagerTest() override
    {
        // The lists hold the manager's pointer and go first; the proxy is cleared only once the
        // manager is gone.
        lists.reset();
        manager.reset();
        engine.SetProxy(nullptr);
    }

    // Builds and binds the manager, as the engine constructor does.
    void Start(const std::string& input, const std::string& output)
    {
        // The names go into the options before the manager is built and bound with them; the
        // Outgoing call at the end drains start-up messages, so each test begins with an empty
        // outbox.
        options().SetMidiInput(input);
        options().SetMidiOutput(output);
        manager.reset(new CMidiManager(&engine, std::unique_ptr<CMidiBackend>(new CFakeMidiBackend(system)),
                                       folder.Path() / "Midimaps", folder.Path() / "midimaps"));
        lists.reset(new CRecordingActionLists(manager.get()));
        manager->Bind(&options(), lists.get(), &beat);
        Outgoing();
    }

    COptions& options() { return *engine.GetOptions(); }

    // Every message the manager sent to the interface since the last call.
    std::vector<CMacro> Outgoing()
    {
        engine.DeliverOutgoing(0.0f);
        std::vector<CMacro> macros;
        for (const CMacroList& list : outbox.batches)
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                const CMacro macro = list.GetMacro(i);
                // Keeps the classes from MidiManager to MidiMap, which counts on those class ids
                // lying together in that order.
                if (macro.GetClassId() >= TCmdClass::MidiManager && macro.GetClassId() <= TCmdClass::MidiMap)
                {
                    macros.push_back(macro);
                }
            }
        }
        // Cleared so the next call returns only what was sent after this one.
        outbox.batches.clear();
        return macros;
    }

    // The change codes among them.
    std::vector<uint32_t> Notified()
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : Outgoing())
        {
            if (macro.GetCommand() == TCmdCommand::Notify)
            {
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        return codes;
    }

    // The answer to one request, or an Unknown value when none came.
    CValue Ask(TCmdClass classId, TCmdCommand command, int32_t index = -1)
    {
        CMacro request(classId, command);
        request.SetIndex0(index);
        // Drained first so the reply belongs to this request alone; an answer must echo the
        // command and index asked for.
        Outgoing();
        manager->HandleMessage(request);
        const std::vector<CMacro> answers = Outgoing();
        if (answers.empty())
        {
            return CValue();
        }
        EXPECT_EQ(1u, answers.size());
        EXPECT_EQ(command, answers[0].GetCommand());
        EXPECT_EQ(index, answers[0].GetIndex0());
        return answers[0].GetValue();
    }

    void Tick() { manager->Tick(0.025f); }

    CEngine engine{CEngine::Stepped()};
    CBatchCollector outbox;
    CTempFolder folder;
    CFakeMidiSystem system;
    CBeatSynthesiser beat{nullptr};
    CMidiLog log;
    std::unique_ptr<CMidiManager> manager;
    std::unique_ptr<CRecordingActionLists> lists;
};
} // namespace

TEST_F(MidiManagerTest, SelectsPortsByNameWithoutRegardToCase)
{
    Start("usb midi", "SYNTH");
    EXPECT_TRUE(manager->IsInputOpen());
    EXPECT_TRUE(manager->IsOutputOpen());
    EXPECT_EQ(0, system.inputId);
    EXPECT_EQ(1, system.outputId);
    // The names stay as the operator gave them.
    EXPECT_EQ("usb midi", options().GetMidiInput());
    EXPECT_EQ("SYNTH", options().GetMidiOutput());
    EXPECT_EQ((std::vector<std::string>{"USB MIDI", "Keys"}),
              (std::vector<std::string>{manager->GetInputName(0), manager->GetInputName(1)}));
    EXPECT_EQ(2u, manager->GetCountOutput());
    EXPECT_EQ("Synth", manager->GetOutputName(1));
    // A position past the list gives an empty name, and IndexOfInput, unlike selection, matches
    // letter case exactly.
    EXPECT_EQ("", manager->GetInputName(2));
    EXPECT_EQ(1, manager->IndexOfInput("Keys"));
    EXPECT_EQ(-1, manager->IndexOfInput("keys"));
    EXPECT_EQ(1, log.Count("MidiManager: \"usb midi\" input device selected"));
    EXPECT_EQ(1, log.Count("MidiManager: \"SYNTH\" output device selected"));
}

TEST_F(MidiManagerTest, OpensTheInputWithALargerBufferAndAFilterThatKeepsOnlyTheClock)
{
    Start("Keys", "");
    // Device 2, "Keys", opens with a buffer of 512 events, then the filter whose effect the loop
    // below checks is applied.
    EXPECT_EQ("Initialize;OpenInput 2 512;SetInputFilter E2FF;", system.CallText());
    EXPECT_FALSE(manager->IsOutputOpen());

    // What passes the filter: clock, start, continue and stop.
    for (uint32_t status = 0xF0; status <= 0xFF; ++status)
    {
        system.Receive(status);
    }
    EXPECT_EQ((std::deque<uint32_t>{0xF8, 0xFA, 0xFB, 0xFC}), system.input);
}

TEST_F(MidiManagerTest, ANameThatNoPortBearsStaysSelectedUntilTheDeviceAppears)
{
    Start("Pads", "");
    EXPECT_FALSE(manager->IsInputOpen());
    EXPECT_EQ("Pads", options().GetMidiInput());
    EXPECT_EQ(1, log.Count("MidiManager: \"Pads\" input device selected"));
    // No open is tried for a port that is not there.
    EXPECT_EQ("Initialize;", system.CallText());

    // The case differs from the selected "Pads", yet the refresh opens it; as the fourth device it
    // has id 3.
    system.AddDevice("PADS", true, false);
    manager->Refresh();
    EXPECT_TRUE(manager->IsInputOpen());
    EXPECT_EQ(3, system.inputId);
    EXPECT_EQ(3u, manager->GetCountInput());
}

TEST_F(MidiManagerTest, ARefreshNotifiesTheListOnlyWhenItChanged)
{
    Start("USB MIDI", "USB MIDI");
    manager->Refresh();
    // With nothing changed, a refresh still reports the selection three times but not the list.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_SELECTION, NOTIFY_SELECTION, NOTIFY_SELECTION}), Notified());

    system.AddDevice("Pads", true, true);
    manager->Refresh();
    // A new device adds NOTIFY_LIST after the selection reports.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_SELECTION, NOTIFY_SELECTION, NOTIFY_SELECTION, NOTIFY_LIST}),
              Notified());

    // A port that goes away changes the list as well.
    system.devices.erase(system.devices.begin());
    manager->Refresh();
    EXPECT_EQ(NOTIFY_LIST, Notified().back());
    // The input closes with its device, yet the option keeps the name so the device can be found
    // again under it.
    EXPECT_FALSE(manager->IsInputOpen());
    EXPECT_EQ("USB MIDI", options().GetMidiInput());
}

TEST_F(MidiManagerTest, BothPortsAreClosedBeforeMidiStopsAndAgainAtTheEnd)
{
    Start("USB MIDI", "USB MIDI");
    system.calls.clear();
    manager->Refresh();
    // A refresh restarts MIDI fully: both ports closed, Terminate, Initialize, then input and
    // output reopened in that order.
    EXPECT_EQ("CloseInput;CloseOutput;Terminate;Initialize;OpenInput 0 512;SetInputFilter E2FF;OpenOutput 0;",
              system.CallText());

    system.calls.clear();
    manager->Unbind();
    manager.reset();
    // Closing and terminating happen once more on the way out.
    EXPECT_EQ("CloseInput;CloseOutput;Terminate;", system.CallText());
}

TEST_F(MidiManagerTest, APortThatCannotBeOpenedIsLoggedAndStaysClosed)
{
    // Device 0 fails to open, both as input and as output.
    system.failingOpens = {0};
    Start("USB MIDI", "USB MIDI");
    EXPECT_FALSE(manager->IsInputOpen());
    EXPECT_FALSE(manager->IsOutputOpen());
    EXPECT_EQ(1, log.Count("MidiManager: \"USB MIDI\" input device could not be opened: Fake MIDI: failed"));
    EXPECT_EQ(1, log.Count("MidiManager: \"USB MIDI\" output device could not be opened: Fake MIDI: failed"));
    // The selection is still logged once though the open failed.
    EXPECT_EQ(1, log.Count("MidiManager: \"USB MIDI\" input device selected"));

    // Nothing is read from or written to a port that is not open.
    system.Receive(MidiPacked(0x90, 60, 100));
    Tick();
    EXPECT_TRUE(lists->fired.empty());
    CMidiEvent event;
    manager->Send(event);
    EXPECT_TRUE(system.output.empty());
}

TEST_F(MidiManagerTest, WithoutMidiTheProgramRunsOn)
{
    // Initialize fails, so the backend lists no ports and every later call must cope with that.
    system.failInitialize = true;
    Start("USB MIDI", "USB MIDI");
    EXPECT_EQ(1, log.Count("MidiManager: MIDI could not be started: Fake MIDI: failed"));
    EXPECT_EQ(0u, manager->GetCountInput());
    EXPECT_FALSE(manager->IsInputOpen());
    Tick();
    manager->Send(CMidiEvent());
    EXPECT_TRUE(system.output.empty());
}

TEST_F(MidiManagerTest, InputBecomesTriggersOfSourceMidiChangeThenDownOrUp)
{
    Start("USB MIDI", "");
    system.Receive(MidiPacked(0x82, 60, 64));  // Note Off, channel 3
    system.Receive(MidiPacked(0x90, 61, 0));   // Note On without velocity
    system.Receive(MidiPacked(0x90, 62, 100)); // Note On
    system.Receive(MidiPacked(0xB4, 7, 127));  // Control Change, full
    system.Receive(MidiPacked(0xC1, 5, 0));    // Program Change: one data byte
    system.Receive(MidiPacked(0xE0, 3, 64));   // Pitch Wheel: low byte as index
    system.Receive(MidiPacked(0xA0, 9, 1));    // AfterTouch
    Tick();
    // Each message fires Change then Down, or Up when its value is 0 or it is a Note Off. The text
    // is kind/channel/index and level, the kind being the high nibble of the status with Note Off
    // read as Note On (9); so 0xE0 3 64 gives kind 14, index 3 and level 0.5020.
    const std::vector<std::string> expected = {
        "Change 9/2/60 0.0000", "Up 9/2/60 0.0000",   "Change 9/0/61 0.0000", "Up 9/0/61 0.0000",
        "Change 9/0/62 0.7843", "Down 9/0/62 0.7843", "Change 11/4/7 1.0000", "Down 11/4/7 1.0000",
        "Change 12/1/5 0.0000", "Up 12/1/5 0.0000",   "Change 14/0/3 0.5020", "Down 14/0/3 0.5020",
        "Change 10/0/9 0.0078", "Down 10/0/9 0.0078",
    };
    EXPECT_EQ(expected, lists->Texts());
    for (const CFiredTrigger& fired : lists->fired)
    {
        EXPECT_EQ(static_cast<int>(asMidi), fired.source);
        EXPECT_EQ(ttMidi, fired.type);
    }
}

TEST_F(MidiManagerTest, EveryDataByteReachesTheListsAsALevelThatGivesItBack)
{
    Start("USB MIDI", "");
    for (uint32_t byte = 0; byte < 128; ++byte)
    {
        system.Receive(MidiPacked(0xB0, 1, byte));
        Tick();
        ASSERT_EQ(2u, lists->fired.size());
        // For all 128 bytes, the level converts back to its byte and equals MidiUnitFromByte of
        // it.
        EXPECT_EQ(byte, MidiByteFromUnit(lists->fired[0].value)) << byte;
        EXPECT_EQ(MidiUnitFromByte(static_cast<uint8_t>(byte)), lists->fired[1].value);
        lists->fired.clear();
    }
}

TEST_F(MidiManagerTest, ClockMessagesTickTheBeatAndFireNothing)
{
    Start("USB MIDI", "");
    beat.SetMidiClockSync(true);
    // Start, continue and stop count as clock ticks, as the clock does.
    for (int i = 0; i < 20; ++i)
    {
        system.Receive(0xF8);
    }
    system.Receive(0xFA);
    system.Receive(0xFB);
    system.Receive(0xFC);
    // 20 clocks plus start, continue and stop make 23 ticks, and the beat has not stepped yet.
    Tick();
    EXPECT_EQ(0, beat.GetStep());
    system.Receive(0xF8);
    // The 24th tick moves the beat to its first tap step.
    Tick();
    EXPECT_EQ(int32_t{CBeatSynthesiser::kFirstTapStep}, beat.GetStep());
    EXPECT_TRUE(lists->fired.empty());
}

TEST_F(MidiManagerTest, WhatIsNoMessageOfItsOwnIsSkipped)
{
    Start("USB MIDI", "");
    beat.SetMidiClockSync(true);
    // Filters differ between systems: whatever slips through unasked is
    // dropped here too, and bytes without a status mean nothing alone.
    system.filter = 0;
    for (int i = 0; i < 24; ++i)
    {
        system.Receive(0xFE);
    }
    system.Receive(0xF0);
    system.Receive(MidiPacked(0x43, 0x10, 0x4C));
    system.Receive(0xF7);
    Tick();
    EXPECT_TRUE(lists->fired.empty());
    // 24 bytes of FE, as many as the clock ticks that step the beat, leave the step at 0, so they
    // are not counted.
    EXPECT_EQ(0, beat.GetStep());
}

TEST_F(MidiManagerTest, ABurstIsReadInBatchesWithinOneTick)
{
    Start("USB MIDI", "");
    for (uint32_t i = 0; i < 100; ++i)
    {
        system.Receive(MidiPacked(0x90, i, 1));
    }
    Tick();
    // Two triggers for each Note On.
    EXPECT_EQ(200u, lists->fired.size());
    EXPECT_TRUE(system.input.empty());
    // Four reads of at most 32 events emptied it; a fifth found nothing.
    EXPECT_EQ(5, system.reads);
}

TEST_F(MidiManagerTest, AnOverflowIsLoggedAndEndsTheReadingOfThatTick)
{
    Start("USB MIDI", "");
    for (uint32_t i = 0; i < 600; ++i)
    {
        system.Receive(MidiPacked(0xB0, i & 0x7F, 1));
    }
    // The backend queue holds 512, the buffer size the input was opened with; the other 88 are
    // dropped.
    EXPECT_EQ(512u, system.input.size());
    Tick();
    // One tick reads eight batches of 32, here 256 messages, and leaves the rest queued.
    EXPECT_EQ(2u * 256u, lists->fired.size());
    EXPECT_EQ(0, log.Count("MidiManager: Fake MIDI: buffer overflow"));
    Tick();
    // The batch that met the overflow is lost with the messages that did
    // not fit.
    EXPECT_EQ(2u * (256u + 224u), lists->fired.size());
    // Of the remaining 256, the lost batch of 32 leaves 224; the overflow is logged once.
    EXPECT_EQ(1, log.Count("MidiManager: Fake MIDI: buffer overflow"));
    // The next message is read as usual.
    system.Receive(MidiPacked(0xB0, 1, 1));
    Tick();
    EXPECT_EQ(2u * (256u + 224u + 1u), lists->fired.size());
}

TEST_F(MidiManagerTest, AMidiLoopCannotHoldTheTick)
{
    // An action that answers a controller by echoing it, on a port that
    // feeds the output back into the input: every message read makes
    // another one.
    Start("USB MIDI", "USB MIDI");
    system.loopBack = true;
    // A MIDI list whose one action answers a Change of controller 7 on channel 0 by sending a
    // Control Change on the same controller, so each message read is echoed.
    CActionList* list = lists->CreateList(asMidi, false);
    CAction* action = list->AppendAction(false);
    CActionTrigger trigger(CMidiMessage(mmControlChange, 0, 7));
    trigger.SetSpecifier(tsChange);
    action->SetTrigger(trigger, false);
    CActionTask* task = action->AddTask(tkMidi, false);
    task->SetFunction(tfControl);
    task->SetArgument(0, CValue(CMidiMessage(mmControlChange, 0, 7)));

    for (int i = 0; i < 40; ++i)
    {
        system.Receive(MidiPacked(0xB0, 7, 64));
    }
    for (int tick = 1; tick <= 3; ++tick)
    {
        system.reads = 0;
        Tick();
        // The tick stops after kMaxBatchesPerTick reads although the input never runs dry.
        EXPECT_EQ(CMidiManager::kMaxBatchesPerTick, system.reads) << tick;
        // The loop goes on, one tick's worth at a time.
        EXPECT_EQ(40u, system.input.size()) << tick;
    }
    // Three ticks of eight batches of 32; the first echo is controller 7 on channel 0 with value
    // 64.
    EXPECT_EQ(3u * 8u * 32u, system.output.size());
    EXPECT_EQ(0x4007B0u, system.output.front());
}

TEST_F(MidiManagerTest, SendWritesValueIndexAndStatusFromTheHighByteDown)
{
    Start("", "Synth");
    // The written word holds the value in bits 16 to 23, the index in bits 8 to 15 and status with
    // channel in bits 0 to 7: Control Change, channel 3, index 7, value 64 gives 0x4007B3. In the
    // last case index 200 (0xC8) is written as 0x48 and value 255 as 0x7F.
    struct Case
    {
        uint32_t kind;
        int32_t channel;
        uint32_t index;
        uint8_t value;
        uint32_t written;
    } cases[] = {
        {mmControlChange, 3, 7, 64, 0x4007B3},
        {mmNoteOn, 0, 60, 127, 0x7F3C90},
        {mmNoteOff, 15, 0, 0, 0x00008F},
        {mmProgramChange, 9, 12, 0, 0x000CC9},
        // A data byte with its top bit set would read as a status byte.
        {mmControlChange, 0, 200, 255, 0x7F48B0},
    };
    for (const Case& c : cases)
    {
        CMidiEvent event;
        event.SetMessage(CMidiMessage(c.kind, c.channel, c.index));
        event.SetValue(c.value);
        system.output.clear();
        manager->Send(event);
        ASSERT_EQ(1u, system.output.size());
        EXPECT_EQ(c.written, system.output[0]) << std::hex << c.written;
    }
}

TEST_F(MidiManagerTest, TheMidiOutputTaskSendsThroughTheManager)
{
    Start("", "USB MIDI");
    CActionList* list = lists->CreateList(asSystem, false);
    CAction* action = list->AppendAction(false);
    action->SetTrigger(CActionTrigger(afGrandMaster), false);
    CActionTask* task = action->AddTask(tkMidi, false);
    task->SetFunction(tfControl);
    task->SetArgument(0, CValue(CMidiMessage(mmControlChange, 3, 7)));
    // The trigger carries the level of byte 64, which the task sends as the value of controller 7
    // on channel 3.
    lists->FireTrigger(asSystem, CActionTrigger(afGrandMaster), CValue(MidiUnitFromByte(64)));
    EXPECT_EQ((std::vector<uint32_t>{0x4007B3}), system.output);
}

TEST_F(MidiManagerTest, TheReceivingStateStartsWithInputAndEndsElevenTicksAfterTheLast)
{
    Start("USB MIDI", "");
    EXPECT_FALSE(Ask(TCmdClass::MidiManager, TCmdCommand::GetReceiving).GetBool());
    for (int tick = 0; tick < 5; ++tick)
    {
        system.Receive(MidiPacked(0xB0, 1, 1));
        Tick();
        // Only the first input switches the state on and notifies; further input while receiving
        // stays silent.
        EXPECT_EQ(tick == 0 ? std::vector<uint32_t>{CMidiManager::kNotifyReceiving} : std::vector<uint32_t>(),
                  Notified())
            << tick;
    }
    EXPECT_TRUE(Ask(TCmdClass::MidiManager, TCmdCommand::GetReceiving).GetBool());
    for (int tick = 1; tick <= 11; ++tick)
    {
        Tick();
        // The eleventh idle tick after the last input ends the state, and a further tick sends
        // nothing.
        EXPECT_EQ(tick == 11 ? std::vector<uint32_t>{CMidiManager::kNotifyReceiving}
                             : std::vector<uint32_t>(),
                  Notified())
            << tick;
    }
    EXPECT_FALSE(manager->IsReceiving());
    Tick();
    EXPECT_TRUE(Notified().empty());
}

TEST_F(MidiManagerTest, AnswersTheInterface)
{
    Start("usb midi", "Synth");
    options().SetMidiMap("Studio");
    EXPECT_EQ(2u, Ask(TCmdClass::MidiManager, TCmdCommand::GetCountInput).GetUnsigned());
    EXPECT_EQ(2u, Ask(TCmdClass::MidiManager, TCmdCommand::GetCountOutput).GetUnsigned());
    // No map file lies in the temporary folder, so the count is 0, while the selected map still
    // reads back from the options.
    EXPECT_EQ(0u, Ask(TCmdClass::MidiManager, TCmdCommand::GetCountMap).GetUnsigned());
    EXPECT_EQ("usb midi", Ask(TCmdClass::MidiManager, TCmdCommand::GetSelectedInput).GetString());
    EXPECT_EQ("Synth", Ask(TCmdClass::MidiManager, TCmdCommand::GetSelectedOutput).GetString());
    EXPECT_EQ("Studio", Ask(TCmdClass::MidiManager, TCmdCommand::GetSelectedMap).GetString());
    // Inputs and outputs answer their name whatever the command.
    EXPECT_EQ("Keys", Ask(TCmdClass::MidiInput, TCmdCommand::GetLabel, 1).GetString());
    EXPECT_EQ("Synth", Ask(TCmdClass::MidiOutput, TCmdCommand::GetCount, 1).GetString());
    // Positions that name nothing get no answer.
    EXPECT_EQ(vtUnknown, Ask(TCmdClass::MidiInput, TCmdCommand::GetLabel, 5).GetType());
    EXPECT_EQ(vtUnknown, Ask(TCmdClass::MidiOutput, TCmdCommand::GetLabel, -1).GetType());
    EXPECT_EQ(vtUnknown, Ask(TCmdClass::MidiMap, TCmdCommand::GetLabel, 0).GetType());
    EXPECT_EQ(vtUnknown, Ask(TCmdClass::MidiManager, TCmdCommand::GetLabel).GetType());
}

TEST_F(MidiManagerTest, TheInterfaceSelectsPortsAndRefreshes)
{
    Start("", "");
    CMacro select(TCmdClass::MidiManager, TCmdCommand::SetSelectedInput);
    select.SetValue(CValue(std::string("keys")));
    manager->HandleMessage(select);
    // "keys" opens device 2, listed as "Keys".
    EXPECT_EQ(2, system.inputId);
    EXPECT_EQ("keys", options().GetMidiInput());
    // The selection is notified and nothing is answered.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_SELECTION}), Notified());

    select.SetCommand(TCmdCommand::SetSelectedOutput);
    select.SetValue(CValue(std::string("usb midi")));
    manager->HandleMessage(select);
    EXPECT_EQ(0, system.outputId);

    system.AddDevice("Pads", true, false);
    // The refresh keeps both selections on their devices while the new input joins the list.
    manager->HandleMessage(CMacro(TCmdClass::MidiManager, TCmdCommand::Refresh));
    EXPECT_EQ(3u, manager->GetCountInput());
    EXPECT_EQ(2, system.inputId);
    EXPECT_EQ(0, system.outputId);
}

TEST_F(MidiManagerTest, NothingIsQueuedForTheInterface)
{
    Start("USB MIDI", "");
    system.Receive(MidiPacked(0x90, 1, 1));
    Tick();
    // The queue stays empty, yet position 0 still returns an event whose message kind is 9, that
    // of the Note On just read.
    EXPECT_EQ(0u, manager->GetCountQueuedEvent());
    EXPECT_EQ(9u, manager->GetQueuedEvent(0).GetMessage().GetKind());
}

// The real default: PortMidi over ALSA, which on a machine without sound
// devices lists no port. The program runs on all the same.
TEST(MidiManagerDefault, RunsOverPortMidiWithoutAnyDevice)
{
    // Only the engine is given, so the manager builds its default backend; every call must finish
    // with no port open.
    CMidiManager manager(nullptr);
    manager.Bind(nullptr, nullptr, nullptr);
    manager.SelectInput("USB MIDI");
    manager.SelectOutput("USB MIDI");
    EXPECT_FALSE(manager.IsInputOpen());
    EXPECT_FALSE(manager.IsOutputOpen());
    for (int tick = 0; tick < 10; ++tick)
    {
        manager.Tick(0.025f);
    }
    manager.Send(CMidiEvent());
    manager.Refresh();
    manager.Unbind();
}
