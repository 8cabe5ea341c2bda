/*
 * Keeps the programmer's per-fixture streams of attribute values and the mode buttons and pages
 * that steer how input reaches them. Values come from wheel touches on the selected fixtures, from
 * direct value messages, or from a whole-selection value. Each one creates a stream on first use
 * and then a change inside it. Advance, called every tick, reapplies the streams' values, drops
 * emptied streams and times the release-button hold. Flag and button setters notify only on a real
 * change, so the interface's mirrors follow them one step at a time. HandleMacro routes messages
 * to the programmer itself or to one of its streams by index.
 */
#include "engine/playback/Programmer.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/cues/StackListManager.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"
#include "engine/personality/UnitDefaults.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/ProgrammerChange.h"
#include "engine/playback/ProgrammerStream.h"
#include "engine/playback/SelectionFixture.h"
#include "util/Colour16.h"
#include "util/Coordinate.h"
#include "util/Frame.h"
#include "util/Log.h"

#include <cmath>

namespace
{
// What the programmer tells the interface about its flags.
const uint32_t kNotifyPage = 171;
const uint32_t kNotifyFine = 199;
const uint32_t kNotifyStackButton = 304;
const uint32_t kNotifyRecordButton = 305;
const uint32_t kNotifyReleaseButton = 306;
const uint32_t kNotifyLoadButton = 307;
const uint32_t kNotifyClearButton = 308;
const uint32_t kNotifyDeleteButton = 309;
const uint32_t kNotifyStackMode = 310;
const uint32_t kNotifyRecordMode = 311;
const uint32_t kNotifyReleaseMode = 312;
const uint32_t kNotifyLoadMode = 313;
const uint32_t kNotifyHoldsValues = 314;
const uint32_t kNotifyDeleteMode = 315;

// Commands of the programmer screen that have no name in the command table.
const TCmdCommand kSetButtonLoad = static_cast<TCmdCommand>(360);
const TCmdCommand kSetButtonDelete = static_cast<TCmdCommand>(361);
const TCmdCommand kSetButtonStack = static_cast<TCmdCommand>(364);
const TCmdCommand kSetPage = static_cast<TCmdCommand>(366);
const TCmdCommand kGetFine = static_cast<TCmdCommand>(367);
const TCmdCommand kSetFine = static_cast<TCmdCommand>(368);
const TCmdCommand kRemoveAttributeSelection = static_cast<TCmdCommand>(455);
const TCmdCommand kSetDeleteMode = static_cast<TCmdCommand>(456);

// Holding the release button this long releases every playback.
const float kReleaseHoldSeconds = 1.0f;
// Forty ticks of 0.025 s do not add up to exactly one second in floats;
// the hold ends on the tick that completes it.
const float kReleaseHoldTolerance = 1e-4f;

// One wheel step moves a level by a hundredth, a fine step by a fifth of that.
const float kWheelStep = 0.01f;
const float kFineDivisor = 5.0f;
// Pushing this wheel on the position page toggles fine mode; see ApplyWheel.
const uint32_t kFineWheel = 3;

// Custom 1 to 8 have no names of their own.
constexpr UnitType Custom(uint32_t number)
{
    // Relies on the custom kinds following utCustom1 in order: Custom(1) is utCustom1 and
    // Custom(8) is seven kinds past it.
    return static_cast<UnitType>(utCustom1 + number - 1);
}

const std::vector<UnitType>& PageKinds(uint32_t page)
{
    static const std::vector<UnitType> pages[CProgrammer::kPageCount + 1] = {
        {utDimmer, utIntensityFx, utShutter, utIris, utIrisFx, utFocus, utZoom, utFrost, utStrobeLinear,
         utStrobePulse, utStrobeRandom},
        {utPosition, utShape},
        {utColourRgb, utColourMixFx, utColourCmy},
        {utColour1, utColour2, utColour3, utColour1Scroll, utColour2Scroll, utColour3Scroll, utColour1Random,
         utColour2Random},
        {utGobo1, utGobo1Rotation, utGobo2, utGobo2Rotation, utGobo3, utGobo3Rotation, utGoboScroll,
         utGoboIndex, utGoboShake},
        {Custom(1), Custom(2), Custom(3), Custom(4), Custom(5), Custom(6), Custom(7), Custom(8)},
        {utPrism, utPrismScroll, utPrismRotation, utPrismIndex, utLampOn, utLampOff, utReset, utFog, utLad,
         utStandAlone, utDisplay, utBarrel, utMacro},
        {utFrame},
        {},
    };
    // Any page at or past kPageCount gets the empty list at the end, so a removal for a bad page
    // does nothing.
    return pages[page < CProgrammer::kPageCount ? page : CProgrammer::kPageCount];
}

// The attribute kind each wheel drives on each page. A utParked entry, such as wheel 3 on the
// position page, makes that wheel set no value.
const UnitType kWheelKinds[CProgrammer::kPageCount][CProgrammer::kWheelCount] = {
    {utDimmer, utIris, utFocus, utZoom},
    {utPosition, utPosition, utSpeed, utParked},
    {utColourRgb, utColourRgb, utColourRgb, utColourRgb},
    {utColour1, utColour1Scroll, utColour1Random, utColour2},
    {utGobo1, utGoboScroll, utGoboShake, utGobo1Rotation},
    {Custom(1), Custom(2), Custom(3), Custom(4)},
    {utPrism, utPrismScroll, utPrismRotation, utPrismIndex},
    {utFrame, utFrame, utFrame, utFrame},
};

// An attribute kind taken from a message: anything past the last kind is
// no kind at all.
UnitType KindFromMessage(uint32_t kind)
{
    // utParked doubles as "no kind"; every caller here stops when it gets it.
    return kind < utParked ? static_cast<UnitType>(kind) : utParked;
}

// Clamps a level; a level that is not a number takes the lower bound.
float ClampLevel(float value, float low, float high)
{
    // Written as a negated comparison so that NaN fails it: ClampLevel(NaN, -1, 1) gives -1.
    if (!(value >= low))
    {
        return low;
    }
    return value > high ? high : value;
}

enum class TWheelRule
{
    Plain,
    Rotation,
    Position,
    ColourRgb,
    SlotByValue,
    SlotByIndex,
    Frame
};

// Kinds without a case of their own are plain levels in 0..1.
TWheelRule WheelRule(UnitType kind)
{
    switch (kind)
    {
    case utPosition:
        return TWheelRule::Position;
    case utColourRgb:
        return TWheelRule::ColourRgb;
    case utColour1:
    case utColour2:
    case utPrism:
        return TWheelRule::SlotByValue;
    case utGobo1:
        return TWheelRule::SlotByIndex;
    case utGobo1Rotation:
    case utPrismRotation:
        return TWheelRule::Rotation;
    case utFrame:
        return TWheelRule::Frame;
    default:
        return TWheelRule::Plain;
    }
}

float GetBlade(const CFrame& frame, uint32_t wheel)
{
    // Wheels 0 to 3 map to blades 1A, 1B, 2A and 2B; any higher wheel also lands on 2B.
    switch (wheel)
    {
    case 0:
        return frame.GetBlade1A();
    case 1:
        return frame.GetBlade1B();
    case 2:
        return frame.GetBlade2A();
    default:
        return frame.GetBlade2B();
    }
}

void SetBlade(CFrame& frame, uint32_t wheel, float level)
{
    switch (wheel)
    {
    case 0:
        frame.SetBlade1A(level);
        break;
    case 1:
        frame.SetBlade1B(level);
        break;
    case 2:
        frame.SetBlade2A(level);
        break;
    default:
        frame.SetBlade2B(level);
        break;
    }
}

// The slot a wheel level points at: the level (0..1) spread over the slots.
uint32_t SlotOfLevel(uint32_t count, float level)
{
    // Needs a count of at least one, since count - 1 would wrap for zero; callers check this
    // first. For example, with 5 slots and level 0.6, 4 * 0.6 = 2.4 truncates to slot 2.
    return static_cast<uint32_t>(static_cast<float>(count - 1) * ClampLevel(level, 0.0f, 1.0f));
}
} // namespace

