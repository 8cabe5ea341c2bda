#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

typedef struct _TTF_Font TTF_Font;

// One font file opened at one point size; the handle is closed with the entry.
class CFontEntry
{
public:
    // Prints "TTF_OpenFont(<path>, <size>)" and opens the font; a file
    // SDL_ttf rejects leaves the handle null.
    CFontEntry(const boost::filesystem::path& path, int32_t size);
    ~CFontEntry();
    CFontEntry(const CFontEntry&) = delete;
    CFontEntry& operator=(const CFontEntry&) = delete;

    TTF_Font* GetHandle() const { return m_handle; }
    int32_t GetSize() const { return m_size; }
    // The file name up to its last '.'.
    std::string GetName() const;
    const boost::filesystem::path& GetPath() const { return m_path; }

    bool operator==(const CFontEntry& other) const
    {
        return m_path == other.m_path && m_size == other.m_size;
    }
    bool operator!=(const CFontEntry& other) const { return !(*this == other); }

private:
    TTF_Font* m_handle = nullptr;
    boost::filesystem::path m_path;
    int32_t m_size;
};
