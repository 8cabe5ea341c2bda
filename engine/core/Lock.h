#pragma once

#include <SDL_mutex.h>

// Scoped lock over a heap cell that holds an SDL mutex. Owners keep their
// mutex in such a cell so that a lock taken while the owner is being torn
// down sees a cleared cell and does nothing instead of touching a dead mutex.
// SDL mutexes are recursive, so a thread may take the same lock twice.
class CLock
{
public:
    explicit CLock(SDL_mutex** cell);
    ~CLock();
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    SDL_mutex* m_mutex = nullptr;
};
