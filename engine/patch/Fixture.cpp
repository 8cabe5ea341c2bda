/*
 * A patched fixture: a CFixtureSub that also owns one sub per personality cell, a DMX start
 * address within a universe, a label, pan and tilt flags, a lens value and the personality text it
 * was asked for. Setters first compare with the current value, then notify with the fixture's
 * index and mark the fixture modified unless told to stay silent. Address and personality changes
 * zero the old channels before switching and ask the manager to rebuild occupancy afterwards.
 * Macros arrive through HandleMacro, which passes cell-class macros to the indexed cell and
 * collects getter answers into one posted list. WriteXml and ReadXml carry the same state to and
 * from a show-file element, writing a personality the library could not bind back in its original
 * text.
 */
#include "engine/patch/Fixture.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/Unit.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersModel.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/UniqueName.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdlib>
#include <utility>

namespace
{
const uint32_t kNotifyVirtualDimmer = 206;
const char* const kLogCategory = "Fixture";

// The labels between the first and second, third and fourth, fifth and
// sixth double quotes of a personality text.
void SplitPersonalityText(const std::string& text, std::string labels[3])
{
    // From the text "Maker" "Model" "16ch" the labels are Maker, Model and 16ch. When quotes run
    // out, the remaining labels keep whatever the caller put in them.
    size_t position = 0;
    for (int i = 0; i < 3; ++i)
    {
        const size_t open = text.find('"', position);
        if (open == std::string::npos)
        {
            return;
        }
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
        {
            return;
        }
        labels[i] = text.substr(open + 1, close - open - 1);
        position = close + 1;
    }
}

bool ReadDecimal(const std::string& text, long& number)
{
    // Every character must be a digit, so signs and spaces fail. The 9-digit limit (at most
    // 999999999) keeps strtol within a 32-bit long.
    if (text.empty() || text.size() > 9)
    {
        return false;
    }
    for (char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    number = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

void SetFlagFromText(CFixture* fixture, const std::string& name, bool on)
{
    // Any other name is ignored. This lets ReadXml pass every child element here without
    // filtering.
    if (name == "invert_pan")
    {
        fixture->SetInvertPan(on, true);
    }
    else if (name == "invert_tilt")
    {
        fixture->SetInvertTilt(on, true);
    }
    else if (name == "swap_pan_tilt")
    {
        fixture->SetSwapPanTilt(on, true);
    }
}
} // namespace

CFixture::CFixture(CEngineServices* engine, CGoboManager* goboManager, const CDmxAddress& address,
                   const CPersRef& reference, CFixtureManager* fixtureManager, CPersManager* persManager,
                   COptions* options, CIntensityMaster* master)
    : CFixtureSub(nullptr, engine, goboManager, reference, options, master), m_persManager(persManager),
      m_fixtureManager(fixtureManager), m_address(address), m_virtualDimmer(reference.CanVirtualDim())
{
    SetParent(fixtureManager);
    SetClassId(TCmdClass::Fixture);
}

CFixture::CFixture(CEngineServices* engine, CEnginePart* parent)
    : CFixtureSub(nullptr, engine, nullptr, CPersRef(), nullptr, nullptr), m_persManager(nullptr),
      m_fixtureManager(nullptr), m_virtualDimmer(false)
{
    SetParent(parent);
    SetClassId(TCmdClass::Fixture);
}

CFixture::~CFixture()
{
    // Gives back this fixture's channels at its current address before the cells go.
    ZeroChannels();
    DeleteItemsDetached(m_cells);
}

// Identity and state ---------------------------------------------------------

uint32_t CFixture::GetCellCount() const
{
    // -1 means no override. Without cells the fixture itself counts as one, so an empty cell list
    // gives 1.
    if (m_cellCountOverride != -1)
    {
        return static_cast<uint32_t>(m_cellCountOverride);
    }
    return m_cells.empty() ? 1u : static_cast<uint32_t>(m_cells.size());
}

int CFixture::GetIndex() const
{
    // Every notification carries this index, so an unmanaged fixture reports -1.
    return m_fixtureManager ? m_fixtureManager->IndexOf(this) : -1;
}

void CFixture::SetModified(bool modified)
{
    // Only a real change is notified, so repeated marks send nothing.
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}

CFixtureSub* CFixture::GetSub(int index) const
{
    return ItemAt(m_cells, index);
}

int CFixture::IndexOfSub(const CFixtureSub* cell) const
{
    const int count = static_cast<int>(GetCountSub());
    for (int i = 0; i < count; ++i)
    {
        if (GetSub(i) == cell)
        {
            return i;
        }
    }
    return -1;
}

void CFixture::SetLabel(const std::string& label, bool silent)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    // Silent changes, as made while reading a show file, neither notify nor mark the fixture
    // modified.
    if (silent)
    {
        return;
    }
    Notify(NOTIFY_LABEL);
    SetModified(true);
    // Each cell is notified as well.
    for (CFixtureSub* cell : m_cells)
    {
        cell->Notify(NOTIFY_LABEL);
    }
}

uint32_t CFixture::GetFootprint() const
{
    return m_persRef.GetFootprint();
}

bool CFixture::SetAddress(const CDmxAddress& address, bool silent)
{
    // An unchanged address succeeds without zeroing, rendering or notifying.
    if (address == m_address)
    {
        return true;
    }
    // Channels run from 1 to 512, and with a manager the universe must exist. A refused address
    // leaves everything as it was.
    if (address.GetChannel() < 1 || address.GetChannel() > 512)
    {
        LogMessage(kLogCategory, "Start channel " + std::to_string(address.GetChannel()) + " of " + m_label +
                                     " is outside 1 to 512; the fixture stays at " + m_address.GetText());
        return false;
    }
    if (m_fixtureManager && !m_fixtureManager->HasUniverse(address.GetUniverse()))
    {
        LogMessage(kLogCategory, "Universe " + std::to_string(address.GetUniverse() + 1u) + " of " + m_label +
                                     " does not exist; the fixture stays at " + m_address.GetText());
        return false;
    }
    // The footprint is zeroed at the old address before the switch, then every unit is rendered at
    // the new one, so no stale bytes remain on the old channels.
    ZeroChannels();
    const uint8_t oldUniverse = m_address.GetUniverse();
    m_address = address;
    RenderAllUnits();
    if (!silent)
    {
        Notify(NOTIFY_ADDRESS);
        SetModified(true);
    }
    // Occupancy is rebuilt for both the old and the new universe, silent or not. Within one
    // universe the same one is simply rebuilt twice.
    if (m_fixtureManager)
    {
        m_fixtureManager->RebuildOccupancy(oldUniverse);
        m_fixtureManager->RebuildOccupancy(m_address.GetUniverse());
    }
    return true;
}

void CFixture::ZeroChannels()
{
    if (m_fixtureManager)
    {
        m_fixtureManager->ZeroFootprint(this, m_address, GetFootprint());
    }
}

void CFixture::RenderAllUnits()
{
    RenderAttribute(utParked);
    for (CFixtureSub* cell : m_cells)
    {
        cell->RenderAttribute(utParked);
    }
}

void CFixture::WriteChannel(uint32_t offset, uint8_t level)
{
    if (m_fixtureManager)
    {
        m_fixtureManager->WriteChannel(m_address, offset, level);
    }
}

// Units and cells ------------------------------------------------------------

void CFixture::BuildUnits()
{
    CFixtureSub::BuildUnits();
    const CPersModel* model = m_persRef.GetModel();
    const uint32_t cells = m_persRef.GetCountCell();
    // Builds one sub per cell of the personality's mode, each with this fixture as parent. With no
    // model, no cells are built.
    for (uint32_t i = 0; model && i < cells; ++i)
    {
        CPersRef reference = m_persRef;
        reference.SetSub(model->GetSub(m_persRef.GetMode(), static_cast<int>(i)));
        CFixtureSub* cell = new CFixtureSub(this, m_engine, m_goboManager, reference, m_options, m_master);
        m_cells.push_back(cell);
        // The factory is handed over before BuildUnits, so the cell's units come from the same
        // factory as the fixture's.
        cell->SetUnitFactory(m_unitFactory);
        cell->BuildUnits();
    }
    Notify(NOTIFY_UNKNOWN);
}

void CFixture::DeleteUnits()
{
    // Cells go before the fixture's own units.
    DeleteItemsDetached(m_cells);
    CFixtureSub::DeleteUnits();
}

void CFixture::Advance(float seconds)
{
    // Time advances for the fixture's own units first, then for each cell.
    CFixtureSub::Advance(seconds);
    for (CFixtureSub* cell : m_cells)
    {
        cell->Advance(seconds);
    }
}

void CFixture::WakeAll()
{
    CFixtureSub::WakeAll();
    for (CFixtureSub* cell : m_cells)
    {
        cell->WakeAll();
    }
}

void CFixture::OnAwake()
{
    if (m_fixtureManager)
    {
        m_fixtureManager->OnFixtureAwake();
    }
}

bool CFixture::IsAwakeWithCells() const
{
    // True when the fixture or any one of its cells is awake.
    if (IsAwake())
    {
        return true;
    }
    for (const CFixtureSub* cell : m_cells)
    {
        if (cell->IsAwake())
        {
            return true;
        }
    }
    return false;
}

void CFixture::SetPersonality(const CPersRef& reference)
{
    // The old footprint is given back before the new one is counted, so no
    // channel keeps a byte or a count of a personality that is gone.
    ZeroChannels();
    DeleteUnits();
    m_persRef = reference;
    // Once the library has bound a model, the requested text is dropped and the bound personality
    // speaks for itself. An unbound request is kept so it can be reported and written back
    // unchanged.
    if (HasBoundModel())
    {
        m_wantedText.clear();
    }
    BuildUnits();
    Notify(NOTIFY_PERSONALITY);
    SetModified(true);
    // Only the current universe is rebuilt, because the address has not moved.
    if (m_fixtureManager)
    {
        m_fixtureManager->RebuildOccupancy(m_address.GetUniverse());
    }
}

void CFixture::SetVirtualDimmer(bool on, bool silent)
{
    if (on == m_virtualDimmer)
    {
        return;
    }
    m_virtualDimmer = on;
    // Switching either way sets the colour unit's dimmer to full, on the fixture and on each cell.
    // It is written straight into the unit, not through a merge.
    if (CUnit* colour = GetUnit(usColour))
    {
        colour->SetValue(utDimmer, CValue(1.0f));
    }
    for (CFixtureSub* cell : m_cells)
    {
        if (CUnit* colour = cell->GetUnit(usColour))
        {
            colour->SetValue(utDimmer, CValue(1.0f));
        }
    }
    if (!silent)
    {
        Notify(kNotifyVirtualDimmer);
        SetModified(true);
    }
}

void CFixture::ApplyOptionText(const std::string& text)
{
    // Each letter sets its flag and an absent letter clears it: "PD" turns invert pan and the
    // virtual dimmer on, and invert tilt and swap off. Every setter runs non-silently, so each
    // real change notifies.
    SetInvertPan(text.find('P') != std::string::npos, false);
    SetInvertTilt(text.find('T') != std::string::npos, false);
    SetSwapPanTilt(text.find('S') != std::string::npos, false);
    SetVirtualDimmer(text.find('D') != std::string::npos, false);
}

void CFixture::SetLens(float lens)
{
    // Notifies the change but does not mark the fixture modified.
    if (lens == m_lens)
    {
        return;
    }
    m_lens = lens;
    Notify(NOTIFY_LENS);
}

// Personality text -----------------------------------------------------------

bool CFixture::HasBoundModel() const
{
    return m_persRef.GetManufacturer() && m_persRef.GetModel();
}

void CFixture::SetWantedPersonality(const std::string& text, bool user)
{
    m_wantedText = text;
    m_wantedUser = user;
}

std::string CFixture::GetPersonalityText() const
{
    // The requested text is reported only while no model is bound and a text was requested.
    // Otherwise the bound reference's text is used.
    return HasBoundModel() || m_wantedText.empty() ? m_persRef.GetText() : m_wantedText;
}

bool CFixture::IsUserPersonality() const
{
    // Follows the same choice: the bound manufacturer's user flag, false without one, or the flag
    // sent with the request.
    if (HasBoundModel() || m_wantedText.empty())
    {
        const CPersManufacturer* manufacturer = m_persRef.GetManufacturer();
        return manufacturer ? manufacturer->IsUser() : false;
    }
    return m_wantedUser;
}

void CFixture::PostPersonality()
{
    // Sends, unasked, the same answer the personality getter gives.
    CMacro macro(TCmdClass::Fixture, TCmdCommand::ccGetPersonality);
    macro.SetIndex0(GetIndex());
    macro.SetValue(CValue(GetPersonalityText()));
    macro.SetSecondValue(CValue(IsUserPersonality()));
    CMacroList list;
    list.Add(macro);
    Post(list);
}

// Messages -------------------------------------------------------------------

void CFixture::Notify(uint32_t code)
{
    // The index goes into index 0, as in every macro this fixture sends.
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

void CFixture::PostAttribute(UnitType type)
{
    // Carries both the attribute's value and its output, through Notify.
    CMacro macro(TCmdClass::Fixture, TCmdCommand::GetAttribute);
    macro.SetIndex0(GetIndex());
    macro.SetIndex2(static_cast<int32_t>(type));
    macro.SetValue(GetAttributeValue(type));
    macro.SetSecondValue(GetAttributeOutput(type));
    CEnginePart::Notify(macro);
}

void CFixture::PostAttributeValues(UnitType type, const CValue& value, const CValue& secondValue)
{
    // Carries the values the caller gives rather than reading them, and goes through PostSingle.
    CMacro macro(TCmdClass::Fixture, TCmdCommand::GetAttribute);
    macro.SetIndex0(GetIndex());
    macro.SetIndex2(static_cast<int32_t>(type));
    macro.SetValue(value);
    macro.SetSecondValue(secondValue);
    PostSingle(macro);
}

void CFixture::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::Fixture)
    {
        HandleCommand(macro);
    }
    else if (macro.GetClassId() == TCmdClass::FixtureSub)
    {
        // Index 1 picks the cell. When GetSub finds none the macro is dropped, and macros of any
        // other class are ignored.
        if (CFixtureSub* cell = GetSub(macro.GetIndex1()))
        {
            cell->HandleMacro(macro);
        }
    }
}

