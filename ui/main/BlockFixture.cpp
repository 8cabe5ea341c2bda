/*
 * Draws one patched fixture as a coloured block and keeps its children matched to the fixture it
 * is bound to. SetFixture moves the observation to the new fixture, reads its class for the icon,
 * and rebuilds the children. A fixture that reports cells gets one CBlockFixtureSub per cell; any
 * other fixture gets one CBlockAttribute per shown unit type. Notices from the fixture rebuild the
 * children or unbind it, and notices from the fixture selection only recolour. The selection is
 * observed only while the tile is visible, and becoming visible again recolours the tile to catch
 * up on notices it missed while hidden.
 */
#include "ui/main/BlockFixture.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/main/BlockAttribute.h"
#include "ui/main/BlockFixtureSub.h"
#include "ui/main/TileGrid.h"
#include "ui/graphics/GlyphManager.h"

#include <algorithm>

namespace
{
const CRgba kEmpty(48, 48, 48, 255);
const CRgba kUnselected(128, 128, 128, 255);
const CRgba kSelected(64, 64, 255, 255);
const CRgba kSelectedText(255, 255, 255, 255);
// Attribute tiles are chosen by scanning unit types 0 through this value inclusive.
const uint32_t kLastTileType = 59;
// A fixture supporting this many unit types shows only its primary ones.
const uint32_t kCrowded = 5;
} // namespace

// m_selection is null when root is null, and every use of the selection below checks for that.
// With no fixture bound, RebuildChildren removes any children, so the tile starts empty and dark
// grey.
CBlockFixture::CBlockFixture(CArea* parent, CProxyTavrik* root, int tileIndex)
    : CArea(parent, 117, 92), m_root(root), m_selection(root ? root->GetSelectionFixture() : nullptr),
      m_tileIndex(tileIndex)
{
    SetForegroundColour(kEmpty);
    SetTextColour(GetBackgroundColour());
    SetFontSize(10);
    RebuildChildren();
    // Created visible counts as shown: the selection is followed until the
    // tile is hidden.
    if (m_selection && IsVisible())
    {
        Observe(m_selection);
    }
}

CBlockFixture::~CBlockFixture() = default;

void CBlockFixture::SetFixture(CPrxFixture* fixture)
{
    // Binding the same fixture again returns here, so its children are not rebuilt.
    if (fixture == m_fixture)
    {
        return;
    }
    if (m_fixture)
    {
        // The old fixture is unobserved before the new one is observed, so its notices stop
        // reaching Update.
        Unobserve(m_fixture);
    }
    m_fixture = fixture;
    TakeClass();
    if (m_fixture)
    {
        Observe(m_fixture);
    }
    RebuildChildren();
    RefreshColours();
}

void CBlockFixture::TakeClass()
{
    // With no fixture the class falls back to kNoClass, and Draw then draws no class icon.
    SetClass(m_fixture ? m_fixture->PeekPersRef().GetFixtureClass() : kNoClass);
}

void CBlockFixture::SetClass(uint32_t fixtureClass)
{
    if (fixtureClass == m_class)
    {
        // The tile repaints only when the class really changes.
        return;
    }
    m_class = fixtureClass;
    Invalidate();
}

