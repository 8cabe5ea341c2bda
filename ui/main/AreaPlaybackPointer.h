#pragma once

#include "ui/graphics/Area.h"

#include <vector>

class CAreaImage;
class CProxyTavrik;
class CPrxPlayback;
class CPrxPlaybackManager;

// A strip of eight arrows under the playback settings: the one above the
// playback's place in the current bank of its kind shows; none shows when
// the playback lies in another bank. It follows the bank only while shown.
class CAreaPlaybackPointer : public CArea
{
public:
    CAreaPlaybackPointer(CArea* parent, CProxyTavrik* root, int kind);
    ~CAreaPlaybackPointer() override;

    void SetPlayback(CPrxPlayback* playback);
    CPrxPlayback* GetPlayback() const { return m_playback; }
    void Refresh();
    const std::vector<CAreaImage*>& GetArrows() const { return m_arrows; }
    // The position of the arrow shown, -1 for none.
    int GetShownArrow() const;

    void Update(CSubject* subject, int code) override;
    // The arrows keep their own visibility.
    void SetVisible(bool visible) override;
    void Layout() override;
    void Draw() override {}
    void OnVisibilityChanged() override;

private:
    int m_kind;
    CPrxPlaybackManager* m_manager = nullptr;
    CPrxPlayback* m_playback = nullptr;
    std::vector<CAreaImage*> m_arrows;
    bool m_observing = false;
};
