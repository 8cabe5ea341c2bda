/*
 * Checks how the unit builder turns a personality's model and mode wheels into the units, merges
 * and supported types of a fixture sub. Each test gets one test personality with a Standard mode
 * and adds wheels to both. Build wraps the model and mode in a fresh CPersRef, makes a whole
 * CFixtureSub with the given gobo manager and the shared group manager, and runs the builder
 * factory on it. MergeTypes lists the unit type of each merge in order, and the tests compare that
 * list with the order they expect.
 */
#include "engine/patch/AttributeMerge.h"
#include "engine/personality/PersMode.h"
#include "engine/personality/PersRef.h"
#include "engine/units/UnitBuilder.h"
#include "engine/units/UnitColour.h"
#include "engine/units/UnitCustom.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitPrism.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class UnitBuilderTest : public ::testing::Test
{
protected:
    // The mode exists before any test body runs, so each test can add wheels to the model and to
    // this mode.
    UnitBuilderTest() { mode = personality.model.AddMode("Standard", -1, true); }

    // A whole fixture of the model and mode, built.
    std::unique_ptr<CFixtureSub> Build(CGoboManager* goboManager)
    {
        // A new reference per call, so building twice in one test gives two separate subs over the
        // same wheels.
        CPersRef reference;
        reference.Set(nullptr, &personality.model, mode);
        std::unique_ptr<CFixtureSub> sub(
            new CFixtureSub(nullptr, nullptr, goboManager, reference, nullptr, &groups));
        GetUnitBuilderFactory().BuildUnits(*sub);
        return sub;
    }
    std::vector<UnitType> MergeTypes(const CFixtureSub& sub) const
    {
        std::vector<UnitType> types;
        for (uint32_t i = 0; i < sub.GetCountMerge(); ++i)
        {
            types.push_back(sub.GetMerge(i)->GetUnitType());
        }
        return types;
    }

    CTestPersonality personality;
    CPersMode* mode = nullptr;
    // The group manager is built on nullptr and shared by every sub a test builds.
    CGroupManager groups{nullptr};
};
} // namespace

TEST_F(UnitBuilderTest, ColourWheelsFollowTheOneNumbering)
{
    // Two model colour wheels, then one mode wheel: the model's wheels are numbered first, so red,
    // green and blue land on Colour1, Colour2 and Colour3.
    CPersWheel* model0 = personality.model.AddWheel(ucColourFix, -1, true);
    CPersWheel* model1 = personality.model.AddWheel(ucColourFix, -1, true);
    CPersWheel* mode0 = mode->AddWheel(ucColourFix, -1, true);
    CTestPersonality::ColourSlot(model0, 0, 0, 9, CRgba(255, 0, 0, 255));
    CTestPersonality::ColourSlot(model1, 1, 0, 9, CRgba(0, 255, 0, 255));
    CTestPersonality::ColourSlot(mode0, 2, 0, 9, CRgba(0, 0, 255, 255));
    std::unique_ptr<CFixtureSub> sub = Build(nullptr);
    const CUnitColour* colour = dynamic_cast<const CUnitColour*>(sub->GetUnit(CFixtureSub::usColour));
    ASSERT_NE(nullptr, colour);
    ASSERT_EQ(3u, colour->GetCountWheel());
    const CRgba expected[] = {CRgba(255, 0, 0, 255), CRgba(0, 255, 0, 255), CRgba(0, 0, 255, 255)};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[i],
                  CRgba(sub->GetAttributeValue(static_cast<UnitType>(utColour1 + i)).GetColour()));
    }
    // Each colour wheel gets one merge, in wheel order.
    EXPECT_EQ(std::vector<UnitType>({utColour1, utColour2, utColour3}), MergeTypes(*sub));
    // Supports agrees with what the building made.
    CPersRef reference = sub->GetPersRef();
    // FindWheel uses the same numbering, so Colour3 resolves to the mode's wheel.
    EXPECT_EQ(mode0, reference.FindWheel(utColour3));
    EXPECT_TRUE(reference.Supports(utColour3));
}

