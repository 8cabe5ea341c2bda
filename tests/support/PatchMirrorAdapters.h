/*
 * Pairs each patch proxy class with its engine class so the mirror check can walk both trees
 * together: the fixture manager, the fixture selection and the programmer are the top objects,
 * each fixture leads to its cells, each stream to its changes, and every compared property is
 * turned into text on both sides. The soak steps draw random fixtures, flat cell entries and
 * programmer actions through the proxies, plus one kind of step that changes the engine's patch
 * directly, outside the history. The personality texts and PatchReference are shared by the adding
 * and the re-personality steps, so proxy-side references are always bound in the root's
 * personality mirror.
 */
#pragma once

// Checker adapters and soak steps of the patch mirrors: the fixture
// manager, fixtures and cells, the fixture selection and the programmer
// with its streams and changes.

#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/ProgrammerChange.h"
#include "engine/playback/ProgrammerStream.h"
#include "engine/playback/SelectionFixture.h"
#include "engine/playback/SelectionFixtureItem.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/patch/PrxSelectionFixtureItem.h"
#include "proxy/personality/PrxPersRef.h"
#include "support/MirrorCheck.h"
#include "support/MirrorSoak.h"

#include <random>
#include <set>
#include <string>
#include <vector>

// The personalities of the shipped library the patch tests use.
inline const char* PatchDimmerText()
{
    return "\"Generic\" \"Dimmer\" \"-\"";
}
inline const char* PatchParText()
{
    return "\"Generic\" \"RGB PAR\" \"-\"";
}
inline const char* PatchBarText()
{
    return "\"Generic\" \"LED Bar\" \"12 Channel\"";
}

// A reference bound in the root's personality mirror, as the patch view's
// chooser hands it over.
inline CPrxPersRef PatchReference(CProxyTavrik& root, const std::string& text)
{
    CPrxPersRef reference;
    // Binding against the root's personality manager gives a reference from the proxy side; the
    // engine-side patch step builds its own CPersRef bound against the engine's manager instead.
    reference.SetFromText(text, root.GetPersManager(), false);
    return reference;
}

inline std::string PatchFlag(bool value)
{
    // Flags become single characters so several of them concatenate into one fixed-width text; for
    // example invert pan on, invert tilt off and swap on give "101", and a mismatch report shows
    // which position differs.
    return value ? "1" : "0";
}

// Every attribute the engine's fixture or cell supports is mirrored with
// its value, and position, dimmer, iris and the colour mix with their
// output. An empty text when all agree.
inline std::string PatchCompareAttributes(CPrxFixtureSub& proxy, CFixtureSub& engine)
{
    // Only the engine's supported types are walked, so an attribute the proxy holds beyond them is
    // not looked at; the first disagreement ends the walk and is the one reported.
    const std::set<UnitType> supported = engine.GetSupportedTypes();
    for (UnitType type : supported)
    {
        // The type is named by its number in the report.
        const std::string name = std::to_string(static_cast<uint32_t>(type));
        // A negative index means the proxy has no such attribute.
        if (proxy.FindAttribute(type) < 0)
        {
            return name + " is not mirrored";
        }
        const std::string mirrored = proxy.GetAttribute(type).GetDisplayText();
        const std::string original = engine.GetAttributeValue(type).GetDisplayText();
        if (mirrored != original)
        {
            return name + " is " + mirrored + ", engine " + original;
        }
        // Output is compared only for these types, and CMY only when the cell has no RGB: a cell
        // supporting both compares the RGB output alone, one with CMY only compares the CMY
        // output.
        const bool output = type == utPosition || type == utDimmer || type == utIris || type == utColourRgb ||
                            (type == utColourCmy && supported.count(utColourRgb) == 0);
        if (output)
        {
            const std::string shown = proxy.GetValue(type).GetDisplayText();
            const std::string sent = engine.GetAttributeOutput(type).GetDisplayText();
            if (shown != sent)
            {
                return name + " outputs " + shown + ", engine " + sent;
            }
        }
    }
    return std::string();
}

