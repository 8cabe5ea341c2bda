/*
 * Tests CPersRef, which binds a text of quoted manufacturer, model and mode labels against the
 * library manager loaded by the fixture. The fixture writes the same models twice, once as factory
 * manufacturer "Acme" and once as user manufacturer "Mine", then loads both. Bind takes the text,
 * the manager and a flag that picks user or factory manufacturers. Each test then checks the
 * canonical text, completeness and the objects found. Other tests check queries derived from them,
 * such as gobo wheel numbering, footprint, fixture class and default values.
 */
#include "engine/personality/PersRef.h"

#include "engine/core/Value.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"
#include "engine/personality/UnitDefaults.h"
#include "support/PersLibraryTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Spot has one gobo wheel at model level, a colour part with no slots, and a Standard mode with
// two more gobo wheels on offsets 1 and 2. Par has class Led and an RGB mix on offsets 0 to 2, and
// no modes. Wheel has a single colour slot.
const std::string kModels =
    "<model label=\"Spot\">"
    "<part attribute=\"Gobo\"><slot><gobo>STANDARD_OPEN</gobo><range function=\"On\" "
    "offset=\"0\">0,9</range></slot></part>"
    "<part attribute=\"Colour\"/>"
    "<mode label=\"Standard\"><part attribute=\"Gobo\"><slot><range function=\"On\" "
    "offset=\"1\">0,9</range></slot></part>"
    "<part attribute=\"Gobo\"><slot><range function=\"On\" offset=\"2\">0,9</range></slot></part></mode>"
    "</model>\n"
    "<model label=\"Par\" class=\"Led\"><part attribute=\"Colour RGB\"><range function=\"Red\" "
    "offset=\"0\">0,255</range>"
    "<range function=\"Green\" offset=\"1\">0,255</range><range function=\"Blue\" "
    "offset=\"2\">0,255</range></part>"
    "</model>\n"
    "<model label=\"Wheel\"><part attribute=\"Colour\"><slot><colour>0xFF0000</colour>"
    "<range function=\"On\" offset=\"0\">0,9</range></slot></part></model>\n";
} // namespace

