/*
 * Declares the engine part that owns the DMX universes; it binds to and unbinds from the engine
 * and attaches or detaches their output device.
 */
#pragma once

#include "engine/EnginePart.h"

class CEngine;

// Owner of the DMX universes.
class CUniverseManager : public CEnginePart
{
public:
    explicit CUniverseManager(CEngine* engine);
    ~CUniverseManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void AttachDevices();
    void DetachDevices();

private:
    CEngine* m_engine = nullptr;
};
