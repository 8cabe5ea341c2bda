#pragma once

#include "ui/graphics/Area.h"

#include <vector>

class CBlockPlayback;
class CProxyTavrik;
class CPrxPlayback;
class CPrxPlaybackManager;

// The row of eight playback tiles for the current bank of one kind (0
// faders, 1 buttons). A double click on a tile hands that tile's playback
// to the owner.
class CAreaDisplayPlayback : public CArea
{
public:
    typedef void (*PlaybackCallback)(void* context, CArea* sender, CPrxPlayback* playback);
    static constexpr int kTileCount = 8;

    CAreaDisplayPlayback(CArea* parent, CProxyTavrik* root, int kind);
    ~CAreaDisplayPlayback() override;

    void SetCallback(void* context, PlaybackCallback function);
    void Refresh();
    int GetKind() const { return m_kind; }
    const std::vector<CBlockPlayback*>& GetTiles() const { return m_tiles; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override {}
    void OnModalClosed(CArea* dialog, int result) override {}

private:
    static void OnTileDoubleClick(void* context, CBlockPlayback* tile);
    CPrxPlayback* PlaybackAt(int position) const;

    CPrxPlaybackManager* m_manager = nullptr;
    std::vector<CBlockPlayback*> m_tiles;
    int m_kind;
    void* m_context = nullptr;
    PlaybackCallback m_function = nullptr;
};
