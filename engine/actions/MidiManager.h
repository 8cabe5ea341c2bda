#pragma once

#include "engine/core/Macro.h"
#include "engine/core/MidiEvent.h"

class CEngineServices;

// The MIDI devices, maps and MIDI learn.
class CMidiManager
{
public:
    explicit CMidiManager(CEngineServices* engine);
    virtual ~CMidiManager();
    CMidiManager(const CMidiManager&) = delete;
    CMidiManager& operator=(const CMidiManager&) = delete;
    void HandleMessage(const CMacro& macro);
    void Bind();
    void Unbind();
    void Tick(float seconds);
    void LoadMaps();
    void RefreshFactoryMaps();
    // Writes the event to the selected output port at once; nothing when no
    // port is open.
    virtual void Send(const CMidiEvent& event);

private:
    CEngineServices* m_engine = nullptr;
};
