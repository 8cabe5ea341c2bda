#pragma once

#include "engine/EnginePart.h"

class CEngine;

// The programmer: attribute values of the selected fixtures before they are recorded.
class CProgrammer : public CEnginePart
{
public:
    explicit CProgrammer(CEngine* engine);
    ~CProgrammer() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance(float seconds);
    void Clear();

private:
    CEngine* m_engine = nullptr;
};
