/*
 * A numeric keypad dialog whose entry text lives in m_text and is mirrored into the edit line
 * after every change. Digits, point and backspace come from clicks or from keys mapped by
 * ButtonForKey, and after each change UpdateButtons recomputes which buttons are enabled against
 * the kind's longest entry and the optional maximum. Ok and Cancel end the dialog with result 1 or
 * 2. In the password kinds Ok is hidden, and reaching the longest entry ends the dialog with
 * result 1.
 */
#include "ui/dialogs/DialogKeypad.h"

#include "ui/widgets/SkinPictures.h"

#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/ViewButton.h"
#include "util/TextScan.h"

#include <cstdio>

namespace
{
const int kKeyBackspace = 8;
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyPoint = 46;
const int kKeyPadPoint = 266;
// The dialog's built size; Layout derives every position from the current width and height.
const int32_t kWidth = 500;
const int32_t kHeight = 400;
} // namespace

CDialogKeypad::CDialogKeypad(CArea* parent, int kind) : CArea(parent, kWidth, kHeight), m_kind(kind)
{
    SetName("CDialogKeypad");
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_cancel->SetClickCallback(this, &CDialogKeypad::OnButtonClick);
    AddChild(m_cancel);
    m_ok = new CViewButton(this, 0);
    m_ok->SetText("Ok", true, false);
    m_ok->SetClickCallback(this, &CDialogKeypad::OnButtonClick);
    AddChild(m_ok);
    m_entry = new CEdit(this);
    m_entry->SetLabelWidth(1);
    m_entry->SetFontSize(18);
    AddChild(m_entry);
    // Digit buttons are stored in order, so m_digits[d] is the button labelled d; GetDigitButton,
    // OnButton and ButtonForKey all rely on this index.
    for (int digit = 0; digit < 10; ++digit)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetText(std::string(1, static_cast<char>('0' + digit)), false, false);
        button->SetFontSize(16);
        button->SetClickCallback(this, &CDialogKeypad::OnButtonClick);
        AddChild(button);
        m_digits.push_back(button);
    }
    m_backspace = new CViewButton(this, 0);
    m_backspace->SetText("BACKSPACE", false, false);
    m_backspace->SetClickCallback(this, &CDialogKeypad::OnButtonClick);
    AddChild(m_backspace);
    m_point = new CViewButton(this, 0);
    m_point->SetText(".", false, false);
    m_point->SetFontSize(16);
    m_point->SetClickCallback(this, &CDialogKeypad::OnButtonClick);
    AddChild(m_point);

    // The kind picks the caption and the longest entry. Any value not listed, including
    // kKeypadEditIp, gets "EDIT IP" and 15 characters.
    switch (kind)
    {
    case kKeypadEditPort:
        m_caption->SetCaption("EDIT PORT", true, true);
        m_maxLength = 5;
        break;
    case kKeypadEnterPassword:
        m_caption->SetCaption("ENTER PASSWORD", true, true);
        m_maxLength = 4;
        break;
    case kKeypadSetPassword:
        m_caption->SetCaption("SET PASSWORD", true, true);
        m_maxLength = 4;
        break;
    case kKeypadConfirmPassword:
        m_caption->SetCaption("CONFIRM PASSWORD", true, true);
        m_caption->SetForegroundColour(CRgba(255, 255, 0, 255));
        m_maxLength = 4;
        break;
    case kKeypadEnterPasswordToExit:
        m_caption->SetCaption("ENTER PASSWORD TO EXIT", true, true);
        m_caption->SetBackgroundColour(CRgba(255, 0, 0, 255));
        m_caption->SetTextColour(CRgba(255, 255, 255, 255));
        m_maxLength = 4;
        break;
    case kKeypadEditUniverse:
        m_caption->SetCaption("EDIT UNIVERSE", true, true);
        m_maxLength = 3;
        break;
    default:
        m_caption->SetCaption("EDIT IP", true, true);
        m_maxLength = 15;
        break;
    }
    // Runs after the switch, because UpdateButtons reads m_maxLength and the kind.
    m_entry->SetPassword(IsPasswordKind());
    UpdateButtons();
    Relayout();
}

