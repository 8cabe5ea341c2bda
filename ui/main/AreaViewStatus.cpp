/*
 * Builds the status window: a playback display along the bottom, two page buttons, and 24 fixture
 * tiles in an eight-column grid. Each tile shows the patch fixture at its own index plus 24 times
 * the current page. The view observes the fixture manager to rebuild its observed set and tiles
 * when the patch changes, and observes the selection only while visible. A press on a tile toggles
 * that fixture and starts a drag that adds or removes every fixture in the spanned rectangle. The
 * record-method dialog is kept with its host, so only the last one asked is answered through the
 * root.
 */
#include "ui/main/AreaViewStatus.h"

#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PatchObservedSets.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/main/AreaDisplayPlayback.h"
#include "ui/main/BlockFixture.h"
#include "ui/dialogs/DialogRecordMethod.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"

#include <algorithm>

namespace
{
const int kKeyHome = 278;
const int kKeyEnd = 279;
// One page holds exactly as many fixtures as there are tiles, so page p starts at fixture 24 * p.
const int kPageSize = CAreaViewStatus::kTileCount;
} // namespace

CAreaViewStatus::CAreaViewStatus(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 400, 300), m_root(root), m_observed(new CObservedSet<CPrxFixtureSub>(kMaxObserved))
{
    SetName("CAreaViewStatus");
    if (m_root)
    {
        m_patch = m_root->GetFixtureManager();
        m_selection = m_root->GetSelectionFixture();
    }
    m_display = new CAreaDisplayPlayback(this, m_root, 0);
    m_display->SetCallback(this, &CAreaViewStatus::OnPlayback);
    AddChild(m_display);
    m_firstPage = new CViewButton(this, 0);
    m_firstPage->SetClickCallback(this, &CAreaViewStatus::OnPageClick);
    m_firstPage->SetText("1-24", false, false);
    AddChild(m_firstPage);
    m_secondPage = new CViewButton(this, 0);
    m_secondPage->SetClickCallback(this, &CAreaViewStatus::OnPageClick);
    m_secondPage->SetText("25-48", false, false);
    AddChild(m_secondPage);
    if (m_patch)
    {
        Observe(m_patch);
    }
    // This runs before any tile exists, and its empty-tiles guard skips RefreshTiles; the tiles
    // get their fixtures from the RefreshTiles call after the loop.
    RefreshFixtures();
    for (int k = 0; k < kTileCount; ++k)
    {
        CBlockFixture* tile = new CBlockFixture(this, m_root, k);
        AddChild(tile);
        m_tiles.push_back(tile);
    }
    RefreshTiles();
}

CAreaViewStatus::~CAreaViewStatus()
{
    // A question handed to another host must not come back to a deleted
    // view; closing it unanswered is all that is left to do. When the host
    // is the root going with everything, its dialog went first.
    if (m_dialog && m_dialogHost && m_dialogHost != this && m_dialogHost->GetModalChild() == m_dialog)
    {
        m_dialog->SetResult(2);
        m_dialog = nullptr;
    }
}

void CAreaViewStatus::SetCallback(void* context, PlaybackCallback function)
{
    m_context = context;
    m_function = function;
}

void CAreaViewStatus::SetScreenSize(int index)
{
    // The layout follows the view's width alone.
    m_screenSize = index;
}

// Static trampoline for the display's callback: forwards the playback to the callback given to
// SetCallback, with this view as sender, and does nothing when none is set.
void CAreaViewStatus::OnPlayback(void* context, CArea* sender, CPrxPlayback* playback)
{
    CAreaViewStatus* view = static_cast<CAreaViewStatus*>(context);
    if (view->m_context && view->m_function)
    {
        view->m_function(view->m_context, view, playback);
    }
}

void CAreaViewStatus::OnPageClick(void* context, CAreaButton* button)
{
    CAreaViewStatus* view = static_cast<CAreaViewStatus*>(context);
    if (button == view->m_firstPage)
    {
        view->SetPage(0);
    }
    else if (button == view->m_secondPage)
    {
        view->SetPage(1);
    }
}

void CAreaViewStatus::SetPage(uint32_t page)
{
    // The page is not range-checked; any page past the fixture count just leaves every tile empty.
    if (page == m_page)
    {
        return;
    }
    m_page = page;
    RefreshTiles();
}

void CAreaViewStatus::RefreshTiles()
{
    m_firstPage->SetOn(m_page == 0);
    m_secondPage->SetOn(m_page == 1);
    // With no fixture manager the count is zero and every tile is cleared. For example, with 30
    // fixtures on page 1, tile k shows index 24 + k, so tiles 0-5 get fixtures 24-29 and tiles
    // 6-23 get null.
    const uint32_t count = m_patch ? m_patch->GetCountFixture() : 0;
    for (size_t k = 0; k < m_tiles.size(); ++k)
    {
        const uint32_t index = static_cast<uint32_t>(k) + kPageSize * m_page;
        m_tiles[k]->SetFixture(index < count ? m_patch->GetFixture(index) : nullptr);
    }
}

