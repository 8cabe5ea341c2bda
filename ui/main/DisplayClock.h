#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Point.h"

#include <string>

class CDigit;
class CTimeValue;

// The clock of the extra area: hours, colon, minutes and an am/pm character
// from the application clock, in 24-hour ("09:05" and 'x') or 12-hour
// (" 9:05" and 'p' or 'a') form. A press calls the click callback.
class CDisplayClock : public CArea
{
public:
    typedef void (*Callback)(void* context, CDisplayClock* clock);

    explicit CDisplayClock(CArea* parent);
    ~CDisplayClock() override;

    void Set24Hours(bool on);
    bool Is24Hours() const { return m_24Hours; }
    void SetClickCallback(void* context, Callback function);
    void SetScreenSize(int index);
    // The five characters and the am/pm character shown for a time.
    static std::string ClockText(const CTimeValue& time, bool hours24, char& suffix);
    // Hour tens, hour units, minute tens, minute units, colon, am/pm.
    CDigit* GetDigit(int index) const { return m_digits[index]; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;

private:
    void Refresh();

    bool m_24Hours = true;
    // The minute of the day and the format the digits show; -1 before the first.
    int m_shown = -1;
    int m_screenSize = 15;
    CKelmarImage m_background;
    CPoint m_digitOrigin;
    CDigit* m_digits[6] = {};
    void* m_context = nullptr;
    Callback m_function = nullptr;
};
