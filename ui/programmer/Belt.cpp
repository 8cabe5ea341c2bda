/*
 * Implements the wheel belt. RebuildSlots turns the wheel of the current personality reference
 * into one picture per slot: colour swatches, gobo images, prism facet glyphs, or numbered
 * pictures for macro ranges. ComposeStrip then stacks these pictures upwards from slot 0 into a
 * single strip image, which Draw shows clipped to the viewport, with the marker frame over the
 * chosen slot. Clicks, wheel steps and drags only change m_slotIndex or m_scrollTarget, and OnTick
 * eases m_scrollOffset towards the target, recomposing the strip and marker on each step. Layout
 * must run before anything shows, because it sets m_pitch; until then HasRoom is false.
 */
#include "ui/programmer/Belt.h"

#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboLibrary.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersWheel.h"
#include "ui/graphics/AudioManager.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/AttributeRenderer.h"
#include "util/Colour16.h"
#include "util/Rgba.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const CRgba kBlack(0, 0, 0, 255);
const CRgba kRed(255, 0, 0, 255);
const int32_t kGlyphSize = 32;
// The viewport starts below the slot number, which is drawn centred at y 18.
const int32_t kViewportTop = 25;
// The alpha given to the strip while the belt is inactive.
const float kInactiveAlpha = 0.8f;

bool IsColourBelt(UnitType type)
{
    return type == utColour1 || type == utColour2 || type == utColour3;
}

bool IsGoboBelt(UnitType type)
{
    return type == utGobo1 || type == utGobo2 || type == utGobo3;
}

// A gobo's picture, or the stand-in when there is none to show.
CKelmarImage GoboPicture(CPrxGobo* gobo, const CKelmarImage& missing)
{
    if (!gobo)
    {
        return missing;
    }
    CKelmarImage image = gobo->GetImage();
    return image.IsEmpty() ? missing : image;
}
} // namespace

// The caption and number text take 70% of the inherited text colour. The picture shown for gobos
// without an image is loaded once, here.
CBelt::CBelt(CArea* parent, CPrxGoboManager* goboManager, UnitType unitType)
    : CArea(parent, 40, 40), m_goboManager(goboManager), m_unitType(unitType)
{
    CRgba text;
    text.Scaled(GetTextColour(), 0.7f);
    SetTextColour(text);
    SetFontSize(12);
    m_missingImage = GetGlyphManager().GetGlyph("display", "missing", kGlyphSize);
}

CBelt::~CBelt() = default;

// Differs decides whether a rebuild is needed, so setting the same reference again keeps the slots
// and their scroll position.
void CBelt::SetPersRef(const CPrxPersRef& reference)
{
    if (!m_persRef.Differs(reference))
    {
        return;
    }
    m_persRef = reference;
    RebuildSlots();
}

void CBelt::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

// Worked in 64 bits and capped at the largest image side. Example: 4 slots at pitch 29 give 4*29-5
// = 111.
int32_t CBelt::GetStripHeight() const
{
    // A belt without slots has an empty strip, not a negative one.
    if (m_slotImages.empty() || !HasRoom())
    {
        return 0;
    }
    const int64_t height = static_cast<int64_t>(m_slotImages.size()) * m_pitch - kGap;
    return static_cast<int32_t>(std::min<int64_t>(height, CKelmarImage::kMaxSide));
}

// The strip's bottom sits at the viewport's bottom shifted down by the scroll offset, so a larger
// offset brings higher slots into view.
CPoint CBelt::GetStripPosition() const
{
    return CPoint(8,
                  m_viewportRect.Bottom() + m_scrollOffset - static_cast<int32_t>(m_stripImage.GetHeight()));
}