CDialogKeypad::~CDialogKeypad() = default;

bool CDialogKeypad::IsPasswordKind() const
{
    // Kinds 2 through 5 are the password kinds; they mask the entry, hide Ok and auto-accept when
    // full.
    return m_kind >= kKeypadEnterPassword && m_kind <= kKeypadEnterPasswordToExit;
}

CViewButton* CDialogKeypad::GetDigitButton(int digit) const
{
    // Any digit outside 0..9 gives nullptr instead of indexing past the vector.
    return digit >= 0 && digit < 10 ? m_digits[static_cast<size_t>(digit)] : nullptr;
}

void CDialogKeypad::SetValue(uint32_t value)
{
    // Sixteen bytes hold the ten digits of the largest uint32_t plus the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    SetText(text);
}

void CDialogKeypad::SetText(const std::string& text)
{
    m_text = text;
    m_entry->SetText(m_text, false);
    // A password kind given text that already fills its length ends the dialog here with result 1.
    UpdateButtons();
}

uint32_t CDialogKeypad::GetValue() const
{
    double value = 0.0;
    // Anything other than exactly one value read gives 0, for example an empty entry or one
    // starting with ".".
    if (ScanText(m_text.c_str(), "%u", &value, 1) != 1)
    {
        return 0;
    }
    return static_cast<uint32_t>(value);
}

std::string CDialogKeypad::GetText() const
{
    return m_text;
}

void CDialogKeypad::SetMaximum(uint32_t maximum, bool allowZero)
{
    m_hasMaximum = true;
    m_maximum = maximum;
    m_allowZero = allowZero;
    UpdateButtons();
}

bool CDialogKeypad::IsInRange() const
{
    if (!m_hasMaximum)
    {
        return true;
    }
    // A long run of digits must not wrap into range: compare by length first.
    size_t digits = 0;
    // Only the leading digits count, so "12.5" is checked as 12 and an empty entry as 0.
    while (digits < m_text.size() && m_text[digits] >= '0' && m_text[digits] <= '9')
    {
        ++digits;
    }
    // More than ten digits cannot fit a uint32_t. Ten or fewer always fit uint64_t, so stoull
    // cannot overflow: "4294967296" parses and then fails the comparison.
    if (digits > 10)
    {
        return false;
    }
    const uint64_t value = digits == 0 ? 0 : std::stoull(m_text.substr(0, digits));
    // With zero refused, an empty or all-zero entry keeps Ok disabled.
    if (value == 0 && !m_allowZero)
    {
        return false;
    }
    return value <= m_maximum;
}

void CDialogKeypad::UpdateButtons()
{
    // The entry is full at the kind's length. For a port (5), "65535" disables every digit and the
    // point, and only backspace can shorten it.
    const bool room = m_text.size() < m_maxLength;
    for (CViewButton* digit : m_digits)
    {
        digit->SetEnabled(room);
    }
    m_point->SetEnabled(room);
    m_backspace->SetEnabled(!m_text.empty());
    m_ok->SetVisible(!IsPasswordKind());
    m_ok->SetEnabled(IsInRange());
    // Password kinds have no Ok button, so filling the entry to its length (4) accepts it at once.
    if (IsPasswordKind() && m_text.size() >= m_maxLength)
    {
        SetResult(1);
    }
}

void CDialogKeypad::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogKeypad*>(context)->OnButton(button);
}

