/*
 * Implements the personality reference, a value that names a manufacturer, model, mode and
 * optional cell of the personality mirror both by pointers and by the names it was bound by. Each
 * instance enters a process-wide registry when constructed and leaves it when destroyed, so
 * ReleaseObject can clear the pointers of every reference that holds a mirror object that goes,
 * keeping its names, cell index and bound text. The On...Created offers then bind again by name,
 * and KeepTextIfIncomplete drops the kept text once the bound labels rebuild it exactly. Queries
 * for wheels, unit support, colour mixing and matrix shape ask the cell first, then the model and
 * mode levels.
 */
#include "proxy/personality/PrxPersRef.h"

#include "engine/personality/FixtureVocabulary.h"
#include "engine/personality/UnitDefaults.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxPersWheel.h"

#include <unordered_set>

const char* const CPrxPersRef::kInternalMatrixManufacturer = "Kelmar Devices";
const char* const CPrxPersRef::kInternalMatrixModel = "Internal Matrix";

namespace
{
// Every reference there is, so that a mirror object that goes can be let go
// of wherever it is held. Interface thread only, like the references.
std::unordered_set<CPrxPersRef*>& Registry()
{
    // A function-local static, built on first use, so it exists before any reference registers. It
    // holds raw pointers and owns nothing; each reference adds and removes its own address.
    static std::unordered_set<CPrxPersRef*> references;
    return references;
}

// One of the parser's steps: a skip keeps what follows the next double
// quote (everything when there is none); a take yields what comes before it
// (everything when there is none) and keeps the rest from that quote on.
void Skip(std::string& rest)
{
    const size_t quote = rest.find('"');
    if (quote != std::string::npos)
    {
        rest.erase(0, quote + 1);
    }
}

std::string TakeName(std::string& rest)
{
    const size_t quote = rest.find('"');
    if (quote == std::string::npos)
    {
        // Without a closing quote the whole remainder is the name and rest is left as it was.
        return rest;
    }
    const std::string name = rest.substr(0, quote);
    // The quote itself stays in rest so that the next Skip consumes it.
    rest.erase(0, quote);
    return name;
}

// The fixture class a cell of a fixture of that class is.
uint32_t CellClassOf(uint32_t fixtureClass)
{
    // Dimmers, panels, LEDs and switchpacks map to the class of their cells; every other class is
    // its own cell class.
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
} // namespace

CPrxPersRef::CPrxPersRef()
{
    Register();
}

// Copies every field but registers the copy under its own address, so a release reaches both
// objects independently.
CPrxPersRef::CPrxPersRef(const CPrxPersRef& other)
    : m_manufacturer(other.m_manufacturer), m_model(other.m_model), m_mode(other.m_mode), m_sub(other.m_sub),
      m_manufacturerName(other.m_manufacturerName), m_modelName(other.m_modelName),
      m_modeName(other.m_modeName), m_subIndex(other.m_subIndex), m_userGroup(other.m_userGroup),
      m_keptText(other.m_keptText)
{
    Register();
}

CPrxPersRef::CPrxPersRef(CPrxPersManufacturer* manufacturer, CPrxPersModel* model, CPrxPersMode* mode)
    : m_manufacturer(manufacturer), m_model(model), m_mode(mode),
      m_userGroup(manufacturer && manufacturer->IsUser())
{
    Register();
}

CPrxPersRef::~CPrxPersRef()
{
    Unregister();
}

CPrxPersRef& CPrxPersRef::operator=(const CPrxPersRef& other)
{
    // Assign copies fields only; the registry entry stays, since the object keeps its address.
    Assign(other);
    return *this;
}

void CPrxPersRef::Assign(const CPrxPersRef& other)
{
    if (&other == this)
    {
        return;
    }
    m_manufacturer = other.m_manufacturer;
    m_model = other.m_model;
    m_mode = other.m_mode;
    m_sub = other.m_sub;
    m_manufacturerName = other.m_manufacturerName;
    m_modelName = other.m_modelName;
    m_modeName = other.m_modeName;
    m_subIndex = other.m_subIndex;
    m_userGroup = other.m_userGroup;
    m_keptText = other.m_keptText;
}

void CPrxPersRef::Register()
{
    Registry().insert(this);
}

void CPrxPersRef::Unregister()
{
    Registry().erase(this);
}

void CPrxPersRef::ReleaseObject(const void* object)
{
    if (!object)
    {
        return;
    }
    for (CPrxPersRef* reference : Registry())
    {
        // A match at one level releases every level below it. If object is the model, manufacturer
        // is false and model, mode and sub are all true, so the cell, mode and model are cleared
        // while the manufacturer stays bound.
        const bool manufacturer = reference->m_manufacturer == object;
        const bool model = manufacturer || reference->m_model == object;
        const bool mode = model || reference->m_mode == object;
        const bool sub = mode || reference->m_sub == object;
        if (!sub)
        {
            continue;
        }
        // While everything is still whole: the text the fixture's digest
        // holds stays as it was until the reference binds again (a cell is
        // not part of the text).
        if (mode && reference->m_keptText.empty())
        {
            reference->m_keptText = reference->BuildText();
        }
        // The cell pointer is dropped on any match, but m_subIndex stays so OnSubCreated or
        // OnModeCreated can bind the cell again.
        reference->m_sub = nullptr;
        if (mode)
        {
            reference->m_mode = nullptr;
        }
        if (model)
        {
            reference->m_model = nullptr;
        }
        if (manufacturer)
        {
            // The group is read before the pointer goes so OnModelCreated can later compare a
            // returning manufacturer's IsUser against it.
            reference->m_userGroup = reference->m_manufacturer->IsUser();
            reference->m_manufacturer = nullptr;
        }
    }
}

bool CPrxPersRef::Equals(const CPrxPersRef& other) const
{
    return m_manufacturer == other.m_manufacturer && m_model == other.m_model && m_mode == other.m_mode &&
           m_sub == other.m_sub && m_manufacturerName == other.m_manufacturerName;
}

bool CPrxPersRef::IsUser() const
{
    return m_manufacturer && m_manufacturer->IsUser();
}

bool CPrxPersRef::IsUserGroup() const
{
    return m_manufacturer ? m_manufacturer->IsUser() : m_userGroup;
}

bool CPrxPersRef::IsComplete() const
{
    if (!m_manufacturer || !m_model)
    {
        return false;
    }
    // A model with no modes counts as complete without a mode.
    return m_model->GetCountMode() == 0 || m_mode != nullptr;
}

void CPrxPersRef::KeepTextIfIncomplete()
{
    // Whole again only when the bound objects spell the text it was bound
    // by: a model whose modes are still on their way is no mode yet.
    if (IsComplete() && BuildText() == m_keptText)
    {
        m_keptText.clear();
    }
}

// Indices below the model's own cell count (the count for no mode) address model cells; higher
// ones address the mode's cells renumbered from zero. With 4 model cells, index 6 binds mode cell
// 2 and stores 2. A negative index binds no model cell. Without a model the index is only stored.
// Returns true when the cell or the index changed.
bool CPrxPersRef::SetSubIndex(int index)
{
    CPrxPersSub* const oldSub = m_sub;
    const int oldIndex = m_subIndex;
    if (m_model)
    {
        const int own = static_cast<int>(m_model->GetSubCountForMode(nullptr));
        if (index < own)
        {
            m_sub = index >= 0 ? m_model->GetSub(static_cast<uint32_t>(index)) : nullptr;
            m_subIndex = index;
        }
        else
        {
            const int inMode = index - own;
            if (m_mode)
            {
                m_sub = m_mode->GetSub(static_cast<uint32_t>(inMode));
            }
            m_subIndex = inMode;
        }
    }
    else
    {
        m_subIndex = index;
    }
    return m_sub != oldSub || m_subIndex != oldIndex;
}

bool CPrxPersRef::SetFromText(const std::string& text, CPrxPersManager* manager, bool user)
{
    // All pointers are cleared first so a name that is not found leaves that level and those below
    // unbound; m_subIndex is kept and applied again at the end.
    m_manufacturer = nullptr;
    m_model = nullptr;
    m_mode = nullptr;
    m_sub = nullptr;
    std::string rest = text;
    // Tracing "A" "B" "-": the skip drops the first quote, the take yields A and leaves the quote
    // before B, two skips reach B, and the same steps give B and then the mode name -.
    Skip(rest);
    m_manufacturerName = TakeName(rest);
    Skip(rest);
    Skip(rest);
    m_modelName = TakeName(rest);
    Skip(rest);
    Skip(rest);
    m_modeName = TakeName(rest);
    m_userGroup = user;
    if (manager)
    {
        // The group decides which manufacturer list is searched; the same name in the other group
        // is not found.
        m_manufacturer = user ? manager->FindUserManufacturer(m_manufacturerName)
                              : manager->FindFactoryManufacturer(m_manufacturerName);
    }
    if (m_manufacturer)
    {
        m_model = m_manufacturer->FindModel(m_modelName);
    }
    if (m_model)
    {
        m_mode = m_model->FindMode(m_modeName);
    }
    SetSubIndex(m_subIndex);
    // Until it is whole the reference reads as the engine wrote it.
    m_keptText = text;
    KeepTextIfIncomplete();
    return IsComplete();
}

std::string CPrxPersRef::BuildText() const
{
    std::string text;
    if (m_manufacturer)
    {
        // Only the manufacturer's label has no leading space; without a manufacturer the text
        // begins with the space before the model.
        text += "\"" + m_manufacturer->GetLabel() + "\"";
    }
    if (m_model)
    {
        text += " \"" + m_model->GetLabel() + "\"";
    }
    text += m_mode ? " \"" + m_mode->GetLabel() + "\"" : std::string(" \"-\"");
    return text;
}

std::string CPrxPersRef::GetText() const
{
    // While a kept text exists it wins over the labels of the bound objects.
    return m_keptText.empty() ? BuildText() : m_keptText;
}

uint32_t CPrxPersRef::GetCountSub() const
{
    // Zero without a model; with a model the mode may be null and is passed through as is.
    return m_model ? m_model->GetSubCountForMode(m_mode) : 0;
}

uint32_t CPrxPersRef::GetFootprint() const
{
    return m_model ? m_model->GetFootprint(m_mode) : 0;
}

uint32_t CPrxPersRef::GetFixtureClass() const
{
    if (!m_model)
    {
        return fcUnknown;
    }
    const uint32_t fixtureClass = m_model->GetFixtureClass();
    // A bound cell reports the cell class of its model's fixture class.
    return m_sub ? CellClassOf(fixtureClass) : fixtureClass;
}

namespace
{
// The three unit-type questions follow one rule; each level answers with
// its own operation.
template <typename TResult, typename TModel, typename TOther>
TResult AskLevels(const CPrxPersSub* sub, CPrxPersModel* model, CPrxPersMode* mode, UnitType type,
                  TModel askModel, TOther askOther)
{
    // A bound cell answers alone. Otherwise the unit type is split into a unit class and wheel
    // index: when the model has more wheels of that class than the index, the model answers and a
    // false or null answer falls through to the mode; otherwise the mode is asked directly. The
    // mode always receives the type passed through ShiftUnitTypeWheel with the model's wheel
    // count, while without a model it gets the type unchanged.
    if (sub)
    {
        return askOther(*sub, type);
    }
    UnitClass unitClass = ucParked;
    uint32_t wheelIndex = 0;
    GetUnitClass(type, unitClass, wheelIndex);
    if (model)
    {
        const uint32_t own = model->CountWheels(unitClass);
        if (own > wheelIndex)
        {
            const TResult answer = askModel(*model, type);
            if (answer || !mode)
            {
                return answer;
            }
            return askOther(*mode, ShiftUnitTypeWheel(type, static_cast<uint8_t>(own)));
        }
        return mode ? askOther(*mode, ShiftUnitTypeWheel(type, static_cast<uint8_t>(own))) : TResult();
    }
    return mode ? askOther(*mode, type) : TResult();
}
} // namespace

CPrxPersWheel* CPrxPersRef::FindWheel(UnitType type) const
{
    const auto find = [](const CPrxPersSub& level, UnitType t) { return level.FindWheel(t); };
    return AskLevels<CPrxPersWheel*>(m_sub, m_model, m_mode, type, find, find);
}

bool CPrxPersRef::Supports(UnitType type) const
{
    const auto supports = [](const CPrxPersSub& level, UnitType t) { return level.SupportsUnitType(t); };
    return AskLevels<bool>(m_sub, m_model, m_mode, type, supports, supports);
}

bool CPrxPersRef::HasFunction(UnitType type, ChannelFunction function) const
{
    const auto has = [function](const CPrxPersSub& level, UnitType t)
    { return level.HasFunction(t, function); };
    return AskLevels<bool>(m_sub, m_model, m_mode, type, has, has);
}

// Unlike AskLevels, each level is asked with the same class and number and the model comes before
// the mode; the first non-null wheel wins.
CPrxPersWheel* CPrxPersRef::GetWheel(uint32_t unitClass, uint32_t n) const
{
    if (m_sub)
    {
        if (CPrxPersWheel* wheel = m_sub->GetWheel(unitClass, n))
        {
            return wheel;
        }
    }
    if (m_model)
    {
        if (CPrxPersWheel* wheel = m_model->GetWheel(unitClass, n))
        {
            return wheel;
        }
    }
    return m_mode ? m_mode->GetWheel(unitClass, n) : nullptr;
}

bool CPrxPersRef::HasColourMixRgb() const
{
    // A bound cell answers alone; otherwise either the mode or the model having an RGB mix is
    // enough.
    if (m_sub)
    {
        return m_sub->HasColourMixRgb();
    }
    if (m_mode && m_mode->HasColourMixRgb())
    {
        return true;
    }
    return m_model && m_model->HasColourMixRgb();
}

bool CPrxPersRef::HasColourMixWhite() const
{
    if (m_sub)
    {
        return m_sub->HasColourMixWhite();
    }
    if (m_mode && m_mode->HasColourMixWhite())
    {
        return true;
    }
    return m_model && m_model->HasColourMixWhite();
}

CValue CPrxPersRef::GetDefaultValue(UnitType type) const
{
    // Opaque white is the fallback; colour types take the value of slot 0 of the wheel found for
    // them, and keep white without a wheel or slot.
    CValue value(CRgba(255, 255, 255, 255));
    if (type == utColour1 || type == utColour2 || type == utColour3)
    {
        const CPrxPersWheel* wheel = FindWheel(type);
        const CPrxPersSlot* slot = wheel ? wheel->GetSlot(0) : nullptr;
        return slot ? slot->GetValue() : value;
    }
    // Other types take the default for the reference's fixture class, written over the white start
    // value.
    GetDefaultUnitValue(static_cast<FixtureClass>(GetFixtureClass()), type, value);
    return value;
}

bool CPrxPersRef::OnModelCreated(CPrxPersModel* model)
{
    // Only a reference with no model whose stored model name equals the new model's label accepts
    // it.
    if (!model || m_model || model->GetLabel() != m_modelName)
    {
        return false;
    }
    CPrxPersManufacturer* manufacturer = model->GetManufacturer();
    if (!m_manufacturer && manufacturer && manufacturer->GetLabel() == m_manufacturerName &&
        manufacturer->IsUser() == m_userGroup)
    {
        // The manufacturer's mirror went and came back (a count shrink).
        m_manufacturer = manufacturer;
    }
    // The model must belong to the bound manufacturer, so a model of the same label under another
    // manufacturer is refused.
    if (!m_manufacturer || manufacturer != m_manufacturer)
    {
        return false;
    }
    m_model = model;
    KeepTextIfIncomplete();
    return true;
}

bool CPrxPersRef::OnModeCreated(CPrxPersMode* mode)
{
    if (!mode || m_mode || !m_model || mode->GetModel() != m_model || mode->GetLabel() != m_modeName)
    {
        return false;
    }
    m_mode = mode;
    // Binding a mode also offers the mode's cell at the kept index, through the same checks as any
    // other cell offer.
    if (m_subIndex >= 0)
    {
        if (CPrxPersSub* sub = mode->GetSub(static_cast<uint32_t>(m_subIndex)))
        {
            OnSubCreated(sub);
        }
    }
    KeepTextIfIncomplete();
    return true;
}

bool CPrxPersRef::OnSubCreated(CPrxPersSub* sub)
{
    if (!sub || m_sub)
    {
        return false;
    }
    // With a mode bound the cell must belong to that mode, otherwise to the bound model; its index
    // must equal the kept one.
    const bool owner = m_mode ? sub->GetMode() == m_mode : (m_model && sub->GetModel() == m_model);
    if (!owner || sub->GetIndex() != m_subIndex)
    {
        return false;
    }
    m_sub = sub;
    return true;
}

bool CPrxPersRef::SetModelName(const std::string& name)
{
    CPrxPersModel* const oldModel = m_model;
    if (m_manufacturer)
    {
        m_model = m_manufacturer->FindModel(name);
    }
    // Without a manufacturer only the name changes and the model pointer is left as it was; true
    // when the name or the binding changed.
    const bool renamed = name != m_modelName;
    m_modelName = name;
    return renamed || m_model != oldModel;
}

bool CPrxPersRef::SetModeName(const std::string& name)
{
    CPrxPersMode* const oldMode = m_mode;
    if (m_model)
    {
        m_mode = m_model->FindMode(name);
    }
    const bool renamed = name != m_modeName;
    m_modeName = name;
    return renamed || m_mode != oldMode;
}

uint32_t CPrxPersRef::GetMatrixColumns() const
{
    // A cell is one column; a mode with zero width defers to the model's columns when a model is
    // bound.
    if (m_sub)
    {
        return 1;
    }
    if (m_mode)
    {
        if (m_mode->GetMatrixWidth() != 0 || !m_model)
        {
            return static_cast<uint32_t>(m_mode->GetMatrixWidth());
        }
        return m_model->GetMatrixColumns();
    }
    return m_model ? m_model->GetMatrixColumns() : 0;
}

uint32_t CPrxPersRef::GetMatrixRows() const
{
    const uint32_t columns = GetMatrixColumns();
    // Rows are the cell count divided by the columns, rounded down: 10 cells in 4 columns give 2
    // rows; zero columns give zero rows rather than a division by zero.
    return columns == 0 ? 0 : GetCountSub() / columns;
}

uint32_t CPrxPersRef::GetMatrixMapping() const
{
    return m_model ? static_cast<uint32_t>(m_model->GetMatrixMapping()) : mmUnknown;
}

bool CPrxPersRef::IsInternalMatrix() const
{
    // Both the manufacturer and the model must be bound, and both labels must equal the two
    // constants.
    return m_manufacturer && m_model && m_manufacturer->GetLabel() == kInternalMatrixManufacturer &&
           m_model->GetLabel() == kInternalMatrixModel;
}
