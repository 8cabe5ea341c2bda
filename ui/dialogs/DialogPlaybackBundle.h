#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"

#include <cstdint>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CProxyTavrik;
class CPrxPlayback;
class CPrxPlaybackManager;
class CViewButton;

// Picks the bundle number of playbacks: "None" or 1 to 24, the numbers some
// fader or button playback already uses drawn in red while the dialog is
// open. It sends nothing itself: the owner presets it from one playback and,
// after "Ok", applies the choice to each of its playbacks.
class CDialogPlaybackBundle : public CArea
{
public:
    static constexpr uint32_t kBundleCount = 24;

    CDialogPlaybackBundle(CArea* parent, CProxyTavrik* root);
    ~CDialogPlaybackBundle() override;

    void Preselect(const CPrxPlayback* playback);
    // One undoable change of the playback's bundle; nothing for null.
    void Apply(CPrxPlayback* playback) const;
    void Refresh();
    uint32_t GetBundle() const { return m_bundle; }
    CViewButton* GetNoneButton() const { return m_none; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    const std::vector<CViewButton*>& GetNumberButtons() const { return m_numbers; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    CAreaButton* ButtonOfKey(int key) const;

    CCaptionBar* m_caption = nullptr;
    std::vector<CViewButton*> m_numbers;
    CViewButton* m_none = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CPrxPlaybackManager* m_manager = nullptr;
    CObservedSet<CPrxPlayback> m_observed{8192};
    uint32_t m_bundle = 0;
};
