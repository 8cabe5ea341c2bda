/*
 * Builds and runs the playback settings window: a caption bar, a column of action buttons, speed
 * and attack faders, two flag checkboxes, a bundle box, three transport buttons, three target
 * previews and a playback pointer. The first item of the playback selection drives it. SetPlayback
 * swaps the watched playback, and Refresh copies that playback's state onto every control. Control
 * callbacks, keys and the two modal dialogs write back through the playback, the playback manager
 * or the whole selection. Observation of the selection and the options runs only while the window
 * is visible: OnVisibilityChanged starts and stops it, and Update routes the notices that arrive.
 */
#include "ui/main/ViewPlayback.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/main/AreaPlaybackPointer.h"
#include "ui/dialogs/DialogPlaybackAssignment.h"
#include "ui/dialogs/DialogPlaybackBundle.h"
#include "ui/main/PlaybackSupport.h"
#include "ui/views/PreviewCuelist.h"
#include "ui/views/PreviewGroup.h"
#include "ui/views/PreviewStacklist.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/AreaGroup.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"

#include <cmath>
#include <string>

namespace
{
const int kKeyBackspace = 8;
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyB = 98;
const int kKeyF = 102;
const int kKeyDelete = 127;
const int kKeyRight = 275;
const int kKeyLeft = 276;
const int kKeyInsert = 277;
const int kWindowCueListEditor = 10;
const int kWindowGroupMemberEditor = 4;
const int kWindowStackListEditor = 7;
const int kCodeLanguage = 120;
const uint32_t kStateStopped = 3;

// Makes a tinted button that shows only a 32-pixel glyph from the "display" set and no text; go,
// go back and release are built with it.
CViewButton* IconButton(CArea* parent, const char* glyph)
{
    CViewButton* button = new CViewButton(parent, 0);
    button->SetTintIcon(true);
    button->SetIcon(GetGlyphManager().GetGlyph("display", glyph, 32));
    button->SetIconVisible(true);
    button->SetTextVisible(false);
    return button;
}
} // namespace

// With a null root every proxy pointer below stays null, and the methods test each one before use,
// so the window can still be built and shown.
CViewPlayback::CViewPlayback(CArea* parent, CProxyTavrik* root) : CWindow(parent, 400, 300), m_root(root)
{
    SetName("CViewPlayback");
    if (root)
    {
        m_manager = root->GetPlaybackManager();
        m_selection = root->GetSelectionPlayback();
        m_selectionCueList = root->GetSelectionCueList();
        m_selectionGroup = root->GetSelectionGroup();
        m_selectionStackList = root->GetSelectionStackList();
        m_options = root->GetOptions();
        m_cueLists = root->GetCueListManager();
        m_groups = root->GetGroupManager();
        m_stackLists = root->GetStackListManager();
    }
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    // The previews of the target take the middle once they exist; until
    // then the place stays empty.
    m_assign = new CViewButton(this, 0);
    m_bundle = new CViewButton(this, 0);
    m_clear = new CViewButton(this, 0);
    m_edit = new CViewButton(this, 0);
    m_bankSafe = new CViewButton(this, 0);
    m_close = new CViewButton(this, 0);
    // The six action buttons share one click handler, which tells them apart by comparing
    // pointers.
    for (CViewButton* button : {m_assign, m_bundle, m_clear, m_edit, m_bankSafe, m_close})
    {
        button->SetClickCallback(this, &CViewPlayback::OnControl);
        AddChild(button);
    }
    // Holding "Set Bundle" does nothing: the hold swallows the click.
    m_bundle->SetHoldCallback(this, &CViewPlayback::OnBundleHeld);
    m_go = IconButton(this, "right");
    m_goBack = IconButton(this, "left");
    m_release = IconButton(this, "stop");
    // Press and release are reported separately, so the playback's own button stays down for
    // exactly as long as the touch or key lasts.
    for (CViewButton* button : {m_go, m_goBack, m_release})
    {
        button->SetPressCallback(this, &CViewPlayback::OnTransportPressed);
        button->SetReleaseCallback(this, &CViewPlayback::OnTransportReleased);
        AddChild(button);
    }
    m_bundleBox = new CAreaGroup(this);
    m_bundleLabel = new CLabel(m_bundleBox, 1);
    m_bundleLabel->SetFontSize(12);
    m_bundleLabel->SetAlignment(2);
    // Double-clicking the bundle number opens the same dialog as the "Set Bundle" button.
    m_bundleLabel->SetDoubleClickCallback(this, &CViewPlayback::OnBundleLabelDoubleClicked);
    m_bundleBox->AddChild(m_bundleLabel);
    AddChild(m_bundleBox);
    // One preview per kind of target; Refresh shows the one that fits.
    m_previewCuelist = new CPreviewCuelist(this, root);
    m_previewGroup = new CPreviewGroup(this, root);
    m_previewStacklist = new CPreviewStacklist(this, root);
    for (CArea* preview : {static_cast<CArea*>(m_previewCuelist), static_cast<CArea*>(m_previewGroup),
                           static_cast<CArea*>(m_previewStacklist)})
    {
        preview->SetVisible(false);
        AddChild(preview);
    }
    m_speed = new CSoftFader(this, 0, false);
    // Only the speed fader gets a default value of 0.5; the attack fader keeps the fader's own
    // default.
    m_speed->SetDefaultValue(0.5f);
    m_speed->SetCallback(this, &CViewPlayback::OnFader);
    m_attack = new CSoftFader(this, 0, false);
    m_attack->SetCallback(this, &CViewPlayback::OnFader);
    m_background = new CCheckbox(this);
    m_background->SetCallback(this, &CViewPlayback::OnCheckbox);
    // One line: wrapped, the word broke in the narrow column.
    m_background->GetLabel()->SetMultiline(false);
    m_faderStart = new CCheckbox(this);
    m_faderStart->SetCallback(this, &CViewPlayback::OnCheckbox);
    for (CArea* child : {static_cast<CArea*>(m_speed), static_cast<CArea*>(m_attack),
                         static_cast<CArea*>(m_background), static_cast<CArea*>(m_faderStart)})
    {
        AddChild(child);
    }
    m_pointer = new CAreaPlaybackPointer(this, root, 0);
    AddChild(m_pointer);
    UpdateTexts();
    Refresh();
    // A window that is visible from the start begins observing and picks up the selected playback
    // here; a hidden window does this later, when it is shown.
    if (m_visible)
    {
        OnVisibilityChanged();
    }
}

