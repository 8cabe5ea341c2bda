#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>

class CPrxPlayback;

// What the go button of the extra area and the playback fader of the live
// area share: the playback mirror they show, watched while they show it and
// forgotten when it goes, and the screen size they are drawn for. They hold
// no playback state of their own: Refresh shows the mirror's.
class CAreaPlaybackWidget : public CArea
{
public:
    ~CAreaPlaybackWidget() override;

    void SetPlayback(CPrxPlayback* playback);
    CPrxPlayback* GetPlayback() const { return m_playback; }
    int GetScreenSize() const { return m_screenSize; }
    virtual void Refresh() = 0;

    void Update(CSubject* subject, int code) override;
    void Draw() override {}

protected:
    CAreaPlaybackWidget(CArea* parent, int32_t width, int32_t height);

    CPrxPlayback* m_playback = nullptr;
    int m_screenSize = 15;
};
