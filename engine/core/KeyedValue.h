#pragma once

#include "engine/core/Value.h"

#include <cstdint>

// The value of one attribute of a fixture, keyed by its unit type (0..60).
// The key is fixed; another unit type needs another keyed value.
class CKeyedValue
{
public:
    explicit CKeyedValue(uint32_t unitType) : m_key(unitType) {}

    uint32_t GetKey() const { return m_key; }
    CValue GetValue() const { return m_value; }
    void SetValue(const CValue& value) { m_value = value; }

private:
    uint32_t m_key;
    CValue m_value;
};