void CFixture::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    // Each answer keeps the request's class, command and indices with its values cleared. Only
    // getters add one, and they are all posted together at the end.
    CMacro answer(macro);
    answer.ClearValues();
    const CValue value = macro.GetValue();
    switch (static_cast<int32_t>(macro.GetCommand()))
    {
    case static_cast<int32_t>(TCmdCommand::GetLabel):
        answer.SetValue(CValue(m_label));
        answers.Add(answer);
        break;
    case static_cast<int32_t>(TCmdCommand::SetLabel):
        SetLabel(value.GetString(), false);
        break;
    case static_cast<int32_t>(TCmdCommand::GetAddress):
        answer.SetValue(CValue(m_address));
        answers.Add(answer);
        break;
    case static_cast<int32_t>(TCmdCommand::SetAddress):
        if (value.GetType() == vtDmxAddress)
        {
            SetAddress(value.GetDmxAddress(), false);
        }
        break;
    case static_cast<int32_t>(TCmdCommand::Move):
        if (m_fixtureManager)
        {
            // The value is the wanted index, handed on as an offset: a fixture at 2 asked for 5
            // moves by 3.
            const long wanted = static_cast<long>(value.GetUnsigned());
            m_fixtureManager->MoveFixture(this, static_cast<int>(wanted - GetIndex()));
        }
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetReload):
    {
        // The wanted text is stored before SetPersonality, whose bound-model check clears it again
        // when the library found the personality.
        CPersRef reference;
        reference.Bind(value.GetString(), m_persManager, macro.GetSecondValue().GetBool());
        SetWantedPersonality(value.GetString(), macro.GetSecondValue().GetBool());
        SetPersonality(reference);
        break;
    }
    case static_cast<int32_t>(TCmdCommand::ccGetInvertPan):
        answer.SetValue(CValue(m_invertPan));
        answers.Add(answer);
        break;
    case 257:
        SetInvertPan(value.GetBool(), false);
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetInvertTilt):
        answer.SetValue(CValue(m_invertTilt));
        answers.Add(answer);
        break;
    case 259:
        SetInvertTilt(value.GetBool(), false);
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetSwapPanTilt):
        answer.SetValue(CValue(m_swapPanTilt));
        answers.Add(answer);
        break;
    case 262:
        SetVirtualDimmer(value.GetBool(), false);
        break;
    case 263:
        SetSwapPanTilt(value.GetBool(), false);
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetPersonality):
        answer.SetValue(CValue(GetPersonalityText()));
        answer.SetSecondValue(CValue(IsUserPersonality()));
        answers.Add(answer);
        break;
    default:
        // Any other command is treated as an attribute command, which may add answers of its own.
        HandleAttributeCommand(macro, answers);
        break;
    }
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CFixture::ComputeDigest()
{
    // Built from the personality, label, address, the three flags, the lens and the cells'
    // digests. Any change to one of them changes the result.
    CDigestBuilder builder;
    builder.AddPersRef(m_persRef);
    builder.AddString(m_label);
    builder.AddValue(CValue(m_address));
    builder.AddInt(m_invertPan ? 1 : 0);
    builder.AddInt(m_invertTilt ? 1 : 0);
    builder.AddInt(m_swapPanTilt ? 1 : 0);
    builder.AddFloat(m_lens);
    builder.AddDigests(m_cells);
    return builder.GetDigest();
}

