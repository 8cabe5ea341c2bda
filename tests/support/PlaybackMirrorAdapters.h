/*
 * Registers mirror-check adapters that pair the proxy classes of groups, playbacks, MIDI and sync
 * with their engine objects, and adds soak steps that drive those branches at random. Each adapter
 * renders a property as text on both sides; for the playback colour and target the engine side
 * works out what the proxy ought to show instead of reading a stored value. MIDI devices exist in
 * the engine only as names, so the MIDI manager's child walks hand out SMidiDeviceRef entries kept
 * in two function-static deques, which the device adapters resolve back to names. Soak steps pick
 * groups and playbacks through the PlaybackSoak helpers, change them through bench.root, and
 * return a one-line description or an empty string when nothing fits.
 */
#pragma once

// Checker adapters and soak steps of the playback branch of the mirror:
// groups and members, the playback manager and its 131 playbacks, the MIDI
// devices and maps, the data-file sync.

#include "engine/actions/MidiManager.h"
#include "engine/actions/MidiMap.h"
#include "engine/library/SyncChange.h"
#include "engine/library/SyncClient.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/GroupMember.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxMidiInput.h"
#include "proxy/playback/PrxMidiManager.h"
#include "proxy/playback/PrxMidiMap.h"
#include "proxy/playback/PrxMidiOutput.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSyncChange.h"
#include "proxy/playback/PrxSyncClient.h"
#include "support/MirrorCheck.h"
#include "support/MirrorSoak.h"

#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <vector>

// The engine keeps its MIDI devices as names only: the checker walks them
// through these references (kept until the next walk over the same list).
struct SMidiDeviceRef
{
    // The engine manager the device name is read from.
    CMidiManager* manager = nullptr;
    // Selects which of the manager's lists the index refers to: inputs when true, outputs when
    // false.
    bool input = true;
    // Position of the device in that list, passed to GetInputName or GetOutputName.
    int index = 0;
};

// Returns the function-static list for inputs or outputs. A deque is used because push_back does
// not move existing elements, so pointers to earlier refs stay valid while the walk adds more.
inline std::deque<SMidiDeviceRef>& MidiDeviceRefs(bool input)
{
    static std::deque<SMidiDeviceRef> inputs;
    static std::deque<SMidiDeviceRef> outputs;
    return input ? inputs : outputs;
}

// Booleans render as "true" or "false" so proxy and engine texts compare exactly.
inline std::string PlaybackMirrorText(bool value)
{
    return value ? "true" : "false";
}

