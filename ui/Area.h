/*
 * Base class for areas: a rectangle, a parent pointer and child pointers, with copying deleted and
 * virtual tick, paint and layout hooks for subclasses.
 */
#pragma once

#include "ui/Rect.h"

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
    void DispatchJoyAxis(int axis, float value);

protected:
    CArea* m_parent;
    CRect m_rect;
    std::vector<CArea*> m_children;
};
