#pragma once

#include "engine/EnginePart.h"

class CEngine;

// The personality library: manufacturers, models and modes of fixture types.
class CPersManager : public CEnginePart
{
public:
    explicit CPersManager(CEngine* engine);
    ~CPersManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Load();

private:
    CEngine* m_engine = nullptr;
};
