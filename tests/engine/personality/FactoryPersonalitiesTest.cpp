// Every personality file the program ships is read here, so a broken file
// fails the build instead of a show.
#include "engine/personality/PersModel.h"
#include "engine/personality/PersRef.h"
#include "engine/personality/PersWheel.h"
#include "support/PersLibraryTestSupport.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// This is the shipped folder inside the source tree, so these tests read the very files the
// program installs.
const boost::filesystem::path kShipped =
    boost::filesystem::path(TAVRIK_SOURCE_DIR) / "data" / "personalities";

// Every reference a fixture could hold: each model in each of its modes
// (or without one), and each cell of those.
std::vector<CPersRef> AllReferences(CPersManufacturer* manufacturer)
{
    std::vector<CPersRef> references;
    for (uint32_t m = 0; m < manufacturer->GetCountModel(); ++m)
    {
        CPersModel* model = manufacturer->GetModelAt(static_cast<int>(m));
        std::vector<CPersMode*> modes;
        for (uint32_t i = 0; i < model->GetCountMode(); ++i)
        {
            modes.push_back(model->GetMode(static_cast<int>(i)));
        }
        // A model without modes still yields one reference, with a null mode, so its own parts are
        // covered too.
        if (modes.empty())
        {
            modes.push_back(nullptr);
        }
        for (CPersMode* mode : modes)
        {
            CPersRef reference;
            reference.Set(manufacturer, model, mode);
            references.push_back(reference);
            // Each cell is a copy of the mode's reference narrowed to one sub, and it is listed
            // right after that reference.
            for (uint32_t c = 0; c < reference.GetCountCell(); ++c)
            {
                CPersRef cell = reference;
                cell.SetSub(model->GetSub(mode, static_cast<int>(c)));
                references.push_back(cell);
            }
        }
    }
    return references;
}

bool HasWheelOfClass(CPersSub* sub, UnitClass unitClass)
{
    // A null sub gives false, so callers may pass a reference's model, mode and sub even when the
    // mode or sub is absent.
    return sub && sub->CountWheels(unitClass) > 0;
}
} // namespace

class FactoryPersonalitiesTest : public PersLibraryTest
{
protected:
    // Points the manager at the shipped folder before Load so that folder is what gets listed. It
    // then calls EnsureLoaded on each manufacturer, so every test starts with all models present.
    FactoryPersonalitiesTest()
    {
        manager->SetShippedFolder(kShipped);
        manager->Load();
        for (uint32_t i = 0; i < manager->GetCountManufacturer(); ++i)
        {
            manager->GetManufacturer(static_cast<int>(i))->EnsureLoaded();
        }
    }
};

TEST_F(FactoryPersonalitiesTest, EveryShippedFileLoadsWithoutComplaint)
{
    std::vector<boost::filesystem::path> files;
    // At least one file must be found, so an empty or moved folder cannot pass the checks below
    // vacuously.
    ASSERT_GT(ListDirectory(kShipped, "*.xml", files, true), 0u);
    for (const std::string& line : log.Texts())
    {
        // Any captured log line containing one of these words fails the test. "rror loading"
        // matches with either capital, and "cells" catches the line the loader logs for models
        // with many cells.
        const bool complaint =
            line.find("ERROR") != std::string::npos || line.find("rror loading") != std::string::npos ||
            line.find("Invalid") != std::string::npos || line.find("skipped") != std::string::npos ||
            line.find("Failed") != std::string::npos || line.find("cells") != std::string::npos;
        EXPECT_FALSE(complaint) << line;
    }
    // Each XML file found must give one factory entry, so a file that produced none makes the
    // numbers differ.
    EXPECT_EQ(files.size(), manager->GetCountFactory());
    for (uint32_t i = 0; i < manager->GetCountManufacturer(); ++i)
    {
        const CPersManufacturer* manufacturer = manager->GetManufacturer(static_cast<int>(i));
        // State 1 is the loaded state reached through EnsureLoaded, and loading must leave the
        // manufacturer unmodified.
        EXPECT_EQ(1u, manufacturer->GetState());
        EXPECT_GT(manufacturer->GetCountModel(), 0u) << manufacturer->GetLabel();
        EXPECT_FALSE(manufacturer->IsModified());
    }
}

