/*
 * Implements the fixture-type model: a default mode that also owns a list of alternative modes and
 * a change log, and answers the command messages addressed to it. Incoming macros enter through
 * HandleMacro, which hands model-level commands to HandleCommand and routes the rest, by class id
 * and the index at level 2, to a mode, wheel, cell or change entry. Setters share one pattern: a
 * silent call only invalidates cached state, while a normal call posts a notification and marks
 * the model modified, which SetModified reports up to the owner once. ReadXml and WriteXml persist
 * the model with its modes, cells and change log, and new change entries take their timestamp from
 * a replaceable clock.
 */
#include "engine/personality/PersModel.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/PersChange.h"
#include "engine/personality/PersModelOwner.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/UniqueName.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
const TCmdCommand kMoveMode = static_cast<TCmdCommand>(50);
const TCmdCommand kRemoveChange = static_cast<TCmdCommand>(136);
const TCmdCommand kSetMatrixMapping = static_cast<TCmdCommand>(343);
const TCmdCommand kSetMatrixWidth = static_cast<TCmdCommand>(345);
const uint32_t kNotifyFixtureClass = 96;
const uint32_t kNotifyChangeLog = 204;
const char* const kLogSource = "Model";

// Default clock: reads local wall time with microsecond resolution and splits it into a calendar
// date and a time of day. If the Boost call throws a std::exception, both outputs fall back to
// default-constructed values rather than leaving the exception to escape into AddChange.
void LocalClock(CDate& date, CTimeValue& time)
{
    try
    {
        const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
        const boost::gregorian::date day = now.date();
        date = CDate(static_cast<int32_t>(day.year()), static_cast<int32_t>(day.month()),
                     static_cast<uint8_t>(day.day()));
        time.SetFromTimeOfDay(now.time_of_day().total_microseconds());
    }
    catch (const std::exception&)
    {
        date = CDate();
        time = CTimeValue();
    }
}

// A single function-local static holds the clock, so every model shares it; it starts as
// LocalClock and only SetClock replaces it.
CPersModel::TClock& Clock()
{
    static CPersModel::TClock clock = LocalClock;
    return clock;
}

// A travel angle is divided by when positions are rendered, so zero and
// non-numbers are never taken.
bool IsUsableAngle(float angle)
{
    return std::isfinite(angle) && angle != 0.0f;
}

// Parses an angle attribute only if the whole text is a finite, non-zero number that fits a
// double. For example, "45" is accepted, while "45deg" is rejected because end stops at 'd', and
// "0" fails IsUsableAngle. A missing attribute returns false silently; a malformed one is logged.
// In both cases angle keeps its previous value.
bool ReadAngle(const TiXmlElement* element, const char* name, float& angle)
{
    const char* text = element->Attribute(name);
    if (!text)
    {
        return false;
    }
    char* end = nullptr;
    // strtod sets errno only on failure, so it must be cleared here or an ERANGE left by an
    // earlier call would reject a good value.
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE || !IsUsableAngle(static_cast<float>(value)))
    {
        LogMessage(kLogSource, std::string("ERROR: Invalid angle \"") + text + "\".");
        return false;
    }
    angle = static_cast<float>(value);
    return true;
}

// Writes the angle rounded to a whole number, so 45.6 is stored as "46" and reads back as 46.
// Fractional angles do not survive a write and read round trip.
std::string FormatAngle(float angle)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(angle));
    return text;
}
} // namespace

// An empty clock restores LocalClock, so Clock() never holds a callable that cannot be invoked.
void CPersModel::SetClock(TClock clock)
{
    Clock() = clock ? clock : TClock(LocalClock);
}

// The model passes itself no owner model and an empty label to the mode base; the label is set
// later, for example by ReadXml.
CPersModel::CPersModel(CColourManager* colourManager, CGoboManager* goboManager, CEnginePart* manufacturer)
    : CPersMode(nullptr, colourManager, goboManager, "", TCmdClass::PersModel)
{
    SetParent(manufacturer);
}

CPersModel::~CPersModel()
{
    // Change entries go first, then the alternative modes. Both lists go through
    // DeleteItemsDetached rather than a plain delete loop.
    DeleteChanges();
    DeleteModes();
}

void CPersModel::DeleteModes()
{
    DeleteItemsDetached(m_modes);
}

