#pragma once

#include "ui/graphics/Area.h"
#include "util/Rgba.h"

#include <cstdint>

class CViewFaderAssembly;

// A colour editor of six faders: red, green and blue and their complements
// cyan, magenta and yellow, all on one shared colour, so that each fader
// and its complement move in opposite directions. Reports through its own
// callback only.
class CControlColourMix : public CArea
{
public:
    typedef void (*Callback)(void* context, CControlColourMix* control);

    enum Component
    {
        kRed,
        kGreen,
        kBlue,
        kCyan,
        kMagenta,
        kYellow,
        kComponentCount
    };

    explicit CControlColourMix(CArea* parent);
    ~CControlColourMix() override;

    void SetColour(const CRgba& colour);
    CRgba GetColour() const { return m_colour; }
    void SetCallback(Callback function, void* context);
    CViewFaderAssembly* GetAssembly(int component) const { return m_assemblies[component]; }

    void Layout() override;

private:
    static void OnFader(void* context, CViewFaderAssembly* assembly);
    void Refresh();

    CViewFaderAssembly* m_assemblies[kComponentCount] = {};
    CRgba m_colour;
    Callback m_function = nullptr;
    void* m_context = nullptr;
};