TEST_F(FactoryPersonalitiesTest, GenericModelsModesAndFootprints)
{
    struct SCase
    {
        std::string text;
        uint32_t footprint;
        uint32_t cells;
        FixtureClass fixtureClass;
    };
    // Each text names manufacturer, model and mode in quotes, with "-" where a model is bound
    // without a mode. The cells column is zero except for the LED bar modes.
    const SCase cases[] = {
        {"\"Generic\" \"Dimmer\" \"-\"", 1, 0, fcDimmer},
        {"\"Generic\" \"RGB PAR\" \"-\"", 3, 0, fcLed},
        {"\"Generic\" \"RGB PAR 16-bit\" \"-\"", 8, 0, fcLed},
        {"\"Generic\" \"RGBW PAR\" \"-\"", 6, 0, fcLed},
        {"\"Generic\" \"RGBAW+UV PAR\" \"-\"", 8, 0, fcLed},
        {"\"Generic\" \"CMY Colour Changer\" \"-\"", 5, 0, fcColourChanger},
        {"\"Generic\" \"Spot\" \"Standard\"", 20, 0, fcYokeSpot},
        {"\"Generic\" \"Wash\" \"Standard\"", 12, 0, fcYokeWash},
        {"\"Generic\" \"Scanner\" \"-\"", 6, 0, fcScanner},
        {"\"Generic\" \"Strobe\" \"-\"", 4, 0, fcStrobe},
        {"\"Generic\" \"Fog Machine\" \"-\"", 2, 0, fcFog},
        {"\"Generic\" \"LED Bar\" \"12 Channel\"", 12, 4, fcLed},
        {"\"Generic\" \"LED Bar\" \"16 Channel\"", 16, 4, fcLed},
        {"\"Generic\" \"Barrel\" \"-\"", 3, 0, fcBarrel},
        {"\"Generic\" \"Profile\" \"-\"", 12, 0, fcConventional},
    };
    size_t modes = 0;
    for (const SCase& entry : cases)
    {
        CPersRef reference;
        // Binding must give back exactly the text it was given, so GetText round-trips.
        reference.Bind(entry.text, manager, false);
        EXPECT_TRUE(reference.IsComplete()) << entry.text;
        EXPECT_EQ(entry.text, reference.GetText());
        EXPECT_EQ(entry.footprint, reference.GetFootprint()) << entry.text;
        EXPECT_EQ(entry.cells, reference.GetCountCell()) << entry.text;
        EXPECT_EQ(entry.fixtureClass, reference.GetFixtureClass()) << entry.text;
        ++modes;
    }
    // modes counts the rows, so every mode of the shipped Generic manufacturer needs a row here. A
    // new Generic mode without one fails this line.
    EXPECT_EQ(modes, manager->FindFactoryManufacturer("Generic")->CountModes());
}

TEST_F(FactoryPersonalitiesTest, TheSpotHasEverythingAMovingHeadNeeds)
{
    CPersRef spot;
    spot.Bind("\"Generic\" \"Spot\" \"Standard\"", manager, false);
    ASSERT_TRUE(spot.IsComplete());
    const UnitType types[] = {utPosition,    utSpeed,         utDimmer,  utShutter,       utStrobeLinear,
                              utStrobePulse, utStrobeRandom,  utColour1, utColour1Scroll, utColour1Random,
                              utGobo1,       utGobo1Rotation, utGobo2,   utGobo2Rotation, utGoboScroll,
                              utGoboIndex,   utGoboShake,     utPrism,   utPrismRotation, utFrost,
                              utIris,        utFocus,         utZoom,    utLampOn,        utLampOff,
                              utReset,       utDisplay,       utMacro};
    for (UnitType type : types)
    {
        EXPECT_TRUE(spot.Supports(type)) << GetUnitTypeName(type);
    }
    EXPECT_TRUE(spot.HasFunction(utPosition, static_cast<ChannelFunction>(39)));
    EXPECT_EQ(4u, spot.FindWheel(utMacro)->GetItemCount());
    EXPECT_EQ(10.0f, spot.FindWheel(utLampOn)->GetTime());
    EXPECT_EQ(5.0f, spot.FindWheel(utReset)->GetTime());
}

