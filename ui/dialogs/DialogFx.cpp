/*
 * Holds a list of effect values and keeps an algorithm grid and size, speed and phase faders in
 * step with it. Outside changes arrive through SetValues or SetFx, which replace the list and call
 * Refresh to reload the faders and redraw the grid. User changes go the other way: a grid press or
 * fader move writes straight into every value and then calls the owner's change callback. The
 * settings object is observed only for its language notice and for going away.
 */
#include "ui/dialogs/DialogFx.h"

#include "proxy/core/PrxOptions.h"
#include "proxy/core/ProxyServices.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <cmath>

namespace
{
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kVertical = 0;
// The notice of a subject that is going away.
const int kDestroyed = 6;

// Reads a value's effect through GetShape; every read of an effect parameter in this file goes
// through here, and every write goes back through a CValue built from the changed CFx.
CFx FxOf(const CValue& value)
{
    return value.GetShape();
}
} // namespace

// Any unit type not listed offers only fxNone, which gives the grid a single row.
std::vector<FxAlgorithm> GetFxAlgorithms(UnitType type)
{
    switch (type)
    {
    case utShape:
        return {fxNone, fxCircle, fxEight, fxInfinity, fxSquare, fxPan, fxTilt, fxRandom};
    case utIntensityFx:
    case utIrisFx:
        return {fxNone, fxSinus, fxStep, fxRamp, fxInverseRamp};
    case utColourMixFx:
        return {fxNone, fxRainbow, fxRandom};
    default:
        return {fxNone};
    }
}

CDialogFx::CDialogFx(CArea* parent, CProxyServices* root, UnitType type, const std::vector<CValue>& values)
    : CArea(parent, kWidth, kHeight), m_values(values), m_unitType(type)
{
    SetName("CDialogFx");
    // Without services the dialog still works, but it never hears a language change.
    m_options = root ? root->GetOptions() : nullptr;
    m_algorithms = GetFxAlgorithms(type);
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption(GetUnitTypeName(type), false, true);
    AddChild(m_caption);
    m_grid = new CGrid(this, true);
    m_grid->SetColumnTitleCallback(this, &CDialogFx::GetColumnTitle);
    m_grid->SetCellCallback(this, &CDialogFx::GetCellContent);
    m_grid->SetCellPressCallback(this, &CDialogFx::SelectAlgorithm);
    m_grid->SetCellDoubleClickCallback(this, &CDialogFx::OnCellDoubleClick);
    m_grid->SetSubtitleCallback(this, &CDialogFx::GetSubtitle);
    // The algorithm list is set only here, so the row count fixed now stays valid for the dialog's
    // life.
    m_grid->SetRowCount(static_cast<uint32_t>(m_algorithms.size()));
    AddChild(m_grid);
    m_close = new CViewButton(this, 0);
    m_close->SetClickCallback(this, &CDialogFx::OnButtonClick);
    AddChild(m_close);
    m_size = new CSoftFader(this, kVertical, false);
    m_speed = new CSoftFader(this, kVertical, false);
    m_phase = new CSoftFader(this, kVertical, false);
    for (CSoftFader* fader : {m_size, m_speed, m_phase})
    {
        fader->SetMinimum(0.0f);
        fader->SetMaximum(1.0f);
        fader->SetCallback(this, &CDialogFx::OnFaderChanged);
        AddChild(fader);
    }
    // The loop set every minimum to 0; speed and phase are then widened to -1..1, while size stays
    // 0..1.
    m_speed->SetMinimum(-1.0f);
    m_phase->SetMinimum(-1.0f);
    if (m_options)
    {
        Observe(m_options);
    }
    // Code 0 passes UpdateTexts's filter, so the texts are set once before any notice arrives.
    UpdateTexts(0);
    Refresh();
    Relayout();
}

CDialogFx::~CDialogFx() = default;

void CDialogFx::SetChangeCallback(void* context, ChangeCallback function)
{
    m_context = context;
    m_function = function;
}

