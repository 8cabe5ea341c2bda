#include "proxy/personality/PrxPersRef.h"

#include "engine/personality/FixtureVocabulary.h"
#include "support/PersProxyTestSupport.h"
#include "util/Colour16.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Bench = CPersProxyBench;

// User "Mine" and factory "Acme"; Acme's "Spot 575" has modes "16ch" and
// "8ch", two own gobo wheels, and "16ch" one more and a colour wheel; "Bar"
// is a LED model with two cells.
class PrxPersRefTest : public ::testing::Test
{
protected:
    PrxPersRefTest()
    {
        bench.AddManufacturers({"Mine", "Acme"}, 1);
        bench.AddModels(0, {"Spot 575"});
        bench.AddModels(1, {"Spot 575", "Bar"});
        AddSpot();
    }

    void AddSpot()
    {
        bench.AddWheels(TCmdClass::PersModel, {1, 0}, {ucGobo, ucDimmer, ucGobo});
        bench.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetCountMode, {1, 0}, CValue(2u)));
        bench.Deliver(Bench::At(TCmdClass::PersMode, TCmdCommand::GetLabel, {1, 0, 0}, CValue("16ch")));
        bench.Deliver(Bench::At(TCmdClass::PersMode, TCmdCommand::GetLabel, {1, 0, 1}, CValue("8ch")));
        bench.AddWheels(TCmdClass::PersMode, {1, 0, 0}, {ucGobo, ucColourFix});
        bench.Deliver(
            Bench::At(TCmdClass::PersModeWheel, TCmdCommand::ccGetCountSlot, {1, 0, 0, 1}, CValue(1u)));
        CValue red(vtColour);
        red.AddColour(CColour16(CRgba(255, 0, 0, 255)));
        bench.Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::GetCount, {1, 0, 0, 1, 0}, CValue(1u)));
        bench.Deliver(Bench::At(TCmdClass::PersModeSlotColour, TCmdCommand::GetValue, {1, 0, 0, 1, 0, 0}, red,
                                CValue("Red")));
        bench.Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetPart, {1, 0, 0, 1, 0},
                                CValue(static_cast<uint32_t>(ucColourFix))));
        // Bar: a LED panel of two cells with colour mixing.
        bench.AddWheels(TCmdClass::PersModel, {1, 1}, {ucColourMix});
        bench.Deliver(
            Bench::At(TCmdClass::PersModelWheel, TCmdCommand::ccGetCountRange, {1, 1, 0}, CValue(1u)));
        bench.Deliver(Bench::At(TCmdClass::PersModelRange, static_cast<TCmdCommand>(459), {1, 1, 0, 0},
                                CValue(0u), CValue(static_cast<uint32_t>(cfRed))));
        bench.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetCountSub, {1, 1}, CValue(2u)));
        bench.Done();
    }

    CPrxPersManufacturer* Acme() { return bench.Manager().GetManufacturer(1); }
    CPrxPersModel* Spot() { return Acme()->GetModel(0); }

    Bench bench;
};
} // namespace

