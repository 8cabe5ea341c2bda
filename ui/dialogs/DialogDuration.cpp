/*
 * Edits a time as a typed number of seconds. Key-up events build the entry text from digits, a
 * single point and backspace, and Ok is enabled only while that text is non-empty. Pressing Ok
 * parses the text, clamps it, stores it in the held time and sets result 1; Cancel sets result 2.
 * The on-screen keyboard is requested on construction and hidden again on destruction.
 */
#include "ui/dialogs/DialogDuration.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace
{
// Key codes the entry reacts to besides digits and the Ok/Cancel keys.
const int kKeyBackspace = 8;
const int kKeyPoint = 46;
const int kKeyKeypadPoint = 266;

// The largest number of seconds a time holds (its hours field is an int),
// a millisecond short so that rounding cannot carry over.
const double kMaxSeconds = static_cast<double>(INT_MAX) * 3600.0 - 1.0;

bool IsDigit(int key)
{
    return key >= '0' && key <= '9';
}
} // namespace

CDialogDuration::CDialogDuration(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogDuration");
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogDuration::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    m_cancel->SetRect(SkinPictures::Box(0, 0, 120, 60));
    AddChild(m_cancel);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogDuration::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    m_ok->SetRect(SkinPictures::Box(0, 0, 120, 60));
    AddChild(m_ok);
    m_entry = new CEdit(this);
    m_entry->SetLabelWidth(1);
    m_entry->SetFontSize(20);
    m_entry->SetAlignment(1);
    AddChild(m_entry);
    m_title = new CLabel(this, 1);
    m_title->SetFontSize(16);
    m_title->SetAlignment(0);
    AddChild(m_title);
    m_unit = new CLabel(this, 1);
    m_unit->SetText("seconds", true, true);
    AddChild(m_unit);
    m_caption->SetCaption("ENTER TIME", true, true);
    UpdateOkButton();
    Relayout();
    // Paired with the ueHideKeyboard event the destructor pushes.
    PushUserEvent(ueShowKeyboard);
}

CDialogDuration::~CDialogDuration()
{
    PushUserEvent(ueHideKeyboard);
}

void CDialogDuration::SetTime(const CTimeValue& time)
{
    m_time = time;
    char text[64];
    // Shown with two decimals, so 1.5 seconds reads "1.50".
    std::snprintf(text, sizeof(text), "%0.2f", static_cast<float>(time.GetSeconds()));
    m_entry->SetText(text);
    UpdateOkButton();
}

void CDialogDuration::SetTitle(const std::string& text)
{
    m_title->SetText(text, true, false);
}

void CDialogDuration::UpdateOkButton()
{
    m_ok->SetEnabled(!m_entry->GetText().empty());
}

void CDialogDuration::Layout()
{
    m_caption->SetHeight(GetHeight());
    // The other children are placed only once m_unit exists, since the entry's width is taken from
    // the unit label's position.
    if (!m_unit)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t right = m_caption->GetX() + m_caption->GetWidth();
    const int32_t titleX = right + 12;
    m_title->SetRect(SkinPictures::Box(titleX, 4, width - titleX - 4, 60));
    const int32_t titleBottom = m_title->GetBottom();
    m_unit->SetRect(SkinPictures::Box(width - 74, titleBottom + 14, 70, m_unit->GetHeight()));
    const int32_t entryX = right + 8;
    m_entry->SetRect(SkinPictures::Box(entryX, titleBottom + 4, m_unit->GetX() - entryX - 4, 60));
    // Cancel sits in the bottom-right corner and Ok to its left, each 4 pixels from its neighbour.
    m_cancel->SetRect(SkinPictures::Box(width - 4 - m_cancel->GetWidth(),
                                        GetHeight() - 4 - m_cancel->GetHeight(), m_cancel->GetWidth(),
                                        m_cancel->GetHeight()));
    m_ok->SetRect(SkinPictures::Box(m_cancel->GetX() - 4 - m_ok->GetWidth(), m_cancel->GetY(),
                                    m_ok->GetWidth(), m_ok->GetHeight()));
}

void CDialogDuration::OnKeyDown(int key, bool& consumed)
{
    // Editing keys are consumed on key-down as well, so they are not passed on before the key-up
    // edit happens.
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
    else if (key == kKeyBackspace || key == kKeyPoint || key == kKeyKeypadPoint || IsDigit(key))
    {
        consumed = true;
    }
}

void CDialogDuration::OnKeyUp(int key, bool& consumed)
{
    // While m_fresh is set, the first typed key replaces the shown text instead of extending it.
    std::string text = m_fresh ? std::string() : m_entry->GetText();
    if (IsDigit(key))
    {
        // Input stops growing at kMaxCharacters; extra digits are dropped.
        if (text.size() < kMaxCharacters)
        {
            text += static_cast<char>(key);
        }
    }
    else if (key == kKeyPoint || key == kKeyKeypadPoint)
    {
        // A point on empty text gives "0.", and a second point is ignored.
        if (text.empty())
        {
            text = "0.";
        }
        else if (text.find('.') == std::string::npos && text.size() < kMaxCharacters)
        {
            text += '.';
        }
    }
    else if (key == kKeyBackspace)
    {
        // Backspace edits the preset instead of replacing it.
        text = m_entry->GetText();
        if (!text.empty())
        {
            text.pop_back();
        }
    }
    else if (key == DialogFrame::kKeyReturn)
    {
        // Return and Escape keep the text as it is and release the Ok or Cancel button.
        text = m_entry->GetText();
        m_ok->Release();
    }
    else if (key == DialogFrame::kKeyEscape)
    {
        text = m_entry->GetText();
        m_cancel->Release();
    }
    else
    {
        // Keys the dialog does not handle leave the entry as it is.
        return;
    }
    consumed = true;
    m_entry->SetText(text);
    UpdateOkButton();
    // After any handled key, later keys extend the text.
    m_fresh = false;
}

void CDialogDuration::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogDuration* dialog = static_cast<CDialogDuration*>(context);
    if (button == dialog->m_cancel)
    {
        dialog->SetResult(2);
    }
    else if (button == dialog->m_ok)
    {
        float seconds = 0.0f;
        // Text that does not parse as a number, such as ".", or that parses to infinity or NaN,
        // counts as 0 seconds.
        if (std::sscanf(dialog->m_entry->GetText().c_str(), "%f", &seconds) != 1 || !std::isfinite(seconds))
        {
            seconds = 0.0f;
        }
        double value = seconds;
        // Clamped to ±kMaxSeconds so that the hours field of the time cannot overflow.
        if (value > kMaxSeconds)
        {
            value = kMaxSeconds;
        }
        else if (value < -kMaxSeconds)
        {
            value = -kMaxSeconds;
        }
        dialog->m_time.SetSeconds(value);
        dialog->SetResult(1);
    }
}
