#pragma once

#include "engine/core/Macro.h"

class CEngineServices;

// The MIDI devices, maps and MIDI learn.
class CMidiManager
{
public:
    explicit CMidiManager(CEngineServices* engine);
    ~CMidiManager();
    CMidiManager(const CMidiManager&) = delete;
    CMidiManager& operator=(const CMidiManager&) = delete;
    void HandleMessage(const CMacro& macro);
    void Bind();
    void Unbind();
    void Tick(float seconds);
    void LoadMaps();
    void RefreshFactoryMaps();

private:
    CEngineServices* m_engine = nullptr;
};
