/*
 * Implements the base widget: a tree of areas, each with a rectangle relative to its parent,
 * colours, a font, visibility, children and at most one modal dialog. Ticking and floating
 * descendants are counted and summed up the holder chain, so Tick and Paint skip subtrees that
 * need nothing. A paint pass starts at the outermost Paint call. Dirty visible areas draw straight
 * onto the screen, the pass records the screen rectangles each drawing produced, and floating
 * children or a dialog that this drawing overlapped are drawn again. Events go to the modal dialog
 * when one is shown, otherwise to the children. Tick closes and deletes a dialog once its result
 * is nonzero.
 */
#include "ui/graphics/Area.h"

#include "ui/graphics/AudioManager.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/Surface.h"
#include "util/ApplicationKind.h"

#include <SDL.h>

#include <algorithm>

namespace
{
// The kind whose presses do not move the focus.
constexpr ApplicationKind kApplicationFitmark = 6;

// Used by areas without a parent; children copy their parent's colours in Initialise.
const CRgba kDefaultForeground(208, 208, 208, 255);
const CRgba kDefaultBackground(10, 10, 10, 255);

// Keeps a coordinate or size within 0..kMaxCoordinate, so SetX(-20) places the area at 0.
int32_t ClampCoordinate(int32_t value)
{
    return std::min(std::max(value, 0), CArea::kMaxCoordinate);
}

void PlaySound(const char* name)
{
    if (g_audioManager)
    {
        g_audioManager->Play(name);
    }
}

// Whether the two rectangles share a pixel; touching edges do not count.
bool Overlap(const CRect& a, const CRect& b)
{
    // With a at x 0 and width 10 (right edge 10) and b at x 10, the test 10 < 10 fails, so there
    // is no overlap; an empty rectangle never overlaps anything.
    return a.GetWidth() > 0 && a.GetHeight() > 0 && b.GetWidth() > 0 && b.GetHeight() > 0 &&
           a.GetX() < b.Right() && b.GetX() < a.Right() && a.GetY() < b.Bottom() && b.GetY() < a.Bottom();
}

// What the running paint pass drew on the screen, in painting order: for
// every area that drew, the box around the rectangles its drawing recorded
// (areas are not clipped, so it may reach outside the area). Areas draw
// straight onto the screen, so an area later in the painting order that
// does not draw again in this pass is painted over where it overlaps any of
// it: floating areas and dialogs are then drawn again.
struct SPaintState
{
    // How deeply Paint calls are nested; a pass opens when this goes from 0 to 1.
    int depth = 0;
    // Cleared only when an outermost pass opens, so it holds what every area painted earlier in
    // the pass drew.
    std::vector<CRect> drawn;
    // Covers everything in drawn: most areas lie outside it.
    int32_t left = 0;
    // The bounds are meaningful only while drawn is non-empty; Add sets them from the first
    // rectangle.
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

SPaintState& PaintState()
{
    // A single state is shared by every area and built on first use.
    static SPaintState state;
    return state;
}

// The outermost Paint on the stack opens a pass; the ones it calls join it.
class CPaintPass
{
public:
    CPaintPass()
    {
        SPaintState& state = PaintState();
        // The post-increment tests the old depth, so only the outermost pass clears the list.
        if (state.depth++ == 0)
        {
            state.drawn.clear();
        }
    }
    // Only the depth is undone; what was drawn stays until the next outer pass opens.
    ~CPaintPass() { --PaintState().depth; }
    CPaintPass(const CPaintPass&) = delete;
    CPaintPass& operator=(const CPaintPass&) = delete;

    // An area drew: what the screen recorded after its running count was
    // firstRecorded came from that drawing. Its bounding box is kept (an
    // area drawing one row of a grid covers that row, not the grid).
    void Drawn(uint64_t firstRecorded)
    {
        const int count = Screen_GetDirtyCount();
        // The difference between the screen's running total now and its total before Draw is the
        // number of rectangles this drawing recorded. For example, a total that went from 100 to
        // 104 while the list holds 3 entries means the list ran over.
        const uint64_t recorded = Screen_GetDirtyTotal() - firstRecorded;
        if (recorded > static_cast<uint64_t>(count))
        {
            // The dirty list ran over and begins with the whole screen.
            Add(Screen_GetDirtyRect(0));
            return;
        }
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
        bool any = false;
        // Only the last recorded entries belong to this drawing: with count 10 and recorded 3,
        // entries 7, 8 and 9 are read.
        for (int i = count - static_cast<int>(recorded); i < count; ++i)
        {
            const CRect piece = Screen_GetDirtyRect(i);
            // Empty pieces are skipped so they cannot stretch the box.
            if (piece.GetWidth() <= 0 || piece.GetHeight() <= 0)
            {
                continue;
            }
            left = any ? std::min(left, piece.GetX()) : piece.GetX();
            top = any ? std::min(top, piece.GetY()) : piece.GetY();
            right = any ? std::max(right, piece.Right()) : piece.Right();
            bottom = any ? std::max(bottom, piece.Bottom()) : piece.Bottom();
            any = true;
        }
        if (any)
        {
            CRect box;
            box.Set(left, top, right - left, bottom - top);
            Add(box);
        }
    }