// Uses nine significant digits, enough to tell any two distinct float values apart, so a mismatch
// in the last bit of a level shows up; 0.1f prints as "0.100000001".
inline std::string PlaybackMirrorText(float value)
{
    char text[32];
    // A %.9g rendering of a float fits well inside 32 bytes.
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

// Prints the four channels as unsigned numbers, e.g. "(255, 0, 0, 255)" for opaque red.
inline std::string PlaybackMirrorText(const CRgba& colour)
{
    char text[32];
    std::snprintf(text, sizeof(text), "(%u, %u, %u, %u)", colour.GetRed(), colour.GetGreen(),
                  colour.GetBlue(), colour.GetAlpha());
    return text;
}

// The colour the playback table gives for the engine playback's target.
inline CRgba ExpectedPlaybackColour(const CPlayback& playback)
{
    // The state colour depends on the function, the state, and whether the bound group is
    // selected; no group counts as not selected.
    const CGroup* group = playback.GetGroup();
    // The engine playback holds no colour of its own to compare, so the checker computes the
    // expected one from the same state table the mirror is meant to follow.
    return GetPlaybackStateColour(playback.GetFunction(), playback.GetState(),
                                  group && group->GetSelection());
}

// Whether the mirror should hold a target for the engine playback: the
// engine's own binding, except for the global playbacks, whose lists are
// the engine's global lists and never mirrored.
inline bool ExpectedPlaybackHasTarget(const CPlayback& playback)
{
    // Global playbacks report no target even when the engine has a list bound to them.
    if (playback.GetKind() == CPrxPlayback::kGlobal)
    {
        return false;
    }
    // Only cue list, group and stack list functions can have a target, and only when the matching
    // engine pointer is set; any other function expects none.
    switch (playback.GetFunction())
    {
    case pfCueList:
        return playback.GetCueList() != nullptr;
    case pfGroup:
        return playback.GetGroup() != nullptr;
    case pfStackList:
        return playback.GetStackList() != nullptr;
    default:
        return false;
    }
}

// One adapter body serves all three playback classes: faders, buttons and globals.
inline void AddPlaybackAdapter(CMirrorCheck& check, TCmdClass classId, const std::string& name)
{
    // The proxy uses generic names while the engine uses specific ones: LevelPri, LevelSec and
    // LevelTer are level, speed and attack, and ButtonPri to ButtonQua are flash, go, back and
    // release. The current index is cast to uint32_t on the engine side so a value of -1 prints as
    // 4294967295. Colour and target are compared with values the helpers above derive from the
    // engine.
    check.Add<CPrxPlayback, CPlayback>(classId, name)
        .Property(
            "function", [](CPrxPlayback& p) { return std::to_string(p.GetFunction()); },
            [](CPlayback& e) { return std::to_string(e.GetFunction()); })
        .Property(
            "label", [](CPrxPlayback& p) { return p.GetLabel(); }, [](CPlayback& e) { return e.GetLabel(); })
        .Property(
            "state", [](CPrxPlayback& p) { return std::to_string(p.GetState()); },
            [](CPlayback& e) { return std::to_string(e.GetState()); })
        .Property(
            "level", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetLevelPri()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetLevel()); })
        .Property(
            "speed", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetLevelSec()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetSpeed()); })
        .Property(
            "attack", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetLevelTer()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetAttack()); })
        .Property(
            "flash button", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetButtonPri()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetFlash()); })
        .Property(
            "go button", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetButtonSec()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetButtonGo()); })
        .Property(
            "back button", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetButtonTer()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetButtonBack()); })
        .Property(
            "release button", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetButtonQua()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetButtonRelease()); })
        .Property(
            "current index", [](CPrxPlayback& p) { return std::to_string(p.GetCurrentIndex()); },
            [](CPlayback& e) { return std::to_string(static_cast<uint32_t>(e.GetCurrentIndex())); })
        .Property(
            "count", [](CPrxPlayback& p) { return std::to_string(p.GetCount()); },
            [](CPlayback& e) { return std::to_string(e.GetCount()); })
        .Property(
            "fader start", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetFaderStart()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetFaderStart()); })
        .Property(
            "background", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetBackground()); },
            [](CPlayback& e) { return PlaybackMirrorText(e.GetBackground()); })
        .Property(
            "bundle", [](CPrxPlayback& p) { return std::to_string(p.GetBundle()); },
            [](CPlayback& e) { return std::to_string(e.GetBundle()); })
        .Property(
            "colour", [](CPrxPlayback& p) { return PlaybackMirrorText(p.GetColour()); },
            [](CPlayback& e) { return PlaybackMirrorText(ExpectedPlaybackColour(e)); })
        .Property(
            "has target", [](CPrxPlayback& p) { return PlaybackMirrorText(p.HasTarget()); },
            [](CPlayback& e) { return PlaybackMirrorText(ExpectedPlaybackHasTarget(e)); })
        .DigestEqual();
}

