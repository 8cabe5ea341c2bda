/*
 * Turns a widget's text into what it shows. When asked and a language manager exists, the manager
 * translates it; otherwise the text is kept, ASCII upper-cased on request.
 */
#include "ui/widgets/WidgetText.h"

#include "engine/library/LanguageManager.h"

std::string UpperCaseText(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

std::string WidgetText(const std::string& text, bool translate, bool upperCase)
{
    if (translate)
    {
        if (g_languageManager)
        {
            return g_languageManager->Translate(text, upperCase);
        }
        return upperCase ? UpperCaseText(text) : text;
    }
    return upperCase ? UpperCaseText(text) : text;
}