inline void AddPatchMirrorAdapters(CMirrorCheck& check)
{
    // Top hands the checker the engine object that matches the root's proxy; the child lambdas
    // turn the engine's int count and index into the checker's size_t and back.
    check.Add<CPrxFixtureManager, CFixtureManager>(TCmdClass::FixtureManager, "FixtureManager")
        .Top([](CEngine& engine) { return engine.GetFixtureManager(); })
        .Children<CFixture>(
            TCmdClass::Fixture, "Fixture",
            [](CFixtureManager& m) { return static_cast<size_t>(m.GetCountFixture()); },
            [](CFixtureManager& m, size_t i) { return m.GetFixture(static_cast<int>(i)); })
        .DigestEqual();
    // Each property is read as text on both sides and compared as strings; the proxy label is set
    // against the engine's name.
    check.Add<CPrxFixture, CFixture>(TCmdClass::Fixture, "Fixture")
        .Children<CFixtureSub>(
            TCmdClass::FixtureSub, "Cell", [](CFixture& f) { return static_cast<size_t>(f.GetCountSub()); },
            [](CFixture& f, size_t i) { return f.GetSub(static_cast<int>(i)); })
        .Property(
            "label", [](CPrxFixture& p) { return p.GetLabel(); }, [](CFixture& e) { return e.GetName(); })
        .Property(
            "address", [](CPrxFixture& p) { return p.GetAddress().GetText(); },
            [](CFixture& e) { return e.GetAddress().GetText(); })
        .Property(
            "personality", [](CPrxFixture& p) { return p.PeekPersRef().GetText(); },
            [](CFixture& e) { return e.PeekPersRef().GetText(); })
        .Property(
            "options",
            [](CPrxFixture& p) {
                // The order of the three flags must match the engine side below, or equal settings
                // would compare unequal.
                return PatchFlag(p.GetInvertPan()) + PatchFlag(p.GetInvertTilt()) +
                       PatchFlag(p.GetSwapPanTilt());
            },
            [](CFixture& e) {
                return PatchFlag(e.GetInvertPan()) + PatchFlag(e.GetInvertTilt()) +
                       PatchFlag(e.GetSwapPanTilt());
            })
        .Property(
            "virtual dimmer", [](CPrxFixture& p) { return PatchFlag(p.HasVirtualDimmer()); },
            [](CFixture& e) { return PatchFlag(e.IsVirtualDimmer()); })
        .Compare("attribute", [](CPrxFixture& p, CFixture& e) { return PatchCompareAttributes(p, e); })
        .DigestEqual();
    // Cells reuse the attribute comparison of fixtures, as both go through CFixtureSub.
    check.Add<CPrxFixtureSub, CFixtureSub>(TCmdClass::FixtureSub, "Cell")
        .Property(
            "name", [](CPrxFixtureSub& p) { return p.GetLabel(); },
            [](CFixtureSub& e) { return e.GetName(); })
        .Property(
            "virtual dimmer", [](CPrxFixtureSub& p) { return PatchFlag(p.HasVirtualDimmer()); },
            [](CFixtureSub& e) { return PatchFlag(e.IsVirtualDimmer()); })
        .Compare("attribute", [](CPrxFixtureSub& p, CFixtureSub& e) { return PatchCompareAttributes(p, e); })
        .DigestEqual();

    // The selection's children are its entries, reached by an unsigned index on the engine side.
    check.Add<CPrxSelectionFixture, CSelectionFixture>(TCmdClass::SelectionFixture, "SelectionFixture")
        .Top([](CEngine& engine) { return engine.GetSelectionFixture(); })
        .Children<CSelectionFixtureItem>(
            TCmdClass::SelectionFixtureItem, "Entry",
            [](CSelectionFixture& s) { return static_cast<size_t>(s.GetCount()); },
            [](CSelectionFixture& s, size_t i) { return s.GetItem(static_cast<unsigned int>(i)); })
        .NotDigestMirrored("the engine's selection digest leaves out the entries its groups bring in; "
                           "the entries are compared one by one");
    check.Add<CPrxSelectionFixtureItem, CSelectionFixtureItem>(TCmdClass::SelectionFixtureItem, "Entry")
        .Property(
            "resolved name",
            [](CPrxSelectionFixtureItem& p) {
                // When the proxy entry has no resolved cell it yields a marked text with the
                // entry's own name, so a mismatch report shows which entry failed to resolve.
                return p.GetFixtureSub() ? p.GetFixtureSub()->GetLabel() : "(unresolved " + p.GetName() + ")";
            },
            [](CSelectionFixtureItem& e) { return e.GetLabel(); })
        .DigestEqual();

    check.Add<CPrxProgrammer, CProgrammer>(TCmdClass::Programmer, "Programmer")
        .Top([](CEngine& engine) { return engine.GetProgrammer(); })
        .Children<CProgrammerStream>(
            TCmdClass::ProgrammerStream, "Stream",
            [](CProgrammer& p) { return static_cast<size_t>(p.GetCountStream()); },
            [](CProgrammer& p, size_t i) { return p.GetStream(static_cast<int>(i)); })
        .Property(
            "page", [](CPrxProgrammer& p) { return std::to_string(p.GetPage()); },
            [](CProgrammer& e) { return std::to_string(e.GetPage()); })
        .Property(
            "LEDs",
            [](CPrxProgrammer& p)
            {
                // Six LEDs in a fixed order; the last is set against whether the engine programmer
                // holds values, not against a clear mode.
                return PatchFlag(p.GetLedRecord()) + PatchFlag(p.GetLedLoad()) + PatchFlag(p.GetLedDelete()) +
                       PatchFlag(p.GetLedStack()) + PatchFlag(p.GetLedRelease()) + PatchFlag(p.GetLedClear());
            },
            [](CProgrammer& e)
            {
                return PatchFlag(e.IsRecordMode()) + PatchFlag(e.IsLoadMode()) + PatchFlag(e.IsDeleteMode()) +
                       PatchFlag(e.IsStackMode()) + PatchFlag(e.IsReleaseMode()) + PatchFlag(e.HoldsValues());
            })
        .Property(
            "buttons and fine",
            [](CPrxProgrammer& p)
            {
                // Six buttons and then the fine flag: the proxy's GetFlag367 is compared with the
                // engine's IsFine, as the seventh character.
                return PatchFlag(p.GetButtonRecord()) + PatchFlag(p.GetButtonLoad()) +
                       PatchFlag(p.GetButtonDelete()) + PatchFlag(p.GetButtonStack()) +
                       PatchFlag(p.GetButtonRelease()) + PatchFlag(p.GetButtonClear()) +
                       PatchFlag(p.GetFlag367());
            },
            [](CProgrammer& e)
            {
                return PatchFlag(e.IsRecordButton()) + PatchFlag(e.IsLoadButton()) +
                       PatchFlag(e.IsDeleteButton()) + PatchFlag(e.IsStackButton()) +
                       PatchFlag(e.IsReleaseButton()) + PatchFlag(e.IsClearButton()) + PatchFlag(e.IsFine());
            })
        .DigestEqual();
    // A stream's fixture name on the proxy is compared with the engine stream's label.
    check.Add<CPrxProgrammerStream, CProgrammerStream>(TCmdClass::ProgrammerStream, "Stream")
        .Children<CProgrammerChange>(
            TCmdClass::ProgrammerChange, "Change",
            [](CProgrammerStream& s) { return static_cast<size_t>(s.GetCountChange()); },
            [](CProgrammerStream& s, size_t i) { return s.GetChange(static_cast<int>(i)); })
        .Property(
            "fixture", [](CPrxProgrammerStream& p) { return p.GetFixtureName(); },
            [](CProgrammerStream& e) { return e.GetLabel(); })
        .DigestEqual();
    check.Add<CPrxProgrammerChange, CProgrammerChange>(TCmdClass::ProgrammerChange, "Change")
        .Property(
            "unit type", [](CPrxProgrammerChange& p) { return std::to_string(p.GetAttribute()); },
            [](CProgrammerChange& e) { return std::to_string(static_cast<uint32_t>(e.GetUnitType())); })
        .Property(
            "value", [](CPrxProgrammerChange& p) { return p.GetValue().GetDisplayText(); },
            [](CProgrammerChange& e) { return e.GetValue().GetDisplayText(); })
        .DigestEqual();
}

