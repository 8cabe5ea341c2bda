/*
 * Implements the batch reset and bounded message lookup for CMacroList.
 */
#include "engine/core/MacroList.h"

namespace
{
void Empty(std::vector<CMacro>& macros, size_t keep)
{
    // Swapping with an empty vector frees the storage, which clear alone would keep.
    if (macros.capacity() > keep)
    {
        std::vector<CMacro>().swap(macros);
    }
    else
    {
        macros.clear();
    }
}
} // namespace

void CMacroList::Recycle(size_t keep)
{
    Empty(m_do, keep);
    Empty(m_undo, keep);
}

const CMacro& CMacroList::GetMacro(unsigned int index) const
{
    static const CMacro kNone;
    if (index < m_do.size())
    {
        return m_do[index];
    }
    return kNone;
}
