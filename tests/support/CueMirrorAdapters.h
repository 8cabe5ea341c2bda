/*
 * Wires the cue-list and stack-list mirrors into the mirror checker and the random soak.
 * AddCueMirrorAdapters pairs each proxy class with its engine class under a command class. For the
 * two managers it gives a Top that reaches the object from the engine. For every class it gives
 * the Children getters that lead to the next level: lists to cues and targets, cues to streams and
 * streams to changes, or stack lists to stacks and stacks to items. It also names the properties
 * that are rendered as text on both sides and compared. AddCueSoakSteps registers named steps that
 * share one std::mt19937. Each step picks its objects with the CueSoak helpers, edits them through
 * the proxies or directly on the engine, and returns a description of what it did, or an empty
 * string when there was nothing to act on.
 */
#pragma once

// Checker adapters and soak steps of the cue-list and stack-list mirrors:
// cue lists, cues, targets, streams and changes; stack lists, stacks and
// items. State, current cue, tempo divider, cue state, change times and the
// attribute sets are outside the engine's digests and compared as
// properties.

#include "engine/core/AttributeVocabulary.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/cues/Stack.h"
#include "engine/cues/StackItem.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/FixtureSub.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "support/MirrorCheck.h"
#include "support/MirrorSoak.h"
#include "support/SystemMirrorAdapters.h"

#include <random>
#include <string>
#include <vector>

// The kinds of a set, as "3 5 14".
template <typename TGet> std::string MirrorKinds(uint32_t count, TGet get)
{
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The space goes before every element but the first, so a count of 0 gives "" and a count
        // of 1 gives the bare number. Each result of get is cast to uint32_t, so enum kinds print
        // as plain integers.
        text += (i ? " " : "") + std::to_string(static_cast<uint32_t>(get(i)));
    }
    return text;
}

