/*
 * Builds the BPM read-out from three CDigit children, four CDot lamps and two indicator images,
 * and turns mouse input into BPM changes. SetScreenSize picks the small or normal skin, sizes the
 * children and relays out. Layout then places the digits left to right, the dots after them and
 * the indicators at the right edge. Setters store state and call Refresh, which only pushes
 * characters, lamp states and indicator visibility to the children. Operator input goes through
 * ChangeBpm, which clamps and fires the change callback.
 */
#include "ui/main/DisplayBeat.h"

#include "ui/main/Digit.h"
#include "ui/main/Dot.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaImage.h"

#include <cmath>
#include <cstdio>

CDisplayBeat::CDisplayBeat(CArea* parent) : CArea(parent)
{
    SetName("CDisplayBeat");
    for (CDigit*& digit : m_digits)
    {
        digit = new CDigit(this);
        AddChild(digit);
    }
    for (CDot*& dot : m_dots)
    {
        dot = new CDot(this);
        AddChild(dot);
    }
    m_manual = new CAreaImage(this, "", "", true);
    AddChild(m_manual, true);
    m_midi = new CAreaImage(this, "", "", true);
    AddChild(m_midi, true);
    // m_screenSize starts at 15, so index 9 differs and the skin, sizes and layout load here; the
    // following Refresh then fills the digits.
    SetScreenSize(9);
    Refresh();
}

void CDisplayBeat::SetBpm(uint32_t bpm)
{
    if (bpm == m_bpm)
    {
        return;
    }
    m_bpm = bpm;
    Refresh();
}

void CDisplayBeat::SetStep(int step)
{
    if (step == m_step)
    {
        return;
    }
    m_step = step;
    Refresh();
}

void CDisplayBeat::SetMidiSource(bool midi)
{
    if (midi == m_midiSource)
    {
        return;
    }
    m_midiSource = midi;
    Refresh();
}

void CDisplayBeat::SetChangeCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CDisplayBeat::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    // Indices 4, 5 and 6 use the "_xga" pictures and smaller sizes; every other index uses the
    // normal ones.
    const bool small = index == 4 || index == 5 || index == 6;
    m_background = SkinPictures::Load(small ? "area_beat_xga" : "area_beat");
    m_manual->SetImage(SkinPictures::Load(small ? "segment_bpm_manual_xga" : "segment_bpm_manual"));
    m_midi->SetImage(SkinPictures::Load(small ? "segment_bpm_midi_xga" : "segment_bpm_midi"));
    m_digitOrigin = small ? CPoint(2, 4) : CPoint(5, 4);
    const int32_t digitWidth = small ? 18 : 22;
    const int32_t digitHeight = small ? 22 : 28;
    const int32_t dotSize = small ? 8 : 10;
    m_dotGap = small ? 1 : 2;
    for (CDigit* digit : m_digits)
    {
        digit->SetWidth(digitWidth);
        digit->SetHeight(digitHeight);
    }
    for (CDot* dot : m_dots)
    {
        dot->SetWidth(dotSize);
        dot->SetHeight(dotSize);
    }
    // The widget takes the background picture's size, so the picture must be loaded first.
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    Relayout();
}

void CDisplayBeat::Refresh()
{
    char text[16];
    // Zero-padded to three places, so 95 gives "095"; a BPM of 0 shows three dashes instead.
    std::snprintf(text, sizeof(text), "%03u", m_bpm);
    for (int i = 0; i < 3; ++i)
    {
        m_digits[i]->SetCharacter(m_bpm == 0 ? '-' : text[i]);
    }
    for (int i = 0; i < 4; ++i)
    {
        // Lights only the lamp whose index equals m_step; a step outside 0..3 leaves all four
        // dark.
        m_dots[i]->SetOn(m_step == i);
    }
    m_manual->SetVisible(!m_midiSource);
    m_midi->SetVisible(m_midiSource);
}

