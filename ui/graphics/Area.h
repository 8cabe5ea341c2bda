#pragma once

#include "util/Point.h"
#include "util/Rect.h"

#include <vector>

// Base of every widget, view and dialog. The entry points below are what the
// screen's event loop calls on the root area; the widget base gives them
// their routing through the tree. Here an area keeps its rectangle, its
// children and a dirty flag, and paints what is dirty.
class CArea
{
public:
    explicit CArea(CArea* parent);
    virtual ~CArea();
    CArea(const CArea&) = delete;
    CArea& operator=(const CArea&) = delete;

    void SetRect(const CRect& rect);
    const CRect& GetRect() const { return m_rect; }
    virtual void Tick(float seconds);
    virtual void Paint();
    virtual void Layout() {}
    // Marks the area and every area below it to be drawn again in the next
    // paint pass.
    virtual void Invalidate();
    bool IsDirty() const { return m_dirty; }

    // What the event loop hands the root. Points are in the area's own
    // coordinates; buttons 0 left, 1 right, 2 middle; wheel steps +1 up and
    // -1 down; keys are characters of the key translation or SDL keys.
    virtual void DispatchMouseDown(const CPoint& point, int button, bool& consumed);
    virtual void DispatchMouseMove(const CPoint& point);
    virtual void DispatchMouseUp(const CPoint& point, bool& consumed);
    virtual void DispatchMouseWheel(const CPoint& point, int step, bool& consumed);
    virtual void DispatchDoubleClick(const CPoint& point, int button);
    virtual void DispatchKeyDown(int key, bool& consumed);
    virtual void DispatchKeyUp(int key, bool& consumed);
    virtual void BroadcastKeyDown(int key, int modifiers);
    virtual void BroadcastKeyUp(int key);
    // A user event's code (cut, copy, paste, undo, ...) offered to the tree.
    virtual void BroadcastCommand(int code, bool& consumed);
    // Axis 0 or 1, -1..1.
    virtual void DispatchJoyAxis(int axis, float value);
    // Takes the rectangle, lays out and invalidates even when it is the
    // current one (the screen size was applied again).
    virtual void ApplyRect(const CRect& rect);

protected:
    CArea* m_parent;
    CRect m_rect;
    std::vector<CArea*> m_children;
    // Set until the area has drawn itself; a paint pass draws only what is
    // dirty, so an interface at rest draws nothing.
    bool m_dirty = true;
};