CProgrammer::CProgrammer(CEngineServices* engine)
    : CEnginePart(engine, TCmdClass::Programmer), m_engine(engine)
{
}

CProgrammer::~CProgrammer()
{
    // The release is announced while the streams still exist.
    Notify(NOTIFY_RELEASE);
    DestroyStreams();
}

void CProgrammer::Bind()
{
    // Without an engine the manager pointers keep whatever they held.
    if (!m_engine)
    {
        return;
    }
    m_fixtureManager = m_engine->GetFixtureManager();
    m_playbackManager = m_engine->GetPlaybackManager();
    m_stackListManager = m_engine->GetStackListManager();
    m_cueListManager = m_engine->GetCueListManager();
    m_groupManager = m_engine->GetGroupManager();
    m_selection = m_engine->GetSelectionFixture();
}

void CProgrammer::Unbind()
{
    // Streams go before the managers they may use.
    DestroyStreams();
    m_fixtureManager = nullptr;
    m_playbackManager = nullptr;
    m_stackListManager = nullptr;
    m_cueListManager = nullptr;
    m_groupManager = nullptr;
    m_selection = nullptr;
}

void CProgrammer::DestroyStreams()
{
    std::vector<std::unique_ptr<CProgrammerStream>> doomed;
    // m_streams is already empty before any stream is destroyed, so anything that runs during
    // destruction sees no streams.
    doomed.swap(m_streams);
    while (!doomed.empty())
    {
        // Destroys the streams one at a time from the last.
        doomed.pop_back();
    }
}

