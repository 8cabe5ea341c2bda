/*
 * A toggle box with a caption label. Layout sizes the square box, places the label to its right
 * and builds the frame image tinted in the foreground colour. Draw paints the frame, a cross for
 * any nonzero state, and shading for an enabled box in state 2. A touch, or Press, goes through
 * OnMouseDown, which plays a sound, flips the state between 0 and 1, repaints and calls the
 * callback.
 */
#include "ui/widgets/Checkbox.h"

#include "ui/graphics/AudioManager.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/Label.h"

CCheckbox::CCheckbox(CArea* parent) : CArea(parent, 200, 40)
{
    SetName("CCheckbox");
    m_label = new CLabel(this, 1);
    m_label->SetAlignment(0);
    AddChild(m_label);
    // The label's text takes the foreground colour.
    SetTextColour(m_foregroundColour);
}

void CCheckbox::SetState(int32_t state)
{
    if (state != m_state)
    {
        m_state = state;
        Invalidate();
    }
}

void CCheckbox::SetChecked(bool checked)
{
    // SetChecked yields only 0 or 1; state 2 must be set directly.
    SetState(checked ? 1 : 0);
}

std::string CCheckbox::GetText() const
{
    return m_label->GetText();
}

void CCheckbox::SetText(const std::string& text, bool translate)
{
    m_label->SetText(text, translate, false);
}

void CCheckbox::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CCheckbox::SetBoxSize(int32_t pixels)
{
    m_boxSize = pixels;
    Invalidate();
}

void CCheckbox::Press()
{
    bool consumed = false;
    // Press passes a dummy point and button, which OnMouseDown ignores.
    OnMouseDown(CPoint(0, 0), 0, consumed);
}

void CCheckbox::Release()
{
    bool consumed = false;
    OnMouseUp(CPoint(0, 0), consumed);
}

void CCheckbox::SetForegroundColour(const CRgba& colour)
{
    CArea::SetForegroundColour(colour);
    // A relayout is needed because the frame image is tinted in Layout.
    Relayout();
}

void CCheckbox::Layout()
{
    const CRect local = GetLocalRect();
    m_box = local;
    // Example: a 40-pixel-high area with box size 30 gives a box 30 high at y (40 - 30) / 2 = 5,
    // centred vertically, before it is fitted to aspect 1.0.
    if (m_box.GetHeight() > m_boxSize)
    {
        m_box.SetHeight(m_boxSize);
        m_box.SetY((local.GetHeight() - m_boxSize) / 2);
    }
    m_box.FitAspect(1.0f, false);
    CRect caption = local;
    // The label starts 5 pixels right of the box and takes the rest of the width.
    const int32_t x = m_box.Right() + 5;
    caption.SetX(x);
    caption.SetWidth(GetWidth() - x);
    m_label->SetRect(caption);
    GetGlyphManager().GetOnOffFrame(m_frameImage, m_box.GetWidth(), m_box.GetHeight(), false, false);
    m_frameImage.Fill(m_foregroundColour, true);
}

void CCheckbox::Draw()
{
    CArea::Draw();
    DrawImage(CPoint(0, GetHeight() / 2 - m_frameImage.GetHeight() / 2), m_frameImage);
    CRect inner = m_box;
    inner.Shrink(5);
    const int32_t left = inner.GetX();
    const int32_t top = inner.GetY();
    const int32_t right = inner.Right();
    const int32_t bottom = inner.Bottom();
    if (m_state != 0)
    {
        // Each diagonal is drawn twice, one pixel apart, for a two-pixel stroke. The lines are
        // inset 2 to 3 pixels inside the box, which is already shrunk by 5.
        DrawLine(left + 3, top + 3, right - 3, bottom - 3, m_foregroundColour);
        DrawLine(left + 2, top + 3, right - 4, bottom - 3, m_foregroundColour);
        DrawLine(left + 2, bottom - 3, right - 4, top + 3, m_foregroundColour);
        DrawLine(left + 3, bottom - 3, right - 3, top + 3, m_foregroundColour);
    }
    if (IsEnabled() && m_state == 2)
    {
        DrawShade(inner, true);
    }
}

void CCheckbox::OnMouseDown(const CPoint&, int, bool& consumed)
{
    consumed = true;
    if (!IsEnabled())
    {
        if (g_audioManager)
        {
            g_audioManager->Play(m_negativeSound);
        }
        return;
    }
    if (g_audioManager)
    {
        g_audioManager->Play(m_positiveSound);
    }
    // Any nonzero state, state 2 included, becomes 0; only 0 becomes 1.
    m_state = m_state == 0 ? 1 : 0;
    Invalidate();
    if (m_function)
    {
        // The callback runs after the state change, so GetState inside it reads the new state.
        m_function(m_context, this);
    }
}
