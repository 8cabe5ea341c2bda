#pragma once

#include "ui/widgets/UpDownSingle.h"

#include <string>

// The single control with buttons stepping by 10 beside those stepping by
// 1; range 1 to 99. It never wraps: the buttons whose step would leave the
// range are disabled. 156 x 160.
class CUpDownDual : public CUpDownSingle
{
public:
    explicit CUpDownDual(CArea* parent);

    // The counter's caption.
    void SetCaption(const std::string& text, bool translate = false);
    CViewButton* GetPlusTenButton() const { return m_plusTen; }
    CViewButton* GetMinusTenButton() const { return m_minusTen; }

    void OnButton(CAreaButton* button) override;
    void UpdateButtons() override;
    void Layout() override;

private:
    CViewButton* m_plusTen = nullptr;
    CViewButton* m_minusTen = nullptr;
};
