/*
 * Extracts with regular expressions every phrase the ui sources hand to a translation and checks
 * that each one is in the shipped English language file. Literals finds and unescapes string
 * literals, TranslatedLiterals applies three call patterns on top of it, and ReadFile feeds it
 * whole files. The first test pins the extractor on a sample source; the second scans every .cpp
 * and .h under ui/, then loads english.xml through a language manager rooted in a temporary folder
 * and reports every phrase it lacks.
 */
#include "engine/library/Language.h"
#include "engine/library/LanguageManager.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
std::string Unescape(const std::string& literal)
{
    std::string text;
    for (size_t i = 0; i < literal.size(); ++i)
    {
        if (literal[i] == '\\' && i + 1 < literal.size())
        {
            ++i;
        }
        text += literal[i];
    }
    return text;
}

// The string literals of a text, in order.
std::vector<std::string> Literals(const std::string& text)
{
    // Group 1 is the text between the quotes, still escaped; an escaped quote does not end the
    // literal.
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
    {
        found.push_back(Unescape((*it)[1].str()));
    }
    return found;
}

// The phrases a source text hands to a translation: string literals passed
// to Translate, and literals passed first to any call whose second argument
// is true, the translate flag of every text setter of the interface
// (SetText, SetCaption, SetLabel, WidgetText ...). A flagged call that
// passes an element of an array (texts[i]) translates every literal of that
// array's initialiser in the same file.
std::set<std::string> TranslatedLiterals(const std::string& source)
{
    static const std::regex translate(R"re(\bTranslate\s*\(\s*"((?:[^"\\]|\\.)*)")re");
    // The literal must be the first argument and the word after the comma must be exactly true, so
    // Log("truecolour", trueish) does not match; \s* lets the literal start on the next line, as
    // in the SetCaption sample.
    static const std::regex flagged(R"re(\b\w+\s*\(\s*"((?:[^"\\]|\\.)*)"\s*,\s*true\b)re");
    // Captures the array name of a flagged call whose first argument is name[...], whatever the
    // index expression.
    static const std::regex indexed(R"re(\b\w+\s*\(\s*(\w+)\s*\[[^\]]*\]\s*,\s*true\b)re");
    std::set<std::string> phrases;
    for (const std::regex* pattern : {&translate, &flagged})
    {
        for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end; ++it)
        {
            phrases.insert(Unescape((*it)[1].str()));
        }
    }
    for (std::sregex_iterator it(source.begin(), source.end(), indexed), end; it != end; ++it)
    {
        // Built per match from the captured name; the leading \b keeps it from matching inside a
        // longer name, and the braces' content is taken up to the first closing brace. A std::set
        // collapses phrases found more than once.
        const std::regex array("\\b" + (*it)[1].str() + R"re(\s*\[\s*\w*\s*\]\s*=\s*\{([^}]*)\})re");
        for (std::sregex_iterator a(source.begin(), source.end(), array), none; a != none; ++a)
        {
            for (const std::string& phrase : Literals((*a)[1].str()))
            {
                phrases.insert(phrase);
            }
        }
    }
    return phrases;
}

std::string ReadFile(const fs::path& path)
{
    // Opened in binary so the bytes are read unchanged; a file that cannot be opened yields an
    // empty string and so no phrases.
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(TranslatedPhrases, TheExtractorFindsEveryTranslatedLiteralAndNothingElse)
{
    // One line per rule: the flag false, a literal on the following line, Translate itself,
    // escaped quotes, a word that only begins with true, and two arrays of which only the one
    // indexed in a flagged call counts.
    const std::string source = "label->SetText(\"Save\", true, false);\n"
                               "button->SetText(\"not translated\", false, true);\n"
                               "caption->SetCaption(\n    \"Record method\", true, true);\n"
                               "m_caption = g_languageManager->Translate(\"progress\", true);\n"
                               "WidgetText(\"A \\\"quoted\\\" one\", true, false);\n"
                               "Log(\"truecolour\", trueish);\n"
                               "static const char* const texts[] = {\"Append\",\n    \"Insert\"};\n"
                               "const char* plain[] = {\"kept out\"};\n"
                               "m_buttons[i]->SetText(texts[i], true, false);\n"
                               "m_other->SetText(plain[i], false, false);\n";
    EXPECT_EQ(
        std::set<std::string>({"Save", "Record method", "progress", "A \"quoted\" one", "Append", "Insert"}),
        TranslatedLiterals(source));
}

TEST(TranslatedPhrases, EveryPhraseTheInterfaceTranslatesIsInTheShippedEnglishFile)
{
    const fs::path root(TAVRIK_SOURCE_DIR);
    std::set<std::string> phrases;
    size_t files = 0;
    for (fs::recursive_directory_iterator it(root / "ui"), end; it != end; ++it)
    {
        const std::string extension = it->path().extension().string();
        if (fs::is_regular_file(it->path()) && (extension == ".cpp" || extension == ".h"))
        {
            ++files;
            const std::set<std::string> found = TranslatedLiterals(ReadFile(it->path()));
            phrases.insert(found.begin(), found.end());
        }
    }
    // More than ten files guards against a wrong source root, which would otherwise leave no
    // phrases and pass the check trivially.
    ASSERT_GT(files, 10u);
    // The progress bar's caption at least.
    EXPECT_EQ(1u, phrases.count("progress"));

    CTempFolder folder;
    // Both manager folders live in the temporary folder, so the file is loaded explicitly from the
    // source tree's data directory.
    CLanguageManager manager(folder.Path() / "Languages", folder.Path() / "shipped");
    manager.LoadFile(root / "data" / "languages" / "english.xml");
    const CLanguage* english = manager.FindLanguage("english");
    ASSERT_NE(nullptr, english);
    std::string missing;
    for (const std::string& phrase : phrases)
    {
        // What a lookup finds without logging a miss.
        if (!english->HasPhrase(phrase, false))
        {
            // Missing phrases are gathered so one failure lists them all, each quoted on its own
            // line.
            missing += "\n  \"" + phrase + "\"";
        }
    }
    EXPECT_TRUE(missing.empty()) << "phrases translated in ui/ but missing from data/languages/english.xml:"
                                 << missing;
}
