/*
 * Renders each factory fixture type through a real engine tick and checks the byte on every
 * channel of its footprint. FactoryCases lists, per personality reference, the option letters, the
 * values to set on the whole fixture or on one cell, and the full expected footprint. The main
 * test adds every case to one shared patch, pushes the values under a single source, ticks once,
 * and then compares the levels and the value type each attribute reports back. The remaining tests
 * cover highlight, grand master with blackout, and how unit building numbers gobo and colour
 * wheels.
 */
#include "engine/playback/GroupManager.h"
#include "engine/units/UnitBuilder.h"
#include "support/PatchTestSupport.h"
#include "util/Colour16.h"
#include "util/Frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One attribute value to push: the cell picks the fixture itself or one of its numbered sub-cells,
// and the type names the attribute.
struct SSetting
{
    int cell; // -1 for the whole fixture
    UnitType type;
    CValue value;
};

// One factory personality with its settings and every byte its footprint must show after a tick;
// the size of channels must equal the footprint.
struct SFixtureCase
{
    const char* reference;
    const char* options; // the patch's option letters
    std::vector<SSetting> settings;
    std::vector<int> channels; // from the start channel on, the whole footprint
};

// Builds a 16-bit-per-part colour whose cold white, amber and UV parts default to zero, so a plain
// RGB call leaves them dark.
CValue Colour16(uint16_t red, uint16_t green, uint16_t blue, uint16_t coldWhite = 0, uint16_t amber = 0,
                uint16_t uv = 0)
{
    CColour16 colour;
    colour.SetChannel(CColour16::kRed, red);
    colour.SetChannel(CColour16::kGreen, green);
    colour.SetChannel(CColour16::kBlue, blue);
    colour.SetChannel(CColour16::kColdWhite, coldWhite);
    colour.SetChannel(CColour16::kAmber, amber);
    colour.SetChannel(CColour16::kUv, uv);
    return CValue(colour);
}

// A frame value with only blade 1A and rotation set, the two parts the Profile case drives.
CValue Frame(float blade1A, float rotation)
{
    CFrame frame;
    frame.SetBlade1A(blade1A);
    frame.SetRotation(rotation);
    return CValue(frame);
}

