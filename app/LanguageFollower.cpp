/*
 * Keeps the process-wide language in step with the settings' language, acting only on a real
 * change after the first value.
 */
#include "app/LanguageFollower.h"

#include "engine/core/NotifyCode.h"
#include "engine/library/LanguageManager.h"
#include "proxy/core/PrxOptions.h"

CLanguageFollower::CLanguageFollower(CPrxOptions* options, const Selector& select)
    : m_options(options), m_select(select)
{
    if (!m_select)
    {
        // The default selector does nothing while no process-wide language manager exists.
        m_select = [](const std::string& language)
        {
            if (g_languageManager)
            {
                g_languageManager->SetLanguage(language);
            }
        };
    }
    Observe(m_options);
}

CLanguageFollower::~CLanguageFollower() = default;

void CLanguageFollower::Update(CSubject* subject, int code)
{
    if (!m_options || subject != m_options)
    {
        return;
    }
    // The settings object is going away; clearing the pointer makes every later notification
    // return early.
    if (code == NOTIFY_RELEASE)
    {
        m_options = nullptr;
        return;
    }
    if (code != ochLanguage)
    {
        return;
    }
    const std::string language = m_options->GetLanguage();
    if (!m_known)
    {
        m_known = true;
        m_language = language;
        return;
    }
    // A repeated notice carrying the same language does not reselect it.
    if (language != m_language)
    {
        m_language = language;
        m_select(language);
    }
}
