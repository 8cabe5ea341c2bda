/*
 * Shows a text in one of two ways. In direct mode each paint draws the text on one line at an
 * anchor set by the alignment. In multi-line mode the text is wrapped and rendered into a cached
 * picture that is centred in the label. Every setter that changes how that picture looks sets
 * m_rerender, so the next multi-line paint runs Render, which sizes the image and then calls
 * RenderBlock. RenderBlock draws the lines from WrapText and shrinks the image to the height of
 * the text block. Mouse handlers call the stored callbacks.
 */
#include "ui/widgets/Label.h"

#include "ui/graphics/SurfaceDraw.h"
#include "ui/widgets/WidgetText.h"
#include "util/Utf8.h"

namespace
{
// Link text and its underline both take this colour in place of the text colour.
const CRgba kLinkColour(64, 64, 255, 255);

// Whether the text holds more than one character.
bool HasSeveralCharacters(const std::string& text)
{
    // Utf8BoundaryAfter(text, 1) is the byte offset just past the first character, so a lone
    // multi-byte character still counts as one.
    return !text.empty() && Utf8BoundaryAfter(text, 1) < text.size();
}
} // namespace

CLabel::CLabel(CArea* parent, int32_t style) : CArea(parent, 200, 30), m_style(style)
{
    SetName("CLabel");
    if (style == 1)
    {
        SetFontSize(11);
    }
    else if (style == 2)
    {
        SetFontSize(8);
    }
}

void CLabel::SetText(const std::string& text, bool translate, bool upperCase)
{
    // The comparison is on the translated and cased result, so a call that yields the same shown
    // text neither rebuilds nor repaints.
    const std::string shown = WidgetText(text, translate, upperCase);
    if (shown == m_text)
    {
        return;
    }
    m_text = shown;
    m_rerender = true;
    Invalidate();
}

void CLabel::SetAlignment(int32_t alignment)
{
    if (alignment != m_alignment)
    {
        m_alignment = alignment;
        m_rerender = true;
        Invalidate();
    }
}

void CLabel::SetOrientation(int32_t orientation)
{
    if (orientation != m_orientation)
    {
        m_orientation = orientation;
        m_rerender = true;
        Invalidate();
    }
}

void CLabel::SetMultiline(bool multiline)
{
    if (multiline != m_multiline)
    {
        m_multiline = multiline;
        m_rerender = true;
        Invalidate();
    }
}

void CLabel::SetLinkStyle(bool link)
{
    if (link != m_link)
    {
        m_link = link;
        m_rerender = true;
        Invalidate();
    }
}

void CLabel::SetPressCallback(void* context, Callback function)
{
    m_pressContext = context;
    m_pressFunction = function;
}

void CLabel::SetReleaseCallback(void* context, Callback function)
{
    m_releaseContext = context;
    m_releaseFunction = function;
}

void CLabel::SetDoubleClickCallback(void* context, Callback function)
{
    m_doubleClickContext = context;
    m_doubleClickFunction = function;
}

void CLabel::SetForegroundColour(const CRgba& colour)
{
    // The colour and font setters mark the picture stale even when the value is unchanged, because
    // these values go into its pixels.
    m_rerender = true;
    CArea::SetForegroundColour(colour);
}

void CLabel::SetBackgroundColour(const CRgba& colour)
{
    m_rerender = true;
    CArea::SetBackgroundColour(colour);
}

void CLabel::SetTextColour(const CRgba& colour)
{
    m_rerender = true;
    CArea::SetTextColour(colour);
}

void CLabel::SetFontName(const std::string& name)
{
    m_rerender = true;
    CArea::SetFontName(name);
}

void CLabel::SetFontSize(int32_t size)
{
    m_rerender = true;
    CArea::SetFontSize(size);
}

void CLabel::Layout()
{
    // A new size wraps the text again at the next paint.
    m_rerender = true;
}

void CLabel::Draw()
{
    // Only multi-line mode paints the inherited background; direct mode draws its text over
    // whatever lies beneath.
    if (m_multiline)
    {
        CArea::Draw();
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // An empty text, or a label 10 pixels or less in either direction, gets no text and no
    // disabled shade.
    if (m_text.empty() || width <= 10 || height <= 10)
    {
        return;
    }
    if (m_multiline)
    {
        // The wrapped picture serves only this mode; a direct label (every
        // button's caption) never builds it.
        if (m_rerender)
        {
            Render();
            m_rerender = false;
        }
        // The block is centred: a 200 x 30 label with a 200 x 20 block draws it at (0, 5).
        DrawImage(CPoint(width / 2 - m_image.GetWidth() / 2, height / 2 - m_image.GetHeight() / 2), m_image);
    }
    else
    {
        // Alignment 0 anchors at x 0 and 2 at half the width; 1 or any other value anchors 5
        // pixels in from the right edge.
        int32_t x = width - 5;
        if (m_alignment == 0)
        {
            x = 0;
        }
        else if (m_alignment == 2)
        {
            x = width / 2;
        }
        DrawText(m_text, CPoint(x, height / 2), m_alignment, 2, m_orientation != 0);
    }
    if (!IsEnabled())
    {
        DrawShade(GetLocalRect(), false);
    }
}

void CLabel::Render()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // Orientation 0 renders into a height x width image and turns it by 270 degrees, so its lines
    // run along the label's height. Any value other than 0 or 1 leaves the old picture as it is.
    if (m_orientation == 1)
    {
        m_image.Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), true);
        RenderBlock(height);
    }
    else if (m_orientation == 0)
    {
        m_image.Resize(static_cast<uint32_t>(height), static_cast<uint32_t>(width), true);
        RenderBlock(width);
        m_image.RotateDegrees(270);
    }
}

