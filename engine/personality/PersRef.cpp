/*
 * Resolves and queries a fixture's place in the personality library through four non-owning
 * pointers: manufacturer, model, mode and an optional cell. GetText, SplitText and Bind turn it
 * into and out of a quoted label text, and Bind looks labels up through the manager and
 * manufacturer. The remaining queries pass the mode, which may be null, to the model, or ask the
 * cell directly when one is set. Wheel lookups number a class's wheels through the model first and
 * the mode after, and every attribute query goes through FindWheel.
 */
#include "engine/personality/PersRef.h"

#include "engine/core/Value.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"
#include "engine/personality/UnitDefaults.h"
#include "util/Rgba.h"

void CPersRef::Clear()
{
    m_manufacturer = nullptr;
    m_model = nullptr;
    m_mode = nullptr;
    m_sub = nullptr;
}

void CPersRef::Set(CPersManufacturer* manufacturer, CPersModel* model, CPersMode* mode)
{
    m_manufacturer = manufacturer;
    m_model = model;
    m_mode = mode;
    // Setting a new mode always drops the cell, since a cell belongs to one mode's layout.
    m_sub = nullptr;
}

bool CPersRef::operator==(const CPersRef& other) const
{
    // Compares pointer identity, not labels; two references to equal but distinct models differ.
    return m_manufacturer == other.m_manufacturer && m_model == other.m_model && m_mode == other.m_mode &&
           m_sub == other.m_sub;
}

std::string CPersRef::GetText() const
{
    std::string text;
    if (m_manufacturer)
    {
        // A missing manufacturer or model is left out altogether, while a missing mode is written
        // as "-"; a full reference reads "Maker" "Spot" "Basic" and one without a mode "Maker"
        // "Spot" "-".
        text += "\"" + m_manufacturer->GetLabel() + "\"";
    }
    if (m_model)
    {
        text += " \"" + m_model->GetLabel() + "\"";
    }
    text += m_mode ? " \"" + m_mode->GetLabel() + "\"" : std::string(" \"-\"");
    return text;
}

bool CPersRef::SplitText(const std::string& text, std::string& manufacturer, std::string& model,
                         std::string& mode)
{
    std::string* labels[] = {&manufacturer, &model, &mode};
    for (std::string* label : labels)
    {
        label->clear();
    }
    size_t position = 0;
    int found = 0;
    for (std::string* label : labels)
    {
        const size_t open = text.find('"', position);
        if (open == std::string::npos)
        {
            // An unmatched quote ends the scan; the labels not reached stay empty.
            break;
        }
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
        {
            break;
        }
        *label = text.substr(open + 1, close - open - 1);
        position = close + 1;
        ++found;
    }
    // One quoted label is enough for true; for instance "Maker" alone fills the manufacturer and
    // leaves model and mode empty.
    return found > 0;
}

void CPersRef::Bind(const std::string& text, CPersManager* manager, bool user)
{
    // Clearing first means any lookup that fails leaves the later pointers null, never stale ones
    // from a previous binding.
    Clear();
    if (!manager)
    {
        return;
    }
    std::string manufacturerLabel;
    std::string modelLabel;
    std::string modeLabel;
    // The result is not checked; empty labels simply go on to the lookups.
    SplitText(text, manufacturerLabel, modelLabel, modeLabel);
    m_manufacturer = manager->FindManufacturer(manufacturerLabel, user);
    if (!m_manufacturer)
    {
        return;
    }
    // A load that outlasts its bounded wait leaves the model unbound; the
    // library asks the patch to bind again when the models arrive.
    m_model = m_manufacturer->FindModelLoaded(modelLabel);
    if (m_model)
    {
        m_mode = m_model->FindMode(modeLabel);
    }
}

bool CPersRef::IsComplete() const
{
    // A model without modes is complete with no mode; one with modes needs a mode bound.
    return m_manufacturer && m_model && (m_model->GetCountMode() == 0 || m_mode);
}

uint32_t CPersRef::GetFootprint() const
{
    // A null mode is passed on to the model as well.
    return m_model ? m_model->GetFootprint(m_mode) : 0;
}

uint32_t CPersRef::GetCountCell() const
{
    return m_model ? m_model->GetSubCount(m_mode) : 0;
}

FixtureClass CPersRef::GetFixtureClass() const
{
    if (!m_model)
    {
        return fcUnknown;
    }
    const FixtureClass fixtureClass = m_model->GetFixtureClass();
    if (!m_sub)
    {
        return fixtureClass;
    }
    // A reference to one cell reports the per-channel class of its parent's class; classes without
    // a cell form are returned as they are.
    switch (fixtureClass)
    {
    case fcDimmer:
        return fcDimmerChannel;
    case fcPanel:
    case fcLed:
        return fcPixel;
    case fcSwitchpack:
        return fcSwitchChannel;
    default:
        return fixtureClass;
    }
}

// The wheels of a class are numbered across model and mode, the model's
// first and the mode's after them. Finding a wheel, the support tests and
// the unit building all use this one numbering, so a fixture never claims
// an attribute through one wheel and renders it through another.
CPersWheel* CPersRef::FindWheel(UnitType type) const
{
    if (m_sub)
    {
        // A cell answers from its own wheels and skips the model and mode numbering.
        return m_sub->FindWheel(type);
    }
    UnitClass unitClass = ucParked;
    uint32_t wheelIndex = 0;
    GetUnitClass(type, unitClass, wheelIndex);
    const uint32_t modelWheels = m_model ? m_model->CountWheels(unitClass) : 0;
    // For example, with two model wheels of the class, index 1 is the model's second wheel and
    // index 3 becomes the mode's wheel 1.
    if (wheelIndex < modelWheels)
    {
        return m_model->GetWheel(unitClass, wheelIndex);
    }
    return m_mode ? m_mode->GetWheel(unitClass, wheelIndex - modelWheels) : nullptr;
}

bool CPersRef::Supports(UnitType type) const
{
    const CPersWheel* wheel = FindWheel(type);
    return wheel && wheel->SupportsUnitType(type);
}

bool CPersRef::HasFunction(UnitType type, ChannelFunction function) const
{
    const CPersWheel* wheel = FindWheel(type);
    return wheel && wheel->CountRanges(function) != 0;
}

bool CPersRef::CanVirtualDim() const
{
    // True only with an RGB colour wheel and no dimmer wheel.
    return FindWheel(utColourRgb) && !FindWheel(utDimmer);
}

CValue CPersRef::GetDefaultValue(UnitType type) const
{
    CValue value;
    if (type != utColour1 && type != utColour2 && type != utColour3)
    {
        GetDefaultUnitValue(GetFixtureClass(), type, value);
        return value;
    }
    const CPersWheel* wheel = FindWheel(type);
    if (wheel && wheel->GetCountSlot() > 0)
    {
        return wheel->GetSlot(0)->GetValue();
    }
    return CValue(CRgba(255, 255, 255, 255));
}

uint32_t CPersRef::GetMatrixWidth() const
{
    if (m_sub)
    {
        // A single cell always counts as one wide.
        return 1;
    }
    return m_model ? m_model->GetMatrixWidth(m_mode) : 1;
}

uint32_t CPersRef::GetMatrixMapping() const
{
    return m_model ? m_model->GetMatrixMapping(m_mode) : static_cast<uint32_t>(mmUnknown);
}
