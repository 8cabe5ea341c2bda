#pragma once

#include "ui/graphics/Area.h"
#include "ui/graphics/Surface.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"
#include "util/Rgba.h"

// The on-screen keyboard: a picture of a PC keyboard whose touches become
// ordinary SDL key events, so every widget that listens to keys can be
// driven from a touch screen. It mirrors the keyboard too: every key press
// that reaches the interface, real or touched, lights its key until the
// next redraw. Caps Lock latches; the two Shift keys are one-shot keys for
// the next touched key. The keys lie where KeyboardKeyMap.h puts them, the
// table the resource generator cuts the picture's see-through keys from.
//
// The keyboard draws straight to the screen from its handlers, not through
// the paint pass, so a touch shows at once. Each redraw hands the screen
// core the Caps Lock to force on key presses and a one-shot Shift while a
// Shift key is armed, so a touched Shift then 'a' types 'A'.
class CKeyboard : public CArea
{
public:
    static const CRgba kKeyOffColour;
    static const CRgba kKeyOnColour;
    // The backdrop covers this share of the picture's height.
    static constexpr float kBackdropShare = 0.93f;

    // Large: the "keyboard" picture, else "keyboard_xga". The widget takes
    // the picture's size; without the picture it is 0 x 0.
    CKeyboard(CArea* parent, bool large);
    ~CKeyboard() override;

    // False for codes below 8, above 304 and without a key; shifted
    // characters share their key's rectangle (both corners inside).
    bool GetKeyRect(int code, CRect& rect) const;
    // The key under the point, tried in a fixed order; only unshifted codes.
    bool HitTest(const CPoint& point, int& code) const;
    // The keyboard straight to the screen, the key lit (0 for none), the
    // armed Shift and Caps Lock keys lit.
    void Redraw(int key);

    bool IsLarge() const { return m_large; }
    bool IsCapsLock() const { return m_capsLock; }
    bool IsLeftShift() const { return m_leftShift; }
    bool IsRightShift() const { return m_rightShift; }
    const CKelmarImage& GetImage() const { return m_image; }
    int GetBackdropHeight() const { return m_backdrop.GetHeight(); }

    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnBroadcastKeyDown(int key, int modifiers) override;
    void OnBroadcastKeyUp(int key) override;

private:
    void PlayKeystroke() const;

    CSurface m_backdrop;
    bool m_capsLock = false;
    CKelmarImage m_image;
    bool m_large;
    bool m_leftShift = false;
    bool m_rightShift = false;
};