void CPersModel::DeleteChanges()
{
    DeleteItemsDetached(m_changes);
}

// Does nothing when the parent is not a CPersModelOwner; otherwise asks the owner to release
// everything that uses this model. RemoveMode calls it before a mode leaves the list.
void CPersModel::ReleaseUsers() const
{
    if (CPersModelOwner* owner = GetManufacturer())
    {
        owner->ReleaseModelUsers(this);
    }
}

void CPersModel::RefreshUsers() const
{
    if (CPersModelOwner* owner = GetManufacturer())
    {
        owner->RefreshModelUsers();
    }
}

// Returns null both for a null part and for a part whose GetModel result is not a CPersModel.
const CPersModel* CPersModel::ModelOf(const CPersSub* part)
{
    return part ? dynamic_cast<const CPersModel*>(part->GetModel()) : nullptr;
}

CPersModelOwner* CPersModel::GetManufacturer() const
{
    return dynamic_cast<CPersModelOwner*>(GetParent());
}

// The position of this model within its manufacturer, or -1 when the parent is not a manufacturer.
int CPersModel::GetIndex() const
{
    const CPersModelOwner* manufacturer = GetManufacturer();
    return manufacturer ? manufacturer->IndexOfModel(this) : -1;
}

CPersMode* CPersModel::GetMode(int index) const
{
    return ItemAt(m_modes, index);
}

int CPersModel::IndexOfMode(const CPersMode* mode) const
{
    return IndexOfItem(m_modes, mode);
}

// Matching ignores case, so "Basic" finds a mode labelled "BASIC". AddMode and ReadXml rely on
// this to keep mode labels unique regardless of case.
CPersMode* CPersModel::FindMode(const std::string& label) const
{
    for (CPersMode* mode : m_modes)
    {
        if (IsSameNameIgnoringCase(mode->GetLabel(), label))
        {
            return mode;
        }
    }
    return nullptr;
}

// A label that matches no mode gives IndexOfMode a null pointer, which it looks up like any other
// value in the list.
int CPersModel::IndexOfModeLabel(const std::string& label) const
{
    return IndexOfMode(FindMode(label));
}

CPersChange* CPersModel::GetChange(int index) const
{
    return ItemAt(m_changes, index);
}

int CPersModel::IndexOfChange(const CPersChange* change) const
{
    return IndexOfItem(m_changes, change);
}

// An explicit class is returned as stored; fcUnknown triggers a fresh guess from the wheels on
// every call, so the guess follows later edits until a class is set.
FixtureClass CPersModel::GetFixtureClass() const
{
    return m_fixtureClass == fcUnknown ? GuessFixtureClass() : m_fixtureClass;
}

bool CPersModel::AnyModeHasWheel(UnitType type) const
{
    for (const CPersMode* mode : m_modes)
    {
        if (mode->FindWheel(type))
        {
            return true;
        }
    }
    return false;
}

// Checks run in a fixed priority. If the model has cells, the first cell decides: colour mix gives
// panel, a dimmer wheel gives dimmer, a shutter wheel gives switchpack. Otherwise skipToFog is
// set, which skips the barrel and position tests. Without cells, a position wheel on the model or
// any mode makes it a moving head: pan above 300 and tilt above 150 give a yoke type, spot if any
// gobo wheel exists and wash if not; smaller ranges give scanner. Fog, RGB mix, colour wheels,
// strobe, dimmer and shutter follow in that order.
FixtureClass CPersModel::GuessFixtureClass() const
{
    const bool hasPosition = FindWheel(utPosition) != nullptr;
    bool skipToFog = false;
    if (!m_subs.empty())
    {
        const CPersSub* first = m_subs.front();
        if (first->HasColourMix())
        {
            return fcPanel;
        }
        if (first->FindWheel(utDimmer))
        {
            return fcDimmer;
        }
        if (first->FindWheel(utShutter))
        {
            return fcSwitchpack;
        }
        skipToFog = true;
    }
    if (!skipToFog)
    {
        if (FindWheel(utBarrel))
        {
            return fcBarrel;
        }
        if (hasPosition || AnyModeHasWheel(utPosition))
        {
            if (m_anglePan > 300.0f && m_angleTilt > 150.0f)
            {
                bool hasGobo = CountWheels(ucGobo) > 0;
                for (const CPersMode* mode : m_modes)
                {
                    hasGobo = hasGobo || mode->CountWheels(ucGobo) > 0;
                }
                return hasGobo ? fcYokeSpot : fcYokeWash;
            }
            return fcScanner;
        }
    }
    if (FindWheel(utFog))
    {
        return fcFog;
    }
    for (const CPersMode* mode : m_modes)
    {
        if (mode->HasRgbMix())
        {
            return fcLed;
        }
    }
    if (HasRgbMix())
    {
        return fcLed;
    }
    if (HasCmyMix() || CountWheels(ucColourFix) > 0)
    {
        return fcColourChanger;
    }
    // A CMY wheel in a mode only sets the flag, while colour slots return at once. Both paths give
    // fcColourChanger, and the loop order does not change the result.
    bool colourChanger = false;
    for (const CPersMode* mode : m_modes)
    {
        if (mode->FindWheel(utColourCmy))
        {
            colourChanger = true;
        }
        else if (mode->CountColourSlots() > 0)
        {
            return fcColourChanger;
        }
    }
    if (colourChanger)
    {
        return fcColourChanger;
    }
    if (FindWheel(utStrobeLinear))
    {
        return fcStrobe;
    }
    if (FindWheel(utDimmer))
    {
        return fcDimmer;
    }
    if (FindWheel(utShutter))
    {
        return fcSwitchpack;
    }
    return fcUnknown;
}

