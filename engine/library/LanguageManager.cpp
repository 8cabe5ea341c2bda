/*
 * Keeps the interface's translations, read from XML files laid out as a top-level show element,
 * then languages groups, then one element per language with a label, then one element per phrase
 * with a ref attribute and its text. Load and LoadFile build a private list of CLanguage objects
 * outside the lock, and Publish swaps it in under m_languageMutex while m_published keeps every
 * earlier list alive. Translate and the listing and selection calls read the published list and
 * the current pointer under that mutex, then use the language outside it. Code 0 is queued through
 * Notify only when the current pointer actually changes.
 */
#include "engine/library/LanguageManager.h"

#include "engine/core/Options.h"
#include "engine/library/FactoryFiles.h"
#include "engine/library/Language.h"
#include "platform/Folders.h"
#include "util/ApplicationKind.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <map>

CLanguageManager* g_languageManager = nullptr;

namespace
{
const char* const kLogSource = "LanguageManager";
// Matched without regard to case, so a language labelled "English" is also selected; when no
// language has this label, Load leaves none current and Translate returns phrases unchanged.
const char* const kDefaultLanguage = "english";
const int kCodeLanguage = 0;

// An empty base stays empty rather than becoming the bare relative path "name", so an unknown
// platform folder leaves m_folder empty and Load reads nothing.
boost::filesystem::path SubFolder(const boost::filesystem::path& base, const char* name)
{
    return base.empty() ? boost::filesystem::path() : base / name;
}

// Searches a private list that is not yet published, so unlike FindLanguageLocked it needs no
// lock; labels compare without regard to case, so "French" in one file and "french" in another
// fill one language.
CLanguage* FindIn(const std::vector<std::unique_ptr<CLanguage>>& languages, const std::string& label)
{
    for (const auto& language : languages)
    {
        if (CompareNoCase(language->GetLabel(), label) == 0)
        {
            return language.get();
        }
    }
    return nullptr;
}
} // namespace

CLanguageManager::CLanguageManager()
    : CLanguageManager(SubFolder(CommonDataDirectory(), "Languages"),
                       SubFolder(ApplicationDirectory(), "languages"))
{
}

// m_versionFile is built from the language folder and the running program's version, which
// RefreshFactoryFiles consults through IsOutdated; COptions is told that a manager exists, and the
// destructor withdraws that.
CLanguageManager::CLanguageManager(const boost::filesystem::path& folder,
                                   const boost::filesystem::path& shipped)
    : m_folder(folder), m_shippedFolder(shipped), m_versionFile(folder, GetProgramVersion())
{
    COptions::NoteLanguageManager(true);
}

CLanguageManager::~CLanguageManager()
{
    COptions::NoteLanguageManager(false);
    // Only the raw pointer list and the current pointer are cleared here; the languages themselves
    // are freed with m_published when the members are destroyed.
    std::lock_guard<std::mutex> lock(m_languageMutex);
    m_current = nullptr;
    m_languages.clear();
}

// ---------------------------------------------------------------------------
// Translating and selecting

