#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <string>

// A named colour patch in the shape of the "swatch" glyph, tinted with its
// colour and captioned with the colour's name; reports a touch and a double
// touch (each counts as set when its context is). Font size 11. A selected
// swatch (the colour picked in a dialog) is drawn smaller inside a frame of
// the foreground colour, with a gap of the background between them, so the
// mark reads on a white tile as on a black one.
class CSwatch : public CArea
{
public:
    typedef void (*Callback)(void* context, CSwatch* swatch);

    // How far the tile of a selected swatch stands inside its edges.
    static constexpr int32_t kMarkInset = 4;

    explicit CSwatch(CArea* parent);

    CRgba GetColour() const { return m_colour; }
    void SetColour(const CRgba& colour);
    // A leading "clr_" in any case is not shown.
    void SetName(const std::string& text);
    const std::string& GetColourName() const { return m_colourName; }
    void SetClickCallback(void* context, Callback function);
    void SetDoubleClickCallback(void* context, Callback function);
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }

    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnDoubleClick(const CPoint& point, int button) override;

private:
    CRgba m_colour;
    std::string m_colourName;
    void* m_clickContext = nullptr;
    Callback m_clickFunction = nullptr;
    void* m_doubleClickContext = nullptr;
    Callback m_doubleClickFunction = nullptr;
    CKelmarImage m_image;
    bool m_selected = false;
};
