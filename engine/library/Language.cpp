/*
 * Holds one language's phrase table and looks phrases up in steps: the exact text, its sentence
 * form, its title form, then any key equal ignoring ASCII case. A phrase found nowhere is logged
 * and returned unchanged, so callers always get text to show.
 */
#include "engine/library/Language.h"

#include "engine/library/LanguageManager.h"
#include "util/Log.h"

#include <iterator>

namespace
{
const char* const kLogSource = "Language";

char ToUpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters are folded; other bytes, including those of UTF-8 characters, must match
// exactly.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i]))
        {
            return false;
        }
    }
    return true;
}
} // namespace

CLanguage::CLanguage(CLanguageManager* manager, const std::string& label, const std::string& fileStem)
    : m_label(label), m_fileStem(fileStem), m_manager(manager)
{
}

int CLanguage::GetIndex() const
{
    return m_manager ? m_manager->IndexOf(this) : -1;
}

// std::advance walks the table from its start, so the cost grows with the index; an index past the
// end gives an empty text.
std::string CLanguage::GetPhraseRef(uint32_t index) const
{
    if (index >= m_phrases.size())
    {
        return std::string();
    }
    auto it = m_phrases.begin();
    std::advance(it, index);
    return it->first;
}

std::string CLanguage::SentenceForm(const std::string& phrase)
{
    std::string form = phrase;
    for (size_t i = 0; i < form.size(); ++i)
    {
        form[i] = i == 0 ? ToUpperAscii(form[i]) : ToLowerAscii(form[i]);
    }
    return form;
}

// Only a space starts a new word: "PAN-TILT mode" gives "Pan-tilt Mode", where the sentence form
// is "Pan-tilt mode".
std::string CLanguage::TitleForm(const std::string& phrase)
{
    std::string form = phrase;
    for (size_t i = 0; i < form.size(); ++i)
    {
        form[i] = i == 0 || form[i - 1] == ' ' ? ToUpperAscii(form[i]) : ToLowerAscii(form[i]);
    }
    return form;
}

// Example: "PAN SPEED" is tried as is, then as "Pan speed", then as "Pan Speed".
const std::string* CLanguage::FindForms(const std::string& phrase) const
{
    auto found = m_phrases.find(phrase);
    if (found == m_phrases.end())
    {
        found = m_phrases.find(SentenceForm(phrase));
    }
    if (found == m_phrases.end())
    {
        found = m_phrases.find(TitleForm(phrase));
    }
    return found == m_phrases.end() ? nullptr : &found->second;
}

const std::string* CLanguage::FindNoCase(const std::string& phrase) const
{
    for (const auto& entry : m_phrases)
    {
        if (EqualNoCase(entry.first, phrase))
        {
            return &entry.second;
        }
    }
    return nullptr;
}

std::string CLanguage::Lookup(const std::string& phrase) const
{
    if (const std::string* text = FindForms(phrase))
    {
        return *text;
    }
    if (const std::string* text = FindNoCase(phrase))
    {
        return *text;
    }
    LogMessage(kLogSource, "[" + m_label + "] not found : \"" + phrase + "\"");
    return phrase;
}

bool CLanguage::HasPhrase(const std::string& ref, bool strict) const
{
    if (FindForms(ref))
    {
        return true;
    }
    // strict limits the test to the three forms FindForms tries.
    return !strict && !m_phrases.empty() && FindNoCase(ref);
}

void CLanguage::AddPhrase(const std::string& ref, const std::string& text)
{
    // A key whose sentence form is already present is refused, so after "Pan speed" an added "pan
    // speed" is logged as a duplicate and the first text stays; the title form is not checked.
    if (m_phrases.count(ref) || m_phrases.count(SentenceForm(ref)))
    {
        LogMessage(kLogSource, "[" + m_label + "] duplicate : \"" + ref + "\"");
        return;
    }
    m_phrases.emplace(ref, text);
}
