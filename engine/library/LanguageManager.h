#pragma once

#include <string>

// The translations of the interface's phrases; one per process.
class CLanguageManager
{
public:
    CLanguageManager();
    ~CLanguageManager();
    CLanguageManager(const CLanguageManager&) = delete;
    CLanguageManager& operator=(const CLanguageManager&) = delete;

    void RefreshFactoryFiles();
    void Load();
    void SetLanguage(const std::string& label);
    std::string GetLanguageName() const { return m_current; }

private:
    std::string m_current;
};

// Null before the application creates it and after it is deleted.
extern CLanguageManager* g_languageManager;
