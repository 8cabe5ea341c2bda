/*
 * A six-fader colour editor whose faders all mirror one shared colour, m_colour: red, green and
 * blue show their channels directly, and cyan, magenta and yellow show 255 minus the same
 * channels. When a fader moves, OnFader writes its byte into the matching channel, Refresh pushes
 * all six values out again so the complementary fader follows, and then the control's own callback
 * fires. SetColour only refreshes and never calls the callback. Layout splits the width into six
 * equal columns, three packed from the left edge and three from the right.
 */
#include "ui/programmer/ControlColourMix.h"

#include "ui/programmer/ViewFaderAssembly.h"

#include <algorithm>

namespace
{
struct SComponent
{
    const char* label;
    CRgba colour;
};

// Indexed by the Component enum: the constructor uses the same index i for the label, the colour
// and the m_assemblies slot, so the rows must stay in kRed..kYellow order.
const SComponent kComponents[CControlColourMix::kComponentCount] = {
    {"RED", CRgba(255, 0, 0, 255)},       {"GREEN", CRgba(0, 255, 0, 255)},
    {"BLUE", CRgba(0, 0, 255, 255)},      {"CYAN", CRgba(87, 253, 233, 255)},
    {"MAGENTA", CRgba(255, 0, 115, 255)}, {"YELLOW", CRgba(255, 255, 0, 255)},
};

// Pixels between neighbouring fader columns in Layout.
const int32_t kGap = 4;

// The fader value of a colour byte, and the byte of a fader value (times
// 255, truncated, at most 255).
float Level(int byte)
{
    return static_cast<float>(byte) / 255.0f;
}

int Byte(float value)
{
    // Truncation, so 0.5 gives 127; values below 0 or above 1 are clamped to 0 and 255.
    const int v = static_cast<int>(value * 255.0f);
    return std::min(std::max(v, 0), 255);
}
} // namespace

CControlColourMix::CControlColourMix(CArea* parent) : CArea(parent), m_colour(255, 255, 255, 255)
{
    for (int i = 0; i < kComponentCount; ++i)
    {
        // Orientation 0 is the layout in which the fader maps the pointer's y to the value, with a
        // step button above and below it.
        CViewFaderAssembly* assembly = new CViewFaderAssembly(this, 0);
        assembly->SetText(kComponents[i].label);
        assembly->SetColour(kComponents[i].colour);
        assembly->SetTextColour(kComponents[i].colour);
        // The assembly's SetCallback takes (context, function), the reverse of this control's own
        // SetCallback(function, context).
        assembly->SetCallback(this, &CControlColourMix::OnFader);
        AddChild(assembly);
        m_assemblies[i] = assembly;
    }
    SetWidth(300);
    SetHeight(150);
    // With the initial white, the red, green and blue faders start at 1 and cyan, magenta and
    // yellow at 0.
    Refresh();
}

CControlColourMix::~CControlColourMix() = default;

void CControlColourMix::SetColour(const CRgba& colour)
{
    // An unchanged colour skips pushing values to the faders; neither path calls the callback.
    if (colour == m_colour)
    {
        return;
    }
    m_colour = colour;
    Refresh();
}

void CControlColourMix::SetCallback(Callback function, void* context)
{
    m_function = function;
    m_context = context;
}

void CControlColourMix::Refresh()
{
    m_assemblies[kRed]->SetValue(Level(m_colour.GetRed()));
    m_assemblies[kGreen]->SetValue(Level(m_colour.GetGreen()));
    m_assemblies[kBlue]->SetValue(Level(m_colour.GetBlue()));
    // The complements are computed from the same bytes: red 200 puts cyan at Level(55), about
    // 0.216.
    m_assemblies[kCyan]->SetValue(Level(255 - m_colour.GetRed()));
    m_assemblies[kMagenta]->SetValue(Level(255 - m_colour.GetGreen()));
    m_assemblies[kYellow]->SetValue(Level(255 - m_colour.GetBlue()));
}

void CControlColourMix::OnFader(void* context, CViewFaderAssembly* assembly)
{
    CControlColourMix* control = static_cast<CControlColourMix*>(context);
    // Converted once, then the moved fader is identified by pointer comparison with the stored
    // assemblies.
    const int v = Byte(assembly->GetValue());
    CRgba& colour = control->m_colour;
    if (assembly == control->m_assemblies[kRed])
    {
        colour.SetRed(static_cast<uint8_t>(v));
    }
    else if (assembly == control->m_assemblies[kGreen])
    {
        colour.SetGreen(static_cast<uint8_t>(v));
    }
    else if (assembly == control->m_assemblies[kBlue])
    {
        colour.SetBlue(static_cast<uint8_t>(v));
    }
    else if (assembly == control->m_assemblies[kCyan])
    {
        colour.SetRed(static_cast<uint8_t>(255 - v));
    }
    else if (assembly == control->m_assemblies[kMagenta])
    {
        colour.SetGreen(static_cast<uint8_t>(255 - v));
    }
    else if (assembly == control->m_assemblies[kYellow])
    {
        colour.SetBlue(static_cast<uint8_t>(255 - v));
    }
    // Writes every fader back from the bytes, including the one just moved, so it settles on
    // Level(v) and its complement moves the opposite way.
    control->Refresh();
    if (control->m_function)
    {
        control->m_function(control->m_context, control);
    }
}

void CControlColourMix::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // Example, width 300: each = 272 / 6 = 45, lefts 0, 49, 98 and 157, 206, 255, so the last
    // column ends exactly at 300 and the middle gap is 14; a narrow width gives zero-width
    // columns.
    const int32_t each = std::max((width - 28) / 6, 0);
    const int32_t left[kComponentCount] = {
        0, each + kGap, 2 * (each + kGap), width - 3 * each - 2 * kGap, width - 2 * each - kGap, width - each,
    };
    for (int i = 0; i < kComponentCount; ++i)
    {
        CRect rect;
        rect.Set(left[i], 0, each, height);
        m_assemblies[i]->SetRect(rect);
    }
}
