#pragma once

#include "engine/AttributeVocabulary.h"
#include "engine/DmxFunction.h"
#include "engine/EnginePart.h"
#include "engine/Value.h"

#include <cstdint>

class CEngine;
class CFixture;

// One cell of a fixture. A whole fixture is built on it, so everything that
// refers to "a fixture or a cell" holds one of these.
class CFixtureSub : public CEnginePart
{
public:
    CFixtureSub(CFixture* owner, CEngine* engine);
    // Tells the engine on the way out, so nothing keeps a pointer to it.
    ~CFixtureSub() override;

    void HandleMacro(const CMacro& macro) override;
    // The fixture this cell belongs to; a fixture is its own owner.
    CFixture* GetOwnerFixture() const { return m_owner; }
    // Runs the output of the unit serving the unit type again.
    virtual void RenderAttribute(uint32_t unitType);

    // The units' way to the universe: offsets count from the fixture's
    // start channel.
    virtual void WriteChannel(uint16_t offset, uint8_t byte);
    void WriteFunctionValue(const CDmxFunction& function, float value);
    void WriteFunctionValue16(const CDmxFunction& msb, const CDmxFunction& lsb, float value);
    using CEnginePart::Notify;
    // Attribute changes go up as 500 plus the unit type.
    virtual void Notify(uint32_t code);
    virtual void PostAttribute(UnitType type);
    virtual void PostAttributeValues(UnitType type, const CValue& value, const CValue& second);
    virtual bool IsVirtualDimmer() const;
    // The whole fixture: the owner of a cell, or the sub itself.
    CFixtureSub* GetFixture();
    bool GetInvertPan() const { return m_invertPan; }
    bool GetInvertTilt() const { return m_invertTilt; }
    bool GetSwapPanTilt() const { return m_swapPanTilt; }

protected:
    CFixtureSub(CEnginePart* parent, TCmdClass classId, CEngine* engine);

    CFixture* m_owner = nullptr;
    CEngine* m_engine = nullptr;
    bool m_invertPan = false;
    bool m_invertTilt = false;
    bool m_swapPanTilt = false;
};
