#pragma once

#include "ui/widgets/Picture.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Point.h"

#include <vector>

class CAreaButton;
class CAreaButtonLed;
class CAreaPlaybackFader;
class CAreaSegment;
class CDisplayBeat;
class CLabel;
class CProxyTavrik;
class CPrxBeatSynthesiser;
class CPrxPlaybackManager;
class CPrxSelectionFixture;

// The area the operator plays the show from: the fader bank switch with its
// bank display, the navigation of the fixture selection and the beat
// controls with the BPM display. The eight playback faders join it with
// their own widget.
class CAreaLive : public CArea
{
public:
    CAreaLive(CArea* parent, CProxyTavrik* root);
    ~CAreaLive() override;

    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    void Refresh();
    void RefreshBeat();
    CAreaSegment* GetBankSegment() const { return m_segment; }
    CDisplayBeat* GetBeatDisplay() const { return m_beat; }
    CAreaButton* GetTempoButton() const { return m_tempo; }
    CAreaButtonLed* GetBreakButton() const { return m_break; }
    CAreaButtonLed* GetNoneButton() const { return m_none; }
    CAreaButton* GetPreviousButton() const { return m_previous; }
    CAreaButton* GetNextButton() const { return m_next; }
    CAreaButton* GetUpButton() const { return m_up; }
    CAreaButton* GetDownButton() const { return m_down; }
    CPoint GetFaderOrigin() const { return m_faderOrigin; }
    const std::vector<CAreaPlaybackFader*>& GetFaders() const { return m_faders; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnClick(void* context, CAreaButton* button);
    static void OnPress(void* context, CAreaButton* button, int mouseButton);
    static void OnRelease(void* context, CAreaButton* button);
    static void OnHold(void* context, CAreaButton* button) {}
    static void OnBeatChanged(void* context, CDisplayBeat* display);
    CAreaButton* ButtonOfKey(int key) const;
    // The fader a go key (1-8) or flash key (q-i) plays, null for other keys.
    CAreaPlaybackFader* FaderOfKey(int key, bool& flash) const;

    CProxyTavrik* m_root;
    CLabel* m_selectionLabel = nullptr;
    CLabel* m_bankLabel = nullptr;
    CAreaButton* m_tempo = nullptr;
    CAreaButtonLed* m_break = nullptr;
    CAreaButtonLed* m_none = nullptr;
    CAreaButton* m_all = nullptr;
    CAreaButton* m_previous = nullptr;
    CAreaButton* m_next = nullptr;
    CAreaButton* m_up = nullptr;
    CAreaButton* m_down = nullptr;
    CAreaSegment* m_segment = nullptr;
    CDisplayBeat* m_beat = nullptr;
    CPrxPlaybackManager* m_playbackManager = nullptr;
    CPrxSelectionFixture* m_selection = nullptr;
    CPrxBeatSynthesiser* m_beatSynthesiser = nullptr;
    int m_screenSize = 15;
    CPicture m_background;
    CPoint m_faderOrigin;
    std::vector<CAreaPlaybackFader*> m_faders;
};
