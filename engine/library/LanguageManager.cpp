#include "engine/library/LanguageManager.h"

#include "engine/core/Options.h"

CLanguageManager* g_languageManager = nullptr;

CLanguageManager::CLanguageManager()
{
    COptions::NoteLanguageManager(true);
}

CLanguageManager::~CLanguageManager()
{
    COptions::NoteLanguageManager(false);
}

void CLanguageManager::RefreshFactoryFiles() {}

void CLanguageManager::Load() {}

void CLanguageManager::SetLanguage(const std::string&)
{
    // No languages are loaded yet, so there is no current language.
    m_current.clear();
}
