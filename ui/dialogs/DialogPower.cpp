#include "ui/dialogs/DialogPower.h"

#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"

CDialogPower::CDialogPower(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogPower");
    // The widgets made afterwards take the yellow over.
    SetForegroundColour(CRgba(255, 255, 0, 255));
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("closing down", true, true);
    AddChild(m_caption);
    m_line1 = new CLabel(this, 1);
    m_line1->SetAlignment(0);
    m_line1->SetText("Keep depressed for 2 seconds", true, false);
    AddChild(m_line1);
    m_line2 = new CLabel(this, 1);
    m_line2->SetAlignment(0);
    m_line2->SetText("Release to cancel", true, false);
    AddChild(m_line2);
    m_progress = new CProgressBar(this);
    m_progress->SetValue(0.0f);
    AddChild(m_progress);
    Relayout();
}

CDialogPower::~CDialogPower() = default;

void CDialogPower::Layout()
{
    m_caption->SetHeight(GetHeight());
    if (!m_progress)
    {
        return;
    }
    const int32_t x = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_progress->SetRect(
        SkinPictures::Box(x, m_progress->GetY(), GetWidth() - x - 4, m_progress->GetHeight()));
    m_line1->SetRect(SkinPictures::Box(75, 150, 500, m_line1->GetHeight()));
    m_line2->SetRect(SkinPictures::Box(75, 190, 500, m_line2->GetHeight()));
}

void CDialogPower::OnMouseUp(const CPoint& point, bool& consumed)
{
    SetResult(2);
}

void CDialogPower::OnTick(float seconds)
{
    // Ticks, not the wall clock: dropped ticks make the hold last longer.
    m_progress->SetValue(m_progress->GetValue() + seconds * kFillPerSecond);
    // Forty ticks of 0.05 s must fill the bar although float sums of 0.025
    // stop a hair short of 1.
    if (m_progress->GetValue() >= m_progress->GetMaximum() - 1e-4f)
    {
        ++m_quitRequests;
        RequestQuit();
    }
}
