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
    if (rect == m_rect)
    {
        return;
    }
    m_rect = rect;
    Invalidate();
    Layout();
}

void CArea::InvalidateTree()
{
    Invalidate();
    for (CArea* child : m_children)
    {
        child->InvalidateTree();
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

void CArea::DispatchJoyAxis(int, float) {}
