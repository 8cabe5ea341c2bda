/*
 * Keeps a colour wheel's own copies of personality slots and turns the selected slot, scroll or
 * random speed into writes on the fixture sub. SetValue accepts a slot number, a colour matched to
 * the nearest slot, or a fraction of the wheel; SetSlot clamps the index, notifies and calls
 * Output. Output writes the mode range first. In manual mode it then settles a slot channel shared
 * with a gobo unit or a macro unit before writing the target slot, which becomes the first black
 * slot while the shutter is closed. Only SetGoboUnit and SetMacroUnit raise the share flags, and
 * they test the first slot, so slots must be added before linking.
 */
#include "engine/units/WheelColour.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersSlotColour.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitMacro.h"
#include "util/Colour16.h"
#include "util/ItemList.h"

#include <cmath>

namespace
{
CRgba FirstColour(const CPersSlot& slot)
{
    // A slot with no colours gives a default CRgba; IsBlackSlot separately requires at least one
    // colour.
    return slot.GetCountColour() > 0 ? slot.GetColour(0)->GetColour() : CRgba();
}
} // namespace

CWheelColour::CWheelColour(int wheelIndex, CFixtureSub* sub) : CWheel(sub, ucColourFix, wheelIndex) {}

CWheelColour::~CWheelColour()
{
    // The copies made in AddSlot are owned here and are deleted from last to first.
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it)
    {
        delete *it;
    }
}

bool CWheelColour::UsesOffset(int offset) const
{
    if (CWheel::UsesOffset(offset))
    {
        return true;
    }
    for (const CPersSlot* slot : m_slots)
    {
        // Beyond the base wheel's own ranges, only each slot's first range counts.
        const CDmxFunction range = slot->GetRange(0);
        if (range.IsDefined() && static_cast<int>(range.GetOffset()) == offset)
        {
            return true;
        }
    }
    return false;
}

void CWheelColour::GetOffsets(std::set<int>& offsets) const
{
    CWheel::GetOffsets(offsets);
    for (const CPersSlot* slot : m_slots)
    {
        const CDmxFunction range = slot->GetRange(0);
        if (range.IsDefined())
        {
            offsets.insert(static_cast<int>(range.GetOffset()));
        }
    }
}

void CWheelColour::AddSlot(const CPersSlot& slot)
{
    // Slots past kMaxSlots (128) are dropped without any output.
    if (m_slots.size() >= kMaxSlots)
    {
        return;
    }
    // The wheel owns a new slot filled by Assign from the given one, and Output runs after each
    // addition.
    CPersSlot* copy = new CPersSlot(nullptr, nullptr, nullptr, TCmdClass::Unknown, ucColourFix);
    copy->Assign(slot);
    m_slots.push_back(copy);
    Output();
}

CPersSlot* CWheelColour::GetSlot(int index) const
{
    return ItemAt(m_slots, index);
}

void CWheelColour::SetGoboUnit(CUnitGobo* gobo)
{
    m_gobo = gobo;
    // Only the first slot's channel is tested. The flag is only raised here, so relinking with
    // nullptr leaves it set until ClearLinks.
    if (gobo && !m_slots.empty())
    {
        const CDmxFunction range = m_slots[0]->GetRange(0);
        if (range.IsDefined() && gobo->UsesOffset(static_cast<int>(range.GetOffset())))
        {
            m_sharesWithGobo = true;
        }
    }
}

void CWheelColour::SetMacroUnit(CUnitMacro* macro)
{
    m_macro = macro;
    if (macro && !m_slots.empty())
    {
        const CDmxFunction range = m_slots[0]->GetRange(0);
        if (range.IsDefined() && macro->UsesOffset(static_cast<int>(range.GetOffset())))
        {
            m_sharesWithMacro = true;
        }
    }
}

void CWheelColour::ClearLinks()
{
    m_gobo = nullptr;
    m_macro = nullptr;
    m_sharesWithGobo = false;
    m_sharesWithMacro = false;
}

bool CWheelColour::IsBlackSlot(uint32_t index) const
{
    const CPersSlot* slot = GetSlot(static_cast<int>(index));
    // Black needs at least one colour, and the first one must equal opaque black. Both tests
    // require alpha 255.
    return slot && slot->GetCountColour() > 0 && FirstColour(*slot) == CRgba(0, 0, 0, 255);
}

