#pragma once

#include "ui/dialogs/DialogNumber.h"

#include <cstdint>
#include <string>

// A whole number entered with an up/down counter, optional DIP levers and
// the keyboard: the window of the DMX address dialog with a caption and a
// range its owner sets.
class CDialogUnsigned : public CDialogNumber
{
public:
    CDialogUnsigned(CArea* parent, bool dipswitch);
    ~CDialogUnsigned() override;

    void SetCaption(const std::string& text);
    void SetMinimum(uint32_t minimum);
    void SetMaximum(uint32_t maximum);
    void SetValue(uint32_t value);
    uint32_t GetValue() const;

    CUpDownTriple* GetValueControl() const { return m_control; }

protected:
    void OnControl(CArea* widget) override;
    // The counter's own steps, wrapping at the ends.
    void OnStep(int direction) override;
    // The counter holds a typed number to the owner's maximum.
    void OnTyped(uint32_t value) override;

private:
    void SyncDipswitch();
};
