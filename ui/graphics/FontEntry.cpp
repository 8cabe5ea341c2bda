/*
 * Opens one font file at one point size when constructed and closes the handle when destroyed. The
 * cache matches an entry by its size and by the file name's stem.
 */
#include "ui/graphics/FontEntry.h"

#include "ui/graphics/ResourceFolder.h"

#include <SDL_ttf.h>

#include <cstdio>

CFontEntry::CFontEntry(const boost::filesystem::path& path, int32_t size) : m_path(path), m_size(size)
{
    std::printf("TTF_OpenFont(%s, %i)\n", path.string().c_str(), size);
    std::fflush(stdout);
    m_handle = TTF_OpenFont(path.string().c_str(), size);
}

CFontEntry::~CFontEntry()
{
    if (m_handle)
    {
        TTF_CloseFont(m_handle);
    }
}

std::string CFontEntry::GetName() const
{
    return ResourceStem(m_path.filename().string());
}
