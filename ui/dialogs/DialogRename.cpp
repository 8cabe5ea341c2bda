/*
 * Renames one or several items of one kind: cue lists, stack lists, fixtures, groups, a colour
 * library, a colour, a stack or a cue. A constructor sets the kind and the manager used for clash
 * checks, Build makes the widgets, and a Set call then supplies the items and fills the entries.
 * Every key press and Erase runs CheckLabel again, which sets the error text and enables Ok only
 * for a passing label. On Ok, one item gets the label as typed. Several list items get the label
 * plus a two-digit counter that skips labels the managers already know, sent as one undoable
 * batch.
 */
#include "ui/dialogs/DialogRename.h"

#include "engine/core/CmdVocabulary.h"
#include "engine/core/MacroList.h"
#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourLibrary.h"
#include "proxy/library/PrxColourManager.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <cstdio>

namespace
{
const int kKeyBackspace = 8;

// Compares without regard to case through UpperCaseText; the size test first skips the
// upper-casing for labels of different lengths.
bool SameLabel(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && UpperCaseText(a) == UpperCaseText(b);
}

bool HasRefusedCharacter(const std::string& text)
{
    // Refuses backslash, double quote, ?, *, /, :, <, > and |.
    return text.find_first_of("\\\"?*/:<>|") != std::string::npos;
}

// The text cut to at most the bytes, never inside a multi-byte character.
std::string CutTo(const std::string& text, size_t bytes)
{
    if (text.size() <= bytes)
    {
        return text;
    }
    size_t end = bytes;
    // Walks back from the cut point while the byte there is a UTF-8 continuation byte (10xxxxxx),
    // so the cut lands on a character start: "aé" is 3 bytes, and cutting it to 2 gives "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    {
        --end;
    }
    return text.substr(0, end);
}

std::string Numbered(const std::string& base, uint32_t number)
{
    char digits[16];
    // "%02u" pads to at least two digits, so 7 gives "07" and 123 gives "123"; the base is cut so
    // base plus digits stays within kMaxLabel.
    std::snprintf(digits, sizeof(digits), "%02u", number);
    return CutTo(base, CDialogRename::kMaxLabel - std::string(digits).size()) + digits;
}

// Several items renamed as one batch, undone as one step; one item through
// its own setter.
template <class T> void SendLabels(const std::vector<T*>& items, const std::vector<std::string>& labels)
{
    // A single item skips the batch and takes labels[0], so labels must not be empty.
    if (items.size() == 1)
    {
        if (items[0])
        {
            items[0]->SetLabel(labels[0]);
        }
        return;
    }
    CMacroList batch;
    T* first = nullptr;
    // Pairs items with labels by index and stops at the shorter vector; a null item's label is
    // left unused.
    for (size_t i = 0; i < items.size() && i < labels.size(); ++i)
    {
        if (!items[i])
        {
            continue;
        }
        first = first ? first : items[i];
        CMacro forward = items[i]->MakeMacro(TCmdCommand::SetLabel);
        forward.SetValue(CValue(labels[i]));
        batch.Add(forward);
        // The undo macro captures the label before the change, so one undo puts every item back as
        // it was.
        CMacro back = items[i]->MakeMacro(TCmdCommand::SetLabel);
        back.SetValue(CValue(items[i]->GetLabel()));
        batch.AddUndo(back);
    }
    // The batch goes out through the first non-null item; if every item is null nothing is sent.
    if (first)
    {
        SendGuarded(*first, batch);
    }
}

template <class T> std::string SingleLabel(const std::vector<T*>& items)
{
    // Gives a label only for exactly one non-null item, so several items start with empty entries.
    return items.size() == 1 && items[0] ? items[0]->GetLabel() : std::string();
}
} // namespace

CDialogRename::CDialogRename(CArea* parent, CPrxCueListManager* manager) : CArea(parent, kWidth, kHeight)
{
    // Each constructor sets only the kind and its single manager or list; the items come later
    // through the matching Set call.
    m_kind = RenameKind::CueList;
    m_cueListManager = manager;
    Build();
}