CViewPlayback::~CViewPlayback() = default;

// Refresh runs only when PlaybackSupport::Watch reports true for the new playback.
void CViewPlayback::SetPlayback(CPrxPlayback* playback)
{
    if (!PlaybackSupport::Watch(this, m_playback, playback))
    {
        return;
    }
    Refresh();
}

// The Edit caption follows the playback's function, so it must run again whenever the function
// changes; Refresh calls it each time for that reason.
void CViewPlayback::UpdateTexts()
{
    m_assign->SetText("Assign", true, false);
    m_bundle->SetText("Set Bundle", true, false);
    m_clear->SetText("Clear", true, false);
    m_bankSafe->SetText("Bank Safe", true, false);
    m_close->SetText("Close", true, false);
    m_bundleBox->SetCaption("Bundle", true);
    m_speed->SetText("Speed", true, true);
    m_attack->SetText("Attak", true, true);
    m_background->SetText("Background", true);
    m_faderStart->SetText("Fader Start", true);
    // With no playback the function counts as kFunctionNone, so the caption falls back to plain
    // "Edit".
    const uint32_t function = m_playback ? m_playback->GetFunction() : CPrxPlayback::kFunctionNone;
    if (function == CPrxPlayback::kFunctionCueList)
    {
        m_edit->SetText("Edit Cuelist", true, false);
    }
    else if (function == CPrxPlayback::kFunctionGroup)
    {
        m_edit->SetText("Edit Group", true, false);
    }
    else if (function == CPrxPlayback::kFunctionStackList)
    {
        m_edit->SetText("Edit Stacklist", true, false);
    }
    else
    {
        m_edit->SetText("Edit", true, false);
    }
}

// True only when the playback runs a cue list, the cue list manager exists, a list is found under
// the playback's label and that list's chase flag is set; any missing piece gives false.
bool CViewPlayback::IsChasingCueList() const
{
    if (!m_playback || m_playback->GetFunction() != CPrxPlayback::kFunctionCueList || !m_cueLists)
    {
        return false;
    }
    const CPrxCueList* list = m_cueLists->FindCueList(m_playback->GetLabel());
    return list && list->GetChase();
}

