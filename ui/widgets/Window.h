#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>

// One of the main screen's central views. A view asks to go to another one,
// or back, by naming a window id; the display area that hosts the views
// hears of it through the navigate callback.
class CWindow : public CArea
{
public:
    typedef void (*NavigateCallback)(void* context, CWindow* window);

    // The home view (the status view); as a target it means going back.
    static constexpr int32_t kWindowBack = 13;

    CWindow(CArea* parent, int32_t width, int32_t height);

    // Counts as set when the context is.
    void SetNavigateCallback(void* context, NavigateCallback function);
    int32_t GetTargetWindow() const { return m_targetWindow; }
    // Stores the target, then tells the host.
    void NavigateTo(int32_t window);

private:
    void* m_navigateContext = nullptr;
    NavigateCallback m_navigateFunction = nullptr;
    int32_t m_targetWindow = kWindowBack;
};
