/*
 * Mirrors the beat-synthesiser values from engine answers and announces each change under its own
 * code. A change notice becomes requests for the affected values, sent as one batch through the
 * root. The setters send single-macro batches and leave the mirror untouched until the answer
 * arrives. Setters compare against the last reported value, so asking for the value already shown
 * sends nothing.
 */
#include "proxy/core/PrxBeatSynthesiser.h"

#include "engine/core/MacroList.h"
#include "proxy/core/Proxy.h"

#include <initializer_list>

namespace
{
// Each code equals the engine notice number that triggers the matching request below; for example,
// notice 128 asks GetBpm, and a changed answer notifies 128.
const int kCodeState = 7;
const int kCodeStep = 92;
const int kCodeMidiClockSync = 121;
const int kCodeBpm = 128;
const int kCodeBreak = 129;
} // namespace

CPrxBeatSynthesiser::CPrxBeatSynthesiser(CProxy* root) : m_root(root) {}

void CPrxBeatSynthesiser::SetBreak(bool on)
{
    // Compared with the last answer, not the last request: two calls before the engine replies
    // both send.
    if (on != m_break)
    {
        SendOne(TCmdCommand::ccSetBreak, CValue(on));
    }
}

void CPrxBeatSynthesiser::SetBpm(uint32_t bpm)
{
    if (bpm != m_bpm)
    {
        SendOne(TCmdCommand::ccSetBpm, CValue(bpm));
    }
}

void CPrxBeatSynthesiser::SetTapButton(bool pressed)
{
    // Sent without comparison, so each press and release reaches the engine.
    SendOne(TCmdCommand::ccSetButtonPri, CValue(pressed));
}

void CPrxBeatSynthesiser::SendOne(TCmdCommand command, const CValue& value)
{
    if (!m_root)
    {
        return;
    }
    // The mirror changes only when the engine reports back; the undo part
    // stays empty, so nothing is recorded for undo.
    CMacro macro(TCmdClass::BeatSynthesiser, command);
    macro.SetValue(value);
    CMacroList list;
    list.Add(macro);
    m_root->Send(list);
}

void CPrxBeatSynthesiser::HandleMacro(const CMacro& macro)
{
    // Most notices are steps, which ask nothing: the request is made only
    // for the notices that do.
    CMacroList list;
    auto ask = [&](std::initializer_list<TCmdCommand> commands)
    {
        // Each request copies the notice's address with its values cleared, then takes one command
        // per appended copy.
        CMacro request(macro);
        request.ClearValues();
        for (TCmdCommand command : commands)
        {
            request.SetCommand(command);
            list.Add(request);
        }
    };
    const CValue value = macro.GetValue();
    switch (macro.GetCommand())
    {
    case TCmdCommand::Notify:
        switch (value.GetUnsigned())
        {
        case 4:
        case 6:
        case 205:
            break;
        case 7:
            ask({TCmdCommand::GetState});
            break;
        case 92:
            ask({TCmdCommand::ccGetIndex});
            break;
        case 121:
            ask({TCmdCommand::GetMode});
            break;
        case 128:
            ask({TCmdCommand::GetBpm});
            break;
        case 129:
            ask({TCmdCommand::ccGetBreak});
            break;
        default:
            // An unlisted code asks for all five values in one batch.
            ask({TCmdCommand::GetState, TCmdCommand::GetBpm, TCmdCommand::ccGetIndex, TCmdCommand::ccGetBreak,
                 TCmdCommand::GetMode});
            break;
        }
        break;
    case TCmdCommand::GetMode:
        // Answers notify only on a real change, so a repeated answer stays silent.
        if (value.GetBool() != m_midiClockSync)
        {
            m_midiClockSync = value.GetBool();
            Notify(kCodeMidiClockSync);
        }
        break;
    case TCmdCommand::GetState:
        if (value.GetBool() != m_beatLit)
        {
            m_beatLit = value.GetBool();
            Notify(kCodeState);
        }
        break;
    case TCmdCommand::GetBpm:
        if (value.GetUnsigned() != m_bpm)
        {
            m_bpm = value.GetUnsigned();
            Notify(kCodeBpm);
        }
        break;
    case TCmdCommand::ccGetBreak:
        if (value.GetBool() != m_break)
        {
            m_break = value.GetBool();
            Notify(kCodeBreak);
        }
        break;
    case TCmdCommand::ccGetIndex:
        if (value.GetUnsigned() != m_step)
        {
            m_step = value.GetUnsigned();
            Notify(kCodeStep);
        }
        break;
    default:
        break;
    }
    // Answers leave the list empty, so only notices send; without a root the requests are dropped.
    if (list.GetCount() > 0 && m_root)
    {
        m_root->Send(list);
    }
}
