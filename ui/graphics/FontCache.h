#pragma once

#include "ui/graphics/FontEntry.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// Turns a font name ("Arial") and a point size into an open SDL_ttf font: the
// file of that name (without extension, ignoring case) in the application
// directory's "fonts" folder, opened once per size and kept open until exit.
class CFontCache
{
public:
    // SDL_ttf is started here and stopped after the last font is closed.
    CFontCache();
    ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // Lists the ".fon", then ".ttf", then ".otf" files of the application
    // directory's "fonts" folder; the fonts opened so far stay open.
    void ScanFolders();
    void ScanFolder(const boost::filesystem::path& folder);
    // The font, opened at the first request; null when no file has the name
    // or the file does not open (asked again, that file is not retried).
    TTF_Font* GetFont(const std::string& name, int32_t size);

    size_t GetFileCount() const { return m_files.size(); }
    // The file name with its extension; empty out of range.
    std::string GetFileName(size_t index) const;
    // The first file whose name without extension is the name; -1 for none.
    int FindFile(const std::string& name) const;
    size_t GetEntryCount() const { return m_entries.size(); }

private:
    std::vector<boost::filesystem::path> m_files;
    std::vector<std::unique_ptr<CFontEntry>> m_entries;
};

CFontCache& GetFontCache();