// Only the two managers are given a Top. Every other class is reached as a child of its parent's
// adapter, so removing a Children entry would leave that whole subtree unchecked.
inline void AddCueMirrorAdapters(CMirrorCheck& check)
{
    // The Children getters take a size_t index and cast it to int, because the engine's getters
    // are indexed by int.
    check.Add<CPrxCueListManager, CCueListManager>(TCmdClass::CueListManager, "CueListManager")
        .Top([](CEngine& engine) { return engine.GetCueListManager(); })
        .Children<CCueList>(
            TCmdClass::CueList, "CueList",
            [](CCueListManager& m) { return static_cast<size_t>(m.GetCountCueList()); },
            [](CCueListManager& m, size_t i) { return m.GetCueList(static_cast<int>(i)); })
        .DigestEqual();
    // A cue list has two child sets, cues and targets, and each is walked on its own under its own
    // command class.
    check.Add<CPrxCueList, CCueList>(TCmdClass::CueList, "CueList")
        .Children<CCue>(
            TCmdClass::Cue, "Cue", [](CCueList& l) { return static_cast<size_t>(l.GetCountCue()); },
            [](CCueList& l, size_t i) { return l.GetCue(static_cast<int>(i)); })
        .Children<CCueTarget>(
            TCmdClass::CueTarget, "Target",
            [](CCueList& l) { return static_cast<size_t>(l.GetCountTarget()); },
            [](CCueList& l, size_t i) { return l.GetTarget(static_cast<int>(i)); })
        .Property(
            "label", [](CPrxCueList& p) { return p.GetLabel(); }, [](CCueList& e) { return e.GetLabel(); })
        .Property(
            "state", [](CPrxCueList& p) { return std::to_string(p.GetState()); },
            [](CCueList& e) { return std::to_string(static_cast<uint32_t>(e.GetState())); })
        .Property(
            "current cue", [](CPrxCueList& p) { return std::to_string(p.GetCurrentCue()); },
            [](CCueList& e) { return std::to_string(static_cast<uint32_t>(e.GetCurrentCue())); })
        .Property(
            "tempo divider", [](CPrxCueList& p) { return std::to_string(p.GetTempoDivider()); },
            [](CCueList& e) { return std::to_string(e.GetTempoDivider()); })
        .Property(
            "attribute set",
            [](CPrxCueList& p)
            { return MirrorKinds(p.GetCountAttribute(), [&p](uint32_t i) { return p.GetAttribute(i); }); },
            [](CCueList& e)
            {
                // The engine's GetAttribute takes an int and the proxy's takes a uint32_t, so only
                // the engine lambda casts the index.
                return MirrorKinds(e.GetCountAttribute(),
                                   [&e](uint32_t i) { return e.GetAttribute(static_cast<int>(i)); });
            })
        .DigestEqual();
    // A cue's position is compared through its storage text rather than as a number, so two
    // positions match exactly when they serialize alike.
    check.Add<CPrxCue, CCue>(TCmdClass::Cue, "Cue")
        .Children<CCueStream>(
            TCmdClass::CueStream, "Stream", [](CCue& c) { return static_cast<size_t>(c.GetCountStream()); },
            [](CCue& c, size_t i) { return c.GetStream(static_cast<int>(i)); })
        .Property(
            "state", [](CPrxCue& p) { return std::to_string(p.GetState()); },
            [](CCue& e) { return std::to_string(static_cast<uint32_t>(e.GetState())); })
        .Property(
            "position", [](CPrxCue& p) { return p.GetPosition().GetStorageText(); },
            [](CCue& e) { return e.GetPosition().GetStorageText(); })
        .Property(
            "attribute set",
            [](CPrxCue& p)
            { return MirrorKinds(p.GetCountAttribute(), [&p](uint32_t i) { return p.GetAttribute(i); }); },
            [](CCue& e)
            {
                return MirrorKinds(e.GetCountAttribute(),
                                   [&e](uint32_t i) { return e.GetAttribute(static_cast<int>(i)); });
            })
        .DigestEqual();
    // A target's only compared property is its label; anything else about it is left to the digest
    // check.
    check.Add<CPrxCueTarget, CCueTarget>(TCmdClass::CueTarget, "Target")
        .Property(
            "label", [](CPrxCueTarget& p) { return p.GetLabel(); },
            [](CCueTarget& e) { return e.GetLabel(); })
        .DigestEqual();
    // A stream's changes are reached with GetChangeAt, taking the same index-then-cast route as
    // the other levels.
    check.Add<CPrxCueStream, CCueStream>(TCmdClass::CueStream, "Stream")
        .Children<CCueChange>(
            TCmdClass::CueChange, "Change",
            [](CCueStream& s) { return static_cast<size_t>(s.GetCountChange()); },
            [](CCueStream& s, size_t i) { return s.GetChangeAt(static_cast<int>(i)); })
        .Property(
            "attribute set",
            [](CPrxCueStream& p)
            { return MirrorKinds(p.GetCountAttribute(), [&p](uint32_t i) { return p.GetAttribute(i); }); },
            [](CCueStream& e)
            {
                return MirrorKinds(e.GetCountAttribute(),
                                   [&e](uint32_t i) { return e.GetAttribute(static_cast<int>(i)); });
            })
        .DigestEqual();
    // The kind is cast to uint32_t on the engine side only. The three times go through storage
    // text, for the same reason as the cue position.
    check.Add<CPrxCueChange, CCueChange>(TCmdClass::CueChange, "Change")
        .Property(
            "kind", [](CPrxCueChange& p) { return std::to_string(p.GetAttribute()); },
            [](CCueChange& e) { return std::to_string(static_cast<uint32_t>(e.GetAttribute())); })
        .Property(
            "delay", [](CPrxCueChange& p) { return p.GetDelay().GetStorageText(); },
            [](CCueChange& e) { return e.GetDelay().GetStorageText(); })
        .Property(
            "fade in", [](CPrxCueChange& p) { return p.GetFadeIn().GetStorageText(); },
            [](CCueChange& e) { return e.GetFadeIn().GetStorageText(); })
        .Property(
            "fade out", [](CPrxCueChange& p) { return p.GetFadeOut().GetStorageText(); },
            [](CCueChange& e) { return e.GetFadeOut().GetStorageText(); })
        .DigestEqual();

    // The stack-list tree has its own root, reached from the engine the same way as the cue-list
    // manager.
    check.Add<CPrxStackListManager, CStackListManager>(TCmdClass::StackListManager, "StackListManager")
        .Top([](CEngine& engine) { return engine.GetStackListManager(); })
        .Children<CStackList>(
            TCmdClass::StackList, "StackList",
            [](CStackListManager& m) { return static_cast<size_t>(m.GetCountStackList()); },
            [](CStackListManager& m, size_t i) { return m.GetStackList(static_cast<int>(i)); })
        .DigestEqual();
    // The current stack is passed straight to std::to_string on both sides, with no cast, unlike
    // the cue list's current cue.
    check.Add<CPrxStackList, CStackList>(TCmdClass::StackList, "StackList")
        .Children<CStack>(
            TCmdClass::Stack, "Stack", [](CStackList& l) { return static_cast<size_t>(l.GetCountStack()); },
            [](CStackList& l, size_t i) { return l.GetStack(static_cast<int>(i)); })
        .Property(
            "label", [](CPrxStackList& p) { return p.GetLabel(); },
            [](CStackList& e) { return e.GetLabel(); })
        .Property(
            "current stack", [](CPrxStackList& p) { return std::to_string(p.GetCurrentStack()); },
            [](CStackList& e) { return std::to_string(e.GetCurrentStack()); })
        .DigestEqual();
    // A stack compares its state, cast as in the cue adapters, and its position as storage text.
    check.Add<CPrxStack, CStack>(TCmdClass::Stack, "Stack")
        .Children<CStackItem>(
            TCmdClass::StackItem, "Item", [](CStack& s) { return static_cast<size_t>(s.GetCountItem()); },
            [](CStack& s, size_t i) { return s.GetItem(static_cast<int>(i)); })
        .Property(
            "state", [](CPrxStack& p) { return std::to_string(p.GetState()); },
            [](CStack& e) { return std::to_string(static_cast<uint32_t>(e.GetState())); })
        .Property(
            "position", [](CPrxStack& p) { return p.GetPosition().GetStorageText(); },
            [](CStack& e) { return e.GetPosition().GetStorageText(); })
        .DigestEqual();
    // The proxy reports the cue through GetCueIndex and the engine through GetCue. Both are turned
    // into decimal text so the two can be compared.
    check.Add<CPrxStackItem, CStackItem>(TCmdClass::StackItem, "Item")
        .Property(
            "label", [](CPrxStackItem& p) { return p.GetLabel(); },
            [](CStackItem& e) { return e.GetLabel(); })
        .Property(
            "cue", [](CPrxStackItem& p) { return std::to_string(p.GetCueIndex()); },
            [](CStackItem& e) { return std::to_string(e.GetCue()); })
        .Property(
            "level", [](CPrxStackItem& p) { return MirrorText(p.GetLevel()); },
            [](CStackItem& e) { return MirrorText(e.GetLevel()); })
        .DigestEqual();
}

