#include "app/Application.h"

#include "app/JoyManager.h"
#include "app/LanguageFollower.h"
#include "app/Logger.h"
#include "app/SoundsFollower.h"
#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Options.h"
#include "engine/library/LanguageManager.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/system/PrxBootManager.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaTavrik.h"
#include "ui/dialogs/DialogMessage.h"
#include "ui/graphics/AudioManager.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>

CApplication* g_application = nullptr;

namespace
{
const CVersion kProgramVersion(1, 3, 96);
const int32_t kInitialLogLevel = 2;
const uint32_t kFullScreen = 13;

int64_t SteadyMs()
{
    using namespace std::chrono;
    return static_cast<int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
// The skin pictures decoded while the screens were built but shown by none
// of them (the sizes of other resolutions asked for before the layout knew
// the screen) go first, so that their pages are among those handed back.
void ReleaseStartUpMemory()
{
    GetSkinManager().ReleaseUnused();
    CGlyphManager& glyphs = GetGlyphManager();
    for (size_t i = 0; i < glyphs.GetPageCount(); ++i)
    {
        glyphs.GetPage(i)->ReleaseUnused();
    }
    malloc_trim(0);
}
} // namespace

CApplication::CApplication(int argc, char** argv)
    : CApp(argc > 0 && argv && argv[0] ? argv[0] : "tavrik", kProgramVersion, kInitialLogLevel),
      m_frameClock(&SteadyMs), m_memoryRelease(&ReleaseStartUpMemory)
{
    m_engine = new CEngine();
    CProxyTavrik* proxy = new CProxyTavrik(m_engine);
    m_proxy = proxy;
    // The record-method question reaches the screen as a user event; the
    // engine's beeps play as the interface's sound effects.
    proxy->SetUserEventSink([](int code) { PushUserEvent(code); });
    proxy->SetSoundPlayer(
        [](const std::string& sound)
        {
            if (g_audioManager)
            {
                g_audioManager->Play(sound);
            }
        });
    m_engine->SetProxy(proxy);
    m_languageFollower = new CLanguageFollower(proxy->GetOptions());
    m_soundsFollower = new CSoundsFollower(proxy->GetOptions());
    g_joyManager = new CJoyManager();
    // The display's joystick LED and the message box's links reach the
    // application through these two hooks.
    CAreaDisplay::SetJoystick(g_joyManager, []() { return g_joyManager && g_joyManager->HasJoystick(); });
    CDialogMessage::SetLinkOpener([this](const std::string& address) { OpenUrl(address); });
    m_rootArea = new CAreaTavrik(nullptr, proxy);
}

CApplication::~CApplication()
{
    if (m_engine)
    {
        m_engine->SetProxy(nullptr);
    }
    delete m_rootArea;
    m_rootArea = nullptr;
    CAreaDisplay::SetJoystick(nullptr, nullptr);
    CDialogMessage::SetLinkOpener(nullptr);
    delete m_languageFollower;
    m_languageFollower = nullptr;
    delete m_soundsFollower;
    m_soundsFollower = nullptr;
    delete m_proxy;
    m_proxy = nullptr;
    delete g_joyManager;
    g_joyManager = nullptr;
    delete m_engine;
    m_engine = nullptr;
}

void CApplication::Tick(float seconds)
{
    if (g_clock)
    {
        g_clock->Update();
    }
    // Frame statistics start with the first real frame interval.
    const int64_t now = m_frameClock ? m_frameClock() : 0;
    if (m_previousFrameMs >= 0)
    {
        m_frameStatistics.Add(static_cast<float>(now - m_previousFrameMs) / 1000.0f);
    }
    m_previousFrameMs = now;
    if (g_joyManager)
    {
        g_joyManager->Tick(seconds);
    }
    // A language chosen on the engine thread reaches the widgets here.
    if (g_languageManager)
    {
        g_languageManager->Deliver();
    }
    if (m_engine)
    {
        m_engine->DeliverOutgoing(seconds);
    }
    if (m_proxy)
    {
        m_proxy->Tick(seconds);
    }
    if (g_logger)
    {
        g_logger->Tick(seconds);
    }
    ReleaseMemoryAfterBoot(seconds);
}

void CApplication::ReleaseMemoryAfterBoot(float seconds)
{
    if (m_memoryReleased || !m_proxy || !m_proxy->GetBootManager() || !m_proxy->GetBootManager()->GetValue())
    {
        return;
    }
    m_sinceBoot = m_sinceBoot < 0.0f ? 0.0f : m_sinceBoot + seconds;
    if (m_sinceBoot >= kMemoryReleaseDelay)
    {
        m_memoryReleased = true;
        if (m_memoryRelease)
        {
            m_memoryRelease();
        }
    }
}

void CApplication::RequestAll()
{
    if (m_proxy)
    {
        m_proxy->RequestAll();
    }
}

uint32_t CApplication::GetScreenSize() const
{
    if (!m_engine || !m_engine->GetOptions())
    {
        return kFullScreen;
    }
    return m_engine->GetOptions()->GetScreenSize();
}

bool CApplication::GetEnableSounds() const
{
    if (!m_engine || !m_engine->GetOptions())
    {
        return true;
    }
    return m_engine->GetOptions()->GetEnableSounds();
}

void CApplication::OnShutdown()
{
    const float mean = m_frameStatistics.GetMean();
    char line[80];
    std::snprintf(line, sizeof(line), "Average UI refresh rate was %.0fHz",
                  mean > 0.0f ? 1.0 / static_cast<double>(mean) : 0.0);
    LogMessage("Application", line);
}
