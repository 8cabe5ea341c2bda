#pragma once

#include "support/TempFolder.h"

#include "engine/library/LanguageManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A language manager of the test's own, installed as the program's one
// (g_languageManager) with one language "german" holding the given phrases,
// current from the start. The previous manager comes back afterwards.
class CLanguageWorld
{
public:
    explicit CLanguageWorld(const std::vector<std::pair<std::string, std::string>>& phrases)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<show>\n<languages>\n"
                          "<language label=\"german\">\n";
        for (const auto& phrase : phrases)
        {
            xml += "<phrase ref=\"" + phrase.first + "\">" + phrase.second + "</phrase>\n";
        }
        xml += "</language>\n</languages>\n</show>\n";
        const boost::filesystem::path file = m_folder.Write("german.xml", xml);
        m_manager.reset(new CLanguageManager(m_folder.Path() / "Languages", m_folder.Path() / "shipped"));
        m_manager->LoadFile(file);
        m_manager->SetLanguage("german");
        m_previous = g_languageManager;
        g_languageManager = m_manager.get();
    }
    ~CLanguageWorld() { g_languageManager = m_previous; }
    CLanguageWorld(const CLanguageWorld&) = delete;
    CLanguageWorld& operator=(const CLanguageWorld&) = delete;

    CLanguageManager& Manager() { return *m_manager; }

private:
    CTempFolder m_folder;
    std::unique_ptr<CLanguageManager> m_manager;
    CLanguageManager* m_previous = nullptr;
};
