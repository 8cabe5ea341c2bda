#include "engine/devices/DeviceManager.h"

#include "engine/Engine.h"

CDeviceManager::CDeviceManager(CEngine* engine)
{
    m_engine = engine;
}

CDeviceManager::~CDeviceManager() = default;

void CDeviceManager::HandleMessage(const CMacro& macro)
{
}

void CDeviceManager::Tick(float seconds)
{
}

void CDeviceManager::Unbind()
{
}