    bool HasDrawn() const { return !PaintState().drawn.empty(); }
    // Whether the rectangle overlaps anything drawn in this pass.
    bool Covers(const CRect& rect) const
    {
        const SPaintState& state = PaintState();
        // The overall bounds reject most rectangles before each one is tested; the comparisons are
        // strict, like Overlap's, so touching edges do not count.
        if (state.drawn.empty() || rect.GetX() >= state.right || rect.Right() <= state.left ||
            rect.GetY() >= state.bottom || rect.Bottom() <= state.top)
        {
            return false;
        }
        for (const CRect& drawn : state.drawn)
        {
            if (Overlap(drawn, rect))
            {
                return true;
            }
        }
        return false;
    }

private:
    static void Add(const CRect& drawn)
    {
        // Empty rectangles are ignored so they cannot widen the bounds.
        if (drawn.GetWidth() <= 0 || drawn.GetHeight() <= 0)
        {
            return;
        }
        SPaintState& state = PaintState();
        if (state.drawn.empty())
        {
            state.left = drawn.GetX();
            state.top = drawn.GetY();
            state.right = drawn.Right();
            state.bottom = drawn.Bottom();
        }
        else
        {
            state.left = std::min(state.left, drawn.GetX());
            state.top = std::min(state.top, drawn.GetY());
            state.right = std::max(state.right, drawn.Right());
            state.bottom = std::max(state.bottom, drawn.Bottom());
        }
        state.drawn.push_back(drawn);
    }
};
} // namespace

// Running counts of OnTick and Draw calls; nothing here resets them.
uint64_t CArea::s_onTickTotal = 0;
uint64_t CArea::s_drawTotal = 0;

CArea::CArea(CArea* parent, const CRect& rect) : m_parent(parent)
{
    m_rect.Set(rect.GetX(), rect.GetY(), rect.GetWidth(), rect.GetHeight());
    Initialise();
}

CArea::CArea(CArea* parent, int32_t width, int32_t height) : m_parent(parent)
{
    m_rect.Set(0, 0, width, height);
    Initialise();
}

CArea::CArea(CArea* parent) : m_parent(parent)
{
    // An area built without a size starts 40 by 40 at its parent's origin.
    m_rect.Set(0, 0, 40, 40);
    Initialise();
}

// Copies the parent's colours and visibility, so a child built under a hidden parent starts
// hidden; the text colour starts as the foreground colour and the font comes from the cache under
// the current name and size.
void CArea::Initialise()
{
    if (m_parent)
    {
        m_foregroundColour = m_parent->m_foregroundColour;
        m_backgroundColour = m_parent->m_backgroundColour;
        m_visible = m_parent->m_visible;
    }
    else
    {
        m_foregroundColour = kDefaultForeground;
        m_backgroundColour = kDefaultBackground;
        m_visible = true;
    }
    m_textColour = m_foregroundColour;
    m_font = GetFontCache().GetFont(m_fontName, m_fontSize);
}

CArea::~CArea()
{
    // Hiding first invalidates the parent (unless it is being destroyed), releases its focus and
    // hides every child.
    CArea::SetVisible(false);
    m_focusedChild = nullptr;
    // Set before the children go, so their own SetVisible calls skip invalidating this area and
    // releasing its focus, and DeleteChildren skips its final Invalidate.
    m_destroying = true;
    DeleteChildren();
    m_font = nullptr;
    // Takes this area's tick and overlay counts off the holder chain.
    if (m_holder)
    {
        m_holder->LetGo(this);
    }
    if (m_parent)
    {
        // Deleted directly rather than through RemoveChild: the parent must
        // not keep a pointer to what is gone.
        m_parent->Unlink(this);
        // Clearing the dialog through SetModalChild also takes back the tick and overlay it added
        // to the parent chain.
        if (m_parent->m_modalChild == this)
        {
            m_parent->SetModalChild(nullptr);
        }
        if (m_parent->m_focusedChild == this)
        {
            m_parent->m_focusedChild = nullptr;
        }
    }
}

void CArea::Unlink(CArea* child)
{
    // The erase-remove drops every occurrence of the child.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    // A modal dialog stays held; its hold is released only through SetModalChild.
    if (child && child != m_modalChild)
    {
        LetGo(child);
    }
}

void CArea::Hold(CArea* child)
{
    // Holding twice by the same area is a no-op, so counts are never added twice. A child held
    // elsewhere first leaves its old holder, and its counts move here.
    if (child->m_holder == this)
    {
        return;
    }
    if (child->m_holder)
    {
        child->m_holder->LetGo(child);
    }
    child->m_holder = this;
    // Each ancestor on the holder chain gains the child's counts: a child with a ticking count of
    // 2 under a parent under the root adds 2 to both.
    AddTicking(child->m_tickingCount);
    AddOverlays(child->m_overlayCount);
    // A child that was marked before being held still gets painted, because the mark is carried up
    // the new chain.
    if (child->m_paintPending)
    {
        MarkPaintPending();
    }
}

void CArea::LetGo(CArea* child)
{
    // Ignores a child that is held by another area.
    if (!child || child->m_holder != this)
    {
        return;
    }
    child->m_holder = nullptr;
    AddTicking(-child->m_tickingCount);
    AddOverlays(-child->m_overlayCount);
}

void CArea::SetModalChild(CArea* dialog)
{
    if (m_modalChild)
    {
        CArea* old = m_modalChild;
        m_modalChild = nullptr;
        // A dialog that is also in m_children stays held as a child; it is let go only when it is
        // not.
        if (!std::count(m_children.begin(), m_children.end(), old))
        {
            LetGo(old);
        }
        // Every modal dialog adds one tick and one overlay to its owner's chain. The owner then
        // keeps ticking, so it can poll the result, and keeps painting even when nothing below is
        // marked.
        AddTicking(-1);
        AddOverlays(-1);
    }
    m_modalChild = dialog;
    if (dialog)
    {
        // Holding the dialog adds its own counts on top of the one tick and one overlay added
        // next.
        Hold(dialog);
        AddTicking(1);
        AddOverlays(1);
    }
}

void CArea::AddOverlays(int count)
{
    // Counts floating areas and dialogs in this subtree; Paint revisits a subtree only when this
    // is nonzero and something has been drawn.
    for (CArea* area = this; area; area = area->m_holder)
    {
        area->m_overlayCount += count;
    }
}

void CArea::SetStaysOnTop(bool staysOnTop)
{
    if (staysOnTop != m_staysOnTop)
    {
        m_staysOnTop = staysOnTop;
        // Each floating area counts exactly once, because only a change adjusts the count.
        AddOverlays(staysOnTop ? 1 : -1);
    }
}

void CArea::AddTicking(int count)
{
    for (CArea* area = this; area; area = area->m_holder)
    {
        area->m_tickingCount += count;
    }
}

void CArea::MarkPaintPending()
{
    // Up to the root every time: under a dialog the owner's pass ends at
    // the dialog and leaves the marks below it, so a mark found on the way
    // does not mean the rest of the way is marked.
    for (CArea* area = this; area; area = area->m_holder)
    {
        area->m_paintPending = true;
    }
}

void CArea::SetWantsTicks(bool wants)
{
    if (wants != m_wantsTicks)
    {
        m_wantsTicks = wants;
        // Only a change adjusts the count, so repeated calls do not add up.
        AddTicking(wants ? 1 : -1);
    }
}

void CArea::OnTick(float)
{
    // By default an area that asks for ticks gets one and then stops asking.
    SetWantsTicks(false);
}

// ---- Paint pass and tick ----

void CArea::Paint()
{
    // The outermost call is the pass: what the last one drew is forgotten.
    CPaintPass pass;
    // For example, a subtree that holds a floating child but is not marked is skipped while the
    // pass has not drawn anything yet.
    if (!m_paintPending && (m_overlayCount == 0 || !pass.HasDrawn()))
    {
        // Nothing below changed, and it holds no dialog or floating area
        // that what this pass drew could have reached: it stays as it is.
        return;
    }
    // Cleared before anything draws, so a mark made while this subtree paints survives for the
    // next pass.
    m_paintPending = false;
    if (m_modalChild)
    {
        // Whatever this pass drew into the dialog's place (a sibling of its
        // owner reaching into it) goes under it again.
        if (!m_modalChild->m_dirty && pass.HasDrawn() && pass.Covers(m_modalChild->GetScreenRect()))
        {
            m_modalChild->Invalidate();
        }
        // While a dialog is shown only the dialog paints; the owner and its children are left as
        // the dimmed copy that PlaceModal put behind it.
        m_modalChild->Paint();
        return;
    }
    if (m_dirty)
    {
        if (m_visible)
        {
            if (m_layoutPending)
            {
                // Never laid out yet (it kept the size it was built with):
                // what Layout builds is there before the first draw.
                m_layoutPending = false;
                Layout();
            }
            ++s_drawTotal;
            // The total before drawing lets Drawn tell what this Draw recorded.
            const uint64_t firstRecorded = Screen_GetDirtyTotal();
            Draw();
            pass.Drawn(firstRecorded);
        }
        // Also cleared for hidden areas: showing an area invalidates its parent, which marks the
        // area dirty again.
        m_dirty = false;
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        CArea* child = m_children[i];
        // A floating child that is not drawing again was painted over where
        // this pass drew under it (the keyboard over a belt that repainted):
        // it is drawn again to stay on top. Other children stay as they are:
        // most draw over their parent's face without a background of their
        // own (labels, button faces with round corners), and drawn again
        // alone they would thicken.
        if (child->m_staysOnTop && child->m_visible && !child->m_dirty && pass.HasDrawn() &&
            pass.Covers(child->GetScreenRect()))
        {
            child->Invalidate();
        }
        child->Paint();
    }
}

void CArea::Relayout()
{
    // A hidden area only remembers that layout is owed; SetVisible runs it when the area is shown.
    if (!m_visible)
    {
        m_layoutPending = true;
        return;
    }
    m_layoutPending = false;
    Layout();
    Invalidate();
}

void CArea::Tick(float seconds)
{
    // Zero means nothing below wants ticks or holds a dialog, so the whole subtree is skipped.
    if (m_tickingCount <= 0)
    {
        return;
    }
    if (m_modalChild)
    {
        m_modalChild->Tick(seconds);
        // Checked again because the dialog's tick may have changed this area's dialog.
        if (m_modalChild && m_modalChild->GetResult() != 0)
        {
            // Taken off first: the owner may show its next dialog from
            // OnModalClosed, and that one must stay.
            CArea* dialog = m_modalChild;
            SetModalChild(nullptr);
            OnModalClosed(dialog, dialog->GetResult());
            delete dialog;
            // Redraws the owner over the dimmed copy that was left behind the dialog.
            Invalidate();
        }
    }
    if (m_wantsTicks)
    {
        ++s_onTickTotal;
        OnTick(seconds);
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        // Children whose subtree has nothing to tick are skipped.
        if (m_children[i]->m_tickingCount > 0)
        {
            m_children[i]->Tick(seconds);
        }
    }
}

// ---- Event routing ----

void CArea::DispatchMouseDown(const CPoint& point, int button, bool& consumed)
{
    if (!m_visible)
    {
        return;
    }
    // While a dialog is shown, a press outside it only plays the negative sound.
    if (m_modalChild)
    {
        if (m_modalChild->ContainsPoint(point))
        {
            m_modalChild->DispatchMouseDown(point - m_modalChild->GetPosition(), button, consumed);
        }
        else
        {
            PlaySound("negative");
        }
        return;
    }
    const bool moveFocus = GetProgramKind() != kApplicationFitmark;
    // The last child is on top, so children are tried from last to first until one consumes the
    // press. The bounds check covers a handler that removes children and shrinks the list.
    for (size_t i = m_children.size(); i-- > 0 && !consumed;)
    {
        if (i >= m_children.size())
        {
            continue;
        }
        CArea* child = m_children[i];
        if (!child->ContainsPoint(point))
        {
            continue;
        }
        if (moveFocus)
        {
            // Focus moves to every child tried, so with overlapping children that do not consume
            // the press the focus ends on the lowest one under the point.
            SetFocus(child);
        }
        // Child coordinates come from subtracting the child's position, because ContainsPoint
        // works in this area's coordinates.
        child->DispatchMouseDown(point - child->GetPosition(), button, consumed);
    }
    if (!consumed)
    {
        // A press no child consumed clears the focus and goes to this area's own handler.
        SetFocus(nullptr);
        OnMouseDown(point, button, consumed);
    }
}

void CArea::DispatchDoubleClick(const CPoint& point, int button)
{
    if (m_modalChild)
    {
        if (m_modalChild->ContainsPoint(point))
        {
            m_modalChild->DispatchDoubleClick(point - m_modalChild->GetPosition(), button);
        }
        else
        {
            PlaySound("negative");
        }
        return;
    }
    // Only the topmost visible child under the point gets the double click; it has no consumed
    // flag.
    for (size_t i = m_children.size(); i-- > 0;)
    {
        CArea* child = m_children[i];
        if (child->ContainsPoint(point) && child->IsVisible())
        {
            SetFocus(child);
            child->DispatchDoubleClick(point - child->GetPosition(), button);
            return;
        }
    }
    SetFocus(nullptr);
    // The default OnDoubleClick turns this into an ordinary press.
    OnDoubleClick(point, button);
}

void CArea::DispatchMouseMove(const CPoint& point)
{
    if (!m_visible)
    {
        return;
    }
    if (m_modalChild)
    {
        // The dialog gets every move wherever the pointer is, and children without the focus get
        // no moves.
        m_modalChild->DispatchMouseMove(point - m_modalChild->GetPosition());
    }
    else if (m_focusedChild)
    {
        // The focused child captures the pointer.
        m_focusedChild->DispatchMouseMove(point - m_focusedChild->GetPosition());
    }
    else
    {
        OnMouseMove(point);
    }
}

void CArea::DispatchMouseUp(const CPoint& point, bool& consumed)
{
    if (!m_visible)
    {
        return;
    }
    if (m_modalChild)
    {
        m_modalChild->DispatchMouseUp(point - m_modalChild->GetPosition(), consumed);
        return;
    }
    if (m_focusedChild)
    {
        // The release goes to the focused child, the one that took the press, even when the
        // pointer has left it.
        m_focusedChild->DispatchMouseUp(point - m_focusedChild->GetPosition(), consumed);
        return;
    }
    for (size_t i = m_children.size(); i-- > 0 && !consumed;)
    {
        if (i >= m_children.size())
        {
            continue;
        }
        CArea* child = m_children[i];
        if (child->ContainsPoint(point))
        {
            child->DispatchMouseUp(point - child->GetPosition(), consumed);
        }
    }
    if (!consumed)
    {
        OnMouseUp(point, consumed);
    }
}

void CArea::DispatchMouseWheel(const CPoint& point, int step, bool& consumed)
{
    if (!m_visible)
    {
        return;
    }
    if (m_modalChild)
    {
        if (m_modalChild->ContainsPoint(point))
        {
            m_modalChild->DispatchMouseWheel(point - m_modalChild->GetPosition(), step, consumed);
        }
        return;
    }
    // Only the topmost visible child under the point is offered the wheel, then this area if it is
    // still unconsumed.
    for (size_t i = m_children.size(); i-- > 0;)
    {
        CArea* child = m_children[i];
        if (child->ContainsPoint(point) && child->IsVisible())
        {
            child->DispatchMouseWheel(point - child->GetPosition(), step, consumed);
            break;
        }
    }
    if (!consumed)
    {
        OnMouseWheel(point, step, consumed);
    }
}

void CArea::DispatchKeyDown(int key, bool& consumed)
{
    if (m_modalChild)
    {
        m_modalChild->DispatchKeyDown(key, consumed);
        return;
    }
    // Keys do not follow the focus: every visible child is offered them.
    for (size_t i = 0; i < m_children.size() && !consumed; ++i)
    {
        if (m_children[i]->IsVisible())
        {
            m_children[i]->DispatchKeyDown(key, consumed);
        }
    }
    if (!consumed)
    {
        OnKeyDown(key, consumed);
    }
}

void CArea::DispatchKeyUp(int key, bool& consumed)
{
    if (m_modalChild)
    {
        m_modalChild->DispatchKeyUp(key, consumed);
        return;
    }
    for (size_t i = 0; i < m_children.size() && !consumed; ++i)
    {
        if (m_children[i]->IsVisible())
        {
            m_children[i]->DispatchKeyUp(key, consumed);
        }
    }
    if (!consumed)
    {
        OnKeyUp(key, consumed);
    }
}

void CArea::DispatchJoyAxis(int axis, float value)
{
    if (m_modalChild)
    {
        m_modalChild->DispatchJoyAxis(axis, value);
        return;
    }
    // Joystick moves reach this area first and then every child, whether visible or not, with no
    // way to consume them.
    OnJoyAxis(axis, value);
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->DispatchJoyAxis(axis, value);
    }
}

