#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>

class CAreaButton;
class CGroupCounter;
class CViewButton;

// A number picker for touch use: a counter (1 to 512, wrapping) with an
// auto-repeating arrow button above and below it stepping by 1 (or left and
// right of it with arrows 1). Every button press, auto-repeats included,
// calls the change callback; the single control's own buttons also call the
// step callback (direction 0 for +1, 1 for -1). Both callbacks share one
// context and count as set when their function is.
class CUpDownSingle : public CArea
{
public:
    typedef void (*ChangeCallback)(void* context, CUpDownSingle* control);
    typedef void (*StepCallback)(void* context, CUpDownSingle* control, int direction);

    // arrows 1: left/right, 120 x 40; anything else up/down, 40 x 120.
    CUpDownSingle(CArea* parent, int32_t arrows);

    // n single steps (wrapping), then the change callback, also for n = 0;
    // a disabled control ignores it.
    virtual void Step(int32_t steps);
    // What a press of one of the control's buttons does.
    virtual void OnButton(CAreaButton* button);
    // Enables the buttons as the kind of control wants.
    virtual void UpdateButtons();

    uint32_t GetValue() const;
    // Limited to the maximum; no callback.
    void SetValue(uint32_t value);
    uint32_t GetMinimum() const;
    uint32_t GetMaximum() const;
    void SetMinimum(uint32_t minimum);
    void SetMaximum(uint32_t maximum);
    // From now on the control no longer decides itself which of its two
    // buttons are enabled.
    void SetIncrementEnabled(bool enabled);
    void SetDecrementEnabled(bool enabled);
    void SetCallback(void* context, ChangeCallback function);
    void SetStepCallback(void* context, StepCallback function);
    // A press and release of the button: the same as a touch.
    void ClickUp();
    void ClickDown();

    CGroupCounter* GetCounter() const { return m_counter; }
    CViewButton* GetIncrementButton() const { return m_increment; }
    CViewButton* GetDecrementButton() const { return m_decrement; }

    void Layout() override;

protected:
    // A tinted glyph arrow, text hidden, auto-repeating, reporting to
    // OnButton.
    CViewButton* CreateButton(const char* glyph);
    void CallChange();

    CGroupCounter* m_counter = nullptr;
    CViewButton* m_increment = nullptr;
    CViewButton* m_decrement = nullptr;
    bool m_automatic = true;
    bool m_incrementEnabled = true;
    bool m_decrementEnabled = true;
    ChangeCallback m_changeFunction = nullptr;
    StepCallback m_stepFunction = nullptr;
    void* m_context = nullptr;
    int32_t m_arrows;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
};
