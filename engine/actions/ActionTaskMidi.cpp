/*
 * Turns a trigger value into one outgoing MIDI event. BuildEvent takes the channel message from
 * the first argument and rejects kinds outside Note Off to Pitch Wheel and channels outside 0 to
 * 15. DataByte fills the data byte by function: the second argument for Set, the trigger value for
 * Control, a colour lookup or fixed on/off byte for the controller functions, and a ring position
 * for Encoder. Execute sends the event when a MIDI manager is set. The allowed set holds only Set
 * and Control.
 */
#include "engine/actions/ActionTaskMidi.h"

#include "engine/actions/MidiManager.h"
#include "engine/actions/MidiScale.h"
#include "util/Rgba.h"

#include <cmath>

namespace
{
// The data byte of one controller colour on each controller.
struct CControllerColour
{
    CRgba colour;
    int launchpad;
    int apc40;
    int ohmRgb;
};

const int kNoMatch = -1;

// A colour that matches no row leaves the data byte 0.
int ControllerByte(const CRgba& colour, uint32_t function)
{
    // Rows match on exact colour equality, alpha included, and the first match wins. The column is
    // chosen by function, with the ohmRgb column for any function other than Launchpad and APC40;
    // a kNoMatch entry gives 0.
    static const CControllerColour table[] = {
        {CRgba(0, 0, 0, 255), 12, 0, 0},
        {CRgba(0, 0, 0, 0), 12, 0, 0},
        {CRgba(255, 0, 0, 255), 15, 3, 31},
        {CRgba(255, 255, 0, 255), 62, 5, 126},
        {CRgba(255, 128, 0, 255), 63, 5, kNoMatch},
        {CRgba(0, 255, 0, 255), 60, 1, 127},
        {CRgba(255, 255, 255, 255), kNoMatch, kNoMatch, 3},
        {CRgba(87, 253, 233, 255), kNoMatch, kNoMatch, 7},
        {CRgba(255, 0, 115, 255), kNoMatch, kNoMatch, 15},
        {CRgba(0, 0, 255, 255), kNoMatch, kNoMatch, 63},
    };
    for (const CControllerColour& row : table)
    {
        if (row.colour == colour)
        {
            const int byte = function == tfControlLaunchpad
                                 ? row.launchpad
                                 : (function == tfControlApc40 ? row.apc40 : row.ohmRgb);
            return byte == kNoMatch ? 0 : byte;
        }
    }
    return 0;
}

int ControllerBool(bool on, uint32_t function)
{
    // Every function other than Launchpad gets the same on/off bytes as APC40.
    switch (function)
    {
    case tfControlLaunchpad:
        return on ? 15 : 12;
    case tfControlApc40:
        return on ? 3 : 0;
    default:
        return on ? 3 : 0;
    }
}

// A bipolar value (minimum -1, a joystick axis) is spread over 0..1.
float UnitValue(const CValue& value)
{
    const float v = value.GetFloat();
    // With a minimum of exactly -1, -1 becomes 0, 0 becomes 0.5 and 1 stays 1; any other minimum
    // leaves the value unchanged.
    return value.GetMinimum() == -1.0f ? (v + 1.0f) / 2.0f : v;
}
} // namespace

CActionTaskMidi::CActionTaskMidi(CAction* action, CMidiManager* midi)
    : CActionTask(action, tkMidi), m_midi(midi)
{
    // The allowed functions come first so CheckFunction can choose among them, and only then are
    // the slots shaped for the chosen function.
    BuildFunctions();
    CheckFunction();
    ConfigureArguments();
}

CActionTaskMidi::~CActionTaskMidi() = default;

void CActionTaskMidi::BuildFunctions()
{
    m_functions = {tfSet, tfControl};
}

void CActionTaskMidi::ConfigureArguments()
{
    switch (m_function)
    {
    case tfSet:
        m_arguments[0].SetType(vtMidiAddress);
        m_arguments[1].SetType(vtUnsigned);
        // The second slot holds the fixed data byte that Set sends, limited to 0 to 126.
        m_arguments[1].SetMinimum(0.0f);
        m_arguments[1].SetMaximum(126.0f);
        break;
    case tfControl:
        m_arguments[0].SetType(vtMidiAddress);
        m_arguments[1].SetType(vtUnknown);
        break;
    default:
        // Function codes above tfUnknown leave the slot kinds as they were.
        if (m_function <= tfUnknown)
        {
            m_arguments[0].SetType(vtUnknown);
            m_arguments[1].SetType(vtUnknown);
        }
        break;
    }
}

uint32_t CActionTaskMidi::DataByte(const CValue& value) const
{
    switch (m_function)
    {
    case tfSet:
        return m_arguments[1].GetUnsigned();
    case tfControl:
        switch (value.GetType())
        {
        case vtUnsigned:
            return value.GetUnsigned();
        case vtBool:
            // A Bool gives the full 127 or 0.
            return value.GetBool() ? 127u : 0u;
        case vtFloat:
            return MidiByteFromUnit(UnitValue(value));
        default:
            return 0;
        }
    case tfControlLaunchpad:
    case tfControlApc40:
    case tfControlOhmRgb:
        if (value.GetType() == vtColour)
        {
            return static_cast<uint32_t>(ControllerByte(CRgba(value.GetColour()), m_function));
        }
        if (value.GetType() == vtBool)
        {
            return static_cast<uint32_t>(ControllerBool(value.GetBool(), m_function));
        }
        return 0;
    case tfEncoder:
    {
        if (value.GetType() != vtFloat)
        {
            return 0;
        }
        // A ring of 15 LEDs, with the centre mark lit near the middle.
        const float d = ClampUnit(UnitValue(value));
        // d of 0 gives 1 and d of 1 gives 15. For d of 0.5, 7 + 1 = 8, and being inside the 0.475
        // to 0.525 window adds 64 for 72; d of 0.49 gives 6 + 1 + 64 = 71.
        uint32_t byte = static_cast<uint32_t>(d * 14.0f) + 1;
        if (std::fabs(d - 0.5f) < 0.025f)
        {
            byte += 64;
        }
        return byte;
    }
    default:
        return 0;
    }
}

bool CActionTaskMidi::BuildEvent(const CValue& value, CMidiEvent& event) const
{
    switch (m_function)
    {
    case tfSet:
    case tfControl:
    case tfControlLaunchpad:
    case tfControlApc40:
    case tfControlOhmRgb:
    case tfEncoder:
        break;
    default:
        return false;
    }
    CMidiMessage message = m_arguments[0].GetMidiAddress();
    // Any channel (-1) or a number above 15 would spill into the status
    // nibble and leave as a system message such as System Reset.
    if (message.GetKind() < mmNoteOff || message.GetKind() > mmPitchWheel || message.GetChannel() < 0 ||
        message.GetChannel() > 15)
    {
        return false;
    }
    // Both data bytes keep to seven bits: a set top bit makes a status byte.
    message.SetIndex(message.GetIndex() & 0x7Fu);
    // The caller's event is reset so nothing from an earlier use stays in it.
    event = CMidiEvent();
    event.SetMessage(message);
    // The mask keeps out-of-range bytes to seven bits: a Control Unsigned of 200 leaves as 72.
    event.SetValue(static_cast<uint8_t>(DataByte(value) & 0x7F));
    return true;
}

void CActionTaskMidi::Execute(const CValue& value, uint32_t)
{
    // Without a manager nothing is built or sent. The depth is not used.
    if (!m_midi)
    {
        return;
    }
    CMidiEvent event;
    if (BuildEvent(value, event))
    {
        m_midi->Send(event);
    }
}
