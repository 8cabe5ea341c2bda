#pragma once

#include "ui/graphics/Area.h"

class CCaptionBar;
class CLabel;
class CProgressBar;

// The confirmation by holding that ends the program: shown as the central
// window while the power control is held, its bar fills in 2 seconds of
// interface ticks and then asks the program to quit. Not modal: the display
// adds it and deletes it as its window comes and goes.
class CDialogPower : public CArea
{
public:
    static constexpr int32_t kWidth = 650;
    static constexpr int32_t kHeight = 250;
    // The bar fills by this much per second of ticks.
    static constexpr float kFillPerSecond = 0.5f;

    explicit CDialogPower(CArea* parent);
    ~CDialogPower() override;

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CLabel* GetLine1() const { return m_line1; }
    CLabel* GetLine2() const { return m_line2; }
    CProgressBar* GetProgressBar() const { return m_progress; }
    // How many times the quit was asked for (tests).
    int GetQuitRequests() const { return m_quitRequests; }

    void Layout() override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnTick(float seconds) override;

private:
    CCaptionBar* m_caption = nullptr;
    CLabel* m_line1 = nullptr;
    CLabel* m_line2 = nullptr;
    CProgressBar* m_progress = nullptr;
    int m_quitRequests = 0;
};
