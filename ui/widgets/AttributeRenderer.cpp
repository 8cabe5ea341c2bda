/*
 * Renders an attribute's value into a cell picture, chosen by its unit kind. Positions go through
 * the axis image and effects become shape glyphs. Levels and rotations become bars, switches
 * become on/off glyphs, colours become fills or pies, gobos and prisms become resampled pictures,
 * and everything else becomes text. CLevelBar computes each row of a level bar from the level, the
 * tint and a cached mask of the number's alphas. A caller can draw it whole, draw it row by row,
 * or compare two bars to repaint only the rows that differ.
 */
#include "ui/widgets/AttributeRenderer.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Fx.h"
#include "engine/core/Value.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersWheel.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SurfaceDraw.h"
#include "ui/widgets/AxisImage.h"
#include "ui/widgets/PixelMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Resampled smoothly into the image's own size.
void ScaleInto(CKelmarImage& image, const CKelmarImage& source)
{
    image.ScaleFrom(source, true);
}

// The part of the image above a height, faded to 30 % alpha.
void FadeRows(CKelmarImage& image, int32_t y, int32_t height)
{
    CRect rect;
    // The rectangle starts at row y and spans the full width. A height of zero fades nothing.
    rect.Set(0, y, image.GetWidth(), 0);
    rect.SetHeight(height);
    if (rect.GetHeight() > 0)
    {
        image.ScaleAlphaInRect(0.3f, rect);
    }
}

// Scan lines in the colour's preview: the ground of both bars.
void DrawBarGround(CKelmarImage& image)
{
    GetGlyphManager().GetScanlines(image);
}

void TintBar(CKelmarImage& image, const CColour16& colour)
{
    image.Fill(colour.GetPreviewRgba(), true);
}

// Kinds shown as a bar filled from the bottom without a number. The dimmer is handled separately
// so that it shows its number.
bool IsLevelKind(uint32_t kind)
{
    switch (kind)
    {
    case utSpeed:
    case utIris:
    case utFocus:
    case utZoom:
    case utFrost:
    case utStrobeLinear:
    case utStrobePulse:
    case utStrobeRandom:
    case utColour1Scroll:
    case utColour2Scroll:
    case utColour3Scroll:
    case utColour1Random:
    case utColour2Random:
    case utCtc:
    case utGoboScroll:
    case utGoboIndex:
    case utPrismIndex:
    case utFog:
    case utFan:
        return true;
    default:
        return kind >= utCustom1 && kind <= utCustom8;
    }
}

// Kinds shown as a bar growing up or down from the middle.
bool IsRotationKind(uint32_t kind)
{
    return kind == utGobo1Rotation || kind == utGobo2Rotation || kind == utGobo3Rotation ||
           kind == utPrismRotation;
}

bool IsColourWheelKind(uint32_t kind)
{
    return kind == utColourCmy || kind == utColour1 || kind == utColour2 || kind == utColour3;
}

bool IsGoboKind(uint32_t kind)
{
    return kind == utGobo1 || kind == utGobo2 || kind == utGobo3;
}

// The slot of the wheel serving the kind, at the value's index; none when
// there is no wheel or the index lies beyond its slots.
CPrxPersSlot* FindSlot(uint32_t kind, const CValue& value, const CPrxPersRef& personality)
{
    CPrxPersWheel* wheel = personality.FindWheel(static_cast<UnitType>(kind));
    // The index must be below the slot count, so a value equal to the count draws nothing.
    if (!wheel || value.GetUnsigned() >= wheel->GetCountSlot())
    {
        return nullptr;
    }
    return wheel->GetSlot(value.GetUnsigned());
}

void DrawText(const CValue& value, const CRgba& foreground, const CRgba& background, CKelmarImage& image)
{
    std::string text;
    char buffer[64];
    // Example: the float 0.456 gives "46%". Types other than unsigned, bool and float draw an
    // empty string.
    switch (value.GetType())
    {
    case vtUnsigned:
        std::snprintf(buffer, sizeof(buffer), "%u", static_cast<unsigned>(value.GetUnsigned()));
        text = buffer;
        break;
    case vtBool:
        text = value.GetBool() ? "on" : "off";
        break;
    case vtFloat:
        std::snprintf(buffer, sizeof(buffer), "%.0f%%", static_cast<double>(value.GetFloat()) * 100.0);
        text = buffer;
        break;
    default:
        break;
    }
    Image_DrawText(image, text, background, foreground, image.GetWidth() / 2, image.GetHeight() / 2, "Arial",
                   10, kAlignCentre, kAlignCentre);
}