void CArea::BroadcastKeyDown(int key, int modifiers)
{
    CArea* area = this;
    // Broadcast keys go to the innermost dialog and everything under it; the owners' own handlers
    // are not called.
    while (area->m_modalChild)
    {
        area = area->m_modalChild;
    }
    area->OnBroadcastKeyDown(key, modifiers);
    for (size_t i = 0; i < area->m_children.size(); ++i)
    {
        area->m_children[i]->BroadcastKeyDown(key, modifiers);
    }
}

void CArea::BroadcastKeyUp(int key)
{
    CArea* area = this;
    while (area->m_modalChild)
    {
        area = area->m_modalChild;
    }
    area->OnBroadcastKeyUp(key);
    for (size_t i = 0; i < area->m_children.size(); ++i)
    {
        area->m_children[i]->BroadcastKeyUp(key);
    }
}

void CArea::BroadcastCommand(int code, bool& consumed)
{
    if (!m_visible)
    {
        return;
    }
    if (m_modalChild)
    {
        // Unlike keys, a command the dialog does not consume still goes on to the owner's children
        // and then to the owner.
        m_modalChild->BroadcastCommand(code, consumed);
        if (consumed)
        {
            return;
        }
    }
    for (size_t i = 0; i < m_children.size() && !consumed; ++i)
    {
        m_children[i]->BroadcastCommand(code, consumed);
    }
    if (!consumed)
    {
        OnCommand(code, consumed);
    }
}

