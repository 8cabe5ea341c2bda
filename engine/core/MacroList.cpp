#include "engine/core/MacroList.h"

const CMacro& CMacroList::GetMacro(unsigned int index) const
{
    static const CMacro kNone;
    if (index < m_do.size())
    {
        return m_do[index];
    }
    return kNone;
}
