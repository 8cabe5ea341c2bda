#pragma once

#include "engine/EnginePart.h"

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

protected:
    CFixtureSub(CEnginePart* parent, TCmdClass classId, CEngine* engine);

    CFixture* m_owner = nullptr;
    CEngine* m_engine = nullptr;
};