// Glyph kinds that switch between an "on" glyph and "attribute_off".
void DrawOnOffGlyph(uint32_t kind, const CValue& value, CKelmarImage& image, CKelmarImage& work)
{
    // Each case fetches the glyph, using work as scratch where needed, and resamples it into the
    // cell's own size.
    CGlyphManager& glyphs = GetGlyphManager();
    const bool on = value.GetBool();
    switch (kind)
    {
    case utShutter:
        ScaleInto(image, glyphs.GetGlyph("display", on ? "shutter_on" : "attribute_off", 32));
        break;
    case utLampOn:
        glyphs.GetGlyphInto(work, "display", on ? "lamp_on" : "attribute_off", 32);
        ScaleInto(image, work);
        break;
    case utLampOff:
        work = glyphs.GetGlyph("display", on ? "lamp_off" : "attribute_off", 32);
        ScaleInto(image, work);
        break;
    case utReset:
        work = glyphs.GetGlyph("display", on ? "reset" : "attribute_off", 32);
        ScaleInto(image, work);
        break;
    default:
        break;
    }
}
} // namespace

void DrawAttributeValue(uint32_t kind, const CValue& value, const CRgba& foreground, const CRgba& background,
                        const CPrxPersRef& personality, CKelmarImage& image, CPrxGoboManager* goboManager)
{
    // Text and resampling would give an empty cell a size.
    if (image.IsEmpty())
    {
        return;
    }
    // work starts as a copy of the cell, so it has the cell's size. Glyphs and pictures drawn into
    // it are then resampled into the cell.
    CKelmarImage work = image;
    CKelmarImage extra;
    const TValueType type = value.GetType();
    CGlyphManager& glyphs = GetGlyphManager();

    // A position value of any other type draws nothing and leaves the cell as it was.
    if (kind == utPosition)
    {
        if (type == vtCoordinate)
        {
            GetAxisImage().Render(work, value.GetCoordinate(), 0);
            ScaleInto(image, work);
        }
        return;
    }
    if (kind == utShape || kind == utIntensityFx || kind == utIrisFx || kind == utColourMixFx)
    {
        const CFx fx = value.GetShape();
        // The shape glyph is requested at the cell's width. When the lookup fails, the cell is
        // left untouched.
        if (glyphs.GetGlyphInto(work, "shape", GetFxAlgorithmName(fx.GetAlgorithm()), image.GetWidth()))
        {
            ScaleInto(image, work);
        }
        return;
    }
    if (kind == utDimmer)
    {
        // Only the dimmer bar carries the level's number.
        DrawLevelBar(image, value.GetFloat(), CColour16(foreground), true);
        return;
    }
    if (IsLevelKind(kind))
    {
        DrawLevelBar(image, value.GetFloat(), CColour16(foreground), false);
        return;
    }
    if (IsRotationKind(kind))
    {
        DrawCentreBar(image, value.GetFloat(), CColour16(foreground));
        return;
    }
    if (kind == utShutter || kind == utLampOn || kind == utLampOff || kind == utReset)
    {
        if (type == vtBool)
        {
            DrawOnOffGlyph(kind, value, image, work);
        }
        return;
    }
    if (kind == utColourRgb)
    {
        // An RGB value is a solid fill of its preview colour, with no pie.
        image.Fill(value.GetColour().GetPreviewRgba());
        return;
    }
    if (IsColourWheelKind(kind))
    {
        // A colour value gives its own colours. An unsigned value picks a wheel slot, and the pie
        // uses that slot's colours.
        if (type == vtColour)
        {
            DrawValueColours(value, image);
        }
        else if (type == vtUnsigned)
        {
            CPrxPersSlot* slot = FindSlot(kind, value, personality);
            if (slot)
            {
                DrawSlotColours(slot, image);
            }
        }
        return;
    }
    if (IsGoboKind(kind))
    {
        CPrxGobo* gobo = nullptr;
        // An unsigned value picks the wheel slot's gobo. A string is looked up by name, and only
        // when a gobo manager is given.
        if (type == vtUnsigned)
        {
            CPrxPersSlot* slot = FindSlot(kind, value, personality);
            gobo = slot ? slot->GetGobo() : nullptr;
        }
        else if (type == vtString && goboManager)
        {
            gobo = goboManager->FindGobo(value.GetText());
        }
        if (gobo)
        {
            // The gobo goes through work with aspect 1 set, and from work into the cell.
            work.SetAspect(1.0f);
            ScaleInto(work, gobo->GetImage());
            ScaleInto(image, work);
        }
        return;
    }
    if (kind == utPrism)
    {
        // Zero facets draw as one: value 0 fetches "facet_1".
        uint32_t facets = value.GetUnsigned();
        if (facets == 0)
        {
            facets = 1;
        }
        work.SetAspect(1.0f);
        char name[32];
        std::snprintf(name, sizeof(name), "facet_%u", static_cast<unsigned>(facets));
        extra = glyphs.GetGlyph("prism", name, work.GetWidth());
        ScaleInto(work, extra);
        ScaleInto(image, work);
        return;
    }
    if (kind == utFrame || kind == utParked)
    {
        // Frame and parked cells are blank, filled with the background colour.
        image.Fill(background);
        return;
    }
    // Any kind not matched above, including the on/off kinds with a non-bool value handled
    // earlier, never reaches here; everything unmatched falls back to text.
    DrawText(value, foreground, background, image);
}

