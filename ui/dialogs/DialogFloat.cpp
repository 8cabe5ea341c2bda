/*
 * Sets a float through a soft fader, with buttons that jump to the range's minimum, middle and
 * maximum, and arrow keys that step the value. Every setter ignores non-finite input. The preset
 * labels are rebuilt when the range or a changed value is set through the dialog. Ok closes with 1
 * and Cancel with 2, and the value stays in the fader.
 */
#include "ui/dialogs/DialogFloat.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"

#include <cmath>
#include <cstdio>

namespace
{
const int kHorizontal = 1;

// Shows a fraction as a rounded percent: 0.256 gives "26%" and 1.5 gives "150%".
std::string Percent(float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.0f%%", 100.0 * value);
    return text;
}
} // namespace

CDialogFloat::CDialogFloat(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogFloat");
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("set value", true, true);
    AddChild(m_caption);
    m_fader = new CSoftFader(this, kHorizontal, false);
    AddChild(m_fader);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogFloat::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogFloat::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_minimumButton = new CViewButton(this, 0);
    m_maximumButton = new CViewButton(this, 0);
    m_middleButton = new CViewButton(this, 0);
    for (CViewButton* button : {m_minimumButton, m_maximumButton, m_middleButton})
    {
        button->SetClickCallback(this, &CDialogFloat::OnButtonClick);
        AddChild(button);
    }
    UpdatePresetTexts();
    Relayout();
}

CDialogFloat::~CDialogFloat() = default;

void CDialogFloat::SetTitle(const std::string& text, bool translate)
{
    m_caption->SetCaption(text, translate, true);
}

void CDialogFloat::SetMinimum(float value)
{
    if (std::isfinite(value))
    {
        m_fader->SetMinimum(value);
    }
    UpdatePresetTexts();
}

void CDialogFloat::SetMaximum(float value)
{
    if (std::isfinite(value))
    {
        m_fader->SetMaximum(value);
    }
    UpdatePresetTexts();
}

// An equal value returns early without rebuilding the labels; otherwise the fader takes the new
// value.
void CDialogFloat::SetValue(float value)
{
    if (!std::isfinite(value) || m_fader->GetValue() == value)
    {
        return;
    }
    m_fader->SetValue(value);
    UpdatePresetTexts();
}

void CDialogFloat::SetDefaultValue(float value)
{
    if (std::isfinite(value))
    {
        m_fader->SetDefaultValue(value);
    }
}

// A non-finite fader value falls back to the fader's minimum.
float CDialogFloat::GetValue() const
{
    const float value = m_fader->GetValue();
    return std::isfinite(value) ? value : m_fader->GetMinimum();
}

void CDialogFloat::UpdatePresetTexts()
{
    const float minimum = m_fader->GetMinimum();
    const float maximum = m_fader->GetMaximum();
    m_minimumButton->SetText(Percent(minimum));
    m_maximumButton->SetText(Percent(maximum));
    // The middle label is the midpoint, so a range of 0..1 gives "0%", "50%" and "100%".
    m_middleButton->SetText(Percent(minimum + (maximum - minimum) * 0.5f));
}

// The caption height is set before the guard, and the rest waits until the last button exists. Ok
// sits left of Cancel along the bottom, and the fader is centred vertically to the right of the
// caption. The middle button is centred over the fader, so a fader 400 wide starting at x 50 puts
// it at x 220.
void CDialogFloat::Layout()
{
    m_caption->SetHeight(GetHeight());
    if (!m_middleButton)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_cancel->SetRect(SkinPictures::Box(width - 100, height - 60, 100, 60));
    m_ok->SetRect(SkinPictures::Box(m_cancel->GetX() - 4 - 100, height - 60, 100, 60));
    const int32_t faderX = m_caption->GetX() + m_caption->GetWidth() + 4;
    const int32_t faderHeight = m_fader->GetHeight();
    m_fader->SetRect(SkinPictures::Box(faderX, height / 2 - faderHeight / 2, width - faderX, faderHeight));
    m_minimumButton->SetRect(SkinPictures::Box(faderX, 0, 60, 60));
    m_middleButton->SetRect(SkinPictures::Box(faderX + m_fader->GetWidth() / 2 - 30, 0, 60, 60));
    m_maximumButton->SetRect(SkinPictures::Box(width - 60, 0, 60, 60));
}

// Up and Right increment, while Down and Left decrement. Any other key not taken as Ok or Cancel
// is left unconsumed.
void CDialogFloat::OnKeyDown(int key, bool& consumed)
{
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
        return;
    }
    switch (key)
    {
    case DialogFrame::kKeyUp:
    case DialogFrame::kKeyRight:
        m_fader->Increment();
        break;
    case DialogFrame::kKeyDown:
    case DialogFrame::kKeyLeft:
        m_fader->Decrement();
        break;
    default:
        return;
    }
    consumed = true;
}

void CDialogFloat::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

// The preset buttons set the fader directly and keep the dialog open; their labels are not rebuilt
// here.
void CDialogFloat::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogFloat* dialog = static_cast<CDialogFloat*>(context);
    CSoftFader* fader = dialog->m_fader;
    const float minimum = fader->GetMinimum();
    const float maximum = fader->GetMaximum();
    if (button == dialog->m_ok)
    {
        dialog->SetResult(1);
    }
    else if (button == dialog->m_cancel)
    {
        dialog->SetResult(2);
    }
    else if (button == dialog->m_minimumButton)
    {
        fader->SetValue(minimum);
    }
    else if (button == dialog->m_maximumButton)
    {
        fader->SetValue(maximum);
    }
    else if (button == dialog->m_middleButton)
    {
        fader->SetValue(minimum + (maximum - minimum) * 0.5f);
    }
}