// Registers the group branch, the playback manager and its three playback kinds, the MIDI branch,
// then the sync client and its changes.
inline void AddPlaybackMirrorAdapters(CMirrorCheck& check)
{
    // The group manager is reached from the engine; its intensity is the engine's master level and
    // its shutter is the engine's blackout.
    check.Add<CPrxGroupManager, CGroupManager>(TCmdClass::GroupManager, "GroupManager")
        .Top([](CEngine& engine) { return engine.GetGroupManager(); })
        .Children<CGroup>(
            TCmdClass::Group, "Group",
            [](CGroupManager& m) { return static_cast<size_t>(m.GetCountGroup()); },
            [](CGroupManager& m, size_t i) { return m.GetGroup(static_cast<int>(i)); })
        .Property(
            "intensity", [](CPrxGroupManager& p) { return PlaybackMirrorText(p.GetIntensity()); },
            [](CGroupManager& e) { return PlaybackMirrorText(e.GetMasterLevel()); })
        .Property(
            "shutter", [](CPrxGroupManager& p) { return PlaybackMirrorText(p.GetShutter()); },
            [](CGroupManager& e) { return PlaybackMirrorText(e.GetBlackout()); })
        .DigestEqual();
    // Groups compare label and selection and walk their members under the GroupMember class.
    check.Add<CPrxGroup, CGroup>(TCmdClass::Group, "Group")
        .Children<CGroupMember>(
            TCmdClass::GroupMember, "Member",
            [](CGroup& g) { return static_cast<size_t>(g.GetCountMember()); },
            [](CGroup& g, size_t i) { return g.GetMember(static_cast<int>(i)); })
        .Property(
            "label", [](CPrxGroup& p) { return p.GetLabel(); }, [](CGroup& e) { return e.GetLabel(); })
        .Property(
            "selected", [](CPrxGroup& p) { return PlaybackMirrorText(p.GetSelection()); },
            [](CGroup& e) { return PlaybackMirrorText(e.GetSelection()); })
        .DigestEqual();
    // Members are compared by label only.
    check.Add<CPrxGroupMember, CGroupMember>(TCmdClass::GroupMember, "Member")
        .Property(
            "label", [](CPrxGroupMember& p) { return p.GetLabel(); },
            [](CGroupMember& e) { return e.GetLabel(); })
        .DigestEqual();

    // The playback manager walks kinds 0, 1 and 2 under the fader, button and global classes; the
    // kind number is passed to the engine's count and getter. Its fader and button banks are
    // compared, and no global bank.
    check.Add<CPrxPlaybackManager, CPlaybackManager>(TCmdClass::PlaybackManager, "PlaybackManager")
        .Top([](CEngine& engine) { return engine.GetPlaybackManager(); })
        .Children<CPlayback>(
            TCmdClass::PlaybackFader, "Fader",
            [](CPlaybackManager& m) { return size_t(m.GetCountPlayback(0)); },
            [](CPlaybackManager& m, size_t i) { return m.GetPlayback(0, static_cast<int32_t>(i)); })
        .Children<CPlayback>(
            TCmdClass::PlaybackButton, "Button",
            [](CPlaybackManager& m) { return size_t(m.GetCountPlayback(1)); },
            [](CPlaybackManager& m, size_t i) { return m.GetPlayback(1, static_cast<int32_t>(i)); })
        .Children<CPlayback>(
            TCmdClass::PlaybackGlobal, "Global",
            [](CPlaybackManager& m) { return size_t(m.GetCountPlayback(2)); },
            [](CPlaybackManager& m, size_t i) { return m.GetPlayback(2, static_cast<int32_t>(i)); })
        .Property(
            "fader bank", [](CPrxPlaybackManager& p) { return std::to_string(p.GetBank(0)); },
            [](CPlaybackManager& e) { return std::to_string(e.GetBank(0)); })
        .Property(
            "button bank", [](CPrxPlaybackManager& p) { return std::to_string(p.GetBank(1)); },
            [](CPlaybackManager& e) { return std::to_string(e.GetBank(1)); })
        .DigestEqual();
    // One adapter per playback class, matching the three child lists registered above.
    AddPlaybackAdapter(check, TCmdClass::PlaybackFader, "Fader");
    AddPlaybackAdapter(check, TCmdClass::PlaybackButton, "Button");
    AddPlaybackAdapter(check, TCmdClass::PlaybackGlobal, "Global");

    // The MIDI manager walks inputs and outputs as device refs and maps as engine objects;
    // receiving and the three selections are compared as text.
    check.Add<CPrxMidiManager, CMidiManager>(TCmdClass::MidiManager, "MidiManager")
        .Top([](CEngine& engine) { return engine.GetMidiManager(); })
        .Children<SMidiDeviceRef>(
            TCmdClass::MidiInput, "Input",
            [](CMidiManager& m)
            {
                // Counting starts a fresh walk, so the input refs of the previous walk are dropped
                // here; pointers handed out earlier are no longer valid after this line.
                MidiDeviceRefs(true).clear();
                return static_cast<size_t>(m.GetCountInput());
            },
            [](CMidiManager& m, size_t i)
            {
                // Each requested input gets a new ref to this manager and index; its address is
                // what the child adapter receives.
                MidiDeviceRefs(true).push_back(SMidiDeviceRef{&m, true, static_cast<int>(i)});
                return &MidiDeviceRefs(true).back();
            })
        .Children<SMidiDeviceRef>(
            TCmdClass::MidiOutput, "Output",
            [](CMidiManager& m)
            {
                // Same reset for outputs, kept in their own deque so walking one list does not
                // drop the other's refs.
                MidiDeviceRefs(false).clear();
                return static_cast<size_t>(m.GetCountOutput());
            },
            [](CMidiManager& m, size_t i)
            {
                // Output refs are created the same way, with the input flag false.
                MidiDeviceRefs(false).push_back(SMidiDeviceRef{&m, false, static_cast<int>(i)});
                return &MidiDeviceRefs(false).back();
            })
        .Children<CMidiMap>(
            TCmdClass::MidiMap, "Map", [](CMidiManager& m) { return static_cast<size_t>(m.GetCountMap()); },
            [](CMidiManager& m, size_t i) { return m.GetMap(static_cast<int>(i)); })
        .Property(
            "receiving", [](CPrxMidiManager& p) { return PlaybackMirrorText(p.IsReceiving()); },
            [](CMidiManager& e) { return PlaybackMirrorText(e.IsReceiving()); })
        .Property(
            "selected input", [](CPrxMidiManager& p) { return p.GetSelectedInput(); },
            [](CMidiManager& e) { return e.GetSelectedInput(); })
        .Property(
            "selected output", [](CPrxMidiManager& p) { return p.GetSelectedOutput(); },
            [](CMidiManager& e) { return e.GetSelectedOutput(); })
        .Property(
            "selected map", [](CPrxMidiManager& p) { return p.GetSelectedMap(); },
            [](CMidiManager& e) { return e.GetSelectedMap(); })
        .NotDigestMirrored("the engine's MIDI manager announces every change; it keeps no digest");
    // An input is checked by name: the proxy label must equal the engine's input name at the ref's
    // index.
    check.Add<CPrxMidiInput, SMidiDeviceRef>(TCmdClass::MidiInput, "Input")
        .Property(
            "name", [](CPrxMidiInput& p) { return p.GetLabel(); },
            [](SMidiDeviceRef& e) { return e.manager->GetInputName(e.index); })
        .NotDigestMirrored("a device is a name in the engine");
    // Outputs are checked the same way against the engine's output names.
    check.Add<CPrxMidiOutput, SMidiDeviceRef>(TCmdClass::MidiOutput, "Output")
        .Property(
            "name", [](CPrxMidiOutput& p) { return p.GetLabel(); },
            [](SMidiDeviceRef& e) { return e.manager->GetOutputName(e.index); })
        .NotDigestMirrored("a device is a name in the engine");
    // A map's proxy label is compared with the engine map's name.
    check.Add<CPrxMidiMap, CMidiMap>(TCmdClass::MidiMap, "Map")
        .Property(
            "label", [](CPrxMidiMap& p) { return p.GetLabel(); }, [](CMidiMap& e) { return e.GetName(); })
        .NotDigestMirrored("the engine's maps keep no digest");

    // The sync client is reached from the engine and walks its changes with an unsigned index; its
    // state is compared as an integer with the proxy status.
    check.Add<CPrxSyncClient, CSyncClient>(TCmdClass::SyncClient, "SyncClient")
        .Top([](CEngine& engine) { return engine.GetSyncClient(); })
        .Children<CSyncChange>(
            TCmdClass::SyncChange, "Change",
            [](CSyncClient& c) { return static_cast<size_t>(c.GetCountChange()); },
            [](CSyncClient& c, size_t i) { return c.GetChange(static_cast<unsigned int>(i)); })
        .Property(
            "status", [](CPrxSyncClient& p) { return std::to_string(p.GetStatus()); },
            [](CSyncClient& e) { return std::to_string(static_cast<uint32_t>(e.GetState())); })
        .NotDigestMirrored("the sync client is no engine part and keeps no digest");
    // Each sync change compares label, category, action, revision and check flag; category and
    // action are cast to uint32_t so both sides print plain integers.
    check.Add<CPrxSyncChange, CSyncChange>(TCmdClass::SyncChange, "Change")
        .Property(
            "label", [](CPrxSyncChange& p) { return p.GetLabel(); },
            [](CSyncChange& e) { return e.GetName(); })
        .Property(
            "category", [](CPrxSyncChange& p) { return std::to_string(p.GetCategory()); },
            [](CSyncChange& e) { return std::to_string(static_cast<uint32_t>(e.GetCategory())); })
        .Property(
            "action", [](CPrxSyncChange& p) { return std::to_string(p.GetAction()); },
            [](CSyncChange& e) { return std::to_string(static_cast<uint32_t>(e.GetAction())); })
        .Property(
            "revision", [](CPrxSyncChange& p) { return std::to_string(p.GetRevision()); },
            [](CSyncChange& e) { return std::to_string(e.GetRevision()); })
        .Property(
            "check", [](CPrxSyncChange& p) { return PlaybackMirrorText(p.GetCheck()); },
            [](CSyncChange& e) { return PlaybackMirrorText(e.GetCheck()); })
        .NotDigestMirrored("sync changes keep no digest");
}