// The level's number as a bar cuts it out: the alpha of each pixel of the
// text box (the brightness of the number drawn in the colour on black).
struct SLevelText
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alphas;
};

namespace
{

// A running chase shows the same numbers in the same colours again and
// again: each is drawn once and kept (the interface thread's own).
const SLevelText& LevelText(TTF_Font* font, unsigned number, const CRgba& colour)
{
    // The key is the font, the number and the packed colour. Because the cache is thread_local,
    // each thread has its own and no lock is needed. References into the map survive later
    // insertions but not the clear at 1024 entries.
    typedef std::tuple<const TTF_Font*, unsigned, uint32_t> TKey;
    static thread_local std::map<TKey, SLevelText> cache;
    const TKey key(font, number, colour.GetPacked());
    const auto found = cache.find(key);
    if (found != cache.end())
    {
        return found->second;
    }
    if (cache.size() >= 1024)
    {
        cache.clear();
    }
    // The entry is inserted before drawing. When the measured box is empty, the empty entry stays
    // cached, and Text turns it into null.
    SLevelText& entry = cache[key];
    int textWidth = 0;
    int textHeight = 0;
    // The box is measured for "100", so every number from 0 to 100 shares one box size and
    // position.
    Screen_MeasureText(font, "100", textWidth, textHeight);
    CKelmarImage text(static_cast<uint16_t>(textWidth), static_cast<uint16_t>(textHeight));
    if (text.IsEmpty())
    {
        return entry;
    }
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%u", number);
    // The digits are drawn in the colour on opaque black, so each pixel's brightness becomes its
    // alpha in the mask.
    Image_DrawTextWithFont(font, text, digits, CRgba(0, 0, 0, 255), colour, text.GetWidth() / 2,
                           text.GetHeight() / 2, kAlignCentre, kAlignCentre);
    entry.width = text.GetWidth();
    entry.height = text.GetHeight();
    entry.alphas.resize(text.GetPixelCount());
    const uint32_t* pixels = text.GetPixels();
    for (size_t i = 0; i < entry.alphas.size(); ++i)
    {
        CRgba alpha;
        alpha.SetAlphaLevel(CRgba(pixels[i]).GetBrightness());
        entry.alphas[i] = alpha.GetAlpha();
    }
    return entry;
}

// Each alpha as FadeRows leaves it.
const std::array<uint8_t, 256>& FadedAlphas()
{
    // Built once. The index is the unfaded alpha, so DrawRow can fade a pixel with a lookup
    // instead of building a CRgba.
    static const std::array<uint8_t, 256> table = []()
    {
        std::array<uint8_t, 256> alphas{};
        for (uint32_t alpha = 0; alpha < 256; ++alpha)
        {
            CRgba pixel(alpha << 24);
            pixel.ScaleAlpha(0.3f);
            alphas[alpha] = pixel.GetAlpha();
        }
        return alphas;
    }();
    return table;
}
} // namespace

CLevelBar::CLevelBar(int32_t width, int32_t height, float level, const CColour16& colour, bool showNumber)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0))
{
    level = ClampLevel(level);
    // Only the RGB part is kept; DrawRow sets each pixel's alpha itself.
    m_tint = colour.GetPreviewRgba().GetPacked() & 0x00FFFFFFu;
    // Example: height 40 at level 0.25 leaves 30 faded rows at the top. The result is held within
    // 0 to the height.
    m_fadedRows = std::min(std::max(TruncatePixels(m_height * (1.0 - level)), 0), m_height);
    // The number appears only when the bar is over 20 pixels wide, at size 12 above 30 pixels and
    // 10 otherwise. Level 0.456 truncates to 45.
    if (showNumber && m_width > 20)
    {
        m_font = GetFontCache().GetFont("Arial", m_width > 30 ? 12 : 10);
        m_number = static_cast<unsigned>(level * 100.0f);
        m_textColour = CRgba(colour).GetPacked();
    }
}

