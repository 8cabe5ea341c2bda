#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <cstdint>
#include <string>
#include <vector>

// The text widget: one text drawn straight onto the screen on one line
// (direct mode, no background), or word-wrapped into a picture the label
// keeps until something changes (multi-line mode, the default). Buttons,
// check boxes and entries hold one for their caption. It can call back on a
// press, a release and a double click, and be drawn as a link.
class CLabel : public CArea
{
public:
    typedef void (*Callback)(void* context, CLabel* label);

    // Style 1 is font size 11, style 2 size 8; any other keeps the inherited
    // size. 200 x 30 pixels.
    CLabel(CArea* parent, int32_t style = 0);

    // Repaints only when the shown text changes.
    void SetText(const std::string& text, bool translate = false, bool upperCase = false);
    std::string GetText() const { return m_text; }
    // 0 left, 1 right (the default), 2 centre.
    void SetAlignment(int32_t alignment);
    int32_t GetAlignment() const { return m_alignment; }
    // 1 horizontal (the default), 0 vertical: the text turned by 270 degrees.
    void SetOrientation(int32_t orientation);
    void SetMultiline(bool multiline);
    bool IsMultiline() const { return m_multiline; }
    // Blue (64, 64, 255) and underlined, in multi-line mode.
    void SetLinkStyle(bool link);
    void SetPressCallback(void* context, Callback function);
    void SetReleaseCallback(void* context, Callback function);
    void SetDoubleClickCallback(void* context, Callback function);
    // The wrapped block as the last paint built it (multi-line mode).
    const CKelmarImage& GetRenderedImage() const { return m_image; }
    int32_t GetStyle() const { return m_style; }
    // The lines the text wraps into at that width in the label's font: cut
    // before the last space that makes a line fit into width - 8, or
    // between characters inside a word longer than the line.
    std::vector<std::string> WrapText(int32_t width) const;

    void SetForegroundColour(const CRgba& colour) override;
    void SetBackgroundColour(const CRgba& colour) override;
    void SetTextColour(const CRgba& colour) override;
    void SetFontName(const std::string& name) override;
    void SetFontSize(int32_t size) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnDoubleClick(const CPoint& point, int button) override;

private:
    void Render();
    // The wrapped lines into an image of the image's width, at most limit
    // high.
    void RenderBlock(int32_t limit);

    std::string m_text;
    int32_t m_alignment = 1;
    int32_t m_orientation = 1;
    int32_t m_style;
    CKelmarImage m_image;
    bool m_multiline = true;
    bool m_rerender = true;
    bool m_link = false;
    void* m_pressContext = nullptr;
    Callback m_pressFunction = nullptr;
    void* m_releaseContext = nullptr;
    Callback m_releaseFunction = nullptr;
    void* m_doubleClickContext = nullptr;
    Callback m_doubleClickFunction = nullptr;
};
