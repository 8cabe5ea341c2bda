#include "engine/library/Language.h"
#include "engine/library/LanguageManager.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <tuple>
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
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
    {
        found.push_back(Unescape((*it)[1].str()));
    }
    return found;
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The end of the string literal that starts at `at` (one past its closing quote).
size_t SkipLiteral(const std::string& text, size_t at)
{
    size_t i = at + 1;
    while (i < text.size() && text[i] != '"')
    {
        i += text[i] == '\\' ? 2 : 1;
    }
    return std::min(i + 1, text.size());
}

// The text from `at` up to the first comma, closing bracket or semicolon
// outside brackets and literals: one argument or one assigned value.
std::string Expression(const std::string& text, size_t at)
{
    int depth = 0;
    size_t i = at;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '"')
        {
            i = SkipLiteral(text, i);
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
        {
            ++depth;
        }
        else if (c == ')' || c == ']' || c == '}')
        {
            if (depth == 0)
            {
                break;
            }
            --depth;
        }
        else if ((c == ',' || c == ';') && depth == 0)
        {
            break;
        }
        ++i;
    }
    return text.substr(at, i - at);
}

// What a text expression may evaluate to, read from its outermost level:
// string literals (a literal joined to others with '+' builds a text at run
// time and is no phrase of its own), elements of named tables (name[i] or
// name[i].field) and variables. Of a conditional only the two results count.
struct SValueSources
{
    std::vector<std::string> literals;
    std::vector<std::string> tables;
    std::vector<std::string> variables;
    // Text joined at run time: a literal or a value joined with '+', or a
    // number made text (std::to_string). No phrase file can hold it.
    bool composed = false;
};