void CAreaViewStatus::RefreshFixtures()
{
    if (m_patch)
    {
        ObserveFixturesAndSubs(this, m_observed.get(), m_patch);
    }
    if (!m_tiles.empty())
    {
        RefreshTiles();
    }
}

size_t CAreaViewStatus::GetObservedCount() const
{
    return m_observed->GetCount();
}

// Patch codes 0 and 3 rebuild the observed set, and selection code 0 only refreshes the tiles;
// other codes from these two are ignored. Any other subject sending 6 is dropped from the observed
// set at its first match.
void CAreaViewStatus::Update(CSubject* subject, int code)
{
    if (m_patch && subject == static_cast<CSubject*>(m_patch))
    {
        if (code == 0 || code == 3)
        {
            RefreshFixtures();
        }
        return;
    }
    if (m_selection && subject == static_cast<CSubject*>(m_selection))
    {
        if (code == 0)
        {
            RefreshTiles();
        }
        return;
    }
    if (code == 6)
    {
        for (size_t i = 0; i < m_observed->GetCount(); ++i)
        {
            CPrxFixtureSub* member = m_observed->Get(i);
            if (subject == static_cast<CSubject*>(member))
            {
                m_observed->Remove(member, this);
                break;
            }
        }
    }
}

void CAreaViewStatus::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The display size steps with the width: 426x35 below 800, 470x38 below 900, otherwise 532x40.
    if (width < 800)
    {
        m_display->SetWidth(426);
        m_display->SetHeight(35);
    }
    else if (width < 900)
    {
        m_display->SetWidth(470);
        m_display->SetHeight(38);
    }
    else
    {
        m_display->SetWidth(532);
        m_display->SetHeight(40);
    }
    // Outside widths 601 to 1023 the display is sized but nothing is positioned.
    if (width < 601 || width > 1023)
    {
        return;
    }
    m_display->SetY(height - m_display->GetHeight());
    CRect buttons;
    const int32_t x = m_display->GetX() + m_display->GetWidth() + 4;
    buttons.Set(x, m_display->GetY(), width - x, m_display->GetHeight());
    ArrangeEvenly({m_firstPage, m_secondPage}, buttons, 4, true);
    // The tiles fill the space above the display as 8 columns and 3 rows, each one pixel short of
    // its step to leave a gap. For example, width 800 and display top 562 give steps of 100 and
    // 187, so tile 9 sits at (100, 187) and measures 99x186.
    const int32_t columnStep = width / kColumns;
    const int32_t rowStep = m_display->GetY() / (kTileCount / kColumns);
    for (int k = 0; k < kTileCount; ++k)
    {
        CRect rect;
        rect.Set((k % kColumns) * columnStep, (k / kColumns) * rowStep, columnStep - 1, rowStep - 1);
        m_tiles[static_cast<size_t>(k)]->SetRect(rect);
    }
}

