#pragma once

#include <cstdint>
#include <map>
#include <string>

class CLanguageManager;

// One language: its phrases by their English text (the ref). A language
// the manager has published is never changed again: a new load builds new
// languages, so the interface thread reads one without a lock.
class CLanguage
{
public:
    CLanguage(CLanguageManager* manager, const std::string& label, const std::string& fileStem);

    std::string GetLabel() const { return m_label; }
    // The name of the file the language was first met in, without its last
    // extension; also the name of its icon.
    std::string GetFileStem() const { return m_fileStem; }
    CLanguageManager* GetManager() const { return m_manager; }
    // The position in the manager's list; -1 without one or when not in it.
    int GetIndex() const;

    uint32_t GetCountPhrase() const { return static_cast<uint32_t>(m_phrases.size()); }
    // The i-th ref in key order; empty when out of range.
    std::string GetPhraseRef(uint32_t index) const;
    const std::map<std::string, std::string>& GetPhrases() const { return m_phrases; }

    // The translation of the phrase: the exact ref, else its sentence form,
    // else its title form, else the first ref equal without regard to
    // case. A miss is logged and gives the phrase back unchanged.
    std::string Lookup(const std::string& phrase) const;
    // Whether a lookup would find the ref; strict leaves out the search
    // without regard to case. Logs nothing.
    bool HasPhrase(const std::string& ref, bool strict) const;
    // The first definition wins: a ref already held, exactly or in its
    // sentence form, is logged as a duplicate and ignored.
    void AddPhrase(const std::string& ref, const std::string& text);

    // "SAVE ALL" -> "Save all"; "save all files" -> "Save All Files". Only
    // the ASCII letters change.
    static std::string SentenceForm(const std::string& phrase);
    static std::string TitleForm(const std::string& phrase);

private:
    const std::string* FindForms(const std::string& phrase) const;
    const std::string* FindNoCase(const std::string& phrase) const;

    std::string m_label;
    std::string m_fileStem;
    CLanguageManager* m_manager;
    std::map<std::string, std::string> m_phrases;
};