std::vector<SFixtureCase> FactoryCases()
{
    // One shared true value for the switch-like attributes such as stand-alone, lamp on, shutter
    // and LAD.
    const CValue on(true);
    // Dimmer-like levels scale to 0..255 and round down, so 0.5 gives 127, 0.4 gives 102 and 0.75
    // gives 191. A 16-bit colour splits into a high and a low byte, so 0x1234 shows as 0x12 then
    // 0x34. CMY is 255 minus each RGB part, so 255, 0, 128 gives 0, 255, 127. With option D the
    // RGB PAR has three channels, and its colour comes out halved by the 0.5 dimmer: 200, 100, 50
    // gives 100, 50, 25.
    return {
        {"\"Generic\" \"Barrel\" \"-\"",
         "",
         {{-1, utDimmer, CValue(0.5f)}, {-1, utBarrel, CValue(0.5f)}, {-1, utColour1, CValue(2u)}},
         {127, 65, 64}},
        {"\"Generic\" \"CMY Colour Changer\" \"-\"",
         "",
         {{-1, utColourCmy, CValue(CRgba(255, 0, 128, 255))},
          {-1, utColour1Scroll, CValue(1.0f)},
          {-1, utDimmer, CValue(1.0f)}},
         {0, 255, 127, 255, 255}},
        {"\"Generic\" \"Dimmer\" \"-\"", "", {{-1, utDimmer, CValue(0.4f)}}, {102}},
        {"\"Generic\" \"Fog Machine\" \"-\"",
         "",
         {{-1, utFog, CValue(0.5f)}, {-1, utFan, CValue(1.0f)}},
         {127, 255}},
        {"\"Generic\" \"LED Bar\" \"12 Channel\"",
         "",
         {{0, utColourRgb, CValue(CRgba(255, 0, 0, 255))},
          {1, utColourRgb, CValue(CRgba(0, 255, 0, 255))},
          {2, utColourRgb, CValue(CRgba(0, 0, 255, 255))},
          {3, utColourRgb, CValue(CRgba(10, 20, 30, 255))}},
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}},
        {"\"Generic\" \"LED Bar\" \"16 Channel\"",
         "",
         {{-1, utDimmer, CValue(0.5f)},
          {-1, utStrobeLinear, CValue(0.5f)},
          {-1, utStandAlone, on},
          {0, utColourRgb, CValue(CRgba(255, 0, 0, 255))},
          {1, utColourRgb, CValue(CRgba(0, 255, 0, 255))},
          {2, utColourRgb, CValue(CRgba(0, 0, 255, 255))},
          {3, utColourRgb, CValue(CRgba(10, 20, 30, 255))}},
         {127, 131, 128, 200, 255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}},
        {"\"Generic\" \"Profile\" \"-\"",
         "",
         {{-1, utDimmer, CValue(0.25f)},
          {-1, utFrame, Frame(0.5f, 1.0f)},
          {-1, utIris, CValue(0.5f)},
          {-1, utFocus, CValue(1.0f)}},
         {63, 127, 0, 0, 0, 0, 0, 0, 0, 255, 127, 255}},
        {"\"Generic\" \"RGB PAR\" \"-\"",
         "D",
         {{-1, utDimmer, CValue(0.5f)}, {-1, utColourRgb, CValue(CRgba(200, 100, 50, 255))}},
         {100, 50, 25}},
        {"\"Generic\" \"RGB PAR 16-bit\" \"-\"",
         "",
         {{-1, utDimmer, CValue(0.5f)}, {-1, utColourRgb, Colour16(0x1234, 0xABCD, 0xFFFF)}},
         {127, 255, 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}},
        {"\"Generic\" \"RGBAW+UV PAR\" \"-\"",
         "",
         {{-1, utDimmer, CValue(1.0f)},
          {-1, utColourRgb, Colour16(0xFF00, 0x8000, 0, 0x2000, 0x4000, 0x1000)},
          {-1, utStrobeRandom, CValue(0.5f)}},
         {255, 255, 128, 0, 64, 32, 16, 223}},
        {"\"Generic\" \"RGBW PAR\" \"-\"",
         "",
         {{-1, utDimmer, CValue(0.5f)},
          {-1, utColourRgb, Colour16(0, 0, 0, 0xFFFF)},
          {-1, utStrobeLinear, CValue(1.0f)}},
         {127, 0, 0, 0, 255, 250}},
        {"\"Generic\" \"Scanner\" \"-\"",
         "",
         {{-1, utPosition, CValue(CCoordinate(0.5f, -0.5f))},
          {-1, utColour1, CValue(3u)},
          {-1, utGobo1, CValue(2u)},
          {-1, utDimmer, CValue(0.75f)}},
         {191, 63, 48, 32, 8, 191}},
        {"\"Generic\" \"Spot\" \"Standard\"",
         "",
         {{-1, utSpeed, CValue(0.5f)},
          {-1, utStrobePulse, CValue(0.5f)},
          {-1, utDimmer, CValue(1.0f)},
          {-1, utColour1, CValue(4u)},
          {-1, utGobo1, CValue(3u)},
          {-1, utGobo1Rotation, CValue(0.5f)},
          {-1, utGobo2, CValue(1u)},
          {-1, utGobo2Rotation, CValue(-1.0f)},
          {-1, utPrism, CValue(3u)},
          {-1, utPrismRotation, CValue(0.25f)},
          {-1, utFrost, CValue(0.5f)},
          {-1, utIris, CValue(0.2f)},
          {-1, utFocus, CValue(0.6f)},
          {-1, utZoom, CValue(1.0f)},
          {-1, utLampOn, on},
          {-1, utMacro, CValue(2u)}},
         {127, 255, 127, 255, 127, 160, 255, 40, 30, 158, 12, 250, 20, 38, 127, 51, 153, 255, 100, 30}},
        {"\"Generic\" \"Strobe\" \"-\"",
         "",
         {{-1, utDimmer, CValue(1.0f)},
          {-1, utStrobeLinear, CValue(0.5f)},
          {-1, utCustom1, CValue(0.5f)},
          {-1, utLad, on}},
         {255, 130, 127, 128}},
        {"\"Generic\" \"Wash\" \"Standard\"",
         "",
         {{-1, utPosition, CValue(CCoordinate(-1.0f, 1.0f))},
          {-1, utDimmer, CValue(0.5f)},
          {-1, utShutter, on},
          {-1, utColourCmy, CValue(CRgba(0, 255, 255, 255))},
          {-1, utCtc, CValue(0.5f)},
          {-1, utZoom, CValue(0.25f)}},
         {0, 0, 255, 255, 0, 127, 0, 255, 0, 0, 127, 63}},
    };
}
} // namespace