int CAreaViewStatus::IndexOfTile(const CArea* area) const
{
    for (size_t k = 0; k < m_tiles.size(); ++k)
    {
        if (m_tiles[k] == area)
        {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// Maps a tile to its cell in the whole patch grid, not just the page: tile 3 on page 1 is index
// 27, which is cell (3, 3). FixtureAt reverses this as y * 8 + x and returns null at or past the
// fixture count.
CPoint CAreaViewStatus::CellOfTile(int tile) const
{
    const int index = tile + kPageSize * static_cast<int>(m_page);
    return CPoint(index % kColumns, index / kColumns);
}

CPrxFixture* CAreaViewStatus::FixtureAt(const CPoint& cell) const
{
    const int index = kColumns * cell.y + cell.x;
    if (!m_patch || index < 0 || static_cast<uint32_t>(index) >= m_patch->GetCountFixture())
    {
        return nullptr;
    }
    return m_patch->GetFixture(static_cast<uint32_t>(index));
}

void CAreaViewStatus::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // The press is consumed even when it misses every tile, and then no drag starts.
    consumed = true;
    const int tile = IndexOfTile(GetChildAt(point));
    if (tile < 0)
    {
        return;
    }
    m_anchor = CellOfTile(tile);
    m_current = m_anchor;
    m_dragging = true;
    CPrxFixture* fixture = FixtureAt(m_anchor);
    // Add mode is decided before the toggle. Pressing a selected fixture deselects it and the drag
    // removes; pressing an unselected fixture or an empty tile makes the drag add.
    m_addMode = !(fixture && m_selection && m_selection->IsSelected(fixture));
    if (fixture && m_selection)
    {
        m_selection->Toggle(fixture);
    }
}

void CAreaViewStatus::OnMouseMove(const CPoint& point)
{
    if (!m_dragging)
    {
        return;
    }
    const int tile = IndexOfTile(GetChildAt(point));
    if (tile >= 0)
    {
        m_current = CellOfTile(tile);
    }
    if (!m_patch || !m_selection)
    {
        return;
    }
    const int left = std::min(m_anchor.x, m_current.x);
    const int right = std::max(m_anchor.x, m_current.x);
    const int top = std::min(m_anchor.y, m_current.y);
    const int bottom = std::max(m_anchor.y, m_current.y);
    const uint32_t count = m_patch->GetCountFixture();
    // Only fixtures of the current page are visited, stopping at the fixture count. Each is placed
    // by its own GetIndex rather than by its tile. Every move reapplies the whole rectangle, and
    // cells the rectangle shrinks away from keep their new state.
    for (int k = 0; k < kTileCount; ++k)
    {
        const uint32_t index = static_cast<uint32_t>(k) + kPageSize * m_page;
        if (index >= count)
        {
            break;
        }
        CPrxFixture* fixture = m_patch->GetFixture(index);
        if (!fixture)
        {
            continue;
        }
        const int at = fixture->GetIndex();
        const int column = at % kColumns;
        const int row = at / kColumns;
        if (column < left || column > right || row < top || row > bottom)
        {
            continue;
        }
        if (m_addMode)
        {
            m_selection->Add(fixture);
        }
        else
        {
            m_selection->Remove(fixture);
        }
    }
}

void CAreaViewStatus::OnMouseUp(const CPoint& point, bool& consumed)
{
    consumed = true;
    // The selection is cleared only when press and release fall on the same cell and that cell
    // holds no fixture.
    if (m_dragging && m_anchor == m_current && !FixtureAt(m_anchor) && m_selection)
    {
        m_selection->Clear();
    }
    m_dragging = false;
}

void CAreaViewStatus::OnKeyDown(int key, bool& consumed)
{
    // Home and End work the first and second page buttons through their own press and release.
    if (key == kKeyHome || key == kKeyEnd)
    {
        (key == kKeyHome ? m_firstPage : m_secondPage)->Press();
        consumed = true;
    }
}

void CAreaViewStatus::OnKeyUp(int key, bool& consumed)
{
    if (key == kKeyHome || key == kKeyEnd)
    {
        (key == kKeyHome ? m_firstPage : m_secondPage)->Release();
        consumed = true;
    }
}

void CAreaViewStatus::AskRecordMethod(CArea* host)
{
    if (!host)
    {
        return;
    }
    // The question open so far is replaced and never answered.
    CDialogRecordMethod* previous = m_dialog;
    CArea* previousHost = m_dialogHost;
    // Clearing the fields first means that, should closing the previous dialog report back through
    // OnRecordMethodClosed, it no longer matches and answers nothing. A previous dialog on the
    // same host is not closed here.
    m_dialog = nullptr;
    m_dialogHost = nullptr;
    if (previous && previousHost != host)
    {
        previous->SetResult(2);
    }
    CDialogRecordMethod* dialog = new CDialogRecordMethod(host);
    host->ShowModal(dialog, false);
    m_dialog = dialog;
    m_dialogHost = host;
}

bool CAreaViewStatus::OnRecordMethodClosed(CArea* dialog, int result)
{
    if (!dialog || dialog != m_dialog)
    {
        return false;
    }
    // Result 1 takes the chosen method; any other result answers kCancelledMethod.
    const uint32_t method = result == 1 ? static_cast<uint32_t>(m_dialog->GetMethod()) : kCancelledMethod;
    m_dialog = nullptr;
    m_dialogHost = nullptr;
    if (m_root)
    {
        m_root->AnswerRecordMethod(method);
    }
    return true;
}

void CAreaViewStatus::OnModalClosed(CArea* dialog, int result)
{
    OnRecordMethodClosed(dialog, result);
}

void CAreaViewStatus::OnCommand(int code, bool& consumed)
{
    if (code != ueRecordMethod)
    {
        return;
    }
    // Asked from this view's own command, the view hosts the question itself.
    AskRecordMethod(this);
    consumed = true;
}

void CAreaViewStatus::OnVisibilityChanged()
{
    if (!m_selection)
    {
        return;
    }
    // Selection changes are missed while the view is hidden, so the tiles are refreshed on
    // showing. The IsObserving check keeps the selection from being observed twice.
    if (IsVisible())
    {
        if (!IsObserving(m_selection))
        {
            Observe(m_selection);
        }
        RefreshTiles();
    }
    else
    {
        Unobserve(m_selection);
    }
}