std::string CLanguageManager::Translate(const std::string& phrase, bool upper) const
{
    // Only the pointer is copied under the lock; with no current language, Translate("Save", true)
    // returns "SAVE".
    const CLanguage* current = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_languageMutex);
        current = m_current;
    }
    // A published language never changes and outlives every load, so the
    // lookup (and its log line) runs without the lock.
    std::string text = current ? current->Lookup(phrase) : phrase;
    if (upper)
    {
        // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters pass through
        // unchanged.
        for (char& c : text)
        {
            if (c >= 'a' && c <= 'z')
            {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    return text;
}

void CLanguageManager::SetLanguage(const std::string& label)
{
    {
        std::lock_guard<std::mutex> lock(m_languageMutex);
        // An unknown label gives null, which clears the current language; setting the same
        // language twice queues one notification, because the second call finds the pointer
        // unchanged.
        const CLanguage* language = FindLanguageLocked(label);
        if (language == m_current)
        {
            return;
        }
        m_current = language;
    }
    // Called after the lock is released, so Notify never runs while m_languageMutex is held.
    Notify(kCodeLanguage);
}

std::string CLanguageManager::GetLanguageName() const
{
    std::lock_guard<std::mutex> lock(m_languageMutex);
    return m_current ? m_current->GetLabel() : std::string();
}

bool CLanguageManager::IsCurrent(const CLanguage* language) const
{
    std::lock_guard<std::mutex> lock(m_languageMutex);
    // Compares pointers, so a language from an earlier load with the same label is not current
    // once a newer list is published.
    return language && language == m_current;
}

uint32_t CLanguageManager::GetCountLanguage() const
{
    std::lock_guard<std::mutex> lock(m_languageMutex);
    return static_cast<uint32_t>(m_languages.size());
}

const CLanguage* CLanguageManager::GetLanguage(int index) const
{
    std::lock_guard<std::mutex> lock(m_languageMutex);
    // Indices count in the published list, which Load sorts by label; a later Publish can renumber
    // them, so an index holds only for the list it came from.
    if (index < 0 || static_cast<size_t>(index) >= m_languages.size())
    {
        return nullptr;
    }
    return m_languages[static_cast<size_t>(index)];
}

const CLanguage* CLanguageManager::FindLanguage(const std::string& label) const
{
    std::lock_guard<std::mutex> lock(m_languageMutex);
    return FindLanguageLocked(label);
}

// Callers must hold m_languageMutex; the first label equal without regard to case wins.
const CLanguage* CLanguageManager::FindLanguageLocked(const std::string& label) const
{
    for (const CLanguage* language : m_languages)
    {
        if (CompareNoCase(language->GetLabel(), label) == 0)
        {
            return language;
        }
    }
    return nullptr;
}

int CLanguageManager::IndexOf(const CLanguage* language) const
{
    std::lock_guard<std::mutex> lock(m_languageMutex);
    return IndexOfItem(m_languages, language);
}

// ---------------------------------------------------------------------------
// Loading

void CLanguageManager::Load()
{
    // The new list is built entirely outside the lock, so readers keep seeing the old list until
    // Publish.
    LogMessage(kLogSource, "Loading from \"" + m_folder.string() + "\"");
    LanguageList languages;
    if (!m_folder.empty())
    {
        // Factory is read before User, and AddPhrase keeps the first definition, so a ref defined
        // in both keeps its factory text.
        for (const char* kind : {"Factory", "User"})
        {
            std::vector<boost::filesystem::path> files;
            ListDirectory(m_folder / kind, "*.xml", files, true);
            // In name order, so that a language met in several files always
            // takes the stem of the same one.
            std::sort(files.begin(), files.end(), ComparePathsNoCase);
            for (const boost::filesystem::path& file : files)
            {
                ReadFile(file, languages);
            }
        }
    }
    // GetLanguage's indices follow this order of labels compared without regard to case.
    std::stable_sort(languages.begin(), languages.end(),
                     [](const std::unique_ptr<CLanguage>& a, const std::unique_ptr<CLanguage>& b)
                     { return CompareNoCase(a->GetLabel(), b->GetLabel()) < 0; });
    // Counted before Publish, which moves every entry out and empties the list.
    const uint32_t count = static_cast<uint32_t>(languages.size());
    // Publish leaves no language current and queues code 0 if one was current; SetLanguage then
    // selects the default and queues code 0 again if it exists, so reloading while "english" is
    // current notifies twice.
    Publish(languages, false);
    SetLanguage(kDefaultLanguage);
    // 64 bytes hold this sentence for any 32-bit count.
    char line[64];
    std::snprintf(line, sizeof(line), "%u languages loaded", count);
    LogMessage(kLogSource, line);
    CheckPhrases();
}

void CLanguageManager::LoadFile(const boost::filesystem::path& path)
{
    // The published languages stay as they are; the file is read into
    // copies of them, which replace them in one step.
    LanguageList languages;
    {
        std::lock_guard<std::mutex> lock(m_languageMutex);
        for (const CLanguage* language : m_languages)
        {
            // Each implicit copy takes the manager pointer, label, stem and phrase map, so
            // AddPhrase on the copies leaves the published languages untouched.
            languages.push_back(std::unique_ptr<CLanguage>(new CLanguage(*language)));
        }
    }
    ReadFile(path, languages);
    // A language new to this file was appended after the sorted copies and stays at the end. Since
    // the current language is replaced by its copy, Publish sees a different pointer and queues
    // code 0 even though the label is the same.
    Publish(languages, true);
}

void CLanguageManager::ReadFile(const boost::filesystem::path& path, LanguageList& languages)
{
    TiXmlDocument document;
    std::string error;
    // A file that fails to read or parse is logged and skipped; the other files of a load still
    // count.
    if (!ReadXmlFile(path, document, &error))
    {
        LogMessage(kLogSource, "Error loading file \"" + path.string() + "\", error = \"" + error + "\"");
        return;
    }
    // stem drops only the last extension, so "french.lang.xml" gives "french.lang"; only a
    // language first met in this file takes it.
    const std::string fileStem = path.stem().string();
    const TiXmlElement* show = document.FirstChildElement("show");
    // Every languages group under show is read, not only the first; a document without a top-level
    // show element yields nothing and logs nothing.
    for (const TiXmlElement* group = show ? show->FirstChildElement("languages") : nullptr; group;
         group = group->NextSiblingElement("languages"))
    {
        for (const TiXmlElement* element = group->FirstChildElement(); element;
             element = element->NextSiblingElement())
        {
            const char* label = element->Attribute("label");
            if (!label)
            {
                LogMessage(kLogSource, "A language without a label in \"" + path.string() + "\" is skipped");
                continue;
            }
            CLanguage* language = FindIn(languages, label);
            if (!language)
            {
                languages.push_back(std::unique_ptr<CLanguage>(new CLanguage(this, label, fileStem)));
                language = languages.back().get();
            }
            for (const TiXmlElement* phrase = element->FirstChildElement(); phrase;
                 phrase = phrase->NextSiblingElement())
            {
                const char* ref = phrase->Attribute("ref");
                // GetText is null for an empty element such as one with ref "Save" and no text, so
                // such a phrase is skipped.
                const char* text = phrase->GetText();
                // A phrase without a translation would blank the interface's
                // text; the English one is the better answer.
                if (!ref || !text)
                {
                    LogMessage(kLogSource, std::string("[") + label + "] phrase without " +
                                               (ref ? "translation" : "ref") + " in \"" + path.string() +
                                               "\" is skipped");
                    continue;
                }
                language->AddPhrase(ref, text);
            }
        }
    }
}

void CLanguageManager::Publish(LanguageList& languages, bool keepCurrent)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_languageMutex);
        const CLanguage* current = nullptr;
        // Without keepCurrent, current stays null, so changed is true exactly when a language was
        // current before.
        if (keepCurrent && m_current)
        {
            current = FindIn(languages, m_current->GetLabel());
        }
        changed = current != m_current;
        m_current = current;
        // m_languages gets raw pointers in list order while m_published takes ownership; this code
        // only ever appends to m_published, so a pointer that an unlocked Translate holds stays
        // valid, and each LoadFile adds one full copy of every language.
        m_languages.clear();
        for (auto& language : languages)
        {
            m_languages.push_back(language.get());
            m_published.push_back(std::move(language));
        }
    }
    // The moved-from unique_ptrs are null; clearing hands the caller back an empty list.
    languages.clear();
    if (changed)
    {
        Notify(kCodeLanguage);
    }
}