// ---------------------------------------------------------------------------
// Soak steps

namespace PlaybackSoak
{
// Draws a uniform index from 0 to count - 1 inclusive, or returns -1 when count is zero or
// negative; e.g. count 4 gives 0 to 3.
inline int Pick(std::mt19937& random, int count)
{
    // The zero check comes first because uniform_int_distribution with a maximum below its minimum
    // is not allowed.
    return count <= 0 ? -1 : std::uniform_int_distribution<int>(0, count - 1)(random);
}

// Picks a random group from the proxy group manager, or null when there are no groups.
inline CPrxGroup* AnyGroup(CMirrorBench& bench, std::mt19937& random)
{
    CPrxGroupManager* groups = bench.root.GetGroupManager();
    // Pick gives -1 on an empty manager, which is the case turned into null below.
    const int index = Pick(random, static_cast<int>(groups->GetCountGroup()));
    return index < 0 ? nullptr : groups->GetGroup(static_cast<uint32_t>(index));
}

// Picks a random playback from the proxy manager; without globals only faders and buttons take
// part.
inline CPrxPlayback* AnyPlayback(CMirrorBench& bench, std::mt19937& random, bool globals = false)
{
    // Kind 0 or 1 by default, 0 to 2 with globals, matching the fader, button and global kinds.
    const int kind = Pick(random, globals ? 3 : 2);
    CPrxPlaybackManager* manager = bench.root.GetPlaybackManager();
    const int index = Pick(random, static_cast<int>(manager->GetCountPlayback(kind)));
    return manager->GetPlayback(kind, static_cast<uint32_t>(index));
}

// Builds a short name for the step description, e.g. "button 5" for index 5 of kind 1.
inline std::string Describe(const CPrxPlayback* playback)
{
    static const char* const kinds[] = {"fader", "button", "global"};
    // The kinds table is indexed by the playback's kind, so kinds 0, 1 and 2 give fader, button
    // and global.
    return std::string(kinds[playback->GetKind()]) + " " + std::to_string(playback->GetIndex());
}
} // namespace PlaybackSoak

