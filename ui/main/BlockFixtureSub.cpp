/*
 * Draws one cell of a multi-cell fixture as a numbered tile holding attribute tiles, and provides
 * the unit-type filters that both this tile and the fixture tile use to pick attribute tiles.
 * SetSub binds the cell and the personality model reached through it, observes both, and rebuilds
 * the attribute tiles from scratch. Notices from the cell, the model or the fixture selection then
 * rebuild, repaint or recolour the tile. The selection is followed only while the tile is visible,
 * and a press toggles the cell in it.
 */
#include "ui/main/BlockFixtureSub.h"

#include "engine/core/AttributeVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PrxPersModel.h"
#include "ui/main/BlockAttribute.h"
#include "ui/main/TileGrid.h"
#include "ui/graphics/GlyphManager.h"

#include <cstdio>

namespace
{
const CRgba kUnselected(128, 128, 128, 255);
const CRgba kSelected(64, 64, 255, 255);
const CRgba kSelectedText(255, 255, 255, 255);
const uint32_t kLastTileType = 59;
} // namespace

bool IsTileAttribute(uint32_t type)
{
    // The listed types never get a tile, and any other type up to 60 does.
    switch (type)
    {
    case utShape:
    case utSpeed:
    case utIntensityFx:
    case utIrisFx:
    case utColourMixFx:
    case utLampOn:
    case utLampOff:
    case utReset:
    case utDisplay:
    case utFrame:
    case utParked:
        return false;
    default:
        return type <= 60;
    }
}

bool IsPrimaryAttribute(uint32_t type)
{
    // The cell tile's RebuildAttributes does not use this filter, so cells show every tile
    // attribute however many there are.
    switch (type)
    {
    case utPosition:
    case utDimmer:
    case utShutter:
    case utIris:
    case utStrobeLinear:
    case utColourRgb:
    case utColourCmy:
    case utColour1:
    case utColour2:
    case utColour3:
    case utCtc:
    case utGobo1:
    case utGobo2:
    case utGobo3:
    case utPrism:
    case utFog:
    case utFan:
        return true;
    default:
        return false;
    }
}

bool IsTrioAttribute(uint32_t type)
{
    return type == utDimmer || type == utColourRgb || type == utColourCmy;
}

// m_selection is null when root is null. No cell is bound until SetSub is called.
CBlockFixtureSub::CBlockFixtureSub(CArea* parent, CProxyTavrik* root)
    : CArea(parent, 27, 68), m_root(root), m_selection(root ? root->GetSelectionFixture() : nullptr)
{
    SetFontSize(10);
    Invalidate();
    // Created visible counts as shown: the selection is followed until the
    // tile is hidden.
    if (m_selection && IsVisible())
    {
        Observe(m_selection);
    }
}

CBlockFixtureSub::~CBlockFixtureSub() = default;

void CBlockFixtureSub::SetSub(CPrxFixtureSub* sub)
{
    // Binding the same cell again changes nothing.
    if (sub == m_sub)
    {
        return;
    }
    // The model is dropped before the cell because it is looked up through the cell's personality
    // reference.
    if (m_model)
    {
        Unobserve(m_model);
        m_model = nullptr;
    }
    if (m_sub)
    {
        Unobserve(m_sub);
    }
    m_sub = sub;
    if (m_sub)
    {
        Observe(m_sub);
        // The model is read again on each bind and observed only when there is one.
        m_model = m_sub->PeekPersRef().GetModel();
        if (m_model)
        {
            Observe(m_model);
        }
    }
    RebuildAttributes();
    RefreshColours();
}

// The tiles are always deleted and recreated, and Relayout runs even when nothing changed. Only
// the first trio type gets a tile, and there is no crowding rule here.
void CBlockFixtureSub::RebuildAttributes()
{
    DeleteChildren();
    m_attributes.clear();
    if (m_sub)
    {
        bool trioUsed = false;
        for (uint32_t type = 0; type <= kLastTileType; ++type)
        {
            if (!m_sub->Supports(type) || !IsTileAttribute(type))
            {
                continue;
            }
            if (IsTrioAttribute(type))
            {
                if (trioUsed)
                {
                    continue;
                }
                trioUsed = true;
            }
            CBlockAttribute* tile = new CBlockAttribute(this, m_root, static_cast<UnitType>(type));
            tile->SetFixtureSub(m_sub);
            AddChild(tile);
            m_attributes.push_back(tile);
        }
        if (m_attributes.size() == 1)
        {
            // A lone tile is marked single, which takes effect at the Relayout below.
            m_attributes.front()->SetSingle(true);
        }
    }
    Relayout();
}

