/*
 * Builds the MIDI options page: a caption, three grids for input devices, output devices and maps,
 * and a Refresh button. One set of static grid callbacks serves all three grids, and each callback
 * tells the grids apart by comparing pointers. The current choices are kept in the manager as
 * labels, and a grid row is highlighted when its label matches. Update takes manager
 * notifications, which re-register the per-item observers and redraw the grids, and item
 * notifications, which redraw a single row.
 */
#include "ui/views/AreaViewOptionsMidi.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxMidiInput.h"
#include "proxy/playback/PrxMidiManager.h"
#include "proxy/playback/PrxMidiMap.h"
#include "proxy/playback/PrxMidiOutput.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <strings.h>

namespace
{
// Key codes compared in OnKeyDown; Up and Down step through the maps.
const int kKeyUp = 273;
const int kKeyDown = 274;
// The manager's indicator of incoming MIDI: traffic must not redraw the page.
const int kCodeReceiving = 134;

// The size check comes first so that strncasecmp compares the whole of both strings. For example,
// "Port A" and "port a" match, but "Port" and "Port A" differ because their sizes do.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
} // namespace

CAreaViewOptionsMidi::CAreaViewOptionsMidi(CArea* parent, CProxyTavrik* root) : CArea(parent, 300, 200)
{
    SetName("CAreaViewOptionsMidi");
    // The root may be null. In that case m_manager stays null, and every method here checks it
    // before use.
    m_manager = root ? root->GetMidiManager() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("MIDI", true, true);
    AddChild(m_caption);
    // All three grids get the same callbacks. Those callbacks compare the grid pointer against
    // m_inputs and m_outputs and treat any other grid as the map grid.
    for (CGrid** grid : {&m_inputs, &m_outputs, &m_maps})
    {
        *grid = new CGrid(this, false);
        (*grid)->SetColumnTitleCallback(this, &CAreaViewOptionsMidi::GetColumnTitle);
        (*grid)->SetCellCallback(this, &CAreaViewOptionsMidi::GetCell);
        (*grid)->SetCellPressCallback(this, &CAreaViewOptionsMidi::OnCellPressed);
        AddChild(*grid);
    }
    m_refresh = new CViewButton(this, 0);
    m_refresh->SetClickCallback(this, &CAreaViewOptionsMidi::OnClick);
    m_refresh->SetText("Refresh", true, false);
    AddChild(m_refresh);
    // Observing starts before the counts are read, so a later change to the manager reaches
    // Update.
    if (m_manager)
    {
        Observe(m_manager);
    }
    RefreshCounts();
    if (m_manager)
    {
        // Scrolls each grid so that the current choice is in view. IndexOfInput and IndexOfOutput
        // may return a negative value, which std::max turns into row 0; for example, -1 scrolls to
        // 0.
        if (CPrxMidiInput* input = m_manager->FindInput(m_manager->GetSelectedInput()))
        {
            m_inputs->ScrollTo(static_cast<uint32_t>(std::max(0, m_manager->IndexOfInput(input))));
        }
        if (CPrxMidiOutput* output = m_manager->FindOutput(m_manager->GetSelectedOutput()))
        {
            m_outputs->ScrollTo(static_cast<uint32_t>(std::max(0, m_manager->IndexOfOutput(output))));
        }
        // A negative selected map index likewise scrolls the map grid to row 0.
        m_maps->ScrollTo(static_cast<uint32_t>(std::max(0, m_manager->GetSelectedMapIndex())));
    }
}

CAreaViewOptionsMidi::~CAreaViewOptionsMidi()
{
    // Each set is cleared with this page passed in, so that every item still held drops the page
    // as an observer before it goes away.
    m_observedInputs.Clear(this);
    m_observedOutputs.Clear(this);
    m_observedMaps.Clear(this);
}

void CAreaViewOptionsMidi::RefreshCounts()
{
    if (!m_manager)
    {
        return;
    }
    // Row counts come straight from the manager. Without a manager the grids keep whatever counts
    // they already had.
    m_inputs->SetRowCount(m_manager->GetCountInput());
    m_outputs->SetRowCount(m_manager->GetCountOutput());
    m_maps->SetRowCount(m_manager->GetCountMap());
}

