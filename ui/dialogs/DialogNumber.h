#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>

class CAreaButton;
class CCaptionBar;
class CDipswitch;
class CLabel;
class CUpDownSingle;
class CUpDownTriple;
class CViewButton;

// The window a whole number is entered in: a caption, an up/down counter
// with steps of 1, 10 and 100 (1 to 512 until the dialog sets another
// range), ten DIP levers with their label when asked for, "Ok" and
// "Cancel". Return and Escape work the buttons and typed digits make
// numbers of up to three digits; what the counter, the levers, the arrow
// keys and a typed number change is the derived dialog's.
class CDialogNumber : public CArea
{
public:
    ~CDialogNumber() override;

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CDipswitch* GetDipswitch() const { return m_dipswitch; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

protected:
    CDialogNumber(CArea* parent, bool dipswitch);

    // The counter or the levers moved.
    virtual void OnControl(CArea* widget) = 0;
    // The up (+1) or down (-1) arrow key.
    virtual void OnStep(int direction) = 0;
    // A number typed so far, before any limit.
    virtual void OnTyped(uint32_t value) = 0;

    CCaptionBar* m_caption = nullptr;
    CDipswitch* m_dipswitch = nullptr;
    CLabel* m_dipLabel = nullptr;
    CUpDownTriple* m_control = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;

private:
    static void OnControlChanged(void* context, CUpDownSingle* control);
    static void OnDipChanged(void* context, CDipswitch* dipswitch);
    static void OnButtonClick(void* context, CAreaButton* button);

    int m_digits = 0;
};
