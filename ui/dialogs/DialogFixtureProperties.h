#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"

class CAreaButton;
class CCaptionBar;
class CCheckbox;
class CProxyTavrik;
class CPrxFixtureManager;
class CPrxFixtureSub;
class CPrxSelectionFixture;
class CViewButton;

// The pan/tilt and virtual-dimmer options of the selected fixtures. Every
// box acts at once on each selected whole fixture; "Ok" and "Cancel" only
// close, so a change made stays (and is undone like any other). The boxes
// show the first selected whole fixture.
class CDialogFixtureProperties : public CArea
{
public:
    CDialogFixtureProperties(CArea* parent, CProxyTavrik* root);
    ~CDialogFixtureProperties() override;

    CCheckbox* GetInvertPanBox() const { return m_invertPan; }
    CCheckbox* GetInvertTiltBox() const { return m_invertTilt; }
    CCheckbox* GetSwapBox() const { return m_swap; }
    CCheckbox* GetVirtualDimmerBox() const { return m_virtualDimmer; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnBoxClick(void* context, CCheckbox* box);
    void OnControl(CArea* widget);
    void Refresh();

    CCaptionBar* m_caption = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CCheckbox* m_invertPan = nullptr;
    CCheckbox* m_invertTilt = nullptr;
    CCheckbox* m_swap = nullptr;
    CCheckbox* m_virtualDimmer = nullptr;
    CPrxFixtureManager* m_manager = nullptr;
    CPrxSelectionFixture* m_selection = nullptr;
    CObservedSet<CPrxFixtureSub> m_fixtures;
};