bool CWheelColour::IsWhiteSlot(uint32_t index) const
{
    const CPersSlot* slot = GetSlot(static_cast<int>(index));
    return slot && FirstColour(*slot) == CRgba(255, 255, 255, 255);
}

int CWheelColour::FindFirstBlackSlot() const
{
    for (uint32_t i = 0; i < m_slots.size(); ++i)
    {
        if (IsBlackSlot(i))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CWheelColour::Supports(UnitType type) const
{
    switch (type)
    {
    case utShutter:
    case utStrobeLinear:
        // Shutter and linear strobe are supported only through a black slot, which GetTargetSlot
        // selects while the shutter is closed.
        return FindFirstBlackSlot() >= 0;
    case utColour1:
    case utColour2:
    case utColour3:
        // The type's distance from utColour1 must equal the wheel index, so utColour2 matches only
        // wheel 1. Random types exist for the first two wheels only.
        return m_wheelIndex == static_cast<int>(type - utColour1);
    case utColour1Scroll:
    case utColour2Scroll:
    case utColour3Scroll:
        return m_wheelIndex == static_cast<int>(type - utColour1Scroll) && HasFunction(cfScroll);
    case utColour1Random:
    case utColour2Random:
        return m_wheelIndex == static_cast<int>(type - utColour1Random) && HasFunction(cfRandom);
    default:
        return false;
    }
}

void CWheelColour::SetValue(UnitType type, const CValue& value)
{
    switch (type)
    {
    case utShutter:
        // Closing the shutter re-outputs at once, so the black slot replaces the shown one.
        m_shutterClosed = value.GetBool();
        Output();
        break;
    case utColour1:
    case utColour2:
    case utColour3:
        // The value's type picks how the slot is chosen; types other than these three are ignored.
        switch (value.GetType())
        {
        case vtUnsigned:
            SetSlot(value.GetUnsigned());
            break;
        case vtColour:
            SetSlotByColour(value);
            break;
        case vtFloat:
        {
            // A fraction of the wheel; 1.0 lands past the end and is clamped
            // to the last slot.
            const float fraction = ClampUnitLevel(value.GetFloat());
            // For example, 0.5 on 8 slots gives slot 4, and 1.0 gives 8, which SetSlot clamps to
            // 7.
            SetSlot(static_cast<uint32_t>(std::trunc(static_cast<double>(fraction) * m_slots.size())));
            break;
        }
        default:
            break;
        }
        break;
    case utColour1Scroll:
    case utColour2Scroll:
    case utColour3Scroll:
        SetScroll(value.GetFloat());
        break;
    case utColour1Random:
    case utColour2Random:
        SetRandom(value.GetFloat());
        break;
    default:
        break;
    }
}

void CWheelColour::GetValue(UnitType type, CValue& value) const
{
    switch (type)
    {
    case utShutter:
        value = m_shutterClosed;
        break;
    case utColour1:
    case utColour2:
    case utColour3:
    {
        // When there is no slot at the current index, value is left untouched. Otherwise it is
        // reset to a colour list holding at most kColourSlots of the slot's colours.
        const CPersSlot* slot = GetSlot(static_cast<int>(m_currentSlot));
        if (slot)
        {
            value.Reset(vtColour);
            for (uint32_t i = 0;
                 i < slot->GetCountColour() && i < static_cast<uint32_t>(CValue::kColourSlots); ++i)
            {
                value.AddColour(CColour16(slot->GetColour(static_cast<int>(i))->GetColour()));
            }
        }
        break;
    }
    case utColour1Scroll:
    case utColour2Scroll:
    case utColour3Scroll:
        value = m_scroll;
        break;
    case utColour1Random:
    case utColour2Random:
        value = m_random;
        break;
    default:
        break;
    }
}

void CWheelColour::SetSlot(uint32_t index)
{
    // An index past the end clamps to the last slot. With no slots, the index is stored as given.
    if (!m_slots.empty() && index >= m_slots.size())
    {
        index = static_cast<uint32_t>(m_slots.size() - 1);
    }
    // Choosing the current slot again sends neither a notification nor output.
    if (index == m_currentSlot)
    {
        return;
    }
    m_currentSlot = index;
    if (m_sub)
    {
        m_sub->Notify(500 + utColour1 + m_wheelIndex);
    }
    Output();
}

void CWheelColour::SetSlotByColour(const CValue& value)
{
    const int count = value.GetColourCount();
    // best starts at 1000, so a slot whose summed distance is 1000 or more is never picked and
    // slot 0 stays the choice. The loop stops once an exact match brings best to 0.
    double best = 1000.0;
    uint32_t choice = 0;
    for (uint32_t i = 0; i < m_slots.size() && best > 0.0; ++i)
    {
        const CPersSlot& slot = *m_slots[i];
        double sum = 0.0;
        // Pairs run to the longer of the two lists, and a missing slot colour is compared as a
        // default CColour16. So extra colours on either side add distance.
        for (int j = 0; j < count || j < static_cast<int>(slot.GetCountColour()); ++j)
        {
            const CColour16 slotColour = j < static_cast<int>(slot.GetCountColour())
                                             ? CColour16(slot.GetColour(j)->GetColour())
                                             : CColour16();
            sum += slotColour.Distance(value.GetColourAt(j));
        }
        if (sum < best)
        {
            best = sum;
            choice = i;
        }
    }
    SetSlot(choice);
}

int CWheelColour::FindSlotByColour(const CRgba& colour) const
{
    // The loop never breaks, so the last match wins: white slots at 2 and 5 return 5.
    int found = -1;
    for (uint32_t i = 0; i < m_slots.size(); ++i)
    {
        if (m_slots[i]->GetCountColour() > 0 && FirstColour(*m_slots[i]) == colour)
        {
            found = static_cast<int>(i);
        }
    }
    return found;
}

uint32_t CWheelColour::GetTargetSlot(uint32_t shown) const
{
    if (m_shutterClosed)
    {
        // With the shutter closed but no black slot, the shown slot goes out unchanged.
        const int black = FindFirstBlackSlot();
        if (black >= 0)
        {
            return static_cast<uint32_t>(black);
        }
    }
    return shown;
}

void CWheelColour::OutputMode()
{
    if (!m_sub)
    {
        return;
    }
    const CDmxFunction modeRange = FindFunction(m_mode, 0);
    if (modeRange.IsDefined())
    {
        m_sub->WriteFunctionValue(modeRange, 0.0f);
    }
    // While highlighted, scroll and random speeds are held back and only the mode range is
    // written.
    if (m_mode == cfFunctionScroll && !m_highlight)
    {
        m_sub->WriteFunctionValue(FindFunction(cfScroll, 0), m_scroll);
    }
    else if (m_mode == cfFunctionRandom && !m_highlight)
    {
        m_sub->WriteFunctionValue(FindFunction(cfRandom, 0), m_random);
    }
}

void CWheelColour::Output()
{
    if (!m_sub)
    {
        return;
    }
    OutputMode();
    // Scroll and random modes end after their speeds, and an empty wheel writes nothing beyond the
    // mode.
    if (m_mode != cfFunctionManual || m_slots.empty())
    {
        return;
    }
    // Highlight shows slot 0, and a current slot past the end reads slot 0's range.
    const uint32_t shown = m_highlight ? 0 : m_currentSlot;
    const CDmxFunction shownRange = m_slots[shown < m_slots.size() ? shown : 0]->GetRange(0);
    const int offset = static_cast<int>(shownRange.GetOffset());
    // On a white slot, the wheel writes nothing when the gobo reports a gobo on the shared
    // channel. On any other slot, it takes the channel back by opening the gobo and releasing the
    // macro at that offset.
    if (IsWhiteSlot(shown))
    {
        if (m_sharesWithGobo && m_gobo && m_gobo->ShowsGoboAt(offset))
        {
            return;
        }
    }
    else
    {
        if (m_sharesWithGobo && m_gobo)
        {
            m_gobo->OpenGoboAt(offset);
        }
        if (m_sharesWithMacro && m_macro)
        {
            m_macro->ReleaseAt(offset);
        }
    }
    // The sharing checks looked at the shown slot, but the shutter can still swap the target for
    // the first black slot here.
    const CPersSlot* target = GetSlot(static_cast<int>(GetTargetSlot(shown)));
    if (target)
    {
        m_sub->WriteFunctionValue(target->GetRange(0), 0.0f);
    }
}