TEST_F(PrxPersRefTest, TheTextIsTheEnginesAndParsingNeverFails)
{
    CPrxPersRef empty;
    EXPECT_EQ(" \"-\"", empty.GetText());
    EXPECT_FALSE(empty.IsComplete());
    EXPECT_EQ(0u, empty.GetFootprint());
    EXPECT_EQ(static_cast<uint32_t>(fcUnknown), empty.GetFixtureClass());
    CPrxPersRef maker(Acme(), nullptr, nullptr);
    EXPECT_EQ("\"Acme\" \"-\"", maker.GetText());

    CPrxPersRef ref;
    EXPECT_TRUE(ref.SetFromText("\"Acme\" \"Spot 575\" \"16ch\"", &bench.Manager(), false));
    EXPECT_EQ("Acme", ref.GetManufacturerName());
    EXPECT_EQ("Spot 575", ref.GetModelName());
    EXPECT_EQ("16ch", ref.GetModeName());
    EXPECT_EQ(Spot()->GetMode(0), ref.GetMode());
    EXPECT_EQ("\"Acme\" \"Spot 575\" \"16ch\"", ref.GetText());
    EXPECT_FALSE(ref.IsUser());
    // Case does not matter for binding; the text stays the one the engine
    // gave until the labels spell it.
    CPrxPersRef loose;
    EXPECT_TRUE(loose.SetFromText("\"ACME\" \"spot 575\" \"16CH\"", &bench.Manager(), false));
    EXPECT_EQ(Spot()->GetMode(0), loose.GetMode());
    EXPECT_EQ("\"ACME\" \"spot 575\" \"16CH\"", loose.GetText());

    // Without quotes the whole text is every name.
    CPrxPersRef plain;
    EXPECT_FALSE(plain.SetFromText("Acme", &bench.Manager(), false));
    EXPECT_EQ("Acme", plain.GetManufacturerName());
    EXPECT_EQ("Acme", plain.GetModelName());
    EXPECT_EQ("Acme", plain.GetModeName());
    EXPECT_EQ(Acme(), plain.GetManufacturer());
    EXPECT_EQ(nullptr, plain.GetModel());
    // A text that is not whole reads as given until it binds.
    EXPECT_EQ("Acme", plain.GetText());
    CPrxPersRef nothing;
    nothing.SetFromText("", &bench.Manager(), false);
    EXPECT_EQ(" \"-\"", nothing.GetText());
    for (const char* text : {"\"", "\"\"\"\"\"\"\"\"\"\"", "\"Acme\" \"", " \"-\"", "\"Acme\" \"-\""})
    {
        CPrxPersRef hostile;
        hostile.SetFromText(text, &bench.Manager(), false);
        EXPECT_EQ(text, hostile.GetText()) << text;
    }
    CPrxPersRef none;
    EXPECT_FALSE(none.SetFromText("\"Acme\" \"Spot 575\" \"16ch\"", nullptr, false));
}

TEST_F(PrxPersRefTest, UserAndFactoryGroupsAreApart)
{
    CPrxPersRef ref;
    EXPECT_FALSE(ref.SetFromText("\"Acme\" \"Spot 575\" \"-\"", &bench.Manager(), true));
    EXPECT_EQ(nullptr, ref.GetManufacturer());
    EXPECT_FALSE(ref.IsUser());
    EXPECT_FALSE(ref.SetFromText("\"Mine\" \"Spot 575\" \"-\"", &bench.Manager(), false));
    // Mine's model has no modes: manufacturer and model make it whole.
    EXPECT_TRUE(ref.SetFromText("\"Mine\" \"Spot 575\" \"-\"", &bench.Manager(), true));
    EXPECT_TRUE(ref.IsUser());
    EXPECT_EQ("\"Mine\" \"Spot 575\" \"-\"", ref.GetText());
}

TEST_F(PrxPersRefTest, EqualityAndCells)
{
    CPrxPersRef a;
    a.SetFromText("\"Acme\" \"Spot 575\" \"16ch\"", &bench.Manager(), false);
    CPrxPersRef b(a);
    EXPECT_TRUE(a.Equals(b));
    b.SetModeName("nothing");
    EXPECT_EQ(nullptr, b.GetMode());
    EXPECT_TRUE(a.Differs(b));
    CPrxPersRef c(a);
    // Names other than the manufacturer's do not count.
    c.SetModelName("Spot 575");
    EXPECT_TRUE(a.Equals(c));
    CPrxPersRef d;
    d.SetFromText("\"ACME\" \"Spot 575\" \"16ch\"", &bench.Manager(), false);
    EXPECT_EQ(a.GetMode(), d.GetMode());
    EXPECT_FALSE(a.Equals(d));

    CPrxPersRef bar;
    bar.SetFromText("\"Acme\" \"Bar\" \"-\"", &bench.Manager(), false);
    EXPECT_EQ(2u, bar.GetCountSub());
    EXPECT_FALSE(bar.SetSubIndex(-1));
    EXPECT_EQ(nullptr, bar.GetSub());
    EXPECT_TRUE(bar.SetSubIndex(1));
    EXPECT_EQ(Acme()->GetModel(1)->GetSub(1), bar.GetSub());
    EXPECT_FALSE(bar.SetSubIndex(1));
    // A LED panel is a pixel per cell.
    EXPECT_EQ(static_cast<uint32_t>(fcPixel), bar.GetFixtureClass());
    bar.SetSubIndex(-1);
    EXPECT_EQ(static_cast<uint32_t>(fcLed), bar.GetFixtureClass());
    EXPECT_TRUE(bar.HasColourMixRgb());
    EXPECT_FALSE(bar.HasColourMixWhite());
    EXPECT_EQ(2u, bar.GetMatrixColumns());
    EXPECT_EQ(1u, bar.GetMatrixRows());
}

