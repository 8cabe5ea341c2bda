#pragma once

#include "ui/graphics/Area.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>

class CAreaButton;
class CCaptionBar;
class CEdit;
class CLabel;
class CViewButton;

// Types a time in seconds. The owner presets it with SetTime and reads
// GetTime after result 1; after Cancel GetTime still gives the preset. The
// first digit typed replaces the preset, Backspace edits it. At most
// kMaxCharacters are typed, and a number beyond what a time holds is held
// to the largest time.
class CDialogDuration : public CArea
{
public:
    static constexpr int32_t kWidth = 600;
    static constexpr int32_t kHeight = 250;
    static constexpr size_t kMaxCharacters = 9;

    explicit CDialogDuration(CArea* parent);
    ~CDialogDuration() override;

    void SetTime(const CTimeValue& time);
    CTimeValue GetTime() const { return m_time; }
    void SetTitle(const std::string& text);
    void SetTag(int32_t tag) { m_tag = tag; }
    int32_t GetTag() const { return m_tag; }

    bool IsFresh() const { return m_fresh; }
    CEdit* GetEntry() const { return m_entry; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CLabel* GetTitleLabel() const { return m_title; }
    CLabel* GetUnitLabel() const { return m_unit; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    void UpdateOkButton();

    CViewButton* m_cancel = nullptr;
    CViewButton* m_ok = nullptr;
    CEdit* m_entry = nullptr;
    CCaptionBar* m_caption = nullptr;
    CLabel* m_title = nullptr;
    CLabel* m_unit = nullptr;
    int32_t m_tag = 0;
    CTimeValue m_time;
    bool m_fresh = true;
};