void CBelt::RebuildSlots()
{
    ++m_rebuilds;
    // Sized from the belt itself rather than the strip, which is empty
    // before the first layout.
    const int32_t side = std::max(GetPictureSize(), 0);
    CKelmarImage work(static_cast<uint32_t>(side), static_cast<uint32_t>(side));
    work.Fill(kBlack);
    // Starts true when pictures already exist, so a wheel that now yields none still recomposes an
    // empty strip.
    bool changed = !m_slotImages.empty();
    m_slotImages.clear();

    UnitClass unitClass = UnitClass(0);
    uint32_t wheelIndex = 0;
    GetUnitClass(m_unitType, unitClass, wheelIndex);
    CPrxPersWheel* wheel = m_persRef.GetWheel(unitClass, wheelIndex);
    if (wheel)
    {
        // The macro belt gets a "--" picture first, then one numbered picture per range ("01",
        // "02", ...), or a red square when the library is absent. The wheel's own slots follow
        // after these.
        if (m_unitType == utMacro)
        {
            CPrxGoboLibrary* library =
                m_goboManager ? m_goboManager->FindLibraryByLabel("Numbered") : nullptr;
            m_slotImages.push_back(GoboPicture(library ? library->FindGobo("--") : nullptr, m_missingImage));
            const uint32_t ranges = wheel->CountRanges(0);
            for (uint32_t i = 0; i < ranges; ++i)
            {
                if (library)
                {
                    char name[16];
                    std::snprintf(name, sizeof(name), "%02u", i + 1);
                    work = GoboPicture(library->FindGobo(name), m_missingImage);
                }
                else
                {
                    work.Fill(kRed);
                }
                m_slotImages.push_back(work);
            }
            changed = true;
        }
        const uint32_t count = wheel->GetCountSlot();
        for (uint32_t i = 0; i < count; ++i)
        {
            CPrxPersSlot* slot = wheel->GetSlot(i);
            if (IsColourBelt(m_unitType))
            {
                DrawSlotColours(slot, work);
            }
            else if (IsGoboBelt(m_unitType))
            {
                work = GoboPicture(slot ? slot->GetGobo() : nullptr, m_missingImage);
            }
            else if (m_unitType == utPrism)
            {
                const uint32_t facets = slot ? slot->GetFacet() : 0;
                work = GetGlyphManager().GetGlyph("prism", "facet_" + std::to_string(facets), side);
            }
            // Other wheels (the macro wheel among them) repeat the last
            // picture for each slot.
            m_slotImages.push_back(work);
            changed = true;
        }
    }
    // The strip height may have changed, so the scroll target is clamped again.
    if (changed)
    {
        ComposeStrip();
        PlaceMarker();
        Invalidate();
        SetScrollTarget(m_scrollTarget);
    }
}

// Runs after every rebuild, layout, activation change and scroll step.
void CBelt::ComposeStrip()
{
    const int32_t side = std::max(GetPictureSize(), 0);
    const int32_t height = GetStripHeight();
    m_stripImage.Resize(static_cast<uint32_t>(side), static_cast<uint32_t>(height), true);
    m_stripImage.Fill(kBlack);
    if (height <= 0 || side <= 0)
    {
        return;
    }
    // A strip taller than an image may be is cut at the top: slot 0 stays
    // at the bottom.
    const int64_t full = static_cast<int64_t>(m_slotImages.size()) * m_pitch - kGap;
    const int64_t cut = full - height;
    CKelmarImage tile(static_cast<uint32_t>(side), static_cast<uint32_t>(side));
    for (size_t i = 0; i < m_slotImages.size(); ++i)
    {
        const int64_t y = full - static_cast<int64_t>(i) * m_pitch - side - cut;
        // Slots wholly above a cut strip are skipped; the later ones lie higher still.
        if (y + side <= 0)
        {
            break;
        }
        tile.ScaleFrom(m_slotImages[i], true);
        m_stripImage.Paste(CPoint(0, static_cast<int32_t>(y)), tile, false);
    }
    if (!m_active)
    {
        m_stripImage.SetAlpha(kInactiveAlpha);
    }
}

// Sits pitch+3 pixels above the viewport bottom for slot 0, and one more pitch higher for each
// further slot, moving with the scroll offset.
void CBelt::PlaceMarker()
{
    m_markerTop = m_viewportRect.Bottom() + m_scrollOffset - 3 - m_pitch -
                  static_cast<int32_t>(static_cast<int64_t>(m_pitch) * m_slotIndex);
}

// The marker is a square as wide as the belt.
bool CBelt::MarkerContains(const CPoint& point) const
{
    const int32_t side = GetWidth();
    return point.x >= 0 && point.x < side && point.y >= m_markerTop && point.y < m_markerTop + side;
}

void CBelt::BuildBackground()
{
    GetGlyphManager().GetOnOffFrame(m_backgroundImage, GetWidth(), GetHeight(), false, false);
    m_backgroundImage.Fill(GetForegroundColour(), true);
}

void CBelt::BuildMarkerFrames()
{
    const CRgba colour = m_active ? kRed : GetForegroundColour();
    GetGlyphManager().GetOnOffFrame(m_markerImage, GetWidth(), GetWidth(), false, false);
    GetGlyphManager().GetOnOffFrame(m_markerDownImage, GetWidth(), GetWidth(), false, true);
    m_markerImage.Fill(colour, true);
    m_markerDownImage.Fill(colour, true);
}

// Clamps the target to 0 through strip height minus viewport height and wakes the tick so OnTick
// can ease towards it. Returns whether the target moved. Example: a 111-pixel strip in a 150-pixel
// viewport clamps every target to 0.
bool CBelt::SetScrollTarget(int32_t target)
{
    const int32_t limit = std::max(0, GetStripHeight() - m_viewportRect.GetHeight());
    target = std::min(std::max(target, 0), limit);
    if (target == m_scrollTarget)
    {
        return false;
    }
    m_scrollTarget = target;
    SetWantsTicks(true);
    return true;
}