void CArea::OnDoubleClick(const CPoint& point, int button)
{
    bool consumed = false;
    // What the press handler reports as consumed is dropped.
    OnMouseDown(point, button, consumed);
}

// ---- Colours, visibility, state ----

void CArea::SetForegroundColour(const CRgba& colour)
{
    // A change invalidates this area, and the colour is pushed to every descendant even when this
    // area already had it, overriding the children's own colours.
    if (colour != m_foregroundColour)
    {
        m_foregroundColour = colour;
        Invalidate();
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->SetForegroundColour(colour);
    }
}

void CArea::SetBackgroundColour(const CRgba& colour)
{
    if (colour != m_backgroundColour)
    {
        m_backgroundColour = colour;
        Invalidate();
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->SetBackgroundColour(colour);
    }
}

void CArea::SetTextColour(const CRgba& colour)
{
    if (colour != m_textColour)
    {
        m_textColour = colour;
        Invalidate();
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->SetTextColour(colour);
    }
}

void CArea::SetVisible(bool visible)
{
    const bool changed = visible != m_visible;
    if (changed)
    {
        m_visible = visible;
        // The parent is told only on a change and only when it is not being destroyed; children
        // are forced to this area's visibility on every call.
        if (m_parent && !m_parent->m_destroying)
        {
            m_parent->Invalidate();
            m_parent->ReleaseFocus(this);
        }
    }
    if (m_modalChild)
    {
        m_modalChild->SetVisible(m_visible);
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->SetVisible(m_visible);
    }
    if (changed)
    {
        OnVisibilityChanged();
    }
    // A layout owed while hidden runs as soon as the area is visible.
    if (m_visible && m_layoutPending)
    {
        Relayout();
    }
}

