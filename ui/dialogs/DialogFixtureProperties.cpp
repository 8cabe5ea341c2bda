/*
 * Offers four option boxes for the selected fixtures and writes each box change straight to every
 * selected whole fixture. The boxes are refilled from the first selected whole fixture whenever
 * the selection or an observed fixture notifies, so a clicked change comes back through Update.
 * The fixture manager is observed only to keep the per-fixture subscriptions in m_fixtures
 * current. Ok and Cancel only set the result.
 */
#include "ui/dialogs/DialogFixtureProperties.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PatchObservedSets.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/ViewButton.h"

namespace
{
// The position attribute's unit type.
const uint32_t kUnitPosition = 0;
} // namespace

// All four boxes are created here. Refresh, OnControl and Layout all rely on the same four members
// being set.
CDialogFixtureProperties::CDialogFixtureProperties(CArea* parent, CProxyTavrik* root)
    : CArea(parent, 500, 280), m_fixtures(CObservedSet<CPrxFixtureSub>::kMaxObserved)
{
    SetName("CDialogFixtureProperties");
    m_manager = root ? root->GetFixtureManager() : nullptr;
    m_selection = root ? root->GetSelectionFixture() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Fixture Properties", true, true);
    AddChild(m_caption);
    m_ok = new CViewButton(this, 0);
    m_ok->SetText("Ok", true, false);
    m_ok->SetClickCallback(this, &CDialogFixtureProperties::OnButtonClick);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_cancel->SetClickCallback(this, &CDialogFixtureProperties::OnButtonClick);
    AddChild(m_cancel);
    // Pointers to the members let one loop create, label and connect each box while storing it in
    // its own field.
    CCheckbox** boxes[] = {&m_invertPan, &m_invertTilt, &m_swap, &m_virtualDimmer};
    const char* texts[] = {"Invert Pan", "Invert Tilt", "Swap Pan Tilt", "Virtual Dimmer"};
    for (int i = 0; i < 4; ++i)
    {
        CCheckbox* box = new CCheckbox(this);
        box->SetText(texts[i], true);
        box->SetCallback(this, &CDialogFixtureProperties::OnBoxClick);
        AddChild(box);
        *boxes[i] = box;
    }
    if (m_manager)
    {
        Observe(m_manager);
    }
    if (m_selection)
    {
        Observe(m_selection);
    }
    ObserveFixtures(this, &m_fixtures, m_manager);
    Refresh();
    Relayout();
}

CDialogFixtureProperties::~CDialogFixtureProperties()
{
    m_fixtures.Clear(this);
}

// With no selected whole fixture, every box is disabled and clear. The three pan/tilt boxes are
// enabled only when the first fixture supports the position unit, and the virtual-dimmer box only
// when it can virtually dim. A state of 1 shows checked and 0 shows clear.
void CDialogFixtureProperties::Refresh()
{
    int states[4] = {0, 0, 0, 0};
    bool enabled[4] = {false, false, false, false};
    CPrxFixture* first = m_selection ? m_selection->GetWholeFixture(0) : nullptr;
    if (first)
    {
        if (first->Supports(kUnitPosition))
        {
            enabled[0] = enabled[1] = enabled[2] = true;
            states[0] = first->GetInvertPan() ? 1 : 0;
            states[1] = first->GetInvertTilt() ? 1 : 0;
            states[2] = first->GetSwapPanTilt() ? 1 : 0;
        }
        if (first->CanVirtualDim())
        {
            enabled[3] = true;
            states[3] = first->HasVirtualDimmer() ? 1 : 0;
        }
    }
    CCheckbox* boxes[] = {m_invertPan, m_invertTilt, m_swap, m_virtualDimmer};
    for (int i = 0; i < 4; ++i)
    {
        boxes[i]->SetEnabled(enabled[i]);
        boxes[i]->SetState(states[i]);
    }
}

void CDialogFixtureProperties::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogFixtureProperties*>(context)->OnControl(button);
}

void CDialogFixtureProperties::OnBoxClick(void* context, CCheckbox* box)
{
    static_cast<CDialogFixtureProperties*>(context)->OnControl(box);
}

// Ok and Cancel are recognised by pointer, so any other widget reaching here is one of the four
// boxes, which is why it is cast to a checkbox. The box's new state is applied to each selected
// whole fixture in turn, skipping null ones. With no selection object, nothing is written.
void CDialogFixtureProperties::OnControl(CArea* widget)
{
    if (widget == m_ok)
    {
        SetResult(1);
        return;
    }
    if (widget == m_cancel)
    {
        SetResult(2);
        return;
    }
    if (!m_selection)
    {
        return;
    }
    CCheckbox* box = static_cast<CCheckbox*>(widget);
    const bool on = box->IsChecked();
    const uint32_t count = m_selection->CountWholeFixtures();
    for (uint32_t i = 0; i < count; ++i)
    {
        CPrxFixture* fixture = m_selection->GetWholeFixture(i);
        if (!fixture)
        {
            continue;
        }
        if (box == m_invertPan)
        {
            fixture->SetInvertPan(on);
        }
        else if (box == m_invertTilt)
        {
            fixture->SetInvertTilt(on);
        }
        else if (box == m_swap)
        {
            fixture->SetSwapPanTilt(on);
        }
        else if (box == m_virtualDimmer)
        {
            fixture->SetVirtualDimmer(on);
        }
    }
}

// A manager release drops every fixture subscription and the manager pointer. Other manager codes,
// except 4, rebuild the subscriptions. Selection changes and fixture changes refresh the boxes,
// while a released fixture is only removed from the set.
void CDialogFixtureProperties::Update(CSubject* subject, int code)
{
    if (m_manager && subject == m_manager)
    {
        if (code == NOTIFY_RELEASE)
        {
            m_fixtures.Clear(this);
            Unobserve(m_manager);
            m_manager = nullptr;
        }
        else if (code != 4)
        {
            ObserveFixtures(this, &m_fixtures, m_manager);
        }
        return;
    }
    if (m_selection && subject == m_selection)
    {
        Refresh();
        return;
    }
    for (size_t i = 0; i < m_fixtures.GetCount(); ++i)
    {
        CPrxFixtureSub* fixture = m_fixtures.Get(i);
        if (static_cast<CSubject*>(fixture) == subject)
        {
            if (code == NOTIFY_RELEASE)
            {
                m_fixtures.Remove(fixture, this);
            }
            else
            {
                Refresh();
            }
            return;
        }
    }
}

void CDialogFixtureProperties::OnKeyDown(int key, bool& consumed)
{
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogFixtureProperties::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

// Returns until the last box exists. Ok sits 44 pixels above Cancel in the bottom right. The boxes
// stack from y 40 in steps of 44, so the fourth starts at y 172.
void CDialogFixtureProperties::Layout()
{
    if (!m_virtualDimmer)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetHeight(height);
    m_cancel->SetRect(SkinPictures::Box(width - 100, height - 40, 100, 40));
    m_ok->SetRect(SkinPictures::Box(width - 100, m_cancel->GetY() - 40 - 4, 100, 40));
    const int32_t x = m_caption->GetX() + m_caption->GetWidth() + 4;
    int32_t y = 40;
    for (CCheckbox* box : {m_invertPan, m_invertTilt, m_swap, m_virtualDimmer})
    {
        box->SetRect(SkinPictures::Box(x, y, 200, 40));
        y += 40 + 4;
    }
}
