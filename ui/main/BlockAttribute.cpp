#include "ui/main/BlockAttribute.h"

#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/AttributeRenderer.h"
#include "util/Colour16.h"
#include "util/Rgba.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace
{
const CRgba kForeground(208, 208, 208, 255);
const CRgba kBackground(10, 10, 10, 255);
const CRgba kBlack(0, 0, 0, 255);
const int32_t kGlyphSize = 32;
const int kNotifyUnitBase = 500;

bool IsTrioType(uint32_t type)
{
    return type == utDimmer || type == utColourRgb || type == utColourCmy;
}

// Kinds whose value reads as a level keep an upright bar in a shared tile.
bool KeepsBarShape(uint32_t type)
{
    switch (type)
    {
    case utDimmer:
    case utIris:
    case utFocus:
    case utZoom:
    case utFrost:
    case utStrobeLinear:
    case utStrobePulse:
    case utStrobeRandom:
    case utCtc:
    case utFog:
    case utFan:
        return true;
    default:
        return false;
    }
}

// The picture resized with its old pixels kept in buffer order and new
// ones opaque black.
void ResizeKeeping(CKelmarImage& image, int32_t width, int32_t height)
{
    const uint32_t before = image.GetPixelCount();
    image.Resize(static_cast<uint32_t>(std::max(width, 0)), static_cast<uint32_t>(std::max(height, 0)),
                 false);
    for (uint32_t i = before; i < image.GetPixelCount(); ++i)
    {
        image.SetPixelByIndex(i, kBlack);
    }
}
} // namespace

CBlockAttribute::CBlockAttribute(CArea* parent, CProxyTavrik* root, UnitType unitType)
    : CArea(parent, 50, 50), m_goboManager(root ? root->GetGoboManager() : nullptr), m_unitType(unitType)
{
    SetForegroundColour(kForeground);
    SetBackgroundColour(kBackground);
    OnFixtureNotify(kNotifyUnitBase + static_cast<int>(unitType));
}

CBlockAttribute::~CBlockAttribute() = default;

bool CBlockAttribute::IsTrio() const
{
    return IsTrioType(m_unitType);
}

void CBlockAttribute::SetFixtureSub(CPrxFixtureSub* fixture)
{
    if (fixture == m_fixture)
    {
        return;
    }
    if (m_fixture)
    {
        Unobserve(m_fixture);
    }
    m_fixture = fixture;
    if (m_fixture)
    {
        Observe(m_fixture);
    }
    OnFixtureNotify(kNotifyUnitBase + static_cast<int>(m_unitType));
}

void CBlockAttribute::Update(CSubject* subject, int code)
{
    if (!m_fixture || subject != static_cast<CSubject*>(m_fixture) || !IsVisible())
    {
        return;
    }
    if (code == 6)
    {
        OnFixtureNotify(code);
    }
    else if (Concerns(code))
    {
        // A running chase brings the dimmer and the colour of a fixture in
        // separate notices, several a frame: the picture is looked at once,
        // at the tick that follows them, before the screen is painted.
        m_refreshPending = true;
        SetWantsTicks(true);
    }
}

void CBlockAttribute::OnTick(float seconds)
{
    SetWantsTicks(false);
    if (m_refreshPending)
    {
        m_refreshPending = false;
        if (IsVisible())
        {
            OnFixtureNotify(kNotifyUnitBase + static_cast<int>(m_unitType));
        }
    }
}

bool CBlockAttribute::Concerns(int code) const
{
    if (code < kNotifyUnitBase)
    {
        return false;
    }
    const uint32_t changed = static_cast<uint32_t>(code - kNotifyUnitBase);
    const bool own = changed == m_unitType;
    const bool dimmerOfColour =
        changed == utDimmer && (m_unitType == utColourRgb || m_unitType == utColourCmy);
    const bool colourOfDimmer = (changed == utColourRgb || changed == utColourCmy) && m_unitType == utDimmer;
    return own || dimmerOfColour || colourOfDimmer;
}