void CDisplayBeat::ChangeBpm(int64_t bpm)
{
    // Clamped to 1..512 before the comparison, so a drag far past either end stops at the limit,
    // and a clamped value equal to the shown one fires no callback.
    if (bpm < static_cast<int64_t>(kMinimumBpm))
    {
        bpm = kMinimumBpm;
    }
    if (bpm > static_cast<int64_t>(kMaximumBpm))
    {
        bpm = kMaximumBpm;
    }
    if (static_cast<uint32_t>(bpm) == m_bpm)
    {
        return;
    }
    m_bpm = static_cast<uint32_t>(bpm);
    Refresh();
    if (m_function)
    {
        m_function(m_context, this);
    }
}

void CDisplayBeat::Layout()
{
    int32_t x = m_digitOrigin.x;
    for (CDigit* digit : m_digits)
    {
        digit->SetX(x);
        digit->SetY(m_digitOrigin.y);
        x += digit->GetWidth();
    }
    const int32_t digitBottom = m_digits[0]->GetBottom();
    // Dots start 2 pixels after the third digit, rest on the digits' bottom line and sit m_dotGap
    // apart.
    x = m_digits[2]->GetX() + m_digits[2]->GetWidth() + 2;
    for (CDot* dot : m_dots)
    {
        dot->SetX(x);
        dot->SetY(digitBottom - dot->GetHeight());
        x += dot->GetWidth() + m_dotGap;
    }
    m_manual->SetX(GetWidth() - 3 - m_manual->GetWidth());
    m_manual->SetY(m_digitOrigin.y);
    m_midi->SetX(GetWidth() - 1 - m_midi->GetWidth());
    m_midi->SetY(m_digitOrigin.y);
}

void CDisplayBeat::Draw()
{
    DrawImage(CPoint(0, 0), m_background);
}

void CDisplayBeat::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // Marked consumed before the enabled check, so even a disabled display takes the press.
    consumed = true;
    if (!IsEnabled())
    {
        return;
    }
    if (button == 0)
    {
        m_dragging = true;
        m_pressPoint = point;
        // The drag is measured from the press point and the BPM at press, not from the last move,
        // so returning to the press point restores the starting value.
        m_pressBpm = m_bpm;
    }
    else if (button == 1)
    {
        // A right click jumps to 120 through ChangeBpm, so it calls back when the value changes.
        ChangeBpm(kRightClickBpm);
    }
}

void CDisplayBeat::OnMouseMove(const CPoint& point)
{
    if (!m_dragging || !IsEnabled())
    {
        return;
    }
    const double dx = point.x - m_pressPoint.x;
    const double dy = point.y - m_pressPoint.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // At the press point the angle is undefined, so the BPM goes back to its value at press.
    if (length == 0.0)
    {
        ChangeBpm(m_pressBpm);
        return;
    }
    // The angle to straight up: within 45 degrees raises, anything else
    // lowers.
    const double angle = std::acos(-dy / length) * 180.0 / M_PI;
    const double sign = angle < 45.0 ? 1.0 : -1.0;
    // 0.2 BPM per pixel of distance: from 120, a move with dy -50 gives 130, and a move of 50 with
    // dx 50 and dy 0 gives 110. The cast truncates toward zero.
    ChangeBpm(static_cast<int64_t>(m_pressBpm + sign * length * 0.2));
}

void CDisplayBeat::OnMouseUp(const CPoint& point, bool& consumed)
{
    // Ends the drag wherever the release happens; consumed is left as it was.
    m_dragging = false;
}

void CDisplayBeat::OnMouseWheel(const CPoint& point, int step, bool& consumed)
{
    consumed = true;
    if (!IsEnabled())
    {
        return;
    }
    // Each wheel event moves exactly one BPM whatever the size of step; a step of 0 counts as
    // down.
    ChangeBpm(static_cast<int64_t>(m_bpm) + (step > 0 ? 1 : -1));
}
