#pragma once

#include "ui/widgets/AreaButton.h"

#include <cstdint>

class CCaptionBar;
class CDipswitch;
class CLabel;
class CUpDownTriple;

// The key handling every Ok/Cancel dialog shares: Return works "Ok", Escape
// works "Cancel", pressed on key down and let go on key up, so that the
// button shows held while the key is.
namespace DialogFrame
{
const int kKeyReturn = 13;
const int kKeyEscape = 27;
// The arrow keys, which each dialog steps its own control with.
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyRight = 275;
const int kKeyLeft = 276;

// Presses "Ok" on Return and "Cancel" on Escape; true when the key was one of them.
inline bool PressOkCancel(int key, CAreaButton* ok, CAreaButton* cancel)
{
    if (key == kKeyReturn)
    {
        ok->Press();
        return true;
    }
    if (key == kKeyEscape)
    {
        cancel->Press();
        return true;
    }
    return false;
}

// Lets "Ok" go on Return and "Cancel" on Escape; true when the key was one of them.
inline bool ReleaseOkCancel(int key, CAreaButton* ok, CAreaButton* cancel)
{
    if (key == kKeyReturn)
    {
        ok->Release();
        return true;
    }
    if (key == kKeyEscape)
    {
        cancel->Release();
        return true;
    }
    return false;
}

// One digit typed into a whole number: the first digit starts the number
// afresh, the next two append to it, and the third ends it, so that the
// digit after that starts a new number. digits counts the digits typed so
// far. The result is not limited: each dialog keeps to its own range.
inline uint32_t TypeDigit(int& digits, uint32_t current, uint32_t digit)
{
    const uint32_t value = digits == 0 ? digit : current * 10u + digit;
    digits = (digits + 1) % 3;
    return value;
}

// Lays out the whole-number window: the counter right of the caption (centred
// when there are no DIP levers), the levers right of the counter with their
// label above them, "Ok" left of "Cancel" in the bottom right corner.
// dipswitch and dipLabel may be null together.
void LayoutNumber(CArea* dialog, CCaptionBar* caption, CUpDownTriple* control, CDipswitch* dipswitch,
                  CLabel* dipLabel, CAreaButton* ok, CAreaButton* cancel);
} // namespace DialogFrame