// A non-empty alias always wins. Otherwise the effective class, which may be guessed, picks a
// generic stem, and classes not listed here fall back to "fixture".
std::string CPersModel::GetLabelStem() const
{
    if (!m_alias.empty())
    {
        return m_alias;
    }
    switch (GetFixtureClass())
    {
    case fcScanner:
        return "scanner";
    case fcYokeSpot:
    case fcYokeWash:
        return "yoke";
    case fcColourChanger:
        return "colour";
    case fcStrobe:
        return "strobe";
    case fcFog:
        return "fog";
    case fcDimmer:
        return "dimmer";
    case fcConventional:
        return "spot";
    case fcPanel:
        return "panel";
    case fcFan:
        return "fan";
    case fcBarrel:
        return "barrel";
    case fcFlower:
        return "flower";
    case fcSwitchpack:
        return "switch";
    default:
        return "fixture";
    }
}

// Compares labels character by character ignoring case. When one label is a prefix of the other,
// the shorter sorts first, so "spot" comes before "Spot 2" and "SPOT" is not less than "spot".
bool CPersModel::IsLabelLess(const CPersModel& other) const
{
    const std::string& a = m_label;
    const std::string& b = other.m_label;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
        {
            return ca < cb;
        }
    }
    return a.size() < b.size();
}

// An index outside the stored list yields 10.0f instead of failing, so callers may ask for entries
// that were never stored.
float CPersModel::GetExtraValue(int index) const
{
    return (index >= 0 && static_cast<size_t>(index) < m_extraValues.size()) ? m_extraValues[index] : 10.0f;
}

// The model's own cells always count; the mode's cells are added only when IsOwnMode accepts that
// mode.
uint32_t CPersModel::GetSubCount(const CPersMode* mode) const
{
    return GetCountSub() + (IsOwnMode(mode) ? mode->GetCountSub() : 0);
}

// Model cells come first and the mode's cells continue the numbering. With 3 model cells and 2
// mode cells, index 2 is the model's last cell, index 4 is the mode's cell 1, and index 5 returns
// null.
CPersSub* CPersModel::GetSub(const CPersMode* mode, int index) const
{
    if (index < 0)
    {
        return nullptr;
    }
    if (static_cast<uint32_t>(index) < GetCountSub())
    {
        return CPersMode::GetSub(index);
    }
    return IsOwnMode(mode) ? mode->GetSub(index - static_cast<int>(GetCountSub())) : nullptr;
}

// The result is the largest footprint among the model itself, each of its cells and the given mode
// (if one is given), not their sum.
uint32_t CPersModel::GetFootprint(CPersMode* mode)
{
    uint32_t footprint = CPersSub::GetFootprint();
    for (CPersSub* sub : m_subs)
    {
        footprint = std::max(footprint, sub->GetFootprint());
    }
    if (mode)
    {
        footprint = std::max(footprint, mode->GetFootprint());
    }
    return footprint;
}

