/*
 * Declares the playback settings window: accessors to every control and open dialog, the notice,
 * layout, key, modal and visibility overrides, and static callbacks that take the window as a
 * context pointer.
 */
#pragma once

#include "ui/widgets/Window.h"

class CAreaButton;
class CAreaGroup;
class CAreaPlaybackPointer;
class CCaptionBar;
class CCheckbox;
class CDialogPlaybackAssignment;
class CDialogPlaybackBundle;
class CLabel;
class CPreviewCuelist;
class CPreviewGroup;
class CPreviewStacklist;
class CProxyTavrik;
class CPrxCueListManager;
class CPrxGroupManager;
class CPrxOptions;
class CPrxPlayback;
class CPrxPlaybackManager;
class CPrxSelectionCueList;
class CPrxSelectionGroup;
class CPrxSelectionPlayback;
class CPrxSelectionStackList;
class CPrxStackListManager;
class CSoftFader;
class CViewButton;

// The playback settings (window 11): the first selected playback's target,
// bundle, speed and attack, its background and fader-start flags, and go,
// go back and release buttons that act like the playback's own while held.
// The middle holds the place of the target's preview. The window finds a
// target by its label whenever it needs one and keeps no pointer to it.
class CViewPlayback : public CWindow
{
public:
    // root may be null; the window is then built with all proxy pointers left null.
    CViewPlayback(CArea* parent, CProxyTavrik* root);
    ~CViewPlayback() override;

    void SetPlayback(CPrxPlayback* playback);
    // Null when nothing is selected, while the window is hidden, or after the playback has been
    // released.
    CPrxPlayback* GetPlayback() const { return m_playback; }
    void UpdateTexts();
    void Refresh();

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CViewButton* GetAssignButton() const { return m_assign; }
    CViewButton* GetBundleButton() const { return m_bundle; }
    CViewButton* GetClearButton() const { return m_clear; }
    CViewButton* GetEditButton() const { return m_edit; }
    CViewButton* GetBankSafeButton() const { return m_bankSafe; }
    CViewButton* GetCloseButton() const { return m_close; }
    CViewButton* GetGoButton() const { return m_go; }
    CViewButton* GetGoBackButton() const { return m_goBack; }
    CViewButton* GetReleaseButton() const { return m_release; }
    CAreaGroup* GetBundleBox() const { return m_bundleBox; }
    CLabel* GetBundleLabel() const { return m_bundleLabel; }
    CSoftFader* GetSpeedFader() const { return m_speed; }
    CSoftFader* GetAttackFader() const { return m_attack; }
    CCheckbox* GetBackgroundBox() const { return m_background; }
    CCheckbox* GetFaderStartBox() const { return m_faderStart; }
    CAreaPlaybackPointer* GetPointer() const { return m_pointer; }
    CDialogPlaybackAssignment* GetAssignmentDialog() const { return m_assignmentDialog; }
    CDialogPlaybackBundle* GetBundleDialog() const { return m_bundleDialog; }
    CPreviewCuelist* GetPreviewCuelist() const { return m_previewCuelist; }
    CPreviewGroup* GetPreviewGroup() const { return m_previewGroup; }
    CPreviewStacklist* GetPreviewStacklist() const { return m_previewStacklist; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnVisibilityChanged() override;

private:
    // The static callbacks are registered in the constructor and cast the context back to the
    // window.
    static void OnControl(void* context, CAreaButton* button);
    static void OnFader(void* context, CSoftFader* fader);
    static void OnCheckbox(void* context, CCheckbox* checkbox);
    // The empty body makes a hold on "Set Bundle" run nothing here.
    static void OnBundleHeld(void* context, CAreaButton* button) {}
    static void OnTransportPressed(void* context, CAreaButton* button, int mouseButton);
    static void OnTransportReleased(void* context, CAreaButton* button);
    static void OnBundleLabelDoubleClicked(void* context, CLabel* label);
    void OpenBundleDialog();
    void OpenAssignmentDialog();
    void Edit();
    void SendTransport(CAreaButton* button, bool pressed);
    CAreaButton* ButtonOfKey(int key) const;
    bool IsChasingCueList() const;

    // Passed on to the dialogs, previews and pointer; the manager and selection pointers below are
    // taken from it once, in the constructor.
    CProxyTavrik* m_root;
    CPrxPlaybackManager* m_manager = nullptr;
    // Its first item is the playback the window shows. It is nulled when a release notice arrives.
    CPrxSelectionPlayback* m_selection = nullptr;
    CPrxSelectionCueList* m_selectionCueList = nullptr;
    CPrxSelectionGroup* m_selectionGroup = nullptr;
    CPrxSelectionStackList* m_selectionStackList = nullptr;
    // Observed only while visible, for language changes; nulled on release.
    CPrxOptions* m_options = nullptr;
    CPrxCueListManager* m_cueLists = nullptr;
    CPrxGroupManager* m_groups = nullptr;
    CPrxStackListManager* m_stackLists = nullptr;
    CCaptionBar* m_caption = nullptr;
    CViewButton* m_assign = nullptr;
    CViewButton* m_bundle = nullptr;
    CViewButton* m_clear = nullptr;
    CViewButton* m_edit = nullptr;
    CViewButton* m_bankSafe = nullptr;
    CViewButton* m_close = nullptr;
    CViewButton* m_go = nullptr;
    CViewButton* m_goBack = nullptr;
    CViewButton* m_release = nullptr;
    CAreaGroup* m_bundleBox = nullptr;
    CLabel* m_bundleLabel = nullptr;
    CSoftFader* m_speed = nullptr;
    CSoftFader* m_attack = nullptr;
    CCheckbox* m_background = nullptr;
    CCheckbox* m_faderStart = nullptr;
    CAreaPlaybackPointer* m_pointer = nullptr;
    // The watched playback, replaced only through SetPlayback and nulled by its release notice.
    CPrxPlayback* m_playback = nullptr;
    // Non-null only while that dialog is open; cleared when it closes or when the window is
    // hidden.
    CDialogPlaybackAssignment* m_assignmentDialog = nullptr;
    CDialogPlaybackBundle* m_bundleDialog = nullptr;
    // True from the moment the window starts observing the selection and options until it stops.
    bool m_observing = false;
    CPreviewCuelist* m_previewCuelist = nullptr;
    CPreviewGroup* m_previewGroup = nullptr;
    CPreviewStacklist* m_previewStacklist = nullptr;
    void RefreshPreviews();
};