namespace CueSoak
{
// Returns an index that is uniform over 0 to count - 1; with count 4 that is 0, 1, 2 or 3. For
// count 0 it returns 0 without drawing a number, because count - 1 would wrap to the largest
// uint32_t. Callers that pick from a set that may be empty check the object they get back for
// null.
inline uint32_t Pick(std::mt19937& random, uint32_t count)
{
    return count == 0 ? 0 : std::uniform_int_distribution<uint32_t>(0, count - 1)(random);
}

// Picks from however many cue lists the proxy manager holds at the moment of the call. With none,
// it asks for index 0.
inline CPrxCueList* AnyList(CMirrorBench& bench, std::mt19937& random)
{
    CPrxCueListManager* manager = bench.root.GetCueListManager();
    return manager->GetCueList(Pick(random, manager->GetCountCueList()));
}

// Same as AnyList, but over the proxy stack-list manager.
inline CPrxStackList* AnyStackList(CMirrorBench& bench, std::mt19937& random)
{
    CPrxStackListManager* manager = bench.root.GetStackListManager();
    return manager->GetStackList(Pick(random, manager->GetCountStackList()));
}

// Picks a stack list first and then a stack inside it. The result is nullptr when there is no
// list, and otherwise whatever the list returns for the picked index.
inline CPrxStack* AnyStack(CMirrorBench& bench, std::mt19937& random)
{
    CPrxStackList* list = AnyStackList(bench, random);
    return list ? list->GetStack(Pick(random, list->GetCountStack())) : nullptr;
}

// Reads the engine's patch rather than the proxies. Returns the picked fixture's name, or "Nobody"
// when the patch is empty or the lookup gives null.
inline std::string Fixture(CMirrorBench& bench, std::mt19937& random)
{
    CFixtureManager* patch = bench.engine.GetFixtureManager();
    const uint32_t count = patch->GetCountFixture();
    CFixtureSub* fixture = count ? patch->GetFixture(static_cast<int>(Pick(random, count))) : nullptr;
    return fixture ? fixture->GetName() : std::string("Nobody");
}

inline std::string Serial(const char* prefix)
{
    // One static counter is shared by every prefix and lasts for the whole process, so labels
    // never repeat across steps. For example, Serial("List ") then Serial("Cue ") give "List 1"
    // and "Cue 2".
    static unsigned serial = 0;
    return prefix + std::to_string(++serial);
}

inline CTimeValue Seconds(double seconds)
{
    // Builds the time from a count of seconds so the steps can write 0.25 * n rather than handling
    // CTimeValue themselves.
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}
} // namespace CueSoak