// Fallback chain: the mode's own non-zero width, then the model's non-zero width, then the cell
// count, then 1. A model with 8 cells and no widths set reports 8, and one with no cells reports
// 1, so the result is never zero.
uint32_t CPersModel::GetMatrixWidth(const CPersMode* mode) const
{
    if (IsOwnMode(mode) && mode->GetMatrixWidth() != 0)
    {
        return static_cast<uint32_t>(mode->GetMatrixWidth());
    }
    if (m_matrixWidth != 0)
    {
        return static_cast<uint32_t>(m_matrixWidth);
    }
    return GetCountSub() != 0 ? GetCountSub() : 1;
}

// Unlike the width, the mode's mapping is used even when it is zero, as long as IsOwnMode accepts
// the mode.
uint32_t CPersModel::GetMatrixMapping(const CPersMode* mode) const
{
    return static_cast<uint32_t>(IsOwnMode(mode) ? mode->GetMatrixMapping() : m_matrixMapping);
}

// Without alternative modes, the model's own footprint stands in. Otherwise the minimum starts at
// 513 and each mode can only lower it.
uint32_t CPersModel::GetSmallestModeFootprint()
{
    if (m_modes.empty())
    {
        return CPersSub::GetFootprint();
    }
    uint32_t smallest = 513;
    for (CPersMode* mode : m_modes)
    {
        smallest = std::min(smallest, mode->GetFootprint());
    }
    return smallest;
}

// Without alternative modes this returns the same value as GetSmallestModeFootprint, the model's
// own footprint.
uint32_t CPersModel::GetLargestModeFootprint()
{
    if (m_modes.empty())
    {
        return CPersSub::GetFootprint();
    }
    uint32_t largest = 0;
    for (CPersMode* mode : m_modes)
    {
        largest = std::max(largest, mode->GetFootprint());
    }
    return largest;
}

// True only for the seven classes listed, judged on the effective class, so a guessed class counts
// too.
bool CPersModel::HasClassFlag() const
{
    switch (GetFixtureClass())
    {
    case fcScanner:
    case fcYokeSpot:
    case fcColourChanger:
    case fcConventional:
    case fcYokeWash:
    case fcBarrel:
    case fcFlower:
        return true;
    default:
        return false;
    }
}

// Setting the same alias is a no-op. A silent change only invalidates; otherwise NOTIFY_ALIAS is
// posted before the modified flag is raised.
void CPersModel::SetAlias(const std::string& alias, bool silent)
{
    if (alias == m_alias)
    {
        return;
    }
    m_alias = alias;
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyChange(NOTIFY_ALIAS);
    SetModified(true);
}

// Unlike the other setters this has no silent form, so each real change notifies and marks the
// model modified.
void CPersModel::SetFixtureClass(FixtureClass fixtureClass)
{
    if (fixtureClass == m_fixtureClass)
    {
        return;
    }
    m_fixtureClass = fixtureClass;
    NotifyChange(kNotifyFixtureClass);
    SetModified(true);
}

// Zero and non-finite angles are dropped without any message, the same rule ReadAngle applies to
// file input.
void CPersModel::SetAnglePan(float angle)
{
    if (angle == m_anglePan || !IsUsableAngle(angle))
    {
        return;
    }
    m_anglePan = angle;
    NotifyChange(NOTIFY_ANGLE);
    SetModified(true);
}

void CPersModel::SetAngleTilt(float angle)
{
    if (angle == m_angleTilt || !IsUsableAngle(angle))
    {
        return;
    }
    m_angleTilt = angle;
    NotifyChange(NOTIFY_ANGLE);
    SetModified(true);
}

// The label is made unique using the case-insensitive FindMode, so adding "Basic" next to "BASIC"
// gets a different name. The channel set is marked stale even when the call is silent.
CPersMode* CPersModel::AddMode(const std::string& label, int position, bool silent)
{
    const std::string unique =
        MakeUniqueNameWith([this](const std::string& name) { return FindMode(name) != nullptr; }, label, "");
    CPersMode* mode = new CPersMode(this, m_colourManager, m_goboManager, unique, TCmdClass::PersMode);
    InsertItemAt(m_modes, mode, position);
    MarkChannelsStale();
    if (silent)
    {
        Invalidate();
    }
    else
    {
        NotifyChange(NOTIFY_LIST_MODE);
        SetModified(true);
    }
    return mode;
}