void CAreaViewOptionsMidi::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CAreaViewOptionsMidi* self = static_cast<CAreaViewOptionsMidi*>(context);
    // Only column 0 gets a title; for any other column the caller's string is left untouched.
    if (column != 0)
    {
        return;
    }
    if (grid == self->m_inputs)
    {
        title = WidgetText("Input device", true, true);
    }
    else if (grid == self->m_outputs)
    {
        title = WidgetText("Output device", true, true);
    }
    else
    {
        title = WidgetText("Map", true, true);
    }
}

void CAreaViewOptionsMidi::GetCell(void* context, CGrid* grid, uint32_t, uint32_t row, std::string& text,
                                   CRgba& colour, bool& highlight, std::vector<CKelmarImage>&)
{
    CAreaViewOptionsMidi* self = static_cast<CAreaViewOptionsMidi*>(context);
    CPrxMidiManager* manager = self->m_manager;
    if (!manager)
    {
        return;
    }
    if (grid == self->m_inputs)
    {
        CPrxMidiInput* input = manager->GetInput(row);
        // A row with no item leaves text, colour and highlight exactly as the grid passed them in.
        if (!input)
        {
            return;
        }
        text = input->GetLabel();
        // Input labels match the selection regardless of case, whereas output and map labels must
        // match exactly.
        highlight = SameIgnoringCase(text, manager->GetSelectedInput());
    }
    else if (grid == self->m_outputs)
    {
        CPrxMidiOutput* output = manager->GetOutput(row);
        if (!output)
        {
            return;
        }
        text = output->GetLabel();
        highlight = text == manager->GetSelectedOutput();
    }
    else
    {
        CPrxMidiMap* map = manager->GetMap(row);
        if (!map)
        {
            return;
        }
        text = map->GetLabel();
        highlight = text == manager->GetSelectedMap();
    }
    // Colours are swapped: a highlighted row's text uses the page's background colour, and every
    // other row uses the foreground colour.
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
}

void CAreaViewOptionsMidi::OnCellPressed(void* context, CGrid* grid, uint32_t, int32_t row, int)
{
    CAreaViewOptionsMidi* self = static_cast<CAreaViewOptionsMidi*>(context);
    CPrxMidiManager* manager = self->m_manager;
    if (!manager)
    {
        return;
    }
    // A negative row becomes UINT32_MAX rather than wrapping implicitly. Whenever the lookup
    // yields no item, the selection is set to an empty string.
    const uint32_t index = row < 0 ? UINT32_MAX : static_cast<uint32_t>(row);
    if (grid == self->m_inputs)
    {
        CPrxMidiInput* input = manager->GetInput(index);
        manager->SetSelectedInput(input ? input->GetLabel() : std::string());
    }
    else if (grid == self->m_outputs)
    {
        CPrxMidiOutput* output = manager->GetOutput(index);
        manager->SetSelectedOutput(output ? output->GetLabel() : std::string());
    }
    else
    {
        CPrxMidiMap* map = manager->GetMap(index);
        manager->SetSelectedMap(map ? map->GetLabel() : std::string());
    }
}

void CAreaViewOptionsMidi::OnClick(void* context, CAreaButton*)
{
    CAreaViewOptionsMidi* self = static_cast<CAreaViewOptionsMidi*>(context);
    if (self->m_manager)
    {
        // This only asks the manager to refresh; the grids change when the manager's notifications
        // arrive in Update.
        self->m_manager->Refresh();
    }
}

void CAreaViewOptionsMidi::OnKeyDown(int key, bool& consumed)
{
    // Other keys return without setting consumed, so they remain free for other handlers.
    if (key != kKeyUp && key != kKeyDown)
    {
        return;
    }
    if (m_manager)
    {
        if (key == kKeyUp)
        {
            m_manager->SelectPreviousMap();
        }
        else
        {
            m_manager->SelectNextMap();
        }
    }
    // Up and Down are consumed even when there is no manager to act on them.
    consumed = true;
}