// Show file ------------------------------------------------------------------

void CFixture::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    std::string labels[3];
    bool hasMode = false;
    // With a bound model, or no requested text, the labels come from the bound parts, and the mode
    // is written only when one exists.
    if (HasBoundModel() || m_wantedText.empty())
    {
        labels[0] = m_persRef.GetManufacturer() ? m_persRef.GetManufacturer()->GetLabel() : std::string();
        labels[1] = m_persRef.GetModel() ? m_persRef.GetModel()->GetLabel() : std::string();
        hasMode = m_persRef.GetMode() != nullptr;
        labels[2] = hasMode ? m_persRef.GetMode()->GetLabel() : std::string();
    }
    else
    {
        // A personality the library does not have goes back as it came.
        SplitPersonalityText(m_wantedText, labels);
        // A mode of "-" counts as no mode.
        hasMode = !labels[2].empty() && labels[2] != "-";
    }
    element->SetAttribute("user", IsUserPersonality() ? "true" : "false");
    element->SetAttribute("manufacturer", labels[0]);
    element->SetAttribute("model", labels[1]);
    if (hasMode)
    {
        element->SetAttribute("mode", labels[2]);
    }
    element->SetAttribute("label", m_label);
    // Universes are written counting from 1: internal universe 0, channel 1 becomes "1:1".
    element->SetAttribute("address", std::to_string(m_address.GetUniverse() + 1u) + ":" +
                                         std::to_string(m_address.GetChannel()));
    element->SetAttribute("virtual_dimmer", m_virtualDimmer ? "true" : "false");
    const std::pair<const char*, bool> flags[] = {
        {"invert_pan", m_invertPan}, {"invert_tilt", m_invertTilt}, {"swap_pan_tilt", m_swapPanTilt}};
    for (const auto& flag : flags)
    {
        // Only flags that are on are written, as child elements holding "true". The virtual dimmer
        // is always written as an attribute.
        if (flag.second)
        {
            TiXmlElement child(flag.first);
            child.InsertEndChild(TiXmlText("true"));
            element->InsertEndChild(child);
        }
    }
}