// A null pointer or a mode that does not belong to this model is ignored. Users of the model are
// released before the mode leaves the list and refreshed after it is gone.
void CPersModel::RemoveMode(CPersMode* mode, bool silent)
{
    if (!mode || std::find(m_modes.begin(), m_modes.end(), mode) == m_modes.end())
    {
        return;
    }
    ReleaseUsers();
    RemoveItem(m_modes, mode, true);
    RefreshUsers();
    MarkChannelsStale();
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyChange(NOTIFY_LIST_MODE);
    SetModified(true);
}

// Nothing is notified or marked unless MoveItemBy reports that the mode actually moved.
void CPersModel::MoveMode(CPersMode* mode, int places)
{
    if (MoveItemBy(m_modes, mode, places))
    {
        SetModified(true);
        NotifyChange(NOTIFY_LIST_MODE);
    }
}

// The timestamp comes from the shared clock at the moment of the call. Callers that copy an
// existing entry, such as Assign, overwrite the date and time afterwards.
CPersChange* CPersModel::AddChange(const std::string& username, const std::string& notes, int position,
                                   bool silent)
{
    CDate date;
    CTimeValue time;
    Clock()(date, time);
    CPersChange* change = new CPersChange(this, username, notes, date.GetDayNumber(), time);
    InsertItemAt(m_changes, change, position);
    if (silent)
    {
        Invalidate();
    }
    else
    {
        NotifyChange(kNotifyChangeLog);
        SetModified(true);
    }
    return change;
}

// When RemoveItem finds nothing to remove, the call ends with no invalidation and no notification.
void CPersModel::RemoveChange(CPersChange* change, bool silent)
{
    if (!RemoveItem(m_changes, change, true))
    {
        return;
    }
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyChange(kNotifyChangeLog);
    SetModified(true);
}

// Modes and changes are rebuilt with silent adds, so copying raises no per-item notifications.
// Change entries are stamped by the clock first and then have their original date and time
// restored. The mode base, which holds the cells, wheels and label, is copied last.
void CPersModel::Assign(const CPersModel& other)
{
    m_fixtureClass = other.m_fixtureClass;
    m_alias = other.m_alias;
    m_extraValues = other.m_extraValues;
    m_anglePan = other.m_anglePan;
    m_angleTilt = other.m_angleTilt;
    DeleteModes();
    for (const CPersMode* otherMode : other.m_modes)
    {
        AddMode(otherMode->GetLabel(), -1, true)->Assign(*otherMode);
    }
    DeleteChanges();
    for (const CPersChange* otherChange : other.m_changes)
    {
        CPersChange* change = AddChange(otherChange->GetUsername(), otherChange->GetNotes(), -1, true);
        change->SetDate(otherChange->GetDate(), false);
        change->SetTime(otherChange->GetTime(), false);
    }
    CPersMode::Assign(other);
}

// Returns how many path levels describe this model: 1 without a manufacturer, in which case no
// index is written, or 2 with the manufacturer index at level 0 and the model index at level 1.
int CPersModel::FillPath(CMacro& macro) const
{
    const CPersModelOwner* manufacturer = GetManufacturer();
    if (!manufacturer)
    {
        return 1;
    }
    macro.SetIndex(0, manufacturer->GetIndex());
    macro.SetIndex(1, GetIndex());
    return 2;
}

void CPersModel::MarkChannelsStale()
{
    m_channelSetStale = true;
}

// Cached state is invalidated even for a detached model, but the Notify macro is only posted when
// a manufacturer exists, so its path can be filled.
void CPersModel::NotifyChange(uint32_t code)
{
    Invalidate();
    if (!GetManufacturer())
    {
        return;
    }
    CMacro macro(TCmdClass::PersModel, TCmdCommand::Notify);
    FillPath(macro);
    macro.SetValue(CValue(code));
    CMacroList list;
    list.Add(macro);
    Post(list);
}

// Unlike NotifyChange, this sends through Notify without checking for a manufacturer, so the path
// may hold only one level.
void CPersModel::NotifyProperty(TCmdCommand command, const CValue& value)
{
    Invalidate();
    CMacro macro(GetClassId(), command);
    FillPath(macro);
    macro.SetValue(value);
    Notify(macro);
}