// With slots, the index is capped at the last one; with none, kNoSlot is kept as is. The scroll
// then keeps the chosen slot at least one pitch inside the viewport. Example: pitch 29, target 0,
// viewport 150 give a window of 29..92, so slot 4 (y 116) moves the target to 24. Both corrections
// can apply when the viewport is shorter than two pitches.
void CBelt::SetSlotIndex(uint32_t index, bool silent)
{
    uint32_t i = index;
    const uint32_t count = GetSlotCount();
    if (count > 0 && i > count - 1)
    {
        i = count - 1;
    }
    if (i != m_slotIndex)
    {
        m_slotIndex = i;
        if (HasRoom())
        {
            const int64_t y = static_cast<int64_t>(i) * m_pitch;
            const int64_t lo = static_cast<int64_t>(m_scrollTarget) + m_pitch;
            const int64_t hi = static_cast<int64_t>(m_scrollTarget) - m_pitch + m_viewportRect.GetHeight();
            if (y < lo)
            {
                SetScrollTarget(static_cast<int32_t>(m_scrollTarget + y - lo));
                if (y > hi)
                {
                    SetScrollTarget(static_cast<int32_t>(m_scrollTarget + y - hi));
                }
            }
            else if (y > hi)
            {
                SetScrollTarget(static_cast<int32_t>(std::min<int64_t>(m_scrollTarget + y - hi, INT32_MAX)));
            }
        }
        PlaceMarker();
        Invalidate();
    }
    // The callback fires even when the index did not change, unless silent.
    if (m_function && !silent)
    {
        m_function(m_context, this);
    }
}

// A colour that matches no slot becomes kNoSlot, which SetSlotIndex caps to the last slot when
// there are slots. Values of other types are ignored.
void CBelt::SetValue(const CValue& value, bool silent)
{
    if (value.GetType() == vtUnsigned)
    {
        SetSlotIndex(value.GetUnsigned(), silent);
    }
    else if (value.GetType() == vtColour)
    {
        const int64_t slot = FindColourSlot(value);
        SetSlotIndex(slot < 0 ? kNoSlot : static_cast<uint32_t>(slot), silent);
    }
}

int64_t CBelt::FindColourSlot(const CValue& value) const
{
    if (!IsColourBelt(m_unitType))
    {
        return -1;
    }
    UnitClass unitClass = UnitClass(0);
    uint32_t wheelIndex = 0;
    GetUnitClass(m_unitType, unitClass, wheelIndex);
    CPrxPersWheel* wheel = m_persRef.GetWheel(unitClass, wheelIndex);
    if (!wheel)
    {
        return -1;
    }
    const int count = value.GetColourCount();
    for (uint32_t s = 0; s < wheel->GetCountSlot(); ++s)
    {
        CPrxPersSlot* slot = wheel->GetSlot(s);
        // A slot matches only with the same number of colours and every colour equal, in order.
        if (!slot || static_cast<int>(slot->GetCountColour()) != count)
        {
            continue;
        }
        bool same = true;
        for (int c = 0; c < count && same; ++c)
        {
            same = slot->GetColour(static_cast<uint32_t>(c)) == value.GetColourAt(c).GetRgba();
        }
        if (same)
        {
            return s;
        }
    }
    return -1;
}

// Active markers are red, and inactive strips are dimmed, so both images are made again.
void CBelt::SetActive(bool active)
{
    if (active == m_active)
    {
        return;
    }
    m_active = active;
    PlaceMarker();
    BuildMarkerFrames();
    ComposeStrip();
    Invalidate();
}

void CBelt::SetText(const std::string& caption)
{
    if (caption == m_caption)
    {
        return;
    }
    m_caption = caption;
    Invalidate();
}

// Example: width 40 gives pitch 29 and picture side 24, leaving a kGap of 5 between slots. The
// viewport is inset 8 pixels at the sides and 25 at top and bottom, which leaves room for the
// caption.
void CBelt::Layout()
{
    m_pitch = GetWidth() - 11;
    m_viewportRect.Set(8, kViewportTop, std::max(GetWidth() - 16, 0), std::max(GetHeight() - 50, 0));
    BuildBackground();
    // The pictures are made at the belt's width: a new width makes them
    // again, so they are never built at a size of nothing.
    if (GetWidth() != m_builtWidth)
    {
        m_builtWidth = GetWidth();
        // Only existing slots are rebuilt here; the first slots come from SetPersRef.
        if (!m_slotImages.empty())
        {
            RebuildSlots();
        }
    }
    ComposeStrip();
    SetScrollTarget(m_scrollTarget);
    PlaceMarker();
    BuildMarkerFrames();
}