// The defaults describe the state with no playback: settings controls, Clear and Edit are
// disabled, while running stays true so Release remains enabled.
void CViewPlayback::Refresh()
{
    bool enabled = false;
    bool running = true;
    bool resolved = false;
    bool assigned = false;
    bool chasing = false;
    if (m_playback)
    {
        enabled = true;
        resolved = m_playback->HasTarget();
        // Every state except kStateStopped counts as running and enables Release.
        running = m_playback->GetState() != kStateStopped;
        assigned = m_playback->GetFunction() != CPrxPlayback::kFunctionNone;
        m_faderStart->SetChecked(m_playback->GetFaderStart());
        m_background->SetChecked(m_playback->GetBackground());
        m_speed->SetValue(m_playback->GetLevelSec());
        m_attack->SetValue(m_playback->GetLevelTer());
        // Bundle 0 reads "None"; any other bundle is shown as its digits, so bundle 7 shows "7".
        const uint32_t bundle = m_playback->GetBundle();
        if (bundle == 0)
        {
            m_bundleLabel->SetText("None", true, false);
        }
        else
        {
            m_bundleLabel->SetText(std::to_string(bundle), false, false);
        }
        chasing = IsChasingCueList();
    }
    // Texts are updated after the playback has been read, so the Edit caption matches the function
    // the playback has now.
    UpdateTexts();
    m_caption->SetCaption("Playback Settings", true, true);
    for (CArea* control :
         {static_cast<CArea*>(m_background), static_cast<CArea*>(m_faderStart), static_cast<CArea*>(m_assign),
          static_cast<CArea*>(m_bundle), static_cast<CArea*>(m_bankSafe)})
    {
        control->SetEnabled(enabled);
    }
    // Go and go back stay enabled even without a playback; SendTransport then ignores them.
    m_go->SetEnabled(true);
    m_goBack->SetEnabled(true);
    m_release->SetEnabled(running);
    m_clear->SetEnabled(assigned);
    // Edit needs a resolved target, not just an assigned function, because it selects that target
    // in its editor.
    m_edit->SetEnabled(resolved);
    m_pointer->SetPlayback(m_playback);
    RefreshPreviews();
    // A chasing cue list shows its tempo division's name in place of the speed number. The list is
    // found again by label here, the same lookup IsChasingCueList just made.
    if (chasing)
    {
        const CPrxCueList* list = m_cueLists->FindCueList(m_playback->GetLabel());
        m_speed->SetValueTextOverride(true);
        m_speed->SetValueText(GetTempoDivisionName(list->GetTempoDivider()));
    }
    else
    {
        // Otherwise the override is switched off and the text emptied, so a list that stops
        // chasing shows the plain number again.
        m_speed->SetValueTextOverride(false);
        m_speed->SetValueText("");
    }
}

