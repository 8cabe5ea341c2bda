/*
 * Tests CActionTaskPlayback, which applies an action value to a playback picked by the task type
 * and the current bank, through a feature (level, speed, attack, buttons, play state, bank) and a
 * function. A recording playback manager keeps the fader and button banks and the playbacks, and
 * it logs each call as "group/index Call value". The helpers build a task, choosing fader or
 * button kind from the type, and run it, returning the lines that one run logged. The cases also
 * cover which functions and argument kinds each feature allows, and the order of attributes in the
 * XML.
 */
#include "engine/actions/ActionTaskPlayback.h"

#include "engine/actions/MidiScale.h"
#include "support/ActionTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace
{
class ActionTaskPlayback : public ::testing::Test
{
protected:
    std::unique_ptr<CActionTaskPlayback> Task(uint32_t type, uint32_t feature, uint32_t function)
    {
        // Types below the first playback button are treated as fader kind, and all others as
        // button kind.
        const int32_t kind =
            type < tkPlaybackButtonFirst ? CActionTaskPlayback::kKindFader : CActionTaskPlayback::kKindButton;
        std::unique_ptr<CActionTaskPlayback> task(new CActionTaskPlayback(nullptr, &playbacks, type, kind));
        task->SetFeature(feature);
        task->SetFunction(function);
        return task;
    }
    // Executes and returns the log lines it caused.
    ActionLog Run(CActionTaskPlayback& task, const CValue& value)
    {
        // Clearing first makes the returned lines belong to this run alone.
        log.clear();
        task.Execute(value, 1);
        return log;
    }
    // The trigger value a MIDI controller sends for a data byte.
    static CValue MidiValue(uint8_t byte)
    {
        CValue value(static_cast<uint32_t>(byte));
        value = MidiUnitFromByte(byte);
        return value;
    }

    ActionLog log;
    // Declared after log so that log already exists when playbacks takes a reference to it.
    CRecordingPlaybackManager playbacks{log};
};
} // namespace

TEST_F(ActionTaskPlayback, ResolvesDirectBankRelativeAndGlobalPlaybacks)
{
    struct Case
    {
        uint32_t type;
        int32_t faderBank;
        int32_t buttonBank;
        const char* playback;
    };
    // Bank-relative types add eight per bank and wrap at 64. For example, Fader 1 in bank 2 gives
    // 0 + 16 = 16, and button +31 in bank 7 gives 31 + 56 = 87, which wraps to 23. Direct types
    // ignore the bank. Group 0 holds faders, group 1 buttons and group 2 globals.
    const Case cases[] = {
        {0, 2, 0, "0/16"},                         // Playback Fader 1 in bank 2 is fader 17
        {23, 7, 0, "0/15"},                        // Playback Fader 24 in bank 7 wraps to fader 16
        {tkPlaybackDirectFaderFirst, 5, 0, "0/0"}, // direct faders ignore the bank
        {tkPlaybackDirectFaderFirst + 63, 5, 0, "0/63"},
        {tkPlaybackDirectGlobalFirst + 1, 0, 0, "2/1"},
        {tkGlobalStrobe, 0, 0, "2/1"},
        {tkGlobalFog, 0, 0, "2/0"},
        {tkGlobalBlinder, 0, 0, "2/2"},
        {tkPlaybackButtonFirst, 0, 3, "1/24"},
        {tkPlaybackButtonFirst + 31, 0, 7, "1/23"},
        {tkPlaybackDirectButtonFirst + 6, 0, 3, "1/6"},
    };
    for (const Case& c : cases)
    {
        playbacks.SetBank(0, c.faderBank);
        playbacks.SetBank(1, c.buttonBank);
        // A speed reset under Control logs the speed 0.5 whatever the value, so the log line
        // identifies only the playback that was reached.
        std::unique_ptr<CActionTaskPlayback> task = Task(c.type, pbfSpeedReset, tfControl);
        const ActionLog lines = Run(*task, CValue(1.0f));
        ASSERT_EQ(1u, lines.size()) << c.type;
        EXPECT_EQ(std::string(c.playback) + " SetSpeed 0.500", lines[0]) << c.type;
    }
}