// m_modifiedReported ensures the owner is told only once per transition to modified: a second
// SetModified(true) finds the flag unchanged and already reported, so nothing is sent. Clearing
// the flag also clears modes, cells, wheels and changes, and is never reported upward.
void CPersModel::SetModified(bool modified)
{
    if (modified != m_modified)
    {
        m_modified = modified;
        m_modifiedReported = false;
    }
    if (!modified)
    {
        ClearModified(m_modes);
        ClearModified(m_subs);
        ClearModified(m_wheels);
        ClearModified(m_changes);
    }
    if (!m_modifiedReported)
    {
        m_modifiedReported = true;
        CPersModelOwner* manufacturer = GetManufacturer();
        if (m_modified && manufacturer)
        {
            manufacturer->SetModified(true);
        }
    }
}

// The mode base check covers the model's own state; modes and change entries are checked here on
// top of it.
bool CPersModel::IsModified() const
{
    if (CPersMode::IsModified())
    {
        return true;
    }
    if (AnyModified(m_modes))
    {
        return true;
    }
    if (AnyModified(m_changes))
    {
        return true;
    }
    return false;
}

// The index at level 2 selects the target mode, wheel, cell or change entry. An out-of-range index
// or an unlisted class id drops the macro without an answer.
void CPersModel::HandleMacro(const CMacro& macro)
{
    const int index = macro.GetIndex(2);
    switch (macro.GetClassId())
    {
    case TCmdClass::PersModel:
        HandleCommand(macro);
        break;
    case TCmdClass::PersMode:
    case TCmdClass::PersModeWheel:
    case TCmdClass::PersModeSlot:
    case TCmdClass::PersModeSub:
    case TCmdClass::PersModeSubWheel:
    case TCmdClass::PersModeSubSlot:
    case TCmdClass::PersModeRange:
    case TCmdClass::PersModeSubRange:
    case TCmdClass::PersModeSlotRange:
    case TCmdClass::PersModeSubSlotRange:
    case TCmdClass::PersModeSlotColour:
    case TCmdClass::PersModeSubSlotColour:
        if (CPersMode* mode = GetMode(index))
        {
            mode->HandleMacro(macro);
        }
        break;
    case TCmdClass::PersModelWheel:
    case TCmdClass::PersModelSlot:
    case TCmdClass::PersModelRange:
    case TCmdClass::PersModelSlotRange:
    case TCmdClass::PersModelSlotColour:
        if (CPersWheel* wheel = GetWheelByIndex(index))
        {
            wheel->HandleMacro(macro);
        }
        break;
    case TCmdClass::PersModelSub:
    case TCmdClass::PersModelSubWheel:
    case TCmdClass::PersModelSubSlot:
    case TCmdClass::PersModelSubRange:
    case TCmdClass::PersModelSubSlotRange:
    case TCmdClass::PersModelSubSlotColour:
        if (CPersSub* sub = CPersMode::GetSub(index))
        {
            sub->HandleMacro(macro);
        }
        break;
    case TCmdClass::PersChange:
        if (CPersChange* change = GetChange(index))
        {
            change->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

// Replies gather in answers and are posted together at the end. Commands that only change state
// add none, so PostAnswers receives an empty list for them.
void CPersModel::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    const CValue first = macro.GetValue();
    const CValue second = macro.GetSecondValue();
    const TCmdCommand command = macro.GetCommand();
    auto addInfo = [&answers, &macro](TCmdCommand infoCommand, const CValue& value)
    {
        CMacro answer(macro);
        answer.SetCommand(infoCommand);
        answer.SetValue(value);
        answers.Add(answer);
    };
    switch (command)
    {
    case TCmdCommand::ccGetCountChange:
        AddAnswer(answers, macro, CValue(GetCountChange()));
        break;
    case TCmdCommand::GetCountMode:
        AddAnswer(answers, macro, CValue(GetCountMode()));
        break;
    case TCmdCommand::GetCountSub:
        AddAnswer(answers, macro, CValue(GetCountSub()));
        break;
    case TCmdCommand::GetLabel:
        AddAnswer(answers, macro, CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
        SetLabel(first.GetString(), false);
        break;
    case TCmdCommand::AddSub:
    {
        // A count of 0 means one cell, and requests above kMaxSubsPerMessage are capped: 0 adds 1,
        // 600 adds 512.
        uint32_t count = first.GetUnsigned() == 0 ? 1 : first.GetUnsigned();
        count = count > kMaxSubsPerMessage ? kMaxSubsPerMessage : count;
        for (uint32_t i = 0; i < count; ++i)
        {
            // At the place the message names (level 2), as a mode places
            // its cells: an undo puts a removed cell back where it was.
            AddSub(TCmdClass::PersModelSub, macro.GetIndex(2), false);
        }
        break;
    }
    case TCmdCommand::ccRemoveSub:
        if (CPersSub* sub = CPersMode::GetSub(static_cast<int>(first.GetUnsigned())))
        {
            RemoveSub(sub, false);
        }
        break;
    case TCmdCommand::ccAddMode:
        AddMode(first.GetString(), macro.GetIndex(2), false);
        break;
    case TCmdCommand::ccRemoveMode:
        // A mode may be named by index or by label; a value of any other type is ignored.
        if (first.GetType() == vtUnsigned)
        {
            RemoveMode(GetMode(static_cast<int>(first.GetUnsigned())), false);
        }
        else if (first.GetType() == vtString)
        {
            RemoveMode(FindMode(first.GetString()), false);
        }
        break;
    case TCmdCommand::GetClass:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_fixtureClass)));
        break;
    case TCmdCommand::ccSetClass:
        SetFixtureClass(static_cast<FixtureClass>(first.GetUnsigned()));
        break;
    case TCmdCommand::ccGetAngle:
        AddAnswer(answers, macro, CValue(m_anglePan), CValue(m_angleTilt));
        break;
    case TCmdCommand::ccSetAngle:
        SetAnglePan(first.GetFloat());
        SetAngleTilt(second.GetFloat());
        break;
    case TCmdCommand::ccGetAlias:
        AddAnswer(answers, macro, CValue(m_alias));
        break;
    case TCmdCommand::ccSetAlias:
        SetAlias(first.GetString(), false);
        break;
    // Only non-empty lists, an explicit class and angles other than 180 pan and 90 tilt are
    // reported, so a receiver should treat anything missing as empty or unset.
    case TCmdCommand::ccGetInitialInfo:
        addInfo(TCmdCommand::GetLabel, CValue(m_label));
        if (!m_alias.empty())
        {
            addInfo(TCmdCommand::ccGetAlias, CValue(m_alias));
        }
        if (!m_modes.empty())
        {
            addInfo(TCmdCommand::GetCountMode, CValue(GetCountMode()));
        }
        if (!m_subs.empty())
        {
            addInfo(TCmdCommand::GetCountSub, CValue(GetCountSub()));
        }
        if (!m_wheels.empty())
        {
            addInfo(TCmdCommand::GetCountWheel, CValue(GetCountWheel()));
        }
        if (m_fixtureClass != fcUnknown)
        {
            addInfo(TCmdCommand::GetClass, CValue(static_cast<uint32_t>(m_fixtureClass)));
        }
        if (m_anglePan != 180.0f || m_angleTilt != 90.0f)
        {
            CMacro angles(macro);
            angles.SetCommand(TCmdCommand::ccGetAngle);
            angles.SetValue(CValue(m_anglePan));
            angles.SetSecondValue(CValue(m_angleTilt));
            answers.Add(angles);
        }
        break;
    case TCmdCommand::ccAddChange:
        AddChange(first.GetString(), second.GetString(), -1, false);
        break;
    case TCmdCommand::ccGetLoop:
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    case TCmdCommand::ccGetModified:
        AddAnswer(answers, macro, CValue(IsModified()));
        break;
    case TCmdCommand::ccGetMatrix:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_matrixMapping)),
                  CValue(static_cast<uint32_t>(m_matrixWidth)));
        break;
    case TCmdCommand::ccGetMatrixMapping:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_matrixMapping)));
        break;
    case TCmdCommand::ccGetMatrixWidth:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_matrixWidth)));
        break;
    default:
        // These commands are compared as plain values because they are not among the named cases.
        // A move takes the mode index from the second value and the number of places from the
        // first. Anything else goes to the wheel handler with the wheel index at level 2.
        if (command == kMoveMode)
        {
            if (CPersMode* mode = GetMode(TruncatedIndex(second)))
            {
                MoveMode(mode, TruncatedIndex(first));
            }
        }
        else if (command == kRemoveChange)
        {
            RemoveChange(GetChange(static_cast<int>(first.GetUnsigned())), false);
        }
        else if (command == kSetMatrixMapping)
        {
            SetMatrixMapping(first.GetUnsigned(), false);
        }
        else if (command == kSetMatrixWidth)
        {
            SetMatrixWidth(first.GetUnsigned(), false);
        }
        else
        {
            HandleWheelCommand(macro, answers, 2);
        }
        break;
    }
    PostAnswers(*this, answers);
}

