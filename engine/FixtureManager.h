#pragma once

#include "engine/EnginePart.h"

class CEngine;
class CFixture;

// The patch: every fixture and its cells.
class CFixtureManager : public CEnginePart
{
public:
    explicit CFixtureManager(CEngine* engine);
    ~CFixtureManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance(float seconds);
    virtual void Clear();
    // The fixture at the index of the patch, or none.
    virtual CFixture* GetFixture(int index) const;

private:
    CEngine* m_engine = nullptr;
};
