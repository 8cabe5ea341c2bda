/*
 * Shows eight tiles bound to the playbacks of the current bank of one kind, and passes a double
 * click on a tile to the owner's callback. The constructor takes the playback manager from the
 * root, builds the tiles and observes the manager. Every notice from the manager other than a
 * release rebinds all tiles through Refresh, which asks PlaybackAt for each position. A release
 * notice drops the manager pointer, and from then on PlaybackAt yields null.
 */
#include "ui/main/AreaDisplayPlayback.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "ui/main/BlockPlayback.h"

CAreaDisplayPlayback::CAreaDisplayPlayback(CArea* parent, CProxyTavrik* root, int kind)
    : CArea(parent, 938, 49), m_kind(kind)
{
    SetName("CAreaDisplayPlayback");
    if (root)
    {
        m_manager = root->GetPlaybackManager();
    }
    for (int i = 0; i < kTileCount; ++i)
    {
        CBlockPlayback* tile = new CBlockPlayback(this, root);
        tile->SetDoubleClickCallback(this, &CAreaDisplayPlayback::OnTileDoubleClick);
        AddChild(tile);
        m_tiles.push_back(tile);
    }
    if (m_manager)
    {
        Observe(m_manager);
    }
    Refresh();
}

CAreaDisplayPlayback::~CAreaDisplayPlayback() = default;

void CAreaDisplayPlayback::SetCallback(void* context, PlaybackCallback function)
{
    m_context = context;
    m_function = function;
}

CPrxPlayback* CAreaDisplayPlayback::PlaybackAt(int position) const
{
    if (!m_manager)
    {
        return nullptr;
    }
    // The index is bank times eight plus position. With bank 2, tile 3 asks for playback 19 of
    // this kind. Without a manager the result is null.
    const uint32_t bank = static_cast<uint32_t>(m_manager->GetBank(m_kind));
    return m_manager->GetPlayback(m_kind, bank * kTileCount + static_cast<uint32_t>(position));
}

void CAreaDisplayPlayback::Refresh()
{
    for (int i = 0; i < kTileCount; ++i)
    {
        m_tiles[static_cast<size_t>(i)]->SetPlayback(PlaybackAt(i));
    }
}

void CAreaDisplayPlayback::Update(CSubject* subject, int code)
{
    // Notices from any other subject are ignored.
    if (subject != m_manager)
    {
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        // Release clears the pointer without a Refresh, so the tiles keep their current playbacks
        // until the next rebind.
        m_manager = nullptr;
        return;
    }
    Refresh();
}

void CAreaDisplayPlayback::Layout()
{
    ArrangeEvenly(std::vector<CArea*>(m_tiles.begin(), m_tiles.end()), GetLocalRect(), 1, true);
}

void CAreaDisplayPlayback::OnTileDoubleClick(void* context, CBlockPlayback* tile)
{
    CAreaDisplayPlayback* display = static_cast<CAreaDisplayPlayback*>(context);
    // The tile's position is found by comparing pointers, and a tile not in the list does nothing.
    // The playback handed on is looked up anew at that position in the current bank, not read from
    // the tile.
    for (int i = 0; i < kTileCount; ++i)
    {
        if (display->m_tiles[static_cast<size_t>(i)] == tile)
        {
            if (display->m_function)
            {
                display->m_function(display->m_context, display, display->PlaybackAt(i));
            }
            return;
        }
    }
}