bool CFixture::ParseAddressText(const std::string& text, CDmxAddress& address)
{
    // Text without a separator is read as a channel in the first universe, from up to 9 leading
    // digits: "12abc" gives channel 12, and "abc" gives channel 0, which SetAddress then refuses.
    if (text.find_first_of(".:") == std::string::npos)
    {
        // Leading digits only; none reads as 0.
        long channel = 0;
        size_t digits = 0;
        while (digits < text.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(text[digits])))
        {
            ++digits;
        }
        if (digits > 0)
        {
            channel = std::strtol(text.substr(0, digits).c_str(), nullptr, 10);
        }
        address = CDmxAddress(0, static_cast<uint16_t>(channel));
        return true;
    }
    const size_t split = text.find_first_of(".:");
    const size_t end = text.find_first_of(".:", split + 1);
    long universe = 0;
    long channel = 0;
    // Both parts must be 1 to 9 digits. "2:17" or "2.17" gives internal universe 1 and channel 17,
    // and anything after a second separator is ignored.
    if (!ReadDecimal(text.substr(0, split), universe) ||
        !ReadDecimal(text.substr(split + 1, end == std::string::npos ? std::string::npos : end - split - 1),
                     channel))
    {
        return false;
    }
    address = CDmxAddress(static_cast<uint8_t>(universe - 1), static_cast<uint16_t>(channel));
    return true;
}