CDialogRename::CDialogRename(CArea* parent, CPrxStackListManager* manager) : CArea(parent, kWidth, kHeight)
{
    m_kind = RenameKind::StackList;
    m_stackListManager = manager;
    Build();
}

CDialogRename::CDialogRename(CArea* parent, CPrxFixtureManager* manager) : CArea(parent, kWidth, kHeight)
{
    m_kind = RenameKind::Fixture;
    m_fixtureManager = manager;
    Build();
}

CDialogRename::CDialogRename(CArea* parent, CPrxGroupManager* manager) : CArea(parent, kWidth, kHeight)
{
    m_kind = RenameKind::Group;
    m_groupManager = manager;
    Build();
}

CDialogRename::CDialogRename(CArea* parent, CPrxColourManager* manager) : CArea(parent, kWidth, kHeight)
{
    m_kind = RenameKind::ColourLibrary;
    m_colourManager = manager;
    Build();
}

CDialogRename::CDialogRename(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    // A colour's clash check uses the colour's own library, so no manager is needed.
    m_kind = RenameKind::Colour;
    Build();
}

CDialogRename::CDialogRename(CArea* parent, CPrxStackList* stackList) : CArea(parent, kWidth, kHeight)
{
    m_kind = RenameKind::Stack;
    m_stackList = stackList;
    Build();
}

CDialogRename::CDialogRename(CArea* parent, CPrxCueList* cueList) : CArea(parent, kWidth, kHeight)
{
    m_kind = RenameKind::Cue;
    m_cueList = cueList;
    Build();
}

CDialogRename::~CDialogRename()
{
    // Pairs with the ueShowKeyboard pushed at the end of Build.
    PushUserEvent(ueHideKeyboard);
}

void CDialogRename::Build()
{
    SetName("CDialogRename");
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Rename", true, true);
    AddChild(m_caption);
    m_current = new CEdit(this);
    m_current->SetLabel("Current label", true);
    m_current->SetForegroundColour(CRgba(128, 128, 128, 255));
    AddChild(m_current);
    m_new = new CEdit(this);
    m_new->SetLabel("New label", true);
    // Keys beyond the longest label change nothing, so the entry never
    // holds more than the check accepts.
    m_new->SetMaxLength(kMaxLabel);
    AddChild(m_new);
    m_ok = new CViewButton(this, 0);
    m_ok->SetText("Ok", true, false);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_erase = new CViewButton(this, 0);
    m_erase->SetText("Erase", true, false);
    for (CViewButton* button : {m_ok, m_cancel, m_erase})
    {
        button->SetClickCallback(this, &CDialogRename::OnButtonClick);
        AddChild(button);
    }
    m_errorLabel = new CLabel(this, 1);
    m_errorLabel->SetAlignment(0);
    m_errorLabel->SetTextColour(CRgba(255, 0, 0, 255));
    AddChild(m_errorLabel);
    Relayout();
    // Checking the still-empty entry leaves Ok disabled with "Invalid label" until a Set call or
    // typing gives a valid label.
    CheckLabel();
    PushUserEvent(ueShowKeyboard);
}

void CDialogRename::SetItems(RenameKind kind, size_t count, const std::string& currentLabel)
{
    m_kind = kind;
    m_count = count;
    // With one item both entries show its label, so Ok can be pressed at once; with none or
    // several they start empty.
    m_current->SetText(count == 1 ? currentLabel : std::string());
    m_new->SetText(count == 1 ? currentLabel : std::string());
    CheckLabel();
    static const char* const titles[] = {"Rename group",   "Rename fixture",   "Rename colour library",
                                         "Rename colour",  "Rename stacklist", "Rename stack",
                                         "Rename cuelist", "Rename cue"};
    // The titles follow RenameKind's order, which the taken messages in CheckLabel also rely on.
    m_caption->SetCaption(titles[static_cast<int>(kind)], true, true);
}

void CDialogRename::SetCueLists(const std::vector<CPrxCueList*>& lists)
{
    m_cueLists = lists;
    SetItems(RenameKind::CueList, lists.size(), SingleLabel(lists));
}

void CDialogRename::SetStackLists(const std::vector<CPrxStackList*>& lists)
{
    m_stackLists = lists;
    SetItems(RenameKind::StackList, lists.size(), SingleLabel(lists));
}