void CArea::SetEnabled(bool enabled)
{
    if (enabled != m_enabled)
    {
        m_enabled = enabled;
        Invalidate();
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        // Every descendant is forced to this area's state.
        m_children[i]->SetEnabled(m_enabled);
    }
}

void CArea::Invalidate()
{
    // Hidden areas never become dirty; a visible one marks its dialog and its whole subtree.
    if (!m_visible)
    {
        return;
    }
    m_dirty = true;
    if (m_modalChild)
    {
        m_modalChild->Invalidate();
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->Invalidate();
    }
}

void CArea::SetFontName(const std::string& name)
{
    if (name != m_fontName)
    {
        m_fontName = name;
        m_font = GetFontCache().GetFont(m_fontName, m_fontSize);
    }
}

void CArea::SetFontSize(int32_t size)
{
    if (size != m_fontSize)
    {
        m_fontSize = size;
        m_font = GetFontCache().GetFont(m_fontName, m_fontSize);
        Invalidate();
    }
}

void CArea::Draw()
{
    // By default the whole area is filled with the background colour.
    Screen_FillRect(GetScreenRect(), m_backgroundColour);
}

CRect CArea::GetContentRect() const
{
    CRect rect = GetLocalRect();
    rect.Shrink(4);
    return rect;
}

// ---- Geometry ----

void CArea::SetX(int32_t x)
{
    // Layout runs only on a real change: SetX(-20) on an area already at 0 clamps to 0 and does
    // nothing.
    x = ClampCoordinate(x);
    if (x != m_rect.GetX())
    {
        m_rect.SetX(x);
        Relayout();
        Invalidate();
    }
}

void CArea::SetY(int32_t y)
{
    y = ClampCoordinate(y);
    if (y != m_rect.GetY())
    {
        m_rect.Set(m_rect.GetX(), y, m_rect.GetWidth(), m_rect.GetHeight());
        Relayout();
        Invalidate();
    }
}

void CArea::SetWidth(int32_t width)
{
    // A negative width clamps to 0.
    width = ClampCoordinate(width);
    if (width != m_rect.GetWidth())
    {
        m_rect.Set(m_rect.GetX(), m_rect.GetY(), width, m_rect.GetHeight());
        Relayout();
        Invalidate();
    }
}

