#pragma once

#include <cstdint>

// What starts an action: a kind, a specifier (change, down, up) and a value.
class CActionTrigger
{
public:
    CActionTrigger() = default;

    void SetSpecifier(uint32_t specifier) { m_specifier = specifier; }
    uint32_t GetSpecifier() const { return m_specifier; }
    void SetValue(uint32_t value) { m_value = value; }
    uint32_t GetValue() const { return m_value; }

private:
    uint32_t m_specifier = 1;
    uint32_t m_value = 0;
};
