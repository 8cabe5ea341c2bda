/*
 * Holds the glyph pages found as subfolders of a folder and answers requests by page name,
 * ignoring case, handing the glyph name and size on to the page. Button frames are built from a
 * corner piece and a side piece of the "display" page, pasted around the image's edge. Built
 * frames are cached by clamped size and state, and scanline images by size. A cache that reaches
 * kMaxCacheEntries is emptied whole before the next entry goes in, and ClearCaches empties all of
 * them together with every page's tint cache.
 */
#include "ui/graphics/GlyphManager.h"

#include "platform/Folders.h"
#include "ui/graphics/ResourceFolder.h"

#include <algorithm>

namespace
{
// Counts the on/off frames built since the program started.
uint32_t g_frameBuilds = 0;

// Every frame piece is requested from this page at this size.
const char* const kFramePage = "display";
const int32_t kFramePieceSize = 32;

// A requested side as the image will have it (0 .. 5120), so a cached frame
// is found again for any request.
uint32_t Side(int32_t pixels)
{
    // Negative sizes become 0 before the unsigned cast, so they never wrap to huge sides.
    return std::min(CKelmarImage::kMaxSide, static_cast<uint32_t>(std::max(0, pixels)));
}
} // namespace

CGlyphManager::CGlyphManager() = default;

CGlyphManager::~CGlyphManager()
{
    DeletePages();
}

void CGlyphManager::Load()
{
    LoadFolder(ApplicationDirectory() / "glyphs");
}

void CGlyphManager::LoadFolder(const boost::filesystem::path& folder)
{
    // Pages already loaded are kept: a second call adds only the folders whose names are not yet
    // pages.
    m_folder = folder;
    LogResource("GlyphManager", "Loading from \"" + folder.string() + "\"");
    for (const boost::filesystem::path& entry : ListResourceFolders(folder))
    {
        // Two folders whose names differ only in case would be one page to
        // every request: the first one is loaded, the other never.
        if (FindPage(entry.filename().string()))
        {
            continue;
        }
        std::unique_ptr<CGlyphPage> page(new CGlyphPage(entry));
        page->Load();
        m_pages.push_back(std::move(page));
    }
    LogResource("GlyphManager", std::to_string(m_pages.size()) + " glyph pages loaded");
}

CGlyphPage* CGlyphManager::FindPage(const std::string& name) const
{
    for (const std::unique_ptr<CGlyphPage>& page : m_pages)
    {
        if (IsSameResourceName(page->GetName(), name))
        {
            return page.get();
        }
    }
    return nullptr;
}

CGlyphPage* CGlyphManager::GetPage(size_t index) const
{
    return index < m_pages.size() ? m_pages[index].get() : nullptr;
}

CKelmarImage CGlyphManager::GetGlyph(const std::string& page, const std::string& glyph, int32_t size) const
{
    CKelmarImage image;
    GetGlyphInto(image, page, glyph, size);
    return image;
}

bool CGlyphManager::GetGlyphInto(CKelmarImage& output, const std::string& page, const std::string& glyph,
                                 int32_t size) const
{
    const CGlyphPage* found = FindPage(page);
    // False for an unknown page, otherwise whatever the page reports.
    return found != nullptr && found->GetGlyph(output, glyph, size);
}

CGlyph* CGlyphManager::FindGlyph(const std::string& page, const std::string& glyph) const
{
    const CGlyphPage* found = FindPage(page);
    return found ? found->FindGlyph(glyph) : nullptr;
}

CKelmarImage CGlyphManager::GetTintedGlyph(const std::string& page, const std::string& glyph, int32_t width,
                                           int32_t height, const CRgba& colour, int32_t sourceSize)
{
    CKelmarImage image;
    if (CGlyphPage* found = FindPage(page))
    {
        found->GetTintedGlyph(image, glyph, width, height, colour, sourceSize);
    }
    return image;
}

void CGlyphManager::GetFillFrame(CKelmarImage& output, int32_t width, int32_t height, bool down)
{
    for (const CFrameEntry& entry : m_fillFrames)
    {
        // Compared with the clamped sides, because the cached image was resized to them: a request
        // of -4 finds the entry built for 0.
        if (entry.image.GetWidth() == Side(width) && entry.image.GetHeight() == Side(height) &&
            entry.down == down)
        {
            output = entry.image;
            return;
        }
    }
    BuildFillFrame(output, width, height, down);
    // Emptied whole before the push, so the cache never holds more than kMaxCacheEntries frames.
    if (m_fillFrames.size() >= kMaxCacheEntries)
    {
        m_fillFrames.clear();
    }
    // Fill frames store false for on; their lookup never reads it.
    m_fillFrames.push_back(CFrameEntry{output, false, down});
}

void CGlyphManager::GetOnOffFrame(CKelmarImage& output, int32_t width, int32_t height, bool on, bool down)
{
    for (const CFrameEntry& entry : m_onOffFrames)
    {
        if (entry.image.GetWidth() == Side(width) && entry.image.GetHeight() == Side(height) &&
            entry.on == on && entry.down == down)
        {
            output = entry.image;
            return;
        }
    }
    BuildOnOffFrame(output, width, height, on, down);
    if (m_onOffFrames.size() >= kMaxCacheEntries)
    {
        m_onOffFrames.clear();
    }
    m_onOffFrames.push_back(CFrameEntry{output, on, down});
}

