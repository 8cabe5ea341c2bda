/*
 * Offers five buttons in a column beside the caption. A click stores the button's index as the
 * method and closes with result 2 for Cancel or 1 otherwise. Return and Escape press and release
 * the Insert and Cancel buttons, so the keys go through the same click path as the mouse.
 */
#include "ui/dialogs/DialogRecordMethod.h"

#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"

#include <vector>

namespace
{
const int kKeyReturn = 13;
const int kKeyEscape = 27;
// Indexes into m_buttons, matching the order of the texts in the constructor.
const int kInsert = 1;
const int kCancel = 4;
} // namespace

CDialogRecordMethod::CDialogRecordMethod(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogRecordMethod");
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Record Method", true, true);
    AddChild(m_caption);
    static const char* const texts[] = {"Append", "Insert", "Replace", "Merge", "Cancel"};
    for (int i = 0; i < 5; ++i)
    {
        m_buttons[i] = new CViewButton(this, 0);
        m_buttons[i]->SetClickCallback(this, &CDialogRecordMethod::OnButtonClick);
        m_buttons[i]->SetText(texts[i], true, false);
        AddChild(m_buttons[i]);
    }
    Relayout();
}

CDialogRecordMethod::~CDialogRecordMethod() = default;

void CDialogRecordMethod::Layout()
{
    m_caption->SetHeight(GetHeight());
    // The last button being set means the constructor's loop has made all five.
    if (!m_buttons[4])
    {
        return;
    }
    const int32_t x = m_caption->GetX() + m_caption->GetWidth() + 8;
    const std::vector<CArea*> column(m_buttons, m_buttons + 5);
    // Each button is spaced 8 apart inside a box with an 8 margin right of the caption.
    ArrangeEvenly(column, SkinPictures::Box(x, 8, GetWidth() - x - 8, GetHeight() - 16), 8, false);
}

void CDialogRecordMethod::OnKeyDown(int key, bool& consumed)
{
    if (key == kKeyReturn)
    {
        m_buttons[kInsert]->Press();
        consumed = true;
    }
    else if (key == kKeyEscape)
    {
        m_buttons[kCancel]->Press();
        consumed = true;
    }
}

void CDialogRecordMethod::OnKeyUp(int key, bool& consumed)
{
    if (key == kKeyReturn)
    {
        m_buttons[kInsert]->Release();
        consumed = true;
    }
    else if (key == kKeyEscape)
    {
        m_buttons[kCancel]->Release();
        consumed = true;
    }
}

void CDialogRecordMethod::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogRecordMethod* dialog = static_cast<CDialogRecordMethod*>(context);
    for (int i = 0; i < 5; ++i)
    {
        if (button == dialog->m_buttons[i])
        {
            dialog->m_method = i;
            // Cancel stores index 4, the same value as kNoMethod.
            dialog->SetResult(i == kCancel ? 2 : 1);
        }
    }
}
