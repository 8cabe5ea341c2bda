#pragma once

#include "ui/widgets/UpDownSingle.h"

// The single control with buttons stepping by 100, 10 and 1 each way, three
// digits, range 1 to 512, wrapping; all six buttons stay enabled.
// 146 x 150.
class CUpDownTriple : public CUpDownSingle
{
public:
    explicit CUpDownTriple(CArea* parent);

    CViewButton* GetPlusHundredButton() const { return m_plusHundred; }
    CViewButton* GetPlusTenButton() const { return m_plusTen; }
    CViewButton* GetMinusHundredButton() const { return m_minusHundred; }
    CViewButton* GetMinusTenButton() const { return m_minusTen; }

    void OnButton(CAreaButton* button) override;
    void UpdateButtons() override {}
    void Layout() override;

private:
    CViewButton* m_plusHundred = nullptr;
    CViewButton* m_plusTen = nullptr;
    CViewButton* m_minusHundred = nullptr;
    CViewButton* m_minusTen = nullptr;
};
