/*
 * Drives a fixture's colour from up to kMaxWheels colour wheels plus optional mix channels:
 * emitters, CMY and hue/saturation. SetValue stores the base colour and dimmer, AdvanceEffects
 * adds colour and intensity effect offsets on each tick, and Output combines base, effect,
 * highlight and the group master into DMX writes through the sub. The wheels are owned and deleted
 * here. The shutter, intensity, gobo and macro links are plain pointers set after construction,
 * and the gobo and macro links are also passed down to each wheel. Supports gates every get and
 * set, so a type the fixture lacks is ignored.
 */
#include "engine/units/UnitColour.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersSlotColour.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitShutter.h"
#include "engine/units/WheelColour.h"
#include "util/ItemList.h"

namespace
{
// One byte of a 16-bit word scaled into a range, in integers, so an 8-bit
// colour component b that went in as the word b << 8 comes out as b again.
uint8_t ScaleWordByte(uint32_t byte, const CDmxFunction& range)
{
    // For example, with a range of 10 to 110 the span is 100: byte 255 gives (25500 + 2550) / 255
    // = 110, and byte 0 gives 10. On a 0 to 255 range, byte 200 comes back as 200.
    const int span = static_cast<int>(range.GetTo()) - static_cast<int>(range.GetFrom());
    return static_cast<uint8_t>((static_cast<int>(byte) * span + static_cast<int>(range.GetFrom()) * 255) /
                                255);
}

// Output writes CColour16 channel i to kEmitters[i], so this order must match the CColour16
// channel indexes.
const ChannelFunction kEmitters[CColour16::kEmitters] = {cfRed,       cfGreen, cfBlue, cfColdWhite,
                                                         cfWarmWhite, cfAmber, cfUv};
} // namespace

CUnitColour::CUnitColour(CFixtureSub* sub, CIntensityMaster* master)
    : CUnit(sub), m_master(master), m_colourEffectState(vtColour), m_intensityEffectState(vtFloat)
{
    // Starts with every link null; m_wheels is still empty here, so only the unit's own pointers
    // change.
    ClearLinks();
}

CUnitColour::~CUnitColour()
{
    for (auto it = m_wheels.rbegin(); it != m_wheels.rend(); ++it)
    {
        delete *it;
    }
}

const CDmxFunction& CUnitColour::Channel(ChannelFunction function) const
{
    // m_channels is indexed from cfRed, so function must lie between cfRed and cfSaturationMsb,
    // the span that SetChannelFunction stores.
    return m_channels[function - cfRed];
}

bool CUnitColour::HasEmitterChannel() const
{
    for (ChannelFunction function : kEmitters)
    {
        if (HasChannel(function))
        {
            return true;
        }
    }
    return false;
}

bool CUnitColour::HasMixChannel() const
{
    // Cyan stands for the whole CMY group; magenta or yellow without cyan does not count as a mix
    // channel.
    return HasEmitterChannel() || HasChannel(cfCyan);
}

CWheelColour* CUnitColour::ColourWheel(int index) const
{
    return ItemAt(m_wheels, index);
}

CWheel* CUnitColour::GetWheel(int index) const
{
    return ColourWheel(index);
}

// An undefined range is dropped before anything else. A defined range with a function outside the
// stored span is not kept but still triggers Output.
void CUnitColour::SetChannelFunction(const CDmxFunction& function)
{
    if (!function.IsDefined())
    {
        return;
    }
    if (function.GetFunction() >= cfRed && function.GetFunction() <= cfSaturationMsb)
    {
        m_channels[function.GetFunction() - cfRed] = function;
    }
    Output();
}

void CUnitColour::AddWheel(const CPersWheel* wheel)
{
    // Null wheels and any wheel beyond kMaxWheels are dropped without notice. A new wheel's index
    // is its position, so the first wheel added answers utColour1. It is filled with each slot and
    // range value of the personality wheel, in order.
    if (!wheel || m_wheels.size() >= static_cast<size_t>(kMaxWheels))
    {
        return;
    }
    CWheelColour* model = new CWheelColour(static_cast<int>(m_wheels.size()), m_sub);
    m_wheels.push_back(model);
    for (uint32_t i = 0; i < wheel->GetCountSlot(); ++i)
    {
        model->AddSlot(*wheel->GetSlot(static_cast<int>(i)));
    }
    for (uint32_t i = 0; i < wheel->GetCountRange(); ++i)
    {
        model->AddRange(wheel->GetRangeValue(static_cast<int>(i)));
    }
}

