#include "engine/core/MacroList.h"

CMacro CMacroList::GetMacro(unsigned int index) const
{
    if (index < m_do.size())
    {
        return m_do[index];
    }
    return CMacro();
}
