/*
 * Shows the one of eight arrows that sits above a playback's slot in the current bank of its kind,
 * reading the bank and the slots from the playback manager. It observes the manager only while
 * visible, starting in OnVisibilityChanged, and refreshes on every manager notification. Hiding
 * clears the playback, so SetPlayback is needed again after the strip shows.
 */
#include "ui/main/AreaPlaybackPointer.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "ui/widgets/AreaImage.h"

namespace
{
const int kArrowCount = 8;
} // namespace

CAreaPlaybackPointer::CAreaPlaybackPointer(CArea* parent, CProxyTavrik* root, int kind)
    : CArea(parent, 600, 8), m_kind(kind)
{
    SetName("CAreaPlaybackPointer");
    if (root)
    {
        m_manager = root->GetPlaybackManager();
    }
    for (int i = 0; i < kArrowCount; ++i)
    {
        CAreaImage* arrow = new CAreaImage(this, "display", "down", false);
        arrow->SetBrightness(0.6f);
        AddChild(arrow, true);
        m_arrows.push_back(arrow);
    }
    // An area that is visible from construction gets no visibility change, so observing starts
    // here.
    if (m_visible)
    {
        OnVisibilityChanged();
    }
}

CAreaPlaybackPointer::~CAreaPlaybackPointer() = default;

void CAreaPlaybackPointer::SetPlayback(CPrxPlayback* playback)
{
    if (playback == m_playback)
    {
        return;
    }
    m_playback = playback;
    Refresh();
}

void CAreaPlaybackPointer::Refresh()
{
    // Arrow i stands for slot bank * 8 + i; e.g. in bank 2, arrow 3 checks slot 19. Without a
    // manager, no arrow shows.
    const uint32_t bank = m_manager ? static_cast<uint32_t>(m_manager->GetBank(m_kind)) : 0;
    for (int i = 0; i < kArrowCount; ++i)
    {
        const bool shown =
            m_playback && m_manager &&
            m_manager->GetPlayback(m_kind, bank * kArrowCount + static_cast<uint32_t>(i)) == m_playback;
        m_arrows[static_cast<size_t>(i)]->SetVisible(shown);
    }
}

int CAreaPlaybackPointer::GetShownArrow() const
{
    for (int i = 0; i < kArrowCount; ++i)
    {
        // If several arrows show, the first one is reported.
        if (m_arrows[static_cast<size_t>(i)]->IsVisible())
        {
            return i;
        }
    }
    return -1;
}

void CAreaPlaybackPointer::SetVisible(bool visible)
{
    if (visible == m_visible)
    {
        return;
    }
    m_visible = visible;
    if (m_parent)
    {
        m_parent->Invalidate();
        m_parent->ReleaseFocus(this);
    }
    OnVisibilityChanged();
}

void CAreaPlaybackPointer::Layout()
{
    ArrangeEvenly(std::vector<CArea*>(m_arrows.begin(), m_arrows.end()), GetLocalRect(), 1, true);
}

void CAreaPlaybackPointer::OnVisibilityChanged()
{
    if (m_visible)
    {
        // m_observing keeps the manager from being observed twice.
        if (m_manager && !m_observing)
        {
            Observe(m_manager);
            m_observing = true;
        }
        Refresh();
    }
    else
    {
        if (m_manager && m_observing)
        {
            Unobserve(m_manager);
        }
        m_observing = false;
        m_playback = nullptr;
        Refresh();
    }
}

void CAreaPlaybackPointer::Update(CSubject* subject, int code)
{
    if (subject != m_manager)
    {
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        // On release, the manager pointer is dropped without unobserving, and every arrow hides.
        m_manager = nullptr;
        m_playback = nullptr;
        m_observing = false;
        Refresh();
        return;
    }
    Refresh();
}