void CDialogRename::SetFixtures(const std::vector<CPrxFixture*>& fixtures)
{
    m_fixtures = fixtures;
    SetItems(RenameKind::Fixture, fixtures.size(), SingleLabel(fixtures));
}

void CDialogRename::SetGroups(const std::vector<CPrxGroup*>& groups)
{
    m_groups = groups;
    SetItems(RenameKind::Group, groups.size(), SingleLabel(groups));
}

void CDialogRename::SetColourLibrary(CPrxColourLibrary* library)
{
    m_library = library;
    // A null library gives a count of 0, so the entries stay empty.
    SetItems(RenameKind::ColourLibrary, library ? 1 : 0, library ? library->GetLabel() : std::string());
}

void CDialogRename::SetColour(CPrxColourItem* colour)
{
    m_colour = colour;
    SetItems(RenameKind::Colour, colour ? 1 : 0, colour ? colour->GetLabel() : std::string());
}

void CDialogRename::SetStack(CPrxStack* stack)
{
    m_stack = stack;
    SetItems(RenameKind::Stack, stack ? 1 : 0, stack ? stack->GetLabel() : std::string());
}

void CDialogRename::SetCue(CPrxCue* cue)
{
    m_cue = cue;
    SetItems(RenameKind::Cue, cue ? 1 : 0, cue ? cue->GetLabel() : std::string());
}

std::string CDialogRename::GetNewLabel() const
{
    return m_new->GetText();
}

bool CDialogRename::IsTaken(const std::string& label) const
{
    switch (m_kind)
    {
    case RenameKind::CueList:
        // Clash checks for lists, fixtures and groups run only for a single item. That item is
        // skipped by pointer so its own label does not count. Several items get numbered labels
        // instead.
        if (m_cueListManager && m_count == 1)
        {
            for (uint32_t i = 0; i < m_cueListManager->GetCountCueList(); ++i)
            {
                const CPrxCueList* other = m_cueListManager->GetCueList(i);
                if (other && other != m_cueLists[0] && SameLabel(other->GetLabel(), label))
                {
                    return true;
                }
            }
        }
        return false;
    case RenameKind::StackList:
        if (m_stackListManager && m_count == 1)
        {
            for (uint32_t i = 0; i < m_stackListManager->GetCountStackList(); ++i)
            {
                const CPrxStackList* other = m_stackListManager->GetStackList(i);
                if (other && other != m_stackLists[0] && SameLabel(other->GetLabel(), label))
                {
                    return true;
                }
            }
        }
        return false;
    case RenameKind::Fixture:
        if (m_fixtureManager && m_count == 1)
        {
            for (uint32_t i = 0; i < m_fixtureManager->GetCountFixture(); ++i)
            {
                const CPrxFixture* other = m_fixtureManager->GetFixture(i);
                if (other && other != m_fixtures[0] && SameLabel(other->GetLabel(), label))
                {
                    return true;
                }
            }
        }
        return false;
    case RenameKind::Group:
        if (m_groupManager && m_count == 1)
        {
            for (uint32_t i = 0; i < m_groupManager->GetCountGroup(); ++i)
            {
                const CPrxGroup* other = m_groupManager->GetGroup(i);
                if (other && other != m_groups[0] && SameLabel(other->GetLabel(), label))
                {
                    return true;
                }
            }
        }
        return false;
    case RenameKind::ColourLibrary:
        // Library checks run whatever m_count is.
        if (m_colourManager)
        {
            for (uint32_t i = 0; i < m_colourManager->GetCountLibrary(); ++i)
            {
                const CPrxColourLibrary* other = m_colourManager->GetLibrary(i);
                if (other && other != m_library && SameLabel(other->GetLabel(), label))
                {
                    return true;
                }
            }
        }
        return false;
    case RenameKind::Colour:
        // A colour clashes only with colours in the same library.
        if (m_colour && m_colour->GetLibrary())
        {
            const CPrxColourLibrary* library = m_colour->GetLibrary();
            for (uint32_t i = 0; i < library->GetCountColour(); ++i)
            {
                const CPrxColourItem* other = library->GetColour(i);
                if (other && other != m_colour && SameLabel(other->GetLabel(), label))
                {
                    return true;
                }
            }
        }
        return false;
    case RenameKind::Stack:
    // Stacks and cues never report a clash.
    case RenameKind::Cue:
        return false;
    }
    return false;
}