void CViewPlayback::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // Any width under 800 takes the narrow sizes for the pointer, the caption bar and both faders.
    const bool narrow = width < 800;
    m_pointer->SetX(narrow ? 1 : 6);
    m_pointer->SetWidth(narrow ? 421 : 525);
    // The pointer sits on the bottom edge. The caption bar fills the height above it minus 2,
    // clamped at 0, and the faders and middle column take the caption's height.
    m_pointer->SetY(height - m_pointer->GetHeight());
    m_caption->SetX(0);
    m_caption->SetY(0);
    m_caption->SetHeight(std::max(0, m_pointer->GetY() - 2));
    m_caption->SetWidth(narrow ? 40 : 50);
    const int32_t captionHeight = m_caption->GetHeight();
    const int32_t faderWidth = narrow ? 45 : 55;
    m_speed->SetRect(
        SkinPictures::Box(m_caption->GetX() + m_caption->GetWidth() + 4, 0, faderWidth, captionHeight));
    m_attack->SetRect(
        SkinPictures::Box(m_speed->GetX() + m_speed->GetWidth() + 4, 0, faderWidth, captionHeight));
    const int32_t middle = m_attack->GetX() + m_attack->GetWidth() + 4;
    // The middle column is 111 wide and holds the bundle box, go back, release and the two
    // checkboxes; go is then placed in go back's row.
    ArrangeEvenly({m_bundleBox, m_goBack, m_release, m_background, m_faderStart},
                  SkinPictures::Box(middle, 0, 111, captionHeight), 4, false);
    // half is (111 - 4) / 2 = 53. Go back keeps the left 53 of the column and go starts at middle
    // + 58, so a 5-wide gap separates them.
    const int32_t half = (111 - 4) / 2;
    m_go->SetRect(SkinPictures::Box(middle + 111 - half, m_goBack->GetY(), half, m_goBack->GetHeight()));
    m_goBack->SetWidth(half);
    // The action buttons fill a 110-wide column at the right edge over the window's full height.
    ArrangeEvenly({m_assign, m_clear, m_bundle, m_bankSafe, m_edit, m_close},
                  SkinPictures::Box(width - 110, 0, 110, height), 4, false);
    m_bundleLabel->SetRect(m_bundleBox->GetContentRect());
    // All three previews share one rectangle, between the middle column and the action buttons
    // with 4 on each side. Its width is clamped at 0 when the window is too narrow; only one
    // preview is visible at a time.
    const int32_t previewX = m_bundleBox->GetX() + m_bundleBox->GetWidth() + 4;
    const CRect previewRect =
        SkinPictures::Box(previewX, 0, std::max(0, m_assign->GetX() - 4 - previewX), captionHeight);
    m_previewCuelist->SetRect(previewRect);
    m_previewGroup->SetRect(previewRect);
    m_previewStacklist->SetRect(previewRect);
}

// At most one preview shows: the one whose function matches the playback's and whose manager
// exists. Without a playback the label is empty and all three are hidden.
void CViewPlayback::RefreshPreviews()
{
    const uint32_t function = m_playback ? m_playback->GetFunction() : CPrxPlayback::kFunctionNone;
    const std::string label = m_playback ? m_playback->GetLabel() : std::string();
    const bool cueList = function == CPrxPlayback::kFunctionCueList && m_cueLists;
    const bool group = function == CPrxPlayback::kFunctionGroup && m_groups;
    const bool stackList = function == CPrxPlayback::kFunctionStackList && m_stackLists;
    // Hidden first: a hidden preview forgets its subject.
    m_previewCuelist->SetVisible(cueList);
    m_previewGroup->SetVisible(group);
    m_previewStacklist->SetVisible(stackList);
    // Subjects are set after visibility; hidden previews get null. A visible preview gets whatever
    // the manager finds under the label.
    m_previewCuelist->SetCueList(cueList ? m_cueLists->FindCueList(label) : nullptr);
    m_previewGroup->SetGroup(group ? m_groups->FindGroup(label) : nullptr);
    m_previewStacklist->SetStackList(stackList ? m_stackLists->FindStackList(label) : nullptr);
}

// Opens at most one bundle dialog. OnModalClosed or hiding the window clears m_bundleDialog, which
// lets another one open.
void CViewPlayback::OpenBundleDialog()
{
    if (!m_playback || m_bundleDialog)
    {
        return;
    }
    m_bundleDialog = new CDialogPlaybackBundle(this, m_root);
    // The dialog starts from the current playback, but an accepted answer is applied to the whole
    // playback selection in OnModalClosed.
    m_bundleDialog->Preselect(m_playback);
    ShowModal(m_bundleDialog);
}

void CViewPlayback::OpenAssignmentDialog()
{
    if (!m_playback || m_assignmentDialog)
    {
        return;
    }
    m_assignmentDialog = new CDialogPlaybackAssignment(this, m_root);
    m_assignmentDialog->Preselect(m_playback);
    ShowModal(m_assignmentDialog);
}

// Selects the target, found by label, in the selection its editor uses, then navigates to that
// editor. If the selection or manager is missing, the navigation still happens without selecting.
// A playback with any other function does nothing.
void CViewPlayback::Edit()
{
    if (!m_playback)
    {
        return;
    }
    const std::string label = m_playback->GetLabel();
    switch (m_playback->GetFunction())
    {
    case CPrxPlayback::kFunctionCueList:
        if (m_selectionCueList && m_cueLists)
        {
            m_selectionCueList->Select(m_cueLists->FindCueList(label), false);
        }
        NavigateTo(kWindowCueListEditor);
        break;
    case CPrxPlayback::kFunctionGroup:
        if (m_selectionGroup && m_groups)
        {
            m_selectionGroup->Select(m_groups->FindGroup(label), false);
        }
        NavigateTo(kWindowGroupMemberEditor);
        break;
    case CPrxPlayback::kFunctionStackList:
        if (m_selectionStackList && m_stackLists)
        {
            m_selectionStackList->Select(m_stackLists->FindStackList(label), false);
        }
        NavigateTo(kWindowStackListEditor);
        break;
    default:
        break;
    }
}