// Only wheels that already exist receive the link, because a new CWheelColour is built with just
// an index and the sub. Wheels must therefore be added before the links are set.
void CUnitColour::SetGoboUnit(CUnitGobo* gobo)
{
    m_gobo = gobo;
    for (CWheelColour* wheel : m_wheels)
    {
        wheel->SetGoboUnit(gobo);
    }
}

void CUnitColour::SetMacroUnit(CUnitMacro* macro)
{
    m_macro = macro;
    for (CWheelColour* wheel : m_wheels)
    {
        wheel->SetMacroUnit(macro);
    }
}

void CUnitColour::ClearLinks()
{
    m_shutter = nullptr;
    m_intensity = nullptr;
    m_gobo = nullptr;
    m_macro = nullptr;
    for (CWheelColour* wheel : m_wheels)
    {
        wheel->ClearLinks();
    }
}

bool CUnitColour::Supports(UnitType type) const
{
    switch (type)
    {
    case utDimmer:
    case utIntensityFx:
    case utColourRgb:
    case utColourMixFx:
        // The dimmer and effect types count only when there are emitter or cyan channels to mix.
        return HasMixChannel();
    case utColourCmy:
        return HasChannel(cfCyan);
    case utShutter:
    case utStrobeLinear:
        // A wheel with a black filter can close the beam.
        for (const CWheelColour* wheel : m_wheels)
        {
            if (wheel->Supports(type))
            {
                return true;
            }
        }
        return false;
    case utColour1:
    case utColour2:
    case utColour3:
        // The wheel index is the offset from utColour1, so utColour2 needs two wheels. This test
        // relies on ColourWheel giving null for a missing index.
        return ColourWheel(static_cast<int>(type - utColour1)) != nullptr;
    case utColour1Scroll:
    case utColour2Scroll:
    case utColour3Scroll:
    {
        const CWheelColour* wheel = ColourWheel(static_cast<int>(type - utColour1Scroll));
        return wheel && wheel->HasFunction(cfScroll);
    }
    case utColour1Random:
    case utColour2Random:
    {
        const CWheelColour* wheel = ColourWheel(static_cast<int>(type - utColour1Random));
        return wheel && wheel->HasFunction(cfRandom);
    }
    default:
        return false;
    }
}

void CUnitColour::GetValue(UnitType type, CValue& value)
{
    // An unsupported type returns without touching value, so the caller keeps whatever it held
    // before.
    if (!Supports(type))
    {
        return;
    }
    switch (type)
    {
    case utDimmer:
        value = m_dimmer;
        break;
    case utIntensityFx:
        value = CValue(m_intensityEffect);
        break;
    case utColourRgb:
    case utColourCmy:
        value = m_colour;
        break;
    case utColourMixFx:
        value = CValue(m_colourEffect);
        break;
    case utShutter:
        // A get reads only the first wheel that supports utShutter, whereas a set goes to every
        // such wheel.
        for (const CWheelColour* wheel : m_wheels)
        {
            if (wheel->Supports(type))
            {
                wheel->GetValue(type, value);
                break;
            }
        }
        break;
    case utColour1:
    case utColour2:
    case utColour3:
        ColourWheel(static_cast<int>(type - utColour1))->GetValue(type, value);
        break;
    case utColour1Scroll:
    case utColour2Scroll:
    case utColour3Scroll:
        value = ColourWheel(static_cast<int>(type - utColour1Scroll))->GetScroll();
        break;
    case utColour1Random:
    case utColour2Random:
        value = ColourWheel(static_cast<int>(type - utColour1Random))->GetRandom();
        break;
    default:
        break;
    }
}

