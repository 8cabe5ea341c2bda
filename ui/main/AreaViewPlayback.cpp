/*
 * Draws one cell of the play grid: a border, the playback's name in an image coloured by its
 * function, and small badges for its bundle number and background flag. The images are rebuilt
 * when the playback, selection or size changes, and Draw only places them. The cell observes the
 * selection proxy and its playback only while attached, which is while it is visible; SetPlayback
 * changes which playback is observed. Mouse moves and releases go on to the parent, so drags
 * across cells reach the grid, and a double click calls the registered callback.
 */
#include "ui/main/AreaViewPlayback.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/graphics/SurfaceDraw.h"

#include <string>

namespace
{
const CRgba kTransparent(0, 0, 0, 0);
const CRgba kUnresolved(255, 0, 0, 255);
const CRgba kBadgeFill(87, 253, 233, 255);
const CRgba kBackgroundFill(255, 255, 0, 255);
const CRgba kBlack(0, 0, 0, 255);
const int kCodeBundle = 164;
const int kCodeBackground = 197;
const uint32_t kBadgeSide = 10;
} // namespace

CAreaViewPlayback::CAreaViewPlayback(CArea* parent, CProxyTavrik* root) : CArea(parent)
{
    SetName("CAreaViewPlayback");
    if (root)
    {
        m_selection = root->GetSelectionPlayback();
    }
    // The badges are sized now so Draw can place them before any playback is set.
    m_bundleBadge.Resize(kBadgeSide, kBadgeSide, true);
    m_backgroundBadge.Resize(kBadgeSide, kBadgeSide, true);
    if (m_visible)
    {
        Attach();
    }
}

CAreaViewPlayback::~CAreaViewPlayback() = default;

CRgba CAreaViewPlayback::FunctionColour(const CPrxPlayback* playback)
{
    // A null playback takes the grey of the default case.
    switch (playback ? playback->GetFunction() : CPrxPlayback::kFunctionNone)
    {
    case CPrxPlayback::kFunctionCueList:
        return CRgba(0, 255, 0, 255);
    case CPrxPlayback::kFunctionGroup:
        return CRgba(0, 0, 255, 255);
    case CPrxPlayback::kFunctionStackList:
        return CRgba(255, 0, 115, 255);
    default:
        return CRgba(128, 128, 128, 255);
    }
}

void CAreaViewPlayback::Attach()
{
    // The flag keeps Attach and Detach from observing or unobserving twice.
    if (m_attached)
    {
        return;
    }
    m_attached = true;
    if (m_selection)
    {
        Observe(m_selection);
    }
    if (m_playback)
    {
        Observe(m_playback);
    }
}

void CAreaViewPlayback::Detach()
{
    if (!m_attached)
    {
        return;
    }
    m_attached = false;
    if (m_selection)
    {
        Unobserve(m_selection);
    }
    if (m_playback)
    {
        Unobserve(m_playback);
    }
}

void CAreaViewPlayback::SetPlayback(CPrxPlayback* playback)
{
    if (playback == m_playback)
    {
        return;
    }
    // While detached only the pointer changes; the images are rebuilt when the cell is shown
    // again.
    if (m_playback && m_attached)
    {
        Unobserve(m_playback);
    }
    m_playback = playback;
    if (m_attached)
    {
        if (m_playback)
        {
            Observe(m_playback);
        }
        RebuildAll();
        Invalidate();
    }
}

void CAreaViewPlayback::SetSelected(bool selected)
{
    if (selected == m_selected)
    {
        return;
    }
    m_selected = selected;
    // The label and bundle badge swap colours with selection, but the background badge does not,
    // so it is left alone.
    BuildLabel();
    BuildBundleBadge();
    Invalidate();
}

void CAreaViewPlayback::UpdateSelected()
{
    SetSelected(m_playback && m_selection && m_selection->IsSelected(m_playback));
}

void CAreaViewPlayback::SetDoubleClickCallback(void* context, DoubleClickCallback function)
{
    m_context = context;
    m_function = function;
}

void CAreaViewPlayback::RebuildAll()
{
    BuildLabel();
    BuildBundleBadge();
    BuildBackgroundBadge();
}

void CAreaViewPlayback::BuildLabel()
{
    std::string name;
    m_resolved = true;
    if (m_playback)
    {
        name = m_playback->GetLabel();
        // A playback with a function but no target is unresolved, and its name is drawn in
        // kUnresolved.
        m_resolved = m_playback->GetFunction() == CPrxPlayback::kFunctionNone || m_playback->HasTarget();
    }
    SetForegroundColour(FunctionColour(m_playback));
    m_name = name.empty() ? "-" : name;
    // The image leaves 2 pixels on each side: a 60 by 30 cell gives 56 by 26, with the text
    // centred at (28, 13). A cell of 4 pixels or less gets an empty image, which Draw skips.
    const int32_t width = GetWidth() - 4;
    const int32_t height = GetHeight() - 4;
    if (width <= 0 || height <= 0)
    {
        m_labelImage.Resize(0, 0, true);
        return;
    }
    m_labelImage.Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), true);
    // Selection swaps the fill and ink.
    const CRgba fill = m_selected ? m_foregroundColour : m_backgroundColour;
    const CRgba ink = m_resolved ? (m_selected ? m_backgroundColour : m_foregroundColour) : kUnresolved;
    m_labelImage.Fill(fill);
    // A cell too small for a line of text keeps only its fill.
    if (GetWidth() < kMinimumSide || GetHeight() < kMinimumSide)
    {
        return;
    }
    Image_DrawText(m_labelImage, m_name, fill, ink, width / 2, height / 2, "arial", 9, 2, 3);
}