SValueSources ValueSources(std::string expression)
{
    static const std::set<std::string> kKeywords = {"true", "false", "nullptr", "const", "static", "return"};
    SValueSources sources;
    int depth = 0;
    for (size_t i = 0; i < expression.size(); ++i)
    {
        if (expression[i] == '"')
        {
            i = SkipLiteral(expression, i) - 1;
        }
        else if (expression[i] == '(' || expression[i] == '[' || expression[i] == '{')
        {
            ++depth;
        }
        else if (expression[i] == ')' || expression[i] == ']' || expression[i] == '}')
        {
            --depth;
        }
        else if (expression[i] == '?' && depth == 0)
        {
            expression = expression.substr(i + 1);
            break;
        }
    }
    auto previous = [&](size_t at)
    {
        while (at > 0 && std::isspace(static_cast<unsigned char>(expression[at - 1])))
        {
            --at;
        }
        return at == 0 ? '\0' : expression[at - 1];
    };
    auto next = [&](size_t at)
    {
        while (at < expression.size() && std::isspace(static_cast<unsigned char>(expression[at])))
        {
            ++at;
        }
        return at < expression.size() ? expression[at] : '\0';
    };
    depth = 0;
    size_t i = 0;
    while (i < expression.size())
    {
        const char c = expression[i];
        if (c == '"')
        {
            const size_t end = SkipLiteral(expression, i);
            if (depth == 0 && previous(i) != '+' && next(end) != '+')
            {
                sources.literals.push_back(Unescape(expression.substr(i + 1, end - i - 2)));
            }
            i = end;
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
        {
            ++depth;
        }
        else if (c == ')' || c == ']' || c == '}')
        {
            --depth;
        }
        else if (c == '+' && depth == 0)
        {
            // A text expression adds only by joining texts ("++" is no join).
            const bool doubled = (i + 1 < expression.size() && expression[i + 1] == '+') ||
                                 (i > 0 && expression[i - 1] == '+');
            sources.composed = sources.composed || !doubled;
        }
        else if (depth == 0 && (std::isalpha(static_cast<unsigned char>(c)) || c == '_') &&
                 (i == 0 || !IsWordCharacter(expression[i - 1])))
        {
            size_t end = i;
            while (end < expression.size() && IsWordCharacter(expression[end]))
            {
                ++end;
            }
            const std::string name = expression.substr(i, end - i);
            const char before = previous(i);
            const char after = next(end);
            if (name == "to_string" && after == '(')
            {
                sources.composed = true;
            }
            // Members reached through another object (a->b, a.b, A::b) and
            // calls are not followed: what they give is not in this text.
            const bool reached = before == '.' || before == '>' || before == ':';
            if (!reached && kKeywords.count(name) == 0 && after == '[')
            {
                sources.tables.push_back(name);
            }
            else if (!reached && kKeywords.count(name) == 0 && after != '(' && after != '.' && after != '-' &&
                     after != ':' && after != '<')
            {
                sources.variables.push_back(name);
            }
            i = end;
            continue;
        }
        ++i;
    }
    return sources;
}

// The text between the brace at `at` and its partner.
std::string BracedText(const std::string& text, size_t at)
{
    int depth = 0;
    for (size_t i = at; i < text.size(); ++i)
    {
        if (text[i] == '"')
        {
            i = SkipLiteral(text, i) - 1;
        }
        else if (text[i] == '{')
        {
            ++depth;
        }
        else if (text[i] == '}' && --depth == 0)
        {
            return text.substr(at + 1, i - at - 1);
        }
    }
    return text.substr(at);
}

// Adds the phrases a translated expression can give: its literals, every
// literal of the initialiser of a table it indexes in the same source (rows
// of plain texts or of structures alike: the texts of a row are its
// captions), and what the variables it reads are assigned: a member (m_...)
// anywhere in the source, any other variable within `scope`, the function
// that translates it.
void AddValues(const std::string& source, const std::string& scope, const std::string& expression,
               std::set<std::string>& phrases, std::set<std::string>& followed, bool& composed)
{
    const SValueSources sources = ValueSources(expression);
    composed = composed || sources.composed;
    for (const std::string& literal : sources.literals)
    {
        if (!literal.empty())
        {
            phrases.insert(literal);
        }
    }
    for (const std::string& table : sources.tables)
    {
        if (!followed.insert("[]" + table).second)
        {
            continue;
        }
        const std::regex array("\\b" + table + R"re(\s*\[[^\]]*\]\s*=\s*\{)re");
        for (std::sregex_iterator a(source.begin(), source.end(), array), none; a != none; ++a)
        {
            const size_t brace = static_cast<size_t>(a->position() + a->length() - 1);
            for (const std::string& phrase : Literals(BracedText(source, brace)))
            {
                if (!phrase.empty())
                {
                    phrases.insert(phrase);
                }
            }
        }
    }
    for (const std::string& variable : sources.variables)
    {
        if (!followed.insert(variable).second)
        {
            continue;
        }
        // "name = value" (not "==") in an assignment or a declaration.
        const std::string& where = variable.compare(0, 2, "m_") == 0 ? source : scope;
        const std::regex assigned("\\b" + variable + R"re(\s*=(?!=))re");
        for (std::sregex_iterator a(where.begin(), where.end(), assigned), none; a != none; ++a)
        {
            const size_t at = static_cast<size_t>(a->position() + a->length());
            if (at < where.size() && where[at] != '=')
            {
                AddValues(source, scope, Expression(where, at), phrases, followed, composed);
            }
        }
    }
}

// The function around a position: from the end of the body before it to
// the end of its own (bodies close with a '}' at the start of a line).
struct SScope
{
    size_t start;
    std::string text;
};

SScope ScopeAt(const std::string& source, size_t at)
{
    const size_t before = source.rfind("\n}", at);
    const size_t start = before == std::string::npos ? 0 : before + 2;
    const size_t after = source.find("\n}", at);
    return {start, source.substr(start, after == std::string::npos ? std::string::npos : after - start)};
}

// The line around a position, without its indentation.
std::string LineAt(const std::string& source, size_t at)
{
    const size_t before = source.rfind('\n', at);
    const size_t start = before == std::string::npos ? 0 : before + 1;
    const size_t end = source.find('\n', at);
    std::string line = source.substr(start, end == std::string::npos ? std::string::npos : end - start);
    line.erase(0, line.find_first_not_of(" \t"));
    return line;
}

// The parts of a list between commas outside brackets and literals, from
// the '(' at `open` to its partner.
std::vector<std::string> Arguments(const std::string& text, size_t open)
{
    std::vector<std::string> arguments;
    size_t at = open + 1;
    while (at < text.size())
    {
        const std::string argument = Expression(text, at);
        at += argument.size();
        if (argument.find_first_not_of(" \t\r\n") != std::string::npos || at >= text.size() ||
            text[at] == ',')
        {
            arguments.push_back(argument);
        }
        if (at >= text.size() || text[at] != ',')
        {
            break;
        }
        ++at;
    }
    return arguments;
}

// A function one of whose parameters reaches a translation: its calls with
// as many arguments translate the argument at `index`.
struct SParameter
{
    std::string function;
    size_t index;
    size_t count;
    // The class the function belongs to ("CDialogUnsigned" of
    // "CDialogUnsigned::SetCaption"); empty for a free function.
    std::string owner;
    bool operator<(const SParameter& other) const
    {
        return std::tie(function, index, count, owner) <
               std::tie(other.function, other.index, other.count, other.owner);
    }
};

// The name of a parameter declaration ("const std::string& text = {}").
std::string ParameterName(std::string declaration)
{
    declaration = declaration.substr(0, declaration.find('='));
    size_t end = declaration.size();
    while (end > 0 && !IsWordCharacter(declaration[end - 1]))
    {
        --end;
    }
    size_t begin = end;
    while (begin > 0 && IsWordCharacter(declaration[begin - 1]))
    {
        --begin;
    }
    return declaration.substr(begin, end - begin);
}

// Whether `variable`, read at `at`, is a parameter of the function around
// it; a function with a translate flag of its own is left to the flag.
bool FindParameter(const std::string& source, size_t at, const std::string& variable, SParameter& found)
{
    static const std::regex header(
        R"re(\b(?:(\w+)::)?(~?\w+)\s*(\([^()]*\))\s*(?:const\s*)?(?:override\s*)?(?::[^{;]*)?\{)re");
    static const std::set<std::string> kStatements = {"if", "for", "while", "switch", "catch", "return"};
    const SScope scope = ScopeAt(source, at);
    const std::string before = source.substr(scope.start, at - scope.start);
    bool matched = false;
    for (std::sregex_iterator it(before.begin(), before.end(), header), end; it != end; ++it)
    {
        const std::string name = (*it)[2].str();
        if (kStatements.count(name) != 0)
        {
            continue;
        }
        const std::string list = (*it)[3].str();
        const std::vector<std::string> parameters = Arguments(list, 0);
        std::vector<std::string> names;
        for (const std::string& parameter : parameters)
        {
            names.push_back(ParameterName(parameter));
        }
        const auto position = std::find(names.begin(), names.end(), variable);
        if (position != names.end() && std::find(names.begin(), names.end(), "translate") == names.end())
        {
            found = {name, static_cast<size_t>(position - names.begin()), names.size(), (*it)[1].str()};
            matched = true;
        }
        else if (position != names.end())
        {
            matched = false;
        }
    }
    return matched;
}

// The class a call at `at` is made on when the sources say: the receiver
// before "->" or "." (m_dialog->F, dialog.F) declared somewhere as
// "CName* receiver" or "CName receiver". Empty when there is no receiver or
// no such declaration.
std::string ReceiverClass(const std::vector<std::string>& sources, const std::string& source, size_t at)
{
    size_t end = at;
    if (end >= 2 && source.compare(end - 2, 2, "->") == 0)
    {
        end -= 2;
    }
    else if (end >= 1 && source[end - 1] == '.')
    {
        end -= 1;
    }
    else
    {
        return std::string();
    }
    size_t begin = end;
    while (begin > 0 && IsWordCharacter(source[begin - 1]))
    {
        --begin;
    }
    const std::string receiver = source.substr(begin, end - begin);
    if (receiver.empty())
    {
        return std::string();
    }
    const std::regex declaration(R"re(\b(C\w+)\s*[*&]?\s*)re" + receiver + R"re(\s*[;=,){])re");
    for (const std::string& text : sources)
    {
        std::smatch match;
        if (std::regex_search(text, match, declaration))
        {
            return match[1].str();
        }
    }
    return std::string();
}

// Calls `visit` (scope, argument, position) for every argument a source
// hands to a translation: what is passed to Translate, and what is passed
// first to a call whose second argument is true, the translate flag of every
// text setter of the interface (SetText, SetCaption, SetLabel, SetTitle,
// WidgetText ...).
template <typename TVisit> void ForEachTranslatedArgument(const std::string& source, TVisit visit)
{
    static const std::regex translate(R"re(\bTranslate\s*\()re");
    static const std::regex setter(R"re(\b(?:SetText2?|SetCaption|SetLabel|SetTitle|WidgetText)\s*\()re");
    static const std::regex flag(R"re(^\s*,\s*true\b)re");
    for (const std::regex* pattern : {&translate, &setter})
    {
        for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end; ++it)
        {
            const size_t at = static_cast<size_t>(it->position() + it->length());
            const std::string argument = Expression(source, at);
            const std::string rest = source.substr(at + argument.size(), 16);
            if (pattern == &translate || std::regex_search(rest, flag))
            {
                visit(ScopeAt(source, at), argument, at);
            }
        }
    }
}