// Output values include the running effect: the dimmer adds its effect and is clamped, RGB adds
// the effect colour, and CMY subtracts it. Every other type falls back to the stored value.
void CUnitColour::GetOutputValue(UnitType type, CValue& value)
{
    switch (type)
    {
    case utDimmer:
        if (Supports(type))
        {
            value = ClampSignedLevel(m_dimmer + m_dimmerEffect);
        }
        break;
    case utColourRgb:
        if (Supports(type))
        {
            CColour16 colour = m_colour;
            colour += m_effectColour;
            value = colour;
        }
        break;
    case utColourCmy:
        if (Supports(type))
        {
            value = m_colour - m_effectColour;
        }
        break;
    default:
        GetValue(type, value);
        break;
    }
}

void CUnitColour::Answer(UnitType type, const CValue& value)
{
    if (!m_sub)
    {
        return;
    }
    CValue output;
    GetOutputValue(type, output);
    // Posts the requested value together with the resulting output value, so both reach the sub's
    // listeners.
    m_sub->PostAttributeValues(type, value, output);
}

void CUnitColour::SetValue(UnitType type, const CValue& value)
{
    if (!Supports(type))
    {
        return;
    }
    switch (type)
    {
    case utDimmer:
    {
        // A NaN dimmer is stored as 0. The equality check that follows skips Output and Answer
        // when nothing changes.
        const float dimmer = std::isnan(value.GetFloat()) ? 0.0f : value.GetFloat();
        if (dimmer == m_dimmer)
        {
            return;
        }
        m_dimmer = dimmer;
        Output();
        Answer(type, value);
        break;
    }
    case utIntensityFx:
    case utColourMixFx:
    {
        const bool intensity = type == utIntensityFx;
        CFx& effect = intensity ? m_intensityEffect : m_colourEffect;
        CFxState& state = intensity ? m_intensityEffectState : m_colourEffectState;
        // Replace reports whether the effect changed; only then is the sub woken and notified with
        // 500 plus the type.
        if (effect.Replace(value.GetShape(), state))
        {
            WakeSub();
            if (m_sub)
            {
                m_sub->Notify(500 + type);
            }
        }
        break;
    }
    case utColourRgb:
    case utColourCmy:
    {
        // RGB and CMY share one stored colour held as the colour seen, and Output inverts it for
        // the CMY channels.
        const CColour16 colour = value.GetColour();
        if (colour == m_colour)
        {
            return;
        }
        m_colour = colour;
        Output();
        // A fixture that mixes from any emitter answers what it now shows.
        if (HasMixChannel())
        {
            Answer(type, value);
        }
        break;
    }
    case utShutter:
        for (CWheelColour* wheel : m_wheels)
        {
            if (wheel->Supports(type))
            {
                wheel->SetValue(type, value);
            }
        }
        break;
    case utColour1:
    case utColour2:
    case utColour3:
        ColourWheel(static_cast<int>(type - utColour1))->SetValue(type, value);
        break;
    case utColour1Scroll:
    case utColour2Scroll:
    case utColour3Scroll:
        // Each wheel's scroll is addressed as utColour1Scroll, with the wheel chosen by index;
        // random works the same way below.
        ColourWheel(static_cast<int>(type - utColour1Scroll))->SetValue(utColour1Scroll, value);
        break;
    case utColour1Random:
    case utColour2Random:
        ColourWheel(static_cast<int>(type - utColour1Random))->SetValue(utColour1Random, value);
        break;
    default:
        break;
    }
}

void CUnitColour::SetHighlight(bool highlight)
{
    CUnit::SetHighlight(highlight);
    for (CWheelColour* wheel : m_wheels)
    {
        wheel->SetHighlight(highlight);
    }
}

// The coarse channel gets the high byte and the fine channel, taken as the next function value,
// gets the low byte, each scaled into its own range. For example, word 0x1234 writes 0x12 and 0x34
// on full 0 to 255 ranges. m_sub is used without a check, so a caller must test it first.
void CUnitColour::WritePair(ChannelFunction msb, uint16_t word)
{
    const CDmxFunction& coarse = Channel(msb);
    const CDmxFunction& fine = Channel(static_cast<ChannelFunction>(msb + 1));
    if (coarse.IsDefined())
    {
        m_sub->WriteChannel(static_cast<uint16_t>(coarse.GetOffset()), ScaleWordByte(word >> 8, coarse));
    }
    if (fine.IsDefined())
    {
        m_sub->WriteChannel(static_cast<uint16_t>(fine.GetOffset()), ScaleWordByte(word & 0xFF, fine));
    }
}

