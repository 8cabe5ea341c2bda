#pragma once

#include "engine/EnginePart.h"

class CEngine;

// Owner of the factory and user colour libraries.
class CColourManager : public CEnginePart
{
public:
    explicit CColourManager(CEngine* engine);
    ~CColourManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Load();

private:
    CEngine* m_engine = nullptr;
};