// Every fixture type of the factory library, every attribute it has set,
// every channel of its footprint checked.
TEST(FactoryFixtureRender, EveryAttributeOfEveryFixtureRenders)
{
    CPatchBench bench;
    // The address of this one int is the source for every push, so all values belong to the same
    // source.
    int source = 0;
    for (const SFixtureCase& c : FactoryCases())
    {
        SCOPED_TRACE(c.reference);
        // All cases share one patch, so the start channel is read back rather than assumed, and
        // each case checks only its own footprint.
        CFixture* fixture = bench.patch->AddFixture(bench.Reference(c.reference), c.options, -1, false);
        ASSERT_NE(nullptr, fixture);
        const uint32_t start = fixture->GetAddress().GetChannel();
        // A wrong channel count stops that case before any level is compared, since the comparison
        // loop relies on the sizes matching.
        ASSERT_EQ(c.channels.size(), fixture->PeekPersRef().GetFootprint());
        for (const SSetting& setting : c.settings)
        {
            // A negative cell targets the whole fixture, otherwise the numbered sub-cell, as in
            // the LED Bar cases that colour four cells.
            CFixtureSub* sub = setting.cell < 0 ? fixture : fixture->GetSub(setting.cell);
            ASSERT_NE(nullptr, sub);
            EXPECT_TRUE(sub->Supports(setting.type)) << GetUnitTypeName(setting.type);
            sub->PushSourceValue(&source, setting.type, setting.value);
        }
        // Pushing values renders nothing by itself; this single tick turns them into channel
        // levels.
        bench.engine.Tick();
        for (size_t i = 0; i < c.channels.size(); ++i)
        {
            // The index counts from the start channel, but the failure message reports it
            // one-based.
            EXPECT_EQ(c.channels[i], bench.Level(start + static_cast<uint32_t>(i))) << "channel " << i + 1;
        }
        for (const SSetting& setting : c.settings)
        {
            // Colour wheels answer with the colour of the slot they show.
            const CFixtureSub* sub = setting.cell < 0 ? fixture : fixture->GetSub(setting.cell);
            // Treats Colour1 to Colour3 as one consecutive range of UnitType, so the wheel check
            // relies on that enum order.
            const bool wheel = setting.type >= utColour1 && setting.type <= utColour3;
            EXPECT_EQ(wheel ? vtColour : setting.value.GetType(),
                      sub->GetAttributeValue(setting.type).GetType())
                << GetUnitTypeName(setting.type);
        }
    }
}

TEST(FactoryFixtureRender, HighlightShowsFullOpenWhite)
{
    CPatchBench bench;
    // The only fixture on a fresh bench, and the loop below reads its six channels from channel 1.
    CFixture* fixture = bench.Add("\"Generic\" \"RGBW PAR\" \"-\"");
    ASSERT_NE(nullptr, fixture);
    // No tick follows SetHighlight, so the highlight must reach the channels at once; this earlier
    // tick only renders the starting state.
    bench.engine.Tick();
    fixture->SetHighlight(true);
    // Six values, the same footprint the RGBW PAR factory case checks.
    const int expected[] = {255, 255, 255, 255, 0, 5};
    for (uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(expected[i], bench.Level(i + 1)) << "channel " << i + 1;
    }
}

