/*
 * Lets the user pick a bundle number for a playback, using a None button for 0 and numbered
 * buttons for the rest. Each numbered button is coloured when the playback manager reports that
 * bundle already in use. Preselect loads the number from a playback, clicks and digit keys change
 * m_bundle, and Apply writes it back. The manager and every playback are observed, the playbacks
 * through m_observed, so the in-use colours follow changes; the manager pointer is nulled on
 * release.
 */
#include "ui/dialogs/DialogPlaybackBundle.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"

#include <string>

namespace
{
// Keys 0 to 9 map to None and the first nine numbered buttons in ButtonOfKey.
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKey0 = 48;
const int kKey1 = 49;
const int kKey9 = 57;
const int kCodeBundle = 164;
// Foreground colour for numbered buttons whose bundle is already in use.
const CRgba kInUse(255, 0, 0, 255);
} // namespace

CDialogPlaybackBundle::CDialogPlaybackBundle(CArea* parent, CProxyTavrik* root) : CArea(parent, 700, 340)
{
    SetName("CDialogPlaybackBundle");
    if (root)
    {
        m_manager = root->GetPlaybackManager();
    }
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Playback Bundle", true, true);
    AddChild(m_caption);
    m_none = new CViewButton(this, 0);
    m_cancel = new CViewButton(this, 0);
    m_ok = new CViewButton(this, 0);
    m_none->SetText("None", true, false);
    m_cancel->SetText("Cancel", true, false);
    m_ok->SetText("Ok", true, false);
    for (CViewButton* button : {m_none, m_cancel, m_ok})
    {
        button->SetClickCallback(this, &CDialogPlaybackBundle::OnButtonClick);
        AddChild(button);
    }
    // Buttons are numbered from 1, so m_numbers[k - 1] holds bundle k. Refresh, OnButtonClick and
    // ButtonOfKey rely on that offset.
    for (uint32_t k = 1; k <= kBundleCount; ++k)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetClickCallback(this, &CDialogPlaybackBundle::OnButtonClick);
        button->SetText(std::to_string(k), false, false);
        AddChild(button);
        m_numbers.push_back(button);
    }
    if (m_manager)
    {
        Observe(m_manager);
    }
    // Each playback is observed too, so a bundle change on any playback can refresh the in-use
    // colours.
    ObservePlaybacks(this, &m_observed, m_manager);
    Refresh();
}

CDialogPlaybackBundle::~CDialogPlaybackBundle()
{
    m_observed.Clear(this);
}

void CDialogPlaybackBundle::Preselect(const CPrxPlayback* playback)
{
    // A null playback leaves the current choice unchanged.
    if (playback)
    {
        m_bundle = playback->GetBundle();
        Refresh();
    }
}

void CDialogPlaybackBundle::Apply(CPrxPlayback* playback) const
{
    if (playback)
    {
        playback->SetBundle(m_bundle);
    }
}

void CDialogPlaybackBundle::Refresh()
{
    if (!m_manager)
    {
        return;
    }
    // Button k is on only when it is the chosen bundle, and it is drawn in kInUse when the manager
    // has bundle k, so the chosen button can be both.
    for (uint32_t k = 1; k <= kBundleCount; ++k)
    {
        CViewButton* button = m_numbers[k - 1];
        button->SetOn(m_bundle == k);
        button->SetForegroundColour(m_manager->HasBundle(k) ? kInUse : m_foregroundColour);
    }
    // None is on exactly when m_bundle is 0.
    m_none->SetOn(m_bundle == 0);
}

void CDialogPlaybackBundle::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // With the default height of 340, row = (340 - 16) / 5 = 64 and slot = (340 - 5) / 6 = 55, so
    // Ok sits at y 229 and Cancel at y 285.
    const int32_t row = (height - 16) / 5;
    m_caption->SetHeight(height);
    // Four empty slots above "Ok" and "Cancel": the two take the slots of a
    // six-slot column.
    const int32_t slot = (height - 5) / 6;
    m_ok->SetRect(SkinPictures::Box(width - 100, height - 2 * slot - 1, 100, slot));
    m_cancel->SetRect(SkinPictures::Box(width - 100, height - slot, 100, slot));
    const int32_t x = m_caption->GetX() + m_caption->GetWidth() + 4;
    const int32_t w = m_ok->GetX() - x - 4;
    m_none->SetRect(SkinPictures::Box(x, 0, w, row));
    // None takes the first row at y 0, and four rows of six numbered buttons follow at y 68, 136,
    // 204 and 272. This reads the first 24 entries of m_numbers.
    int32_t y = row + 4;
    for (uint32_t r = 0; r < 4; ++r)
    {
        std::vector<CArea*> buttons(m_numbers.begin() + r * 6, m_numbers.begin() + r * 6 + 6);
        ArrangeEvenly(buttons, SkinPictures::Box(x, y, w, row), 4, true);
        y += row + 4;
    }
}

CAreaButton* CDialogPlaybackBundle::ButtonOfKey(int key) const
{
    if (key == kKeyReturn)
    {
        return m_ok;
    }
    if (key == kKeyEscape)
    {
        return m_cancel;
    }
    if (key == kKey0)
    {
        return m_none;
    }
    if (key >= kKey1 && key <= kKey9)
    {
        // Key 1 maps to m_numbers[0] and key 9 to m_numbers[8].
        return m_numbers[static_cast<size_t>(key - kKey1)];
    }
    return nullptr;
}

void CDialogPlaybackBundle::OnKeyDown(int key, bool& consumed)
{
    // Only mapped keys are marked consumed, and the same key releases its button in OnKeyUp.
    if (CAreaButton* button = ButtonOfKey(key))
    {
        button->Press();
        consumed = true;
    }
}

void CDialogPlaybackBundle::OnKeyUp(int key, bool& consumed)
{
    if (CAreaButton* button = ButtonOfKey(key))
    {
        button->Release();
        consumed = true;
    }
}

void CDialogPlaybackBundle::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogPlaybackBundle* dialog = static_cast<CDialogPlaybackBundle*>(context);
    if (button == dialog->m_cancel)
    {
        dialog->SetResult(2);
    }
    else if (button == dialog->m_ok)
    {
        dialog->SetResult(1);
    }
    else if (button == dialog->m_none)
    {
        dialog->m_bundle = 0;
        dialog->Refresh();
    }
    else
    {
        // The clicked button is found by a linear search of m_numbers; its position plus one is
        // the bundle.
        for (uint32_t k = 1; k <= kBundleCount; ++k)
        {
            if (dialog->m_numbers[k - 1] == button)
            {
                dialog->m_bundle = k;
                dialog->Refresh();
                return;
            }
        }
    }
}

void CDialogPlaybackBundle::Update(CSubject* subject, int code)
{
    if (subject == m_manager)
    {
        if (code == NOTIFY_RELEASE)
        {
            m_manager = nullptr;
            m_observed.Clear(nullptr);
            return;
        }
        // Manager code 4 is ignored. Any other manager notification rebuilds the observed
        // playbacks and refreshes the colours.
        if (code == 4)
        {
            return;
        }
        ObservePlaybacks(this, &m_observed, m_manager);
        Refresh();
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        for (size_t i = 0; i < m_observed.GetCount(); ++i)
        {
            CPrxPlayback* member = m_observed.Get(i);
            if (static_cast<CSubject*>(member) == subject)
            {
                m_observed.Remove(member, this);
                break;
            }
        }
        return;
    }
    // Other playback notifications refresh only for NOTIFY_UNKNOWN and kCodeBundle.
    if (code == NOTIFY_UNKNOWN || code == kCodeBundle)
    {
        Refresh();
    }
}