void CDialogRename::CheckLabel()
{
    static const char* const taken[] = {
        "Label already in use by a group",          "Label already in use by a fixture",
        "Label already in use by a colour library", "Label already in use by a colour",
        "Label already in use by a stacklist",      "",
        "Label already in use by a cuelist",        ""};
    const std::string text = m_new->GetText();
    // Checks run in the order empty or refused character, too long, taken, and the first failure
    // sets the message: "" and "a*b" both give "Invalid label".
    if (text.empty() || HasRefusedCharacter(text))
    {
        m_error = "Invalid label";
    }
    else if (text.size() > kMaxLabel)
    {
        m_error = "Label too long";
    }
    else if (IsTaken(text))
    {
        // Stack and Cue map to empty strings here, but IsTaken never returns true for them.
        m_error = taken[static_cast<int>(m_kind)];
    }
    else
    {
        m_error.clear();
    }
    if (m_error.empty())
    {
        m_errorLabel->SetVisible(false);
    }
    else
    {
        // The message is one of the fixed phrases above.
        m_errorLabel->SetText(m_error, true, false);
        m_errorLabel->SetVisible(true);
    }
    // Ok is enabled exactly when no error is set.
    m_ok->SetEnabled(m_error.empty());
}

bool CDialogRename::IsInMirror(const std::string& label) const
{
    // Looks the label up through each manager's Find call; kinds without such a lookup report no
    // clash.
    switch (m_kind)
    {
    case RenameKind::CueList:
        return m_cueListManager && m_cueListManager->FindCueList(label);
    case RenameKind::StackList:
        return m_stackListManager && m_stackListManager->FindStackList(label);
    case RenameKind::Fixture:
        return m_fixtureManager && m_fixtureManager->FindFixture(label);
    case RenameKind::Group:
        return m_groupManager && m_groupManager->FindGroup(label);
    default:
        return false;
    }
}

std::vector<std::string> CDialogRename::NumberedLabels() const
{
    std::vector<std::string> labels;
    const std::string base = m_new->GetText();
    // With base "Wash", three fixtures and "Wash02" already present: counter 1 gives "Wash01", 2
    // is found so 3 gives "Wash03", then 4 gives "Wash04". The counter only rises, so labels
    // within one batch never repeat.
    uint32_t counter = 1;
    for (size_t i = 0; i < m_count; ++i)
    {
        // The mirror holds at most a few hundred objects of a kind, so the
        // search ends long before the counter could wrap.
        std::string candidate = Numbered(base, counter++);
        // The counter != 0 test stops the search if the counter wraps.
        while (IsInMirror(candidate) && counter != 0)
        {
            candidate = Numbered(base, counter++);
        }
        labels.push_back(candidate);
    }
    return labels;
}

void CDialogRename::Rename()
{
    const std::string label = m_new->GetText();
    // Relies on m_count from the Set call. When several, labels holds one numbered entry per item;
    // otherwise it holds the typed label once.
    const bool several = m_count > 1;
    const std::vector<std::string> numbered = several ? NumberedLabels() : std::vector<std::string>();
    const std::vector<std::string> labels = several ? numbered : std::vector<std::string>(1, label);
    switch (m_kind)
    {
    case RenameKind::CueList:
        SendLabels(m_cueLists, labels);
        break;
    case RenameKind::StackList:
        SendLabels(m_stackLists, labels);
        break;
    case RenameKind::Fixture:
        SendLabels(m_fixtures, labels);
        break;
    case RenameKind::Group:
        SendLabels(m_groups, labels);
        break;
    case RenameKind::ColourLibrary:
        // These kinds rename a single object directly, without a batch.
        if (m_library)
        {
            m_library->SetLabel(label);
        }
        break;
    case RenameKind::Colour:
        if (m_colour)
        {
            m_colour->SetLabel(label);
        }
        break;
    case RenameKind::Stack:
        if (m_stack)
        {
            m_stack->SetLabel(label);
        }
        break;
    case RenameKind::Cue:
        if (m_cue)
        {
            m_cue->SetLabel(label);
        }
        break;
    }
}

