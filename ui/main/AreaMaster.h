#pragma once

#include "ui/widgets/Picture.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

class CAreaButton;
class CAreaButtonLed;
class CAreaFader;
class CProxyTavrik;
class CPrxGroupManager;

// The grand master: the "Intensity" fader and the "B.O." (blackout)
// button, both acting on the engine's group manager through its mirror.
// The blackout LED follows the engine's answer, never the press.
class CAreaMaster : public CArea
{
public:
    CAreaMaster(CArea* parent, CProxyTavrik* root);
    ~CAreaMaster() override;

    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    void Refresh();
    CAreaFader* GetFader() const { return m_fader; }
    CAreaButtonLed* GetBlackoutButton() const { return m_blackout; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;
    // Keys pass on unconsumed.
    void OnKeyDown(int key, bool& consumed) override {}
    void OnKeyUp(int key, bool& consumed) override {}

private:
    static void OnFaderChanged(void* context, CAreaFader* fader);
    static void OnButtonPress(void* context, CAreaButton* button, int mouseButton);
    static void OnButtonRelease(void* context, CAreaButton* button);
    // One handler for both controls, told apart by identity.
    void OnControl(CArea* control);

    CProxyTavrik* m_root;
    CAreaFader* m_fader = nullptr;
    CAreaButtonLed* m_blackout = nullptr;
    CPrxGroupManager* m_groupManager = nullptr;
    int m_screenSize = 15;
    CPicture m_background;
};
