#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/Window.h"
#include "util/Point.h"

#include <cstdint>
#include <vector>

class CAreaButton;
class CAreaViewPlayback;
class CCaptionBar;
class CDialogPlaybackAssignment;
class CDialogPlaybackBundle;
class CLabel;
class CProxyTavrik;
class CPrxOptions;
class CPrxPlayback;
class CPrxPlaybackManager;
class CPrxSelectionPlayback;
class CViewButton;

// The play view (window 5): the 64 fader or the 64 button playbacks as a
// grid of eight banks of eight. The operator selects playbacks by touch,
// drag or arrow keys and clears, assigns, bundles, copies to every bank,
// swaps, cuts, copies and pastes them. It observes its proxies only while
// it is shown.
class CAreaViewPlay : public CWindow
{
public:
    static constexpr int kCellCount = 64;
    static constexpr int kBankSize = 8;

    CAreaViewPlay(CArea* parent, CProxyTavrik* root);
    ~CAreaViewPlay() override;

    void SetKind(int kind);
    int GetKind() const { return m_kind; }
    void UpdateTexts();
    void Refresh();

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CViewButton* GetKindButton() const { return m_kindButton; }
    CViewButton* GetClearButton() const { return m_clear; }
    CViewButton* GetAssignButton() const { return m_assign; }
    CViewButton* GetBundleButton() const { return m_bundle; }
    CViewButton* GetBankSafeButton() const { return m_bankSafe; }
    CViewButton* GetSwapButton() const { return m_swap; }
    const std::vector<CAreaViewPlayback*>& GetCells() const { return m_cells; }
    const std::vector<CLabel*>& GetBankLabels() const { return m_bankLabels; }
    const std::vector<CLabel*>& GetColumnLabels() const { return m_columnLabels; }
    CPrxPlayback* GetSwapSource() const { return m_swapSource; }
    CDialogPlaybackAssignment* GetAssignmentDialog() const { return m_assignmentDialog; }
    CDialogPlaybackBundle* GetBundleDialog() const { return m_bundleDialog; }
    const CObservedSet<CPrxPlayback>& GetObservedPlaybacks() const { return m_observed; }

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
    static void OnButtonClicked(void* context, CAreaButton* button);
    static void OnClearHeld(void* context, CAreaButton* button);
    static void OnCellDoubleClicked(void* context, CAreaViewPlayback* cell);
    CAreaButton* ButtonOfKey(int key) const;
    // The cell index under the point (the view's coordinates), -1 for none.
    int CellAt(const CPoint& point);
    CPrxPlayback* PlaybackAt(const CPoint& cell) const;
    void SwapWith(CPrxPlayback* playback);
    void SelectSpan();
    void Copy();
    void Paste();
    void StartObserving();
    void StopObserving();
    static int KindOfTab(uint32_t tab);
    // Whether the stored kind (tab_play) changed since the view last took it.
    bool HasNewStoredKind() const;
    void FollowStoredKind();

    CProxyTavrik* m_root;
    CPrxPlaybackManager* m_manager = nullptr;
    CPrxOptions* m_options = nullptr;
    CPrxSelectionPlayback* m_selection = nullptr;
    CCaptionBar* m_caption = nullptr;
    CViewButton* m_kindButton = nullptr;
    CViewButton* m_clear = nullptr;
    CViewButton* m_assign = nullptr;
    CViewButton* m_bundle = nullptr;
    CViewButton* m_bankSafe = nullptr;
    CViewButton* m_swap = nullptr;
    std::vector<CLabel*> m_bankLabels;
    std::vector<CAreaViewPlayback*> m_cells;
    std::vector<CLabel*> m_columnLabels;
    int m_kind = 3;
    // The stored kind the view last took, at construction or when the
    // engine's settings arrived.
    uint32_t m_followedTab = 0;
    CObservedSet<CPrxPlayback> m_observed{8192};
    CDialogPlaybackAssignment* m_assignmentDialog = nullptr;
    CDialogPlaybackBundle* m_bundleDialog = nullptr;
    CPrxPlayback* m_swapSource = nullptr;
    CPoint m_dragStart;
    CPoint m_dragCurrent;
    bool m_dragging = false;
    bool m_observing = false;
};