// Steps on the cue-list and stack-list mirrors, through the proxies and
// around them (engine calls standing in for action lists and recording).
inline void AddCueSoakSteps(CMirrorSoak& soak)
{
    using namespace CueSoak;
    soak.Add("add cue list", 2,
             [](CMirrorBench& bench, std::mt19937&)
             {
                 // The label is drawn before the call so the returned description names the list
                 // that was added.
                 const std::string label = Serial("List ");
                 bench.root.GetCueListManager()->AddCueList(label);
                 return "add cue list " + label;
             });
    soak.Add("remove cue lists", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueListManager* manager = bench.root.GetCueListManager();
                 if (manager->GetCountCueList() == 0)
                 {
                     // An empty description reports that the step found nothing to act on; every
                     // step below follows this pattern.
                     return std::string();
                 }
                 // The two indices are drawn independently and can be equal, so RemoveCueLists
                 // sometimes gets the same list twice.
                 const uint32_t a = Pick(random, manager->GetCountCueList());
                 const uint32_t b = Pick(random, manager->GetCountCueList());
                 manager->RemoveCueLists({manager->GetCueList(a), manager->GetCueList(b)});
                 return "remove cue lists " + std::to_string(a) + " and " + std::to_string(b);
             });
    soak.Add("move cue list", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 if (!list)
                 {
                     return std::string();
                 }
                 // The offset runs from -3 to 3, zero included, and can reach past either end of
                 // the list. The index is read before the move so the description names the
                 // starting position.
                 const int offset = std::uniform_int_distribution<int>(-3, 3)(random);
                 const int index = list->GetIndex();
                 bench.root.GetCueListManager()->MoveCueList(list, offset);
                 return "move cue list " + std::to_string(index) + " by " + std::to_string(offset);
             });
    soak.Add("cue-list setters", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 if (!list)
                 {
                     return std::string();
                 }
                 // Four cases: case 0 relabels, case 1 toggles the loop, case 2 toggles the chase,
                 // and default sets the release time.
                 switch (Pick(random, 4))
                 {
                 case 0:
                     list->SetLabel(Serial("Renamed "));
                     return std::string("relabel a cue list");
                 case 1:
                     // Both toggles read the proxy's current value and write back its negation.
                     list->SetLoop(!list->GetLoop());
                     return std::string("toggle a cue list's loop");
                 case 2:
                     list->SetChase(!list->GetChase());
                     return std::string("toggle a cue list's chase");
                 default:
                     // The release time is one of 0, 0.5, 1.0, 1.5 or 2.0 seconds.
                     list->SetReleaseTime(Seconds(0.5 * Pick(random, 5)));
                     return std::string("set a cue list's release time");
                 }
             });
    soak.Add("add target", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 if (!list)
                 {
                     return std::string();
                 }
                 // The target's label is a patched fixture's name, or "Nobody" when the patch is
                 // empty.
                 const std::string label = Fixture(bench, random);
                 list->AddTarget(label);
                 return "add target " + label + " to list " + std::to_string(list->GetIndex());
             });
    soak.Add("remove targets", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 // Skips lists that have no targets, since a pick over zero targets has nothing to
                 // remove.
                 if (!list || list->GetCountTarget() == 0)
                 {
                     return std::string();
                 }
                 const uint32_t t = Pick(random, list->GetCountTarget());
                 list->RemoveTargets({list->GetTarget(t)});
                 return "remove target " + std::to_string(t) + " of list " + std::to_string(list->GetIndex());
             });
    soak.Add("add or insert cue", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 if (!list)
                 {
                     return std::string();
                 }
                 // Half the time the cue is appended with AddCue. Otherwise it is inserted with
                 // InsertCue at an index drawn from 0 to the count, inclusive; with 3 cues that is
                 // 0, 1, 2 or 3.
                 if (Pick(random, 2) == 0)
                 {
                     list->AddCue(false);
                     return "add a cue to list " + std::to_string(list->GetIndex());
                 }
                 const uint32_t at = Pick(random, list->GetCountCue() + 1);
                 list->InsertCue(at);
                 return "insert a cue at " + std::to_string(at) + " of list " +
                        std::to_string(list->GetIndex());
             });
    soak.Add("remove or move cues", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 if (!list || list->GetCountCue() == 0)
                 {
                     return std::string();
                 }
                 // The first cue is picked up front. Half the time it is removed together with a
                 // second pick that may be the same cue; otherwise it is moved by -2 to 2 places.
                 const uint32_t a = Pick(random, list->GetCountCue());
                 if (Pick(random, 2) == 0)
                 {
                     const uint32_t b = Pick(random, list->GetCountCue());
                     list->RemoveCues({list->GetCue(a), list->GetCue(b)});
                     return "remove cues " + std::to_string(a) + ", " + std::to_string(b) + " of list " +
                            std::to_string(list->GetIndex());
                 }
                 const int offset = std::uniform_int_distribution<int>(-2, 2)(random);
                 list->MoveCue(list->GetCue(a), offset);
                 return "move cue " + std::to_string(a) + " by " + std::to_string(offset) + " in list " +
                        std::to_string(list->GetIndex());
             });
    soak.Add("cue setters", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 // When the chosen list has no cues, Pick returns 0 and the cue lookup decides
                 // whether the result is null; the check that follows catches that case.
                 CPrxCue* cue = list ? list->GetCue(Pick(random, list->GetCountCue())) : nullptr;
                 if (!cue)
                 {
                     return std::string();
                 }
                 switch (Pick(random, 5))
                 {
                 case 0:
                     // Halt and Wait alone: a Follow chain would keep a
                     // looping list running for ever.
                     cue->SetCondition(Pick(random, 2) ? ccondHalt : ccondWait);
                     return std::string("set a cue's condition");
                 case 1:
                     // Delay, fade in and fade out each take one of 0, 0.25, 0.5 or 0.75 seconds.
                     cue->SetDelay(Seconds(0.25 * Pick(random, 4)));
                     return std::string("set a cue's delay");
                 case 2:
                     cue->SetFadeIn(Seconds(0.25 * Pick(random, 4)));
                     return std::string("set a cue's fade in");
                 case 3:
                     cue->SetFadeOut(Seconds(0.25 * Pick(random, 4)));
                     return std::string("set a cue's fade out");
                 default:
                     cue->SetLabel(Serial("Cue "));
                     return std::string("relabel a cue");
                 }
             });
    soak.Add("cue values", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 CPrxCue* cue = list ? list->GetCue(Pick(random, list->GetCountCue())) : nullptr;
                 // Each level of this chain is tried only when the level above it exists, so an
                 // empty list or an empty cue ends with stream left null.
                 CPrxCueStream* stream = cue ? cue->GetStream(Pick(random, cue->GetCountStream())) : nullptr;
                 if (!stream)
                 {
                     return std::string();
                 }
                 // The kind is one of three, and the value is n / 100 for n from 0 to 99, so it
                 // lies between 0.00 and 0.99.
                 const uint32_t kinds[] = {utDimmer, utShutter, utIris};
                 const uint32_t kind = kinds[Pick(random, 3)];
                 stream->SetChange(kind, CValue(static_cast<float>(Pick(random, 100)) / 100.0f));
                 return "set kind " + std::to_string(kind) + " in a stream";
             });
    soak.Add("cue values over streams", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 CPrxCue* cue = list ? list->GetCue(Pick(random, list->GetCountCue())) : nullptr;
                 if (!cue || cue->GetCountStream() == 0)
                 {
                     return std::string();
                 }
                 // A run of streams, as the cue editor's Change gives one
                 // value to its selected rows; an undo step of its own.
                 const uint32_t first = Pick(random, cue->GetCountStream());
                 std::vector<uint32_t> streams;
                 // Takes up to four consecutive streams starting at first and stops at the last
                 // stream. With 6 streams and first = 4, this gives streams 4 and 5.
                 for (uint32_t s = first; s < cue->GetCountStream() && streams.size() < 4; ++s)
                 {
                     streams.push_back(s);
                 }
                 const uint32_t kind = Pick(random, 2) ? utDimmer : utZoom;
                 // One SetChanges call carries the whole run and a single kind and value, rather
                 // than one call per stream.
                 cue->SetChanges(streams, kind, CValue(static_cast<float>(Pick(random, 100)) / 100.0f));
                 return "set kind " + std::to_string(kind) + " in " + std::to_string(streams.size()) +
                        " streams";
             });
    soak.Add("cue attributes", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = AnyList(bench, random);
                 CPrxCue* cue = list ? list->GetCue(Pick(random, list->GetCountCue())) : nullptr;
                 if (!cue)
                 {
                     return std::string();
                 }
                 // The kind is added or removed with equal odds, so a removal can name a kind the
                 // cue does not hold.
                 const uint32_t kind = Pick(random, 2) ? utDimmer : utIris;
                 if (Pick(random, 2) == 0)
                 {
                     cue->AddAttribute(kind);
                     return "add kind " + std::to_string(kind) + " to a cue";
                 }
                 cue->RemoveAttribute(kind);
                 return "remove kind " + std::to_string(kind) + " from a cue";
             });
    soak.Add("engine edits a cue list", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // These edits act on the engine's own objects rather than going through the
                 // proxies.
                 CCueListManager* manager = bench.engine.GetCueListManager();
                 switch (Pick(random, 3))
                 {
                 case 0:
                     // Index 0 puts the new list ahead of every existing one, which shifts the
                     // index of every list already there.
                     manager->AddCueList(Serial("Engine "), 0, false);
                     return std::string("the engine adds a cue list first");
                 case 1:
                 {
                     // The same index-then-cast pick as in the proxy steps, here done on the
                     // engine manager; with no lists, list can be null.
                     CCueList* list =
                         manager->GetCueList(static_cast<int>(Pick(random, manager->GetCountCueList())));
                     if (!list || list->GetCountCue() == 0)
                     {
                         return std::string();
                     }
                     list->RemoveCue(list->GetCue(static_cast<int>(Pick(random, list->GetCountCue()))));
                     return std::string("the engine removes a cue");
                 }
                 default:
                 {
                     CCueList* list =
                         manager->GetCueList(static_cast<int>(Pick(random, manager->GetCountCueList())));
                     CCue* cue =
                         list ? list->GetCue(static_cast<int>(Pick(random, list->GetCountCue()))) : nullptr;
                     CCueStream* stream =
                         cue ? cue->GetStream(static_cast<int>(Pick(random, cue->GetCountStream())))
                             : nullptr;
                     // Only the stream's first change is edited; a stream with no changes ends the
                     // step.
                     CCueChange* change = stream ? stream->GetChangeAt(0) : nullptr;
                     if (!change)
                     {
                         return std::string();
                     }
                     // The fade in is n × 0.1 seconds for n from 0 to 19, so it runs from 0 to 1.9
                     // seconds.
                     change->SetFadeIn(Seconds(0.1 * Pick(random, 20)));
                     return std::string("the engine sets a change's fade in");
                 }
                 }
             });

    soak.Add("add stack list", 2,
             [](CMirrorBench& bench, std::mt19937&)
             {
                 // As with cue lists, the serial label is drawn first so the description can name
                 // the new stack list.
                 const std::string label = Serial("Stacks ");
                 bench.root.GetStackListManager()->AddStackList(label);
                 return "add stack list " + label;
             });
    soak.Add("remove or move stack lists", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxStackListManager* manager = bench.root.GetStackListManager();
                 if (manager->GetCountStackList() == 0)
                 {
                     return std::string();
                 }
                 // One index serves both branches. The removal pairs it with a second, independent
                 // pick; the move shifts it by -2 to 2 places.
                 const uint32_t a = Pick(random, manager->GetCountStackList());
                 if (Pick(random, 2) == 0)
                 {
                     const uint32_t b = Pick(random, manager->GetCountStackList());
                     manager->RemoveStackLists({manager->GetStackList(a), manager->GetStackList(b)});
                     return "remove stack lists " + std::to_string(a) + " and " + std::to_string(b);
                 }
                 const int delta = std::uniform_int_distribution<int>(-2, 2)(random);
                 manager->MoveStackList(manager->GetStackList(a), delta);
                 return "move stack list " + std::to_string(a) + " by " + std::to_string(delta);
             });
    soak.Add("stack-list edits", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxStackList* list = AnyStackList(bench, random);
                 if (!list)
                 {
                     return std::string();
                 }
                 // Five cases: relabel, toggle the loop, append a stack, insert a stack at any
                 // index from 0 to the count, or remove two stacks that may be the same one.
                 switch (Pick(random, 5))
                 {
                 case 0:
                     list->SetLabel(Serial("Stack list "));
                     return std::string("relabel a stack list");
                 case 1:
                     list->SetLoop(!list->GetLoop());
                     return std::string("toggle a stack list's loop");
                 case 2:
                     list->AddStack(false);
                     return std::string("add a stack");
                 case 3:
                 {
                     // With 2 stacks, the insertion point is 0, 1 or 2, where 2 means after the
                     // last stack.
                     const uint32_t at = Pick(random, list->GetCountStack() + 1);
                     list->InsertStack(at);
                     return "insert a stack at " + std::to_string(at);
                 }
                 default:
                 {
                     if (list->GetCountStack() == 0)
                     {
                         return std::string();
                     }
                     const uint32_t a = Pick(random, list->GetCountStack());
                     const uint32_t b = Pick(random, list->GetCountStack());
                     list->RemoveStacks({list->GetStack(a), list->GetStack(b)});
                     return "remove stacks " + std::to_string(a) + " and " + std::to_string(b);
                 }
                 }
             });
    soak.Add("stack edits", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // The stack comes from a random stack list and then a random stack within it;
                 // either level being empty ends the step.
                 CPrxStack* stack = AnyStack(bench, random);
                 if (!stack)
                 {
                     return std::string();
                 }
                 switch (Pick(random, 5))
                 {
                 case 0:
                     stack->SetLabel(Serial("Stack "));
                     return std::string("relabel a stack");
                 case 1:
                     // A Halt condition becomes Wait, and any other condition becomes Halt.
                     stack->SetCondition(stack->GetCondition() == ccondHalt ? ccondWait : ccondHalt);
                     return std::string("set a stack's condition");
                 case 2:
                     stack->SetDelay(Seconds(0.5 * Pick(random, 4)));
                     return std::string("set a stack's delay");
                 case 3:
                 {
                     // The cue list is picked from the whole proxy manager, with no link to the
                     // list the stack belongs to.
                     CPrxCueList* list = AnyList(bench, random);
                     stack->AddCueList(list);
                     return std::string("add a cue list to a stack");
                 }
                 default:
                 {
                     if (stack->GetCountItem() == 0)
                     {
                         return std::string();
                     }
                     // Exactly one item is removed, chosen uniformly from the stack's items.
                     stack->RemoveItems({stack->GetItem(Pick(random, stack->GetCountItem()))});
                     return std::string("remove an item of a stack");
                 }
                 }
             });
    soak.Add("engine edits a stack", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CStackListManager* manager = bench.engine.GetStackListManager();
                 // Walks stack list, stack and item on the engine side. Each level is tried only
                 // when the one above exists.
                 CStackList* list =
                     manager->GetStackList(static_cast<int>(Pick(random, manager->GetCountStackList())));
                 CStack* stack =
                     list ? list->GetStack(static_cast<int>(Pick(random, list->GetCountStack()))) : nullptr;
                 CStackItem* item =
                     stack ? stack->GetItem(static_cast<int>(Pick(random, stack->GetCountItem()))) : nullptr;
                 if (!item)
                 {
                     return std::string();
                 }
                 // The level is n / 10 for n from 0 to 9, and the cue is a value from -1 to 2.
                 // Both setters are called with false as their second argument.
                 item->SetLevel(static_cast<float>(Pick(random, 10)) / 10.0f, false);
                 item->SetCue(static_cast<int32_t>(Pick(random, 4)) - 1, false);
                 return std::string("the engine sets an item's level and cue");
             });
}
