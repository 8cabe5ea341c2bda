/*
 * Keeps the widget's pointer to the playback mirror in step with what it watches, and calls the
 * subclass's Refresh whenever the mirror is swapped, sends a notification or goes away.
 */
#include "ui/main/AreaPlaybackWidget.h"

#include "engine/core/NotifyCode.h"
#include "proxy/playback/PrxPlayback.h"
#include "ui/main/PlaybackSupport.h"

CAreaPlaybackWidget::CAreaPlaybackWidget(CArea* parent, int32_t width, int32_t height)
    : CArea(parent, width, height)
{
}

CAreaPlaybackWidget::~CAreaPlaybackWidget() = default;

void CAreaPlaybackWidget::SetPlayback(CPrxPlayback* playback)
{
    // Refresh runs only when Watch returns true.
    if (!PlaybackSupport::Watch(this, m_playback, playback))
    {
        return;
    }
    Refresh();
}

void CAreaPlaybackWidget::Update(CSubject* subject, int code)
{
    // Notifications from any other subject are ignored, so a stale subject never redraws this
    // widget.
    if (subject != m_playback)
    {
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        // The mirror is going: forget it before it does.
        m_playback = nullptr;
    }
    Refresh();
}
