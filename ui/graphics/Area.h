#pragma once

#include "util/Rect.h"

#include <vector>

// Base of every widget, view and dialog.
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
    // Marks the area to be drawn again in the next paint pass.
    void Invalidate() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    // The area and every area below it; after the screen was set up anew.
    void InvalidateTree();
    void DispatchJoyAxis(int axis, float value);

protected:
    CArea* m_parent;
    CRect m_rect;
    std::vector<CArea*> m_children;
    // Set until the area has drawn itself; a paint pass draws only what is
    // dirty, so an interface at rest draws nothing.
    bool m_dirty = true;
};