void CLanguageManager::CheckPhrases() const
{
    std::vector<const CLanguage*> languages;
    {
        std::lock_guard<std::mutex> lock(m_languageMutex);
        // A copy of the pointer list lets the lookups below run without the lock, since published
        // languages do not change.
        languages = m_languages;
    }
    std::map<std::string, uint32_t> counts;
    for (const CLanguage* language : languages)
    {
        for (const auto& phrase : language->GetPhrases())
        {
            // Each exact ref is counted once per language, because refs are map keys.
            ++counts[phrase.first];
        }
    }
    for (const auto& entry : counts)
    {
        // With three languages and "Open" held by two, the count 2 is below 3 and every language
        // is checked. HasPhrase without strict also accepts sentence, title and case-free forms,
        // so a language holding "OPEN" is not reported.
        if (entry.second >= languages.size())
        {
            continue;
        }
        for (const CLanguage* language : languages)
        {
            if (!language->HasPhrase(entry.first, false))
            {
                LogMessage(kLogSource, "\"" + language->GetLabel() + "\" does not contain phrase \"" +
                                           entry.first + "\"");
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Factory files

void CLanguageManager::RefreshFactoryFiles()
{
    // IsKnownFolder must accept m_folder before anything is written there.
    if (!IsKnownFolder(m_folder))
    {
        LogMessage(kLogSource, "Factory files not refreshed: the language folder \"" + m_folder.string() +
                                   "\" is unknown");
        return;
    }
    // Copies only when m_versionFile reports itself outdated; CopyFactoryFiles, called directly,
    // copies regardless.
    if (m_versionFile.IsOutdated())
    {
        CopyFactoryFiles();
    }
}

void CLanguageManager::CopyFactoryFiles()
{
    InstallFactoryFiles(m_folder, m_shippedFolder, m_versionFile, kLogSource);
}