void CViewPlayback::OnControl(void* context, CAreaButton* button)
{
    CViewPlayback* view = static_cast<CViewPlayback*>(context);
    // Close works without a playback; every other action button needs one.
    if (button == view->m_close)
    {
        view->NavigateTo(kWindowBack);
        return;
    }
    CPrxPlayback* playback = view->m_playback;
    if (!playback)
    {
        return;
    }
    if (button == view->m_clear)
    {
        playback->ClearTarget();
    }
    else if (button == view->m_bundle)
    {
        view->OpenBundleDialog();
    }
    else if (button == view->m_assign)
    {
        view->OpenAssignmentDialog();
    }
    else if (button == view->m_bankSafe)
    {
        // Bank Safe also needs the playback manager and does nothing without it.
        if (view->m_manager)
        {
            view->m_manager->MakeBankSafe(playback);
        }
    }
    else if (button == view->m_edit)
    {
        view->Edit();
    }
}

void CViewPlayback::OnFader(void* context, CSoftFader* fader)
{
    CViewPlayback* view = static_cast<CViewPlayback*>(context);
    const float value = fader->GetValue();
    // A fader that holds no number sends none.
    if (!view->m_playback || !std::isfinite(value))
    {
        return;
    }
    // Each fader writes only its own level: speed goes to SetLevelSec, attack to SetLevelTer.
    if (fader == view->m_speed)
    {
        view->m_playback->SetLevelSec(value);
    }
    else if (fader == view->m_attack)
    {
        view->m_playback->SetLevelTer(value);
    }
}

void CViewPlayback::OnCheckbox(void* context, CCheckbox* checkbox)
{
    CViewPlayback* view = static_cast<CViewPlayback*>(context);
    if (!view->m_playback)
    {
        return;
    }
    if (checkbox == view->m_background)
    {
        view->m_playback->SetBackground(checkbox->IsChecked());
    }
    else if (checkbox == view->m_faderStart)
    {
        view->m_playback->SetFaderStart(checkbox->IsChecked());
    }
}

// Maps each transport button to one of the playback's button inputs: go to SetButtonSec, go back
// to SetButtonTer, release to SetButtonQua. pressed mirrors the touch, true on press and false on
// release.
void CViewPlayback::SendTransport(CAreaButton* button, bool pressed)
{
    if (!m_playback)
    {
        return;
    }
    if (button == m_go)
    {
        m_playback->SetButtonSec(pressed);
    }
    else if (button == m_goBack)
    {
        m_playback->SetButtonTer(pressed);
    }
    else if (button == m_release)
    {
        m_playback->SetButtonQua(pressed);
    }
}

// mouseButton is not read, so any mouse button drives the transport.
void CViewPlayback::OnTransportPressed(void* context, CAreaButton* button, int mouseButton)
{
    static_cast<CViewPlayback*>(context)->SendTransport(button, true);
}

void CViewPlayback::OnTransportReleased(void* context, CAreaButton* button)
{
    static_cast<CViewPlayback*>(context)->SendTransport(button, false);
}

void CViewPlayback::OnBundleLabelDoubleClicked(void* context, CLabel* label)
{
    static_cast<CViewPlayback*>(context)->OpenBundleDialog();
}

// Maps keys to the buttons they act as. Null for any other key, which OnKeyDown then checks
// against the F shortcut and OnKeyUp ignores.
CAreaButton* CViewPlayback::ButtonOfKey(int key) const
{
    switch (key)
    {
    case kKeyInsert:
        return m_assign;
    case kKeyB:
        return m_bundle;
    case kKeyDelete:
        return m_clear;
    case kKeyReturn:
        return m_edit;
    case kKeyEscape:
        return m_close;
    case kKeyRight:
        return m_go;
    case kKeyLeft:
        return m_goBack;
    case kKeyBackspace:
        return m_release;
    default:
        return nullptr;
    }
}

