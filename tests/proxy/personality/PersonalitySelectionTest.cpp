/*
 * Exercises the personality selections held by the bench's root. It covers how the manufacturer
 * selection steps next and previous depending on the application kind, how the model selection
 * steps inside one manufacturer, how selected items are dropped when the library shrinks, and the
 * Observe fillers that load CObservedSet instances from the manager. Each test builds a
 * CPersProxyBench, feeds it answers through Deliver and reads the proxies it created. A
 * CCodeRecorder watches notification codes where a test must know whether anything was announced.
 * The fixture's order, users before factory, is what every group-boundary check relies on.
 */
#include "proxy/personality/PersonalityObservedSets.h"
#include "proxy/personality/PrxSelectionPersManufacturer.h"
#include "proxy/personality/PrxSelectionPersMode.h"
#include "proxy/personality/PrxSelectionPersModel.h"

#include "proxy/personality/PrxPersWheel.h"
#include "support/PersProxyTestSupport.h"
#include "util/ApplicationKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CPersProxyBench;

// Two user manufacturers, then two factory ones (users come first).
class PersonalitySelection : public ::testing::Test
{
protected:
    PersonalitySelection()
    {
        // The second argument is taken as the count of user manufacturers, so indices 0 and 1 form
        // the user group and 2 and 3 the factory group; every index check below rests on that
        // split.
        bench.AddManufacturers({"U1", "U2", "F1", "F2"}, 2);
        selection = bench.root.GetSelectionPersManufacturer();
    }
    // Looked up on each call, so a test always compares against the manager's current proxy at
    // that index.
    CPrxPersManufacturer* Manufacturer(uint32_t index) { return bench.Manager().GetManufacturer(index); }

    Bench bench;
    // Borrowed from the root, which keeps owning it.
    CPrxSelectionPersManufacturer* selection = nullptr;
};
} // namespace

TEST_F(PersonalitySelection, TheRootHoldsTheThreePersonalitySelections)
{
    ASSERT_NE(nullptr, selection);
    ASSERT_NE(nullptr, bench.root.GetSelectionPersModel());
    ASSERT_NE(nullptr, bench.root.GetSelectionPersMode());
    EXPECT_EQ(512u, selection->GetMaximumCount());
    // In a test program the kind is not known: the common rule.
    EXPECT_EQ(GetProgramKind(), selection->GetApplicationKind());
}

TEST_F(PersonalitySelection, MostKindsStepThroughEveryManufacturerAndWrap)
{
    selection->SetApplicationKind(kApplicationTavrik);
    // With nothing selected, a step lands on index 0 instead of doing nothing, unlike kinds 10 to
    // 12 below.
    selection->SelectNext(&bench.Manager());
    EXPECT_EQ(Manufacturer(0), selection->GetItem(0)) << "nothing selected: the first";
    selection->Select(Manufacturer(1));
    selection->SelectNext(&bench.Manager());
    EXPECT_EQ(Manufacturer(2), selection->GetItem(0)) << "from the users into the factory";
    selection->Select(Manufacturer(3));
    selection->SelectNext(&bench.Manager());
    EXPECT_EQ(Manufacturer(0), selection->GetItem(0)) << "wraps";
    // Previous from index 0 wraps back to the last one, index 3.
    selection->SelectPrevious(&bench.Manager());
    EXPECT_EQ(Manufacturer(3), selection->GetItem(0));
    // A null manager leaves the selection as it was.
    selection->SelectNext(nullptr);
    EXPECT_EQ(Manufacturer(3), selection->GetItem(0)) << "no manager, no step";
}