// There are three cases: no fixture clears everything; a fixture with cells keeps one cell tile
// per cell; any other fixture has its attribute tiles rebuilt from scratch. Relayout runs only
// when the set of children changed.
void CBlockFixture::RebuildChildren()
{
    bool changed = false;
    if (!m_fixture)
    {
        if (GetChildCount() > 0 || !m_attributes.empty())
        {
            DeleteChildren();
            m_attributes.clear();
            changed = true;
        }
    }
    else if (m_fixture->GetCountSub() > 0)
    {
        const int cells = static_cast<int>(m_fixture->GetCountSub());
        // Switching from attribute tiles to cells deletes the attribute tiles first, so every
        // child after this point is a CBlockFixtureSub and the casts below hold.
        if (!m_attributes.empty())
        {
            m_attributes.clear();
            DeleteChildren();
            changed = true;
        }
        // Cell tiles are kept or trimmed, so a change of the cell count
        // does not rebuild the cells that stay.
        while (GetChildCount() > cells)
        {
            CArea* last = GetChild(GetChildCount() - 1);
            RemoveChild(last);
            changed = true;
        }
        while (GetChildCount() < cells)
        {
            AddChild(new CBlockFixtureSub(this, m_root));
            changed = true;
        }
        // Each kept cell tile is rebound by index, and SetSub returns at once when the cell is
        // unchanged.
        for (int k = 0; k < cells; ++k)
        {
            static_cast<CBlockFixtureSub*>(GetChild(k))->SetSub(m_fixture->GetSub(static_cast<uint32_t>(k)));
        }
    }
    else
    {
        // Unlike cell tiles, attribute tiles are always deleted and created again.
        if (GetChildCount() > 0 || !m_attributes.empty())
        {
            DeleteChildren();
            m_attributes.clear();
            changed = true;
        }
        // Every supported type is counted, even types that never get a tile, to decide whether the
        // fixture is crowded. For example, a fixture supporting Position, Dimmer, Shape, Speed and
        // Gobo1 counts 5, which reaches kCrowded, so only primary types get tiles.
        uint32_t supported = 0;
        for (uint32_t type = 0; type <= kLastTileType; ++type)
        {
            supported += m_fixture->Supports(type) ? 1 : 0;
        }
        bool trioUsed = false;
        for (uint32_t type = 0; type <= kLastTileType; ++type)
        {
            if (!m_fixture->Supports(type) || !IsTileAttribute(type))
            {
                continue;
            }
            // Only the lowest-numbered of Dimmer, Colour RGB and Colour CMY gets a tile, because
            // all three show the same picture.
            if (IsTrioAttribute(type) && trioUsed)
            {
                continue;
            }
            if (!IsPrimaryAttribute(type) && supported >= kCrowded)
            {
                continue;
            }
            CBlockAttribute* tile = new CBlockAttribute(this, m_root, static_cast<UnitType>(type));
            tile->SetFixtureSub(m_fixture);
            AddChild(tile);
            m_attributes.push_back(tile);
            changed = true;
            trioUsed = trioUsed || IsTrioAttribute(type);
        }
        // A lone tile is marked single, which takes effect at the Relayout below.
        if (m_attributes.size() == 1)
        {
            m_attributes.front()->SetSingle(true);
        }
    }
    if (changed)
    {
        Relayout();
    }
}

// Empty tiles are dark grey, bound tiles grey, and selected tiles blue with white text. In every
// other case the text takes the background colour.
void CBlockFixture::RefreshColours()
{
    if (!m_fixture)
    {
        SetForegroundColour(kEmpty);
        SetTextColour(GetBackgroundColour());
        return;
    }
    const bool selected = m_selection && m_selection->IsSelected(m_fixture);
    SetForegroundColour(selected ? kSelected : kUnselected);
    SetTextColour(selected ? kSelectedText : GetBackgroundColour());
}

void CBlockFixture::Update(CSubject* subject, int code)
{
    if (m_fixture && subject == static_cast<CSubject*>(m_fixture))
    {
        // Code 6 unbinds the fixture, which also clears the children.
        if (code == 6)
        {
            SetFixture(nullptr);
        }
        else if (code == 0 || code == 32 || code == 206)
        {
            // Codes 0, 32 and 206 read the class again before rebuilding. Code 4 and any code of
            // 500 or more are ignored, and every other code only rebuilds.
            TakeClass();
            RebuildChildren();
        }
        else if (code != 4 && code < 500)
        {
            RebuildChildren();
        }
        return;
    }
    // Selection notices other than 0 and 3 are ignored.
    if (m_selection && subject == static_cast<CSubject*>(m_selection) && (code == 0 || code == 3))
    {
        RefreshColours();
    }
}

void CBlockFixture::SetForegroundColour(const CRgba& colour)
{
    if (colour == GetForegroundColour())
    {
        return;
    }
    CArea::SetForegroundColour(colour);
    // Relayout rather than a plain repaint, because Layout bakes the foreground colour into
    // m_tileImage.
    Relayout();
}

void CBlockFixture::SetTextColour(const CRgba& colour)
{
    if (colour == GetTextColour())
    {
        return;
    }
    CArea::SetTextColour(colour);
    // The text colour is only read while drawing, so a repaint is enough.
    Invalidate();
}

