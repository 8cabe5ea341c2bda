#pragma once

#include "ui/main/AreaPlaybackWidget.h"

class CAreaButton;
class CAreaButtonLed;
class CAreaFader;
class CProxyTavrik;
class CPrxPlayback;

// One playback fader of the live area: a go button with the playback's LED,
// the level fader and a flash button with the fader's number. It holds no
// playback state; every touch becomes one call of the playback mirror and
// the widget moves when the mirror notifies (the knob under the pointer
// excepted).
class CAreaPlaybackFader : public CAreaPlaybackWidget
{
public:
    CAreaPlaybackFader(CArea* parent, CProxyTavrik* root, int index);
    ~CAreaPlaybackFader() override;

    void SetScreenSize(int index);
    // As touches with the left mouse button (the keyboard shortcuts).
    void PressGo();
    void ReleaseGo();
    void PressFlash();
    void ReleaseFlash();
    void Refresh() override;
    CAreaButtonLed* GetGoButton() const { return m_go; }
    CAreaButton* GetFlashButton() const { return m_flash; }
    CAreaFader* GetFader() const { return m_fader; }

    void Layout() override;

private:
    static void OnPress(void* context, CAreaButton* button, int mouseButton);
    static void OnRelease(void* context, CAreaButton* button);
    static void OnFader(void* context, CAreaFader* fader);

    CAreaFader* m_fader = nullptr;
    CAreaButton* m_flash = nullptr;
    CAreaButtonLed* m_go = nullptr;
};