// Registers the group, assignment, level, button, settings and bank steps; each returns what it
// did or an empty string when it found nothing to act on.
inline void AddPlaybackSoakSteps(CMirrorSoak& soak)
{
    using namespace PlaybackSoak;
    // The names include pairs that differ only by case ("Spot 1" and "spot 1") and a name with
    // punctuation, so added members can repeat or nearly repeat a name.
    static const char* const kMemberNames[] = {"Dimmer 1", "Dimmer 2", "Spot 1",
                                               "spot 1",   "Wash 3",   "Cell - [01]"};

    soak.Add("add group", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Labels include an empty one and a pair differing only in case.
                 static const char* const labels[] = {"", "Front", "front", "Back", "Group 01"};
                 // Pick over 5 gives 0 to 4, one of the five labels.
                 const std::string label = labels[Pick(random, 5)];
                 bench.root.GetGroupManager()->AddGroup(label);
                 return "add group \"" + label + "\"";
             });
    soak.Add("remove groups", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Two independent picks can return the same group, so the remove list may name
                 // one group twice. Both draw from the same count, so second is non-null whenever
                 // first is.
                 CPrxGroup* first = AnyGroup(bench, random);
                 CPrxGroup* second = AnyGroup(bench, random);
                 if (!first)
                 {
                     return std::string();
                 }
                 // The description is built before removing so the indexes are read while both
                 // groups are still in the list.
                 const std::string what = "remove groups " + std::to_string(first->GetIndex()) + ", " +
                                          std::to_string(second->GetIndex());
                 bench.root.GetGroupManager()->RemoveGroups({first, second});
                 return what;
             });
    soak.Add("move group", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxGroup* group = AnyGroup(bench, random);
                 if (!group)
                 {
                     return std::string();
                 }
                 // Delta ranges from -3 to 3 inclusive, so it can be zero or move past either end,
                 // e.g. group 0 by -3.
                 const int delta = std::uniform_int_distribution<int>(-3, 3)(random);
                 // Written before the move, so it records the group's index at its starting place.
                 const std::string what =
                     "move group " + std::to_string(group->GetIndex()) + " by " + std::to_string(delta);
                 bench.root.GetGroupManager()->MoveGroup(group, delta);
                 return what;
             });
    soak.Add("clear groups", 1,
             [](CMirrorBench& bench, std::mt19937&)
             {
                 // Clears every group through the proxy manager; no random draw is used.
                 bench.root.GetGroupManager()->ClearGroups();
                 return std::string("clear groups");
             });
    soak.Add("rename group", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxGroup* group = AnyGroup(bench, random);
                 if (!group)
                 {
                     return std::string();
                 }
                 // Labels include an empty one and a case-only pair.
                 static const char* const labels[] = {"Stage", "STAGE", "Truss", ""};
                 const std::string label = labels[Pick(random, 4)];
                 group->SetLabel(label);
                 // Built after SetLabel, so the index is read after the rename.
                 return "rename group " + std::to_string(group->GetIndex()) + " to \"" + label + "\"";
             });
    soak.Add(
        "add members", 3,
        [](CMirrorBench& bench, std::mt19937& random)
        {
            CPrxGroup* group = AnyGroup(bench, random);
            if (!group)
            {
                return std::string();
            }
            // Two independent draws from six names, which may be the same name twice.
            std::vector<std::string> names = {kMemberNames[Pick(random, 6)], kMemberNames[Pick(random, 6)]};
            group->AddMembers(names);
            return "add members " + names[0] + ", " + names[1] + " to group " +
                   std::to_string(group->GetIndex());
        });
    soak.Add("remove members", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxGroup* group = AnyGroup(bench, random);
                 if (!group || group->GetCountMember() == 0)
                 {
                     return std::string();
                 }
                 // The zero check above makes count at least 1, so Pick never returns -1 here.
                 const int count = static_cast<int>(group->GetCountMember());
                 // Two picks can land on the same member, and they are passed in reverse draw
                 // order, b before a.
                 CPrxGroupMember* a = group->GetMember(static_cast<uint32_t>(Pick(random, count)));
                 CPrxGroupMember* b = group->GetMember(static_cast<uint32_t>(Pick(random, count)));
                 // Labels are read before removal while both members are still valid.
                 const std::string what = "remove members " + a->GetLabel() + ", " + b->GetLabel() +
                                          " of group " + std::to_string(group->GetIndex());
                 group->RemoveMembers({b, a});
                 return what;
             });
    soak.Add("move member", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxGroup* group = AnyGroup(bench, random);
                 if (!group || group->GetCountMember() == 0)
                 {
                     return std::string();
                 }
                 CPrxGroupMember* member = group->GetMember(
                     static_cast<uint32_t>(Pick(random, static_cast<int>(group->GetCountMember()))));
                 // Delta ranges from -2 to 2 inclusive, including zero.
                 const int delta = std::uniform_int_distribution<int>(-2, 2)(random);
                 const std::string what =
                     "move member " + member->GetLabel() + " by " + std::to_string(delta);
                 group->MoveMember(member, delta);
                 return what;
             });
    soak.Add("clear members", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxGroup* group = AnyGroup(bench, random);
                 if (!group)
                 {
                     return std::string();
                 }
                 // Clears the chosen group's members; the group itself stays.
                 group->ClearMembers();
                 return "clear members of group " + std::to_string(group->GetIndex());
             });
    soak.Add("toggle group", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxGroup* group = AnyGroup(bench, random);
                 if (!group)
                 {
                     return std::string();
                 }
                 // Flips the group's selection, which also changes the expected colour of any
                 // playback bound to it.
                 group->ToggleSelection();
                 return "toggle group " + std::to_string(group->GetIndex());
             });
    soak.Add("master and blackout", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxGroupManager* groups = bench.root.GetGroupManager();
                 // A coin toss chooses between the master level and the blackout button.
                 if (Pick(random, 2) == 0)
                 {
                     // Drawn from -0.2 to 1.2, so levels below 0 and above 1 are also sent to the
                     // proxy.
                     const float level = std::uniform_real_distribution<float>(-0.2f, 1.2f)(random);
                     groups->SetIntensity(level);
                     return "master " + PlaybackMirrorText(level);
                 }
                 // A second toss decides whether the button is pressed or released.
                 const bool pressed = Pick(random, 2) == 0;
                 groups->SetShutterButton(pressed);
                 return std::string("blackout button ") + (pressed ? "pressed" : "released");
             });
    soak.Add("engine adds group", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Adds a group in the engine directly, so the mirror must follow a change it did
                 // not send.
                 CGroupManager* groups = bench.engine.GetGroupManager();
                 // Position runs from 0 to the current count inclusive; with three groups, 0 to 3,
                 // where 3 places it after the last.
                 const int position = Pick(random, static_cast<int>(groups->GetCountGroup()) + 1);
                 groups->AddGroup("Engine", position, false);
                 return "the engine adds a group at " + std::to_string(position);
             });

    soak.Add("assign group", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxGroup* group = AnyGroup(bench, random);
                 // The playback is drawn before the group check, so the random stream advances the
                 // same way whether or not a group exists.
                 CPrxPlayback* playback = AnyPlayback(bench, random);
                 if (!group)
                 {
                     return std::string();
                 }
                 playback->AssignGroup(group);
                 return "assign group " + group->GetLabel() + " to " + Describe(playback);
             });
    soak.Add("assign cue list", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Picks a random cue list from the proxy cue list manager; none gives an empty
                 // return.
                 CPrxCueListManager* lists = bench.root.GetCueListManager();
                 const int index = Pick(random, static_cast<int>(lists->GetCountCueList()));
                 if (index < 0)
                 {
                     return std::string();
                 }
                 CPrxCueList* list = lists->GetCueList(static_cast<uint32_t>(index));
                 // Fader or button only; globals are left out of assignment.
                 CPrxPlayback* playback = AnyPlayback(bench, random);
                 playback->AssignCueList(list);
                 return "assign cue list " + list->GetLabel() + " to " + Describe(playback);
             });
    soak.Add("assign stack list", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Same pattern for stack lists.
                 CPrxStackListManager* lists = bench.root.GetStackListManager();
                 const int index = Pick(random, static_cast<int>(lists->GetCountStackList()));
                 if (index < 0)
                 {
                     return std::string();
                 }
                 CPrxStackList* list = lists->GetStackList(static_cast<uint32_t>(index));
                 CPrxPlayback* playback = AnyPlayback(bench, random);
                 playback->AssignStackList(list);
                 return "assign stack list " + list->GetLabel() + " to " + Describe(playback);
             });
    soak.Add("playback function and label", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPlayback* playback = AnyPlayback(bench, random);
                 if (Pick(random, 2) == 0)
                 {
                     // Function drawn from 0 to 4 inclusive.
                     const uint32_t function = static_cast<uint32_t>(Pick(random, 5));
                     playback->SetFunction(function);
                     return Describe(playback) + " function " + std::to_string(function);
                 }
                 // Labels include an empty one.
                 static const char* const labels[] = {"Front", "Nothing", ""};
                 const std::string label = labels[Pick(random, 3)];
                 playback->SetLabel(label);
                 return Describe(playback) + " label \"" + label + "\"";
             });
    soak.Add("clear playback", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPlayback* playback = AnyPlayback(bench, random);
                 // Clears whatever target the chosen playback has.
                 playback->ClearTarget();
                 return "clear " + Describe(playback);
             });
    soak.Add("playback levels", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Passing true lets global playbacks take part in level changes too.
                 CPrxPlayback* playback = AnyPlayback(bench, random, true);
                 const float level = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
                 // Case 0 sets the level, 1 the speed and 2 the attack, each with the same drawn
                 // value between 0 and 1.
                 switch (Pick(random, 3))
                 {
                 case 0:
                     playback->SetLevelPri(level);
                     return Describe(playback) + " level " + PlaybackMirrorText(level);
                 case 1:
                     playback->SetLevelSec(level);
                     return Describe(playback) + " speed " + PlaybackMirrorText(level);
                 default:
                     playback->SetLevelTer(level);
                     return Describe(playback) + " attack " + PlaybackMirrorText(level);
                 }
             });
    soak.Add("playback buttons", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Globals are included for buttons as well.
                 CPrxPlayback* playback = AnyPlayback(bench, random, true);
                 const bool pressed = Pick(random, 2) == 0;
                 // Button 0 is flash, 1 go, 2 back and 3 release, through the proxy's Pri to Qua
                 // setters.
                 const int button = Pick(random, 4);
                 switch (button)
                 {
                 case 0:
                     playback->SetButtonPri(pressed);
                     break;
                 case 1:
                     playback->SetButtonSec(pressed);
                     break;
                 case 2:
                     playback->SetButtonTer(pressed);
                     break;
                 default:
                     playback->SetButtonQua(pressed);
                     break;
                 }
                 // The description gives the button number, not its name, e.g. "fader 2 button 1
                 // down".
                 return Describe(playback) + " button " + std::to_string(button) +
                        (pressed ? " down" : " up");
             });
    soak.Add("playback settings", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPlayback* playback = AnyPlayback(bench, random);
                 // Case 0 flips fader start, case 1 flips background, otherwise a bundle from 0 to
                 // 3 is set.
                 switch (Pick(random, 3))
                 {
                 case 0:
                     // Toggling reads the proxy's current value, so the step always requests a
                     // change.
                     playback->SetFaderStart(!playback->GetFaderStart());
                     return Describe(playback) + " fader start";
                 case 1:
                     playback->SetBackground(!playback->GetBackground());
                     return Describe(playback) + " background";
                 default:
                 {
                     const uint32_t bundle = static_cast<uint32_t>(Pick(random, 4));
                     playback->SetBundle(bundle);
                     return Describe(playback) + " bundle " + std::to_string(bundle);
                 }
                 }
             });
    soak.Add("swap playbacks", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // A toss of 1 swaps two buttons, 0 two faders; the same flag picks the kind
                 // passed to GetPlayback.
                 const bool buttons = Pick(random, 2) == 1;
                 CPrxPlaybackManager* manager = bench.root.GetPlaybackManager();
                 // Both indexes are drawn from 0 to 63 and may be equal, so a playback can be
                 // swapped with itself.
                 CPrxPlayback* a =
                     manager->GetPlayback(buttons ? 1 : 0, static_cast<uint32_t>(Pick(random, 64)));
                 CPrxPlayback* b =
                     manager->GetPlayback(buttons ? 1 : 0, static_cast<uint32_t>(Pick(random, 64)));
                 manager->SwapPlaybacks(buttons, a, b);
                 return "swap " + Describe(a) + " and " + Describe(b);
             });
    soak.Add("clear playbacks", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Two independent picks may name the same playback.
                 CPrxPlayback* a = AnyPlayback(bench, random);
                 CPrxPlayback* b = AnyPlayback(bench, random);
                 bench.root.GetPlaybackManager()->ClearPlaybacks({a, b});
                 return "clear " + Describe(a) + " and " + Describe(b);
             });
    soak.Add("bank safe", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPlayback* playback = AnyPlayback(bench, random);
                 // Applies bank safe to a random fader or button.
                 bench.root.GetPlaybackManager()->MakeBankSafe(playback);
                 return "bank safe " + Describe(playback);
             });
    soak.Add("bank step", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Kind 0 or 1: the fader or button bank.
                 const int kind = Pick(random, 2);
                 // A toss of 0 steps the bank up, otherwise down.
                 if (Pick(random, 2) == 0)
                 {
                     bench.root.GetPlaybackManager()->BankUp(kind);
                     return "bank up " + std::to_string(kind);
                 }
                 bench.root.GetPlaybackManager()->BankDown(kind);
                 return "bank down " + std::to_string(kind);
             });
}
