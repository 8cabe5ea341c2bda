/*
 * Tests CActionTaskMidi, which turns an action value into one MIDI message sent to the address
 * held in its first argument, through a recording MIDI manager. The helpers build a task from a
 * function and an address, run it, and report the data byte that was sent, or -1 when nothing was
 * sent. The cases cover the allowed functions and their argument kinds, how a control value is
 * scaled and clamped, how every 7-bit byte round-trips, which message kinds and channels may be
 * sent, the controller colour palettes, the encoder ring, and tasks with other functions or
 * without a manager.
 */
#include "engine/actions/ActionTaskMidi.h"

#include "engine/actions/MidiScale.h"
#include "support/ActionTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
class ActionTaskMidi : public ::testing::Test
{
protected:
    std::unique_ptr<CActionTaskMidi> Task(uint32_t function, const CMidiMessage& address)
    {
        std::unique_ptr<CActionTaskMidi> task(new CActionTaskMidi(nullptr, &midi));
        // The function decides the argument kinds (see StartsWithSetAndAnAddress), so it is set
        // before the address argument.
        task->SetFunction(function);
        // Controller functions come from files, whose arguments bring
        // their own kind.
        CValue argument(address);
        task->SetArgument(0, argument);
        return task;
    }
    // The data byte sent for the value, -1 when nothing was sent.
    int Sent(CActionTaskMidi& task, const CValue& value)
    {
        // Clearing first lets the check below see only what this Execute sent.
        midi.sent.clear();
        task.Execute(value, 1);
        if (midi.sent.empty())
        {
            return -1;
        }
        // Each Execute must send at most one message.
        EXPECT_EQ(1u, midi.sent.size());
        return midi.sent.back().GetValue();
    }
    // Builds the value the way a controller does: the value is first made from the byte as an
    // unsigned number, and then the unit float from MidiUnitFromByte is assigned to it.
    static CValue MidiValue(uint8_t byte)
    {
        CValue value(static_cast<uint32_t>(byte));
        value = MidiUnitFromByte(byte);
        return value;
    }
    static CValue Colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
    {
        return CValue(CRgba(red, green, blue, alpha));
    }

    CRecordingMidiManager midi;
    // Control change on channel 3, index 7; SendsToTheAddress checks that these three numbers
    // reach the sent message.
    const CMidiMessage address{mmControlChange, 3, 7};
};
} // namespace

TEST_F(ActionTaskMidi, StartsWithSetAndAnAddress)
{
    CActionTaskMidi task(nullptr, &midi);
    EXPECT_EQ(tfSet, task.GetFunction());
    // Only Set and Control are offered. Set takes an address and an unsigned byte in 0..126,
    // Control takes only the address, and a function outside the list leaves even the address
    // argument without a kind.
    EXPECT_EQ((std::set<uint32_t>{tfSet, tfControl}), task.GetFunctions());
    EXPECT_EQ(vtMidiAddress, task.GetArgument(0).GetType());
    EXPECT_EQ(vtUnsigned, task.GetArgument(1).GetType());
    EXPECT_FLOAT_EQ(0.0f, task.GetArgument(1).GetMinimum());
    EXPECT_FLOAT_EQ(126.0f, task.GetArgument(1).GetMaximum());
    task.SetFunction(tfControl);
    EXPECT_EQ(vtMidiAddress, task.GetArgument(0).GetType());
    EXPECT_EQ(vtUnknown, task.GetArgument(1).GetType());
    task.SetFunction(tfPulse);
    EXPECT_EQ(vtUnknown, task.GetArgument(0).GetType());
}

TEST_F(ActionTaskMidi, SendsToTheAddress)
{
    std::unique_ptr<CActionTaskMidi> task = Task(tfSet, address);
    task->SetArgument(1, CValue(64u));
    // Under Set the sent byte is the argument, 64, and the executed value 0.0 plays no part.
    EXPECT_EQ(64, Sent(*task, CValue(0.0f)));
    const CMidiMessage& sent = midi.sent.back().GetMessage();
    EXPECT_EQ(static_cast<uint32_t>(mmControlChange), sent.GetKind());
    EXPECT_EQ(3, sent.GetChannel());
    EXPECT_EQ(7, sent.GetIndex());
}

