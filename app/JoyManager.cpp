#include "app/JoyManager.h"

#include "app/Logger.h"

#include <SDL.h>

CJoyManager* g_joyManager = nullptr;

namespace
{
// The display area listens for this code to rebuild its menus with the
// joystick entries.
const int kNotifyJoystickFound = 6;
} // namespace

CJoyManager::Devices CJoyManager::SdlDevices()
{
    Devices devices;
    devices.initialise = []() { SDL_InitSubSystem(SDL_INIT_JOYSTICK); };
    devices.count = []() { return SDL_NumJoysticks(); };
    devices.open = [](int index) { return SDL_JoystickOpen(index); };
    devices.isOpen = [](int index) { return SDL_JoystickOpened(index) != 0; };
    devices.name = [](int index)
    {
        const char* name = SDL_JoystickName(index);
        return std::string(name ? name : "");
    };
    devices.close = [](SDL_Joystick* joystick) { SDL_JoystickClose(joystick); };
    return devices;
}

CJoyManager::CJoyManager() : CJoyManager(SdlDevices()) {}

CJoyManager::CJoyManager(const Devices& devices) : m_devices(devices)
{
    // Without the subsystem no joystick is ever counted, which is a valid
    // state: the program runs without one.
    if (m_devices.initialise)
    {
        m_devices.initialise();
    }
}

CJoyManager::~CJoyManager()
{
    if (m_joystick && m_devices.isOpen && m_devices.isOpen(0) && m_devices.close)
    {
        m_devices.close(m_joystick);
    }
    m_joystick = nullptr;
}

void CJoyManager::Tick(float seconds)
{
    if (!(m_seconds > kCheckIntervalSeconds))
    {
        m_seconds += seconds;
        return;
    }
    m_seconds = 0.0f;
    Check();
    m_seconds += seconds;
}

void CJoyManager::Check()
{
    if (!m_devices.count || m_devices.count() <= 0)
    {
        return;
    }
    if (!m_found)
    {
        m_found = true;
        Notify(kNotifyJoystickFound);
    }
    // A joystick that is open stays open: opening it again would only hand
    // back the same device and repeat the log line every few seconds.
    if (m_joystick && m_devices.isOpen && m_devices.isOpen(0))
    {
        return;
    }
    m_joystick = m_devices.open ? m_devices.open(0) : nullptr;
    if (m_joystick)
    {
        m_openFailed = false;
        const std::string name = m_devices.name ? m_devices.name(0) : std::string();
        LogMessage("JoyManager", "Opened Joystick \"" + name + "\"");
    }
    else if (!m_openFailed)
    {
        m_openFailed = true;
        LogMessage("CJoyManager", "Couldn't open Joystick");
    }
}
