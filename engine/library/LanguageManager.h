#pragma once

#include "engine/core/SubjectThreaded.h"
#include "util/VersionFile.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CLanguage;

// The translations of the interface's English phrases; one per process,
// created by the application before the engine.
//
// The interface thread translates and lists the languages while the engine
// thread loads them and selects one, so the list and the current language
// are guarded by one mutex. A load builds its languages privately and
// publishes them in one step; languages once published are never changed
// and stay allocated until the manager goes, so a reader never meets freed
// phrases. A change of language (code 0) is queued and handed to the
// observers by Deliver on the interface thread, whichever thread made it.
class CLanguageManager : public CSubjectThreaded
{
public:
    // "Languages" of the process's common data folder; the shipped files
    // in "languages" of its application folder.
    CLanguageManager();
    CLanguageManager(const boost::filesystem::path& folder, const boost::filesystem::path& shipped);
    ~CLanguageManager() override;
    CLanguageManager(const CLanguageManager&) = delete;
    CLanguageManager& operator=(const CLanguageManager&) = delete;

    // The phrase in the current language (unchanged without one), then
    // upper-cased on request.
    std::string Translate(const std::string& phrase, bool upper = false) const;

    // Makes the language with that label (case ignored) current; an unknown
    // label leaves none. A change queues code 0 for the observers.
    void SetLanguage(const std::string& label);
    std::string GetLanguageName() const;
    bool IsCurrent(const CLanguage* language) const;

    uint32_t GetCountLanguage() const;
    const CLanguage* GetLanguage(int index) const;
    const CLanguage* FindLanguage(const std::string& label) const;
    int IndexOf(const CLanguage* language) const;

    // Reads "Factory" and then "User", sorts the languages by label and
    // selects "english".
    void Load();
    // Adds the languages and phrases of one file to those held.
    void LoadFile(const boost::filesystem::path& path);
    // Logs every phrase that some but not all languages hold.
    void CheckPhrases() const;
    // Fills "Factory" again when the program is newer than the version file.
    void RefreshFactoryFiles();
    void CopyFactoryFiles();

    const boost::filesystem::path& GetFolder() const { return m_folder; }
    const boost::filesystem::path& GetShippedFolder() const { return m_shippedFolder; }

private:
    typedef std::vector<std::unique_ptr<CLanguage>> LanguageList;

    void ReadFile(const boost::filesystem::path& path, LanguageList& languages);
    // Makes the languages the published list. Without keepCurrent the
    // current language becomes none; with it, the language of the same
    // label in the new list.
    void Publish(LanguageList& languages, bool keepCurrent);
    const CLanguage* FindLanguageLocked(const std::string& label) const;

    boost::filesystem::path m_folder;
    boost::filesystem::path m_shippedFolder;
    CVersionFile m_versionFile;
    mutable std::mutex m_languageMutex;
    std::vector<const CLanguage*> m_languages;
    const CLanguage* m_current = nullptr;
    // Every language ever published, the current list among them.
    LanguageList m_published;
};

// Null before the application creates it and after it is deleted.
extern CLanguageManager* g_languageManager;
