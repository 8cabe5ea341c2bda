/*
 * Lets a view ask its host to switch views by storing a target id and calling the navigate
 * callback.
 */
#include "ui/widgets/Window.h"

CWindow::CWindow(CArea* parent, int32_t width, int32_t height) : CArea(parent, width, height)
{
    SetName("CWindow");
}

void CWindow::SetNavigateCallback(void* context, NavigateCallback function)
{
    m_navigateContext = context;
    m_navigateFunction = function;
}

void CWindow::NavigateTo(int32_t window)
{
    // The target is stored first so the callback can read it through GetTargetWindow.
    m_targetWindow = window;
    if (m_navigateContext && m_navigateFunction)
    {
        m_navigateFunction(m_navigateContext, this);
    }
}
