#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

class CProxyTavrik;
class CPrxPlayback;
class CPrxSelectionPlayback;

// One cell of the play view: the playback's target label in the colour of
// its kind of target, a bundle badge and a background badge, inverted while
// the playback is selected. Presses pass through to the view, which selects
// and drags; the cell follows its playback and the selection only while it
// is shown.
class CAreaViewPlayback : public CArea
{
public:
    typedef void (*DoubleClickCallback)(void* context, CAreaViewPlayback* cell);
    // Below this the label has no room and is not drawn.
    static constexpr int32_t kMinimumSide = 14;

    CAreaViewPlayback(CArea* parent, CProxyTavrik* root);
    ~CAreaViewPlayback() override;

    void SetPlayback(CPrxPlayback* playback);
    CPrxPlayback* GetPlayback() const { return m_playback; }
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    void UpdateSelected();
    void SetDoubleClickCallback(void* context, DoubleClickCallback function);
    // The name the label shows ("-" for none) and whether it resolves.
    const std::string& GetShownName() const { return m_name; }
    bool IsResolved() const { return m_resolved; }
    const CKelmarImage& GetLabelImage() const { return m_labelImage; }
    const CKelmarImage& GetBundleBadge() const { return m_bundleBadge; }
    const CKelmarImage& GetBackgroundBadge() const { return m_backgroundBadge; }
    // The colour of a kind of target: cue list, group, stack list, none.
    static CRgba FunctionColour(const CPrxPlayback* playback);

    void BuildLabel();
    void BuildBundleBadge();
    void BuildBackgroundBadge();

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override {}
    void OnMouseMove(const CPoint& point) override;
    // Not consumed here: handed to the view, which ends its drag.
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnDoubleClick(const CPoint& point, int button) override;
    void OnVisibilityChanged() override;

private:
    void Attach();
    void Detach();
    void RebuildAll();

    CPrxPlayback* m_playback = nullptr;
    CPrxSelectionPlayback* m_selection = nullptr;
    CKelmarImage m_labelImage;
    CKelmarImage m_bundleBadge;
    CKelmarImage m_backgroundBadge;
    std::string m_name = "-";
    bool m_resolved = true;
    bool m_selected = false;
    bool m_attached = false;
    void* m_context = nullptr;
    DoubleClickCallback m_function = nullptr;
};