TEST_F(ActionTaskMidi, ControlBytes)
{
    std::unique_ptr<CActionTaskMidi> task = Task(tfControl, address);
    EXPECT_EQ(127, Sent(*task, CValue(1.0f)));
    // Half scale gives 63, while MidiValue(64), whose unit is 128/255, gives 64 in the next test,
    // so the mapping is the inverse of MidiUnitFromByte. Values above 1 clamp to 127, and negative
    // values and NaN clamp to 0.
    EXPECT_EQ(63, Sent(*task, CValue(0.5f)));
    EXPECT_EQ(0, Sent(*task, CValue(0.0f)));
    EXPECT_EQ(127, Sent(*task, CValue(5.0f)));
    EXPECT_EQ(0, Sent(*task, CValue(-1.0f)));
    EXPECT_EQ(0, Sent(*task, CValue(std::numeric_limits<float>::quiet_NaN())));
    CValue axis(0.0f);
    axis.SetMinimum(-1.0f);
    // A value is scaled within its own range: 0 on a -1..1 axis is the midpoint, so it sends 63.
    EXPECT_EQ(63, Sent(*task, axis));
    // An unsigned value sends its low seven bits: 300 is 256 + 44, so 44 is sent.
    EXPECT_EQ(44, Sent(*task, CValue(300u)));
    EXPECT_EQ(127, Sent(*task, CValue(true)));
    EXPECT_EQ(0, Sent(*task, CValue(false)));
    EXPECT_EQ(0, Sent(*task, CValue("text")));
}

TEST_F(ActionTaskMidi, EveryByteComesBackAsItself)
{
    std::unique_ptr<CActionTaskMidi> task = Task(tfControl, address);
    for (uint32_t byte = 0; byte < 128; ++byte)
    {
        const float unit = MidiUnitFromByte(static_cast<uint8_t>(byte));
        // The unit is 2·byte/255 for each byte except 127, which maps to exactly 1.0; for example
        // byte 64 gives 128/255.
        EXPECT_EQ(byte == 127 ? 1.0f : 2.0f * static_cast<float>(byte) / 255.0f, unit) << byte;
        EXPECT_EQ(byte, MidiByteFromUnit(unit)) << byte;
        EXPECT_EQ(static_cast<int>(byte), Sent(*task, MidiValue(static_cast<uint8_t>(byte)))) << byte;
    }
}

TEST_F(ActionTaskMidi, SetSendsOnlySevenBits)
{
    std::unique_ptr<CActionTaskMidi> task = Task(tfSet, address);
    task->SetArgument(1, CValue(200u));
    // 200 & 0x7F is 72; the Set argument is masked rather than clamped.
    EXPECT_EQ(200 & 0x7F, Sent(*task, CValue(1.0f)));
}

