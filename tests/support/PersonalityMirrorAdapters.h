/*
 * Registers mirror-check adapters that pair each proxy class of the colour library and the
 * personality library with its engine class, and adds soak steps that change those libraries at
 * random. Each adapter gives a class id, the engine children to walk for each child class, and
 * properties rendered as text on both sides so the checker compares plain strings. Wheels, slots,
 * ranges, slot colours and cells go through helper functions because one pair of proxy and engine
 * types serves several class ids, one for each kind of owner. Most soak steps act through the
 * proxy tree at bench.root; the last two act on bench.engine directly, so changes also arrive from
 * the engine side.
 */
#pragma once

// Checker adapters and soak steps of the library mirrors: colour families
// (classes 0 to 2) and the personality library (3, 4, 6 to 18, 22 to 33).

#include "engine/Engine.h"
#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "engine/library/Gobo.h"
#include "engine/personality/PersChange.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersMode.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersRange.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersSlotColour.h"
#include "engine/personality/PersSub.h"
#include "engine/personality/PersWheel.h"
#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourLibrary.h"
#include "proxy/library/PrxColourManager.h"
#include "proxy/personality/ClipboardPersWheel.h"
#include "proxy/personality/PrxPersChange.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersSlotColour.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxPersWheel.h"
#include "support/MirrorCheck.h"
#include "support/MirrorSoak.h"

#include <cstdio>
#include <random>
#include <string>