void CDialogFx::SetValues(const std::vector<CValue>& values)
{
    // An identical list changes nothing: Refresh is not called, so the refresh count and the fader
    // positions stay as they are.
    if (values.size() == m_values.size() && std::equal(values.begin(), values.end(), m_values.begin()))
    {
        return;
    }
    m_values = values;
    Refresh();
}

void CDialogFx::SetFx(const CFx& fx)
{
    SetValues(std::vector<CValue>{CValue(fx)});
}

CFx CDialogFx::GetFx() const
{
    // An empty list reads as a default-constructed CFx.
    return m_values.empty() ? CFx() : FxOf(m_values.front());
}

void CDialogFx::Update(CSubject* subject, int code)
{
    // Notices from any subject other than the settings are ignored, as are all notices once the
    // settings have gone.
    if (subject != m_options || !m_options)
    {
        return;
    }
    if (code == kDestroyed)
    {
        // Forgetting the pointer keeps later notices from reaching the departed settings.
        Unobserve(m_options);
        m_options = nullptr;
        return;
    }
    UpdateTexts(code);
}

void CDialogFx::UpdateTexts(int code)
{
    // Only the initial call (code 0) and a language notice rewrite the texts; any other settings
    // notice is ignored.
    if (code != 0 && code != kLanguageChanged)
    {
        return;
    }
    m_close->SetText("Close", true, false);
    m_size->SetText("Size", true, true);
    m_speed->SetText("Spee", true, true);
    m_phase->SetText("Phas", true, true);
}

void CDialogFx::Refresh()
{
    ++m_refreshes;
    std::vector<float> sizes;
    std::vector<float> speeds;
    for (const CValue& value : m_values)
    {
        sizes.push_back(FxOf(value).GetSize());
        speeds.push_back(FxOf(value).GetSpeed());
    }
    m_size->SetValues(sizes);
    m_speed->SetValues(speeds);
    // The phase fader shows the whole spread: the first value's offset times the count. With 4
    // values set from a phase of 0.5, the offsets are 0.125, 0.25, 0.375 and 0.5, and 0.125 × 4
    // gives 0.5 back. A product that is not finite shows as 0.
    const float phase = m_values.empty() ? 0.0f : FxOf(m_values.front()).GetOffset() * m_values.size();
    m_phase->SetValue(std::isfinite(phase) ? phase : 0.0f);
    m_grid->Invalidate();
}

void CDialogFx::CallChange()
{
    if (m_function)
    {
        m_function(m_context, this);
    }
}

void CDialogFx::Layout()
{
    // The caption is sized before the guard, so it gets the full height even on calls made before
    // the faders exist.
    m_caption->SetHeight(GetHeight());
    // The phase fader is the last control built; until it exists the other widgets cannot all be
    // placed.
    if (!m_phase)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // Close takes half the width right of the caption, less 8: with width 500 and a 100-wide
    // caption it is (500 − 8 − 100) / 2 = 196 wide, set in the bottom right corner.
    const int32_t closeWidth = (width - 8 - m_caption->GetWidth()) / 2;
    m_close->SetRect(SkinPictures::Box(width - closeWidth, height - 50, closeWidth, 50));
    const int32_t gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
    // The grid fills the gap between the caption and the Close button, 4 apart on each side; the
    // faders then share the strip right of the grid, above the button.
    m_grid->SetRect(SkinPictures::Box(gridX, 0, m_close->GetX() - gridX - 4, height));
    const int32_t faderX = m_grid->GetX() + m_grid->GetWidth() + 4;
    ArrangeEvenly(std::vector<CArea*>{m_size, m_speed, m_phase},
                  SkinPictures::Box(faderX, 0, width - faderX, m_close->GetY() - 4), 8, true);
}