TEST_F(ActionTaskPlayback, LevelPrimairToggleAndControl)
{
    std::unique_ptr<CActionTaskPlayback> task = Task(tkPlaybackDirectFaderFirst, pbfLevelPrimair, tfToggle);
    task->SetArgument(0, CValue(0.0f));
    task->SetArgument(1, CValue(1.0f));
    CRecordingPlayback* fader = playbacks.Get(0, 0);
    // Toggle moves the level to argument 1 when it sits at argument 0, and to argument 0
    // otherwise: 0 becomes 1, 1 becomes 0, and 0.3 becomes 0.
    Run(*task, CValue(1.0f));
    EXPECT_FLOAT_EQ(1.0f, fader->level);
    Run(*task, CValue(1.0f));
    EXPECT_FLOAT_EQ(0.0f, fader->level);
    fader->level = 0.3f;
    Run(*task, CValue(1.0f));
    EXPECT_FLOAT_EQ(0.0f, fader->level);
    // Only Float and Bool values act.
    EXPECT_TRUE(Run(*task, CValue(3u)).empty());

    task->SetFunction(tfInvertedControl);
    EXPECT_EQ(ActionLog{"0/0 SetLevel 0.250"}, Run(*task, CValue(0.25f)));
    EXPECT_EQ(ActionLog{"0/0 SetLevel 1.000"}, Run(*task, CValue(true)));
    task->SetFunction(tfSet);
    // Set sends argument 0 whatever the value, even false.
    task->SetArgument(0, CValue(0.6f));
    EXPECT_EQ(ActionLog{"0/0 SetLevel 0.600"}, Run(*task, CValue(false)));
}

TEST_F(ActionTaskPlayback, SpeedAndAttackFunctions)
{
    std::unique_ptr<CActionTaskPlayback> speed =
        Task(tkPlaybackDirectFaderFirst + 1, pbfLevelSecundair, tfEncoder);
    CRecordingPlayback* fader = playbacks.Get(0, 1);
    fader->speed = 0.5f;
    // The encoder steps the speed by 0.005 per count. Byte 3 adds three steps (0.5 becomes 0.515),
    // byte 67 is 64 + 3 and takes three steps back, and an unsigned value steps by its own number.
    Run(*speed, MidiValue(3));
    EXPECT_NEAR(0.515f, fader->speed, 1e-5f);
    Run(*speed, MidiValue(67));
    EXPECT_NEAR(0.5f, fader->speed, 1e-5f);
    Run(*speed, CValue(1u));
    EXPECT_NEAR(0.505f, fader->speed, 1e-5f);

    std::unique_ptr<CActionTaskPlayback> attack =
        Task(tkPlaybackDirectFaderFirst + 1, pbfLevelTertiair, tfControl);
    EXPECT_EQ(ActionLog{"0/1 SetAttack 0.300"}, Run(*attack, CValue(0.3f)));
    attack->SetFunction(tfInvertedControl);
    // Inverted control sends 1 - 0.3 = 0.7, and Toggle is not handled for attack.
    EXPECT_EQ(ActionLog{"0/1 SetAttack 0.700"}, Run(*attack, CValue(0.3f)));
    attack->SetFunction(tfToggle);
    EXPECT_TRUE(Run(*attack, CValue(0.3f)).empty());

    std::unique_ptr<CActionTaskPlayback> reset =
        Task(tkPlaybackDirectFaderFirst + 1, pbfAttackReset, tfControl);
    EXPECT_EQ(ActionLog{"0/1 SetAttack 0.000"}, Run(*reset, CValue(0.0f)));
}

TEST_F(ActionTaskPlayback, ButtonsPressAboveOneHalf)
{
    struct Case
    {
        uint32_t feature;
        const char* call;
    };
    const Case cases[] = {{pbfButtonPrimair, "SetFlash"},
                          {pbfButtonSecundair, "SetButtonGo"},
                          {pbfButtonTertiair, "SetButtonBack"},
                          {pbfButtonQuadruple, "SetButtonRelease"}};
    for (const Case& c : cases)
    {
        std::unique_ptr<CActionTaskPlayback> task = Task(tkPlaybackDirectButtonFirst, c.feature, tfSet);
        const std::string call = std::string("1/0 ") + c.call;
        // A press needs a value strictly above one half, so 0.5 itself counts as a release.
        EXPECT_EQ(ActionLog{call + " off"}, Run(*task, CValue(0.5f)));
        EXPECT_EQ(ActionLog{call + " on"}, Run(*task, CValue(0.51f)));
        EXPECT_EQ(ActionLog{call + " on"}, Run(*task, CValue(true)));
        // Neither Float nor Bool counts as released.
        EXPECT_EQ(ActionLog{call + " off"}, Run(*task, CValue(1u)));
    }
}

