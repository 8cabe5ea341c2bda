#pragma once

#include "engine/Macro.h"

class CEngine;

// Facade over the USB DMX interface layer.
class CDeviceManager
{
public:
    explicit CDeviceManager(CEngine* engine);
    ~CDeviceManager();
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;
    void HandleMessage(const CMacro& macro);
    void Tick(float seconds);
    void Unbind();

private:
    CEngine* m_engine = nullptr;
};