void CDialogFx::OnKeyDown(int key, bool& consumed)
{
    // Return and Escape both act on the single Close button, pressed here and let go in OnKeyUp.
    if (key == kKeyReturn || key == kKeyEscape)
    {
        m_close->Press();
        consumed = true;
    }
}

void CDialogFx::OnKeyUp(int key, bool& consumed)
{
    if (key == kKeyReturn || key == kKeyEscape)
    {
        m_close->Release();
        consumed = true;
    }
}

void CDialogFx::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogFx*>(context)->OnControlChanged(button);
}

void CDialogFx::OnFaderChanged(void* context, CSoftFader* fader)
{
    static_cast<CDialogFx*>(context)->OnControlChanged(fader);
}

void CDialogFx::OnControlChanged(CArea* area)
{
    if (area == m_close)
    {
        SetResult(1);
        return;
    }
    if (area != m_size && area != m_speed && area != m_phase)
    {
        return;
    }
    // The fader's single value is applied; for size and speed it goes unchanged into every
    // parameter.
    const float value = static_cast<CSoftFader*>(area)->GetValue();
    // A value that is not finite never reaches a parameter.
    if (std::isfinite(value))
    {
        if (area == m_size || area == m_speed)
        {
            for (CValue& parameter : m_values)
            {
                CFx fx = FxOf(parameter);
                if (area == m_size)
                {
                    fx.SetSize(value);
                }
                else
                {
                    fx.SetSpeed(value);
                }
                parameter = CValue(fx);
            }
        }
        else if (!m_values.empty())
        {
            // The phase is spread in equal steps, with the last value receiving the whole phase:
            // with 4 values and 0.8, the offsets become 0.2, 0.4, 0.6 and 0.8. Refresh is not
            // called, so the faders keep the user's position.
            const float step = value / static_cast<float>(m_values.size());
            float sum = 0.0f;
            for (CValue& parameter : m_values)
            {
                sum += step;
                CFx fx = FxOf(parameter);
                fx.SetOffset(sum);
                parameter = CValue(fx);
            }
        }
    }
    // The owner is told even when the value was not finite and nothing changed.
    CallChange();
}

void CDialogFx::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    if (column == 0)
    {
        title = WidgetText("Shapes", true, true);
    }
}

void CDialogFx::GetCellContent(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                               CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CDialogFx* dialog = static_cast<CDialogFx*>(context);
    if (column == 0 && row < dialog->m_algorithms.size())
    {
        const FxAlgorithm algorithm = dialog->m_algorithms[row];
        text = GetFxAlgorithmName(algorithm);
        icons.push_back(GetGlyphManager().GetGlyph("shape", text, 32));
        // The row matching the first value's algorithm is highlighted; with several values only
        // the first decides.
        highlight = algorithm == dialog->GetFx().GetAlgorithm();
    }
    // Highlighted rows take the background colour for their text, others the foreground colour.
    colour = highlight ? dialog->GetBackgroundColour() : dialog->GetForegroundColour();
}

void CDialogFx::GetSubtitle(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& subtitle)
{
}

void CDialogFx::SelectAlgorithm(void* context, CGrid* grid, uint32_t column, int32_t row, int button)
{
    CDialogFx* dialog = static_cast<CDialogFx*>(context);
    // Rows outside the algorithm list, negative ones included, are ignored.
    if (row < 0 || static_cast<size_t>(row) >= dialog->m_algorithms.size())
    {
        return;
    }
    // Every value gets the same algorithm; their sizes, speeds and offsets are kept.
    for (CValue& parameter : dialog->m_values)
    {
        CFx fx = FxOf(parameter);
        fx.SetAlgorithm(dialog->m_algorithms[row]);
        parameter = CValue(fx);
    }
    // Refresh redraws the grid, so the highlight moves to the new row before the owner hears of
    // the change.
    dialog->Refresh();
    dialog->CallChange();
}

void CDialogFx::OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row)
{
    // Closes with result 1 whatever cell was clicked.
    static_cast<CDialogFx*>(context)->SetResult(1);
}