// The fields are fed in a fixed order, so reordering these calls changes every digest even when
// the data is the same.
CDigest CPersModel::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    builder.AddString(m_alias);
    builder.AddFixtureClass(m_fixtureClass);
    builder.AddFloat(m_anglePan);
    builder.AddFloat(m_angleTilt);
    builder.AddDigests(m_modes);
    builder.AddDigests(m_subs);
    builder.AddDigests(m_wheels);
    builder.AddDigests(m_changes);
    return builder.GetDigest();
}

// The changelogs element is written even when the log is empty.
void CPersModel::WriteChangeLog(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    TiXmlElement changelogs("changelogs");
    for (const CPersChange* change : m_changes)
    {
        change->WriteXml(&changelogs);
    }
    element->InsertEndChild(changelogs);
}

// Class, alias and angles are written only when they differ from unknown, empty, 180 and 90.
// Children follow in a fixed order: change log, parts, cells, then one "mode" element per
// alternative mode.
void CPersModel::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("label", m_label);
    if (m_fixtureClass != fcUnknown)
    {
        element->SetAttribute("class", GetFixtureClassName(m_fixtureClass));
    }
    if (!m_alias.empty())
    {
        element->SetAttribute("alias", m_alias);
    }
    if (m_anglePan != 180.0f)
    {
        element->SetAttribute("angle_pan", FormatAngle(m_anglePan));
    }
    if (m_angleTilt != 90.0f)
    {
        element->SetAttribute("angle_tilt", FormatAngle(m_angleTilt));
    }
    WriteMatrixAttributes(element);
    WriteChangeLog(element);
    WriteParts(element);
    WriteSubs(element);
    for (CPersMode* mode : m_modes)
    {
        TiXmlElement child("mode");
        mode->WriteXml(&child);
        element->InsertEndChild(child);
    }
}

