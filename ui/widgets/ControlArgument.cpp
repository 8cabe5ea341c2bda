/*
 * A tile that edits one CValue. SetValue and OnChildChanged change m_value and call Refresh.
 * Refresh chooses by the value's type which of four children exist, creates or removes them, loads
 * the value into them, copies the tile's visibility and lays them out. Layout builds the framed
 * background and splits the content into top and bottom halves for the children. The children call
 * back through static functions that take the tile as context and lead into OnChildChanged, which
 * then tells the owner.
 */
#include "ui/widgets/ControlArgument.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/ColourSample.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

CControlArgument::CControlArgument(CArea* parent) : CArea(parent, 100, 100)
{
    SetName("CControlArgument");
    SetFontSize(11);
    // Refresh with the default value builds whatever children that value's type calls for.
    Refresh();
}

void CControlArgument::SetCaption(const std::string& text, bool translate)
{
    // Without translate the text is taken as is, with no upper-casing.
    const std::string caption = translate ? WidgetText(text, true, true) : text;
    if (caption != m_caption)
    {
        m_caption = caption;
        Invalidate();
    }
}

void CControlArgument::SetValue(const CValue& value)
{
    if (value != m_value)
    {
        m_value = value;
        Refresh();
    }
}

void CControlArgument::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

template <class T> void CControlArgument::Drop(T*& child)
{
    // The pointer is cleared before RemoveChild, so the member no longer refers to the removed
    // child.
    if (child)
    {
        CArea* area = child;
        child = nullptr;
        RemoveChild(area);
    }
}

void CControlArgument::Refresh()
{
    bool label = false;
    bool fader = false;
    bool button = false;
    bool sample = false;
    // For unlisted types known stays false: existing children are kept but not reloaded from a
    // value they may not fit.
    bool known = true;
    switch (m_value.GetType())
    {
    case vtFloat:
        label = true;
        fader = true;
        break;
    case vtUnsigned:
    case vtString:
    case vtBool:
    case vtCoordinate:
    case vtTime:
    case vtMidiAddress:
    case vtAction:
    case vtActionlist:
        label = true;
        button = true;
        break;
    case vtColour:
        button = true;
        sample = true;
        break;
    case vtUnknown:
        break;
    default:
        // Types this tile has no editor for keep what is there.
        label = m_valueLabel != nullptr;
        fader = m_fader != nullptr;
        button = m_changeButton != nullptr;
        sample = m_colourSample != nullptr;
        known = false;
        break;
    }

    if (label)
    {
        if (!m_valueLabel)
        {
            m_valueLabel = new CLabel(this, 1);
            m_valueLabel->SetAlignment(2);
            AddChild(m_valueLabel);
        }
        if (known)
        {
            m_valueLabel->SetText(m_value.GetDisplayText(), false, false);
        }
    }
    else
    {
        Drop(m_valueLabel);
    }
    if (fader)
    {
        if (!m_fader)
        {
            m_fader = new CSoftFader(this, 1, false);
            m_fader->SetCallback(this, &CControlArgument::OnFaderChanged);
            AddChild(m_fader);
        }
        if (known)
        {
            // With known set, a fader exists only for a Float, so GetFloat is read only from a
            // Float here.
            m_fader->SetValue(m_value.GetFloat());
        }
    }
    else
    {
        Drop(m_fader);
    }
    if (button)
    {
        if (!m_changeButton)
        {
            m_changeButton = new CViewButton(this, 0);
            m_changeButton->SetClickCallback(this, &CControlArgument::OnButtonClicked);
            // Upper-cased: the language file holds the phrase once, as
            // "Change", and a lookup of "CHANGE" finds that.
            m_changeButton->SetText("CHANGE", true, true);
            AddChild(m_changeButton);
        }
    }
    else
    {
        Drop(m_changeButton);
    }
    if (sample)
    {
        if (!m_colourSample)
        {
            m_colourSample = new CColourSample(this);
            m_colourSample->SetCallback(this, &CControlArgument::OnSampleTouched);
            AddChild(m_colourSample);
        }
        if (known)
        {
            m_colourSample->SetForegroundColour(CRgba(m_value.GetColour()));
        }
    }
    else
    {
        Drop(m_colourSample);
    }

    // Each present child takes the tile's m_visible, so a newly created child matches a hidden
    // tile.
    for (CArea* child : {static_cast<CArea*>(m_valueLabel), static_cast<CArea*>(m_fader),
                         static_cast<CArea*>(m_changeButton), static_cast<CArea*>(m_colourSample)})
    {
        if (child)
        {
            child->SetVisible(m_visible);
        }
    }
    Layout();
}