TEST_F(UnitBuilderTest, LimitsAndAbsentManagers)
{
    // Eight custom wheels on the model and two on the mode, ten in all, of which only eight become
    // channels.
    for (int i = 0; i < 8; ++i)
    {
        CTestPersonality::Add(personality.model.AddWheel(ucCustom, -1, true), cfControl,
                              static_cast<uint32_t>(i), 0, 255);
    }
    for (int i = 0; i < 2; ++i)
    {
        CTestPersonality::Add(mode->AddWheel(ucCustom, -1, true), cfControl, static_cast<uint32_t>(8 + i), 0,
                              255);
    }
    CPersWheel* modelPrism = personality.model.AddWheel(ucPrism, -1, true);
    // Both prisms have a slot, the model's with 1 facet and the mode's with 3, so the prism value
    // shows which wheel the unit took.
    CTestPersonality::Slot(modelPrism, 10, 0, 127)->SetFacets(1, true);
    CPersWheel* modePrism = mode->AddWheel(ucPrism, -1, true);
    CTestPersonality::Slot(modePrism, 11, 0, 127)->SetFacets(3, true);
    CTestPersonality::Slot(personality.model.AddWheel(ucGobo, -1, true), 12, 0, 9);
    // A conventional class with no dimmer wheel: the intensity unit is still built, but without a
    // channel, and Dimmer is not supported.
    personality.model.SetFixtureClass(fcConventional);

    std::unique_ptr<CFixtureSub> sub = Build(nullptr);
    const CUnitCustom* custom = dynamic_cast<const CUnitCustom*>(sub->GetUnit(CFixtureSub::usCustom));
    ASSERT_NE(nullptr, custom);
    EXPECT_EQ(8u, custom->GetCountChannel());
    EXPECT_TRUE(sub->Supports(utCustom8));
    EXPECT_EQ(nullptr, sub->GetUnit(CFixtureSub::usGobo)) << "no gobo library, no gobo unit";
    EXPECT_FALSE(sub->Supports(utGobo1));
    const CUnitPrism* prism = dynamic_cast<const CUnitPrism*>(sub->GetUnit(CFixtureSub::usPrism));
    ASSERT_NE(nullptr, prism);
    EXPECT_EQ(1u, sub->GetAttributeValue(utPrism).GetUnsigned()) << "the model's prism, the first one";
    EXPECT_EQ(nullptr, sub->GetUnit(CFixtureSub::usParked));
    const CUnitIntensity* intensity = dynamic_cast<const CUnitIntensity*>(sub->GetUnit(CFixtureSub::usIntensity));
    ASSERT_NE(nullptr, intensity) << "a conventional fixture keeps a dimmer";
    EXPECT_FALSE(intensity->HasChannel());
    EXPECT_FALSE(sub->Supports(utDimmer));

    // The same personality built again with the gobo library gains a gobo unit and Gobo1 support.
    std::unique_ptr<CFixtureSub> withGobos = Build(&personality.libraries.gobos);
    EXPECT_NE(nullptr, withGobos->GetUnit(CFixtureSub::usGobo));
    EXPECT_TRUE(withGobos->Supports(utGobo1));
}

TEST_F(UnitBuilderTest, ShutterIsMergedOnceWhateverServesIt)
{
    CPersWheel* dimmer = personality.model.AddWheel(ucDimmer, -1, true);
    CTestPersonality::Add(dimmer, cfControl, 0, 0, 255);
    CPersWheel* shutter = personality.model.AddWheel(ucShutter, -1, true);
    // The shutter closes on 0..7 and runs linear strobe on 8..255 of channel 1, beside the dimmer
    // on channel 0.
    CTestPersonality::Add(shutter, cfClosed, 1, 0, 7);
    CTestPersonality::Add(shutter, cfLinear, 1, 8, 255);
    std::unique_ptr<CFixtureSub> sub = Build(nullptr);
    const std::vector<UnitType> types = MergeTypes(*sub);
    // The shutter wheel yields a shutter merge and a strobe merge, followed by the dimmer and its
    // effect.
    EXPECT_EQ(std::vector<UnitType>({utShutter, utStrobeLinear, utDimmer, utIntensityFx}), types);
    // DeleteUnits removes every merge and empties every unit slot, checked here for each slot up
    // to usCount.
    sub->DeleteUnits();
    EXPECT_EQ(0u, sub->GetCountMerge());
    for (int slot = 0; slot < CFixtureSub::usCount; ++slot)
    {
        EXPECT_EQ(nullptr, sub->GetUnit(static_cast<CFixtureSub::TUnitSlot>(slot)));
    }
}

TEST_F(UnitBuilderTest, AUnitOfAnotherKindInASlotIsNeverTakenForThatKind)
{
    // The shutter shares its channel with whatever dimmer there is.
    CPersWheel* shutter = personality.model.AddWheel(ucShutter, -1, true);
    CTestPersonality::Add(shutter, cfClosed, 0, 0, 7);
    CTestPersonality::Add(shutter, cfLinear, 0, 8, 127);
    CPersRef reference;
    reference.Set(nullptr, &personality.model, mode);
    // A recording sub on the same reference, so the builder sees the same wheels but finds a unit
    // already in the intensity slot.
    CRecordingSub sub(reference, &groups);
    CRecordingUnit* foreign = new CRecordingUnit(&sub, {utDimmer});
    // The foreign unit answers to utDimmer but is not an intensity unit.
    sub.SetUnit(CFixtureSub::usIntensity, foreign);

    GetUnitBuilderFactory().BuildUnits(sub);
    // The builder keeps the unit already in the slot rather than replacing it.
    EXPECT_EQ(foreign, sub.GetUnit(CFixtureSub::usIntensity));
    EXPECT_EQ(std::vector<UnitType>({utShutter, utStrobeLinear}), MergeTypes(sub))
        << "no dimmer merges or links for a unit that is no intensity unit";
    sub.SetUnitValue(utShutter, CValue(true));
    // Closed writes the start of the closed range, 0.
    EXPECT_EQ(0, sub.At(0));
    sub.SetUnitValue(utShutter, CValue(false));
    // 128 is the first value neither shutter range claims, since closed ends at 7 and linear at
    // 127.
    EXPECT_EQ(128, sub.At(0)) << "open and still: the idle fill, no hand-over to the foreign unit";
    EXPECT_TRUE(foreign->received.empty());
    sub.DeleteUnits();
}