bool CLevelBar::operator==(const CLevelBar& other) const
{
    // Compares every stored input, so equal bars draw identical pixels.
    return m_width == other.m_width && m_height == other.m_height && m_fadedRows == other.m_fadedRows &&
           m_tint == other.m_tint && m_font == other.m_font && m_number == other.m_number &&
           m_textColour == other.m_textColour;
}

std::vector<std::pair<int32_t, int32_t>> CLevelBar::RowsChangedFrom(const CLevelBar& other) const
{
    std::vector<std::pair<int32_t, int32_t>> runs;
    // A change in size, tint, font or text colour touches every row, so one run covers the whole
    // height.
    if (m_width != other.m_width || m_height != other.m_height || m_tint != other.m_tint ||
        m_font != other.m_font || m_textColour != other.m_textColour)
    {
        if (m_height > 0)
        {
            runs.emplace_back(0, m_height);
        }
        return runs;
    }
    // Rows fade above the level: only those between the two levels change.
    const int32_t fadeFrom = std::min(m_fadedRows, other.m_fadedRows);
    const int32_t fadeTo = std::max(m_fadedRows, other.m_fadedRows);
    int32_t textFrom = 0;
    int32_t textTo = 0;
    if (m_number != other.m_number)
    {
        // The font is equal here, so this bar's text box has the same height as the other's.
        if (const SLevelText* text = Text())
        {
            textFrom = std::max(m_height / 2 - text->height / 2, 0);
            textTo = std::min(m_height / 2 - text->height / 2 + text->height, m_height);
        }
    }
    if (fadeFrom < fadeTo)
    {
        runs.emplace_back(fadeFrom, fadeTo);
    }
    if (textFrom < textTo)
    {
        // A text run overlapping or touching the fade run is merged with it. Otherwise it stays
        // separate, and the sort puts it in row order.
        if (!runs.empty() && textFrom <= runs.back().second && textTo >= runs.back().first)
        {
            runs.back() = std::make_pair(std::min(textFrom, runs.back().first), std::max(textTo, runs.back().second));
        }
        else
        {
            runs.emplace_back(textFrom, textTo);
        }
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

void CLevelBar::Draw(CKelmarImage& image) const
{
    // An image of another size draws nothing, because the rows are laid out for m_width.
    if (static_cast<int32_t>(image.GetWidth()) != m_width || static_cast<int32_t>(image.GetHeight()) != m_height)
    {
        return;
    }
    uint32_t* pixels = image.OverwritePixels();
    if (!pixels)
    {
        return;
    }
    const SLevelText* text = Text();
    for (int32_t row = 0; row < m_height; ++row)
    {
        DrawRow(row, pixels + static_cast<size_t>(row) * m_width, text, true);
    }
}

// The function keeps this and the text pointer, so the bar must outlive it. A true result means
// the row is one value with only its first pixel written, which the caller can repeat across the
// row.
std::function<bool(int, uint32_t*)> CLevelBar::Rows() const
{
    const SLevelText* text = Text();
    return [this, text](int row, uint32_t* line) { return DrawRow(row, line, text, false); };
}

const SLevelText* CLevelBar::Text() const
{
    if (!m_font)
    {
        return nullptr;
    }
    const SLevelText& text = LevelText(m_font, m_number, CRgba(m_textColour));
    return text.alphas.empty() ? nullptr : &text;
}

bool CLevelBar::DrawRow(int32_t row, uint32_t* line, const SLevelText* text, bool whole) const
{
    // Scan lines, the number cut out of their middle, the colour's preview
    // over all of it and the part above the level faded.
    const std::array<uint8_t, 256>& faded = FadedAlphas();
    const bool fade = row < m_fadedRows;
    // Even rows are opaque and odd rows transparent, which gives the scan lines. Rows above the
    // level take the faded alpha.
    const uint32_t lineAlpha = (row % 2) == 0 ? 255u : 0u;
    const uint32_t value = m_tint | (static_cast<uint32_t>(fade ? faded[lineAlpha] : lineAlpha) << 24);
    const int32_t textTop = text ? m_height / 2 - text->height / 2 : 0;
    // Rows outside the number's box are uniform.
    if (!text || row < textTop || row >= textTop + text->height)
    {
        // A row of one value.
        std::fill_n(line, whole ? m_width : std::min<int32_t>(m_width, 1), value);
        return true;
    }
    std::fill_n(line, m_width, value);
    // The number is centred horizontally and clipped to the row.
    const int32_t textLeft = m_width / 2 - text->width / 2;
    const int32_t textFrom = std::max(textLeft, 0);
    const int32_t textTo = std::min(textLeft + text->width, m_width);
    const uint8_t* alphas = text->alphas.data() + static_cast<size_t>(row - textTop) * text->width;
    for (int32_t column = textFrom; column < textTo; ++column)
    {
        // Inside the box, the mask's alpha replaces the scan-line alpha, so the digits show even
        // on odd rows.
        const uint8_t alpha = alphas[column - textLeft];
        line[column] = m_tint | (static_cast<uint32_t>(fade ? faded[alpha] : alpha) << 24);
    }
    // False means the row varies along its width and was written in full.
    return false;
}

void DrawLevelBar(CKelmarImage& image, float level, const CColour16& colour, bool showNumber)
{
    CLevelBar(static_cast<int32_t>(image.GetWidth()), static_cast<int32_t>(image.GetHeight()), level, colour,
              showNumber)
        .Draw(image);
}

void DrawCentreBar(CKelmarImage& image, float value, const CColour16& colour)
{
    if (std::isnan(value))
    {
        value = 0.0f;
    }
    // NaN counts as 0, and the value is held within -1 to 1.
    value = std::fmax(-1.0f, std::fmin(value, 1.0f));
    DrawBarGround(image);
    TintBar(image, colour);
    const int32_t height = image.GetHeight();
    const float top = value >= 0.0f ? (1.0f - value) / 2.0f : 0.5f;
    // Example: height 40 at value 0.5 fades the top 10 and bottom 20 rows, leaving rows 10 to 20
    // lit above the middle. At -0.5 it fades the top 20 and bottom 10, leaving rows 20 to 30 lit.
    // At 0 every row is faded.
    FadeRows(image, 0, TruncatePixels(height * top));
    const float bottom = value > 0.0f ? 0.5f : (value + 1.0f) / 2.0f;
    const int32_t bottomHeight = TruncatePixels(height * bottom);
    FadeRows(image, height - bottomHeight, bottomHeight);
}

void DrawSlotColours(const CPrxPersSlot* slot, CKelmarImage& image)
{
    if (!slot)
    {
        return;
    }
    std::vector<CRgba> colours;
    for (uint32_t i = 0; i < slot->GetCountColour(); ++i)
    {
        colours.push_back(slot->GetColour(i));
    }
    DrawColourPie(colours, image);
}

void DrawValueColours(const CValue& value, CKelmarImage& image)
{
    std::vector<CRgba> colours;
    for (int i = 0; i < value.GetColourCount(); ++i)
    {
        colours.push_back(CRgba(value.GetColourAt(i)));
    }
    DrawColourPie(colours, image);
}

void DrawColourPie(const std::vector<CRgba>& colours, CKelmarImage& image)
{
    const size_t count = colours.size();
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // No colours leave the image untouched, and one colour is a plain fill.
    if (count == 0)
    {
        return;
    }
    if (count == 1)
    {
        image.Fill(colours[0]);
        return;
    }
    if (count == 2)
    {
        for (int32_t row = 0; row < height; ++row)
        {
            // Two colours split on a diagonal. Each row changes colour at x = width - row (for
            // width 10, row 3 splits at 7), so the first colour takes the upper-left part.
            const CPoint split(std::max(width - row, 0), row);
            image.DrawLine(CPoint(0, row), split, colours[0]);
            image.DrawLine(split, CPoint(width, row), colours[1]);
        }
        return;
    }
    // Three or more colours get whole-degree sectors. With 7 colours each sector is 51 degrees,
    // and the 357 to 360 degrees left over beyond 7 x 51 are clamped into the last colour.
    const int32_t sector = 360 / static_cast<int32_t>(count);
    for (int32_t row = 0; row < height; ++row)
    {
        for (int32_t column = 0; column < width; ++column)
        {
            size_t index = static_cast<size_t>(std::floor(GetPieAngle(column, row, width, height) / sector));
            if (index >= count)
            {
                index = count - 1;
            }
            image.SetPixel(static_cast<uint32_t>(column), static_cast<uint32_t>(row), colours[index]);
        }
    }
}

float GetPieAngle(int32_t column, int32_t row, int32_t width, int32_t height)
{
    const float dx = static_cast<float>(column) - 0.5f * static_cast<float>(width);
    const float dy = static_cast<float>(row) - 0.5f * static_cast<float>(height);
    // dx and dy are passed to atan2 in swapped order. Directly below the centre gives 180,
    // directly right gives 270 and directly left gives 90, all within 0 to 360.
    return static_cast<float>(std::atan2(dx, dy) * 180.0 / kPi + 180.0);
}
