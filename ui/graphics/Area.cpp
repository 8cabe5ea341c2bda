#include "ui/graphics/Area.h"

#include <algorithm>

CArea::CArea(CArea* parent) : m_parent(parent)
{
    if (m_parent)
    {
        m_parent->m_children.push_back(this);
    }
}

CArea::~CArea()
{
    // Children unhook themselves from us as they go.
    while (!m_children.empty())
    {
        delete m_children.back();
    }
    if (m_parent)
    {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void CArea::SetRect(const CRect& rect)
{
    if (rect != m_rect)
    {
        ApplyRect(rect);
    }
}

void CArea::ApplyRect(const CRect& rect)
{
    m_rect = rect;
    Layout();
    Invalidate();
}

void CArea::Invalidate()
{
    m_dirty = true;
    for (CArea* child : m_children)
    {
        child->Invalidate();
    }
}

void CArea::Tick(float seconds)
{
    for (CArea* child : m_children)
    {
        child->Tick(seconds);
    }
}

void CArea::Paint()
{
    for (CArea* child : m_children)
    {
        child->Paint();
    }
}

void CArea::DispatchMouseDown(const CPoint&, int, bool&) {}

void CArea::DispatchMouseMove(const CPoint&) {}

void CArea::DispatchMouseUp(const CPoint&, bool&) {}

void CArea::DispatchMouseWheel(const CPoint&, int, bool&) {}

void CArea::DispatchDoubleClick(const CPoint&, int) {}

void CArea::DispatchKeyDown(int, bool&) {}

void CArea::DispatchKeyUp(int, bool&) {}

void CArea::BroadcastKeyDown(int key, int modifiers)
{
    for (CArea* child : m_children)
    {
        child->BroadcastKeyDown(key, modifiers);
    }
}

void CArea::BroadcastKeyUp(int key)
{
    for (CArea* child : m_children)
    {
        child->BroadcastKeyUp(key);
    }
}

void CArea::BroadcastCommand(int code, bool& consumed)
{
    for (CArea* child : m_children)
    {
        if (consumed)
        {
            return;
        }
        child->BroadcastCommand(code, consumed);
    }
}

void CArea::DispatchJoyAxis(int axis, float value)
{
    for (CArea* child : m_children)
    {
        child->DispatchJoyAxis(axis, value);
    }
}
