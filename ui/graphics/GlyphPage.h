#pragma once

#include "ui/graphics/Glyph.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <boost/filesystem/path.hpp>

#include <memory>
#include <string>
#include <vector>

// A scaled and recoloured glyph handed out by a page, kept for the next
// request of the same name, size and colour.
struct CTintEntry
{
    CKelmarImage image;
    std::string name;
    CRgba colour;
};

// One folder of glyph files: every file is a size of the glyph named after
// it ("arrow-16.png" and "arrow-32.png" are two sizes of "arrow").
class CGlyphPage
{
public:
    // The tint cache is emptied when it holds this many pictures, so a
    // long-running screen that keeps asking for new sizes and colours does
    // not grow without end; the pictures are rebuilt the same way.
    static constexpr size_t kMaxTintEntries = 4096;

    explicit CGlyphPage(const boost::filesystem::path& folder);
    virtual ~CGlyphPage();
    CGlyphPage(const CGlyphPage&) = delete;
    CGlyphPage& operator=(const CGlyphPage&) = delete;

    // Reads every file of the folder, in name order.
    void Load();
    void AddFile(const boost::filesystem::path& path);

    // The first glyph whose name equals the request ignoring case, or the
    // request with its spaces as '_'; null for none.
    CGlyph* FindGlyph(const std::string& name) const;
    bool HasGlyph(const std::string& name) const { return FindGlyph(name) != nullptr; }
    // The nearest size of the glyph into the output; false, the output
    // untouched, when no glyph matches.
    bool GetGlyph(CKelmarImage& output, const std::string& name, int32_t size) const;
    // The glyph at the source size, scaled smoothly to width x height, its
    // red, green and blue replaced by the colour unless the colour is 0.
    bool GetTintedGlyph(CKelmarImage& output, const std::string& name, int32_t width, int32_t height,
                        const CRgba& colour, int32_t sourceSize);
    void ClearTintCache() { m_tintCache.clear(); }
    // Every glyph's decoded sizes that nothing holds any more are let go
    // (they are decoded again when asked for); returns how many.
    size_t ReleaseUnused();
    size_t GetTintCacheSize() const { return m_tintCache.size(); }

    // The last element of the folder path.
    std::string GetName() const;
    size_t GetGlyphCount() const { return m_glyphs.size(); }
    const boost::filesystem::path& GetFolder() const { return m_folder; }

protected:
    // Where a new glyph comes from; tests hand in glyphs that fail.
    virtual CGlyph* CreateGlyph() { return new CGlyph(); }

private:
    std::vector<std::unique_ptr<CGlyph>> m_glyphs;
    std::vector<CTintEntry> m_tintCache;
    boost::filesystem::path m_folder;
};
