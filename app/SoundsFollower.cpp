#include "app/SoundsFollower.h"

#include "engine/core/NotifyCode.h"
#include "proxy/core/PrxOptions.h"
#include "ui/graphics/AudioManager.h"

CSoundsFollower::CSoundsFollower(CPrxOptions* options, const Switch& apply)
    : m_options(options), m_apply(apply)
{
    if (!m_apply)
    {
        m_apply = [](bool enabled)
        {
            if (g_audioManager)
            {
                g_audioManager->SetEnabled(enabled);
            }
        };
    }
    Observe(m_options);
}

CSoundsFollower::~CSoundsFollower() = default;

void CSoundsFollower::Update(CSubject* subject, int code)
{
    if (!m_options || subject != m_options)
    {
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        m_options = nullptr;
        return;
    }
    // The copy tells no code of its own for this setting: every notice is
    // a chance that it changed.
    const bool enabled = m_options->GetEnableSounds();
    if (m_known && enabled == m_enabled)
    {
        return;
    }
    m_known = true;
    m_enabled = enabled;
    m_apply(enabled);
}
