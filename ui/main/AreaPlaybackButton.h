#pragma once

#include "ui/main/AreaPlaybackWidget.h"

class CAreaButton;
class CAreaButtonLed;
class CLabel;
class CProxyTavrik;
class CPrxPlayback;

// One go button of the extra area: the button's number above a go button
// whose LED shows the bound playback's colour. It holds no playback state;
// every touch becomes one call of the playback mirror, and the LED moves
// only when the mirror notifies.
class CAreaPlaybackButton : public CAreaPlaybackWidget
{
public:
    CAreaPlaybackButton(CArea* parent, CProxyTavrik* root, int index);
    ~CAreaPlaybackButton() override;

    void SetScreenSize(int index);
    // As a touch with the left mouse button (the keyboard shortcuts).
    void Press();
    void Release();
    void Refresh() override;
    CAreaButtonLed* GetGoButton() const { return m_go; }
    CLabel* GetNumberLabel() const { return m_number; }

    // The LED of a go button for a playback: red and unlit without one, else
    // the playback's colour, lit unless it is the grey of "nothing to show".
    static void ShowLed(CAreaButtonLed* button, const CPrxPlayback* playback);
    // The go button both playback widgets show.
    static CAreaButtonLed* CreateGoButton(CArea* parent);

    void Layout() override;

private:
    static void OnPress(void* context, CAreaButton* button, int mouseButton);
    static void OnRelease(void* context, CAreaButton* button);

    CAreaButtonLed* m_go = nullptr;
    CLabel* m_number = nullptr;
};
