/*
 * Renders fixtures from the factory library through engine ticks into universe 0 and reads the
 * bytes back with bench.Level. The first test drives an 8-bit dimmer and a 16-bit RGB PAR from a
 * cue source and a programmer source. It checks the coarse and fine bytes, that the programmer
 * takes priority, that a level change is announced in the outgoing macros, and that channels are
 * released when a fixture is deleted. The second test patches every Generic model in its first
 * mode and checks that each cell of the reference becomes one sub of the fixture.
 */
#include "engine/patch/FixtureManager.h"

#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersModel.h"
#include "support/PatchTestSupport.h"

// Whole fixtures of the shipped factory library, from a source's value to
// the bytes in universe 0.

TEST(PatchOutput, AFactoryDimmerRendersItsLevel)
{
    CPatchBench bench;
    CFixture* dimmer = bench.Add("\"Generic\" \"Dimmer\" \"-\"");
    ASSERT_NE(nullptr, dimmer);
    CFixture* pack = bench.Add("\"Generic\" \"RGB PAR 16-bit\" \"-\"");
    ASSERT_NE(nullptr, pack);
    // The dimmer takes channel 1, so the PAR is placed at channel 2, and its coarse and fine
    // dimmer bytes are read at channels 2 and 3.
    ASSERT_EQ(2, pack->GetAddress().GetChannel());
    // Sources are passed as pointers, so cue and programmer are told apart by address even though
    // both hold 0.
    const int cue = 0;
    const int programmer = 0;
    const struct
    {
        float level;
        uint8_t coarse;
        uint8_t fine;
    } levels[] = {{0.0f, 0, 0}, {1.0f, 255, 255}, {0.5f, 127, 255}, {0.25f, 63, 255}, {1.7f, 255, 255}};
    for (const auto& item : levels)
    {
        dimmer->SetSourceValue(&cue, utDimmer, CValue(item.level));
        pack->SetSourceValue(&cue, utDimmer, CValue(item.level));
        bench.engine.Tick();
        // The dimmer's only channel and the PAR's coarse channel are expected to carry the same
        // byte.
        EXPECT_EQ(item.coarse, bench.Level(1)) << item.level;
        EXPECT_EQ(item.coarse, bench.Level(2)) << item.level;
        EXPECT_EQ(item.fine, bench.Level(3)) << item.level;
    }
    // The programmer wins; releasing it gives the cue's level back.
    dimmer->PushSourceValue(&programmer, utDimmer, CValue(0.0f));
    bench.engine.Tick();
    EXPECT_EQ(0, bench.Level(1));
    dimmer->ReleaseSource(&programmer, utDimmer);
    bench.engine.Tick();
    // The cue's last level was 1.7, which renders as 255 once the programmer lets go.
    EXPECT_EQ(255, bench.Level(1));

    // Every changed channel reached the interface as code 1000.
    bool announced = false;
    for (const CMacro& macro : bench.Outgoing())
    {
        // Index 1 counts channels from zero, so 0 here is the dimmer's channel 1.
        announced |= macro.GetClassId() == TCmdClass::Universe && macro.GetValue().GetUnsigned() == 1000u &&
                     macro.GetIndex1() == 0 && macro.GetSecondValue().GetUnsigned() == 255u;
    }
    EXPECT_TRUE(announced);

    // Deleting gives the channels back.
    bench.patch->DeleteFixture(dimmer);
    EXPECT_EQ(0, bench.Level(1));
    // Only the deleted dimmer's channel drops to 0; the PAR at channel 2 keeps its 255.
    EXPECT_EQ(255, bench.Level(2));
}

TEST(PatchOutput, EveryFactoryModelPatchesAndRenders)
{
    CPatchBench bench;
    CPersManager* library = bench.engine.GetPersManager();
    CPersManufacturer* generic = library->FindFactoryManufacturer("Generic");
    ASSERT_NE(nullptr, generic);
    // The models are counted only after this call.
    generic->EnsureLoaded();
    uint32_t added = 0;
    for (uint32_t i = 0; i < generic->GetCountModel(); ++i)
    {
        CPersModel* model = generic->GetModel(static_cast<int>(i));
        CPersRef reference;
        // A model with no modes is referenced with a null mode.
        reference.Set(generic, model, model->GetCountMode() > 0 ? model->GetMode(0) : nullptr);
        CFixture* fixture = bench.patch->AddFixture(reference, std::string(), -1, false);
        ASSERT_NE(nullptr, fixture) << model->GetLabel();
        // Each cell of the reference must become exactly one sub of the fixture.
        EXPECT_EQ(reference.GetCountCell(), fixture->GetCountSub()) << model->GetLabel();
        ++added;
    }
    bench.engine.Tick();
    // One fixture per model must still be patched after a tick.
    EXPECT_EQ(added, bench.patch->GetCountFixture());
}
