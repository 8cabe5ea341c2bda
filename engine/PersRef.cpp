/*
 * A personality reference names a fixture type by manufacturer, model and mode pointers, plus an
 * optional sub that, when set, answers in place of model and mode. Bind turns the quoted text that
 * GetText writes back into pointers through the library, and stops at the first part it cannot
 * find. The query methods send each question to the sub, or across model and mode, with fixed
 * defaults when parts are missing.
 */
#include "engine/PersRef.h"

#include "engine/PersManager.h"
#include "engine/PersManufacturer.h"
#include "engine/PersModel.h"
#include "engine/PersSlot.h"
#include "engine/PersWheel.h"
#include "engine/UnitDefaults.h"
#include "engine/Value.h"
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
    // Setting a new type drops any sub, so the reference speaks for the whole fixture again.
    m_sub = nullptr;
}

bool CPersRef::operator==(const CPersRef& other) const
{
    // Equality is pointer identity of all four parts, not a comparison of labels.
    return m_manufacturer == other.m_manufacturer && m_model == other.m_model && m_mode == other.m_mode &&
           m_sub == other.m_sub;
}

std::string CPersRef::GetText() const
{
    std::string text;
    if (m_manufacturer)
    {
        text += "\"" + m_manufacturer->GetLabel() + "\"";
    }
    if (m_model)
    {
        text += " \"" + m_model->GetLabel() + "\"";
    }
    // A missing mode still writes a quoted dash. With labels A and B and no mode the result is "A"
    // "B" "-", and without a manufacturer the text starts with a space.
    text += m_mode ? " \"" + m_mode->GetLabel() + "\"" : std::string(" \"-\"");
    return text;
}

bool CPersRef::SplitText(const std::string& text, std::string& manufacturer, std::string& model,
                         std::string& mode)
{
    // Labels fill in order: the first quoted part is the manufacturer, the second the model, the
    // third the mode; any further quotes are ignored.
    std::string* labels[] = {&manufacturer, &model, &mode};
    for (std::string* label : labels)
    {
        label->clear();
    }
    size_t position = 0;
    int found = 0;
    for (std::string* label : labels)
    {
        // An unmatched or missing quote ends the scan and leaves the remaining labels empty.
        const size_t open = text.find('"', position);
        if (open == std::string::npos)
        {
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
    // True when at least one quoted part was found; "A" "B" "-" yields A, B and a dash as the mode
    // label.
    return found > 0;
}

void CPersRef::Bind(const std::string& text, CPersManager* manager, bool user)
{
    // Clearing first means any early return leaves an empty reference, never a mix of old and new
    // parts.
    Clear();
    if (!manager)
    {
        return;
    }
    std::string manufacturerLabel;
    std::string modelLabel;
    std::string modeLabel;
    // The split's result is not checked; the lookups run with whatever labels it left.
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
        // A mode is looked up only once a model is bound. A mode left null is accepted by
        // IsComplete only for models with no modes.
        m_mode = m_model->FindMode(modeLabel);
    }
}

bool CPersRef::IsComplete() const
{
    // Complete needs a manufacturer and a model, and also a mode unless the model defines none.
    return m_manufacturer && m_model && (m_model->GetCountMode() == 0 || m_mode);
}

uint32_t CPersRef::GetFootprint() const
{
    // Without a model the footprint is 0, and the cell count below is 0 too.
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
    // Without a sub the model's class stands. A sub narrows dimmer to dimmer channel, panel and
    // LED to pixel, and switchpack to switch channel.
    if (!m_sub)
    {
        return fixtureClass;
    }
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

CPersWheel* CPersRef::FindWheel(UnitType type) const
{
    if (m_sub)
    {
        return m_sub->FindWheel(type);
    }
    // The model's wheel wins; the mode is searched only when the model has no wheel of that type.
    CPersWheel* wheel = m_model ? m_model->FindWheel(type) : nullptr;
    if (!wheel && m_mode)
    {
        wheel = m_mode->FindWheel(type);
    }
    return wheel;
}

// The wheels of a class are numbered across model and mode: the model's
// first, the mode's after them.
template <typename TAsk> bool CPersRef::AskAcross(UnitType type, const TAsk& ask) const
{
    // Example: the model has 2 wheels of the type's class. A type at wheel index 1 asks the model
    // with the type as given, then the mode with the type shifted by 2. A type at index 3 asks
    // only the mode, with the shifted type.
    if (m_sub)
    {
        return ask(*m_sub, type);
    }
    if (!m_model)
    {
        // Without a model only the mode is asked, with the type unshifted.
        return m_mode && ask(*m_mode, type);
    }
    UnitClass unitClass = ucParked;
    uint32_t wheelIndex = 0;
    GetUnitClass(type, unitClass, wheelIndex);
    const uint32_t modelWheels = m_model->CountWheels(unitClass);
    const UnitType shifted = ShiftUnitTypeWheel(type, static_cast<uint8_t>(modelWheels));
    if (wheelIndex < modelWheels)
    {
        return ask(*m_model, type) || (m_mode && ask(*m_mode, shifted));
    }
    return m_mode && ask(*m_mode, shifted);
}

bool CPersRef::Supports(UnitType type) const
{
    return AskAcross(type, [](const CPersSub& sub, UnitType t) { return sub.SupportsUnitType(t); });
}

bool CPersRef::HasFunction(UnitType type, ChannelFunction function) const
{
    return AskAcross(type,
                     [function](const CPersSub& sub, UnitType t) { return sub.HasFunction(t, function); });
}

bool CPersRef::CanVirtualDim() const
{
    // Virtual dimming needs an RGB colour wheel and no dimmer wheel, both found in FindWheel's
    // sub, then model, then mode order.
    return FindWheel(utColourRgb) && !FindWheel(utDimmer);
}

CValue CPersRef::GetDefaultValue(UnitType type) const
{
    CValue value;
    // Apart from the three colour types, defaults come from the table keyed by fixture class, so a
    // sub's narrowed class can change them.
    if (type != utColour1 && type != utColour2 && type != utColour3)
    {
        GetDefaultUnitValue(GetFixtureClass(), type, value);
        return value;
    }
    const CPersWheel* wheel = FindWheel(type);
    // A colour type takes the value of its wheel's first slot; with no wheel or an empty wheel it
    // falls back to opaque white.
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
        // A sub always reports a width of 1, and so does a reference without a model.
        return 1;
    }
    return m_model ? m_model->GetMatrixWidth(m_mode) : 1;
}

uint32_t CPersRef::GetMatrixMapping() const
{
    // Without a model the mapping is the unknown value.
    return m_model ? m_model->GetMatrixMapping(m_mode) : static_cast<uint32_t>(mmUnknown);
}