// Grelton, Hollin and Fauncey keep the user and factory manufacturers apart.
TEST_F(PersonalitySelection, KindsTenToTwelveNeitherWrapNorCrossTheGroups)
{
    // Each pass clears the selection first, so the previous kind's choice cannot leak into the
    // empty-selection check.
    for (ApplicationKind kind : {10, 11, 12})
    {
        selection->SetApplicationKind(kind);
        selection->Clear();
        // Created for each pass and detached at its end with UnobserveAll, so each kind is
        // recorded on its own.
        CCodeRecorder recorder;
        recorder.Observe(selection);
        selection->SelectNext(&bench.Manager());
        selection->SelectPrevious(&bench.Manager());
        // Both steps on an empty selection must send no notification at all, which the recorder
        // would reveal.
        EXPECT_TRUE(recorder.Take().empty()) << "nothing selected: nothing happens, kind " << kind;

        selection->Select(Manufacturer(0));
        selection->SelectNext(&bench.Manager());
        EXPECT_EQ(Manufacturer(1), selection->GetItem(0)) << kind;
        recorder.Take();
        // From 1, the last user manufacturer, the next one is 2 in the factory group, so the step
        // is refused and 1 stays.
        selection->SelectNext(&bench.Manager());
        EXPECT_EQ(Manufacturer(1), selection->GetItem(0)) << "the next is a factory one, kind " << kind;
        selection->Select(Manufacturer(2));
        recorder.Take();
        // From 2, the first factory manufacturer, the previous one is 1 in the user group, so the
        // step is refused.
        selection->SelectPrevious(&bench.Manager());
        EXPECT_EQ(Manufacturer(2), selection->GetItem(0)) << "the previous is a user one, kind " << kind;
        selection->SelectNext(&bench.Manager());
        EXPECT_EQ(Manufacturer(3), selection->GetItem(0)) << kind;
        recorder.Take();
        // Index 3 is the last overall, and these kinds do not wrap to 0.
        selection->SelectNext(&bench.Manager());
        EXPECT_EQ(Manufacturer(3), selection->GetItem(0)) << "no wrap past the last, kind " << kind;
        selection->Select(Manufacturer(0));
        // Draining here means the emptiness check after the refused step covers that step alone: a
        // refused step announces nothing.
        recorder.Take();
        selection->SelectPrevious(&bench.Manager());
        EXPECT_EQ(Manufacturer(0), selection->GetItem(0)) << "no wrap before the first, kind " << kind;
        EXPECT_TRUE(recorder.Take().empty());
        recorder.UnobserveAll();
    }
    // Only kinds 10 to 12 keep the groups apart; kind 13 steps across them like the kind in the
    // first test.
    selection->SetApplicationKind(13);
    selection->Select(Manufacturer(1));
    selection->SelectNext(&bench.Manager());
    EXPECT_EQ(Manufacturer(2), selection->GetItem(0)) << "kind 13 crosses again";
}

TEST_F(PersonalitySelection, ModelsStepWithinTheirManufacturer)
{
    // Gives the factory manufacturer at index 2 three models.
    bench.AddModels(2, {"Dimmer", "Par", "Spot"});
    CPrxSelectionPersModel* models = bench.root.GetSelectionPersModel();
    CPrxPersManufacturer* manufacturer = Manufacturer(2);
    // With no model selected, previous picks the last model (2 of 3), and next then wraps to 0.
    models->SelectPrevious(manufacturer);
    EXPECT_EQ(manufacturer->GetModel(2), models->GetItem(0));
    models->SelectNext(manufacturer);
    EXPECT_EQ(manufacturer->GetModel(0), models->GetItem(0));
    models->SelectNext(manufacturer);
    EXPECT_EQ(manufacturer->GetModel(1), models->GetItem(0));
    models->SelectNext(nullptr);
    // Manufacturer 0 has no models, so neither this call nor the null one changes the selection.
    models->SelectNext(Manufacturer(0));
    EXPECT_EQ(manufacturer->GetModel(1), models->GetItem(0)) << "no models there: nothing changes";
}

// The root's selections let go of a manufacturer or model that goes.
TEST_F(PersonalitySelection, AManufacturerOrModelThatGoesLeavesItsSelection)
{
    bench.AddModels(3, {"Dimmer", "Par"});
    CPrxSelectionPersModel* models = bench.root.GetSelectionPersModel();
    models->Select(Manufacturer(3)->GetModel(1));
    selection->SelectList({Manufacturer(1), Manufacturer(3)});
    // Manufacturer 3's model count drops to 1, which removes its model 1, and the model selection
    // must let go of it.
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetCount, {3}, CValue(1u)));
    EXPECT_EQ(0u, models->GetCount());
    // The library shrinks to two manufacturers, so index 3 goes and the selection keeps only
    // manufacturer 1.
    bench.Deliver(Bench::At(TCmdClass::PersManager, TCmdCommand::GetCount, {}, CValue(2u)));
    ASSERT_EQ(1u, selection->GetCount());
    EXPECT_EQ(Manufacturer(1), selection->GetItem(0));
    // Any item reported as changed must still belong to the manager and must not be the removed
    // proxy.
    for (CPrxPersManufacturer* changed : selection->GetChanged())
    {
        EXPECT_GE(bench.Manager().IndexOfManufacturer(changed), 0);
    }
}

