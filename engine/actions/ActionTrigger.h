#pragma once

#include "engine/core/Subject.h"

#include <cstdint>

// The event that input sources fire and actions answer to: the kind of
// value it carries, the edge it stands for and the value itself.
class CActionTrigger : public CSubject
{
public:
    // Kinds of trigger value.
    static const uint32_t kTypeUnsigned = 0;
    // Edges: a continuous change, a press, a release.
    static const uint32_t kSpecifierChange = 0;
    static const uint32_t kSpecifierDown = 1;
    static const uint32_t kSpecifierUp = 2;

    CActionTrigger() = default;
    explicit CActionTrigger(uint32_t value) : m_value(value) {}

    uint32_t GetType() const { return m_type; }
    uint32_t GetSpecifier() const { return m_specifier; }
    void SetSpecifier(uint32_t specifier);
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value);

private:
    uint32_t m_type = kTypeUnsigned;
    uint32_t m_specifier = kSpecifierDown;
    uint32_t m_value = 0;
};