void CAreaViewPlayback::BuildBundleBadge()
{
    m_bundleBadge.Resize(kBadgeSide, kBadgeSide, true);
    m_bundleBadge.Fill(kTransparent);
    // A bundle of 0 means no badge, and the image stays transparent.
    if (!m_playback || m_playback->GetBundle() == 0)
    {
        return;
    }
    CRgba fill = kBadgeFill;
    CRgba ink = kBlack;
    // Without a function, the badge uses the cell's own colours, swapped when selected, instead of
    // the fixed fill.
    if (m_playback->GetFunction() == CPrxPlayback::kFunctionNone)
    {
        fill = m_selected ? m_backgroundColour : m_foregroundColour;
        ink = m_selected ? m_foregroundColour : m_backgroundColour;
    }
    Image_DrawText(m_bundleBadge, std::to_string(m_playback->GetBundle()), fill, ink, kBadgeSide / 2 - 1,
                   kBadgeSide / 2, "Arial", 8, 2, 2);
}

void CAreaViewPlayback::BuildBackgroundBadge()
{
    m_backgroundBadge.Resize(kBadgeSide, kBadgeSide, true);
    m_backgroundBadge.Fill(kTransparent);
    if (!m_playback || !m_playback->GetBackground())
    {
        return;
    }
    Image_DrawText(m_backgroundBadge, "BG", kBackgroundFill, kBlack, 5, 5, "Arial", 8, 2, 2);
}

void CAreaViewPlayback::Update(CSubject* subject, int code)
{
    if (subject == m_selection)
    {
        if (code == NOTIFY_RELEASE)
        {
            m_selection = nullptr;
        }
        else if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            UpdateSelected();
        }
        return;
    }
    if (subject != m_playback)
    {
        return;
    }
    switch (code)
    {
    case NOTIFY_RELEASE:
        // The mirror goes: no pointer to it stays behind.
        m_playback = nullptr;
        // The cell is rebuilt to show no playback: the name becomes "-" and the badges clear.
        RebuildAll();
        break;
    case NOTIFY_UNKNOWN:
        RebuildAll();
        break;
    case kCodeBackground:
        BuildBackgroundBadge();
        break;
    case NOTIFY_FUNCTION:
    case CPrxPlayback::kCodeHasTarget:
    case NOTIFY_LABEL:
        BuildLabel();
        break;
    case kCodeBundle:
        BuildBundleBadge();
        break;
    default:
        // Other codes change nothing shown, so no redraw is asked for.
        return;
    }
    Invalidate();
}

void CAreaViewPlayback::Layout()
{
    if (m_visible)
    {
        // The label image depends on the cell's size, so each layout while visible rebuilds it.
        BuildLabel();
        Invalidate();
    }
}

void CAreaViewPlayback::Draw()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    CRect rect = GetLocalRect();
    FillRect(rect, m_foregroundColour);
    rect.Shrink(1);
    FillRect(rect, m_backgroundColour);
    if (!m_labelImage.IsEmpty())
    {
        // The label sits 2 pixels from the bottom: a cell 30 high with a 26-high label puts it at
        // y = 2. In a cell 60 wide, the background badge goes at x = 48.
        DrawImage(CPoint(2, height - m_labelImage.GetHeight() - 2), m_labelImage);
    }
    DrawImage(CPoint(2, 2), m_bundleBadge);
    DrawImage(CPoint(width - m_backgroundBadge.GetWidth() - 2, 2), m_backgroundBadge);
}

void CAreaViewPlayback::OnMouseMove(const CPoint& point)
{
    PassMouseMoveToParent(point);
}

void CAreaViewPlayback::OnMouseUp(const CPoint& point, bool& consumed)
{
    if (m_parent)
    {
        // Adding the cell's position moves the point into the parent's coordinates, so the grid
        // ends its drag at the right place.
        m_parent->OnMouseUp(point + GetPosition(), consumed);
    }
}

void CAreaViewPlayback::OnDoubleClick(const CPoint& point, int button)
{
    if (m_enabled && m_context && m_function)
    {
        m_function(m_context, this);
    }
}

void CAreaViewPlayback::OnVisibilityChanged()
{
    if (m_visible)
    {
        // Notifications were missed while hidden, so observation is restored, then size, selection
        // and images are brought up to date.
        Attach();
        Relayout();
        UpdateSelected();
        RebuildAll();
        Invalidate();
    }
    else
    {
        Detach();
    }
}
