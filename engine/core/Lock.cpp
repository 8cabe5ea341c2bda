#include "engine/core/Lock.h"

CLock::CLock(SDL_mutex** cell)
{
    if (cell && *cell)
    {
        // Remember the mutex actually locked: the unlock must release that
        // one even if the cell is cleared while the lock is held.
        m_mutex = *cell;
        SDL_mutexP(m_mutex);
    }
}

CLock::~CLock()
{
    if (m_mutex)
    {
        SDL_mutexV(m_mutex);
    }
}