namespace PersAdapters
{
// Formats with %g, which keeps six significant digits: 0.1234567 becomes "0.123457" and 1234567
// becomes "1.23457e+06". Both sides of a property pass through the same formatter, so the two
// texts match whenever the values agree to six digits, and a difference beyond that is not
// reported.
inline std::string Text(float value)
{
    // 32 bytes is more than any %g rendering of a double needs; the longest, such as
    // "-1.23457e+308", is 13 characters.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// Integral values use std::to_string so they stay exact; through the float overload 4000000000
// would print as "4e+09".
inline std::string Text(uint32_t value)
{
    return std::to_string(value);
}

// The wheel classes and their kinds of children, one adapter per class id:
// the same engine and proxy types serve every kind of owner.
template <typename P>
void AddWheelAdapter(CMirrorCheck& check, TCmdClass wheelClass, TCmdClass slotClass, TCmdClass rangeClass,
                     const std::string& name)
{
    // Each wheel adapter walks its slots and ranges under the slot and range class ids passed in,
    // so a model wheel's children are checked under PersModelSlot and PersModelRange while a mode
    // wheel's use the mode ids. Counts are read from the engine wheel and each index is narrowed
    // back to int for the engine getters. The unit class, label and time must render the same on
    // both sides.
    check.Add<CPrxPersWheel, CPersWheel>(wheelClass, name)
        .template Children<CPersSlot>(
            slotClass, "Slot", [](CPersWheel& w) { return static_cast<size_t>(w.GetCountSlot()); },
            [](CPersWheel& w, size_t i) { return w.GetSlot(static_cast<int>(i)); })
        .template Children<CPersRange>(
            rangeClass, "Range", [](CPersWheel& w) { return static_cast<size_t>(w.GetCountRange()); },
            [](CPersWheel& w, size_t i) { return w.GetRange(static_cast<int>(i)); })
        .Property(
            "unit class", [](CPrxPersWheel& p) { return std::to_string(p.GetUnitClass()); },
            [](CPersWheel& e) { return std::to_string(e.GetUnitClass()); })
        .Property(
            "label", [](CPrxPersWheel& p) { return p.GetLabel(); },
            [](CPersWheel& e) { return e.GetLabel(); })
        .Property(
            "time", [](CPrxPersWheel& p) { return Text(p.GetTime()); },
            [](CPersWheel& e) { return Text(e.GetTime()); })
        .DigestEqual();
}

// Builds one slot adapter per slot class; the range and colour class ids must belong to the same
// owner kind as the slot class, as in the four calls further down.
inline void AddSlotAdapter(CMirrorCheck& check, TCmdClass slotClass, TCmdClass rangeClass,
                           TCmdClass colourClass, const std::string& name)
{
    // Ranges are reached through GetRangeObject and colours through GetColour. For the gobo, an
    // engine slot with no gobo renders as an empty string, so the proxy's gobo id must be empty
    // too; the proxy's facet value is compared with the engine's facets.
    check.Add<CPrxPersSlot, CPersSlot>(slotClass, name)
        .Children<CPersRange>(
            rangeClass, "Range", [](CPersSlot& s) { return static_cast<size_t>(s.GetCountRange()); },
            [](CPersSlot& s, size_t i) { return s.GetRangeObject(static_cast<int>(i)); })
        .Children<CPersSlotColour>(
            colourClass, "Colour", [](CPersSlot& s) { return static_cast<size_t>(s.GetCountColour()); },
            [](CPersSlot& s, size_t i) { return s.GetColour(static_cast<int>(i)); })
        .Property(
            "gobo", [](CPrxPersSlot& p) { return p.GetGoboId(); },
            [](CPersSlot& e) { return e.GetGobo() ? e.GetGobo()->GetReference() : std::string(); })
        .Property(
            "facets", [](CPrxPersSlot& p) { return Text(p.GetFacet()); },
            [](CPersSlot& e) { return Text(e.GetFacets()); })
        .DigestEqual();
}

// All eight range class ids share this adapter; it compares one combined text instead of separate
// properties.
inline void AddRangeAdapter(CMirrorCheck& check, TCmdClass rangeClass, const std::string& name)
{
    // The range property folds offset, lower bound, upper bound and function into one string, so
    // any one of them differing fails the check.
    check.Add<CPrxPersRange, CPersRange>(rangeClass, name)
        .Property(
            "range",
            [](CPrxPersRange& p)
            {
                // Proxy side reads minimum and maximum. With offset 2, minimum 10, maximum 200 and
                // function 1 the text is "2:10-200 1".
                return Text(p.GetOffset()) + ":" + Text(p.GetMinimum()) + "-" + Text(p.GetMaximum()) + " " +
                       Text(static_cast<uint32_t>(p.GetFunction()));
            },
            [](CPersRange& e)
            {
                // Engine side names the bounds from and to, and casts them and the function to
                // uint32_t so both sides use the integer formatter; the same range must give the
                // same "2:10-200 1".
                return Text(e.GetOffset()) + ":" + Text(static_cast<uint32_t>(e.GetFrom())) + "-" +
                       Text(static_cast<uint32_t>(e.GetTo())) + " " +
                       Text(static_cast<uint32_t>(e.GetFunction()));
            })
        .DigestEqual();
}

// A slot colour matches when its hex colour text and label agree, joined by one space, as for
// library colours.
inline void AddSlotColourAdapter(CMirrorCheck& check, TCmdClass colourClass, const std::string& name)
{
    // Registered once for each of class ids 30 to 33 by the loop at the end of
    // AddPersonalityMirrorAdapters.
    check.Add<CPrxPersSlotColour, CPersSlotColour>(colourClass, name)
        .Property(
            "colour", [](CPrxPersSlotColour& p) { return p.GetColour().GetHexText() + " " + p.GetLabel(); },
            [](CPersSlotColour& e) { return e.GetColour().GetHexText() + " " + e.GetLabel(); })
        .DigestEqual();
}

// A cell adapter only walks its wheels under the given wheel class and has no properties of its
// own, so a cell is checked through its wheels and its digest.
inline void AddCellAdapter(CMirrorCheck& check, TCmdClass cellClass, TCmdClass wheelClass,
                           const std::string& name)
{
    // The model-cell and mode-cell calls pass different wheel classes, which is what makes the two
    // cell kinds walk into separate wheel adapters.
    check.Add<CPrxPersSub, CPersSub>(cellClass, name)
        .Children<CPersWheel>(
            wheelClass, "Wheel", [](CPersSub& s) { return static_cast<size_t>(s.GetCountWheel()); },
            [](CPersSub& s, size_t i) { return s.GetWheelByIndex(static_cast<int>(i)); })
        .DigestEqual();
}
} // namespace PersAdapters

// Registers the colour family first, then the personality tree from the manager downward, then the
// shared wheel, slot, range and colour adapters for every owner kind used here.
inline void AddPersonalityMirrorAdapters(CMirrorCheck& check)
{
    using namespace PersAdapters;
    // The colour manager is a top adapter: its engine object comes from the engine itself, and its
    // children are the colour libraries walked under the ColourLibrary class.
    check.Add<CPrxColourManager, CColourManager>(TCmdClass::ColourManager, "ColourManager")
        .Top([](CEngine& engine) { return engine.GetColourManager(); })
        .Children<CColourLibrary>(
            TCmdClass::ColourLibrary, "ColourLibrary",
            [](CColourManager& m) { return static_cast<size_t>(m.GetCountLibrary()); },
            [](CColourManager& m, size_t i) { return m.GetLibrary(static_cast<int>(i)); })
        .DigestEqual();
    // A colour library's items are walked as Colour children; its label must match.
    check.Add<CPrxColourLibrary, CColourLibrary>(TCmdClass::ColourLibrary, "ColourLibrary")
        .Children<CColourItem>(
            TCmdClass::Colour, "Colour",
            [](CColourLibrary& l) { return static_cast<size_t>(l.GetCountItem()); },
            [](CColourLibrary& l, size_t i) { return l.GetItem(static_cast<int>(i)); })
        .Property(
            "label", [](CPrxColourLibrary& p) { return p.GetLabel(); },
            [](CColourLibrary& e) { return e.GetLabel(); })
        .DigestEqual();
    // Library colours compare hex text and label together in one property.
    check.Add<CPrxColourItem, CColourItem>(TCmdClass::Colour, "Colour")
        .Property(
            "colour", [](CPrxColourItem& p) { return p.GetColour().GetHexText() + " " + p.GetLabel(); },
            [](CColourItem& e) { return e.GetColour().GetHexText() + " " + e.GetLabel(); })
        .DigestEqual();

    // The personality manager is the root of the library tree, reached from the engine; its
    // manufacturers are its only children.
    check.Add<CPrxPersManager, CPersManager>(TCmdClass::PersManager, "PersManager")
        .Top([](CEngine& engine) { return engine.GetPersManager(); })
        .Children<CPersManufacturer>(
            TCmdClass::PersManufacturer, "Manufacturer",
            [](CPersManager& m) { return static_cast<size_t>(m.GetCountManufacturer()); },
            [](CPersManager& m, size_t i) { return m.GetManufacturer(static_cast<int>(i)); })
        .NotDigestMirrored("the library root keeps no digest; its manufacturers are compared one by one")
        .Unsaved("library", [](CPersManager& e) { return e.GetDigest().ToText(); });
    // Manufacturers compare label, state and the user flag; the flag is rendered as "true" or
    // "false" on both sides so the texts match exactly.
    check.Add<CPrxPersManufacturer, CPersManufacturer>(TCmdClass::PersManufacturer, "Manufacturer")
        .Children<CPersModel>(
            TCmdClass::PersModel, "Model",
            [](CPersManufacturer& m) { return static_cast<size_t>(m.GetCountModel()); },
            [](CPersManufacturer& m, size_t i) { return m.GetModelAt(static_cast<int>(i)); })
        .Property(
            "label", [](CPrxPersManufacturer& p) { return p.GetLabel(); },
            [](CPersManufacturer& e) { return e.GetLabel(); })
        .Property(
            "state", [](CPrxPersManufacturer& p) { return Text(p.GetState()); },
            [](CPersManufacturer& e) { return Text(e.GetState()); })
        .Property(
            "user", [](CPrxPersManufacturer& p) { return std::string(p.IsUser() ? "true" : "false"); },
            [](CPersManufacturer& e) { return std::string(e.IsUser() ? "true" : "false"); })
        .DigestEqual();
    // A model has four child lists, each under its own class id: modes, model wheels, model cells
    // and changes. Cells of a model use PersModelSub, distinct from PersModeSub, so the cell
    // adapters registered later can tell the owners apart.
    check.Add<CPrxPersModel, CPersModel>(TCmdClass::PersModel, "Model")
        .Children<CPersMode>(
            TCmdClass::PersMode, "Mode", [](CPersModel& m) { return static_cast<size_t>(m.GetCountMode()); },
            [](CPersModel& m, size_t i) { return m.GetMode(static_cast<int>(i)); })
        .Children<CPersWheel>(
            TCmdClass::PersModelWheel, "Wheel",
            [](CPersModel& m) { return static_cast<size_t>(m.GetCountWheel()); },
            [](CPersModel& m, size_t i) { return m.GetWheelByIndex(static_cast<int>(i)); })
        .Children<CPersSub>(
            TCmdClass::PersModelSub, "Cell",
            [](CPersModel& m) { return static_cast<size_t>(m.GetCountSub()); },
            [](CPersModel& m, size_t i) { return m.GetSub(static_cast<int>(i)); })
        .Children<CPersChange>(
            TCmdClass::PersChange, "Change",
            [](CPersModel& m) { return static_cast<size_t>(m.GetCountChange()); },
            [](CPersModel& m, size_t i) { return m.GetChange(static_cast<int>(i)); })
        .Property(
            "label", [](CPrxPersModel& p) { return p.GetLabel(); },
            [](CPersModel& e) { return e.GetLabel(); })
        .Property(
            "alias", [](CPrxPersModel& p) { return p.GetAlias(); },
            [](CPersModel& e) { return e.GetAlias(); })
        .Property(
            "class", [](CPrxPersModel& p) { return Text(p.GetClass()); },
            [](CPersModel& e) { return Text(static_cast<uint32_t>(e.GetStoredFixtureClass())); })
        .Property(
            "angles", [](CPrxPersModel& p) { return Text(p.GetPanAngle()) + "/" + Text(p.GetTiltAngle()); },
            [](CPersModel& e) { return Text(e.GetAnglePan()) + "/" + Text(e.GetAngleTilt()); })
        .Property(
            "matrix",
            [](CPrxPersModel& p)
            { return std::to_string(p.GetMatrixWidth()) + "/" + std::to_string(p.GetMatrixMapping()); },
            [](CPersModel& e)
            {
                // Binding the model to a const CPersMode reference makes these calls resolve
                // through CPersMode, giving the model's own matrix width and mapping, e.g. "8/1"
                // for width 8 and mapping 1.
                const CPersMode& own = e;
                return std::to_string(own.GetMatrixWidth()) + "/" + std::to_string(own.GetMatrixMapping());
            })
        .DigestEqual()
        // The model's own matrix is outside its digest.
        .Unsaved("matrix",
                 [](CPersModel& e)
                 {
                     // Same base-class view as in the property above, so the unsaved value and the
                     // compared value come from one place.
                     const CPersMode& own = e;
                     return std::to_string(own.GetMatrixWidth()) + "/" +
                            std::to_string(own.GetMatrixMapping());
                 });
    // Modes own wheels and cells under the mode class ids; only the label is compared directly.
    check.Add<CPrxPersMode, CPersMode>(TCmdClass::PersMode, "Mode")
        .Children<CPersWheel>(
            TCmdClass::PersModeWheel, "Wheel",
            [](CPersMode& m) { return static_cast<size_t>(m.GetCountWheel()); },
            [](CPersMode& m, size_t i) { return m.GetWheelByIndex(static_cast<int>(i)); })
        .Children<CPersSub>(
            TCmdClass::PersModeSub, "Cell", [](CPersMode& m) { return static_cast<size_t>(m.GetCountSub()); },
            [](CPersMode& m, size_t i) { return m.GetSub(static_cast<int>(i)); })
        .Property(
            "label", [](CPrxPersMode& p) { return p.GetLabel(); }, [](CPersMode& e) { return e.GetLabel(); })
        .DigestEqual();
    // A change entry compares user name and notes joined by "|", so "ann|fixed pan" must match on
    // both sides; the proxy calls it GetUser and the engine GetUsername.
    check.Add<CPrxPersChange, CPersChange>(TCmdClass::PersChange, "Change")
        .Property(
            "entry", [](CPrxPersChange& p) { return p.GetUser() + "|" + p.GetNotes(); },
            [](CPersChange& e) { return e.GetUsername() + "|" + e.GetNotes(); })
        .DigestEqual();

    // Two cell adapters: cells under a model hold PersModelSubWheel wheels, cells under a mode
    // hold PersModeSubWheel wheels.
    AddCellAdapter(check, TCmdClass::PersModelSub, TCmdClass::PersModelSubWheel, "Cell");
    AddCellAdapter(check, TCmdClass::PersModeSub, TCmdClass::PersModeSubWheel, "Cell");
    // Four wheel adapters, one per owner kind: model, mode, model cell and mode cell, each paired
    // with its matching slot and range classes.
    AddWheelAdapter<CPrxPersWheel>(check, TCmdClass::PersModelWheel, TCmdClass::PersModelSlot,
                                   TCmdClass::PersModelRange, "Wheel");
    AddWheelAdapter<CPrxPersWheel>(check, TCmdClass::PersModeWheel, TCmdClass::PersModeSlot,
                                   TCmdClass::PersModeRange, "Wheel");
    AddWheelAdapter<CPrxPersWheel>(check, TCmdClass::PersModelSubWheel, TCmdClass::PersModelSubSlot,
                                   TCmdClass::PersModelSubRange, "Wheel");
    AddWheelAdapter<CPrxPersWheel>(check, TCmdClass::PersModeSubWheel, TCmdClass::PersModeSubSlot,
                                   TCmdClass::PersModeSubRange, "Wheel");
    // Four slot adapters in the same owner order, each with its own slot-range and slot-colour
    // class.
    AddSlotAdapter(check, TCmdClass::PersModelSlot, TCmdClass::PersModelSlotRange,
                   TCmdClass::PersModelSlotColour, "Slot");
    AddSlotAdapter(check, TCmdClass::PersModeSlot, TCmdClass::PersModeSlotRange,
                   TCmdClass::PersModeSlotColour, "Slot");
    AddSlotAdapter(check, TCmdClass::PersModelSubSlot, TCmdClass::PersModelSubSlotRange,
                   TCmdClass::PersModelSubSlotColour, "Slot");
    AddSlotAdapter(check, TCmdClass::PersModeSubSlot, TCmdClass::PersModeSubSlotRange,
                   TCmdClass::PersModeSubSlotColour, "Slot");
    // Range classes are taken by numeric id, 22 to 29 inclusive, which is eight ids; each gets the
    // same adapter.
    for (int classId = 22; classId <= 29; ++classId)
    {
        AddRangeAdapter(check, static_cast<TCmdClass>(classId), "Range");
    }
    // Slot colour classes are ids 30 to 33 inclusive, four ids.
    for (int classId = 30; classId <= 33; ++classId)
    {
        AddSlotColourAdapter(check, static_cast<TCmdClass>(classId), "Colour");
    }
}

namespace PersAdapters
{
// A model of a manufacturer in state 1, picked at random; null when none.
inline CPrxPersModel* AnyModel(CMirrorBench& bench, std::mt19937& random)
{
    // Gathers the models of every manufacturer the proxy manager lists; no manufacturer is
    // filtered out here.
    CPrxPersManager* manager = bench.root.GetPersManager();
    std::vector<CPrxPersModel*> models;
    // Manufacturer and model counts come from the proxies, so the pick reflects what the mirror
    // holds, not the engine.
    for (uint32_t m = 0; m < manager->GetCountManufacturer(); ++m)
    {
        const CPrxPersManufacturer* manufacturer = manager->GetManufacturer(m);
        for (uint32_t i = 0; i < manufacturer->GetCountModel(); ++i)
        {
            models.push_back(manufacturer->GetModel(i));
        }
    }
    // No manufacturers, or manufacturers with no models, leave the list empty; the step then gets
    // null and skips.
    if (models.empty())
    {
        return nullptr;
    }
    // The distribution bounds are inclusive, so with five models the index is 0 to 4. Each model
    // is equally likely, so a manufacturer with more models is picked more often.
    return models[std::uniform_int_distribution<size_t>(0, models.size() - 1)(random)];
}
} // namespace PersAdapters

// Steps on the library mirrors, through the proxies and around them.
inline void AddPersonalitySoakSteps(CMirrorSoak& soak)
{
    // Sets a new alias on a random model through its proxy; an empty return means there was no
    // model to act on.
    soak.Add("model alias", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPersModel* model = PersAdapters::AnyModel(bench, random);
                 if (!model)
                 {
                     return std::string();
                 }
                 // The counter is static in the lambda, so aliases keep rising across every soak
                 // run in the process: "Soak alias 1", "Soak alias 2" and so on.
                 static unsigned serial = 0;
                 const std::string alias = "Soak alias " + std::to_string(++serial);
                 model->SetAlias(alias);
                 return "alias of " + model->GetLabel() + " to " + alias;
             });
    // Adds a custom wheel to a random model through the proxy.
    soak.Add("model wheel added", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPersModel* model = PersAdapters::AnyModel(bench, random);
                 if (!model)
                 {
                     return std::string();
                 }
                 model->AddWheel(ucCustom, false);
                 return "custom wheel added to " + model->GetLabel();
             });
    // Removes one random wheel of a random model through the proxy's list-based remove.
    soak.Add("model wheel removed", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPersModel* model = PersAdapters::AnyModel(bench, random);
                 // The zero-count check comes first because the upper bound below is
                 // GetCountWheel() - 1 on an unsigned count, which with no wheels would wrap to
                 // the largest uint32_t.
                 if (!model || model->GetCountWheel() == 0)
                 {
                     return std::string();
                 }
                 // Index drawn from 0 to count - 1 inclusive; with three wheels, 0, 1 or 2.
                 const uint32_t index =
                     std::uniform_int_distribution<uint32_t>(0, model->GetCountWheel() - 1)(random);
                 model->RemoveWheels({model->GetWheelByIndex(index)});
                 return "wheel " + std::to_string(index) + " of " + model->GetLabel() + " removed";
             });
    // Changes the cells of the first mode only, removing one or adding some.
    soak.Add("mode cells", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPersModel* model = PersAdapters::AnyModel(bench, random);
                 if (!model || model->GetCountMode() == 0)
                 {
                     return std::string();
                 }
                 CPrxPersMode* mode = model->GetMode(0);
                 // Removal needs more than one cell and a coin toss of 0, so a mode with one cell
                 // is never brought to zero by this step and otherwise gets AddSub(2).
                 if (mode->GetCountSub() > 1 && std::uniform_int_distribution<int>(0, 1)(random) == 0)
                 {
                     mode->RemoveSubs({mode->GetSub(0)});
                     return "first cell of the first mode of " + model->GetLabel() + " removed";
                 }
                 mode->AddSub(2);
                 return "two cells added to the first mode of " + model->GetLabel();
             });
    // Picks a random wheel of a random model and applies one of four edits chosen from 0 to 3.
    soak.Add("wheel contents", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxPersModel* model = PersAdapters::AnyModel(bench, random);
                 if (!model || model->GetCountWheel() == 0)
                 {
                     return std::string();
                 }
                 CPrxPersWheel* wheel = model->GetWheelByIndex(
                     std::uniform_int_distribution<uint32_t>(0, model->GetCountWheel() - 1)(random));
                 switch (std::uniform_int_distribution<int>(0, 3)(random))
                 {
                 case 0:
                     // A slot is removed only when more than one exists, so the wheel keeps at
                     // least one slot.
                     if (wheel->GetCountSlot() > 1)
                     {
                         wheel->RemoveSlots({wheel->GetSlot(0)});
                         return "first slot of a wheel of " + model->GetLabel() + " removed";
                     }
                     return std::string();
                 case 1:
                     // Range edits need at least one range; cases 1 and 2 return an empty string
                     // otherwise.
                     if (wheel->GetCountRange() > 0)
                     {
                         wheel->RemoveRanges({wheel->GetRange(0)});
                         return "first range of a wheel of " + model->GetLabel() + " removed";
                     }
                     return std::string();
                 case 2:
                     if (wheel->GetCountRange() > 0)
                     {
                         // The new minimum is drawn from 0 to 100 inclusive and the maximum is
                         // fixed at 200, so the minimum never exceeds the maximum.
                         wheel->GetRange(0)->SetMinMax(
                             std::uniform_int_distribution<uint32_t>(0, 100)(random), 200);
                         return "first range of a wheel of " + model->GetLabel() + " narrowed";
                     }
                     return std::string();
                 default:
                 {
                     // Copies the chosen wheel into a clipboard payload and pastes it back into
                     // the same model.
                     CClipboardPersWheel payload;
                     payload.Set(*wheel);
                     model->PasteWheel(payload);
                     return "a wheel of " + model->GetLabel() + " pasted into it";
                 }
                 }
             });
    // Submits an Add to the engine's personality manager directly, bypassing the proxies, so the
    // mirror must pick the new manufacturer up from the engine.
    soak.Add("engine adds a user manufacturer", 1,
             [](CMirrorBench& bench, std::mt19937&)
             {
                 // Around the history: a raw batch without undo part.
                 static unsigned serial = 0;
                 CMacro add(TCmdClass::PersManager, TCmdCommand::Add);
                 // The value carries the new manufacturer's label; the static counter makes each
                 // one distinct, e.g. "Soak maker 3".
                 add.SetValue(CValue("Soak maker " + std::to_string(++serial)));
                 CMacroList list;
                 list.Add(add);
                 bench.engine.Submit(list);
                 return "the engine adds a user manufacturer";
             });
    soak.Add("engine renames a model", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 // Works on the engine's own manager rather than a proxy, so the alias change
                 // starts in the engine.
                 CPersManager* manager = bench.engine.GetPersManager();
                 for (uint32_t m = 0; m < manager->GetCountManufacturer(); ++m)
                 {
                     CPersManufacturer* manufacturer = manager->GetManufacturer(static_cast<int>(m));
                     // Takes the first manufacturer in state 1 that has models, and its first
                     // model; no such manufacturer gives an empty return.
                     if (manufacturer->GetState() == 1 && manufacturer->GetCountModel() > 0)
                     {
                         CPersModel* model = manufacturer->GetModelAt(0);
                         static unsigned serial = 0;
                         // This counter is separate from the proxy alias step's, so engine aliases
                         // count "Engine alias 1", "Engine alias 2" independently.
                         model->SetAlias("Engine alias " + std::to_string(++serial), false);
                         return "the engine sets the alias of " + model->GetLabel();
                     }
                 }
                 return std::string();
             });
}
