/*
 * Lays out, paints and drives the caption-and-box text widget. Layout splits the width between the
 * caption label and the box. GetShownText derives the drawn string from the text, the password
 * flag, the cursor phase and the box width. OnTick flips the phase that GetShownText reads.
 * EditWithKey routes each key through SetText, so every change passes the same change check and
 * repaint.
 */
#include "ui/widgets/Edit.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/WidgetText.h"
#include "util/Utf8.h"

CEdit::CEdit(CArea* parent) : CArea(parent, 200, 40)
{
    SetName("CEdit");
    m_label = new CLabel(this, 1);
    m_label->SetAlignment(1);
    AddChild(m_label);
    SetFontSize(12);
    m_margin = 10;
    SetTextColour(m_foregroundColour);
}

void CEdit::SetText(const std::string& text, bool translate)
{
    // The comparison is made after conversion, so setting the same text again repaints nothing.
    const std::string shown = WidgetText(text, translate, false);
    if (shown != m_text)
    {
        m_text = shown;
        Invalidate();
    }
}

void CEdit::SetLabel(const std::string& text, bool translate)
{
    m_label->SetText(text, translate, false);
}

std::string CEdit::GetLabel() const
{
    return m_label->GetText();
}

void CEdit::SetLabelWidth(int32_t pixels)
{
    m_labelWidth = pixels;
    // Once a fixed width is set, the 75 % split is not used again; nothing here turns it back on.
    m_automaticSplit = false;
    Relayout();
    Invalidate();
}

void CEdit::SetPassword(bool password)
{
    m_password = password;
    Invalidate();
}

void CEdit::SetAlignment(uint32_t alignment)
{
    if (alignment != m_alignment)
    {
        m_alignment = alignment;
        Invalidate();
    }
}

void CEdit::SetCursorVisible(bool visible)
{
    if (visible != m_cursorVisible)
    {
        m_cursorVisible = visible;
        Invalidate();
    }
}

void CEdit::SetClickCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CEdit::EditWithKey(int key, bool& consumed)
{
    std::string edited = m_text;
    EditTextWithKey(key, edited, consumed);
    // Only a key that lengthens the text is checked, so Backspace still works on a text longer
    // than the limit.
    if (m_maxLength != 0 && edited.size() > m_text.size() && edited.size() > m_maxLength)
    {
        // The entry is full: the key is taken and ignored.
        consumed = true;
        return;
    }
    SetText(edited, false);
}

void CEdit::Layout()
{
    const CRect local = GetLocalRect();
    m_label->SetRect(local);
    const int32_t width = GetWidth();
    // E.g. 200 wide: the automatic split gives a 150-pixel box at x 50 and a 50-pixel caption; a
    // fixed caption wider than the widget leaves a zero-width box at the right edge.
    int32_t boxWidth = m_automaticSplit ? static_cast<int32_t>(width * 0.75) : width - m_labelWidth;
    if (boxWidth < 0)
    {
        boxWidth = 0;
    }
    m_box.Set(width - boxWidth, 0, boxWidth, GetHeight());
    m_label->SetWidth(m_box.GetX());
}

std::string CEdit::GetShownText() const
{
    std::string shown = m_password ? std::string(m_text.size(), '*') : m_text;
    if (m_cursorVisible && m_cursorPhase)
    {
        shown += '|';
    }
    CRect inner = m_box;
    inner.Shrink(2);
    // The box less its 2-pixel frame and a margin each side: a 150-pixel box leaves 126 pixels.
    const int available = inner.GetWidth() - 2 * m_margin;
    int width = 0;
    int height = 0;
    GetTextSize(shown, width, height);
    // Stops at six bytes even if still too wide, so a tiny box shows an overflowing text rather
    // than nothing.
    while (width > available && shown.size() > 6)
    {
        Utf8ShortenMiddleStep(shown);
        GetTextSize(shown, width, height);
    }
    return shown;
}

void CEdit::Draw()
{
    // The frame image is rebuilt on every paint from the box the last layout set.
    GetGlyphManager().GetOnOffFrame(m_boxImage, m_box.GetWidth(), m_box.GetHeight(), false, false);
    m_boxImage.Fill(m_foregroundColour, true);
    CArea::Draw();
    DrawImage(m_box.GetPosition(), m_boxImage);
    const std::string shown = GetShownText();
    if (shown.empty())
    {
        return;
    }
    CRect inner = m_box;
    inner.Shrink(2);
    const int32_t x = m_alignment == 1 ? inner.Right() - m_margin : inner.GetX() + m_margin;
    DrawText(shown, CPoint(x, GetHeight() / 2 - 5), static_cast<int>(m_alignment), 3, true);
}

void CEdit::OnMouseUp(const CPoint&, bool& consumed)
{
    // Needs both context and function; the release is consumed either way.
    if (m_context && m_function)
    {
        m_function(m_context, this);
    }
    consumed = true;
}

void CEdit::OnTick(float seconds)
{
    // The timer restarts at zero, dropping the excess, and the crossing tick only adds, so a phase
    // lasts over half a second plus one tick.
    if (m_blinkTimer > kBlinkSeconds)
    {
        m_cursorPhase = !m_cursorPhase;
        // The phase runs on while the cursor is hidden, so it shows in step
        // when it appears; only a shown cursor needs the repaint.
        if (m_cursorVisible)
        {
            Invalidate();
        }
        m_blinkTimer = 0.0f;
    }
    else
    {
        m_blinkTimer += seconds;
    }
}