TEST_F(ActionTaskPlayback, PlayState)
{
    std::unique_ptr<CActionTaskPlayback> task = Task(tkPlaybackDirectButtonFirst + 2, pbfPlayState, tfSet);
    CValue state(4u);
    state.SetType(vtPlayState);
    struct Case
    {
        uint32_t state;
        ActionLog calls;
    };
    // Under Set the argument names the play state: 5 issues Release and then Go, while 6 and 8
    // issue nothing.
    const Case sets[] = {{0, {"1/2 Go"}},
                         {1, {"1/2 Go"}},
                         {2, {"1/2 GoBack"}},
                         {3, {"1/2 Pause"}},
                         {4, {"1/2 Release"}},
                         {5, {"1/2 Release", "1/2 Go"}},
                         {6, {}},
                         {8, {}}};
    for (const Case& c : sets)
    {
        CValue argument(c.state);
        argument.SetType(vtPlayState);
        task->SetArgument(0, argument);
        EXPECT_EQ(c.calls, Run(*task, CValue(1.0f))) << c.state;
    }

    task->SetFunction(tfControl);
    CValue goRelease(6u);
    goRelease.SetType(vtPlayState);
    task->SetArgument(0, goRelease);
    // With state 6 under Control, a Bool or an Unsigned acts (true runs Go, 0 runs Release) but a
    // Float does nothing. With state 7, Floats act, above one half as Go and below it as Release.
    EXPECT_EQ(ActionLog{"1/2 Go"}, Run(*task, CValue(true)));
    EXPECT_EQ(ActionLog{"1/2 Release"}, Run(*task, CValue(0u)));
    EXPECT_TRUE(Run(*task, CValue(1.0f)).empty());
    CValue flash(7u);
    flash.SetType(vtPlayState);
    task->SetArgument(0, flash);
    EXPECT_EQ(ActionLog{"1/2 Go"}, Run(*task, CValue(0.6f)));
    EXPECT_EQ(ActionLog{"1/2 Release"}, Run(*task, CValue(0.4f)));
    task->SetFunction(tfToggle);
    EXPECT_TRUE(Run(*task, CValue(true)).empty());
}

TEST_F(ActionTaskPlayback, BankFunctions)
{
    std::unique_ptr<CActionTaskPlayback> task = Task(0, pbfBank, tfControl);
    // A Float selects a bank (0.025 gives bank 3), an Unsigned is taken as the bank number, and
    // 200 wraps to 200 % 64 = 8.
    Run(*task, CValue(0.025f));
    EXPECT_EQ(3, playbacks.GetBank(0));
    Run(*task, CValue(9u));
    EXPECT_EQ(9, playbacks.GetBank(0));
    Run(*task, CValue(200u));
    EXPECT_EQ(200 % 64, playbacks.GetBank(0));
    task->SetFunction(tfInvertedControl);
    Run(*task, CValue(1.0f));
    EXPECT_EQ(0, playbacks.GetBank(0));

    task->SetFunction(tfDecrement);
    playbacks.SetBank(0, 3);
    // Decrement ignores 0.0 and false but steps on any positive Float, such as 0.01, going from 3
    // to 2. Increment from bank 7 wraps to 0.
    Run(*task, CValue(0.0f));
    Run(*task, CValue(false));
    EXPECT_EQ(3, playbacks.GetBank(0));
    Run(*task, CValue(0.01f));
    EXPECT_EQ(2, playbacks.GetBank(0));
    task->SetFunction(tfIncrement);
    playbacks.SetBank(0, 7);
    Run(*task, CValue(1.0f));
    EXPECT_EQ(0, playbacks.GetBank(0));

    // A button-kind task works on the button bank.
    std::unique_ptr<CActionTaskPlayback> buttons = Task(tkPlaybackButtonFirst, pbfBank, tfSet);
    buttons->SetArgument(0, CValue(5u));
    Run(*buttons, CValue(true));
    EXPECT_EQ(5, playbacks.GetBank(1));
    EXPECT_EQ(0, playbacks.GetBank(0));
}

TEST_F(ActionTaskPlayback, EveryMidiByteSelectsItsOwnBank)
{
    std::unique_ptr<CActionTaskPlayback> task = Task(0, pbfBank, tfControl);
    for (uint32_t byte = 0; byte < 128; ++byte)
    {
        Run(*task, MidiValue(static_cast<uint8_t>(byte)));
        // Bytes 64..127 wrap back to banks 0..63.
        EXPECT_EQ(static_cast<int32_t>(byte % 64), playbacks.GetBank(0)) << byte;
    }
}

