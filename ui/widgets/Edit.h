#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <cstdint>
#include <string>

class CLabel;

// The text box of the dialogs and option pages: a caption at the left and a
// framed box at the right showing a text, optionally masked as a password
// and with a blinking cursor bar. The owner edits the text (EditWithKey
// applies one key within the maximum length) and reads it back; a release
// over the widget calls back, which owners use to open their keypad.
// 200 x 40; by default the box takes 75 % of the width.
class CEdit : public CArea
{
public:
    typedef void (*Callback)(void* context, CEdit* edit);

    // The cursor phase flips once more than this has gathered.
    static constexpr float kBlinkSeconds = 0.5f;

    explicit CEdit(CArea* parent);

    // Translated (not upper-cased) with translate; repaints on a change.
    void SetText(const std::string& text, bool translate = false);
    std::string GetText() const { return m_text; }
    void SetLabel(const std::string& text, bool translate = false);
    std::string GetLabel() const;
    // A fixed caption column instead of the automatic split.
    void SetLabelWidth(int32_t pixels);
    // One '*' per byte of the text; always repaints.
    void SetPassword(bool password);
    bool IsPassword() const { return m_password; }
    // 0 the text starts at the box's left side, 1 it ends at its right side.
    void SetAlignment(uint32_t alignment);
    uint32_t GetAlignment() const { return m_alignment; }
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const { return m_cursorVisible; }
    bool GetCursorPhase() const { return m_cursorPhase; }
    // Counts as set when the context is.
    void SetClickCallback(void* context, Callback function);
    // The most bytes a key may make the text; 0 (the default) is unlimited.
    // A longer text set by SetText is shown whole.
    void SetMaxLength(uint32_t maxLength) { m_maxLength = maxLength; }
    uint32_t GetMaxLength() const { return m_maxLength; }
    // One key as EditTextWithKey applies it (Backspace removes the last
    // character, printable characters are appended). A key that would take
    // the text beyond the maximum length is consumed and changes nothing.
    void EditWithKey(int key, bool& consumed);
    // The box in the widget's own coordinates, as the last layout placed it.
    const CRect& GetBox() const { return m_box; }
    CLabel* GetLabelArea() const { return m_label; }
    // The text as it is drawn: masked, with the cursor, shortened in the
    // middle to the box.
    std::string GetShownText() const;

    void Layout() override;
    void Draw() override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnTick(float seconds) override;

private:
    std::string m_text;
    int32_t m_labelWidth = 0;
    bool m_password = false;
    bool m_automaticSplit = true;
    bool m_cursorPhase = false;
    bool m_cursorVisible = false;
    uint32_t m_alignment = 0;
    CKelmarImage m_boxImage;
    int32_t m_margin = 10;
    CRect m_box;
    CLabel* m_label = nullptr;
    void* m_context = nullptr;
    Callback m_function = nullptr;
    float m_blinkTimer = 0.0f;
    uint32_t m_maxLength = 0;
};
