#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CEdit;
class CViewButton;

// The kinds of the numeric keypad: each sets the caption and the longest
// entry. Any other value is the IP address entry.
enum KeypadKind
{
    kKeypadEditPort = 1,
    kKeypadEnterPassword = 2,
    kKeypadSetPassword = 3,
    kKeypadConfirmPassword = 4,
    kKeypadEnterPasswordToExit = 5,
    kKeypadEditUniverse = 6,
    kKeypadEditIp = 7,
};

// A modal calculator-style keypad: an entry line, ten digits, a point,
// "BACKSPACE", "Ok" and "Cancel". It is its own keyboard, so it asks for no
// on-screen keyboard. The owner may set a greatest value: "Ok" stays
// disabled while the entry is above it (or is 0 when zero is refused), but
// the entry stays editable, so an out-of-range number is never returned.
class CDialogKeypad : public CArea
{
public:
    CDialogKeypad(CArea* parent, int kind);
    ~CDialogKeypad() override;

    void SetValue(uint32_t value);
    void SetText(const std::string& text);
    // The entry read as "%u" reads it: 0 without a leading number.
    uint32_t GetValue() const;
    std::string GetText() const;
    // Refuses entries above the maximum (and 0 when zero is not allowed).
    void SetMaximum(uint32_t maximum, bool allowZero = true);

    int GetKind() const { return m_kind; }
    size_t GetMaxLength() const { return m_maxLength; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CEdit* GetEntry() const { return m_entry; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    CViewButton* GetBackspaceButton() const { return m_backspace; }
    CViewButton* GetPointButton() const { return m_point; }
    CViewButton* GetDigitButton(int digit) const;

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    void OnButton(CAreaButton* button);
    void UpdateButtons();
    CAreaButton* ButtonForKey(int key) const;
    bool IsPasswordKind() const;
    bool IsInRange() const;

    int m_kind;
    CCaptionBar* m_caption = nullptr;
    CViewButton* m_cancel = nullptr;
    CViewButton* m_ok = nullptr;
    CEdit* m_entry = nullptr;
    std::vector<CViewButton*> m_digits;
    CViewButton* m_backspace = nullptr;
    CViewButton* m_point = nullptr;
    std::string m_text;
    size_t m_maxLength = 15;
    bool m_hasMaximum = false;
    uint32_t m_maximum = 0;
    bool m_allowZero = true;
};
