/*
 * Declares the fader assembly: a meter fader between two step buttons plus an optional label,
 * reporting to its owner through a plain function pointer with a context and the assembly itself.
 * kButtonSize is the thickness, in pixels, of each step button along the fader's axis in Layout.
 */
#pragma once

#include "ui/graphics/Area.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>

class CAreaButton;
class CAreaFader;
class CLabel;
class CViewButton;
class CViewFader;

// A meter fader between a step-up and a step-down button, with an
// optional label beside it. The step buttons are enabled only while the
// fader can still move their way.
class CViewFaderAssembly : public CArea
{
public:
    typedef void (*Callback)(void* context, CViewFaderAssembly* assembly);

    // Layout gives the fader the full size minus 2 × kButtonSize along its axis.
    static constexpr int32_t kButtonSize = 30;

    CViewFaderAssembly(CArea* parent, int32_t orientation);
    ~CViewFaderAssembly() override;

    virtual void SetValue(float value);
    float GetValue() const;
    void SetMinimum(float minimum);
    void SetMaximum(float maximum);
    void SetDefaultValue(float value);
    void SetValueDisplay(int32_t mode);
    void SetText(const std::string& text);
    std::string GetText() const;
    void SetColour(const CRgba& colour);
    void SetCallback(void* context, Callback function);
    // 0 means no label and 1 a label in the left 30 percent; GetLabelMode returns the stored mode.
    void SetLabelMode(int32_t mode);
    int32_t GetLabelMode() const { return m_labelMode; }

    CViewButton* GetStepUpButton() const { return m_stepUp; }
    CViewButton* GetStepDownButton() const { return m_stepDown; }
    CViewFader* GetFader() const { return m_fader; }
    CLabel* GetLabel() const { return m_label; }

    void SetEnabled(bool enabled) override;
    void Layout() override;

private:
    static void OnStep(void* context, CAreaButton* button);
    static void OnFader(void* context, CAreaFader* fader);
    void RefreshButtons();

    CViewButton* m_stepUp = nullptr;
    CViewButton* m_stepDown = nullptr;
    CLabel* m_label = nullptr;
    CViewFader* m_fader = nullptr;
    int32_t m_orientation;
    void* m_context = nullptr;
    Callback m_function = nullptr;
    int32_t m_labelMode = 0;
};
