/*
 * Edits one coordinate on a CAxis pad, with a label showing it as percentages. The pad alone holds
 * the value: SetCoordinate writes it, and GetCoordinate reads the pad's centre back. Each change
 * through the pad, the Center button or SetCoordinate rewrites the label. Ok and Cancel end the
 * dialog with results 1 and 2. Keys that DialogFrame maps to them press those buttons, and arrow
 * keys step the pad.
 */
#include "ui/dialogs/DialogCoordinate.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/Axis.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <cmath>
#include <cstdio>

CDialogCoordinate::CDialogCoordinate(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogCoordinate");
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("set position", true, true);
    AddChild(m_caption);
    m_axis = new CAxis(this, true);
    m_axis->SetChangeCallback(this, &CDialogCoordinate::OnAxisChange);
    AddChild(m_axis);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogCoordinate::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogCoordinate::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_center = new CViewButton(this, 0);
    m_center->SetClickCallback(this, &CDialogCoordinate::OnButtonClick);
    m_center->SetText("Center", true, false);
    AddChild(m_center);
    m_text = new CLabel(this, 1);
    m_text->SetFontSize(11);
    AddChild(m_text);
    // Fills the label at once from the pad's starting centre.
    UpdateText();
    Relayout();
}

CDialogCoordinate::~CDialogCoordinate() = default;

void CDialogCoordinate::SetCaption(const std::string& text)
{
    m_axis->SetCaption(text, false);
}

void CDialogCoordinate::SetCoordinate(const CCoordinate& coordinate)
{
    m_axis->SetCoordinate(coordinate);
    UpdateText();
}

CCoordinate CDialogCoordinate::GetCoordinate() const
{
    return m_axis->GetCentre();
}

void CDialogCoordinate::UpdateText()
{
    const CCoordinate centre = m_axis->GetCentre();
    char text[64];
    // A centre of (0.25, -0.5) reads "25% : -50%"; %.0f rounds to whole percents.
    std::snprintf(text, sizeof(text), "%.0f%% : %.0f%%", 100.0 * centre.GetX(), 100.0 * centre.GetY());
    m_text->SetText(text);
}

void CDialogCoordinate::Layout()
{
    m_caption->SetHeight(GetHeight());
    // m_text is created last in the constructor, so a Layout that runs before then sizes only the
    // caption.
    if (!m_text)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The right column holds 100-wide slots; with a height of 290 each is (290 - 16) / 5 = 54
    // high.
    const int32_t buttonHeight = (height - 16) / 5;
    const int32_t x = width - 100;
    m_cancel->SetRect(SkinPictures::Box(x, height - buttonHeight, 100, buttonHeight));
    // Ok is placed from Cancel's actual Y, 4 above it; Center is at the top with the label 4
    // below.
    m_ok->SetRect(SkinPictures::Box(x, m_cancel->GetY() - 4 - buttonHeight, 100, buttonHeight));
    m_center->SetRect(SkinPictures::Box(x, 0, 100, buttonHeight));
    m_text->SetRect(SkinPictures::Box(x, buttonHeight + 4, 100, buttonHeight));
    const int32_t padX = m_caption->GetX() + m_caption->GetWidth() + 4;
    // The pad is a square as high as the dialog, 4 right of the caption.
    m_axis->SetRect(SkinPictures::Box(padX, 0, height, height));
}

void CDialogCoordinate::OnKeyDown(int key, bool& consumed)
{
    // The Ok and Cancel keys are tried first, then the arrows.
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
        return;
    }
    switch (key)
    {
    case DialogFrame::kKeyUp:
        m_axis->StepUp();
        break;
    case DialogFrame::kKeyDown:
        m_axis->StepDown();
        break;
    case DialogFrame::kKeyRight:
        m_axis->StepRight();
        break;
    case DialogFrame::kKeyLeft:
        m_axis->StepLeft();
        break;
    default:
        // Other keys leave consumed as the caller set it.
        return;
    }
    consumed = true;
}

void CDialogCoordinate::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogCoordinate::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogCoordinate*>(context)->OnButton(button);
}

void CDialogCoordinate::OnAxisChange(void* context, CAxis* axis)
{
    // Pad changes go through the same dispatcher as the buttons, which tells them apart by
    // pointer.
    static_cast<CDialogCoordinate*>(context)->OnButton(axis);
}

void CDialogCoordinate::OnButton(CArea* area)
{
    if (area == m_ok)
    {
        SetResult(1);
    }
    else if (area == m_cancel)
    {
        SetResult(2);
    }
    else if (area == m_center)
    {
        // Center is set through the pad, then the label is rewritten from the pad's centre.
        m_axis->SetCoordinate(CCoordinate(0.0f, 0.0f));
        UpdateText();
    }
    else if (area == m_axis)
    {
        UpdateText();
    }
}
