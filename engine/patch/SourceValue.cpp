/*
 * Stores one source's value; two compare equal only when both the source pointer and the value
 * match.
 */
#include "engine/patch/SourceValue.h"

void CSourceValue::Clear()
{
    m_source = nullptr;
    m_value = CValue();
}

void CSourceValue::Set(const void* source, const CValue& value)
{
    m_source = source;
    m_value = value;
}

bool CSourceValue::operator==(const CSourceValue& other) const
{
    return m_source == other.m_source && m_value == other.m_value;
}
