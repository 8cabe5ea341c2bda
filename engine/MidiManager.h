/*
 * Declares the MIDI manager as a non-copyable plain class. It takes messages through
 * HandleMessage, is bound and unbound, ticks with elapsed seconds and loads its maps.
 */
#pragma once

#include "engine/Macro.h"

class CEngine;

// The MIDI devices, maps and MIDI learn.
class CMidiManager
{
public:
    explicit CMidiManager(CEngine* engine);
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
    CEngine* m_engine = nullptr;
};