TEST_F(PrxPersRefTest, UnitTypesCountTheModelsWheelsBeforeTheModes)
{
    CPrxPersRef ref;
    ref.SetFromText("\"Acme\" \"Spot 575\" \"16ch\"", &bench.Manager(), false);
    const CPrxPersMode* mode = Spot()->GetMode(0);
    EXPECT_EQ(Spot()->GetWheelByIndex(0), ref.FindWheel(utGobo1));
    EXPECT_EQ(Spot()->GetWheelByIndex(2), ref.FindWheel(utGobo2));
    EXPECT_EQ(mode->GetWheelByIndex(0), ref.FindWheel(utGobo3));
    EXPECT_EQ(nullptr, ref.GetWheel(ucGobo, 2));
    // By class and position the model answers first, unshifted.
    EXPECT_EQ(Spot()->GetWheelByIndex(2), ref.GetWheel(ucGobo, 1));
    EXPECT_TRUE(ref.Supports(utGobo3));
    EXPECT_TRUE(ref.Supports(utDimmer));
    EXPECT_FALSE(ref.Supports(utZoom));
    // The first Colour Fix wheel is the mode's: its first slot is the value
    // Colour 1 rests on.
    EXPECT_EQ(mode->GetWheelByIndex(1), ref.FindWheel(utColour1));
    const CValue colour = ref.GetDefaultValue(utColour1);
    EXPECT_EQ(CRgba(255, 0, 0, 255), CRgba(colour.GetColourAt(0)));
    CPrxPersRef other;
    other.SetFromText("\"Acme\" \"Spot 575\" \"8ch\"", &bench.Manager(), false);
    EXPECT_EQ(CRgba(255, 255, 255, 255), CRgba(other.GetDefaultValue(utColour1).GetColourAt(0)));
    EXPECT_EQ(nullptr, other.FindWheel(utGobo3));
}

// Mirror objects that go are let go of, and bound again by name when they
// come back; meanwhile the text stays the engine's.
TEST_F(PrxPersRefTest, ReferencesLetGoOfGoneObjectsAndBindAgainLate)
{
    auto ref = std::make_unique<CPrxPersRef>();
    const std::string text = "\"Acme\" \"Spot 575\" \"16ch\"";
    ASSERT_TRUE(ref->SetFromText(text, &bench.Manager(), false));
    CPrxPersRef copy(*ref);
    int offers = 0;
    bench.Manager().AddCreatedHook(
        [&](CPrxPersSub* object)
        {
            ++offers;
            if (object->GetClassId() == TCmdClass::PersModel)
            {
                copy.OnModelCreated(static_cast<CPrxPersModel*>(object));
            }
            else if (object->GetClassId() == TCmdClass::PersMode)
            {
                copy.OnModeCreated(static_cast<CPrxPersMode*>(object));
            }
        });
    // Acme's models go (the engine reports none).
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetCount, {1}, CValue(0u)));
    EXPECT_EQ(Acme(), copy.GetManufacturer());
    EXPECT_EQ(nullptr, copy.GetModel());
    EXPECT_EQ(nullptr, copy.GetMode());
    EXPECT_FALSE(copy.IsComplete());
    EXPECT_EQ(text, copy.GetText());
    EXPECT_EQ("Spot 575", copy.GetModelName());
    ref.reset();
    // They come back: the model binds by its label, then the mode.
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetCount, {1}, CValue(2u)));
    bench.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetLabel, {1, 0}, CValue("Spot 575")));
    bench.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetLabel, {1, 1}, CValue("Bar")));
    EXPECT_EQ(Spot(), copy.GetModel());
    EXPECT_EQ(text, copy.GetText());
    AddSpot();
    EXPECT_EQ(Spot()->GetMode(0), copy.GetMode());
    EXPECT_TRUE(copy.IsComplete());
    EXPECT_EQ(text, copy.GetText());
    EXPECT_GE(offers, 4);
    // The whole manufacturer going keeps the names too.
    bench.Deliver(Bench::At(TCmdClass::PersManager, TCmdCommand::GetCount, {}, CValue(1u)));
    EXPECT_EQ(nullptr, copy.GetManufacturer());
    EXPECT_FALSE(copy.IsUser());
    EXPECT_EQ(text, copy.GetText());
    EXPECT_EQ("Acme", copy.GetManufacturerName());
    // It comes back in another mirror object: the model binds it by name.
    bench.Deliver(Bench::At(TCmdClass::PersManager, TCmdCommand::GetCount, {}, CValue(2u)));
    bench.Deliver(Bench::At(TCmdClass::PersManufacturer, TCmdCommand::GetLabel, {1}, CValue("Acme")));
    bench.AddModels(1, {"Spot 575", "Bar"});
    AddSpot();
    EXPECT_EQ(Acme(), copy.GetManufacturer());
    EXPECT_EQ(Spot(), copy.GetModel());
    EXPECT_EQ(Spot()->GetMode(0), copy.GetMode());
    EXPECT_EQ(text, copy.GetText());
    // A user manufacturer of the same name is another group.
    CPrxPersRef user;
    user.SetFromText("\"Mine\" \"Spot 575\" \"-\"", &bench.Manager(), false);
    EXPECT_FALSE(user.OnModelCreated(bench.Manager().GetManufacturer(0)->GetModel(0)));
}