void CAreaViewOptionsMidi::OnManagerChanged(int code)
{
    // Incoming MIDI traffic is reported with this code and is dropped here, before any grid work
    // happens.
    if (code == kCodeReceiving)
    {
        return;
    }
    // On release the page stops observing every item and the manager, then nulls m_manager, so all
    // later callbacks return early.
    if (code == NOTIFY_RELEASE)
    {
        m_observedInputs.Clear(this);
        m_observedOutputs.Clear(this);
        m_observedMaps.Clear(this);
        Unobserve(m_manager);
        m_manager = nullptr;
        return;
    }
    // The observed sets are handed to the manager on every other notification, so items that have
    // appeared since the last change get observed too. Counts are then refreshed before the three
    // grids are redrawn.
    m_manager->ObserveInputs(this, &m_observedInputs);
    m_manager->ObserveOutputs(this, &m_observedOutputs);
    m_manager->ObserveMaps(this, &m_observedMaps);
    RefreshCounts();
    m_inputs->Invalidate();
    m_outputs->Invalidate();
    m_maps->Invalidate();
}

void CAreaViewOptionsMidi::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    // Manager notifications are routed first; anything else is matched against the observed
    // inputs, then the outputs.
    if (m_manager && subject == m_manager)
    {
        OnManagerChanged(code);
        return;
    }
    // Linear search through the observed inputs. A release removes the item from the set; any
    // other code redraws only that item's row, and only when its index is not negative. Subjects
    // matching neither set fall through with no effect.
    for (size_t i = 0; i < m_observedInputs.GetCount(); ++i)
    {
        CPrxMidiInput* input = m_observedInputs.Get(i);
        if (static_cast<CSubject*>(input) == subject)
        {
            if (code == NOTIFY_RELEASE)
            {
                m_observedInputs.Remove(input, this);
            }
            else if (input->GetIndex() >= 0)
            {
                m_inputs->InvalidateRow(static_cast<uint32_t>(input->GetIndex()));
            }
            return;
        }
    }
    for (size_t i = 0; i < m_observedOutputs.GetCount(); ++i)
    {
        CPrxMidiOutput* output = m_observedOutputs.Get(i);
        if (static_cast<CSubject*>(output) == subject)
        {
            if (code == NOTIFY_RELEASE)
            {
                m_observedOutputs.Remove(output, this);
            }
            else if (output->GetIndex() >= 0)
            {
                m_outputs->InvalidateRow(static_cast<uint32_t>(output->GetIndex()));
            }
            return;
        }
    }
}

void CAreaViewOptionsMidi::Layout()
{
    // m_refresh is created last in the constructor, so its presence means that every widget
    // exists.
    if (!m_refresh)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The caption is 40 px wide on pages narrower than 800 px and 50 px otherwise. For a width of
    // 1000, the caption is 50, inputX is 54, and each column is (1000 - 54 - 8) / 3 = 312.
    m_caption->SetRect(SkinPictures::Box(0, 0, width < 800 ? 40 : 50, height));
    const int32_t inputX = m_caption->GetX() + m_caption->GetWidth() + 4;
    const int32_t columnWidth = std::max(0, (width - inputX - 8) / 3);
    m_inputs->SetRect(SkinPictures::Box(inputX, m_caption->GetY(), columnWidth, height));
    const int32_t middleX = m_inputs->GetX() + m_inputs->GetWidth() + 4;
    // The Refresh button is 40 px tall and sits at the bottom of the middle column. The output
    // grid fills the space above it, with a 4 px gap.
    m_refresh->SetRect(SkinPictures::Box(middleX, std::max(0, height - 40), columnWidth, 40));
    m_outputs->SetRect(
        SkinPictures::Box(middleX, m_inputs->GetY(), columnWidth, std::max(0, m_refresh->GetY() - 4)));
    const int32_t mapX = m_outputs->GetX() + m_outputs->GetWidth() + 4;
    // The map grid takes whatever width is left after the output column, so it absorbs the
    // remainder of the integer division.
    m_maps->SetRect(SkinPictures::Box(mapX, m_inputs->GetY(), std::max(0, width - mapX), height));
}