void CDialogKeypad::OnButton(CAreaButton* button)
{
    if (button == m_cancel)
    {
        SetResult(2);
        return;
    }
    if (button == m_ok)
    {
        SetResult(1);
        return;
    }
    if (button == m_backspace)
    {
        // Backspace is disabled on an empty entry, but a key press can still reach it, so the
        // empty check stays.
        if (!m_text.empty())
        {
            m_text.pop_back();
        }
    }
    else if (button == m_point)
    {
        m_text += '.';
    }
    else
    {
        for (int digit = 0; digit < 10; ++digit)
        {
            if (button == m_digits[static_cast<size_t>(digit)])
            {
                m_text += static_cast<char>('0' + digit);
            }
        }
    }
    // Every editing path falls through to here, so the entry line and the button states follow
    // each change.
    m_entry->SetText(m_text, false);
    UpdateButtons();
}

CAreaButton* CDialogKeypad::ButtonForKey(int key) const
{
    // Return and Escape map to Ok and Cancel, so they reach those buttons even while Ok is hidden
    // or disabled. Both "." and the keypad point map to the point button.
    switch (key)
    {
    case kKeyBackspace:
        return m_backspace;
    case kKeyReturn:
        return m_ok;
    case kKeyEscape:
        return m_cancel;
    case kKeyPoint:
    case kKeyPadPoint:
        return m_point;
    default:
        break;
    }
    if (key >= '0' && key <= '9')
    {
        return m_digits[static_cast<size_t>(key - '0')];
    }
    return nullptr;
}

void CDialogKeypad::OnKeyDown(int key, bool& consumed)
{
    // The mapped button is pressed here and released in OnKeyUp. Keys with no button stay
    // unconsumed for other handlers.
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Press();
        consumed = true;
    }
}

void CDialogKeypad::OnKeyUp(int key, bool& consumed)
{
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Release();
        consumed = true;
    }
}

void CDialogKeypad::Layout()
{
    // m_point is the last child built, so this skips layout calls made before construction
    // finishes.
    if (!m_point)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The caption takes the full height on the left, and everything else sits to its right.
    m_caption->SetHeight(height);
    const int32_t entryX = m_caption->GetX() + m_caption->GetWidth() + 8;
    const int32_t entryWidth = width - 4 - entryX;
    const int32_t entryHeight = 40;
    m_entry->SetRect(SkinPictures::Box(entryX, 4, entryWidth, entryHeight));
    // The grid's three 80-wide columns plus the 120-wide action column use 360 pixels. The rest of
    // the entry width is split into three gaps.
    const int32_t columnGap = (entryWidth - 360) / 3;
    // At height 400, rowGap is (400-184-40)/3 = 58, so the rows are placed at 356, 258, 160 and
    // 62, bottom up.
    const int32_t rowGap = (height - 184 - entryHeight) / 3;
    const int32_t actionX = width - 124;
    int32_t columns[3];
    for (int i = 0; i < 3; ++i)
    {
        columns[i] = entryX + i * (80 + columnGap);
    }
    int32_t rows[4];
    rows[3] = height - 44;
    for (int i = 2; i >= 0; --i)
    {
        rows[i] = rows[i + 1] - rowGap - 40;
    }
    // "0" spans the first two columns of the bottom row.
    m_digits[0]->SetRect(SkinPictures::Box(columns[0], rows[3], columns[1] + 80 - columns[0], 40));
    m_point->SetRect(SkinPictures::Box(columns[2], rows[3], 80, 40));
    m_cancel->SetRect(SkinPictures::Box(actionX, rows[3], 120, 40));
    for (int digit = 1; digit <= 9; ++digit)
    {
        // Digits 1-3 go on the third row and 7-9 on the top row, calculator style. Digit 5, for
        // example, lands in row 1, column 1.
        const int row = 2 - (digit - 1) / 3;
        const int column = (digit - 1) % 3;
        m_digits[static_cast<size_t>(digit)]->SetRect(SkinPictures::Box(columns[column], rows[row], 80, 40));
    }
    m_ok->SetRect(SkinPictures::Box(actionX, rows[2], 120, 40));
    m_backspace->SetRect(SkinPictures::Box(actionX, rows[0], 120, 40));
}
