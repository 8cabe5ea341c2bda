#pragma once

#include "engine/core/Value.h"

// One source's value for an attribute. The source is the engine part that
// placed the value (a cue target, a group, a programmer change); it is only
// ever compared, never followed.
class CSourceValue
{
public:
    CSourceValue() = default;
    CSourceValue(const void* source, const CValue& value) : m_source(source), m_value(value) {}

    void Clear();
    void Set(const void* source, const CValue& value);
    bool operator==(const CSourceValue& other) const;
    bool operator!=(const CSourceValue& other) const { return !(*this == other); }

    const void* GetSource() const { return m_source; }
    CValue GetValue() const { return m_value; }
    // The stored value without a copy, for the merge's own comparisons.
    const CValue& PeekValue() const { return m_value; }

private:
    const void* m_source = nullptr;
    CValue m_value;
};