CRect CBlockFixture::GetContentRect() const
{
    return CRect(3, 21, GetWidth() - 3, GetHeight() - 4);
}

CRect CBlockFixture::GetIconRect() const
{
    CRect rect;
    // Tiles taller than 75 pixels get the larger class icon.
    if (GetHeight() > 75)
    {
        rect.Set(4, 6, 16, 16);
    }
    else
    {
        rect.Set(4, 4, 14, 14);
    }
    return rect;
}

void CBlockFixture::Layout()
{
    // The background is the block glyph scaled to the tile and tinted with the foreground colour.
    // Negative sizes are clamped to zero.
    SetFontSize(GetHeight() < 76 ? 9 : 10);
    const CKelmarImage glyph = GetGlyphManager().GetGlyph("display", "block_fixture", 32);
    m_tileImage = CKelmarImage(static_cast<uint32_t>(std::max(GetWidth(), 0)),
                               static_cast<uint32_t>(std::max(GetHeight(), 0)));
    m_tileImage.ScaleFrom(glyph, true);
    m_tileImage.Fill(GetForegroundColour(), true);
    std::vector<CArea*> children;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        children.push_back(GetChild(i));
    }
    if (children.empty())
    {
        return;
    }
    if (!m_attributes.empty())
    {
        // Attribute tiles go into a grid, while cell tiles are spread evenly.
        PlaceTilesInGrid(children, GetContentRect());
    }
    else
    {
        ArrangeEvenly(children, GetContentRect(), 1, true);
    }
}

std::string CBlockFixture::GetShownLabel() const
{
    std::string label = m_fixture ? m_fixture->GetLabel() : std::string("Empty");
    // The room is the tile width to the right of the icon, less a 4-pixel gap.
    const int32_t room = GetWidth() - (GetIconRect().Right() + 4);
    int width = 0;
    int height = 0;
    GetTextSize(label, width, height);
    // Each pass swaps 5 middle characters for "...", so the label loses 2 characters. For example,
    // a 12-character label loses characters 4 to 8 and becomes 10 characters. Labels of 6
    // characters or fewer are left as they are.
    while (width > room && label.size() > 6)
    {
        label.replace(label.size() / 2 - 2, 5, "...");
        GetTextSize(label, width, height);
    }
    return label;
}

void CBlockFixture::Draw()
{
    Clear(GetBackgroundColour());
    DrawImage(CPoint(0, 0), m_tileImage);
    const CRect icon = GetIconRect();
    if (m_class != kNoClass)
    {
        const CKelmarImage glyph =
            GetGlyphManager().GetGlyph("class", GetFixtureClassName(static_cast<FixtureClass>(m_class)), 32);
        CKelmarImage scaled(static_cast<uint32_t>(icon.GetWidth()), static_cast<uint32_t>(icon.GetHeight()));
        scaled.ScaleFrom(glyph, true);
        // Tiles 81 pixels or taller draw the icon 2 pixels lower.
        DrawImage(CPoint(4, GetHeight() >= 81 ? 2 : 0), scaled);
    }
    DrawText(GetShownLabel(), CPoint(icon.Right() + 4, 3), 0, 0, true);
}

void CBlockFixture::OnMouseMove(const CPoint& point)
{
    // Mouse moves go to the parent, so the tile does no dragging of its own.
    PassMouseMoveToParent(point);
}

void CBlockFixture::OnDoubleClick(const CPoint& point, int button)
{
    if (!IsEnabled() || !m_selection)
    {
        return;
    }
    if (m_fixture)
    {
        // A double click selects every cell of the fixture; on an empty tile it clears the
        // selection.
        m_selection->SetSubs(m_fixture);
    }
    else
    {
        m_selection->Clear();
    }
}

void CBlockFixture::OnVisibilityChanged()
{
    if (!m_selection)
    {
        return;
    }
    if (IsVisible())
    {
        // The check avoids a second observation when the constructor already observed the
        // selection. Colours are refreshed because selection notices were missed while the tile
        // was hidden.
        if (!IsObserving(m_selection))
        {
            Observe(m_selection);
        }
        RefreshColours();
    }
    else
    {
        // A hidden tile stops following the selection.
        Unobserve(m_selection);
    }
}