TEST_F(PrxPersRefTest, LateBindingTestsOwnerAndName)
{
    CPrxPersRef ref(Acme(), nullptr, nullptr);
    ref.SetModelName("Bar");
    EXPECT_EQ(Acme()->GetModel(1), ref.GetModel());
    CPrxPersRef late;
    late.SetFromText("\"Acme\" \"Spot 575\" \"16ch\"", &bench.Manager(), false);
    CPrxPersRef fresh;
    fresh.SetManufacturer(Acme());
    EXPECT_TRUE(fresh.SetModelName("Spot 575"));
    EXPECT_TRUE(fresh.SetModeName("8ch"));
    EXPECT_EQ(Spot()->GetMode(1), fresh.GetMode());
    // Bound already, or another manufacturer's model, or another name: no.
    EXPECT_FALSE(fresh.OnModelCreated(Spot()));
    CPrxPersRef other;
    other.SetManufacturer(Acme());
    other.SetModelName("nothing");
    EXPECT_FALSE(other.OnModelCreated(bench.Manager().GetManufacturer(0)->GetModel(0)));
    EXPECT_FALSE(other.OnModelCreated(Spot()));
    EXPECT_FALSE(other.OnModeCreated(Spot()->GetMode(0)));
    EXPECT_FALSE(other.OnSubCreated(nullptr));
    EXPECT_FALSE(CPrxPersRef().IsInternalMatrix());
}

// A reference read before its library was mirrored knows only the group its
// manufacturer belongs to; every copy of it (a fixture's cells are copies)
// must bind to that group alone when the model arrives.
TEST_F(PrxPersRefTest, CopiesKeepTheGroupAnUnboundReferenceWasParsedIn)
{
    struct SCase
    {
        const char* text;
        bool user;
        int manufacturer; // whose "Spot 575" is offered: 0 Mine (user), 1 Acme
        bool binds;
    };
    const SCase cases[] = {
        {"\"Mine\" \"Spot 575\" \"-\"", true, 0, true},
        {"\"Mine\" \"Spot 575\" \"-\"", false, 0, false},
        {"\"Acme\" \"Spot 575\" \"-\"", false, 1, true},
        {"\"Acme\" \"Spot 575\" \"-\"", true, 1, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.text) + (row.user ? " user" : " factory"));
        CPrxPersRef original;
        // No library yet: nothing binds, the names and the group are kept.
        EXPECT_FALSE(original.SetFromText(row.text, nullptr, row.user));
        ASSERT_EQ(nullptr, original.GetManufacturer());
        CPrxPersRef copy(original);
        CPrxPersRef assigned;
        assigned = original;
        for (const CPrxPersRef* reference : {&original, &copy, &assigned})
        {
            EXPECT_EQ(row.user, reference->IsUserGroup());
            EXPECT_FALSE(reference->IsUser()) << "nothing bound";
        }
        CPrxPersModel* model = bench.Manager().GetManufacturer(row.manufacturer)->GetModel(0);
        ASSERT_NE(nullptr, model);
        for (CPrxPersRef* reference : {&original, &copy, &assigned})
        {
            EXPECT_EQ(row.binds, reference->OnModelCreated(model));
            EXPECT_EQ(row.binds ? model : nullptr, reference->GetModel());
            EXPECT_EQ(row.binds ? model->GetManufacturer() : nullptr, reference->GetManufacturer());
            EXPECT_EQ(row.user, reference->IsUserGroup());
        }
    }
}