void CUnitColour::Output()
{
    if (!m_sub)
    {
        return;
    }
    // Computed before any write, and handed to the group master as the flag for whether a linked
    // shutter can black out.
    const bool shutterHandlesBlackout = m_shutter && m_shutter->Supports(utShutter);
    for (CWheelColour* wheel : m_wheels)
    {
        wheel->Output();
    }

    CColour16 colour;
    // Highlight forces red, green and blue to full and ignores both the base colour and the
    // effect.
    if (m_highlight)
    {
        colour.SetChannel(CColour16::kRed, 65535);
        colour.SetChannel(CColour16::kGreen, 65535);
        colour.SetChannel(CColour16::kBlue, 65535);
    }
    else
    {
        colour = m_colour;
        colour += m_effectColour;
    }

    if (HasChannel(cfCyan))
    {
        // A fixture that subtracts takes the effect away, and its emitters
        // (when it has both) show that same colour, so the two agree.
        if (!m_highlight)
        {
            colour = m_colour - m_effectColour;
        }
        // For example, red at 65535 gives a cyan word of 0, and red at 0 gives 65535.
        WritePair(cfCyan, static_cast<uint16_t>(65535 - colour.GetChannel(CColour16::kRed)));
        WritePair(cfMagenta, static_cast<uint16_t>(65535 - colour.GetChannel(CColour16::kGreen)));
        WritePair(cfYellow, static_cast<uint16_t>(65535 - colour.GetChannel(CColour16::kBlue)));
    }

    if (HasEmitterChannel())
    {
        // Emitters are scaled by dimmer plus effect only when no intensity unit is linked. With a
        // linked intensity unit, the emitters receive the unscaled colour.
        if (!m_intensity)
        {
            // The master scales the whole of dimmer plus effect: an effect
            // that swings above full still shows under a lowered master.
            float level = m_dimmer + m_dimmerEffect;
            // NaN is replaced before the master sees it, so a NaN level can never reach
            // ScaledFrom.
            if (std::isnan(level))
            {
                level = 0.0f;
            }
            ApplyGroupMaster(m_master, m_sub, level, shutterHandlesBlackout);
            if (!m_highlight)
            {
                const CColour16 full = colour;
                colour.ScaledFrom(full, level);
            }
        }
        for (int i = 0; i < CColour16::kEmitters; ++i)
        {
            WritePair(kEmitters[i], colour.GetChannel(i));
        }
    }

    if (HasChannel(cfHueMsb))
    {
        for (ChannelFunction function : {cfHueMsb, cfSaturationMsb})
        {
            const CDmxFunction& range = Channel(function);
            if (range.IsDefined())
            {
                m_sub->WriteChannel(static_cast<uint16_t>(range.GetOffset()),
                                    static_cast<uint8_t>(range.ScaleByte(0)));
            }
        }
    }
}

// True if any colour wheel claims the offset; the channels in m_channels are not checked here.
bool CUnitColour::UsesOffset(int offset) const
{
    for (const CWheelColour* wheel : m_wheels)
    {
        if (wheel->UsesOffset(offset))
        {
            return true;
        }
    }
    return false;
}

// An empty set gives false.
bool CUnitColour::UsesAnyOffset(const std::set<int>& offsets) const
{
    for (int offset : offsets)
    {
        if (UsesOffset(offset))
        {
            return true;
        }
    }
    return false;
}

bool CUnitColour::IsBusy() const
{
    for (const CWheelColour* wheel : m_wheels)
    {
        if (wheel->HasSlotSelected())
        {
            return true;
        }
    }
    // A mixed colour away from its neutral value (white through CMY filters,
    // black on emitters) is showing something, like a wheel off its first slot.
    if (HasChannel(cfCyan))
    {
        // CMY is checked before the emitters, so a fixture with both channel groups counts as idle
        // at white even though its emitters are lit.
        return m_colour != CColour16(CRgba(255, 255, 255, 255));
    }
    if (HasChannel(cfRed) || HasChannel(cfHueMsb))
    {
        return m_colour != CColour16(CRgba(0, 0, 0, 255));
    }
    return false;
}

