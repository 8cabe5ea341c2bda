#include "engine/actions/ActionTrigger.h"

namespace
{
// Observers of a trigger only learn that it changed, not what.
const int kCodeChanged = 0;
} // namespace

void CActionTrigger::SetSpecifier(uint32_t specifier)
{
    if (specifier == m_specifier)
    {
        return;
    }
    m_specifier = specifier;
    Notify(kCodeChanged);
}

void CActionTrigger::SetValue(uint32_t value)
{
    if (value == m_value)
    {
        return;
    }
    m_value = value;
    Notify(kCodeChanged);
}
