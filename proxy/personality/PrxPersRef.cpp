#include "proxy/personality/PrxPersRef.h"

#include "engine/personality/UnitDefaults.h"

namespace
{
// The text after the next double quote; the whole text when there is none.
std::string Skip(const std::string& text)
{
    const size_t quote = text.find('"');
    return quote == std::string::npos ? text : text.substr(quote + 1);
}

// The text up to the next double quote; the whole text when there is none.
std::string Take(const std::string& text)
{
    const size_t quote = text.find('"');
    return quote == std::string::npos ? text : text.substr(0, quote);
}
} // namespace

bool CPrxPersRef::Equals(const CPrxPersRef& other) const
{
    return m_manufacturer == other.m_manufacturer && m_model == other.m_model && m_mode == other.m_mode &&
           m_sub == other.m_sub && m_manufacturerName == other.m_manufacturerName;
}

bool CPrxPersRef::SetSubIndex(int index)
{
    const bool changed = index != m_subIndex;
    m_subIndex = index;
    return changed;
}

bool CPrxPersRef::SetFromText(const std::string& text, CPrxPersManager* manager, bool user)
{
    m_manufacturer = nullptr;
    m_model = nullptr;
    m_mode = nullptr;
    m_sub = nullptr;
    std::string rest = Skip(text);
    m_manufacturerName = Take(rest);
    rest = Skip(Skip(rest));
    m_modelName = Take(rest);
    rest = Skip(Skip(rest));
    m_modeName = Take(rest);
    return IsComplete();
}

std::string CPrxPersRef::GetText() const
{
    std::string text;
    if (!m_manufacturerName.empty())
    {
        text += "\"" + m_manufacturerName + "\"";
    }
    if (!m_modelName.empty())
    {
        text += " \"" + m_modelName + "\"";
    }
    text += " \"" + (m_modeName.empty() ? std::string("-") : m_modeName) + "\"";
    return text;
}

CValue CPrxPersRef::GetDefaultValue(UnitType type) const
{
    CValue value;
    GetDefaultUnitValue(static_cast<FixtureClass>(18), type, value);
    return value;
}
