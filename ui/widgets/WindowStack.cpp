/*
 * Keeps the visited view ids on a deque whose back is the current view, and calls the host's
 * ShowWindow after each change of the top. Navigate, reached from views through OnNavigate, pops
 * for the home id and pushes anything else.
 */
#include "ui/widgets/WindowStack.h"

#include "ui/widgets/Window.h"

#include <algorithm>

CWindowStack::CWindowStack(CArea* parent) : CArea(parent)
{
    SetName("CWindowStack");
}

int32_t CWindowStack::GetCurrent() const
{
    return m_stack.empty() ? kHome : m_stack.back();
}

void CWindowStack::Push(int32_t window)
{
    if (window == GetCurrent())
    {
        return;
    }
    m_stack.push_back(window);
    // The 65th id drops the oldest from the front, so the current view stays on top.
    if (m_stack.size() > kMaxDepth)
    {
        m_stack.pop_front();
    }
    ShowWindow();
}

bool CWindowStack::Holds(int32_t window) const
{
    return std::find(m_stack.begin(), m_stack.end(), window) != m_stack.end();
}

void CWindowStack::Pop()
{
    if (m_stack.empty())
    {
        return;
    }
    m_stack.pop_back();
    ShowWindow();
}

void CWindowStack::Reset(int32_t window)
{
    // This also returns when the target is already on top, keeping the history below it.
    if (window == GetCurrent())
    {
        return;
    }
    m_stack.clear();
    if (window == kHome)
    {
        // Push adds nothing for home on an empty stack, yet the top changed:
        // the host must show the home view.
        ShowWindow();
        return;
    }
    Push(window);
}

void CWindowStack::Navigate(CWindow* window)
{
    if (!window)
    {
        return;
    }
    if (window->GetTargetWindow() == kHome)
    {
        Pop();
    }
    else
    {
        Push(window->GetTargetWindow());
    }
}

void CWindowStack::OnNavigate(void* context, CWindow* window)
{
    static_cast<CWindowStack*>(context)->Navigate(window);
}
