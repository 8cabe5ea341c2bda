#include "engine/LanguageManager.h"

CLanguageManager* g_languageManager = nullptr;

CLanguageManager::CLanguageManager() = default;

CLanguageManager::~CLanguageManager() = default;

void CLanguageManager::RefreshFactoryFiles() {}

void CLanguageManager::Load() {}

void CLanguageManager::SetLanguage(const std::string&)
{
    // No languages are loaded yet, so there is no current language.
    m_current.clear();
}