TEST_F(ActionTaskMidi, OnlyChannelMessagesLeave)
{
    struct Case
    {
        uint32_t kind;
        int32_t channel;
        bool sent;
    };
    // A message is sent only for channel message kinds on channels 0..15. System kinds such as
    // clock, unknown kinds (7, 300), and negative or too-high channels send nothing.
    const Case cases[] = {
        {mmNoteOff, 0, true},  {mmPitchWheel, 15, true}, {mmNoteOn, -1, false},
        {mmNoteOn, 16, false}, {mmNoteOn, 255, false},   {mmClock, 0, false},
        {7, 0, false},         {300, 2, false},          {mmControlChange, -7, false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CActionTaskMidi> task = Task(tfControl, CMidiMessage(c.kind, c.channel, 7));
        EXPECT_EQ(c.sent, Sent(*task, CValue(1.0f)) >= 0) << c.kind << " " << c.channel;
    }
    // An index with its top bit set would become a status byte.
    std::unique_ptr<CActionTaskMidi> task = Task(tfControl, CMidiMessage(mmNoteOn, 0, 200));
    Sent(*task, CValue(1.0f));
    EXPECT_EQ(200 & 0x7F, midi.sent.back().GetMessage().GetIndex());
}

TEST_F(ActionTaskMidi, ControllerColours)
{
    struct Case
    {
        CValue value;
        int launchpad;
        int apc40;
        int ohmRgb;
    };
    // Each controller function maps a colour to its own palette byte, and any colour outside the
    // palette gives 0. Transparent black gives the same bytes as opaque black, while
    // half-transparent red gives 0. True gives red's byte on the first two controllers and white's
    // on the third, false gives black's, and Float or Unsigned values give 0.
    const std::vector<Case> cases = {
        {Colour(0, 0, 0), 12, 0, 0},      {Colour(0, 0, 0, 0), 12, 0, 0},
        {Colour(255, 0, 0), 15, 3, 31},   {Colour(255, 255, 0), 62, 5, 126},
        {Colour(255, 128, 0), 63, 5, 0},  {Colour(0, 255, 0), 60, 1, 127},
        {Colour(255, 255, 255), 0, 0, 3}, {Colour(87, 253, 233), 0, 0, 7},
        {Colour(255, 0, 115), 0, 0, 15},  {Colour(0, 0, 255), 0, 0, 63},
        {Colour(10, 20, 30), 0, 0, 0},    {Colour(255, 0, 0, 128), 0, 0, 0},
        {CValue(true), 15, 3, 3},         {CValue(false), 12, 0, 0},
        {CValue(1.0f), 0, 0, 0},          {CValue(3u), 0, 0, 0},
    };
    std::unique_ptr<CActionTaskMidi> launchpad = Task(tfControlLaunchpad, address);
    std::unique_ptr<CActionTaskMidi> apc40 = Task(tfControlApc40, address);
    std::unique_ptr<CActionTaskMidi> ohmRgb = Task(tfControlOhmRgb, address);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(cases[i].launchpad, Sent(*launchpad, cases[i].value)) << i;
        EXPECT_EQ(cases[i].apc40, Sent(*apc40, cases[i].value)) << i;
        EXPECT_EQ(cases[i].ohmRgb, Sent(*ohmRgb, cases[i].value)) << i;
    }
}

TEST_F(ActionTaskMidi, EncoderRing)
{
    std::unique_ptr<CActionTaskMidi> task = Task(tfEncoder, address);
    EXPECT_EQ(1, Sent(*task, CValue(0.0f)));
    EXPECT_EQ(15, Sent(*task, CValue(1.0f)));
    // The ring byte does not rise evenly around the middle: 0.5 and 0.52 both give 72, while 0.53
    // drops to 8. Values above 1 clamp to 15's end, NaN behaves like 0, and a Bool gives 0.
    EXPECT_EQ(72, Sent(*task, CValue(0.5f)));
    EXPECT_EQ(72, Sent(*task, CValue(0.52f)));
    EXPECT_EQ(8, Sent(*task, CValue(0.53f)));
    EXPECT_EQ(15, Sent(*task, CValue(9.0f)));
    EXPECT_EQ(1, Sent(*task, CValue(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(0, Sent(*task, CValue(true)));
}

TEST_F(ActionTaskMidi, OtherFunctionsAndAMissingManagerSendNothing)
{
    // The functions not handled by this task, including the out-of-range value 40, send nothing.
    const uint32_t functions[] = {tfToggle,    tfInvertedControl, tfControlStartStop, tfPulse,
                                  tfDecrement, tfIncrement,       tfUnknown,          40u};
    for (uint32_t function : functions)
    {
        std::unique_ptr<CActionTaskMidi> task = Task(function, address);
        EXPECT_EQ(-1, Sent(*task, CValue(1.0f))) << function;
    }
    // Every function is executed on a task with no manager; the test passes if none of them fails,
    // and nothing reaches the recording manager.
    for (uint32_t function = 0; function <= tfUnknown; ++function)
    {
        CActionTaskMidi task(nullptr, nullptr);
        task.SetFunction(function);
        task.SetArgument(0, CValue(address));
        task.Execute(CValue(1.0f), 1);
    }
    EXPECT_TRUE(midi.sent.empty());
}