namespace PatchSoak
{
inline int Pick(std::mt19937& random, int count)
{
    // Returns -1 when there is nothing to pick, which the callers test for; a count of 3 gives 0,
    // 1 or 2 with equal chance.
    return count <= 0 ? -1 : std::uniform_int_distribution<int>(0, count - 1)(random);
}

inline CPrxFixture* AnyFixture(CMirrorBench& bench, std::mt19937& random)
{
    CPrxFixtureManager* patch = bench.root.GetFixtureManager();
    // A null result means the patch is empty.
    const int index = Pick(random, static_cast<int>(patch->GetCountFixture()));
    return index < 0 ? nullptr : patch->GetFixture(static_cast<uint32_t>(index));
}

inline CPrxFixtureSub* AnyFlatEntry(CMirrorBench& bench, std::mt19937& random)
{
    CPrxFixtureManager* patch = bench.root.GetFixtureManager();
    // Flat indices run over the cells of all fixtures together; null when there are none.
    const int index = Pick(random, static_cast<int>(patch->GetCountFlatSub()));
    return index < 0 ? nullptr : patch->GetSubByFlatIndex(static_cast<uint32_t>(index));
}
} // namespace PatchSoak

// Steps on the patch, the fixture selection and the programmer, through the
// proxies and around them.
inline void AddPatchSoakSteps(CMirrorSoak& soak)
{
    using namespace PatchSoak;
    soak.Add("add fixtures", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 const char* texts[] = {PatchDimmerText(), PatchParText(), PatchBarText()};
                 const int which = Pick(random, 3);
                 // Between one and three fixtures per step.
                 const uint32_t count = static_cast<uint32_t>(1 + Pick(random, 3));
                 bench.root.GetFixtureManager()->AddFixtures(PatchReference(bench.root, texts[which]), count);
                 return "add " + std::to_string(count) + " of " + texts[which];
             });
    soak.Add("remove fixtures", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxFixture* first = AnyFixture(bench, random);
                 // Both picks draw from the same count, so the second is null only when the first
                 // is; the two may be the same fixture, and the list then names it twice.
                 CPrxFixture* second = AnyFixture(bench, random);
                 if (!first)
                 {
                     return std::string();
                 }
                 // The labels are read before the call, since the report must name fixtures that
                 // leave the patch.
                 const std::string what = "remove " + first->GetLabel() + " and " + second->GetLabel();
                 bench.root.GetFixtureManager()->RemoveFixtures({second, first});
                 return what;
             });
    soak.Add("move fixture", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxFixture* fixture = AnyFixture(bench, random);
                 if (!fixture)
                 {
                     return std::string();
                 }
                 // From -5 to 5, zero included.
                 const int distance = std::uniform_int_distribution<int>(-5, 5)(random);
                 bench.root.GetFixtureManager()->MoveFixture(fixture, distance);
                 return "move " + fixture->GetLabel() + " by " + std::to_string(distance);
             });
    soak.Add("fixture setting", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxFixture* fixture = AnyFixture(bench, random);
                 if (!fixture)
                 {
                     return std::string();
                 }
                 // The serial is shared by every run in the process, so each new label differs
                 // from the ones set before.
                 static unsigned serial = 0;
                 switch (Pick(random, 6))
                 {
                 case 0:
                     fixture->SetLabel("Patch " + std::to_string(++serial));
                     return "relabel " + fixture->GetLabel();
                 case 1:
                 {
                     // Channel 1 to 500, with a first constructor argument of 0.
                     const uint16_t channel = static_cast<uint16_t>(1 + Pick(random, 500));
                     fixture->SetAddress(CDmxAddress(0, channel));
                     return "address " + fixture->GetLabel() + " at " + std::to_string(channel);
                 }
                 case 2:
                     fixture->SetInvertPan(!fixture->GetInvertPan());
                     return "invert pan of " + fixture->GetLabel();
                 case 3:
                     fixture->SetSwapPanTilt(!fixture->GetSwapPanTilt());
                     return "swap pan and tilt of " + fixture->GetLabel();
                 case 4:
                     fixture->SetVirtualDimmer(!fixture->HasVirtualDimmer());
                     return "virtual dimmer of " + fixture->GetLabel();
                 default:
                 {
                     const char* texts[] = {PatchDimmerText(), PatchParText(), PatchBarText()};
                     const int which = Pick(random, 3);
                     fixture->SetPersonality(PatchReference(bench.root, texts[which]));
                     return "personality of " + fixture->GetLabel() + " to " + texts[which];
                 }
                 }
             });
    // Weight 1 keeps these history-bypassing changes rare; half the time, when there are fixtures,
    // one is deleted, otherwise a par is added.
    soak.Add("engine patch change", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CFixtureManager* patch = bench.engine.GetFixtureManager();
                 if (patch->GetCountFixture() > 0 && Pick(random, 2) == 0)
                 {
                     // The fixture index is drawn from the engine's own count, not the proxy's.
                     CFixture* fixture =
                         patch->GetFixture(Pick(random, static_cast<int>(patch->GetCountFixture())));
                     const std::string label = fixture->GetName();
                     patch->DeleteFixture(fixture);
                     return "engine deletes " + label;
                 }
                 CPersRef reference;
                 reference.Bind(PatchParText(), bench.engine.GetPersManager(), false);
                 patch->AddFixture(reference, "PD", 0, false);
                 return std::string("engine inserts a par first");
             });
    soak.Add("fixture selection", 4,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxSelectionFixture* selection = bench.root.GetSelectionFixture();
                 // Null when the patch has no cells; it is passed on as it is to whichever
                 // selection call is chosen.
                 CPrxFixtureSub* entry = AnyFlatEntry(bench, random);
                 // Nine outcomes: eight named cases and the default, which is reached only for 8.
                 switch (Pick(random, 9))
                 {
                 case 0:
                     selection->Set(entry);
                     return std::string("select one");
                 case 1:
                     selection->Add(entry);
                     return std::string("add one");
                 case 2:
                     selection->Toggle(entry);
                     return std::string("toggle one");
                 case 3:
                     selection->Remove(entry);
                     return std::string("remove one");
                 case 4:
                     selection->SelectAll();
                     return std::string("select all");
                 case 5:
                     selection->Clear();
                     return std::string("clear the selection");
                 case 6:
                     selection->SelectNext();
                     return std::string("select next");
                 case 7:
                     selection->SelectPreviousFixture();
                     return std::string("select previous fixture");
                 default:
                     // The three entries are drawn independently, so they may repeat or be null.
                     selection->SelectList({entry, AnyFlatEntry(bench, random), AnyFlatEntry(bench, random)});
                     return std::string("select a list");
                 }
             });
    soak.Add("programmer", 4,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxProgrammer* programmer = bench.root.GetProgrammer();
                 // Eight outcomes; the default is reached only for 7.
                 switch (Pick(random, 8))
                 {
                 case 0:
                 {
                     // Whole hundredths from 0 to 1; a pick of 37 gives 0.37, reported by
                     // std::to_string as "0.370000".
                     const float level = static_cast<float>(Pick(random, 101)) / 100.0f;
                     programmer->SetValue(utDimmer, CValue(level));
                     return "dimmer " + std::to_string(level) + " on the selection";
                 }
                 case 1:
                     // Three levels handed to the selection in one call.
                     programmer->SetValues(utDimmer, {CValue(0.25f), CValue(0.5f), CValue(0.75f)});
                     return std::string("fan the dimmer");
                 case 2:
                 {
                     CColour16 orange;
                     // A fixed colour from the bytes 255, 128, 0 and 255.
                     orange.SetBytes(255, 128, 0, 255);
                     programmer->SetValue(utColourRgb, CValue(orange));
                     return std::string("colour the selection");
                 }
                 case 3:
                     programmer->RemoveAttribute(utDimmer);
                     return std::string("remove the dimmer");
                 case 4:
                     // Pages 0 to 7.
                     programmer->SetPage(static_cast<uint32_t>(Pick(random, 8)));
                     return std::string("page");
                 case 5:
                     // The new value is the negation of the proxy's current one, so the step
                     // toggles the flag.
                     programmer->SetFlag367(!programmer->GetFlag367());
                     return std::string("fine flag");
                 case 6:
                 {
                     const bool down = Pick(random, 2) == 0;
                     // Pressing or releasing the clear button is chosen at random, not toggled.
                     programmer->SetButtonClear(down);
                     return std::string(down ? "clear button down" : "clear button up");
                 }
                 default:
                     // Delete mode is set to the opposite of the proxy's delete LED, so the step
                     // toggles it as the LED shows it.
                     programmer->SetDeleteMode(!programmer->GetLedDelete());
                     return std::string("delete mode");
                 }
             });
}