TEST_F(FactoryPersonalitiesTest, EveryUnitKindIsExercised)
{
    std::set<UnitType> supported;
    bool parked = false;
    for (uint32_t i = 0; i < manager->GetCountManufacturer(); ++i)
    {
        for (const CPersRef& reference : AllReferences(manager->GetManufacturer(static_cast<int>(i))))
        {
            // Every unit type below utParked is probed through Supports. The parked kind is
            // instead found from ucParked wheels on the model, the mode or the cell.
            for (uint32_t t = 0; t < utParked; ++t)
            {
                if (reference.Supports(static_cast<UnitType>(t)))
                {
                    supported.insert(static_cast<UnitType>(t));
                }
            }
            // Once one reference has a parked wheel, the || skips all further lookups.
            parked = parked || HasWheelOfClass(reference.GetModel(), ucParked) ||
                     HasWheelOfClass(reference.GetMode(), ucParked) ||
                     HasWheelOfClass(reference.GetSub(), ucParked);
        }
    }
    // The unit kinds and the attribute each needs to be built.
    const std::map<std::string, std::vector<UnitType>> kinds = {
        {"position", {utPosition}},
        {"intensity", {utDimmer}},
        {"shutter", {utShutter}},
        {"iris", {utIris}},
        {"frost", {utFrost}},
        {"colour", {utColourRgb, utColourCmy, utColour1}},
        {"gobo", {utGobo1}},
        {"prism", {utPrism}},
        {"lamp", {utLampOn}},
        {"reset", {utReset}},
        {"macro", {utMacro}},
        {"frame", {utFrame}},
        {"linear", {utFocus, utZoom, utCtc, utFog, utFan}},
        {"bool, LAD", {utLad}},
        {"stand alone", {utStandAlone}},
        {"display", {utDisplay}},
        {"barrel", {utBarrel}},
        {"custom", {utCustom1}},
    };
    // Each kind passes only if every listed type is supported by some shipped reference, so colour
    // needs RGB, CMY and wheel-colour fixtures alike.
    for (const auto& kind : kinds)
    {
        for (UnitType type : kind.second)
        {
            EXPECT_TRUE(supported.count(type)) << kind.first << ": " << GetUnitTypeName(type);
        }
    }
    EXPECT_TRUE(parked) << "parked";
}

TEST_F(FactoryPersonalitiesTest, ShippedModelsSurviveAWriteAndReadBack)
{
    CPersManufacturer* generic = manager->FindFactoryManufacturer("Generic");
    ASSERT_NE(nullptr, generic);
    std::vector<CDigest> digests;
    // Digests are taken in model order, so the comparison below also checks that the read-back
    // keeps that order.
    for (uint32_t i = 0; i < generic->GetCountModel(); ++i)
    {
        digests.push_back(generic->GetModelAt(static_cast<int>(i))->GetDigest());
    }
    CPersManufacturer* copy = manager->AddManufacturer("Generic", true, true);
    // The copy is made a user manufacturer under the same name, so it can be found again through
    // FindUserManufacturer after the reload.
    copy->CopyFrom(*generic);
    copy->SetUser(true, true);
    ASSERT_TRUE(copy->Save());
    // Dropping everything and reloading makes the comparison use what was written to disk, not the
    // copy still in memory.
    manager->DeleteAll();
    manager->LoadAll();
    CPersManufacturer* reread = manager->FindUserManufacturer("Generic");
    ASSERT_NE(nullptr, reread);
    // EnsureLoaded brings the saved models in before they are counted.
    reread->EnsureLoaded();
    ASSERT_EQ(digests.size(), reread->GetCountModel());
    for (size_t i = 0; i < digests.size(); ++i)
    {
        EXPECT_EQ(digests[i], reread->GetModelAt(static_cast<int>(i))->GetDigest())
            << reread->GetModelAt(static_cast<int>(i))->GetLabel();
    }
}