// The phrases a source text hands to a translation. A literal is taken as
// it is, also as the first argument of any call flagged true; an element of
// a table (texts[i], kRows[i].text) brings every text of the table's
// initialiser in the same source, and a variable whatever it is assigned
// there, so texts that reach a translation through a table or a local
// variable are checked too.
//
// A text composed at run time and handed to a translation is no phrase: its
// line (trimmed) goes to `composed` when given.
std::set<std::string> TranslatedLiterals(const std::string& source, std::set<std::string>* composed = nullptr)
{
    static const std::regex flagged(R"re(\b\w+\s*\(\s*"((?:[^"\\]|\\.)*)"\s*,\s*true\b)re");
    std::set<std::string> phrases;
    for (std::sregex_iterator it(source.begin(), source.end(), flagged), end; it != end; ++it)
    {
        phrases.insert(Unescape((*it)[1].str()));
    }
    ForEachTranslatedArgument(source,
                              [&](const SScope& scope, const std::string& argument, size_t at)
                              {
                                  std::set<std::string> followed;
                                  bool joined = false;
                                  AddValues(source, scope.text, argument, phrases, followed, joined);
                                  if (joined && composed)
                                  {
                                      composed->insert(LineAt(source, at));
                                  }
                              });
    return phrases;
}

// The phrases of several sources together: besides each source's own, a
// parameter that reaches a translation makes its function translating, and
// what any source passes there counts as translated too (a caption handed
// to a dialog that translates it), through as many functions as it takes.
std::set<std::string> TranslatedLiterals(const std::vector<std::string>& sources,
                                         std::set<std::string>* composed = nullptr)
{
    std::set<std::string> phrases;
    std::set<SParameter> parameters;
    std::vector<SParameter> pending;
    const auto addParameters = [&](const std::string& source, const std::string& argument, size_t at)
    {
        for (const std::string& variable : ValueSources(argument).variables)
        {
            SParameter parameter;
            if (FindParameter(source, at, variable, parameter) && parameters.insert(parameter).second)
            {
                pending.push_back(parameter);
            }
        }
    };
    for (const std::string& source : sources)
    {
        const std::set<std::string> found = TranslatedLiterals(source, composed);
        phrases.insert(found.begin(), found.end());
        ForEachTranslatedArgument(source, [&](const SScope&, const std::string& argument, size_t at)
                                  { addParameters(source, argument, at); });
    }
    while (!pending.empty())
    {
        const SParameter parameter = pending.back();
        pending.pop_back();
        const std::regex call("\\b" + parameter.function + R"re(\s*(?:<[^;(){}]*>)?\s*\()re");
        for (const std::string& source : sources)
        {
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
            {
                // Not a definition or declaration ("A::F(", "void F(").
                size_t before = static_cast<size_t>(it->position());
                while (before > 0 && std::isspace(static_cast<unsigned char>(source[before - 1])))
                {
                    --before;
                }
                size_t word = before;
                while (word > 0 && IsWordCharacter(source[word - 1]))
                {
                    --word;
                }
                const std::string previous = source.substr(word, before - word);
                if ((before > 0 && source[before - 1] == ':' && before > 1 && source[before - 2] == ':') ||
                    (!previous.empty() && previous != "new" && previous != "return"))
                {
                    continue;
                }
                // A member function of the same name on another class (the
                // coordinate dialog's SetCaption shows its text as given).
                const std::string receiver = ReceiverClass(sources, source, before);
                if (!parameter.owner.empty() && !receiver.empty() && receiver != parameter.owner)
                {
                    continue;
                }
                const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
                const std::vector<std::string> arguments = Arguments(source, open);
                if (arguments.size() != parameter.count)
                {
                    continue;
                }
                const std::string& argument = arguments[parameter.index];
                std::set<std::string> followed;
                bool joined = false;
                AddValues(source, ScopeAt(source, open).text, argument, phrases, followed, joined);
                if (joined && composed)
                {
                    composed->insert(LineAt(source, open));
                }
                addParameters(source, argument, open);
            }
        }
    }
    return phrases;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every phrase the sources under `folder` translate.
std::set<std::string> PhrasesOfFolder(const fs::path& folder, size_t& files,
                                      std::set<std::string>* composed = nullptr)
{
    std::vector<std::string> sources;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
    {
        const std::string extension = it->path().extension().string();
        if (fs::is_regular_file(it->path()) && (extension == ".cpp" || extension == ".h"))
        {
            sources.push_back(ReadFile(it->path()));
        }
    }
    files = sources.size();
    return TranslatedLiterals(sources, composed);
}

// The phrases the English file lacks, one quoted a line, or "" when none.
std::string MissingPhrases(const std::set<std::string>& phrases, const fs::path& englishFile)
{
    CTempFolder folder;
    CLanguageManager manager(folder.Path() / "Languages", folder.Path() / "shipped");
    manager.LoadFile(englishFile);
    const CLanguage* english = manager.FindLanguage("english");
    if (english == nullptr)
    {
        return "\n  (no language \"english\" in " + englishFile.string() + ")";
    }
    std::string missing;
    for (const std::string& phrase : phrases)
    {
        // What a lookup finds without logging a miss.
        if (!english->HasPhrase(phrase, false))
        {
            missing += "\n  \"" + phrase + "\"";
        }
    }
    return missing;
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path.string(), std::ios::binary) << text;
}
} // namespace

TEST(TranslatedPhrases, TheExtractorFindsEveryTranslatedLiteralAndNothingElse)
{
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

// Texts that reach a translation through a table of structures, a local
// variable, a conditional or a table read into a variable; texts built at
// run time, glyph names and untranslated tables stay out.
TEST(TranslatedPhrases, TheExtractorFollowsTablesAndVariablesToTheTranslation)
{
    struct SCase
    {
        const char* what;
        std::string source;
        std::set<std::string> phrases;
    };
    const SCase cases[] = {
        {"a table of structures",
         "struct SMix { const char* text; CRgba colour; };\n"
         "const SMix kMix[2] = {{\"RED\", CRgba(255, 0, 0, 255)},\n    {\"GRE\", CRgba(0, 255, 0, 255)}};\n"
         "m_faders[n]->SetText(kMix[n].text, true, true);\n",
         {"RED", "GRE"}},
        {"the same table not translated",
         "const SMix kMix[1] = {{\"RED\", CRgba(255, 0, 0, 255)}};\n"
         "m_faders[n]->SetText(kMix[n].text, false, true);\n",
         {}},
        {"a variable set from literals and a table",
         "static const char* const taken[] = {\"In use\", \"\"};\n"
         "if (a) { m_error = \"Invalid label\"; } else { m_error = taken[k]; }\n"
         "m_errorLabel->SetText(m_error, true, false);\n",
         {"In use", "Invalid label"}},
        {"a conditional",
         "title = WidgetText(grid == self->m_libraryGrid ? \"Library\" : \"Gobo\", true, true);\n",
         {"Library", "Gobo"}},
        {"a table read into a variable",
         "const char* text = \"\";\nif (a) { text = \"Stacklists\"; }\n"
         "else { static const char* const kTitles[] = {\"Cuelists\", \"Targets\"};\n"
         "text = column < 2 ? kTitles[column] : \"\"; }\ntitle = WidgetText(text, true, true);\n",
         {"Stacklists", "Cuelists", "Targets"}},
        {"a local of another function",
         "void CDialog::SetTitle(const std::string& text)\n{\n    m_title->SetText(text, true, false);\n}\n\n"
         "void CDialog::OnKey()\n{\n    std::string text;\n    text = \"0.\";\n}\n",
         {}},
        {"a local of the same function",
         "void CDialog::Show()\n{\n    std::string text = \"Title\";\n    m_title->SetText(text, true, "
         "false);\n}\n",
         {"Title"}},
        {"a text built at run time",
         "const std::string text = \"CUS\" + std::to_string(n + 1);\n"
         "labels[n] = g_languageManager->Translate(text, false);\n",
         {}},
        {"a call's result and its arguments",
         "const CKelmarImage* glyph = GetGlyph(\"display\", \"tile\");\n"
         "m_caption->SetCaption(GetUnitTypeName(type), true, true);\nm_image.ScaleFrom(glyph, true);\n",
         {}},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.phrases, TranslatedLiterals(c.source)) << c.what;
    }
}

// A caption handed to a function that translates its parameter, directly
// or through another function, is checked where it is written; calls with
// another number of arguments, and functions with a translate flag of their
// own, are not taken for it.
TEST(TranslatedPhrases, TheExtractorFollowsParametersToTheFunctionsThatTranslateThem)
{
    const std::vector<std::string> sources = {
        "void CDialog::SetTitle(const std::string& text)\n{\n    m_title->SetText(text, true, false);\n}\n",
        "CDialogFile::CDialogFile(CArea* parent, const std::string& title)\n    : CArea(parent, 10, 10)\n{\n"
        "    m_caption->SetCaption(title, true, true);\n}\n",
        "void CFader::SetText(const std::string& text, bool translate, bool upper)\n{\n"
        "    m_text = translate ? WidgetText(text, true, upper) : text;\n}\n",
        "CDialogFile* CView::OpenFile(const char* title)\n{\n    return new CDialogFile(this, title);\n}\n\n"
        "void CView::Open()\n{\n    m_dialog->SetTitle(\"Set release time\");\n"
        "    m_message->SetTitle(\"Kept out\", false);\n    m_open = OpenFile(\"Open\");\n"
        "    m_fader->SetText(\"speed\", false, true);\n}\n"};
    EXPECT_EQ(std::set<std::string>({"Set release time", "Open"}), TranslatedLiterals(sources));
}

// A text joined at run time and handed to a translation can be no phrase of
// a language file: every lookup of it logs a miss. The check names the line
// that hands it over, through a local, a member or a translating parameter;
// texts joined after their parts were translated, or joined and shown as
// they are, pass.
TEST(TranslatedPhrases, TheCheckNamesTextsComposedForTranslation)
{
    struct SCase
    {
        const char* what;
        std::vector<std::string> sources;
        std::set<std::string> composed;
    };
    const SCase cases[] = {
        {"a literal and a number through a local",
         {"void CView::Fill()\n{\n    const std::string text = \"CUS\" + std::to_string(n + 1);\n"
          "    labels[n] = g_languageManager->Translate(text, false);\n}\n"},
         {"labels[n] = g_languageManager->Translate(text, false);"}},
        {"a literal and a number to a flagged setter",
         {"m_faders[n]->SetText(\"ROT\" + std::to_string(n + 1), true, true);\n"},
         {"m_faders[n]->SetText(\"ROT\" + std::to_string(n + 1), true, true);"}},
        {"a number alone",
         {"m_label->SetText(std::to_string(n), true, false);\n"},
         {"m_label->SetText(std::to_string(n), true, false);"}},
        {"a member joined elsewhere in the source",
         {"void CView::A()\n{\n    m_title = m_name + \" (2)\";\n}\n\n"
          "void CView::B()\n{\n    m_caption->SetCaption(m_title, true, true);\n}\n"},
         {"m_caption->SetCaption(m_title, true, true);"}},
        {"a parameter that reaches a translation",
         {"void CDialog::SetTitle(const std::string& text)\n{\n    m_title->SetText(text, true, false);\n}\n",
          "void CView::Open()\n{\n    m_dialog->SetTitle(\"Cue \" + std::to_string(n));\n}\n"},
         {"m_dialog->SetTitle(\"Cue \" + std::to_string(n));"}},
        {"a function of the same name on a class that shows its text as given",
         {"void CDialogUnsigned::SetCaption(const std::string& text)\n{\n    m_caption->SetCaption(text, "
          "true, "
          "true);\n}\n",
          "void CDialogCoordinate::SetCaption(const std::string& text)\n{\n    m_axis->SetCaption(text, "
          "false);\n}\n",
          "CDialogCoordinate* m_positionDialog = nullptr;\nCDialogUnsigned* m_countDialog = nullptr;\n",
          "void CView::Open()\n{\n    m_positionDialog->SetCaption(\"set \" + name);\n"
          "    m_countDialog->SetCaption(\"count \" + name);\n}\n"},
         {"m_countDialog->SetCaption(\"count \" + name);"}},
        {"translated parts joined afterwards",
         {"m_odd->SetText(WidgetText(\"Odd\", true, false) + \" >>\", false, false);\n"},
         {}},
        {"joined and shown as it is",
         {"m_faders[n]->SetText(\"CUS\" + std::to_string(n + 1), false, true);\n"},
         {}},
        {"phrases from a table and a conditional",
         {"m_buttons[i]->SetText(texts[i + 1], true, false);\n"
          "title = WidgetText(a ? \"Library\" : \"Gobo\", true, true);\n"},
         {}},
    };
    for (const SCase& c : cases)
    {
        std::set<std::string> composed;
        TranslatedLiterals(c.sources, &composed);
        EXPECT_EQ(c.composed, composed) << c.what;
    }
}

// A phrase that reaches a translation only through a table and is missing
// from the English file is named by the check.
TEST(TranslatedPhrases, ThePhraseCheckNamesAPhraseMissingFromTheEnglishFile)
{
    CTempFolder folder;
    WriteFile(folder.Path() / "ui" / "View.cpp",
              "const SMix kMix[2] = {{\"RED\", kRed}, {\"GRE\", kGreen}};\n"
              "m_faders[n]->SetText(kMix[n].text, true, true);\nm_ok->SetText(\"Ok\", true, false);\n");
    WriteFile(folder.Path() / "english.xml",
              "<?xml version=\"1.0\" ?>\n<show><languages><language label=\"english\">\n"
              "<phrase ref=\"Ok\">Ok</phrase><phrase ref=\"RED\">RED</phrase>\n"
              "</language></languages></show>\n");
    size_t files = 0;
    const std::set<std::string> phrases = PhrasesOfFolder(folder.Path() / "ui", files);
    EXPECT_EQ(1u, files);
    EXPECT_EQ(std::set<std::string>({"Ok", "RED", "GRE"}), phrases);
    EXPECT_EQ("\n  \"GRE\"", MissingPhrases(phrases, folder.Path() / "english.xml"));
}

TEST(TranslatedPhrases, EveryPhraseTheInterfaceTranslatesIsInTheShippedEnglishFile)
{
    const fs::path root(TAVRIK_SOURCE_DIR);
    size_t files = 0;
    const std::set<std::string> phrases = PhrasesOfFolder(root / "ui", files);
    ASSERT_GT(files, 10u);
    // The progress bar's caption, and the programmer's colour-mix captions,
    // which reach their faders through a table of structures.
    EXPECT_EQ(1u, phrases.count("progress"));
    EXPECT_EQ(1u, phrases.count("RED"));
    const std::string missing = MissingPhrases(phrases, root / "data" / "languages" / "english.xml");
    EXPECT_TRUE(missing.empty()) << "phrases translated in ui/ but missing from data/languages/english.xml:"
                                 << missing;
}

TEST(TranslatedPhrases, NoTextTheInterfaceComposesAtRunTimeGoesToTheTranslation)
{
    const fs::path root(TAVRIK_SOURCE_DIR);
    size_t files = 0;
    std::set<std::string> composed;
    PhrasesOfFolder(root / "ui", files, &composed);
    ASSERT_GT(files, 10u);
    std::string lines;
    for (const std::string& line : composed)
    {
        lines += "\n  " + line;
    }
    EXPECT_TRUE(composed.empty())
        << "texts composed at run time and handed to a translation in ui/ (show them "
           "untranslated, or translate their parts):"
        << lines;
}
