/*
 * Builds, indexes and compares macros. Level access by number is checked against kLevels, unlike
 * the fixed-level accessors.
 */
#include "engine/core/Macro.h"

CMacro::CMacro() = default;

CMacro::CMacro(TCmdClass classId, TCmdCommand command) : m_classId(classId), m_command(command) {}

CMacro::CMacro(TCmdClass classId) : m_classId(classId) {}

CMacro::CMacro(TCmdCommand command) : m_command(command) {}

int32_t CMacro::GetIndex(int level) const
{
    // Levels outside 0..6 read as -1 and are ignored on write.
    if (level < 0 || level >= kLevels)
    {
        return -1;
    }
    return m_path[level];
}

void CMacro::SetIndex(int level, int32_t index)
{
    if (level < 0 || level >= kLevels)
    {
        return;
    }
    m_path[level] = index;
}

void CMacro::ClearValues()
{
    m_value = CValue();
    m_secondValue = CValue();
}

bool CMacro::operator==(const CMacro& other) const
{
    if (m_classId != other.m_classId || m_command != other.m_command)
    {
        return false;
    }
    for (int level = 0; level < kLevels; ++level)
    {
        if (m_path[level] != other.m_path[level])
        {
            return false;
        }
    }
    // Equal only with the same class, command, all seven levels and both values.
    return m_value == other.m_value && m_secondValue == other.m_secondValue;
}