void CArea::SetHeight(int32_t height)
{
    height = ClampCoordinate(height);
    if (height != m_rect.GetHeight())
    {
        m_rect.Set(m_rect.GetX(), m_rect.GetY(), m_rect.GetWidth(), height);
        Relayout();
        Invalidate();
    }
}

CRect CArea::GetRect() const
{
    CRect rect;
    rect.SetPosition(m_rect.GetPosition());
    rect.SetWidth(m_rect.GetWidth());
    rect.SetHeight(m_rect.GetHeight());
    return rect;
}

CRect CArea::GetLocalRect() const
{
    CRect rect;
    rect.SetWidth(m_rect.GetWidth());
    rect.SetHeight(m_rect.GetHeight());
    return rect;
}

CRect CArea::GetScreenRect() const
{
    CRect rect;
    rect.Set(0, 0, m_rect.GetWidth(), m_rect.GetHeight());
    // The same size, placed at the screen position ToScreen finds.
    rect.SetPosition(ToScreen(CPoint(0, 0)));
    return rect;
}

CPoint CArea::ToScreen(const CPoint& point) const
{
    CPoint screen = point;
    // Adds the position of this area and of every parent: the point (2,3) in an area at (10,5)
    // inside a parent at (100,50) under a root at (0,0) becomes (112,58).
    for (const CArea* area = this; area; area = area->m_parent)
    {
        screen += area->m_rect.GetPosition();
    }
    return screen;
}

bool CArea::ContainsPoint(const CPoint& point) const
{
    // Takes a point in the parent's coordinates, because the rectangle's position is relative to
    // the parent.
    return GetRect().Contains(point);
}

void CArea::SetRect(const CRect& rect)
{
    // An unchanged rectangle causes no layout, no invalidation and no placing of the dialog.
    if (rect != GetRect())
    {
        ApplyRect(rect);
    }
}

void CArea::ApplyRect(const CRect& rect)
{
    m_rect.Set(rect.GetX(), rect.GetY(), rect.GetWidth(), rect.GetHeight());
    Relayout();
    Invalidate();
    // A shown dialog is centred or resized again to match the new size.
    PlaceModal();
}

void CArea::FitAspect(float ratio)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // A zero width leaves the area as it is and avoids dividing by zero.
    if (width == 0)
    {
        return;
    }
    const float current = static_cast<float>(height) / static_cast<float>(width);
    // The ratio is height over width. A 200x100 area has 0.5: a ratio of 1 sets the width to
    // 200*0.5/1 = 100, and 0.25 sets the height to 100*0.25/0.5 = 50.
    if (ratio > current)
    {
        SetWidth(static_cast<int32_t>(static_cast<float>(width) * current / ratio));
    }
    else if (ratio < current)
    {
        SetHeight(static_cast<int32_t>(static_cast<float>(height) * ratio / current));
    }
}

// ---- Children ----

void CArea::AddChild(CArea* child, bool hidden)
{
    if (!child)
    {
        return;
    }
    m_children.push_back(child);
    // The parent owns the child from here: its destructor or RemoveChild deletes it.
    Hold(child);
    if (hidden)
    {
        child->SetVisible(false);
    }
    // Called whether or not the child was hidden.
    child->OnVisibilityChanged();
}

void CArea::RemoveChild(CArea* child)
{
    if (child && child == m_focusedChild)
    {
        SetFocus(nullptr);
    }
    // Focus is cleared and the child unlinked before it is deleted, so its destructor finds
    // nothing left to undo here.
    Unlink(child);
    if (child && child == m_modalChild)
    {
        SetModalChild(nullptr);
    }
    delete child;
    Invalidate();
}

