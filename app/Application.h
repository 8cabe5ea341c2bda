#pragma once

#include "app/App.h"
#include "ui/graphics/Screen.h"

#include <cstdint>
#include <functional>

class CEngine;
class CLanguageFollower;
class CSoundsFollower;

// The running system: the engine, the proxy root over it, the joystick
// manager and the root screen area, built and taken down in that order.
class CApplication : public CApp, public CScreenHost
{
public:
    CApplication(int argc, char** argv);
    ~CApplication() override;

    void Tick(float seconds) override;
    void RequestAll();
    uint32_t GetScreenSize() const override;
    ApplicationKind GetApplicationKind() const override { return CApp::GetApplicationKind(); }
    bool GetEnableSounds() const;
    CArea* GetRootArea() const { return m_rootArea; }
    CEngine* GetEngine() const { return m_engine; }
    CProxyTavrik* GetProxy() const { return m_proxy; }
    void OnShutdown() override;
    void OnScreenKeyDown(int key) override { OnKeyDown(key); }
    void OnScreenKeyUp(int key) override { OnKeyUp(key); }

    // The interface's monotonic clock in milliseconds; replaceable for tests.
    void SetFrameClock(const std::function<int64_t()>& clock) { m_frameClock = clock; }
    float GetAverageFrameSeconds() { return m_frameStatistics.GetMean(); }
    // Hands the allocator's free pages back to the system; run once, a
    // second after the engine reports its boot finished (start-up
    // allocates and frees several megabytes: personalities, the show, the
    // boot view), after letting go of the decoded skin and glyph picture
    // sizes no screen holds. Replaceable for tests.
    void SetMemoryRelease(const std::function<void()>& release) { m_memoryRelease = release; }
    static constexpr float kMemoryReleaseDelay = 1.0f;

private:
    CEngine* m_engine = nullptr;
    CLanguageFollower* m_languageFollower = nullptr;
    CSoundsFollower* m_soundsFollower = nullptr;
    std::function<int64_t()> m_frameClock;
    int64_t m_previousFrameMs = -1;
    void ReleaseMemoryAfterBoot(float seconds);

    std::function<void()> m_memoryRelease;
    // Seconds since the boot was seen finished; negative before.
    float m_sinceBoot = -1.0f;
    bool m_memoryReleased = false;
};

// The one application object; written only by main.
extern CApplication* g_application;