// A missing label resets the label to empty. A missing alias, angle or class keeps the current
// value.
void CPersModel::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    const char* label = element->Attribute("label");
    m_label = label ? label : "";
    if (const char* alias = element->Attribute("alias"))
    {
        m_alias = alias;
    }
    ReadAngle(element, "angle_pan", m_anglePan);
    ReadAngle(element, "angle_tilt", m_angleTilt);
    if (const char* classText = element->Attribute("class"))
    {
        const FixtureClass fixtureClass = ParseFixtureClass(classText);
        if (fixtureClass != fcUnknown)
        {
            m_fixtureClass = fixtureClass;
        }
        else
        {
            // An unrecognised class name is logged and the previous class is kept.
            LogMessage(kLogSource, std::string("ERROR: Invalide class \"") + classText + "\".");
        }
    }
    ReadModeAttributes(element);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string& name = child->ValueStr();
        if (name == "changelogs")
        {
            // Each entry is appended before it is read, so a malformed entry still occupies a slot
            // in the log.
            for (const TiXmlElement* entry = child->FirstChildElement(); entry;
                 entry = entry->NextSiblingElement())
            {
                CPersChange* change = new CPersChange(this);
                m_changes.push_back(change);
                change->ReadXml(entry);
            }
        }
        else if (name == "mode")
        {
            const char* modeLabel = child->Attribute("label");
            const std::string text = modeLabel ? modeLabel : "";
            // A label that matches an existing mode, ignoring case, is logged and the whole mode
            // element is skipped instead of being renamed.
            if (FindMode(text))
            {
                LogMessage(kLogSource, "ERROR: Mode \"" + text + "\" already exists.");
            }
            else
            {
                AddMode(text, -1, true)->ReadXml(child);
            }
        }
        else if (name == "sub")
        {
            AddSub(TCmdClass::PersModelSub, -1, true)->ReadXml(child);
        }
        else if (name == "part")
        {
            ReadPart(child);
        }
    }
    // Wheels are linked only after every part, cell and mode has been read, so that links can
    // refer to any of them.
    LinkWheels();
    Invalidate();
}
