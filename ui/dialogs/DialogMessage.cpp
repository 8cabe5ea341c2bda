/*
 * A modal message box with a caption, two text lines, Ok and an optional Cancel, ending with
 * result 1 or 2. The second line can act as a link: releasing it passes the stored address to one
 * opener shared by every message box, set through SetLinkOpener.
 */
#include "ui/dialogs/DialogMessage.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

namespace
{
std::function<void(const std::string&)>& LinkOpener()
{
    // A function-local static, so one opener serves all instances. It stays empty, and links do
    // nothing, until SetLinkOpener is called.
    static std::function<void(const std::string&)> opener;
    return opener;
}
} // namespace

CDialogMessage::CDialogMessage(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogMessage");
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    m_line1 = new CLabel(this, 1);
    m_line1->SetAlignment(0);
    AddChild(m_line1);
    m_line2 = new CLabel(this, 1);
    m_line2->SetAlignment(0);
    m_line2->SetReleaseCallback(this, &CDialogMessage::OnLineRelease);
    AddChild(m_line2);
    m_ok = new CViewButton(this, 0);
    m_ok->SetText("Ok", true, false);
    m_ok->SetClickCallback(this, &CDialogMessage::OnButtonClick);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_cancel->SetClickCallback(this, &CDialogMessage::OnButtonClick);
    AddChild(m_cancel, true);
    Relayout();
}

CDialogMessage::~CDialogMessage() = default;

void CDialogMessage::SetTitle(const std::string& text, bool translate)
{
    m_caption->SetCaption(text, translate, true);
}

void CDialogMessage::SetText(const std::string& text, bool translate)
{
    m_line1->SetText(text, translate, false);
}

void CDialogMessage::SetText2(const std::string& text, bool translate)
{
    m_line2->SetText(text, translate, false);
}

void CDialogMessage::SetLink(const std::string& address)
{
    m_link = address;
    m_line2->SetLinkStyle(!m_link.empty());
}

void CDialogMessage::ShowCancel(bool show)
{
    m_cancel->SetVisible(show);
    // Relayout is needed so that Ok moves into or out of Cancel's corner.
    m_cancel->SetForegroundColour(GetForegroundColour());
    Relayout();
}

void CDialogMessage::SetLinkOpener(const std::function<void(const std::string&)>& opener)
{
    LinkOpener() = opener;
}

void CDialogMessage::Layout()
{
    m_caption->SetHeight(GetHeight());
    // The lines are created after the caption, so layout calls made before they exist stop after
    // sizing the caption.
    if (!m_line1)
    {
        return;
    }
    m_cancel->SetRect(SkinPictures::Box(GetWidth() - 100, GetHeight() - 40, 100, 40));
    // With Cancel shown, Ok sits 4 pixels to its left (x = width-204). Otherwise Ok takes Cancel's
    // bottom-right place.
    const int32_t okX = m_cancel->IsVisible() ? m_cancel->GetX() - 100 - 4 : m_cancel->GetX();
    m_ok->SetRect(SkinPictures::Box(okX, m_cancel->GetY(), 100, 40));
    m_line1->SetRect(SkinPictures::Box(75, 60, 500, m_line1->GetHeight()));
    m_line2->SetRect(SkinPictures::Box(75, 100, 500, m_line2->GetHeight()));
}

void CDialogMessage::OnKeyDown(int key, bool& consumed)
{
    // DialogFrame decides which keys press Ok or Cancel. Only keys it handles are consumed.
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogMessage::OnKeyUp(int key, bool& consumed)
{
    if (key == DialogFrame::kKeyReturn)
    {
        m_ok->Release();
        consumed = true;
    }
    else if (key == DialogFrame::kKeyEscape)
    {
        // Escape cancels also while "Cancel" is hidden.
        m_cancel->Release();
        SetResult(2);
        consumed = true;
    }
}

void CDialogMessage::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogMessage*>(context)->OnButton(button);
}

void CDialogMessage::OnLineRelease(void* context, CLabel* label)
{
    // The second line's release is routed through the same handler as the buttons, which tells
    // them apart by pointer.
    static_cast<CDialogMessage*>(context)->OnButton(label);
}

void CDialogMessage::OnButton(CArea* widget)
{
    if (widget == m_ok)
    {
        SetResult(1);
    }
    else if (widget == m_cancel)
    {
        SetResult(2);
    }
    else if (widget == m_line2 && !m_link.empty() && LinkOpener())
    {
        LinkOpener()(m_link);
    }
}
