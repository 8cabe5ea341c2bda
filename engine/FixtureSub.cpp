/*
 * Implements a fixture cell as an engine part. One constructor hangs the cell under its owning
 * fixture; the other lets a derived class such as a fixture pick its parent and class. Units write
 * DMX through WriteFunctionValue, which maps a value into the function's from-to range and writes
 * the byte at the function's offset. On destruction a cell sends a release notice and then tells
 * the engine, so the managers can drop it.
 */
#include "engine/FixtureSub.h"

#include "engine/DmxMapping.h"
#include "engine/Engine.h"
#include "engine/Fixture.h"

namespace
{
const uint32_t kCodeRelease = 6;
}

CFixtureSub::CFixtureSub(CFixture* owner, CEngine* engine)
    : CEnginePart(owner, TCmdClass::FixtureSub), m_owner(owner), m_engine(engine)
{
}

CFixtureSub::CFixtureSub(CEnginePart* parent, TCmdClass classId, CEngine* engine)
    : CEnginePart(parent, classId), m_engine(engine)
{
}

CFixtureSub::~CFixtureSub()
{
    // The release notice goes out before the engine hears of the deletion; with no engine, only
    // the notice is sent.
    NotifyCode(kCodeRelease);
    if (m_engine)
    {
        m_engine->OnFixtureDeleted(this);
    }
}

void CFixtureSub::HandleMacro(const CMacro&) {}

void CFixtureSub::RenderAttribute(uint32_t) {}

void CFixtureSub::WriteChannel(uint16_t, uint8_t) {}

void CFixtureSub::WriteFunctionValue(const CDmxFunction& function, float value)
{
    // An undefined function writes nothing.
    if (function.IsDefined())
    {
        WriteChannel(static_cast<uint16_t>(function.GetOffset()),
                     static_cast<uint8_t>(MapToDmxRange(value, true, function.GetFrom(), function.GetTo())));
    }
}

void CFixtureSub::WriteFunctionValue16(const CDmxFunction& msb, const CDmxFunction& lsb, float value)
{
    // The coarse byte uses the mapping with its flag set. The fine byte maps the same value with
    // the flag cleared and is skipped when the fine function is undefined.
    WriteFunctionValue(msb, value);
    if (lsb.IsDefined())
    {
        WriteChannel(static_cast<uint16_t>(lsb.GetOffset()),
                     static_cast<uint8_t>(MapToDmxRange(value, false, lsb.GetFrom(), lsb.GetTo())));
    }
}

void CFixtureSub::Notify(uint32_t code)
{
    NotifyCode(code);
}

void CFixtureSub::PostAttribute(UnitType) {}

void CFixtureSub::PostAttributeValues(UnitType, const CValue&, const CValue&) {}

bool CFixtureSub::IsVirtualDimmer() const
{
    return false;
}

CFixtureSub* CFixtureSub::GetFixture()
{
    // A fixture sets its owner to itself, and a cell built without an owner also answers itself.
    return m_owner ? static_cast<CFixtureSub*>(m_owner) : this;
}
