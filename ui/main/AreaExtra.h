#pragma once

#include "ui/graphics/Area.h"
#include "util/Point.h"

#include <vector>

class CAreaButton;
class CAreaDisplayPlayback;
class CAreaGlobals;
class CAreaPlaybackButton;
class CAreaSegment;
class CDisplayClock;
class CLabel;
class CProxyTavrik;
class CPrxOptions;
class CPrxPlayback;
class CPrxPlaybackManager;

// The strip of the go buttons: the eight playback buttons of the current
// button bank with the bank switch and its display, a row of tiles showing
// the same eight playbacks, the clock and the globals area.
class CAreaExtra : public CArea
{
public:
    typedef void (*PlaybackCallback)(void* context, CArea* sender, CPrxPlayback* playback);

    CAreaExtra(CArea* parent, CProxyTavrik* root);
    ~CAreaExtra() override;

    void SetCallback(void* context, PlaybackCallback function);
    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    void Refresh();
    CAreaSegment* GetBankSegment() const { return m_segment; }
    CDisplayClock* GetClock() const { return m_clock; }
    CAreaGlobals* GetGlobals() const { return m_globals; }
    CAreaDisplayPlayback* GetPlaybackDisplay() const { return m_display; }
    CAreaButton* GetUpButton() const { return m_up; }
    CAreaButton* GetDownButton() const { return m_down; }
    CPoint GetButtonOrigin() const { return m_buttonOrigin; }
    int GetButtonSpacing() const { return m_buttonSpacing; }
    const std::vector<CAreaPlaybackButton*>& GetPlaybackButtons() const { return m_buttons; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override {}
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnClick(void* context, CAreaButton* button);
    static void OnClockClick(void* context, CDisplayClock* clock);
    static void OnTileDoubleClick(void* context, CArea* sender, CPrxPlayback* playback);
    CAreaButton* ButtonOfKey(int key) const;
    // The playback button of F1 to F8, null for other keys.
    CAreaPlaybackButton* PlaybackButtonOfKey(int key) const;

    CProxyTavrik* m_root;
    CPrxOptions* m_options = nullptr;
    CPrxPlaybackManager* m_playbackManager = nullptr;
    CAreaButton* m_up = nullptr;
    CAreaButton* m_down = nullptr;
    CAreaSegment* m_segment = nullptr;
    CDisplayClock* m_clock = nullptr;
    CAreaDisplayPlayback* m_display = nullptr;
    CAreaGlobals* m_globals = nullptr;
    CLabel* m_bankLabel = nullptr;
    void* m_context = nullptr;
    PlaybackCallback m_function = nullptr;
    int m_screenSize = 15;
    CPoint m_buttonOrigin;
    int m_buttonSpacing = 28;
    std::vector<CAreaPlaybackButton*> m_buttons;
};