void CBlockAttribute::OnFixtureNotify(int code)
{
    if (code == 6)
    {
        if (m_fixture)
        {
            Unobserve(m_fixture);
        }
        m_fixture = nullptr;
        return;
    }
    if (!Concerns(code))
    {
        return;
    }
    CValue value;
    CValue level;
    GetTileValues(value, level);
    if (value != m_shownValue || level != m_shownLevel)
    {
        if (CanDrawBar())
        {
            // A level bar is worked out as what decides its pixels and
            // drawn straight onto the screen when painted; the tile is
            // painted again only when that differs.
            if (TakeBar())
            {
                // Its own change: the next paint may draw only the rows
                // that differ from what is on the screen.
                CArea::Invalidate();
            }
        }
        else
        {
            // The new picture is built beside the one shown and they change
            // places when it differs. Any picture but a level bar starts as
            // a copy of a blank one of the tile's size, which costs no
            // pixels until it is drawn into.
            StopDrawingBar();
            const uint32_t width = m_valueImage.GetWidth();
            const uint32_t height = m_valueImage.GetHeight();
            if (m_blankImage.GetWidth() != width || m_blankImage.GetHeight() != height)
            {
                m_blankImage = CKelmarImage(width, height);
            }
            m_nextImage = m_blankImage;
            BuildValueImage(m_nextImage);
            if (m_nextImage != m_valueImage)
            {
                std::swap(m_nextImage, m_valueImage);
                Invalidate();
            }
        }
    }
    m_shownValue = value;
    m_shownLevel = level;
}

bool CBlockAttribute::CanDrawBar() const
{
    return m_fixture && IsTrio() && !m_valueImage.IsEmpty();
}

bool CBlockAttribute::TakeBar()
{
    ++m_valueBuilds;
    const CLevelBar bar = MakeBar(m_valueImage.GetWidth(), m_valueImage.GetHeight());
    if (m_drawsBar && bar == m_bar)
    {
        return false;
    }
    m_bar = bar;
    m_drawsBar = true;
    m_valueImageStale = true;
    return true;
}

void CBlockAttribute::StopDrawingBar()
{
    if (m_drawsBar)
    {
        GetValueImage();
        m_drawsBar = false;
    }
}

const CKelmarImage& CBlockAttribute::GetValueImage() const
{
    if (m_drawsBar && m_valueImageStale)
    {
        m_bar.Draw(m_valueImage);
        m_valueImageStale = false;
    }
    return m_valueImage;
}

void CBlockAttribute::GetTileValues(CValue& value, CValue& level) const
{
    if (!m_fixture)
    {
        return;
    }
    if (!IsTrio())
    {
        value = m_fixture->GetValue(m_unitType);
        return;
    }
    if (m_fixture->Supports(utColourRgb))
    {
        value = m_fixture->GetValue(utColourRgb);
    }
    else if (m_fixture->Supports(utColourCmy))
    {
        value = m_fixture->GetValue(utColourCmy);
    }
    if (m_fixture->Supports(utDimmer))
    {
        level = m_fixture->GetValue(utDimmer);
    }
}

void CBlockAttribute::BuildValueImage(CKelmarImage& picture)
{
    if (!m_fixture || picture.IsEmpty())
    {
        return;
    }
    ++m_valueBuilds;
    if (!IsTrio())
    {
        DrawAttributeValue(m_unitType, m_fixture->GetValue(m_unitType), GetForegroundColour(),
                           GetBackgroundColour(), m_fixture->PeekPersRef(), picture, m_goboManager);
        return;
    }
    MakeBar(picture.GetWidth(), picture.GetHeight()).Draw(picture);
}

CLevelBar CBlockAttribute::MakeBar(uint32_t width, uint32_t height) const
{
    CColour16 colour(GetForegroundColour());
    if (m_fixture->Supports(utColourRgb))
    {
        colour = m_fixture->GetValue(utColourRgb).GetColourAt(0);
    }
    else if (m_fixture->Supports(utColourCmy))
    {
        colour = m_fixture->GetValue(utColourCmy).GetColourAt(0);
    }
    float level = 1.0f;
    bool text = false;
    if (m_fixture->Supports(utDimmer))
    {
        level = m_fixture->GetValue(utDimmer).GetFloat();
        text = width >= 20 && height >= 30;
    }
    // Lightened towards white, so that a dark colour still shows its bar.
    colour.Scale(0.8f);
    CRgba white;
    white.Scaled(CRgba(255, 255, 255, 255), 0.2f);
    colour += CColour16(white);
    return CLevelBar(static_cast<int32_t>(width), static_cast<int32_t>(height), level, colour, text);
}