TEST(FactoryFixtureRender, GrandMasterAndBlackoutReachEveryDimmer)
{
    CPatchBench bench;
    CFixture* par = bench.Add("\"Generic\" \"RGB PAR\" \"-\"");
    CFixture* wash = bench.Add("\"Generic\" \"Wash\" \"Standard\"");
    ASSERT_NE(nullptr, par);
    ASSERT_NE(nullptr, wash);
    int source = 0;
    par->PushSourceValue(&source, utDimmer, CValue(1.0f));
    par->PushSourceValue(&source, utColourRgb, CValue(CRgba(255, 255, 255, 255)));
    wash->PushSourceValue(&source, utDimmer, CValue(1.0f));
    bench.engine.Tick();
    const uint32_t washStart = wash->GetAddress().GetChannel();
    // The PAR was added first, so channel 1 is its own. washStart + 5 is the wash's sixth channel,
    // where its factory case shows the dimmer level.
    EXPECT_EQ(255, bench.Level(1));
    EXPECT_EQ(255, bench.Level(washStart + 5));
    EXPECT_EQ(8, bench.Level(washStart + 6)) << "the open shutter rests on its idle value";

    // No tick follows the master or blackout changes, so both must reach the output at once; a
    // master of 0.5 turns full into 127.
    bench.engine.GetGroupManager()->SetMasterLevel(0.5f);
    EXPECT_EQ(127, bench.Level(1));
    EXPECT_EQ(127, bench.Level(washStart + 5));
    bench.engine.GetGroupManager()->SetBlackout(true);
    EXPECT_EQ(0, bench.Level(1)) << "no shutter: the virtual dimmer goes dark";
    EXPECT_EQ(127, bench.Level(washStart + 5)) << "the wash's shutter takes the blackout";
    EXPECT_EQ(0, bench.Level(washStart + 6));
}

TEST(FactoryFixtureRender, UnitBuildingUsesOneWheelNumbering)
{
    CPatchBench bench;
    CFixture* spot = bench.Add("\"Generic\" \"Spot\" \"Standard\"");
    ASSERT_NE(nullptr, spot);
    const CPersRef& reference = spot->PeekPersRef();
    // GetWheels returns the gobo wheels in the numbering FindWheel uses: the first is Gobo1 and
    // the second Gobo2.
    const std::vector<CPersWheel*> gobos = CUnitBuilder::GetWheels(reference, ucGobo);
    ASSERT_EQ(2u, gobos.size());
    EXPECT_EQ(gobos[0], reference.FindWheel(utGobo1));
    EXPECT_EQ(gobos[1], reference.FindWheel(utGobo2));
    EXPECT_EQ(nullptr, reference.FindWheel(utGobo3));
    // Every type below 60 that the built fixture supports must also be supported by the
    // personality reference, except the four types excluded here. Types from 60 on are not
    // checked.
    for (int type = 0; type < 60; ++type)
    {
        const UnitType t = static_cast<UnitType>(type);
        if (spot->Supports(t) && t != utShutter && t != utStrobeLinear && t != utDimmer && t != utIntensityFx)
        {
            EXPECT_TRUE(reference.Supports(t)) << GetUnitTypeName(t);
        }
    }
    EXPECT_FALSE(spot->Supports(utGobo3));
    EXPECT_FALSE(spot->Supports(utColour2));
    // The Spot supports Colour1Random, as well as the Colour1 its factory case sets, but not
    // Colour2.
    EXPECT_TRUE(spot->Supports(utColour1Random));
    // The Spot's parked unit slot stays empty.
    EXPECT_EQ(nullptr, spot->GetUnit(CFixtureSub::usParked));
}