void CFixture::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    if (const char* label = element->Attribute("label"))
    {
        const std::string text = label;
        const std::string lower = CFixtureManager::LowerCase(text);
        // A label equal to the current one apart from letter case is taken as written. Any other
        // label is passed through MakeUniqueNameWith with a test for labels other fixtures already
        // hold.
        if (lower == CFixtureManager::LowerCase(m_label))
        {
            SetLabel(text, true);
        }
        else if (m_fixtureManager)
        {
            const CFixtureManager* manager = m_fixtureManager;
            SetLabel(MakeUniqueNameWith([manager](const std::string& name)
                                        { return manager->FindFixtureByLabel(name) != nullptr; },
                                        text, std::string()),
                     true);
        }
        else
        {
            SetLabel(text, true);
        }
    }
    if (const char* text = element->Attribute("address"))
    {
        CDmxAddress address;
        if (ParseAddressText(text, address))
        {
            // Applied silently. SetAddress can still refuse the address and log the reason itself.
            SetAddress(address, true);
        }
        else
        {
            LogMessage(kLogCategory, std::string("Address \"") + text + "\" of " + m_label +
                                         " is not readable; the fixture stays at " + m_address.GetText());
        }
    }
    const char* flagNames[] = {"invert_pan", "invert_tilt", "swap_pan_tilt"};
    // Flags are accepted as attributes here and as child elements below.
    for (const char* name : flagNames)
    {
        if (const char* text = element->Attribute(name))
        {
            SetFlagFromText(this, name, std::string(text) == "true");
        }
    }
    if (const char* text = element->Attribute("virtual_dimmer"))
    {
        SetVirtualDimmer(std::string(text) == "true", true);
    }
    // Children are read after the attributes, so a child flag has the last word. A child whose
    // text is not "true" clears its flag.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* text = child->GetText();
        SetFlagFromText(this, child->ValueStr(), text && std::string(text) == "true");
    }
}
