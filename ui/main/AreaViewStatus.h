#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/Window.h"
#include "util/Point.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAreaButton;
class CAreaDisplayPlayback;
class CBlockFixture;
class CDialogRecordMethod;
class CPrxFixture;
class CPrxFixtureManager;
class CPrxFixtureSub;
class CPrxPlayback;
class CPrxSelectionFixture;
class CProxyTavrik;
class CViewButton;

// The status view (window 13, also the home of an empty stack): the patch
// as 24 fixture tiles on pages "1-24" and "25-48", the fader playbacks of
// the current bank along the bottom, and the question how to record when
// the engine asks. A click toggles a fixture, a click on an empty tile
// clears the selection, and a drag paints the first tile's new state over
// the rectangle it spans in the eight-column grid of the page.
//
// The engine asks for a record method whatever window is open. While this
// view shows, it asks itself; otherwise the root hands the question to
// AskRecordMethod with itself as host, so no question is lost. Only the
// last question open is answered.
class CAreaViewStatus : public CWindow
{
public:
    typedef void (*PlaybackCallback)(void* context, CArea* sender, CPrxPlayback* playback);

    static constexpr int kTileCount = 24;
    static constexpr int kColumns = 8;
    static constexpr uint32_t kMaxObserved = 8192;
    static constexpr uint32_t kCancelledMethod = 4;

    CAreaViewStatus(CArea* parent, CProxyTavrik* root);
    ~CAreaViewStatus() override;

    void SetCallback(void* context, PlaybackCallback function);
    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    void SetPage(uint32_t page);
    uint32_t GetPage() const { return m_page; }
    void RefreshTiles();
    void RefreshFixtures();

    // Opens the record-method question over the host (this view or the
    // root), replacing one still open anywhere.
    void AskRecordMethod(CArea* host);
    // For the host of a handed-over question: true when the dialog was the
    // open question (then it is answered).
    bool OnRecordMethodClosed(CArea* dialog, int result);
    CDialogRecordMethod* GetRecordMethodDialog() const { return m_dialog; }

    CBlockFixture* GetTile(int index) const { return m_tiles.at(static_cast<size_t>(index)); }
    CViewButton* GetPageButton(int page) const { return page == 0 ? m_firstPage : m_secondPage; }
    CAreaDisplayPlayback* GetPlaybackDisplay() const { return m_display; }
    size_t GetObservedCount() const;
    bool IsDragging() const { return m_dragging; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnCommand(int code, bool& consumed) override;
    void OnVisibilityChanged() override;

private:
    static void OnPlayback(void* context, CArea* sender, CPrxPlayback* playback);
    static void OnPageClick(void* context, CAreaButton* button);
    int IndexOfTile(const CArea* area) const;
    CPoint CellOfTile(int tile) const;
    CPrxFixture* FixtureAt(const CPoint& cell) const;

    CProxyTavrik* m_root;
    CAreaDisplayPlayback* m_display = nullptr;
    CDialogRecordMethod* m_dialog = nullptr;
    CArea* m_dialogHost = nullptr;
    CPrxFixtureManager* m_patch = nullptr;
    CPrxSelectionFixture* m_selection = nullptr;
    std::unique_ptr<CObservedSet<CPrxFixtureSub>> m_observed;
    std::vector<CBlockFixture*> m_tiles;
    CViewButton* m_firstPage = nullptr;
    CViewButton* m_secondPage = nullptr;
    void* m_context = nullptr;
    PlaybackCallback m_function = nullptr;
    uint32_t m_page = 0;
    CPoint m_anchor;
    CPoint m_current;
    bool m_dragging = false;
    bool m_addMode = true;
    int m_screenSize = 15;
};
