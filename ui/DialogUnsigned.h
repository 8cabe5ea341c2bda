#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>
#include <string>

class CAreaButton;
class CCaptionBar;
class CDipswitch;
class CLabel;
class CUpDownSingle;
class CUpDownTriple;
class CViewButton;

// A whole number entered with an up/down counter, optional DIP levers and
// the keyboard: the window of the DMX address dialog with a caption and a
// range its owner sets.
class CDialogUnsigned : public CArea
{
public:
    CDialogUnsigned(CArea* parent, bool dipswitch);
    ~CDialogUnsigned() override;

    void SetCaption(const std::string& text);
    void SetMinimum(uint32_t minimum);
    void SetMaximum(uint32_t maximum);
    void SetValue(uint32_t value);
    uint32_t GetValue() const;

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CDipswitch* GetDipswitch() const { return m_dipswitch; }
    CUpDownTriple* GetValueControl() const { return m_control; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnControlChanged(void* context, CUpDownSingle* control);
    static void OnDipChanged(void* context, CDipswitch* dipswitch);
    static void OnButtonClick(void* context, CAreaButton* button);
    void OnControl(CArea* widget);
    void SyncDipswitch();

    int m_digits = 0;
    CCaptionBar* m_caption = nullptr;
    CDipswitch* m_dipswitch = nullptr;
    CLabel* m_dipLabel = nullptr;
    CUpDownTriple* m_control = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
};
