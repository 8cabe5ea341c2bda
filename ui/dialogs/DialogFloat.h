#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>
#include <string>

class CAreaButton;
class CCaptionBar;
class CSoftFader;
class CViewButton;

// Sets one continuous value with a horizontal fader and three preset
// buttons (minimum, middle, maximum). The value lives in the fader; the
// owner reads it with GetValue after result 1. Set the range before the
// value: the value is clamped to the range in force.
class CDialogFloat : public CArea
{
public:
    static constexpr int32_t kWidth = 500;
    static constexpr int32_t kHeight = 250;

    explicit CDialogFloat(CArea* parent);
    ~CDialogFloat() override;

    // A title built of names the language file does not hold (an
    // attribute's) is shown as given: translating it would only log misses.
    void SetTitle(const std::string& text, bool translate = true);
    void SetMinimum(float value);
    void SetMaximum(float value);
    void SetValue(float value);
    void SetDefaultValue(float value);
    // Always finite: a value that is not never reaches the fader.
    float GetValue() const;

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CSoftFader* GetFader() const { return m_fader; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    CViewButton* GetMinimumButton() const { return m_minimumButton; }
    CViewButton* GetMiddleButton() const { return m_middleButton; }
    CViewButton* GetMaximumButton() const { return m_maximumButton; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    void UpdatePresetTexts();

    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CViewButton* m_minimumButton = nullptr;
    CViewButton* m_middleButton = nullptr;
    CViewButton* m_maximumButton = nullptr;
    CSoftFader* m_fader = nullptr;
    CCaptionBar* m_caption = nullptr;
};