void CLabel::RenderBlock(int32_t limit)
{
    m_image.Fill(m_backgroundColour, false);
    const int32_t width = m_image.GetWidth();
    if (width == 0 || m_image.GetHeight() == 0)
    {
        return;
    }
    int32_t anchor = width - 5;
    if (m_alignment == 0)
    {
        anchor = 0;
    }
    else if (m_alignment == 2)
    {
        anchor = width / 2;
    }
    int textWidth = 0;
    int lineHeight = 0;
    GetTextSize(m_text, textWidth, lineHeight);
    const CRgba colour = m_link ? kLinkColour : m_textColour;
    int32_t y = static_cast<int32_t>(lineHeight * 0.5);
    int lines = 0;
    int lastWidth = 0;
    for (const std::string& line : WrapText(width))
    {
        if (GetFont())
        {
            Image_DrawTextWithFont(GetFont(), m_image, line, CRgba(0, 0, 0, 0), colour, anchor, y,
                                   m_alignment, 2);
        }
        int ignored = 0;
        // Only the last line's width survives the loop, and it sets the underline's length.
        GetTextSize(line, lastWidth, ignored);
        y = static_cast<int32_t>(y + lineHeight * 1.1);
        ++lines;
    }
    // Three lines of height 20 give ((3 - 1) * 1.1 + 1) * 20 = 64, which becomes 56 when limit is
    // 60.
    int32_t blockHeight = static_cast<int32_t>(((lines - 1) * 1.1 + 1) * lineHeight);
    if (blockHeight > limit - 4)
    {
        blockHeight = limit - 4;
    }
    if (blockHeight < 0)
    {
        blockHeight = 0;
    }
    m_image.Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(blockHeight), false);
    if (m_link && blockHeight > 0)
    {
        m_image.DrawLine(anchor, blockHeight - 1, anchor + lastWidth, blockHeight - 1, kLinkColour);
    }
}

std::vector<std::string> CLabel::WrapText(int32_t width) const
{
    std::vector<std::string> lines;
    std::string remaining = m_text;
    while (!remaining.empty())
    {
        std::string line = remaining;
        int lineWidth = 0;
        int ignored = 0;
        GetTextSize(line, lineWidth, ignored);
        // The line keeps shrinking until it fits in width - 8 or is down to one character. Each
        // step cuts at the last space or, if there is none, drops the last character.
        while (lineWidth > width - 8 && HasSeveralCharacters(line))
        {
            const size_t space = line.rfind(' ');
            if (space != std::string::npos)
            {
                line.erase(space);
            }
            else
            {
                // A word longer than the line breaks between characters,
                // never inside one.
                Utf8PopBack(line);
            }
            GetTextSize(line, lineWidth, ignored);
        }
        // A text that starts with a space and does not fit cuts back to an empty line here. That
        // line is kept empty, and the spaces are stripped below, so the loop still advances.
        if (line.empty() && remaining[0] != ' ')
        {
            // Nothing fits, not even the first character: it goes on a line
            // of its own, so the wrap always moves on.
            line = remaining.substr(0, Utf8BoundaryAfter(remaining, 1));
        }
        lines.push_back(line);
        remaining.erase(0, line.size());
        while (!remaining.empty() && remaining[0] == ' ')
        {
            remaining.erase(0, 1);
        }
    }
    return lines;
}

void CLabel::OnMouseDown(const CPoint&, int, bool& consumed)
{
    // Setting a context consumes the press even when no function is set; without a context the
    // press is left unconsumed.
    if (m_pressContext)
    {
        if (m_pressFunction)
        {
            m_pressFunction(m_pressContext, this);
        }
        consumed = true;
    }
}

void CLabel::OnMouseUp(const CPoint&, bool& consumed)
{
    if (m_releaseContext)
    {
        if (m_releaseFunction)
        {
            m_releaseFunction(m_releaseContext, this);
        }
        consumed = true;
    }
}

void CLabel::OnDoubleClick(const CPoint& point, int button)
{
    // A set context swallows the double click; without one it goes to the parent.
    if (m_doubleClickContext)
    {
        if (m_doubleClickFunction)
        {
            m_doubleClickFunction(m_doubleClickContext, this);
        }
        return;
    }
    PassDoubleClickToParent(point, button);
}