void CUnitColour::AdvanceEffects(double seconds)
{
    // Each effect state takes the effect's offset, steps by this interval's rate, then is
    // evaluated. The setters below write and post only when the result changes, so a still effect
    // causes no output.
    m_colourEffectState.SetOffset(m_colourEffect.GetOffset());
    m_colourEffectState.Step(m_colourEffect.GetRate(seconds));
    m_colourEffect.Evaluate(m_colourEffectState);
    SetEffectColour(m_colourEffectState.GetColour());

    m_intensityEffectState.SetOffset(m_intensityEffect.GetOffset());
    m_intensityEffectState.Step(m_intensityEffect.GetRate(seconds));
    m_intensityEffect.Evaluate(m_intensityEffectState);
    SetDimmerEffect(m_intensityEffectState.GetFloat());
}

bool CUnitColour::NeedsTicks() const
{
    return m_colourEffect.IsMoving(m_colourEffectState) || m_intensityEffect.IsMoving(m_intensityEffectState);
}

void CUnitColour::SetEffectColour(const CColour16& colour)
{
    if (colour == m_effectColour)
    {
        return;
    }
    m_effectColour = colour;
    Output();
    if (m_sub)
    {
        // Posts whichever mix type this fixture presents: CMY when it has a cyan channel, RGB
        // otherwise.
        m_sub->PostAttribute(HasChannel(cfCyan) ? utColourCmy : utColourRgb);
    }
}

void CUnitColour::SetDimmerEffect(float value)
{
    if (std::isnan(value))
    {
        value = 0.0f;
    }
    if (value == m_dimmerEffect)
    {
        return;
    }
    m_dimmerEffect = value;
    Output();
    if (m_sub)
    {
        m_sub->PostAttribute(utDimmer);
    }
}

int CUnitColour::FindNearestSlot(const CColour16& colour, bool& exact, int& wheelIndex) const
{
    exact = false;
    wheelIndex = -1;
    // Only single-colour slots are compared, and nothing at a distance of 500 or more is accepted,
    // in which case -1 is returned with wheelIndex at -1. The strict less-than keeps the earliest
    // wheel and slot on a tie, and exact is set only when the distance reaches 0.
    float best = 500.0f;
    int found = -1;
    for (size_t w = 0; w < m_wheels.size(); ++w)
    {
        for (uint32_t i = 0; i < m_wheels[w]->GetCountSlot(); ++i)
        {
            const CPersSlot* slot = m_wheels[w]->GetSlot(static_cast<int>(i));
            if (slot->GetCountColour() != 1)
            {
                continue;
            }
            const float distance = CColour16(slot->GetColour(0)->GetColour()).Distance(colour);
            if (distance < best)
            {
                best = distance;
                found = static_cast<int>(i);
                wheelIndex = static_cast<int>(w);
                if (distance == 0.0f)
                {
                    exact = true;
                }
            }
        }
    }
    return found;
}

uint32_t CUnitColour::GetCountPosition() const
{
    uint32_t count = 0;
    for (size_t w = 0; w < m_wheels.size(); ++w)
    {
        // Each wheel after the first subtracts one while the running total is positive. For
        // example, wheels of 8 and 6 slots give 8 + 6 - 1 = 13.
        count += m_wheels[w]->GetCountSlot();
        if (w > 0 && count > 0)
        {
            --count;
        }
    }
    return count;
}

void CUnitColour::OpenWheelAt(int offset)
{
    for (CWheelColour* wheel : m_wheels)
    {
        if (wheel->UsesOffset(offset))
        {
            // Only the first wheel that uses the offset is set to white, always through utColour1
            // whatever the wheel's own number.
            wheel->SetValue(utColour1, CValue(CRgba(255, 255, 255, 255)));
            return;
        }
    }
}
