#pragma once

#include "engine/EnginePart.h"

class CEngine;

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
    void Clear();

private:
    CEngine* m_engine = nullptr;
};
