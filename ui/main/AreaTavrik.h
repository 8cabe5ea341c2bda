#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/Picture.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Point.h"

class CAreaButton;
class CAreaButtonLed;
class CAreaCleaner;
class CAreaDisplay;
class CAreaExtra;
class CAreaLive;
class CAreaMaster;
class CAreaProgrammer;
class CDialogMessage;
class CKeyboard;
class CProxyTavrik;
class CPrxOptions;
class CPrxPlayback;
class CPrxPlaybackManager;
class CPrxProgrammer;
class CPrxSelectionFixture;
class CPrxSelectionPlayback;

// The root of the interface's widget tree: builds the main screen once,
// fits it to the screen (below a 1024 x 600 working rectangle it shows the
// minimum-size message and quits when it is closed), ties the five mode
// buttons to the programmer, and carries the application-wide duties: the
// on-screen keyboard, undo, redo, select-all, the clock's notifications on
// every tick and a playback selection free of deleted playbacks.
class CAreaTavrik : public CArea
{
public:
    // The mode buttons, in the order they are built.
    enum ModeButton
    {
        kStack,
        kRecord,
        kRelease,
        kDelete,
        kLoad,
        kModeButtons
    };

    CAreaTavrik(CArea* parent, CProxyTavrik* root);
    ~CAreaTavrik() override;

    // The working rectangle for a root of that size.
    static CRect WorkingRect(int32_t width, int32_t height);
    // The screen-size index a working rectangle is laid out with.
    static int IndexOfWorkingRect(const CRect& rect);

    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    void ShowKeyboard(bool show);
    void UpdateModeLeds();
    void RefreshPlaybacks();
    static void OpenPlaybackSettings(void* context, CArea* sender, CPrxPlayback* playback);

    CAreaCleaner* GetCleaner() const { return m_cleaner; }
    CAreaDisplay* GetDisplay() const { return m_display; }
    CAreaMaster* GetMaster() const { return m_master; }
    CAreaProgrammer* GetProgrammerStrip() const { return m_programmerStrip; }
    CAreaLive* GetLive() const { return m_live; }
    CAreaExtra* GetExtra() const { return m_extra; }
    CAreaButtonLed* GetModeButton(ModeButton button) const { return m_modeButtons[button]; }
    CKeyboard* GetKeyboard() const { return m_keyboard; }
    CDialogMessage* GetMinimumSizeMessage() const { return m_message; }
    bool IsRecordMethodPending() const { return m_recordMethodPending; }
    bool IsQuitRequested() const { return m_quitRequested; }
    const CKelmarImage& GetTopBackground() const { return m_top.Image(); }
    const CKelmarImage& GetMiddleBackground() const { return m_middle.Image(); }
    const CKelmarImage& GetBottomBackground() const { return m_bottom.Image(); }
    const CObservedSet<CPrxPlayback>& GetObservedPlaybacks() const { return m_playbacks; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnTick(float seconds) override;
    void OnModalClosed(CArea* dialog, int result) override;
    // The record-method question over everything, for when the status view
    // that asks it is hidden.
    void AskRecordMethod();
    void OnCommand(int code, bool& consumed) override;
    // Cut, copy, paste, undo, redo and select all go only to the dialogs
    // open on the screen while there are any: nothing behind a dialog
    // changes the show. Every other command is routed as usual.
    void BroadcastCommand(int code, bool& consumed) override;
    CRect GetContentRect() const override;

private:
    static void OnModeButtonPressed(void* context, CAreaButton* button, int mouseButton);
    static void OnModeButtonReleased(void* context, CAreaButton* button);
    void SendModeButton(CAreaButton* button, bool down);
    // The mode button a key presses (-1 for none).
    int ModeButtonOfKey(int key) const;
    void PressModeButtonByKey(int button);

    void LayoutSxga(const CRect& r);
    void LayoutDefault(const CRect& r);
    void LayoutXga(const CRect& r);
    void LayoutXgaPlus(const CRect& r);
    void LayoutWsvga(const CRect& r);
    // Puts the display centred in r at y and returns its rectangle.
    CRect PlaceDisplay(const CRect& r, int32_t y);
    void SetModeButtonSkin(int skin);
    // The column from the top down: stack, release, record, load, delete.
    void PlaceModeButtonsDown(const CRect& r, int32_t y, int32_t gap);
    void PlaceModeButtonsUp(const CRect& r, int32_t bottom, int32_t gap);

    CKeyboard* m_keyboard = nullptr;
    CPoint m_keyboardTarget;
    CDialogMessage* m_message = nullptr;
    bool m_quitRequested = false;
    // A record-method question that arrived under another dialog of the
    // root waits for it to close.
    bool m_recordMethodPending = false;
    CProxyTavrik* m_root;
    CPrxPlaybackManager* m_playbackManager = nullptr;
    CPrxOptions* m_options = nullptr;
    CPrxProgrammer* m_programmer = nullptr;
    CPrxSelectionPlayback* m_selectionPlayback = nullptr;
    CAreaCleaner* m_cleaner = nullptr;
    CAreaDisplay* m_display = nullptr;
    CAreaMaster* m_master = nullptr;
    CAreaProgrammer* m_programmerStrip = nullptr;
    CAreaLive* m_live = nullptr;
    CAreaExtra* m_extra = nullptr;
    CAreaButtonLed* m_modeButtons[kModeButtons] = {};
    // The mode buttons a key holds down: their release follows that key's
    // release even when Ctrl was let go first, and a repeated key does not
    // press them again.
    bool m_heldByKey[kModeButtons] = {};
    CPicture m_top;
    CPicture m_middle;
    CPicture m_bottom;
    int m_screenSize = 15;
    CPrxSelectionFixture* m_selectionFixture = nullptr;
    CObservedSet<CPrxPlayback> m_playbacks;
};
