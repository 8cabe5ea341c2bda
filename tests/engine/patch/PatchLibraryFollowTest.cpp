/*
 * Checks that patched fixtures follow edits to the personality library. Removing a model, deleting
 * a manufacturer or removing a mode must unbind only the fixtures that used it, and each of those
 * must keep its personality text. Each test adds fixtures from quoted manufacturer, model and mode
 * text, finds the library object and removes it. It then checks the binding state and ticks the
 * engine, so rendering runs with the object gone.
 */
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersModel.h"
#include "support/PatchTestSupport.h"

#include <gtest/gtest.h>

// Fixtures point into the personality library; deleting what they use must
// leave them safe, with their personality text, until it can be bound again.
TEST(PatchFollowsLibrary, RemovedModelLeavesTheFixtureUnboundButNamed)
{
    CPatchBench bench;
    // The text holds three quoted fields: manufacturer, model and mode, with "-" in the mode
    // field.
    CFixture* fixture = bench.Add("\"Test\" \"Pack 4\" \"-\"");
    ASSERT_NE(nullptr, fixture);
    // This is captured before the removal so the check after it can prove the text survived
    // unchanged.
    const std::string text = fixture->GetPersonalityText();
    ASSERT_TRUE(fixture->HasBoundModel());

    CPersManufacturer* manufacturer = bench.engine.GetPersManager()->FindManufacturer("Test", false);
    ASSERT_NE(nullptr, manufacturer);
    CPersModel* model = manufacturer->FindModel("Pack 4");
    ASSERT_NE(nullptr, model);
    // No tick runs between the removal and the checks below, so the fixture must be unbound as
    // soon as the call returns.
    manufacturer->RemoveModel(model);

    EXPECT_FALSE(fixture->HasBoundModel());
    EXPECT_EQ(nullptr, fixture->PeekPersRef().GetModel());
    EXPECT_EQ(text, fixture->GetPersonalityText());
    // An unbound fixture reports a footprint of zero.
    EXPECT_EQ(0u, fixture->GetFootprint());
    // Ticking and rendering with the model gone touches nothing deleted.
    for (int tick = 0; tick < 4; ++tick)
    {
        bench.engine.Tick();
    }
}

TEST(PatchFollowsLibrary, DeletedManufacturerReleasesEveryFixtureOfIt)
{
    CPatchBench bench;
    CFixture* first = bench.Add("\"Test\" \"Pack 1\" \"-\"");
    CFixture* second = bench.Add("\"Test\" \"Pack 16\" \"-\"");
    // This fixture belongs to a different manufacturer and serves as the control: deleting "Test"
    // must leave it bound.
    CFixture* other = bench.Add("\"Generic\" \"Dimmer\" \"-\"");
    ASSERT_TRUE(first && second && other);
    CPersManager* library = bench.engine.GetPersManager();
    library->DeleteManufacturer(library->FindManufacturer("Test", false));
    EXPECT_FALSE(first->HasBoundModel());
    EXPECT_FALSE(second->HasBoundModel());
    EXPECT_TRUE(other->HasBoundModel());
    // The second fixture keeps its full text even though its whole manufacturer is gone.
    EXPECT_EQ("\"Test\" \"Pack 16\" \"-\"", second->GetPersonalityText());
    bench.engine.Tick();
}

#include "engine/personality/PersMode.h"

TEST(PatchFollowsLibrary, RemovingAModeReleasesOnlyWhatUsedIt)
{
    CPatchBench bench;
    CFixture* twelve = bench.Add("\"Generic\" \"LED Bar\" \"12 Channel\"");
    CFixture* sixteen = bench.Add("\"Generic\" \"LED Bar\" \"16 Channel\"");
    ASSERT_TRUE(twelve && sixteen);
    ASSERT_TRUE(twelve->HasBoundModel() && sixteen->HasBoundModel());
    CPersModel* model = bench.engine.GetPersManager()->FindManufacturer("Generic", false)->FindModel("LED Bar");
    ASSERT_NE(nullptr, model);
    CPersMode* mode = nullptr;
    // Modes are found by label; if labels repeated, the last match would win.
    for (int i = 0; i < static_cast<int>(model->GetCountMode()); ++i)
    {
        if (model->GetMode(i)->GetLabel() == "12 Channel")
        {
            mode = model->GetMode(i);
        }
    }
    ASSERT_NE(nullptr, mode);
    model->RemoveMode(mode, false);

    // The fixture of the removed mode keeps its text and renders nothing;
    // the other one is bound again to its own mode.
    EXPECT_FALSE(twelve->HasBoundModel());
    EXPECT_EQ("\"Generic\" \"LED Bar\" \"12 Channel\"", twelve->GetPersonalityText());
    // Checking the label, not just that the mode is non-null, catches a reference left on the
    // wrong mode once the mode list has shrunk.
    EXPECT_TRUE(sixteen->HasBoundModel());
    ASSERT_NE(nullptr, sixteen->PeekPersRef().GetMode());
    EXPECT_EQ("16 Channel", sixteen->PeekPersRef().GetMode()->GetLabel());
    bench.engine.Tick();
}
