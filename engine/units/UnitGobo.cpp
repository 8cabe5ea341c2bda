/*
 * Owns the gobo wheel models it creates in AddWheel and deletes them in the destructor. Each
 * request by unit type is routed through WheelFor to one wheel. Each link to a neighbouring unit
 * is stored and passed on to every current wheel. The manager's open gobo stands for an empty
 * wheel: ShowsGoboAt, GetShownGobo and FindWheelOffOpen compare against it, and OpenGoboAt selects
 * it. Positions flatten the slots of all wheels into one list that leaves out the open slot of
 * each later wheel.
 */
#include "engine/units/UnitGobo.h"

#include "engine/library/GoboManager.h"
#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitColour.h"
#include "engine/units/Wheel.h"
#include "engine/units/WheelGobo.h"
#include "util/ItemList.h"

CUnitGobo::CUnitGobo(CFixtureSub* sub, CGoboManager* goboManager) : CUnit(sub), m_goboManager(goboManager)
{
    // Without a manager the open and closed gobos stay null.
    if (goboManager)
    {
        m_openGobo = goboManager->GetOpen();
        m_closedGobo = goboManager->GetClosed();
    }
}

CUnitGobo::~CUnitGobo()
{
    // Wheels are deleted in the reverse order of their creation.
    for (auto it = m_wheels.rbegin(); it != m_wheels.rend(); ++it)
    {
        delete *it;
    }
}

void CUnitGobo::AddWheel(CPersWheel* wheel)
{
    // A null wheel, or a wheel past kMaxWheels, is ignored.
    if (!wheel || m_wheels.size() >= static_cast<size_t>(kMaxWheels))
    {
        return;
    }
    // The wheel index is the current count, so the first wheel is 0 and serves utGobo1.
    CWheelGobo* model = new CWheelGobo(m_goboManager, static_cast<uint32_t>(m_wheels.size()), m_sub, wheel);
    model->SetFrostUnit(m_frost);
    model->SetPrismUnit(m_prism);
    // At creation the wheel gets the frost, prism and colour links already held, and every colour
    // wheel is offered to it in turn.
    if (m_colour)
    {
        for (uint32_t i = 0; i < m_colour->GetCountWheel(); ++i)
        {
            model->SetColourWheel(m_colour->GetWheel(static_cast<int>(i)));
        }
    }
    m_wheels.push_back(model);
    model->Render();
}

CWheelGobo* CUnitGobo::GetWheel(int index) const
{
    return ItemAt(m_wheels, index);
}

void CUnitGobo::SetFrostUnit(CUnitFrost* frost)
{
    m_frost = frost;
    for (CWheelGobo* wheel : m_wheels)
    {
        wheel->SetFrostUnit(frost);
    }
}

void CUnitGobo::SetPrismUnit(CUnitPrism* prism)
{
    m_prism = prism;
    for (CWheelGobo* wheel : m_wheels)
    {
        wheel->SetPrismUnit(prism);
    }
}

void CUnitGobo::SetColourUnit(CUnitColour* colour)
{
    m_colour = colour;
    // A null colour clears the pointer but leaves the colour wheels the gobo wheels already hold.
    if (!colour)
    {
        return;
    }
    for (CWheelGobo* wheel : m_wheels)
    {
        const int offset = wheel->GetSlotOffset();
        for (uint32_t i = 0; i < colour->GetCountWheel(); ++i)
        {
            CWheel* colourWheel = colour->GetWheel(static_cast<int>(i));
            // Each gobo wheel takes the first colour wheel that uses its slot offset. A negative
            // offset matches none.
            if (offset >= 0 && colourWheel->UsesOffset(offset))
            {
                wheel->SetColourWheel(colourWheel);
                break;
            }
        }
    }
}

void CUnitGobo::SetFocusUnit(CUnitLinear* focus)
{
    m_focus = focus;
    for (CWheelGobo* wheel : m_wheels)
    {
        wheel->SetFocusUnit(focus);
    }
}

void CUnitGobo::SetShutterUnit(CUnitShutter* shutter)
{
    m_shutter = shutter;
    for (CWheelGobo* wheel : m_wheels)
    {
        wheel->SetShutterUnit(shutter);
    }
}

void CUnitGobo::SetIntensityUnit(CUnitIntensity* intensity)
{
    m_intensity = intensity;
    for (CWheelGobo* wheel : m_wheels)
    {
        wheel->SetIntensityUnit(intensity);
    }
}

void CUnitGobo::ClearLinks()
{
    m_frost = nullptr;
    m_prism = nullptr;
    m_colour = nullptr;
    m_focus = nullptr;
    m_shutter = nullptr;
    m_intensity = nullptr;
    for (CWheelGobo* wheel : m_wheels)
    {
        wheel->ClearLinks();
    }
}

CWheelGobo* CUnitGobo::WheelFor(UnitType type) const
{
    switch (type)
    {
    case utShutter:
    case utStrobeLinear:
        for (CWheelGobo* wheel : m_wheels)
        {
            // Shutter types go to the first wheel whose personality supports utShutter, whatever
            // its position.
            if (wheel->GetPersWheel()->SupportsUnitType(utShutter))
            {
                return wheel;
            }
        }
        return nullptr;
    case utGobo1:
    case utGobo1Rotation:
    case utGoboScroll:
    case utGoboIndex:
    case utGoboShake:
        return GetWheel(0);
    case utGobo2:
    case utGobo2Rotation:
        return GetWheel(1);
    case utGobo3:
    case utGobo3Rotation:
        return GetWheel(2);
    default:
        return nullptr;
    }
}