void CControlArgument::OnFaderChanged(void* context, CSoftFader* fader)
{
    static_cast<CControlArgument*>(context)->OnChildChanged(fader);
}

void CControlArgument::OnButtonClicked(void* context, CAreaButton* button)
{
    static_cast<CControlArgument*>(context)->OnChildChanged(button);
}

void CControlArgument::OnSampleTouched(void* context, CColourSample* sample)
{
    static_cast<CControlArgument*>(context)->OnChildChanged(sample);
}

void CControlArgument::OnChildChanged(CArea* child)
{
    if (child && child == m_fader)
    {
        // The fader's reading becomes a new Float value. Refresh then writes the same value back
        // to the fader and updates the label text.
        m_value = CValue(m_fader->GetValue());
        Refresh();
    }
    else if (child && (child == m_changeButton || child == m_colourSample))
    {
        // For non-Bool types the touch changes nothing here, but the owner is still called below
        // and can open its editor.
        if (m_value.GetType() == vtBool)
        {
            m_value = CValue(!m_value.GetBool());
            Refresh();
        }
    }
    else
    {
        // Any other sender returns without a callback.
        return;
    }
    if (m_function)
    {
        m_function(m_context, this);
    }
}

CRect CControlArgument::GetContentRect() const
{
    CRect rect;
    // Example: 100 x 100 with caption height 35 gives x 4, y 39, width 92, height 100 - 35 - 4 =
    // 61.
    rect.Set(4, m_captionHeight + 4, GetWidth() - 8, GetHeight() - m_captionHeight - 4);
    return rect;
}

void CControlArgument::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    GetGlyphManager().GetOnOffFrame(m_background, width, height, false, false);
    m_background.Fill(m_foregroundColour, true);
    // The separator needs more than 100 pixels of height, so the default 100 x 100 tile draws
    // none.
    if (width > 60 && height > 100)
    {
        CRgba line;
        // The line is the foreground colour scaled by 0.6.
        line.Scaled(m_foregroundColour, 0.6f);
        m_background.DrawLine(3, m_captionHeight + 1, width - 4, m_captionHeight + 1, line);
    }

    const CRect content = GetContentRect();
    // Example: content height 61 gives half (61 - 4) / 2 = 28. The top half spans y 39 to 66, and
    // the bottom half starts at 39 + 29 = 68.
    const int32_t half = (content.GetHeight() - 4) / 2;
    CRect top;
    top.Set(content.GetX(), content.GetY(), content.GetWidth(), half);
    CRect bottom = top;
    bottom.Set(content.GetX(), content.GetY() + half + 1, content.GetWidth(), half);

    if (m_valueLabel)
    {
        m_valueLabel->SetRect(top);
    }
    // Refresh never creates the label and the sample together, nor the fader and the button, so
    // the children sharing a half never overlap.
    if (m_colourSample)
    {
        CRect place = top;
        place.FitAspect(0.5f, true);
        m_colourSample->SetRect(place);
    }
    if (m_fader)
    {
        m_fader->SetRect(bottom);
    }
    if (m_changeButton)
    {
        CRect place = bottom;
        place.FitAspect(0.33f, true);
        m_changeButton->SetRect(place);
    }
}

void CControlArgument::Draw()
{
    const int32_t width = GetWidth();
    Clear(m_backgroundColour);
    DrawImage(CPoint(0, 0), m_background);
    const CPoint centre(width / 2, m_captionHeight / 2 + 2);
    // The caption is drawn only for widths from 61 to 999, and only when it is not empty.
    if (width > 60 && width < 1000 && !m_caption.empty())
    {
        DrawText(m_caption, centre, 2, 2, true);
        if (!m_enabled)
        {
            // When disabled, a rect the size of the measured caption, centred on the caption
            // point, is shaded.
            CRect shade = MeasureText(m_caption);
            shade.SetPosition(CPoint(centre.x - shade.GetWidth() / 2, centre.y - shade.GetHeight() / 2));
            DrawShade(shade, false);
        }
    }
}