class PersRefTest : public PersLibraryTest
{
protected:
    PersRefTest()
    {
        WriteText(Factory() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", kModels)}));
        // The user's Spot has a mode that is really called "-".
        std::string mine = kModels;
        // The first "</model>" in kModels closes Spot, so only the user copy of Spot gains the "-"
        // mode.
        mine.insert(mine.find("</model>"), "<mode label=\"-\"/>");
        WriteText(User() / "Mine.xml", PersonalityFile({ManufacturerElement("Mine", mine)}));
        // Loading runs after both files are written, so every test sees both manufacturers.
        manager->LoadAll();
    }
};

TEST_F(PersRefTest, TextRoundTrips)
{
    // One case is the text to bind, whether user manufacturers are searched, the text GetText must
    // give afterwards, and the expected IsComplete.
    struct SCase
    {
        std::string text;
        bool user;
        std::string bound;
        bool complete;
    };
    // Labels match without regard to case and come back in their stored spelling. A missing mode
    // keeps manufacturer and model and prints "-" for the mode. A missing model keeps only the
    // manufacturer. When no manufacturer is found the text is ` "-"` with a leading space. Par has
    // no modes, so "-" as its mode is complete.
    const SCase cases[] = {
        {"\"Acme\" \"Spot\" \"Standard\"", false, "\"Acme\" \"Spot\" \"Standard\"", true},
        {"\"acme\" \"SPOT\" \"standard\"", false, "\"Acme\" \"Spot\" \"Standard\"", true},
        {"\"Acme\" \"Par\" \"-\"", false, "\"Acme\" \"Par\" \"-\"", true},
        {"\"Acme\" \"Spot\" \"Missing\"", false, "\"Acme\" \"Spot\" \"-\"", false},
        {"\"Acme\" \"Nothing\" \"Standard\"", false, "\"Acme\" \"-\"", false},
        {"\"Mine\" \"Spot\" \"Standard\"", true, "\"Mine\" \"Spot\" \"Standard\"", true},
        // A factory label asked among the user manufacturers finds nothing.
        {"\"Acme\" \"Spot\" \"Standard\"", true, " \"-\"", false},
        {"", false, " \"-\"", false},
        {"\"Acme", false, " \"-\"", false},
    };
    // Binding GetText again must give an equal reference, so every canonical text parses back to
    // the same binding.
    for (const SCase& entry : cases)
    {
        CPersRef reference;
        reference.Bind(entry.text, manager, entry.user);
        EXPECT_EQ(entry.bound, reference.GetText()) << entry.text;
        EXPECT_EQ(entry.complete, reference.IsComplete()) << entry.text;
        EXPECT_EQ(nullptr, reference.GetSub());
        CPersRef again;
        again.Bind(reference.GetText(), manager, entry.user);
        EXPECT_EQ(reference, again) << entry.text;
    }
}

TEST_F(PersRefTest, BindingLoadsTheManufacturerAndTellsTheKindApart)
{
    CPersRef factory;
    factory.Bind("\"Acme\" \"Spot\" \"Standard\"", manager, false);
    CPersRef user;
    user.Bind("\"Acme\" \"Spot\" \"Standard\"", manager, true);
    CPersRef mine;
    mine.Bind("\"MINE\" \"spot\" \"-\"", manager, true);

    EXPECT_EQ(manager->FindFactoryManufacturer("Acme"), factory.GetManufacturer());
    EXPECT_EQ(1u, factory.GetManufacturer()->GetState());
    // Acme is only a factory manufacturer, so binding it among user manufacturers leaves a default
    // reference.
    EXPECT_EQ(CPersRef(), user);
    EXPECT_EQ(manager->FindUserManufacturer("Mine"), mine.GetManufacturer());
    // "-" is a real mode of this model, so it binds.
    ASSERT_NE(nullptr, mine.GetMode());
    EXPECT_EQ("-", mine.GetMode()->GetLabel());
    CPersRef none;
    // A null manager binds nothing, whatever the text.
    none.Bind("\"Acme\" \"Spot\" \"Standard\"", nullptr, false);
    EXPECT_EQ(CPersRef(), none);
}

TEST_F(PersRefTest, GoboWheelsAreCountedAcrossModelAndMode)
{
    CPersRef reference;
    reference.Bind("\"Acme\" \"Spot\" \"Standard\"", manager, false);
    CPersModel* model = reference.GetModel();
    CPersMode* mode = reference.GetMode();
    ASSERT_NE(nullptr, mode);

    // The model's one gobo wheel and the mode's two give three gobo unit types.
    EXPECT_TRUE(reference.Supports(utGobo1));
    EXPECT_TRUE(reference.Supports(utGobo2));
    EXPECT_TRUE(reference.Supports(utGobo3));
    // One numbering for finding and supporting: the model's wheel, then the
    // mode's first and second.
    EXPECT_EQ(model->GetWheel(ucGobo, 0), reference.FindWheel(utGobo1));
    EXPECT_EQ(mode->GetWheel(ucGobo, 0), reference.FindWheel(utGobo2));
    EXPECT_EQ(mode->GetWheel(ucGobo, 1), reference.FindWheel(utGobo3));
    EXPECT_EQ(mode->GetWheel(ucGobo, 1), reference.FindWheel(utGobo3Rotation));
    EXPECT_EQ(mode->GetWheel(ucGobo, 1)->HasRotation(), reference.Supports(utGobo3Rotation));
    // The gobo ranges sit on offsets 0, 1 and 2, so the footprint is 3; with no sub there are no
    // cells and the matrix is one wide.
    EXPECT_EQ(3u, reference.GetFootprint());
    EXPECT_EQ(0u, reference.GetCountCell());
    EXPECT_EQ(1u, reference.GetMatrixWidth());
}

TEST_F(PersRefTest, FixtureClassOfACellAndDefaultColours)
{
    CPersRef par;
    par.Bind("\"Acme\" \"Par\" \"-\"", manager, false);
    EXPECT_EQ(fcLed, par.GetFixtureClass());
    EXPECT_TRUE(par.CanVirtualDim());
    // A sub built from null pointers is enough; once set, the reference reports the pixel class
    // instead of the model's Led class.
    CPersSub cell(nullptr, nullptr, nullptr, TCmdClass::PersModelSub);
    par.SetSub(&cell);
    EXPECT_EQ(fcPixel, par.GetFixtureClass());
    EXPECT_EQ(1u, par.GetMatrixWidth());
    EXPECT_EQ(fcUnknown, CPersRef().GetFixtureClass());
    EXPECT_EQ(0u, CPersRef().GetFootprint());
    // A default reference reports an unknown class, no footprint and a matrix mapping of 9.
    EXPECT_EQ(9u, CPersRef().GetMatrixMapping());

    CPersRef spot;
    spot.Bind("\"Acme\" \"Spot\" \"Standard\"", manager, false);
    // The colour wheel has no slots: opaque white.
    EXPECT_EQ(CValue(CRgba(255, 255, 255, 255)), spot.GetDefaultValue(utColour1));
    CPersRef wheel;
    wheel.Bind("\"Acme\" \"Wheel\" \"-\"", manager, false);
    // A colour wheel with slots defaults to the value of its first slot.
    EXPECT_EQ(wheel.FindWheel(utColour1)->GetSlot(0)->GetValue(), wheel.GetDefaultValue(utColour1));
    CValue zoom;
    // GetDefaultUnitValue fills its out parameter. The Wheel model has no zoom part and no class,
    // so its default zoom is the generic one for fcUnknown.
    GetDefaultUnitValue(fcUnknown, utZoom, zoom);
    EXPECT_EQ(zoom, wheel.GetDefaultValue(utZoom));
}