std::string CBelt::GetSlotText() const
{
    // The addition is done in 64 bits, so kNoSlot shows as 4294967296 rather than 0.
    return std::to_string(m_unitType == utMacro ? m_slotIndex : m_slotIndex + 1ull);
}

void CBelt::Draw()
{
    Clear(kBlack);
    if (!HasRoom())
    {
        return;
    }
    DrawImage(CPoint(0, 0), m_backgroundImage);
    if (!m_stripImage.IsEmpty() && m_viewportRect.GetHeight() > 0)
    {
        DrawImageClipped(GetStripPosition(), m_stripImage, m_viewportRect);
    }
    if (!m_caption.empty())
    {
        DrawText(m_caption, CPoint(GetWidth() / 2, GetHeight() - 13), 2, 2, true);
    }
    if (IsEnabled())
    {
        DrawText(GetSlotText(), CPoint(GetWidth() / 2, 18), 2, 2, true);
        // The marker is drawn only while it lies wholly inside the belt.
        if (m_markerTop + GetWidth() < GetHeight() && m_markerTop > 0)
        {
            DrawImage(CPoint(0, m_markerTop), m_dragging ? m_markerDownImage : m_markerImage);
        }
    }
}

void CBelt::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    consumed = true;
    if (!IsEnabled() || !HasRoom())
    {
        return;
    }
    if (button == 0)
    {
        m_pressed = true;
        // Only the marker of an active belt can start a drag. A left press anywhere in the
        // viewport's height still picks a slot.
        if (MarkerContains(point) && m_active)
        {
            m_dragging = true;
            Invalidate();
            m_dragAnchor = point;
        }
        else
        {
            m_dragging = false;
        }
        if (point.y >= m_viewportRect.GetY() && point.y <= m_viewportRect.Bottom())
        {
            // Distance above the viewport bottom plus the scroll offset, divided by the pitch.
            // Example: pitch 29, offset 0, a press 40 pixels up picks slot 1.
            const uint32_t above = static_cast<uint32_t>(m_viewportRect.Bottom() - point.y + m_scrollOffset);
            SetSlotIndex(above / static_cast<uint32_t>(m_pitch), false);
        }
    }
    else if (button == 1)
    {
        SetSlotIndex(0, false);
    }
}

void CBelt::OnMouseMove(const CPoint& point)
{
    if (!IsEnabled() || !HasRoom() || !m_pressed || !m_dragging)
    {
        return;
    }
    const int32_t dy = point.y - m_dragAnchor.y;
    // The anchor follows the pointer, so each move adds only its own delta.
    m_dragAnchor = point;
    SetScrollTarget(m_scrollTarget + dy);
    ComposeStrip();
    PlaceMarker();
    Invalidate();
}

void CBelt::OnMouseUp(const CPoint& point, bool& consumed)
{
    // Ends any press or drag wherever the pointer is released.
    m_pressed = false;
    m_dragging = false;
    Invalidate();
    consumed = true;
}

void CBelt::OnMouseWheel(const CPoint& point, int step, bool& consumed)
{
    if (!IsEnabled() || !HasRoom())
    {
        return;
    }
    const int32_t steps = step < 0 ? -step : step;
    for (int32_t n = 0; n < steps; ++n)
    {
        const int32_t t = m_scrollTarget;
        int32_t target = t;
        if (step > 0)
        {
            const int32_t rest = t % m_pitch;
            target = rest != 0 ? t - rest : t - m_pitch;
        }
        else
        {
            // A remainder of a negative distance is taken towards slot 0's
            // side as the modulo of the distance's magnitude.
            const int32_t distance = GetStripHeight() - m_viewportRect.GetHeight() - t;
            const int32_t rest = distance > 0 ? distance % m_pitch : 0;
            target = rest != 0 ? t + rest : t + m_pitch;
        }
        // The tick sound plays only for steps that actually moved the target.
        if (SetScrollTarget(target) && g_audioManager)
        {
            g_audioManager->Play("tick");
        }
    }
}

void CBelt::OnTick(float seconds)
{
    if (m_scrollOffset == m_scrollTarget)
    {
        SetWantsTicks(false);
        return;
    }
    // Moves half the remaining distance, rounded up, so the offset always lands on the target.
    // Example: 0 to 24 steps through 12, 18, 21, 23 and 24.
    if (m_scrollOffset < m_scrollTarget)
    {
        m_scrollOffset += static_cast<int32_t>(std::ceil((m_scrollTarget - m_scrollOffset) * 0.5));
    }
    else
    {
        m_scrollOffset -= static_cast<int32_t>(std::ceil((m_scrollOffset - m_scrollTarget) * 0.5));
    }
    ComposeStrip();
    PlaceMarker();
    Invalidate();
}
