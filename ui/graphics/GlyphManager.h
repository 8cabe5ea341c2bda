#pragma once

#include "ui/graphics/GlyphPage.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A composed frame kept for the next request of the same size and state.
struct CFrameEntry
{
    CKelmarImage image;
    bool on = false;
    bool down = false;
};

// The interface's glyphs that are not part of a skin: one page per
// sub-folder of the application directory's "glyphs" folder, and the
// pictures composed from the page "display" (frames, caption corners, scan
// lines), cached by their parameters because widgets ask on every repaint.
class CGlyphManager
{
public:
    // Each cache is emptied when it holds this many pictures; an emptied
    // cache builds the same pictures again.
    static constexpr size_t kMaxCacheEntries = 4096;

    CGlyphManager();
    ~CGlyphManager();
    CGlyphManager(const CGlyphManager&) = delete;
    CGlyphManager& operator=(const CGlyphManager&) = delete;

    // The application directory's "glyphs" folder.
    void Load();
    void LoadFolder(const boost::filesystem::path& folder);
    const boost::filesystem::path& GetFolder() const { return m_folder; }

    CGlyphPage* FindPage(const std::string& name) const;
    CGlyphPage* GetPage(size_t index) const;
    size_t GetPageCount() const { return m_pages.size(); }

    // An empty image when the page or the glyph is missing.
    CKelmarImage GetGlyph(const std::string& page, const std::string& glyph, int32_t size) const;
    // False, the output untouched, when the page or the glyph is missing.
    bool GetGlyphInto(CKelmarImage& output, const std::string& page, const std::string& glyph,
                      int32_t size) const;
    CGlyph* FindGlyph(const std::string& page, const std::string& glyph) const;
    CKelmarImage GetTintedGlyph(const std::string& page, const std::string& glyph, int32_t width,
                                int32_t height, const CRgba& colour, int32_t sourceSize);

    // A frame of corner and side pieces around a black inside: opaque when
    // down, 60 % when up.
    void GetFillFrame(CKelmarImage& output, int32_t width, int32_t height, bool down);
    // The frame of boxes and buttons; its inside is opaque when on and down,
    // 65 % when on and up, clear when off.
    void GetOnOffFrame(CKelmarImage& output, int32_t width, int32_t height, bool on, bool down);
    // The two top corners of a caption bar on a 60 % ground; not cached.
    void DrawCaptionCorners(CKelmarImage& image, int32_t width, int32_t height) const;
    // Alternate rows of opaque and clear black at the image's size.
    void GetScanlines(CKelmarImage& image);

    // Empties every composed-picture cache and every page's tint cache; run
    // whenever the screen size is applied again.
    void ClearCaches();
    // "Debug: %u" with the number of on/off frames built.
    std::string GetStatistics() const;
    void LogStatistics() const;
    static uint32_t GetFrameBuildCount();
    size_t GetFillFrameCacheSize() const { return m_fillFrames.size(); }
    size_t GetOnOffFrameCacheSize() const { return m_onOffFrames.size(); }

    void DeletePages();

private:
    void BuildFillFrame(CKelmarImage& image, int32_t width, int32_t height, bool down) const;
    void BuildOnOffFrame(CKelmarImage& image, int32_t width, int32_t height, bool on, bool down) const;
    void ComposeFrame(CKelmarImage& image, const std::string& corner, const std::string& side) const;

    std::vector<std::unique_ptr<CGlyphPage>> m_pages;
    std::vector<CFrameEntry> m_onOffFrames;
    std::vector<CFrameEntry> m_fillFrames;
    std::vector<CKelmarImage> m_scanlines;
    boost::filesystem::path m_folder;
};

CGlyphManager& GetGlyphManager();