void CBlockFixtureSub::RefreshColours()
{
    // An unbound cell shows as unselected.
    const bool selected = m_sub && m_selection && m_selection->IsSelected(m_sub);
    SetForegroundColour(selected ? kSelected : kUnselected);
    SetTextColour(selected ? kSelectedText : GetBackgroundColour());
}

void CBlockFixtureSub::Update(CSubject* subject, int code)
{
    if (m_sub && subject == static_cast<CSubject*>(m_sub))
    {
        // Code 32 reads the model again through the cell, moves the observation to it, and then
        // rebuilds.
        if (code == 32)
        {
            if (m_model)
            {
                Unobserve(m_model);
            }
            m_model = m_sub->PeekPersRef().GetModel();
            if (m_model)
            {
                Observe(m_model);
            }
            RebuildAttributes();
        }
        else if (code == 82 || code == 206)
        {
            // Codes 82 and 206 rebuild without reading the model again.
            RebuildAttributes();
        }
        else if (code == 6)
        {
            // The cell stays bound until its fixture tile lets it go.
            Unobserve(m_sub);
        }
        else if (code < 500)
        {
            // Other cell notices below 500 only repaint, and notices of 500 or more are ignored.
            Invalidate();
        }
        return;
    }
    if (m_model && subject == static_cast<CSubject*>(m_model))
    {
        // Model notice 6 drops the model; any other model notice rebuilds the tiles.
        if (code == 6)
        {
            Unobserve(m_model);
            m_model = nullptr;
        }
        else
        {
            RebuildAttributes();
        }
        return;
    }
    // Selection notices other than 0 and 3 are ignored.
    if (m_selection && subject == static_cast<CSubject*>(m_selection) && (code == 0 || code == 3))
    {
        RefreshColours();
    }
}

void CBlockFixtureSub::SetForegroundColour(const CRgba& colour)
{
    if (colour == GetForegroundColour())
    {
        return;
    }
    CArea::SetForegroundColour(colour);
    // Relayout is needed because Layout bakes the foreground colour into m_tileImage.
    Relayout();
}

void CBlockFixtureSub::SetTextColour(const CRgba& colour)
{
    if (colour == GetTextColour())
    {
        return;
    }
    CArea::SetTextColour(colour);
    Invalidate();
}

CRect CBlockFixtureSub::GetContentRect() const
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // Cells under 68 pixels tall use a tighter inset and a lower header.
    if (height < 68)
    {
        return CRect(1, 11, width - 2, height - 3);
    }
    return CRect(2, 14, width - 3, height - 3);
}

void CBlockFixtureSub::Layout()
{
    SetFontSize(GetHeight() < 68 ? 9 : 10);
    const CKelmarImage glyph = GetGlyphManager().GetGlyph("display", "block_fixture_sub", 32);
    m_tileImage = CKelmarImage(static_cast<uint32_t>(std::max(GetWidth(), 0)),
                               static_cast<uint32_t>(std::max(GetHeight(), 0)));
    m_tileImage.ScaleFrom(glyph, true);
    m_tileImage.Fill(GetForegroundColour(), true);
    // Only the attribute tiles are placed, because the cell has no other children.
    if (!m_attributes.empty())
    {
        PlaceTilesInGrid(std::vector<CArea*>(m_attributes.begin(), m_attributes.end()), GetContentRect());
    }
}

void CBlockFixtureSub::Draw()
{
    Clear(GetBackgroundColour());
    DrawImage(CPoint(0, 0), m_tileImage);
    if (m_sub)
    {
        char number[16];
        // The cell number is drawn 1-based: index 0 shows "1".
        std::snprintf(number, sizeof(number), "%u", static_cast<unsigned>(m_sub->GetIndex() + 1));
        DrawText(number, CPoint(GetWidth() / 2, GetHeight() >= 68 ? 1 : 0), 2, 0, true);
    }
}

void CBlockFixtureSub::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // The press is marked consumed even when the tile is disabled or unbound, but toggling needs
    // both an enabled tile and a bound cell.
    consumed = true;
    if (IsEnabled() && m_sub && m_selection)
    {
        m_selection->Toggle(m_sub);
    }
}

void CBlockFixtureSub::OnVisibilityChanged()
{
    if (!m_selection)
    {
        return;
    }
    if (IsVisible())
    {
        // The check avoids a second observation when the constructor already observed the
        // selection. Colours are refreshed because notices were missed while the tile was hidden.
        if (!IsObserving(m_selection))
        {
            Observe(m_selection);
        }
        RefreshColours();
    }
    else
    {
        // A hidden cell stops following the selection.
        Unobserve(m_selection);
    }
}
