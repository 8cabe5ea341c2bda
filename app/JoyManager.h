#pragma once

// Finds and opens a joystick so its axes reach the widget tree.
class CJoyManager
{
public:
    CJoyManager();
    ~CJoyManager();
    CJoyManager(const CJoyManager&) = delete;
    CJoyManager& operator=(const CJoyManager&) = delete;

    void Tick(float seconds);
};

// Null before the application creates it and after it is deleted.
extern CJoyManager* g_joyManager;