void CBlockAttribute::Layout()
{
    // The picture is resized keeping its pixels, so a bar only described so
    // far is drawn into it first.
    StopDrawingBar();
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const std::string name = GetUnitTypeName(m_unitType);
    if (m_single)
    {
        ResizeKeeping(m_valueImage, width, height);
        if (!IsTrio())
        {
            const CKelmarImage glyph = GetGlyphManager().GetGlyph("attribute", name, kGlyphSize);
            m_iconImage =
                CKelmarImage(static_cast<uint32_t>(width * 0.5), static_cast<uint32_t>(height * 0.5));
            m_iconImage.SetAspect(1.0f);
            m_iconImage.ScaleFrom(glyph, true);
            m_valueImage.SetAspect(1.0f);
        }
        else
        {
            m_iconImage = CKelmarImage();
        }
    }
    else
    {
        m_iconImage = GetGlyphManager().GetTintedGlyph("attribute", name, static_cast<int32_t>(width * 0.5),
                                                       static_cast<int32_t>(height * 0.5), CRgba(0, 0, 0, 0),
                                                       kGlyphSize);
        ResizeKeeping(m_valueImage, static_cast<int32_t>(width * 0.75), height);
        if (!KeepsBarShape(m_unitType))
        {
            m_valueImage.SetAspect(1.0f);
        }
    }
    if (CanDrawBar())
    {
        TakeBar();
        return;
    }
    BuildValueImage(m_valueImage);
}

void CBlockAttribute::Draw()
{
    // A bar covers the tile, and a single tile draws no icon over it.
    const CPoint at(GetWidth() - m_valueImage.GetWidth(), GetHeight() - m_valueImage.GetHeight());
    const bool wholeNeeded = m_drawWhole;
    m_drawWhole = !m_drawsBar;
    if (m_drawsBar && !wholeNeeded && at == CPoint(0, 0) && m_single)
    {
        // Only this tile's value changed since its bar was last drawn: the
        // rows that differ are drawn again.
        const std::function<bool(int, uint32_t*)> rows = m_bar.Rows();
        for (const std::pair<int32_t, int32_t>& run : m_bar.RowsChangedFrom(m_shownBar))
        {
            DrawRowsOverColour(CPoint(0, run.first), m_bar.GetWidth(), run.second - run.first,
                               [&rows, &run](int row, uint32_t* line) { return rows(row + run.first, line); },
                               GetBackgroundColour());
        }
        m_shownBar = m_bar;
        return;
    }
    if (m_drawsBar)
    {
        if (!(at == CPoint(0, 0)))
        {
            Clear(GetBackgroundColour());
        }
        DrawRowsOverColour(at, m_bar.GetWidth(), m_bar.GetHeight(), m_bar.Rows(), GetBackgroundColour());
        m_shownBar = m_bar;
    }
    else if (at == CPoint(0, 0) && !m_valueImage.IsEmpty())
    {
        // The picture covers the tile: the background goes under it in the
        // same pass.
        DrawImageOverColour(at, m_valueImage, GetBackgroundColour());
    }
    else
    {
        Clear(GetBackgroundColour());
        DrawImage(at, m_valueImage);
    }
    if (!(m_single && IsTrio()))
    {
        DrawImage(CPoint(0, 0), m_iconImage);
    }
}

void CBlockAttribute::Invalidate()
{
    // Drawn over or shown again: the next paint draws all of it.
    m_drawWhole = true;
    CArea::Invalidate();
}

void CBlockAttribute::OnMouseMove(const CPoint& point)
{
    PassMouseMoveToParent(point);
}
