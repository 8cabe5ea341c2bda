/*
 * Each constructor resets the value to a kind and then stores its payload in one field: a float in
 * m_value, an unsigned or bool in m_unsigned, text in m_text. Reset restores the numeric fields
 * but keeps the text. Equality compares kinds first and then the field that kind uses.
 */
#include "engine/Value.h"

CValue::CValue() = default;

CValue::CValue(TValueType type)
{
    Reset(type);
}

CValue::CValue(float value)
{
    Reset(vtFloat);
    m_value = value;
}

CValue::CValue(uint32_t value)
{
    Reset(vtUnsigned);
    m_unsigned = value;
}

CValue::CValue(const std::string& text)
{
    Reset(vtString);
    m_text = text;
}

CValue::CValue(bool value)
{
    Reset(vtBool);
    // A bool is stored as 0 or 1 in the unsigned field, so GetBool and equality work through that
    // field.
    m_unsigned = value ? 1 : 0;
}

void CValue::Reset(TValueType type)
{
    m_type = type;
    m_value = 0.0f;
    m_minimum = 0.0f;
    m_maximum = 1.0f;
    m_unsigned = 0;
}

bool CValue::operator==(const CValue& other) const
{
    if (m_type != other.m_type)
    {
        return false;
    }
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
        return m_value == other.m_value;
    case vtString:
    case vtAction:
    case vtActionlist:
        return m_text == other.m_text;
    case vtUnknown:
        // Two values of unknown kind are always equal.
        return true;
    default:
        // Every remaining kind compares its unsigned field.
        return m_unsigned == other.m_unsigned;
    }
}
