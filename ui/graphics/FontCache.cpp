/*
 * Opens fonts by name and point size on demand and keeps them. ScanFolder lists the candidate
 * files. GetFont first looks for an open entry with the same size and name; failing that, it opens
 * the first listed file of that name as a new entry. A rescan keeps the existing entries, and the
 * destructor closes every one of them before TTF_Quit.
 */
#include "ui/graphics/FontCache.h"

#include "platform/Folders.h"
#include "ui/graphics/ResourceFolder.h"

#include <SDL_ttf.h>

CFontCache::CFontCache()
{
    TTF_Init();
}

CFontCache::~CFontCache()
{
    // Entries go from the back, newest first. Every one of them goes before TTF_Quit, since each
    // entry closes its own font handle.
    while (!m_entries.empty())
    {
        m_entries.pop_back();
    }
    TTF_Quit();
}

void CFontCache::ScanFolders()
{
    ScanFolder(ApplicationDirectory() / "fonts");
}

void CFontCache::ScanFolder(const boost::filesystem::path& folder)
{
    m_files.clear();
    for (const char* pattern : {"*.fon", "*.ttf", "*.otf"})
    {
        for (const boost::filesystem::path& file : ListResourceFiles(folder, pattern))
        {
            m_files.push_back(file);
        }
    }
}

TTF_Font* CFontCache::GetFont(const std::string& name, int32_t size)
{
    for (const std::unique_ptr<CFontEntry>& entry : m_entries)
    {
        if (entry->GetSize() == size && IsSameResourceName(entry->GetName(), name))
        {
            return entry->GetHandle();
        }
    }
    // A file that failed to open still gets an entry, with a null handle. The loop above then
    // finds that entry and returns null, so the file is not opened again.
    const int index = FindFile(name);
    if (index < 0)
    {
        return nullptr;
    }
    m_entries.emplace_back(new CFontEntry(m_files[static_cast<size_t>(index)], size));
    return m_entries.back()->GetHandle();
}

std::string CFontCache::GetFileName(size_t index) const
{
    return index < m_files.size() ? m_files[index].filename().string() : std::string();
}

int CFontCache::FindFile(const std::string& name) const
{
    for (size_t i = 0; i < m_files.size(); ++i)
    {
        if (IsSameResourceName(ResourceStem(m_files[i].filename().string()), name))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CFontCache& GetFontCache()
{
    static CFontCache cache;
    return cache;
}