void CViewPlayback::OnKeyDown(int key, bool& consumed)
{
    // Backspace is also the programmer's: it passes on.
    consumed = key != kKeyBackspace;
    // A mapped key presses its button only on the first key-down, so auto-repeat does not stack
    // presses.
    if (CAreaButton* button = ButtonOfKey(key))
    {
        // A held key is a held touch: go, go back and release stay held
        // through its repeats.
        if (!IsKeyRepeat())
        {
            button->Press();
        }
        return;
    }
    // F flips the fader-start box directly, without its callback, and writes the new state to the
    // playback itself. Without a playback the key does nothing.
    if (key == kKeyF && m_playback)
    {
        m_faderStart->SetChecked(!m_faderStart->IsChecked());
        m_playback->SetFaderStart(m_faderStart->IsChecked());
    }
}

void CViewPlayback::OnKeyUp(int key, bool& consumed)
{
    // Same consumption rule as OnKeyDown, so a key's down and up events end up in the same place.
    consumed = key != kKeyBackspace;
    if (CAreaButton* button = ButtonOfKey(key))
    {
        // Only non-repeat key-ups release, matching the presses made in OnKeyDown.
        if (!IsKeyRepeat())
        {
            button->Release();
        }
    }
}

// Result 1 applies the dialog's choice to every playback in the selection; any other result
// discards it. The member is cleared in both cases so a new dialog can open.
void CViewPlayback::OnModalClosed(CArea* dialog, int result)
{
    if (dialog == m_assignmentDialog)
    {
        if (result == 1)
        {
            PlaybackSupport::ApplyToSelection(*m_assignmentDialog, m_selection);
        }
        m_assignmentDialog = nullptr;
    }
    else if (dialog == m_bundleDialog)
    {
        if (result == 1)
        {
            PlaybackSupport::ApplyToSelection(*m_bundleDialog, m_selection);
        }
        m_bundleDialog = nullptr;
    }
}

void CViewPlayback::OnVisibilityChanged()
{
    // m_observing keeps the window from observing twice when it is shown again, and from
    // unobserving subjects it never observed.
    if (m_visible)
    {
        if (!m_observing)
        {
            m_observing = true;
            if (m_selection)
            {
                Observe(m_selection);
            }
            if (m_options)
            {
                Observe(m_options);
            }
        }
        UpdateTexts();
        // Texts are refreshed and the first selected playback is picked up, or none when the
        // selection is missing.
        SetPlayback(m_selection ? m_selection->GetItem(0) : nullptr);
    }
    else
    {
        // A dialog left open would wait, hidden, for the operator's return,
        // and come back over the view as it was left: it goes without an
        // answer.
        m_assignmentDialog = nullptr;
        m_bundleDialog = nullptr;
        // Only the current modal child is removed; both dialog members are cleared before that.
        if (CArea* dialog = GetModalChild())
        {
            RemoveChild(dialog);
        }
        if (m_observing)
        {
            m_observing = false;
            if (m_selection)
            {
                Unobserve(m_selection);
            }
            if (m_options)
            {
                Unobserve(m_options);
            }
        }
        // A hidden window watches no playback.
        SetPlayback(nullptr);
    }
}

void CViewPlayback::Update(CSubject* subject, int code)
{
    // A release notice nulls the pointer to the released subject so nothing touches it afterwards.
    // Only the playback's release refreshes the controls.
    if (code == NOTIFY_RELEASE)
    {
        if (subject == static_cast<CSubject*>(m_playback))
        {
            m_playback = nullptr;
            Refresh();
        }
        else if (subject == m_selection)
        {
            m_selection = nullptr;
        }
        else if (subject == m_options)
        {
            m_options = nullptr;
        }
        return;
    }
    // Any other notice from the watched playback refreshes the whole window.
    if (m_playback && subject == static_cast<CSubject*>(m_playback))
    {
        Refresh();
    }
    else if (subject == m_options)
    {
        // Options notices update texts only for the catch-all code or a language change.
        if (code == NOTIFY_UNKNOWN || code == kCodeLanguage)
        {
            UpdateTexts();
        }
    }
    else if (subject == m_selection)
    {
        // A selection notice follows the selection's first item, which may be null.
        SetPlayback(m_selection->GetItem(0));
    }
}
