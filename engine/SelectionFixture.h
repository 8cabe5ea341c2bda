#pragma once

#include "engine/EnginePart.h"

class CEngine;

// The engine-side fixture selection.
class CSelectionFixture : public CEnginePart
{
public:
    explicit CSelectionFixture(CEngine* engine);
    ~CSelectionFixture() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();

private:
    CEngine* m_engine = nullptr;
};