void CGlyphManager::BuildFillFrame(CKelmarImage& image, int32_t width, int32_t height, bool down) const
{
    image.Resize(Side(width), Side(height), true);
    image.SetAlpha(down ? 1.0f : 0.6f);
    ComposeFrame(image, down ? "corner_fill_down" : "corner_fill_up",
                 down ? "side_fill_down" : "side_fill_up");
}

void CGlyphManager::BuildOnOffFrame(CKelmarImage& image, int32_t width, int32_t height, bool on,
                                    bool down) const
{
    image.Resize(Side(width), Side(height), true);
    image.SetAlpha(on ? (down ? 1.0f : 0.65f) : 0.0f);
    if (on)
    {
        ComposeFrame(image, down ? "corner_on_down" : "corner_on_up", down ? "side_on_down" : "side_on_up");
    }
    else
    {
        ComposeFrame(image, down ? "corner_off_down" : "corner_off_up",
                     down ? "side_off_down" : "side_off_up");
    }
    // Counted only on a real build, never on a cache hit; GetStatistics and GetFrameBuildCount
    // read it.
    ++g_frameBuilds;
}

void CGlyphManager::ComposeFrame(CKelmarImage& image, const std::string& cornerName,
                                 const std::string& sideName) const
{
    CKelmarImage corner = GetGlyph(kFramePage, cornerName, kFramePieceSize);
    CKelmarImage side = GetGlyph(kFramePage, sideName, kFramePieceSize);
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // The origins of the right and bottom corners: a 100 by 40 image with a 32 by 32 corner gives
    // x0 68 and y0 8.
    const int32_t x0 = width - corner.GetWidth();
    const int32_t y0 = height - corner.GetHeight();
    // The corner is the top-left one; the other three are it turned.
    image.Paste(0, 0, corner, false);
    // The three turns give the pieces for the top-right, bottom-right and bottom-left corners, in
    // that order.
    corner.RotateDegrees(90);
    image.Paste(x0, 0, corner, false);
    corner.RotateDegrees(90);
    image.Paste(x0, y0, corner, false);
    corner.RotateDegrees(90);
    image.Paste(0, y0, corner, false);
    // Read after three turns, so these equal the original sides only for a square corner. The side
    // is pasted at every pixel step between the corners. With 100 by 40 and 32 by 32, the top and
    // bottom edges run from x 32 to 67, and the vertical loops run from 32 to below 8, so they
    // paste nothing.
    const int32_t a = corner.GetWidth();
    const int32_t b = corner.GetHeight();
    for (int32_t x = a; x < x0; ++x)
    {
        image.Paste(x, 0, side, false);
    }
    // Turned once before each further edge, so the right, bottom and left edges get the side at
    // 90, 180 and 270 degrees.
    side.RotateDegrees(90);
    for (int32_t y = b; y < y0; ++y)
    {
        image.Paste(x0, y, side, false);
    }
    side.RotateDegrees(90);
    for (int32_t x = a; x < x0; ++x)
    {
        image.Paste(x, y0, side, false);
    }
    side.RotateDegrees(90);
    for (int32_t y = b; y < y0; ++y)
    {
        image.Paste(0, y, side, false);
    }
}

void CGlyphManager::DrawCaptionCorners(CKelmarImage& image, int32_t width, int32_t height) const
{
    image.Resize(Side(width), Side(height), true);
    image.SetAlpha(0.6f);
    CKelmarImage corner = GetGlyph(kFramePage, "corner caption", kFramePieceSize);
    // Uses the requested width rather than the resized image's; the two differ only when the width
    // is negative or over the limit. Only the two top corners are drawn.
    const int32_t x = width - corner.GetWidth();
    image.Paste(0, 0, corner, false);
    corner.RotateDegrees(90);
    image.Paste(x, 0, corner, false);
}

void CGlyphManager::GetScanlines(CKelmarImage& image)
{
    for (const CKelmarImage& cached : m_scanlines)
    {
        // Keyed on the image's current size only. When nothing matches, the image is filled where
        // it stands and a copy of it is cached.
        if (cached.GetWidth() == image.GetWidth() && cached.GetHeight() == image.GetHeight())
        {
            image = cached;
            return;
        }
    }
    image.FillScanlines();
    if (m_scanlines.size() >= kMaxCacheEntries)
    {
        m_scanlines.clear();
    }
    m_scanlines.push_back(image);
}

// The pages and their glyphs stay; only the derived images are dropped.
void CGlyphManager::ClearCaches()
{
    m_onOffFrames.clear();
    m_fillFrames.clear();
    m_scanlines.clear();
    for (const std::unique_ptr<CGlyphPage>& page : m_pages)
    {
        page->ClearTintCache();
    }
}

std::string CGlyphManager::GetStatistics() const
{
    // The count is process-wide, shared by every manager.
    return "Debug: " + std::to_string(g_frameBuilds);
}

void CGlyphManager::LogStatistics() const
{
    LogResource("GlyphManager", GetStatistics());
}

uint32_t CGlyphManager::GetFrameBuildCount()
{
    return g_frameBuilds;
}

void CGlyphManager::DeletePages()
{
    m_pages.clear();
}

CGlyphManager& GetGlyphManager()
{
    // Created on the first call; its destructor deletes the pages at exit.
    static CGlyphManager manager;
    return manager;
}
