#pragma once

#include "engine/core/Subject.h"

#include <functional>
#include <string>

struct _SDL_Joystick;

// Finds the first joystick and opens it, so that its stick moves arrive as
// events in the interface loop, which hands them to the widget tree. The
// manager reads no axis itself.
class CJoyManager : public CSubject
{
public:
    // The joystick services of the platform; replaceable for tests.
    struct Devices
    {
        std::function<void()> initialise;
        std::function<int()> count;
        // Null when the device cannot be opened.
        std::function<_SDL_Joystick*(int)> open;
        std::function<bool(int)> isOpen;
        std::function<std::string(int)> name;
        std::function<void(_SDL_Joystick*)> close;
    };
    static Devices SdlDevices();

    // Seconds of frame time between two looks for a joystick.
    static constexpr float kCheckIntervalSeconds = 3.0f;

    CJoyManager();
    explicit CJoyManager(const Devices& devices);
    ~CJoyManager() override;

    void Tick(float seconds);
    bool HasJoystick() const { return m_found; }

private:
    void Check();

    bool m_found = false;
    _SDL_Joystick* m_joystick = nullptr;
    Devices m_devices;
    // Whether the last open failed, so a device that keeps failing is
    // reported once rather than at every look.
    bool m_openFailed = false;
    float m_seconds = 0.0f;
};

// Null before the application creates it and after it is deleted.
extern CJoyManager* g_joyManager;