void CProgrammer::Advance(float seconds)
{
    // A notification below may run actions that change the streams, so the
    // index is checked against the list on every step.
    for (size_t i = m_streams.size(); i-- > 0;)
    {
        if (i >= m_streams.size())
        {
            continue;
        }
        CProgrammerStream* stream = m_streams[i].get();
        // An emptied stream is removed and the list change is notified; every other stream pushes
        // its values out again on each tick.
        if (stream->IsEmptied())
        {
            RemoveStream(stream, false);
        }
        else
        {
            stream->ReapplyValues();
        }
    }
    // The timer only runs while the button is held and a hold is still pending.
    if (m_releaseButton && m_releaseHoldTimer > 0.0f)
    {
        m_releaseHoldTimer -= seconds;
        // For example, 40 ticks of 0.025 s may leave a tiny positive remainder instead of zero;
        // the tolerance lets that 40th tick end the hold.
        if (m_releaseHoldTimer <= kReleaseHoldTolerance)
        {
            m_releaseHoldTimer = 0.0f;
            // Once the hold fires, the button counts as up.
            m_releaseButton = false;
            // The button's mirror follows it up like any other change.
            Notify(kNotifyReleaseButton);
            if (m_playbackManager)
            {
                m_playbackManager->ReleaseAll();
            }
            // Marks that the hold already acted, so this press does not also toggle release mode.
            m_releaseHoldConsumed = true;
        }
    }
}

// ---------------------------------------------------------------------------
// Streams

unsigned int CProgrammer::GetCountStream() const
{
    return static_cast<unsigned int>(m_streams.size());
}

CProgrammerStream* CProgrammer::GetStream(int index) const
{
    // Negative and past-the-end indices give no stream.
    if (index < 0 || index >= static_cast<int>(m_streams.size()))
    {
        return nullptr;
    }
    return m_streams[static_cast<size_t>(index)].get();
}

CProgrammerStream* CProgrammer::FindStreamBySub(const CFixtureSub* sub) const
{
    return GetStream(IndexOfStreamBySub(sub));
}