TEST_F(ActionTaskPlayback, WithoutAManagerNothingHappens)
{
    // Every feature and function pair runs without a manager, and the test passes if nothing is
    // logged and nothing fails.
    for (uint32_t feature = 0; feature <= pbfUnknown; ++feature)
    {
        for (uint32_t function = 0; function <= tfUnknown; ++function)
        {
            CActionTaskPlayback task(nullptr, nullptr, tkPlaybackDirectFaderFirst,
                                     CActionTaskPlayback::kKindFader);
            task.SetFeature(feature);
            task.SetFunction(function);
            task.Execute(CValue(1.0f), 1);
            task.Execute(CValue(true), 1);
        }
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionTaskPlayback, AllowedFunctionsAndArgumentKindsFollowTheFeature)
{
    std::unique_ptr<CActionTaskPlayback> task = Task(0, pbfLevelPrimair, tfSet);
    // Level offers Set, Toggle and Control, and the second Float argument exists only under
    // Toggle. Bank takes an Unsigned and offers six functions. Coordinates offer only Set and
    // Control. Speed reset offers nothing and has no argument kinds, even under Encoder. Buttons
    // take Control alone.
    EXPECT_EQ((std::set<uint32_t>{tfSet, tfToggle, tfControl}), task->GetFunctions());
    EXPECT_EQ(vtFloat, task->GetArgument(0).GetType());
    EXPECT_EQ(vtUnknown, task->GetArgument(1).GetType());
    task->SetFunction(tfToggle);
    EXPECT_EQ(vtFloat, task->GetArgument(1).GetType());
    task->SetFeature(pbfBank);
    EXPECT_EQ(vtUnsigned, task->GetArgument(0).GetType());
    EXPECT_EQ(6u, task->GetFunctions().size());
    task->SetFeature(pbfColourParameter2);
    EXPECT_EQ(vtColour, task->GetArgument(1).GetType());
    task->SetFeature(pbfSwitchParameter3);
    EXPECT_EQ(vtBool, task->GetArgument(0).GetType());
    task->SetFeature(pbfCoordinateParameter1);
    EXPECT_EQ(vtCoordinate, task->GetArgument(0).GetType());
    EXPECT_EQ((std::set<uint32_t>{tfSet, tfControl}), task->GetFunctions());
    task->SetFeature(pbfSpeedReset);
    EXPECT_TRUE(task->GetFunctions().empty());
    EXPECT_EQ(vtUnknown, task->GetArgument(0).GetType());
    task->SetFunction(tfEncoder);
    EXPECT_EQ(vtUnknown, task->GetArgument(1).GetType());
    task->SetFeature(pbfButtonPrimair);
    EXPECT_EQ((std::set<uint32_t>{tfControl}), task->GetFunctions());
}

TEST_F(ActionTaskPlayback, TheFeatureIsReadBeforeTheArgumentsAndWrittenLast)
{
    TiXmlDocument document;
    // The feature is read before the arguments, so the Unsigned kinds that bank needs are in place
    // when the arguments are read; the lower-case "bank" is accepted on reading.
    document.Parse("<task type=\"Playback Fader 3\" function=\"Toggle\" feature=\"bank\">"
                   "<argument type=\"Unsigned\">2</argument><argument type=\"Unsigned\">4</argument></task>");
    // Type 2 is the "Playback Fader 3" named in the XML, since type 0 is Fader 1.
    std::unique_ptr<CActionTaskPlayback> task = Task(2, pbfLevelPrimair, tfSet);
    task->ReadXml(document.RootElement());
    EXPECT_EQ(pbfBank, task->GetFeature());
    EXPECT_EQ(tfToggle, task->GetFunction());
    EXPECT_EQ(CValue(2u), task->GetArgument(0));
    EXPECT_EQ(CValue(4u), task->GetArgument(1));

    TiXmlElement element("task");
    task->WriteXml(&element);
    TiXmlPrinter printer;
    // Stream printing leaves out newlines and indentation, so the whole element can be compared as
    // one string.
    printer.SetStreamPrinting();
    element.Accept(&printer);
    EXPECT_EQ(
        "<task type=\"Playback Fader 3\" function=\"Toggle\" feature=\"Bank\"><argument type=\"Unsigned\">"
        "2</argument><argument type=\"Unsigned\">4</argument></task>",
        std::string(printer.CStr()));
}
