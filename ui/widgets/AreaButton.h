#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <cstdint>
#include <string>

class CLabel;

// The push button: a skin face (up, or down while pressed), an optional
// centred icon and a caption label. It reports a press, a release, a click,
// a hold of one second and, when asked, an accelerating auto-repeat of the
// click; plays a sound on press and release; and latches in mode 2 (toggle).
// The skin style (0 to 13) picks the faces, sounds and caption size from
// one table, and the button takes the size of its face.
//
// Callbacks: click, release and hold share one context (the setter called
// last gives it to all three) and count as set when their function is; the
// press callback has its own context and counts as set when that is.
class CAreaButton : public CArea
{
public:
    typedef void (*Callback)(void* context, CAreaButton* button);
    typedef void (*PressCallback)(void* context, CAreaButton* button, int mouseButton);

    static constexpr float kHoldSeconds = 1.0f;
    // The skin style of a new button: none, 40 x 40 without faces.
    static constexpr int32_t kNoSkin = 14;

    CAreaButton(CArea* parent, int32_t labelStyle, int32_t skinStyle, int32_t mode);

    // Copies the icon and repaints, unless it is the same picture.
    virtual void SetIcon(const CKelmarImage& icon);
    // Runs after every change of the pressed or on state.
    virtual void UpdateLook() {}

    // The label's release callback: a release over the caption releases the
    // button.
    static void OnLabelRelease(void* context, CLabel* label);

    void SetSkin(int32_t style);
    int32_t GetSkin() const { return m_skinStyle; }
    void SetText(const std::string& text, bool translate = false, bool upperCase = false);
    std::string GetText() const;
    CLabel* GetLabel() const { return m_label; }
    void SetTextVisible(bool visible);
    bool IsTextVisible() const { return m_textVisible; }
    void SetIconVisible(bool visible);
    bool IsIconVisible() const { return m_iconVisible; }
    const CKelmarImage& GetIcon() const { return m_icon; }
    void SetOn(bool on);
    bool IsOn() const { return m_on; }
    bool IsPressed() const { return m_pressed; }
    // 2: toggle; anything else momentary.
    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetMode() const { return m_mode; }
    void SetAutoRepeat(bool autoRepeat);
    bool IsAutoRepeat() const { return m_autoRepeat; }
    void SetClickCallback(void* context, Callback function);
    void SetReleaseCallback(void* context, Callback function);
    void SetHoldCallback(void* context, Callback function);
    void SetPressCallback(void* context, PressCallback function);
    // Exactly a touch and its release, sounds and callbacks included: how
    // dialogs press their buttons from the keyboard.
    void Press();
    void Release();
    const std::string& GetPressSound() const { return m_pressSound; }
    const std::string& GetReleaseSound() const { return m_releaseSound; }
    const std::string& GetDisabledSound() const { return m_disabledSound; }
    const CKelmarImage& GetUpImage() const { return m_upImage; }
    const CKelmarImage& GetDownImage() const { return m_downImage; }

    void SetVisible(bool visible) override;
    void SetFontName(const std::string& name) override;
    void SetFontSize(int32_t size) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnTick(float seconds) override;

protected:
    // The icon centred, one pixel lower while pressed.
    void DrawIcon();

    CKelmarImage m_icon;
    CKelmarImage m_upImage;
    CKelmarImage m_downImage;
    CLabel* m_label = nullptr;
    std::string m_releaseSound;
    std::string m_pressSound;
    std::string m_disabledSound;
    int32_t m_skinStyle = kNoSkin;
    int32_t m_mode;
    int32_t m_labelStyle;
    bool m_pressed = false;
    bool m_on = false;
    bool m_autoRepeat = false;
    bool m_textVisible = true;
    bool m_iconVisible = false;

private:
    Callback m_clickFunction = nullptr;
    Callback m_releaseFunction = nullptr;
    Callback m_holdFunction = nullptr;
    void* m_context = nullptr;
    float m_repeatTime = 0.0f;
    float m_heldTime = 0.0f;
    float m_repeatInterval = 1.0f;
    bool m_holdFired = false;
    // Set by a press, taken by the release that follows: only that release
    // reports and clicks. A release the button never saw pressed (the
    // mouse-up of the double click that opened a dialog over it, the key-up
    // of a key pressed before it was shown) does nothing.
    bool m_armed = false;
    void* m_pressContext = nullptr;
    PressCallback m_pressFunction = nullptr;
};