void CArea::ReplaceChild(int index, CArea* child)
{
    if (!child)
    {
        return;
    }
    // With an index out of range nothing is replaced and the new child is neither added nor held,
    // so the caller keeps it.
    if (index >= 0 && index < GetChildCount())
    {
        CArea* old = m_children[index];
        if (old && old == m_focusedChild)
        {
            SetFocus(nullptr);
        }
        m_children[index] = child;
        // A modal dialog keeps its hold; SetModalChild alone releases it.
        if (old != child && old != m_modalChild)
        {
            LetGo(old);
        }
        Hold(child);
        // Any other occurrence goes too, so the list never names what is
        // deleted.
        for (size_t i = 0; i < m_children.size();)
        {
            if (m_children[i] == old && static_cast<int>(i) != index)
            {
                m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
        delete old;
    }
    Invalidate();
}

void CArea::DeleteChildren()
{
    // The dialog is deleted without OnModalClosed, and the children go from last to first, each
    // unlinked before it is deleted.
    SetFocus(nullptr);
    if (m_modalChild)
    {
        CArea* dialog = m_modalChild;
        SetModalChild(nullptr);
        delete dialog;
    }
    while (!m_children.empty())
    {
        CArea* child = m_children.back();
        Unlink(child);
        delete child;
    }
    // While this area is being destroyed nothing is invalidated.
    if (!m_destroying)
    {
        Invalidate();
    }
}

CArea* CArea::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
    {
        return nullptr;
    }
    return m_children[index];
}

int CArea::IndexOfChild(const CArea* child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        if (m_children[i] == child)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CArea::GetIndex() const
{
    // An area without a parent reports 0.
    return m_parent ? m_parent->IndexOfChild(this) : 0;
}

CArea* CArea::GetChildAt(const CPoint& point)
{
    // Returns the first child in list order, not the topmost, whose rectangle holds the point; the
    // point is in this area's coordinates.
    for (CArea* child : m_children)
    {
        if (child->ContainsPoint(point))
        {
            return child;
        }
    }
    return this;
}

void CArea::ArrangeEvenly(const std::vector<CArea*>& areas, const CRect& rect, uint32_t gap, bool horizontal)
{
    // Returns without placing anything unless the width is below kMaxCoordinate and the height is
    // above 5.
    if (!(rect.GetWidth() < kMaxCoordinate && rect.GetHeight() > 5))
    {
        return;
    }
    const size_t count = areas.size();
    if (count == 0)
    {
        return;
    }
    if (count == 1)
    {
        if (areas[0])
        {
            areas[0]->SetRect(rect);
        }
        return;
    }
    const int64_t start = horizontal ? rect.GetX() : rect.GetY();
    const int64_t length = horizontal ? rect.GetWidth() : rect.GetHeight();
    // Less room than the gaps take leaves every place empty rather than
    // wrapping the unsigned size around.
    const int64_t gaps = static_cast<int64_t>(gap) * static_cast<int64_t>(count - 1);
    // With x 0, width 100, gap 10 and three areas: the gaps take 20, and each place is (100-20)/3
    // = 26 wide.
    const int64_t size = length > gaps ? (length - gaps) / static_cast<int64_t>(count) : 0;
    std::vector<int64_t> begin(count, start);
    std::vector<int64_t> extent(count, size);
    // The last place is pinned flush with the end, here at 100-26 = 74.
    begin[count - 1] = start + length - size;
    for (size_t i = 1; i + 1 < count; ++i)
    {
        // The middle places share what is left between the first and the last: area 1 begins at 36
        // and gets 74-26-2*10 = 28, ending 10 before 74. With two areas this loop does not run.
        begin[i] = begin[i - 1] + extent[i - 1] + gap;
        const int64_t rest = begin[count - 1] - (begin[i - 1] + extent[i - 1]) -
                             static_cast<int64_t>(count - i) * static_cast<int64_t>(gap);
        extent[i] = rest > 0 ? rest / static_cast<int64_t>(count - i - 1) : 0;
    }
    for (size_t i = 0; i < count; ++i)
    {
        // A null entry is skipped but still takes its place.
        if (!areas[i])
        {
            continue;
        }
        CRect place;
        if (horizontal)
        {
            place.SetPosition(CPoint(static_cast<int32_t>(begin[i]), rect.GetY()));
            place.SetWidth(static_cast<int32_t>(extent[i]));
            place.SetHeight(rect.GetHeight());
        }
        else
        {
            place.SetPosition(CPoint(rect.GetX(), static_cast<int32_t>(begin[i])));
            place.SetWidth(rect.GetWidth());
            place.SetHeight(static_cast<int32_t>(extent[i]));
        }
        areas[i]->SetRect(place);
    }
}

// ---- Modal children and focus ----

void CArea::ShowModal(CArea* dialog, bool fill)
{
    if (!dialog)
    {
        return;
    }
    // A dialog already shown is closed through OnModalClosed and deleted before the new one is
    // shown.
    if (m_modalChild)
    {
        CArea* old = m_modalChild;
        SetModalChild(nullptr);
        OnModalClosed(old, old->GetResult());
        delete old;
    }
    SetModalChild(dialog);
    // Set before PlaceModal, which decides between filling and centring from it.
    m_fillsModal = fill;
    SetFocus(nullptr);
    PlaceModal();
    dialog->OnVisibilityChanged();
}

void CArea::PlaceModal()
{
    if (!m_modalChild)
    {
        return;
    }
    if (m_fillsModal)
    {
        // A filling dialog takes the owner's whole area, and nothing is dimmed.
        m_modalChild->SetRect(GetLocalRect());
        return;
    }
    {
        // What lies behind the dialog stays on the screen, dimmed, until it
        // closes: the paint pass paints only the dialog meanwhile.
        CSurface dimmed(static_cast<uint32_t>(std::max(GetWidth(), 0)),
                        static_cast<uint32_t>(std::max(GetHeight(), 0)));
        GrabScreen(GetLocalRect(), dimmed.Get());
        dimmed.ScaleBrightness(0.5f);
        // The owner's current screen is copied, halved in brightness and put back.
        BlitSurface(CPoint(0, 0), dimmed.Get());
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // With an 800x300 owner and a 700x300 dialog: x = 400-350 = 50, the height is cut to 300-20 =
    // 280, and y = 150-140 = 10. A dialog wider than its owner clamps to x 0.
    m_modalChild->SetX(width / 2 - m_modalChild->GetWidth() / 2);
    if (height >= 20 && height - 20 < m_modalChild->GetHeight())
    {
        m_modalChild->SetHeight(height - 20);
    }
    m_modalChild->SetY(height / 2 - m_modalChild->GetHeight() / 2);
    CRect frame = m_modalChild->GetRect();
    CRgba outline;
    outline.Scaled(m_modalChild->GetForegroundColour(), 0.6f);
    // Five frames, each one pixel further out: three in the dialog's background, then two in its
    // foreground scaled by 0.6.
    for (int i = 0; i < 5; ++i)
    {
        frame.Grow(1);
        DrawFrame(frame, i < 3 ? m_modalChild->GetBackgroundColour() : outline);
    }
}

void CArea::SetFocus(CArea* child)
{
    if (child == m_focusedChild)
    {
        return;
    }
    // Old and new focus holders are redrawn only when they show focus.
    if (m_focusedChild && m_focusedChild->m_showsFocus)
    {
        m_focusedChild->Invalidate();
    }
    m_focusedChild = child;
    if (m_focusedChild && m_focusedChild->m_showsFocus)
    {
        m_focusedChild->Invalidate();
    }
    OnFocusChanged();
}

void CArea::ReleaseFocus(CArea* child)
{
    // Does nothing unless this child holds the focus.
    if (child == m_focusedChild && child)
    {
        SetFocus(nullptr);
    }
}

bool CArea::IsCtrlDown()
{
    return Screen_IsCtrlDown();
}

bool CArea::IsShiftDown()
{
    return Screen_IsShiftDown();
}

bool CArea::IsAltDown()
{
    return Screen_IsAltDown();
}

bool CArea::IsKeyRepeat()
{
    return Screen_IsKeyRepeat();
}

void CArea::RequestQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Only posts SDL_QUIT to SDL's event queue; nothing is closed here.
    SDL_PushEvent(&quit);
}

void CArea::PassDoubleClickToParent(const CPoint& point, int button)
{
    if (m_parent)
    {
        // The point is moved into the parent's coordinates by adding this area's position.
        m_parent->OnDoubleClick(point + GetPosition(), button);
    }
}

void CArea::PassMouseMoveToParent(const CPoint& point)
{
    if (m_parent)
    {
        m_parent->OnMouseMove(point + GetPosition());
    }
}

// ---- Drawing ----

const CArea* CArea::GetRoot() const
{
    const CArea* area = this;
    // Follows parents, not holders.
    while (area->m_parent)
    {
        area = area->m_parent;
    }
    return area;
}

void CArea::DrawTextWithFont(TTF_Font* font, const std::string& text, const CRgba& colour,
                             const CPoint& point, int horizontalAlignment, int verticalAlignment,
                             bool horizontal)
{
    Screen_DrawText(font, text, colour, ToScreen(point), horizontalAlignment, verticalAlignment, horizontal);
}

void CArea::DrawText(const std::string& text, const CPoint& point, int horizontalAlignment,
                     int verticalAlignment, bool horizontal)
{
    // Empty text draws nothing.
    if (text.empty())
    {
        return;
    }
    DrawTextWithFont(m_font, text, m_textColour, point, horizontalAlignment, verticalAlignment, horizontal);
}

void CArea::DrawFrame(const CRect& rect, const CRgba& colour)
{
    // Local rectangles are moved to the screen by this area's screen origin.
    Screen_DrawRect(rect + ToScreen(CPoint(0, 0)), colour);
}

void CArea::DrawLine(const CPoint& from, const CPoint& to, const CRgba& colour)
{
    Screen_DrawLine(ToScreen(from), ToScreen(to), colour);
}

void CArea::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CRgba& colour)
{
    DrawLine(CPoint(x1, y1), CPoint(x2, y2), colour);
}

void CArea::DrawShade(const CRect& rect, bool lines)
{
    // The shade always uses the root's background colour.
    Screen_FillPattern(rect + ToScreen(CPoint(0, 0)), GetRoot()->m_backgroundColour, lines);
}

void CArea::FillRect(const CRect& rect, const CRgba& colour)
{
    Screen_FillRect(rect + ToScreen(CPoint(0, 0)), colour);
}

void CArea::Clear(const CRgba& colour)
{
    FillRect(GetLocalRect(), colour);
}

void CArea::DrawImage(const CPoint& point, const CKelmarImage& image)
{
    if (image.IsEmpty())
    {
        return;
    }
    Screen_DrawImage(ToScreen(point), image);
}

void CArea::DrawImageOverColour(const CPoint& point, const CKelmarImage& image, const CRgba& colour)
{
    if (image.IsEmpty())
    {
        return;
    }
    Screen_DrawImageOverColour(ToScreen(point), image, colour);
}

void CArea::DrawRowsOverColour(const CPoint& point, int width, int height,
                               const std::function<bool(int, uint32_t*)>& rows, const CRgba& colour)
{
    Screen_DrawRowsOverColour(ToScreen(point), width, height, rows, colour);
}

void CArea::DrawImageAtOrigin(const CKelmarImage& image)
{
    DrawImage(CPoint(0, 0), image);
}

void CArea::DrawImageAtRect(const CRect& rect, const CKelmarImage& image)
{
    DrawImage(rect.GetPosition(), image);
}

void CArea::DrawImageScaled(const CKelmarImage& image)
{
    // The image is scaled to the area's own size and drawn at its origin.
    CKelmarImage scaled(GetLocalRect());
    scaled.ScaleFrom(image, false);
    DrawImage(CPoint(0, 0), scaled);
}

void CArea::DrawImageClipped(const CPoint& point, const CKelmarImage& image, const CRect& rect)
{
    CKelmarImage clipped(rect);
    // The image is pasted into a canvas the size of rect, offset by point minus the rect's
    // position, and that canvas is drawn at the rect's position.
    clipped.Paste(point - rect.GetPosition(), image, false);
    DrawImage(rect.GetPosition(), clipped);
}

void CArea::BlitSurface(const CPoint& point, SDL_Surface* surface)
{
    Screen_BlitSurfaceAt(ToScreen(point), surface);
}

void CArea::BlitSurfaceAtRect(const CRect& rect, SDL_Surface* surface)
{
    BlitSurface(rect.GetPosition(), surface);
}

void CArea::GrabScreen(const CRect& rect, SDL_Surface* surface)
{
    Screen_CopyToSurface(rect + ToScreen(CPoint(0, 0)), surface);
}

CRect CArea::MeasureText(const std::string& text) const
{
    // Measured with this area's current font.
    return Screen_TextRect(m_font, text);
}

void CArea::GetTextSize(const std::string& text, int& width, int& height) const
{
    Screen_MeasureText(m_font, text, width, height);
}