bool CUnitGobo::Supports(UnitType type) const
{
    const CWheelGobo* wheel = WheelFor(type);
    if (!wheel)
    {
        return false;
    }
    if (type == utShutter || type == utStrobeLinear)
    {
        return true;
    }
    // The personality wheel answers for its first type of each kind.
    UnitType asked = type;
    switch (type)
    {
    case utGobo2:
    case utGobo3:
        asked = utGobo1;
        break;
    case utGobo2Rotation:
    case utGobo3Rotation:
        asked = utGobo1Rotation;
        break;
    default:
        break;
    }
    return wheel->GetPersWheel()->SupportsUnitType(asked);
}

void CUnitGobo::GetValue(UnitType type, CValue& value)
{
    // An unsupported utShutter reads as false. Other unsupported types, and utStrobeLinear always,
    // leave the value untouched.
    if (type == utStrobeLinear || !Supports(type))
    {
        if (type == utShutter)
        {
            value = false;
        }
        return;
    }
    WheelFor(type)->GetValue(type, value);
}

void CUnitGobo::SetValue(UnitType type, const CValue& value)
{
    // utStrobeLinear can be reported as supported, but its writes stop here.
    if (type == utStrobeLinear || !Supports(type))
    {
        return;
    }
    WheelFor(type)->SetValue(type, value);
}

void CUnitGobo::Output()
{
    for (CWheelGobo* wheel : m_wheels)
    {
        wheel->Render();
    }
}

bool CUnitGobo::UsesOffset(int offset) const
{
    for (const CWheelGobo* wheel : m_wheels)
    {
        if (wheel->UsesOffset(offset))
        {
            return true;
        }
    }
    return false;
}

bool CUnitGobo::UsesAnyOffset(const std::set<int>& offsets) const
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

void CUnitGobo::GetOffsets(std::set<int>& offsets) const
{
    offsets.clear();
    for (const CWheelGobo* wheel : m_wheels)
    {
        std::set<int> own;
        wheel->GetOffsets(own);
        offsets.insert(own.begin(), own.end());
    }
}

bool CUnitGobo::ShowsGoboAt(int offset) const
{
    for (const CWheelGobo* wheel : m_wheels)
    {
        if (wheel->UsesOffset(offset))
        {
            // The first wheel using the offset decides, even if a later one also uses it.
            return wheel->GetShownGobo() != m_openGobo;
        }
    }
    return false;
}

void CUnitGobo::OpenGoboAt(int offset)
{
    for (CWheelGobo* wheel : m_wheels)
    {
        if (wheel->UsesOffset(offset))
        {
            wheel->SetGoboByRef(m_openGobo);
            return;
        }
    }
}

const CGobo* CUnitGobo::GetShownGobo() const
{
    for (const CWheelGobo* wheel : m_wheels)
    {
        // Earlier wheels win: the first one off its open gobo is the one reported.
        if (wheel->GetShownGobo() != m_openGobo)
        {
            return wheel->GetShownGobo();
        }
    }
    return m_openGobo;
}

bool CUnitGobo::HasGoboSelected() const
{
    return GetShownGobo() != m_openGobo;
}

bool CUnitGobo::StepGobo()
{
    // The first wheel not at slot 0 is stepped. Every later wheel is set to slot 1 if that step
    // carried, else to slot 0, and earlier wheels are left alone. If all wheels sit at slot 0, the
    // first wheel is stepped. For example, with wheels at slots 0, 4 and 2, the second wheel steps
    // and the third goes to 0 or 1.
    bool carry = false;
    bool stepped = false;
    for (CWheelGobo* wheel : m_wheels)
    {
        if (!stepped)
        {
            if (wheel->GetCurrentSlot() != 0)
            {
                carry = wheel->NextGobo();
                stepped = true;
            }
        }
        else
        {
            wheel->SetGobo(carry ? 1 : 0);
        }
    }
    if (!stepped && !m_wheels.empty())
    {
        carry = m_wheels[0]->NextGobo();
    }
    return carry;
}

uint32_t CUnitGobo::GetCountPosition() const
{
    uint32_t count = 0;
    for (size_t i = 0; i < m_wheels.size(); ++i)
    {
        count += m_wheels[i]->GetPersWheel()->GetCountSlot();
        // Every wheel after the first gives up one slot for the shared open slot, so wheels of 8
        // and 6 slots give 8 + 6 - 1 = 13 positions.
        if (i > 0 && count > 0)
        {
            --count;
        }
    }
    return count;
}

const CGobo* CUnitGobo::GetGoboAtPosition(uint32_t position) const
{
    for (size_t i = 0; i < m_wheels.size(); ++i)
    {
        const CPersWheel* wheel = m_wheels[i]->GetPersWheel();
        // After the first wheel the open slot is counted once only.
        const uint32_t first = i > 0 ? 1 : 0;
        const uint32_t count = wheel->GetCountSlot() > first ? wheel->GetCountSlot() - first : 0;
        // Tracing wheels of 8 and 6 slots with position 10: the first wheel covers 8, leaving 2.
        // The second covers 5 starting from its slot 1, so slot 3 of the second wheel is returned.
        // Positions past the end give null.
        if (position < count)
        {
            return wheel->GetSlot(static_cast<int>(position + first))->GetGobo();
        }
        position -= count;
    }
    return nullptr;
}

float CUnitGobo::GetIndexLevel() const
{
    for (const CWheelGobo* wheel : m_wheels)
    {
        if (wheel->GetPersWheel()->SupportsUnitType(utGoboIndex))
        {
            return wheel->GetIndex();
        }
    }
    return 0.0f;
}

int CUnitGobo::FindWheelOffOpen() const
{
    for (size_t i = 0; i < m_wheels.size(); ++i)
    {
        if (m_wheels[i]->GetShownGobo() != m_openGobo)
        {
            return static_cast<int>(i);
        }
    }
    // Returns -1 when every wheel shows the open gobo or there are no wheels.
    return -1;
}