int CProgrammer::IndexOfStreamBySub(const CFixtureSub* sub) const
{
    for (size_t i = 0; i < m_streams.size(); ++i)
    {
        // The first stream of the sub wins; SetSubValue and WheelChange create at most one stream
        // per sub.
        if (m_streams[i]->GetFixtureSub() == sub)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CProgrammer::IndexOfStream(const CProgrammerStream* stream) const
{
    for (size_t i = 0; i < m_streams.size(); ++i)
    {
        if (m_streams[i].get() == stream)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CProgrammerStream* CProgrammer::AddStream(CFixtureSub* sub)
{
    m_streams.emplace_back(new CProgrammerStream(this, sub));
    CProgrammerStream* stream = m_streams.back().get();
    // A stream without a sub is still added, but no Add notification names it.
    if (sub)
    {
        NotifyMacro(TCmdCommand::Add, CValue(sub->GetName()));
    }
    // The count itself is only sent on removal; additions update the holds-values flag and the
    // list.
    PublishStreamCount(false);
    return stream;
}

void CProgrammer::RemoveStream(CProgrammerStream* stream, bool silent)
{
    const int index = IndexOfStream(stream);
    // A stream not in the list, including a null pointer, is ignored.
    if (index < 0)
    {
        return;
    }
    // The stream leaves the list before it is destroyed, so its destructor runs with the list
    // already without it.
    std::unique_ptr<CProgrammerStream> doomed = std::move(m_streams[static_cast<size_t>(index)]);
    m_streams.erase(m_streams.begin() + index);
    doomed.reset();
    // Batch removals pass silent and publish once at the end.
    if (!silent)
    {
        PublishStreamCount(true);
    }
}

void CProgrammer::PublishStreamCount(bool withCount)
{
    if (withCount)
    {
        NotifyMacro(TCmdCommand::GetCount, CValue(GetCountStream()));
    }
    // The holds-values flag always follows whether any stream is left.
    SetHoldsValues(!m_streams.empty());
    Notify(NOTIFY_LIST);
}

void CProgrammer::RemoveFixture(CFixtureSub* fixture)
{
    // Walks backwards and rechecks the bound, because each removal notifies and may change the
    // list. A null fixture removes every stream.
    for (size_t i = m_streams.size(); i-- > 0;)
    {
        if (i < m_streams.size() && (!fixture || m_streams[i]->GetFixtureSub() == fixture))
        {
            RemoveStream(m_streams[i].get(), false);
        }
    }
}

void CProgrammer::RefreshFixture(const CFixtureSub* fixture)
{
    // A null fixture or one without a stream does nothing.
    if (CProgrammerStream* stream = fixture ? FindStreamBySub(fixture) : nullptr)
    {
        stream->Notify(NOTIFY_FIXTURE);
    }
}

void CProgrammer::ClearAll()
{
    // Clearing an empty programmer sends no notifications.
    if (m_streams.empty())
    {
        return;
    }
    DestroyStreams();
    PublishStreamCount(true);
}

void CProgrammer::Clear()
{
    ClearAll();
}

void CProgrammer::ClearSelected()
{
    bool removed = false;
    // Removes silently and publishes once, and only when something was actually removed.
    for (CFixtureSub* sub : GetSelectedSubs())
    {
        if (CProgrammerStream* stream = FindStreamBySub(sub))
        {
            RemoveStream(stream, true);
            removed = true;
        }
    }
    if (removed)
    {
        PublishStreamCount(true);
    }
}

bool CProgrammer::HasValuesFor(const std::vector<CFixtureSub*>& subs) const
{
    for (const CFixtureSub* sub : subs)
    {
        // Null entries are skipped.
        if (sub && FindStreamBySub(sub))
        {
            return true;
        }
    }
    return false;
}

std::vector<CFixtureSub*> CProgrammer::GetSelectedSubs() const
{
    return m_selection ? m_selection->GetFixtureSubs() : std::vector<CFixtureSub*>();
}

// ---------------------------------------------------------------------------
// Values

void CProgrammer::SetSubValue(CFixtureSub* sub, UnitType unitType, const CValue& value)
{
    // Null subs, kinds at or past utParked and kinds the sub does not support are dropped
    // silently.
    if (!sub || unitType >= utParked || !sub->Supports(unitType))
    {
        return;
    }
    CProgrammerStream* stream = FindStreamBySub(sub);
    if (!stream)
    {
        // The first value for a sub creates its stream.
        stream = AddStream(sub);
    }
    stream->SetChangeValue(unitType, value);
}

void CProgrammer::SetSelectionValue(UnitType unitType, const CValue& value)
{
    // Delete mode is one-shot: the next value removes that kind from the selection, and the mode
    // ends.
    if (m_deleteMode)
    {
        RemoveKindFromSelection(unitType);
        SetDeleteMode(false);
        return;
    }
    for (CFixtureSub* sub : GetSelectedSubs())
    {
        SetSubValue(sub, unitType, value);
    }
}

void CProgrammer::RemoveKindFromSelection(UnitType unitType)
{
    for (CFixtureSub* sub : GetSelectedSubs())
    {
        if (CProgrammerStream* stream = FindStreamBySub(sub))
        {
            stream->RemoveChange(unitType);
        }
    }
}

void CProgrammer::RemovePageFromSelection(uint32_t page)
{
    for (UnitType kind : PageKinds(page))
    {
        RemoveKindFromSelection(kind);
    }
}

void CProgrammer::Flip()
{
    for (CFixtureSub* sub : GetSelectedSubs())
    {
        CProgrammerStream* stream = FindStreamBySub(sub);
        // Only selected subs that already hold a position are flipped.
        if (CProgrammerChange* change = stream ? stream->FindChange(utPosition) : nullptr)
        {
            change->SetValue(CValue(sub->GetFlippedPosition(change->GetValue().GetCoordinate())));
        }
    }
}

// ---------------------------------------------------------------------------
// Modes and flags

bool CProgrammer::IsRecordMode() const
{
    return m_recordMode;
}

bool CProgrammer::IsLoadMode() const
{
    return m_loadMode;
}

bool CProgrammer::IsDeleteMode() const
{
    return m_deleteMode;
}

bool CProgrammer::IsStackMode() const
{
    return m_stackMode;
}

bool CProgrammer::IsReleaseMode() const
{
    return m_releaseMode.load();
}

void CProgrammer::SetFlag(bool& flag, bool on, uint32_t code)
{
    // Notifies only on a real change; setting the same state again is silent.
    if (flag == on)
    {
        return;
    }
    flag = on;
    Notify(code);
}

void CProgrammer::SetRecordMode(bool on)
{
    SetFlag(m_recordMode, on, kNotifyRecordMode);
}

void CProgrammer::SetLoadMode(bool on)
{
    SetFlag(m_loadMode, on, kNotifyLoadMode);
}

void CProgrammer::SetDeleteMode(bool on)
{
    SetFlag(m_deleteMode, on, kNotifyDeleteMode);
}

void CProgrammer::SetStackMode(bool on)
{
    SetFlag(m_stackMode, on, kNotifyStackMode);
}

void CProgrammer::SetReleaseMode(bool on)
{
    // The flag is atomic, so other threads can read it through IsReleaseMode.
    if (m_releaseMode.load() == on)
    {
        return;
    }
    m_releaseMode.store(on);
    Notify(kNotifyReleaseMode);
}

void CProgrammer::SetHoldsValues(bool holds)
{
    SetFlag(m_holdsValues, holds, kNotifyHoldsValues);
}

void CProgrammer::SetFine(bool fine)
{
    SetFlag(m_fine, fine, kNotifyFine);
}

// ---------------------------------------------------------------------------
// Buttons

void CProgrammer::SetRecordButton(bool pressed)
{
    if (pressed == m_recordButton)
    {
        return;
    }
    m_recordButton = pressed;
    Notify(kNotifyRecordButton);
    // Each press toggles record mode; a release leaves it as it is.
    if (pressed)
    {
        SetRecordMode(!m_recordMode);
    }
    // Stack mode stays: recording then stores the gathered stack.
    SetReleaseMode(false);
    // Release, delete and load modes are cleared on both press and release.
    SetDeleteMode(false);
    SetLoadMode(false);
}

void CProgrammer::SetLoadButton(bool pressed)
{
    if (pressed == m_loadButton)
    {
        return;
    }
    m_loadButton = pressed;
    // Each press toggles load mode; load mode ends every other mode, stack included.
    if (pressed)
    {
        SetLoadMode(!m_loadMode);
    }
    SetStackMode(false);
    SetReleaseMode(false);
    SetRecordMode(false);
    SetDeleteMode(false);
    Notify(kNotifyLoadButton);
}

void CProgrammer::SetDeleteButton(bool pressed)
{
    if (pressed == m_deleteButton)
    {
        return;
    }
    m_deleteButton = pressed;
    // Each press toggles delete mode; record and load modes are cleared, and stack and release
    // modes stay.
    if (pressed)
    {
        SetDeleteMode(!m_deleteMode);
    }
    SetRecordMode(false);
    SetLoadMode(false);
    Notify(kNotifyDeleteButton);
}

void CProgrammer::SetStackButton(bool pressed)
{
    if (pressed == m_stackButton)
    {
        return;
    }
    m_stackButton = pressed;
    if (pressed)
    {
        // Leaving stack mode starts the cue lists it gathered, together.
        if (m_stackMode && m_stackListManager)
        {
            m_stackListManager->FireStackBuffer();
        }
        SetStackMode(!m_stackMode);
    }
    SetReleaseMode(false);
    SetLoadMode(false);
    SetDeleteMode(false);
    Notify(kNotifyStackButton);
}

void CProgrammer::SetReleaseButton(bool pressed)
{
    if (pressed == m_releaseButton)
    {
        return;
    }
    m_releaseButton = pressed;
    if (pressed)
    {
        // A press only arms the hold timer; the effect comes from Advance or from the release.
        m_releaseHoldTimer = kReleaseHoldSeconds;
    }
    else if (!m_releaseHoldConsumed)
    {
        SetReleaseMode(!m_releaseMode.load());
    }
    SetStackMode(false);
    SetLoadMode(false);
    SetRecordMode(false);
    SetDeleteMode(false);
    // Reset on every edge, so the next press starts fresh.
    m_releaseHoldConsumed = false;
    Notify(kNotifyReleaseButton);
}

void CProgrammer::SetClearButton(bool pressed)
{
    if (pressed == m_clearButton)
    {
        return;
    }
    m_clearButton = pressed;
    // Clearing acts on release: only the selection's values when any selected sub holds some,
    // otherwise everything.
    if (!pressed)
    {
        if (HasValuesFor(GetSelectedSubs()))
        {
            ClearSelected();
        }
        else
        {
            ClearAll();
        }
    }
    Notify(kNotifyClearButton);
}

// ---------------------------------------------------------------------------
// Pages

const std::vector<UnitType>& CProgrammer::GetPageKinds(uint32_t page)
{
    return PageKinds(page);
}

void CProgrammer::SetPage(uint32_t page)
{
    // Wraps the page first, so page kPageCount + 1 becomes page 1. In delete mode, the wrapped
    // page is emptied on the selection instead of being shown.
    page %= kPageCount;
    if (m_deleteMode)
    {
        RemovePageFromSelection(page);
        SetDeleteMode(false);
        return;
    }
    if (page != m_page)
    {
        m_page = page;
        Notify(kNotifyPage);
    }
}

void CProgrammer::NextPage()
{
    // Unlike SetPage, this always notifies and ignores delete mode.
    m_page = (m_page + 1) % kPageCount;
    Notify(kNotifyPage);
}

void CProgrammer::PreviousPage()
{
    // Adding kPageCount before subtracting keeps the unsigned value from wrapping, so page 0 goes
    // to the last page.
    m_page = (m_page + kPageCount - 1) % kPageCount;
    Notify(kNotifyPage);
}

// ---------------------------------------------------------------------------
// Wheels

UnitType CProgrammer::GetWheelUnitType(uint32_t wheel) const
{
    // An out-of-range wheel or page gives utParked, which ApplyWheel treats as no kind.
    if (wheel >= kWheelCount || m_page >= kPageCount)
    {
        return utParked;
    }
    return kWheelKinds[m_page][wheel];
}

void CProgrammer::SetWheelValue(uint32_t wheel, float value)
{
    // NaN is logged and dropped, while other out-of-range levels are clamped to 0..1.
    if (std::isnan(value))
    {
        LogMessage("Programmer", "Wheel level is not a number; ignored");
        return;
    }
    ApplyWheel(wheel, WheelAction::Level, ClampLevel(value, 0.0f, 1.0f), 0);
}

void CProgrammer::StepWheel(uint32_t wheel, int32_t steps)
{
    ApplyWheel(wheel, WheelAction::Step, 0.0f, steps);
}

void CProgrammer::PushWheel(uint32_t wheel)
{
    ApplyWheel(wheel, WheelAction::Push, 0.0f, 0);
}

CProgrammerChange* CProgrammer::WheelChange(CFixtureSub* sub, UnitType unitType)
{
    // A wheel touch on a sub without a stream creates one.
    CProgrammerStream* stream = FindStreamBySub(sub);
    if (!stream)
    {
        stream = AddStream(sub);
    }
    if (CProgrammerChange* change = stream->FindChange(unitType))
    {
        return change;
    }
    // A new change starts from the fixture class's default for that kind, so the first step moves
    // from the default and not from zero.
    CValue start;
    GetDefaultUnitValue(sub->GetPersRef().GetFixtureClass(), unitType, start);
    return stream->SetChangeValue(unitType, start);
}

void CProgrammer::ApplyWheel(uint32_t wheel, WheelAction action, float level, int32_t steps)
{
    const UnitType kind = GetWheelUnitType(wheel);
    // With no kind no values change, but a push can still toggle fine mode below.
    if (kind != utParked)
    {
        // Steps become a level delta. For example, 3 steps give 0.03, or 0.006 in fine mode.
        SWheelTouch touch{wheel, action, level, kWheelStep * static_cast<float>(steps)};
        if (m_fine)
        {
            touch.delta /= kFineDivisor;
        }
        for (CFixtureSub* sub : GetSelectedSubs())
        {
            // Selected subs that cannot take the kind are skipped and get no stream.
            if (!sub || !sub->Supports(kind))
            {
                continue;
            }
            CProgrammerChange* change = WheelChange(sub, kind);
            CValue next;
            // The change is only overwritten when the rule produced a value.
            if (NextWheelValue(*sub, kind, touch, change->GetValue(), next))
            {
                change->SetValue(next);
            }
        }
    }
    // Runs after the values, so the push that toggles fine mode also resets wheel 3's kind, if
    // any, to its rest value.
    if (action == WheelAction::Push && m_page == agPosition && wheel == kFineWheel)
    {
        SetFine(!m_fine);
    }
}

bool CProgrammer::NextWheelValue(const CFixtureSub& sub, UnitType kind, const SWheelTouch& touch,
                                 const CValue& current, CValue& next)
{
    // The new level of a plain number: the touch's level, the current level
    // moved by the step, or the rest position of a push.
    const auto level = [&touch](float now, float low)
    {
        if (touch.action == WheelAction::Level)
        {
            return ClampLevel(touch.level, low, 1.0f);
        }
        if (touch.action == WheelAction::Step)
        {
            return ClampLevel(now + touch.delta, low, 1.0f);
        }
        // A push gives 0 whatever the lower bound: the rest position for levels, rotations and
        // position axes alike.
        return 0.0f;
    };
    switch (WheelRule(kind))
    {
    case TWheelRule::Plain:
        next = CValue(level(current.GetFloat(), 0.0f));
        return true;
    case TWheelRule::Rotation:
        next = CValue(level(current.GetFloat(), -1.0f));
        return true;
    case TWheelRule::Position:
    {
        // Wheel 0 pans, wheel 1 tilts; a level spreads over -1..1.
        CCoordinate coordinate = current.GetCoordinate();
        const float now = touch.wheel == 0 ? coordinate.GetX() : coordinate.GetY();
        // A level spreads over -1..1, so 0.75 gives 0.5. A step moves the current axis, first
        // clamped to -1..1.
        const float result = touch.action == WheelAction::Level ? 2.0f * touch.level - 1.0f
                                                                : level(ClampLevel(now, -1.0f, 1.0f), -1.0f);
        if (touch.wheel == 0)
        {
            coordinate.SetX(result);
        }
        else
        {
            coordinate.SetY(result);
        }
        next = CValue(coordinate);
        return true;
    }
    case TWheelRule::ColourRgb:
    {
        // Wheels 0 to 3 are the red, green, blue and cold-white channels.
        CColour16 colour = current.GetColourAt(0);
        const int channel = static_cast<int>(touch.wheel);
        // The 16-bit channel becomes a 0..1 level, so 32768 is about 0.5, and LevelToChannel
        // converts it back.
        const float now = static_cast<float>(colour.GetChannel(channel)) / 65535.0f;
        colour.SetChannel(channel, CColour16::LevelToChannel(level(now, 0.0f)));
        next = CValue(colour);
        return true;
    }
    case TWheelRule::Frame:
    {
        CFrame frame = current.GetFrame();
        // Only the blade of this wheel changes; the other three keep their levels.
        SetBlade(frame, touch.wheel, level(GetBlade(frame, touch.wheel), 0.0f));
        next = CValue(frame);
        return true;
    }
    case TWheelRule::SlotByIndex:
        return NextSlotByIndex(sub, kind, touch, current, next);
    case TWheelRule::SlotByValue:
        return NextSlotByValue(sub, kind, touch, current, next);
    }
    // Reached only by a rule without a case above.
    return false;
}

bool CProgrammer::NextSlotByIndex(const CFixtureSub& sub, UnitType kind, const SWheelTouch& touch,
                                  const CValue& current, CValue& next)
{
    // A push always selects index 0, even when the wheel has no slots.
    if (touch.action == WheelAction::Push)
    {
        next = CValue(0u);
        return true;
    }
    const CPersWheel* wheel = sub.FindWheel(kind);
    const uint32_t count = wheel ? wheel->GetCountSlot() : 0;
    // A sub without the wheel, or whose wheel has no slots, gets no value.
    if (count == 0)
    {
        return false;
    }
    if (touch.action == WheelAction::Level)
    {
        // A level picks a slot directly through SlotOfLevel.
        next = CValue(SlotOfLevel(count, touch.level));
        return true;
    }
    // One slot per call whatever the step; only its sign counts.
    const uint32_t now = current.GetUnsigned();
    // Upwards, stops at the last slot. Downwards, stops at 0 or at an index past the count. For
    // example, with 4 slots, index 3 cannot go up, and index 2 going down gives 1.
    if (touch.delta > 0.0f ? now >= count - 1 : (now == 0 || now > count))
    {
        return false;
    }
    next = CValue(touch.delta > 0.0f ? now + 1 : now - 1);
    return true;
}

bool CProgrammer::NextSlotByValue(const CFixtureSub& sub, UnitType kind, const SWheelTouch& touch,
                                  const CValue& current, CValue& next)
{
    // A prism push sets the value 0 without looking at the wheel.
    if (touch.action == WheelAction::Push && kind == utPrism)
    {
        next = CValue(0u);
        return true;
    }
    const CPersWheel* wheel = sub.FindWheel(kind);
    const uint32_t count = wheel ? wheel->GetCountSlot() : 0;
    if (count == 0)
    {
        return false;
    }
    // A colour push selects the first slot's value.
    if (touch.action == WheelAction::Push)
    {
        next = wheel->GetSlot(0)->GetValue();
        return true;
    }
    const CPersSlot* match = wheel->FindSlotByValue(current);
    if (!match)
    {
        // A prism whose value is no facet count of its wheel starts again
        // from the plain beam; a colour that is on no slot stays.
        next = CValue(1u);
        return kind == utPrism;
    }
    int index = 0;
    if (touch.action == WheelAction::Level)
    {
        // A level picks the slot by position on the wheel, whatever the current value.
        index = static_cast<int>(SlotOfLevel(count, touch.level));
    }
    else
    {
        const int matched = wheel->IndexOfSlot(match);
        // A step moves one slot from the matched one, whatever its size.
        index = touch.delta > 0.0f ? matched + 1 : matched - 1;
    }
    const CPersSlot* target = wheel->GetSlot(index);
    // Stepping past either end gives no slot, and the value stays.
    if (!target)
    {
        return false;
    }
    next = target->GetValue();
    return true;
}

// ---------------------------------------------------------------------------
// Notifications

void CProgrammer::Notify(uint32_t code)
{
    // Interface notifications travel as a Notify macro of the programmer class with the code as
    // its value.
    NotifyMacro(TCmdCommand::Notify, CValue(code));
}

void CProgrammer::NotifyMacro(TCmdCommand command, const CValue& value)
{
    CMacro macro(TCmdClass::Programmer, command);
    macro.SetValue(value);
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Messages

void CProgrammer::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::Programmer:
        HandleCommand(macro);
        break;
    case TCmdClass::ProgrammerStream:
    case TCmdClass::ProgrammerChange:
        // Stream and change messages carry the stream's position in index 0; an unknown position
        // is ignored.
        if (CProgrammerStream* stream = GetStream(macro.GetIndex(0)))
        {
            stream->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

CFixtureSub* CProgrammer::FindSub(int32_t fixture, int32_t cell, bool fallBackToFixture) const
{
    CFixture* owner = m_fixtureManager ? m_fixtureManager->GetFixture(fixture) : nullptr;
    if (!owner)
    {
        return nullptr;
    }
    // The cell is looked up first; only without it does the fixture itself stand in, when that is
    // asked for.
    if (CFixtureSub* sub = owner->GetSub(cell))
    {
        return sub;
    }
    return fallBackToFixture ? owner : nullptr;
}

void CProgrammer::HandleCommand(const CMacro& macro)
{
    const TCmdCommand command = macro.GetCommand();
    const int code = static_cast<int>(command);
    switch (command)
    {
    case TCmdCommand::GetCount:
        PostAnswer(macro, CValue(GetCountStream()));
        return;
    case TCmdCommand::Clear:
        ClearAll();
        return;
    case TCmdCommand::Add:
    {
        // Add addresses a whole fixture: index 0 is the kind, index 1 the fixture.
        CFixture* fixture = m_fixtureManager ? m_fixtureManager->GetFixture(macro.GetIndex(1)) : nullptr;
        SetSubValue(fixture, KindFromMessage(static_cast<uint32_t>(macro.GetIndex(0))), macro.GetValue());
        return;
    }
    case TCmdCommand::AddSub:
        // AddSub needs the exact cell in index 2, with no fallback to the whole fixture.
        SetSubValue(FindSub(macro.GetIndex(1), macro.GetIndex(2), false),
                    KindFromMessage(static_cast<uint32_t>(macro.GetIndex(0))), macro.GetValue());
        return;
    case TCmdCommand::Remove:
    {
        // Remove takes the stream's position from the value; a position out of range does nothing.
        const uint32_t index = macro.GetValue().GetUnsigned();
        if (index < m_streams.size())
        {
            RemoveStream(m_streams[index].get(), false);
        }
        return;
    }
    case TCmdCommand::ccFlip:
        Flip();
        return;
    case TCmdCommand::RemoveAttribute:
    {
        const UnitType kind = KindFromMessage(static_cast<uint32_t>(macro.GetIndex(0)));
        CFixtureSub* sub = FindSub(macro.GetIndex(1), macro.GetIndex(2), true);
        CProgrammerStream* stream = sub ? FindStreamBySub(sub) : nullptr;
        // The fixture falls back to itself when the cell is missing, and a message without a valid
        // kind is ignored.
        if (!stream || kind == utParked)
        {
            return;
        }
        stream->RemoveChange(kind);
        // A stream that loses its last change is removed with it.
        if (stream->GetCountChange() == 0)
        {
            RemoveStream(stream, false);
        }
        return;
    }
    case TCmdCommand::SetValue:
    {
        // Here the value names the kind, and the second value carries the attribute value.
        const UnitType kind = KindFromMessage(macro.GetValue().GetUnsigned());
        if (kind == utParked)
        {
            return;
        }
        const int32_t entry = macro.GetIndex(0);
        // Entry -1 sets the value on the whole selection; an entry of 0 or more addresses one
        // fixture of the selection.
        if (entry == -1)
        {
            SetSelectionValue(kind, macro.GetSecondValue());
        }
        // A per-fixture list keeps its places: an entry of kind Unknown only
        // holds the place of a fixture that gets no value, so the entries
        // after it still reach their own fixtures.
        else if (entry >= 0 && m_selection && macro.GetSecondValue().GetType() != vtUnknown)
        {
            SetSubValue(m_selection->GetFixtureSub(static_cast<unsigned int>(entry)), kind,
                        macro.GetSecondValue());
        }
        return;
    }
    case TCmdCommand::ccRemoveFixture:
    {
        // As with RemoveAttribute, a missing cell falls back to the fixture; RemoveStream ignores
        // a fixture without a stream.
        CFixtureSub* sub = FindSub(macro.GetIndex(0), macro.GetIndex(1), true);
        if (sub)
        {
            RemoveStream(FindStreamBySub(sub), false);
        }
        return;
    }
    case TCmdCommand::ccDigest:
        AnswerDigest(macro);
        return;
    default:
        break;
    }

    // Commands the first switch did not handle are matched by number here: flag queries answer
    // with the current state, and setters take the value as a bool.
    const bool on = macro.GetValue().GetBool();
    switch (code)
    {
    case 347:
        PostAnswer(macro, CValue(m_recordMode));
        break;
    case 348:
        PostAnswer(macro, CValue(m_loadMode));
        break;
    case 349:
        PostAnswer(macro, CValue(m_deleteMode));
        break;
    case 350:
        PostAnswer(macro, CValue(m_holdsValues));
        break;
    case 351:
        PostAnswer(macro, CValue(m_releaseMode.load()));
        break;
    case 352:
        PostAnswer(macro, CValue(m_stackMode));
        break;
    case 353:
        PostAnswer(macro, CValue(m_recordButton));
        break;
    case 354:
        PostAnswer(macro, CValue(m_loadButton));
        break;
    case 355:
        PostAnswer(macro, CValue(m_deleteButton));
        break;
    case 356:
        PostAnswer(macro, CValue(m_clearButton));
        break;
    case 357:
        PostAnswer(macro, CValue(m_releaseButton));
        break;
    case 358:
        PostAnswer(macro, CValue(m_stackButton));
        break;
    case static_cast<int>(TCmdCommand::ccSetButtonRecord):
        SetRecordButton(on);
        break;
    case static_cast<int>(kSetButtonLoad):
        SetLoadButton(on);
        break;
    case static_cast<int>(kSetButtonDelete):
        SetDeleteButton(on);
        break;
    case static_cast<int>(TCmdCommand::ccSetButtonClear):
        SetClearButton(on);
        break;
    case static_cast<int>(TCmdCommand::ccSetButtonRelease):
        SetReleaseButton(on);
        break;
    case static_cast<int>(kSetButtonStack):
        SetStackButton(on);
        break;
    case static_cast<int>(TCmdCommand::ccGetPage):
        PostAnswer(macro, CValue(m_page));
        break;
    case static_cast<int>(kSetPage):
        // SetPage wraps the page and honours delete mode.
        SetPage(macro.GetValue().GetUnsigned());
        break;
    case static_cast<int>(kGetFine):
        PostAnswer(macro, CValue(m_fine));
        break;
    case static_cast<int>(kSetFine):
        SetFine(on);
        break;
    case static_cast<int>(kRemoveAttributeSelection):
    {
        const UnitType kind = KindFromMessage(macro.GetValue().GetUnsigned());
        if (kind != utParked)
        {
            RemoveKindFromSelection(kind);
        }
        break;
    }
    case static_cast<int>(kSetDeleteMode):
        SetDeleteMode(on);
        break;
    default:
        break;
    }
}

CDigest CProgrammer::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest depends on this order; reordering the flags changes every digest even when no
    // state changed.
    const bool flags[] = {m_recordMode,    m_loadMode,     m_deleteMode, m_stackMode,    m_releaseMode.load(),
                          m_holdsValues,   m_recordButton, m_loadButton, m_deleteButton, m_stackButton,
                          m_releaseButton, m_clearButton,  m_fine};
    for (bool flag : flags)
    {
        builder.AddInt(flag ? 1 : 0);
    }
    // Streams are added in list order, so the same values in another stream order give another
    // digest.
    for (const std::unique_ptr<CProgrammerStream>& stream : m_streams)
    {
        builder.AddDigest(stream->GetDigest());
    }
    return builder.GetDigest();
}