void CDialogRename::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogRename*>(context)->OnButton(button);
}

void CDialogRename::OnButton(CAreaButton* button)
{
    // The m_error test repeats CheckLabel's gate, so a press arriving while the label is invalid
    // does nothing.
    if (button == m_ok && m_error.empty())
    {
        Rename();
        SetResult(1);
    }
    else if (button == m_cancel)
    {
        SetResult(2);
    }
    else if (button == m_erase)
    {
        // Erase empties the entry and checks it again, which disables Ok.
        m_new->SetText("");
        CheckLabel();
    }
}

void CDialogRename::Layout()
{
    m_caption->SetHeight(GetHeight());
    // Returns while the entries do not exist yet, so Layout never touches them before Build has
    // made them.
    if (!m_current)
    {
        return;
    }
    // Buttons are 100 × 60 on the bottom row: Cancel at the right edge, Ok 4 to its left, and
    // Erase at the left edge past the caption.
    m_cancel->SetRect(SkinPictures::Box(GetWidth() - 100, GetHeight() - 60, 100, 60));
    m_ok->SetRect(SkinPictures::Box(m_cancel->GetX() - 100 - 4, m_cancel->GetY(), 100, 60));
    const int32_t left = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_erase->SetRect(SkinPictures::Box(left, m_cancel->GetY(), 100, 60));
    m_current->SetRect(SkinPictures::Box(left, 25, GetWidth() - left, m_current->GetHeight()));
    m_new->SetRect(SkinPictures::Box(left, 100, GetWidth() - left, m_new->GetHeight()));
    const int32_t errorX = m_erase->GetX() + m_erase->GetWidth() + 4;
    // The error label sits between Erase and Ok, centred on the button row's midpoint 30 below its
    // top.
    m_errorLabel->SetRect(SkinPictures::Box(errorX, m_cancel->GetY() + 30 - m_errorLabel->GetHeight() / 2,
                                            m_ok->GetX() - errorX - 4, m_errorLabel->GetHeight()));
}

void CDialogRename::OnKeyDown(int key, bool& consumed)
{
    if (key == DialogFrame::kKeyEscape)
    {
        m_cancel->Press();
        consumed = true;
        return;
    }
    if (key == DialogFrame::kKeyReturn)
    {
        m_ok->Press();
        consumed = true;
        return;
    }
    // Typing edits the new label whichever entry has the focus.
    m_new->EditWithKey(key, consumed);
    // Backspace also starts the hold timer that OnTick uses to clear the whole entry.
    if (key == kKeyBackspace)
    {
        m_backspaceHeld = true;
        m_backspaceTime = 0.0f;
        consumed = true;
    }
    // Runs after every key so the error text and Ok follow the entry.
    CheckLabel();
}

void CDialogRename::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        // When ReleaseOkCancel reports that it handled the key, the release is consumed.
        consumed = true;
    }
    else if (key == kKeyBackspace)
    {
        // Letting go ends the hold, so OnTick stops counting toward a clear.
        m_backspaceHeld = false;
        consumed = true;
    }
    else
    {
        std::string scratch;
        // Other releases go to EditTextWithKey with a local string that is then discarded, leaving
        // the entry as it is.
        EditTextWithKey(key, scratch, consumed);
    }
}

void CDialogRename::OnTick(float seconds)
{
    // Nothing counts while Backspace is up, and once the time has been clamped to
    // kEraseHoldSeconds no further clear happens during the same hold.
    if (!m_backspaceHeld || m_backspaceTime >= kEraseHoldSeconds)
    {
        return;
    }
    m_backspaceTime += seconds;
    // Ticks of 0.05 s add up to a hair under one second in floats.
    if (m_backspaceTime >= kEraseHoldSeconds - 1e-4f)
    {
        // Clamping to the limit marks this hold as done, so the entry is cleared only once per
        // hold.
        m_backspaceTime = kEraseHoldSeconds;
        m_new->SetText("");
        CheckLabel();
    }
}
