#pragma once

#include "ui/widgets/AreaButton.h"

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

// Lays out the whole-number window: the counter right of the caption (centred
// when there are no DIP levers), the levers right of the counter with their
// label above them, "Ok" left of "Cancel" in the bottom right corner.
// dipswitch and dipLabel may be null together.
void LayoutNumber(CArea* dialog, CCaptionBar* caption, CUpDownTriple* control, CDipswitch* dipswitch,
                  CLabel* dipLabel, CAreaButton* ok, CAreaButton* cancel);
} // namespace DialogFrame
