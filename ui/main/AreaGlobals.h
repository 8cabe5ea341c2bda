#pragma once

#include "ui/widgets/Picture.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

class CAreaButton;
class CAreaButtonLed;
class CLabel;
class CProxyTavrik;
class CPrxPlayback;
class CPrxPlaybackManager;

// The three global playbacks fog, strobe and blinder as flash buttons with
// the playbacks' colours as LEDs, under the caption "globals".
class CAreaGlobals : public CArea
{
public:
    CAreaGlobals(CArea* parent, CProxyTavrik* root);
    ~CAreaGlobals() override;

    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    void BindGlobals();
    void Refresh();
    // 0 fog, 1 strobe, 2 blinder.
    CAreaButtonLed* GetButton(int index) const { return m_buttons[index]; }
    CPrxPlayback* GetPlayback(int index) const { return m_playbacks[index]; }
    CLabel* GetCaption() const { return m_caption; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    CRect GetContentRect() const override;

private:
    static void OnButtonPress(void* context, CAreaButton* button, int mouseButton);
    static void OnButtonRelease(void* context, CAreaButton* button);
    void OnButton(CAreaButton* button, bool pressed);
    // The button a key stands for, or null.
    CAreaButtonLed* ButtonOfKey(int key) const;

    CProxyTavrik* m_root;
    CPrxPlaybackManager* m_playbackManager = nullptr;
    CAreaButtonLed* m_buttons[3] = {};
    CPrxPlayback* m_playbacks[3] = {};
    int m_screenSize = 15;
    CPicture m_background;
    CLabel* m_caption = nullptr;
};
