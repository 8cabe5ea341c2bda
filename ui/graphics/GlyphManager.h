#pragma once

#include <cstdint>
#include <string>

// The glyph pages of the application directory's "glyphs" folder.
class CGlyphManager
{
public:
    void Load();
    // The statistics line logged when the application closes.
    std::string GetStatistics() const;

private:
    uint32_t m_pageCount = 0;
};

CGlyphManager& GetGlyphManager();