TEST_F(PersonalitySelection, FillersWalkTheLibraryInOrder)
{
    bench.AddModels(2, {"Dimmer", "Spot"});
    // This gives two models in manufacturer 2 and one in manufacturer 3, three in all, which the
    // all-models counts below rely on.
    bench.AddModels(3, {"Bar"});
    // The spot: a wheel, a cell with a wheel, and two modes; the first mode
    // has a wheel and a cell with two wheels.
    bench.AddWheels(TCmdClass::PersModel, {2, 1}, {0});
    // A GetCountSub answer of 1 gives the spot model its own cell before wheels are added into it.
    bench.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetCountSub, {2, 1}, CValue(1u)));
    bench.AddWheels(TCmdClass::PersModelSub, {2, 1, 0}, {1});
    // Two modes on the spot model; only the first gets a cell and wheels, for totals of two cells
    // and five wheels.
    bench.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetCountMode, {2, 1}, CValue(2u)));
    bench.AddWheels(TCmdClass::PersMode, {2, 1, 0}, {2});
    bench.Deliver(Bench::At(TCmdClass::PersMode, TCmdCommand::GetCountSub, {2, 1, 0}, CValue(1u)));
    bench.AddWheels(TCmdClass::PersModeSub, {2, 1, 0, 0}, {3, 4});
    bench.Done();
    CPrxPersModel* spot = Manufacturer(2)->GetModel(1);
    ASSERT_EQ(2u, spot->GetCountMode());

    CCodeRecorder view;
    CObservedSet<CPrxPersManufacturer> manufacturers;
    // Fills the set with every manufacturer in manager order, so index 3 ends at position 3.
    ObserveManufacturers(&view, &manufacturers, &bench.Manager());
    ASSERT_EQ(4u, manufacturers.GetCount());
    EXPECT_EQ(Manufacturer(3), manufacturers.Get(3));

    CObservedSet<CPrxPersModel> models;
    // Models are gathered across manufacturers in order, so manufacturer 3's only model comes
    // third, after manufacturer 2's two.
    ObserveAllModels(&view, &models, &bench.Manager());
    ASSERT_EQ(3u, models.GetCount());
    EXPECT_EQ(Manufacturer(3)->GetModel(0), models.Get(2));
    // A null manufacturer leaves the set unchanged, while a null model further down empties the
    // modes set: the two fillers treat null differently.
    ObserveModels(&view, &models, nullptr);
    EXPECT_EQ(3u, models.GetCount()) << "no manufacturer: the set stays";
    ObserveModels(&view, &models, Manufacturer(2));
    EXPECT_EQ(2u, models.GetCount());

    CObservedSet<CPrxPersMode> modes;
    // Only the spot model has modes, so the library-wide count is its two.
    ObserveAllModes(&view, &modes, &bench.Manager());
    EXPECT_EQ(2u, modes.GetCount());
    ObserveModes(&view, &modes, spot);
    EXPECT_EQ(spot->GetMode(1), modes.Get(1));
    ObserveModes(&view, &modes, nullptr);
    EXPECT_EQ(0u, modes.GetCount()) << "no model: the set is emptied";

    CObservedSet<CPrxPersSub> cells;
    ObservePersSubs(&view, &cells, &bench.Manager());
    ASSERT_EQ(2u, cells.GetCount());
    EXPECT_EQ(spot->GetSubForMode(nullptr, 0), cells.Get(0)) << "the model's own cell first";
    EXPECT_EQ(spot->GetMode(0)->GetSub(0), cells.Get(1));

    CObservedSet<CPrxPersWheel> wheels;
    ObservePersWheels(&view, &wheels, &bench.Manager());
    // The five wheels in walk order are the model's wheel, its cell's wheel, the first mode's
    // wheel, then the two in that mode's cell.
    ASSERT_EQ(5u, wheels.GetCount());
    EXPECT_EQ(spot->GetWheelByIndex(0), wheels.Get(0));
    EXPECT_EQ(spot->GetSubForMode(nullptr, 0)->GetWheelByIndex(0), wheels.Get(1));
    EXPECT_EQ(spot->GetMode(0)->GetWheelByIndex(0), wheels.Get(2));
    EXPECT_EQ(spot->GetMode(0)->GetSub(0)->GetWheelByIndex(1), wheels.Get(4));
    ObservePersWheels(&view, &wheels, nullptr);
    ObservePersSubs(&view, &cells, nullptr);
    EXPECT_EQ(0u, wheels.GetCount());
    EXPECT_EQ(0u, cells.GetCount());

    // A member that goes leaves its set at once.
    ObserveAllModels(&view, &models, &bench.Manager());
    // Manufacturer 3 dropping to zero models takes its one model out of the still-filled set, so
    // the count goes from three to two.
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetCount, {3}, CValue(0u)));
    EXPECT_EQ(2u, models.GetCount());
    view.UnobserveAll();
}
