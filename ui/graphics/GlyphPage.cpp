/*
 * Reads a folder's picture files into glyphs, one glyph per name with several sizes each, and
 * hands them out by name, either at their nearest stored size or scaled and recoloured. Load
 * passes each listed file to AddFile. FindGlyph is the lookup behind both GetGlyph and
 * GetTintedGlyph. The tint cache is shared state for GetTintedGlyph: it gains one entry on each
 * request that it cannot answer exactly and the glyph exists, and it is emptied whole once it
 * reaches kMaxTintEntries.
 */
#include "ui/graphics/GlyphPage.h"

#include "ui/graphics/ResourceFolder.h"

#include <algorithm>
#include <exception>

CGlyphPage::CGlyphPage(const boost::filesystem::path& folder) : m_folder(folder) {}

CGlyphPage::~CGlyphPage() = default;

std::string CGlyphPage::GetName() const
{
    return m_folder.filename().string();
}

void CGlyphPage::Load()
{
    LogResource("GlyphPage", "Loading from \"" + m_folder.string() + "\"");
    for (const boost::filesystem::path& file : ListResourceFiles(m_folder, "*.*"))
    {
        AddFile(file);
    }
    LogResource("GlyphPage", std::to_string(m_glyphs.size()) + " glyphs loaded");
}

void CGlyphPage::AddFile(const boost::filesystem::path& path)
{
    const std::string fileName = path.filename().string();
    std::string name = ResourceStem(fileName);
    // Only the part after the last '-' is cut: "left-arrow-16" joins the glyph "left-arrow", and a
    // name with no dash is the glyph's whole name.
    const size_t dash = name.rfind('-');
    if (dash != std::string::npos)
    {
        name = name.substr(0, dash);
    }
    CGlyph* glyph = FindGlyph(name);
    std::unique_ptr<CGlyph> created;
    try
    {
        if (!glyph)
        {
            created.reset(CreateGlyph());
            created->SetName(name);
            glyph = created.get();
        }
        glyph->AddImageFile(path.string());
        // The new glyph is kept only once its first file has loaded, so a throwing file leaves no
        // empty glyph on the page.
        if (created)
        {
            m_glyphs.push_back(std::move(created));
        }
    }
    catch (const std::exception&)
    {
        // A glyph made for this file goes with it; an existing glyph keeps
        // the sizes it had.
        LogResource("GlyphPage", "Error loading " + fileName);
    }
}

size_t CGlyphPage::ReleaseUnused()
{
    size_t released = 0;
    for (const std::unique_ptr<CGlyph>& glyph : m_glyphs)
    {
        released += glyph->ReleaseUnused();
    }
    return released;
}

CGlyph* CGlyphPage::FindGlyph(const std::string& name) const
{
    std::string underscored = name;
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    for (const std::unique_ptr<CGlyph>& glyph : m_glyphs)
    {
        const std::string glyphName = glyph->GetName();
        if (IsSameResourceName(glyphName, name) || IsSameResourceName(glyphName, underscored))
        {
            return glyph.get();
        }
    }
    return nullptr;
}

bool CGlyphPage::GetGlyph(CKelmarImage& output, const std::string& name, int32_t size) const
{
    const CGlyph* glyph = FindGlyph(name);
    if (!glyph)
    {
        return false;
    }
    glyph->GetNearest(output, size);
    return true;
}

bool CGlyphPage::GetTintedGlyph(CKelmarImage& output, const std::string& name, int32_t width, int32_t height,
                                const CRgba& colour, int32_t sourceSize)
{
    CKelmarImage working;
    bool scaled = false;
    // An entry with the same name and size but another colour still saves the scaling: its picture
    // is copied and then recoloured. For example, a cached red 20 x 20 "arrow" serves a blue 20 x
    // 20 request.
    for (const CTintEntry& entry : m_tintCache)
    {
        if (entry.name == name && entry.image.GetWidth() == width && entry.image.GetHeight() == height)
        {
            working = entry.image;
            scaled = true;
            if (entry.colour == colour)
            {
                output = working;
                return true;
            }
        }
    }
    if (!scaled)
    {
        CKelmarImage glyph;
        if (!GetGlyph(glyph, name, sourceSize))
        {
            return false;
        }
        // A negative width or height becomes 0.
        working.Resize(static_cast<uint32_t>(std::max(0, width)), static_cast<uint32_t>(std::max(0, height)),
                       false);
        working.ScaleFrom(glyph, true);
    }
    // Colour 0 keeps the scaled glyph's own colours.
    if (colour != CRgba(0))
    {
        working.Fill(colour, true);
    }
    // The whole cache is dropped, not one entry, so entries are never reordered or searched for
    // eviction.
    if (m_tintCache.size() >= kMaxTintEntries)
    {
        m_tintCache.clear();
    }
    m_tintCache.push_back(CTintEntry{working, name, colour});
    output = working;
    return true;
}
