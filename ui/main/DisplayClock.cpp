/*
 * Shows the application clock's time on six CDigit children: two hour digits, a colon, two minute
 * digits and an am/pm character. It observes g_clock when one exists, and each notification calls
 * Refresh, which formats the time through ClockText and gives one character to each digit. Refresh
 * skips the digits unless the minute of the day or the 24-hour setting changed. SetScreenSize
 * loads the skin and digit sizes and relays out, and a press calls the click callback.
 */
#include "ui/main/DisplayClock.h"

#include "engine/core/Clock.h"
#include "ui/main/Digit.h"
#include "ui/widgets/SkinPictures.h"
#include "util/TimeValue.h"

#include <cstdio>

namespace
{
// Indices into m_digits; Layout sets the screen order, with the colon between hours and minutes
// even though kColon comes after them here.
enum
{
    kHourTens,
    kHourUnits,
    kMinuteTens,
    kMinuteUnits,
    kColon,
    kSuffix
};
} // namespace

CDisplayClock::CDisplayClock(CArea* parent) : CArea(parent)
{
    SetName("CDisplayClock");
    for (CDigit*& digit : m_digits)
    {
        digit = new CDigit(this);
        AddChild(digit);
    }
    // Differs from the initial m_screenSize of 15, so the skin and sizes load here.
    SetScreenSize(9);
    if (g_clock)
    {
        Observe(g_clock);
    }
    Refresh();
}

CDisplayClock::~CDisplayClock() = default;

void CDisplayClock::Set24Hours(bool on)
{
    if (on == m_24Hours)
    {
        return;
    }
    m_24Hours = on;
    Refresh();
}

void CDisplayClock::SetClickCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CDisplayClock::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    const bool small = index == 4 || index == 5 || index == 6;
    m_background = SkinPictures::Load(small ? "clock_xga" : "clock");
    m_digitOrigin = small ? CPoint(10, 12) : CPoint(9, 13);
    const int32_t width = small ? 18 : 24;
    const int32_t height = small ? 22 : 30;
    for (CDigit* digit : m_digits)
    {
        digit->SetWidth(width);
        digit->SetHeight(height);
    }
    // The colon digit is narrower than the other five.
    m_digits[kColon]->SetWidth(small ? 6 : 8);
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    Relayout();
}

std::string CDisplayClock::ClockText(const CTimeValue& time, bool hours24, char& suffix)
{
    const unsigned int hours = static_cast<unsigned int>(time.GetHours()) % 24;
    const unsigned int minutes = static_cast<unsigned int>(time.GetMinutes()) % 60;
    char text[16];
    if (hours24)
    {
        std::snprintf(text, sizeof(text), "%02u:%02u", hours, minutes);
        // In 24-hour form the am/pm digit gets 'x', which maps to the "segmentx" picture.
        suffix = 'x';
    }
    else
    {
        // Midnight and noon show as 12: hour 0 gives 12 with 'a', and hour 13 gives 1 with 'p'.
        const unsigned int hour12 = hours % 12 == 0 ? 12 : hours % 12;
        // %2u pads a one-digit hour with a space, so 9:05 gives " 9:05" and the hour-tens digit
        // draws "segment_off".
        std::snprintf(text, sizeof(text), "%2u:%02u", hour12, minutes);
        suffix = hours > 11 ? 'p' : 'a';
    }
    return text;
}

void CDisplayClock::Refresh()
{
    // Without a clock, a default CTimeValue is formatted.
    const CTimeValue time = g_clock ? g_clock->GetTime() : CTimeValue();
    // The clock ticks far more often than the minute shown changes.
    const int shown = (static_cast<int>(time.GetHours()) % 24 * 60 + static_cast<int>(time.GetMinutes()) % 60) * 2 +
                      (m_24Hours ? 1 : 0);
    // For example 09:05 gives (9 * 60 + 5) * 2 + 1 = 1091 in 24-hour form and 1090 in 12-hour
    // form, so changing only the format still redraws.
    if (shown == m_shown)
    {
        return;
    }
    m_shown = shown;
    char suffix = 'x';
    const std::string text = ClockText(time, m_24Hours, suffix);
    // ClockText always yields exactly five characters for hours below 24 and minutes below 60, so
    // indices 0..4 are in range.
    m_digits[kHourTens]->SetCharacter(text[0]);
    m_digits[kHourUnits]->SetCharacter(text[1]);
    m_digits[kColon]->SetCharacter(text[2]);
    m_digits[kMinuteTens]->SetCharacter(text[3]);
    m_digits[kMinuteUnits]->SetCharacter(text[4]);
    m_digits[kSuffix]->SetCharacter(suffix);
}

void CDisplayClock::Update(CSubject* subject, int code)
{
    // Every notification refreshes; the minute check in Refresh makes most of them return early.
    Refresh();
}

void CDisplayClock::Layout()
{
    const int32_t y = m_digitOrigin.y;
    CDigit* order[] = {m_digits[kHourTens],   m_digits[kHourUnits],   m_digits[kColon],
                       m_digits[kMinuteTens], m_digits[kMinuteUnits], m_digits[kSuffix]};
    // Gaps before each: 1 after the hour tens, none round the colon, 1
    // between the minutes and before am/pm.
    const int32_t gaps[] = {0, 1, 0, 0, 1, 1};
    int32_t x = m_digitOrigin.x;
    for (int i = 0; i < 6; ++i)
    {
        // At normal size from x 9, with widths 24 and a colon of 8: hour tens at 9, hour units at
        // 34, colon at 58, minute tens at 66, minute units at 91, suffix at 116.
        x += gaps[i];
        order[i]->SetX(x);
        order[i]->SetY(y);
        x += order[i]->GetWidth();
    }
}

void CDisplayClock::Draw()
{
    if (m_background.GetWidth() != 10)
    {
        DrawImage(CPoint(0, 0), m_background);
    }
}

void CDisplayClock::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // The callback runs before the press is marked consumed, and the press is consumed even with
    // no callback set.
    if (m_function)
    {
        m_function(m_context, this);
    }
    consumed = true;
}
