/*
 * Tests for the personality model. They cover guessing the fixture class, label stems, unique mode
 * labels, cells and matrix values across model and mode, initial-info replies and notifications,
 * angle checks, change-log entries, the XML round trip and the digest, and routing messages to
 * every kind of child. Each test builds the model inside a fixture. The fixture pins the
 * change-log clock and registers the model at index 1 of a test manufacturer, which records every
 * message the model posts or notifies. Tests drive the model either by calling its methods
 * directly or by sending it macros whose index path starts 3, 1.
 */
#include "engine/personality/PersModel.h"

#include "engine/personality/PersChange.h"
#include "engine/personality/PersRange.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersSlotColour.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
// Builds a DMX function spanning from..to (full byte range by default) at the given channel
// offset, for use as a wheel range.
CDmxFunction Range(ChannelFunction function, uint32_t offset, uint8_t from = 0, uint8_t to = 255)
{
    CDmxFunction value;
    value.Set(function, offset, from, to);
    return value;
}

// Returns the whole file as one string. A missing file yields an empty string, which then fails
// the comparisons that use it.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every change-log stamp in these tests is taken from a fixed clock.
struct CFixedClock
{
    // Installs the clock before any model exists, so every change added in a test gets the same
    // date and time stamp.
    CFixedClock()
    {
        CPersModel::SetClock(
            [](CDate& date, CTimeValue& time)
            {
                date = CDate(2024, 2, 29);
                time.Parse("13-45-10-50");
            });
    }
    // Clearing the hook on destruction keeps the fixed stamp from leaking into later tests.
    ~CFixedClock() { CPersModel::SetClock(nullptr); }
};

class PersModelTest : public ::testing::Test
{
protected:
    // The model gets the maker as parent, so its replies and notifications land in the maker's
    // recorded lists.
    PersModelTest() : model(&libraries.colours, &libraries.gobos, &maker)
    {
        // The null entry takes slot 0, so this model sits at index 1, matching the second index of
        // every path that Send builds.
        maker.models.push_back(nullptr);
        maker.models.push_back(&model);
    }

    // Sends a PersModel command to the model along path 3, 1, position. A position of -1 means no
    // place is given.
    void Send(TCmdCommand command, const CValue& first = CValue(), const CValue& second = CValue(),
              int position = -1)
    {
        CMacro macro = MakeMessage(TCmdClass::PersModel, command, {3, 1, position});
        macro.SetValue(first);
        macro.SetSecondValue(second);
        model.HandleMacro(macro);
    }

    // Parses the full sample model from the test data directory into a fresh model that has no
    // parent, so reading it posts nothing to the maker.
    std::unique_ptr<CPersModel> ReadGolden()
    {
        const std::string text = ReadFile(std::string(TAVRIK_TEST_DATA) + "/personality/ModelFull.xml");
        TiXmlDocument document;
        document.Parse(text.c_str());
        EXPECT_FALSE(document.Error());
        auto read = std::make_unique<CPersModel>(&libraries.colours, &libraries.gobos);
        read->ReadXml(document.RootElement());
        return read;
    }

    // Declared first so that it is constructed before the model and destroyed after it.
    CFixedClock clock;
    CPersLibraries libraries;
    CTestManufacturer maker;
    CPersModel model;
};
} // namespace

TEST_F(PersModelTest, NewModelWritesLabelAndAnEmptyLog)
{
    // The second argument is passed as true throughout these tests for setters and adders. The
    // mode label test later compares results of calls made with this flag set.
    model.SetLabel("Par", true);
    TiXmlElement out("model");
    model.WriteXml(&out);
    // A model with only a label writes just that attribute and an empty changelogs element.
    EXPECT_EQ("<model label=\"Par\">\n    <changelogs />\n</model>\n", PrintXml(out));
    EXPECT_EQ(fcUnknown, model.GetFixtureClass());
    // With no stored or guessable class the stem falls back to "fixture"; the alias set below
    // replaces it.
    EXPECT_EQ("fixture", model.GetLabelStem());
    model.SetAlias("par", true);
    EXPECT_EQ("par", model.GetLabelStem());
}

TEST_F(PersModelTest, FixtureClassGuess)
{
    // Each case builds a fresh model. The guess must match both the direct guess and
    // GetFixtureClass, which uses the guess when no class is stored.
    struct Case
    {
        const char* name;
        std::function<void(CPersModel&)> build;
        FixtureClass expected;
    };
    const Case cases[] = {
        {"nothing", [](CPersModel&) {}, fcUnknown},
        {"position only", [](CPersModel& m) { m.AddWheel(ucPosition, -1, true); }, fcScanner},
        {"wide travel",
         [](CPersModel& m)
         {
             m.AddWheel(ucPosition, -1, true);
             m.SetAnglePan(540);
             m.SetAngleTilt(270);
         },
         fcYokeWash},
        {"wide travel with a gobo mode",
         [](CPersModel& m)
         {
             m.AddWheel(ucPosition, -1, true);
             m.SetAnglePan(540);
             m.SetAngleTilt(270);
             m.AddMode("g", -1, true)->AddWheel(ucGobo, -1, true);
         },
         fcYokeSpot},
        {"position in a mode",
         [](CPersModel& m) { m.AddMode("p", -1, true)->AddWheel(ucPosition, -1, true); }, fcScanner},
        {"cell with colour mix",
         [](CPersModel& m)
         {
             m.AddWheel(ucPosition, -1, true);
             m.AddSub(TCmdClass::PersModelSub, -1, true)->AddWheel(ucColourMix, -1, true);
         },
         fcPanel},
        {"cell with dimmer",
         [](CPersModel& m) { m.AddSub(TCmdClass::PersModelSub, -1, true)->AddWheel(ucDimmer, -1, true); },
         fcDimmer},
        {"cell with shutter",
         [](CPersModel& m) { m.AddSub(TCmdClass::PersModelSub, -1, true)->AddWheel(ucShutter, -1, true); },
         fcSwitchpack},
        {"cell without those skips barrel and position",
         [](CPersModel& m)
         {
             // The cell makes the guess pass over the barrel and position wheels, so the fog wheel
             // decides the class.
             m.AddSub(TCmdClass::PersModelSub, -1, true);
             m.AddWheel(ucBarrel, -1, true);
             m.AddWheel(ucPosition, -1, true);
             m.AddWheel(ucFog, -1, true);
         },
         fcFog},
        {"barrel", [](CPersModel& m) { m.AddWheel(ucBarrel, -1, true); }, fcBarrel},
        {"rgb in a mode",
         [](CPersModel& m)
         { m.AddMode("c", -1, true)->AddWheel(ucColourMix, -1, true)->AddRange(Range(cfBlue, 0), true); },
         fcLed},
        {"cmy", [](CPersModel& m) { m.AddWheel(ucColourMix, -1, true)->AddRange(Range(cfCyan, 0), true); },
         fcColourChanger},
        {"colour wheel", [](CPersModel& m) { m.AddWheel(ucColourFix, -1, true); }, fcColourChanger},
        {"mode with colour slots",
         [](CPersModel& m)
         { m.AddMode("s", -1, true)->AddWheel(ucColourFix, -1, true)->AddSlot(true, -1, false); },
         fcColourChanger},
        {"mode with colour mix wheel",
         [](CPersModel& m) { m.AddMode("m", -1, true)->AddWheel(ucColourMix, -1, true); }, fcColourChanger},
        {"strobe",
         [](CPersModel& m)
         {
             m.AddWheel(ucDimmer, -1, true);
             m.AddWheel(ucShutter, -1, true);
         },
         fcStrobe},
        {"dimmer", [](CPersModel& m) { m.AddWheel(ucDimmer, -1, true); }, fcDimmer},
    };
    for (const Case& c : cases)
    {
        CPersModel local(&libraries.colours, &libraries.gobos);
        c.build(local);
        EXPECT_EQ(c.expected, local.GuessFixtureClass()) << c.name;
        EXPECT_EQ(c.expected, local.GetFixtureClass()) << c.name;
    }
    // A stored class wins over the guess that the cell's colour mix would give. Laser has no stem
    // of its own, so the stem is "fixture".
    CPersModel stored(&libraries.colours, &libraries.gobos);
    stored.AddSub(TCmdClass::PersModelSub, -1, true)->AddWheel(ucColourMix, -1, true);
    stored.SetFixtureClass(fcLaser);
    EXPECT_EQ(fcLaser, stored.GetFixtureClass());
    EXPECT_EQ("fixture", stored.GetLabelStem());
}

TEST_F(PersModelTest, LabelStems)
{
    // Pixel and dimmer-channel classes have no dedicated stem and get "fixture".
    const std::pair<FixtureClass, const char*> stems[] = {
        {fcScanner, "scanner"},       {fcYokeSpot, "yoke"},
        {fcYokeWash, "yoke"},         {fcColourChanger, "colour"},
        {fcStrobe, "strobe"},         {fcFog, "fog"},
        {fcDimmer, "dimmer"},         {fcConventional, "spot"},
        {fcPanel, "panel"},           {fcFan, "fan"},
        {fcBarrel, "barrel"},         {fcFlower, "flower"},
        {fcSwitchpack, "switch"},     {fcPixel, "fixture"},
        {fcDimmerChannel, "fixture"},
    };
    for (const auto& stem : stems)
    {
        CPersModel local(&libraries.colours, &libraries.gobos);
        local.SetFixtureClass(stem.first);
        EXPECT_EQ(stem.second, local.GetLabelStem()) << stem.first;
    }
}

TEST_F(PersModelTest, ModesGetUniqueLabels)
{
    // Mode labels are compared without regard to case. The second clash of the same label gets " -
    // Copy (2)", and empty labels get two-digit numbers, for example "01" then "02".
    model.AddMode("Basic", -1, true);
    EXPECT_EQ("BASIC - Copy", model.AddMode("BASIC", -1, true)->GetLabel());
    EXPECT_EQ("basic - Copy (2)", model.AddMode("basic", -1, true)->GetLabel());
    EXPECT_EQ("01", model.AddMode("", -1, true)->GetLabel());
    // Position 0 inserts the new mode at the front, which is why "02" is then found at index 0.
    EXPECT_EQ("02", model.AddMode("", 0, true)->GetLabel());
    EXPECT_EQ(0, model.IndexOfModeLabel("02"));
    EXPECT_EQ(nullptr, model.FindMode("Extended"));

    // Added through a macro at position 1. The posted reply carries the code the test expects.
    Send(TCmdCommand::ccAddMode, CValue(std::string("Extended")), CValue(), 1);
    EXPECT_EQ(1, model.IndexOfModeLabel("extended"));
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(33u, maker.posted.back().GetValue().GetUnsigned());
    // A float value removes nothing, so the count stays at six. The label match below ignores
    // case, and the unsigned value removes by index.
    Send(TCmdCommand::ccRemoveMode, CValue(1.0f));
    EXPECT_EQ(6u, model.GetCountMode());
    Send(TCmdCommand::ccRemoveMode, CValue(std::string("EXTENDED")));
    EXPECT_EQ(5u, model.GetCountMode());
    Send(TCmdCommand::ccRemoveMode, CValue(0u));
    EXPECT_EQ(4u, model.GetCountMode());
    EXPECT_EQ(0, model.IndexOfModeLabel("Basic"));
    CPersMode* basic = model.GetMode(0);
    // After removing "02", Basic is at index 0. Command 50 with values 2 and 0 leaves it at index
    // 2.
    Send(static_cast<TCmdCommand>(50), CValue(2.0f), CValue(0.0f));
    EXPECT_EQ(2, basic->GetIndex());
}

TEST_F(PersModelTest, CellsOfModelAndMode)
{
    for (int i = 0; i < 4; ++i)
    {
        model.AddSub(TCmdClass::PersModelSub, -1, true);
    }
    CPersMode* mode = model.AddMode("m", -1, true);
    mode->AddSub(TCmdClass::PersModeSub, -1, true);
    CPersSub* second = mode->AddSub(TCmdClass::PersModeSub, -1, true);
    // Cell indices run over the model's own four cells first and then the mode's, so 5 is the
    // mode's second cell and the count is 4 + 2.
    EXPECT_EQ(second, model.GetSub(mode, 5));
    EXPECT_EQ(6u, model.GetSubCount(mode));
    CPersModel other(&libraries.colours, &libraries.gobos);
    CPersMode* foreign = other.AddMode("f", -1, true);
    foreign->AddSub(TCmdClass::PersModeSub, -1, true);
    // A mode from another model adds nothing: lookups past the model's own cells return null and
    // the count stays at four.
    EXPECT_EQ(nullptr, model.GetSub(foreign, 4));
    EXPECT_EQ(4u, model.GetSubCount(foreign));
    EXPECT_EQ(model.CPersMode::GetSub(2), model.GetSub(nullptr, 2));
}

TEST_F(PersModelTest, MatrixDescription)
{
    CPersMode* mode = model.AddMode("m", -1, true);
    // With no cells and no width set the width is 1. Two model cells make it 2.
    EXPECT_EQ(1u, model.GetMatrixWidth(nullptr));
    model.AddSub(TCmdClass::PersModelSub, -1, true);
    model.AddSub(TCmdClass::PersModelSub, -1, true);
    EXPECT_EQ(2u, model.GetMatrixWidth(mode));
    // An explicit model width overrides the cell count, and a width set on the mode overrides the
    // model's.
    model.SetMatrixWidth(5, true);
    EXPECT_EQ(5u, model.GetMatrixWidth(mode));
    mode->SetMatrixWidth(3, true);
    EXPECT_EQ(3u, model.GetMatrixWidth(mode));
    model.SetMatrixMapping(mmCctl, true);
    // The mode does not inherit the model's mapping; only a null mode reads the model's own value.
    EXPECT_EQ(static_cast<uint32_t>(mmUnknown), model.GetMatrixMapping(mode));
    EXPECT_EQ(static_cast<uint32_t>(mmCctl), model.GetMatrixMapping(nullptr));
}

TEST_F(PersModelTest, InitialInfoAndNotifications)
{
    model.SetLabel("Spot", true);
    // With nothing but a label set, the initial info consists of one GetLabel reply addressed with
    // the model's index 1.
    Send(TCmdCommand::ccGetInitialInfo);
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(TCmdCommand::GetLabel, maker.posted[0].GetCommand());
    EXPECT_EQ(1, maker.posted[0].GetIndex1());

    Send(TCmdCommand::ccSetAngle, CValue(181.0f), CValue(90.0f));
    Send(TCmdCommand::ccSetAlias, CValue(std::string("sp")));
    Send(TCmdCommand::ccSetClass, CValue(3u));
    model.AddMode("a", -1, true);
    model.AddWheel(ucDimmer, -1, true);
    maker.Reset();
    // Once alias, class, modes, wheels and a tilt away from default are present, six replies go
    // out in this fixed order within one batch. The angle reply comes last and carries the tilt as
    // its second value.
    Send(TCmdCommand::ccGetInitialInfo);
    std::vector<TCmdCommand> commands;
    for (const CMacro& answer : maker.posted)
    {
        commands.push_back(answer.GetCommand());
    }
    EXPECT_EQ((std::vector<TCmdCommand>{TCmdCommand::GetLabel, TCmdCommand::ccGetAlias,
                                        TCmdCommand::GetCountMode, TCmdCommand::GetCountWheel,
                                        TCmdCommand::GetClass, TCmdCommand::ccGetAngle}),
              commands);
    EXPECT_EQ(1, maker.batches);
    EXPECT_FLOAT_EQ(90.0f, maker.posted.back().GetSecondValue().GetFloat());

    // A model's own changes go out as posted notifications.
    maker.Reset();
    Send(TCmdCommand::SetLabel, CValue(std::string("Spot 2")));
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(TCmdCommand::Notify, maker.posted[0].GetCommand());
    // The notification's value is the code of the changed property, and its path names this model.
    EXPECT_EQ(289u, maker.posted[0].GetValue().GetUnsigned());
    EXPECT_EQ(3, maker.posted[0].GetIndex0());
    EXPECT_EQ(1, maker.posted[0].GetIndex1());
    Send(TCmdCommand::ccGetModified);
    EXPECT_TRUE(maker.posted.back().GetValue().GetBool());
}

TEST_F(PersModelTest, ZeroAnglesAreNeverTaken)
{
    CCapturedLogger log;
    // Zero is refused for both pan and tilt, so the defaults of 180 and 90 stay.
    Send(TCmdCommand::ccSetAngle, CValue(0.0f), CValue(0.0f));
    EXPECT_FLOAT_EQ(180.0f, model.GetAnglePan());
    EXPECT_FLOAT_EQ(90.0f, model.GetAngleTilt());
    // Both the zero pan and the unparsable tilt are logged, giving two log lines and leaving the
    // defaults in place.
    const TiXmlElement element = ParseXml("<model label=\"x\" angle_pan=\"0\" angle_tilt=\"abc\"/>");
    model.ReadXml(&element);
    EXPECT_FLOAT_EQ(180.0f, model.GetAnglePan());
    EXPECT_FLOAT_EQ(90.0f, model.GetAngleTilt());
    ASSERT_EQ(2u, log.Texts().size());
    EXPECT_EQ("Model: ERROR: Invalid angle \"0\".", log.Texts()[0]);

    // Pan is written rounded to a whole number. Tilt at its default of 90 is left out.
    model.SetAnglePan(539.6f);
    model.SetAngleTilt(90.0f);
    TiXmlElement out("model");
    model.WriteXml(&out);
    EXPECT_STREQ("540", out.Attribute("angle_pan"));
    EXPECT_EQ(nullptr, out.Attribute("angle_tilt"));
}

TEST_F(PersModelTest, ReadingLogsBadClassAndDuplicateModes)
{
    CCapturedLogger log;
    const TiXmlElement element = ParseXml("<model label=\"x\" class=\"Spaceship\" matrix_mapping=\"zz\">"
                                          "<mode label=\"Basic\"/><mode label=\"BASIC\"/></model>");
    // Each bad value is logged and skipped. The second mode label clashes without regard to case,
    // so only one mode is kept.
    model.ReadXml(&element);
    EXPECT_EQ(1u, model.GetCountMode());
    EXPECT_EQ(fcUnknown, model.GetStoredFixtureClass());
    EXPECT_EQ((std::vector<std::string>{"Model: ERROR: Invalide class \"Spaceship\".",
                                        "Model: ERROR: Invalide matrix mapping \"zz\".",
                                        "Model: ERROR: Mode \"BASIC\" already exists."}),
              log.Texts());
    // Reading neither marks the model modified nor sends any message.
    EXPECT_FALSE(model.IsModified());
    EXPECT_TRUE(maker.notified.empty());
    EXPECT_TRUE(maker.posted.empty());
}

TEST_F(PersModelTest, ChangeLogEntries)
{
    // Identical entries are both kept and compare equal, since both carry the fixed clock's stamp.
    Send(TCmdCommand::ccAddChange, CValue(std::string("Ann")), CValue(std::string("Gobos")));
    Send(TCmdCommand::ccAddChange, CValue(std::string("Ann")), CValue(std::string("Gobos")));
    ASSERT_EQ(2u, model.GetCountChange());
    CPersChange* change = model.GetChange(1);
    EXPECT_EQ("2024-02-29", change->GetDate().GetText());
    EXPECT_EQ("13-45-10-50", change->GetTime().GetStorageText());
    EXPECT_TRUE(*model.GetChange(0) == *change);
    EXPECT_EQ((std::vector<uint32_t>{204, 204}),
              [&]
              {
                  std::vector<uint32_t> codes;
                  for (const CMacro& m : maker.posted)
                  {
                      codes.push_back(m.GetValue().GetUnsigned());
                  }
                  return codes;
              }());

    // The flags and records are cleared so that the following date edit is measured on its own.
    model.SetModified(false);
    maker.Reset();
    // Path 3, 1, 1 addresses change 1 of this model. Command 185 sets its date.
    CMacro setDate = MakeMessage(TCmdClass::PersChange, static_cast<TCmdCommand>(185), {3, 1, 1});
    setDate.SetValue(MakeDateValue(CDate(2024, 2, 29)));
    // Setting the date it already has sends nothing. A different date notifies once and marks the
    // model modified.
    model.HandleMacro(setDate);
    EXPECT_TRUE(maker.notified.empty());
    setDate.SetValue(MakeDateValue(CDate(2020, 1, 2)));
    model.HandleMacro(setDate);
    ASSERT_EQ(1u, maker.notified.size());
    EXPECT_EQ(TCmdClass::PersChange, maker.notified[0].GetClassId());
    EXPECT_EQ(1, maker.notified[0].GetIndex2());
    EXPECT_EQ(105u, maker.notified[0].GetValue().GetUnsigned());
    EXPECT_TRUE(model.IsModified());

    // Command 458 replies with date and time together, as value and second value.
    CMacro both = MakeMessage(TCmdClass::PersChange, static_cast<TCmdCommand>(458), {3, 1, 1});
    model.HandleMacro(both);
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(CDate(2020, 1, 2), GetDateOf(maker.posted[0].GetValue()));
    EXPECT_EQ("13-45-10-50", GetTimeOf(maker.posted[0].GetSecondValue()).GetStorageText());

    // A change's digest covers username, notes, date and time in that order.
    CDigestBuilder builder;
    builder.AddString("Ann");
    builder.AddString("Gobos");
    builder.AddDate(CDate(2020, 1, 2));
    builder.AddTime(change->GetTime());
    EXPECT_EQ(builder.GetDigest(), change->GetDigest());

    // Removing a change owned by another model does nothing.
    CPersModel other(&libraries.colours, &libraries.gobos);
    CPersChange* foreign = other.AddChange("x", "y", -1, true);
    model.RemoveChange(foreign, false);
    EXPECT_EQ(2u, model.GetCountChange());
    // Command 136 with value 0 removes the first entry, so the former entry 1 moves to index 0.
    CMacro remove = MakeMessage(TCmdClass::PersModel, static_cast<TCmdCommand>(136), {3, 1});
    remove.SetValue(CValue(0u));
    model.HandleMacro(remove);
    EXPECT_EQ(1u, model.GetCountChange());
    EXPECT_EQ(change, model.GetChange(0));
}

TEST_F(PersModelTest, ChangeElements)
{
    // Even empty username and notes are written as attributes, along with the clock's stamp.
    CPersChange* change = model.AddChange("", "", -1, true);
    TiXmlElement log("changelogs");
    change->WriteXml(&log);
    EXPECT_EQ("<change username=\"\" notes=\"\" date=\"2024-02-29\" time=\"13-45-10-50\" />\n",
              PrintXml(*log.FirstChildElement()));
    CPersChange bare(&model);
    // Missing date and time read as the defaults shown in the expectations below, and reading
    // leaves the change unmodified.
    const TiXmlElement element = ParseXml("<entry username=\"Zed\"/>");
    bare.ReadXml(&element);
    EXPECT_EQ("Zed", bare.GetUsername());
    EXPECT_EQ("2007-01-01", bare.GetDate().GetText());
    EXPECT_EQ("00-00-00-00", bare.GetTime().GetStorageText());
    EXPECT_FALSE(bare.IsModified());
}

TEST_F(PersModelTest, FullModelRoundTripsTextAndDigest)
{
    std::unique_ptr<CPersModel> read = ReadGolden();
    EXPECT_FALSE(read->IsModified());
    EXPECT_EQ("Spot 575", read->GetLabel());
    EXPECT_EQ(fcYokeSpot, read->GetFixtureClass());
    EXPECT_EQ(2u, read->GetCountMode());
    EXPECT_EQ(2u, read->GetCountChange());
    EXPECT_EQ(2u, read->GetCountSub());
    EXPECT_EQ(9u, read->GetCountWheel());
    // The footprint grows when a mode is given, from 16 for the model alone to 21 for mode 1.
    EXPECT_EQ(16u, read->GetFootprint(nullptr));
    EXPECT_EQ(21u, read->GetFootprint(read->GetMode(1)));
    EXPECT_EQ(2u, read->GetPositionResolution());
    const CPersWheel* colour = read->FindWheel(utColour1);
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ(2u, colour->GetSlot(2)->GetCountColour());
    EXPECT_EQ(CRgba(0, 0, 255, 255), colour->GetSlot(2)->GetColour(1)->GetColour());
    const CPersWheel* gobo = read->FindWheel(utGobo1);
    EXPECT_EQ(libraries.gobos.FindGobo("ROSCO_STARS"), gobo->GetSlot(1)->GetGobo());
    EXPECT_EQ(nullptr, gobo->GetSlot(2)->GetGobo());
    EXPECT_TRUE(read->SupportsUnitType(utGobo1Rotation));
    EXPECT_TRUE(read->SupportsUnitType(utGoboShake));
    EXPECT_TRUE(read->SupportsUnitType(utSpeed));
    EXPECT_EQ(cfColdWhite, read->FindWheel(utColourRgb)->GetRangeValue(0).GetFunction());
    // The lamp shares the shutter's channel and between them they claim all
    // of it: neither keeps an idle value there.
    EXPECT_EQ(0u, read->FindWheel(utShutter)->GetCountSegment());
    EXPECT_EQ(0u, read->FindWheel(utLampOn)->GetCountSegment());
    EXPECT_EQ(2u, read->FindWheel(utLampOn)->GetLinkedWheels().size());

    TiXmlElement written("model");
    read->WriteXml(&written);
    const std::string golden = ReadFile(std::string(TAVRIK_TEST_DATA) + "/personality/ModelFull.xml");
    // Writing must reproduce the sample file exactly, so changes to attribute order or formatting
    // show up here.
    EXPECT_EQ(golden, PrintXml(written));

    CPersModel again(&libraries.colours, &libraries.gobos);
    // Reading the written element again must give the same digest.
    again.ReadXml(&written);
    EXPECT_EQ(read->GetDigest(), again.GetDigest());

    // A copy has the same content and keeps the entries' own stamps.
    CPersModel copy(&libraries.colours, &libraries.gobos);
    copy.SetLabel(read->GetLabel(), true);
    // Assign copies the change entries with their stored stamps, not the fixed clock's. The
    // written text still matches the sample.
    copy.Assign(*read);
    EXPECT_EQ(read->GetDigest(), copy.GetDigest());
    EXPECT_EQ("2021-03-04", copy.GetChange(0)->GetDate().GetText());
    TiXmlElement copied("model");
    copy.WriteXml(&copied);
    EXPECT_EQ(golden, PrintXml(copied));
}

TEST_F(PersModelTest, DigestOrder)
{
    std::unique_ptr<CPersModel> read = ReadGolden();
    // The model digest feeds in label, alias, class, pan and tilt, then the digests of modes,
    // cells, wheels and changes, in that order.
    CDigestBuilder builder;
    builder.AddString("Spot 575");
    builder.AddString("spot");
    builder.AddFixtureClass(fcYokeSpot);
    builder.AddFloat(540.0f);
    builder.AddFloat(270.0f);
    for (uint32_t i = 0; i < read->GetCountMode(); ++i)
    {
        builder.AddDigest(read->GetMode(static_cast<int>(i))->GetDigest());
    }
    for (uint32_t i = 0; i < read->GetCountSub(); ++i)
    {
        builder.AddDigest(read->CPersMode::GetSub(static_cast<int>(i))->GetDigest());
    }
    for (uint32_t i = 0; i < read->GetCountWheel(); ++i)
    {
        builder.AddDigest(read->GetWheelByIndex(static_cast<int>(i))->GetDigest());
    }
    for (uint32_t i = 0; i < read->GetCountChange(); ++i)
    {
        builder.AddDigest(read->GetChange(static_cast<int>(i))->GetDigest());
    }
    EXPECT_EQ(builder.GetDigest(), read->GetDigest());
    const CDigest before = read->GetDigest();
    // The digest is computed from current content, so changing one range's end changes it.
    read->GetWheelByIndex(0)->GetRange(0)->SetTo(100);
    EXPECT_NE(before, read->GetDigest());
}

TEST_F(PersModelTest, MessagesRouteToEveryKindOfChild)
{
    std::unique_ptr<CPersModel> read = ReadGolden();
    // Makes the maker the parent of the read model and registers it at index 1, so replies from
    // its children reach the recorded list.
    read->SetParent(&maker);
    maker.models[1] = read.get();
    struct Case
    {
        TCmdClass classId;
        std::vector<int> path;
    };
    // Each path starts with 3 and the model index 1, and the deeper levels select mode, cell,
    // wheel, slot, range or colour as each class requires.
    const Case cases[] = {
        {TCmdClass::PersModelWheel, {3, 1, 4}},
        {TCmdClass::PersModelSlot, {3, 1, 4, 2}},
        {TCmdClass::PersModelRange, {3, 1, 0, 4}},
        {TCmdClass::PersModelSlotRange, {3, 1, 4, 2, 0}},
        {TCmdClass::PersModelSlotColour, {3, 1, 4, 2, 1}},
        {TCmdClass::PersModelSub, {3, 1, 1}},
        {TCmdClass::PersModelSubWheel, {3, 1, 1, 0}},
        {TCmdClass::PersModelSubRange, {3, 1, 1, 0, 0}},
        {TCmdClass::PersMode, {3, 1, 1}},
        {TCmdClass::PersModeWheel, {3, 1, 1, 0}},
        {TCmdClass::PersModeRange, {3, 1, 1, 0, 1}},
        {TCmdClass::PersModeSub, {3, 1, 1, 0}},
        {TCmdClass::PersModeSubWheel, {3, 1, 1, 0, 0}},
        {TCmdClass::PersModeSubRange, {3, 1, 1, 0, 0, 2}},
        {TCmdClass::PersChange, {3, 1, 1}},
    };
    for (const Case& c : cases)
    {
        maker.Reset();
        CMacro macro(c.classId, TCmdCommand::ccDigest);
        for (size_t level = 0; level < c.path.size(); ++level)
        {
            macro.SetIndex(static_cast<int>(level), c.path[level]);
        }
        read->HandleMacro(macro);
        ASSERT_EQ(1u, maker.posted.size()) << static_cast<int>(c.classId);
        EXPECT_EQ(c.classId, maker.posted[0].GetClassId());
        EXPECT_EQ(vtDigest, maker.posted[0].GetValue().GetType());

        // One index past the end of the last level drops the message.
        maker.Reset();
        // Replacing the deepest index with 40, which lies beyond every child list, must produce no
        // reply.
        macro.SetIndex(static_cast<int>(c.path.size()) - 1, 40);
        read->HandleMacro(macro);
        EXPECT_TRUE(maker.posted.empty()) << static_cast<int>(c.classId);
    }
    maker.Reset();
    // Asks slot 2 of wheel 4 for its colour 1, which the sample defines as blue.
    CMacro blue(TCmdClass::PersModelSlotColour, TCmdCommand::GetColour);
    for (int level : {0, 1, 2, 3, 4})
    {
        blue.SetIndex(level, std::vector<int>{3, 1, 4, 2, 1}[level]);
    }
    read->HandleMacro(blue);
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(CRgba(0, 0, 255, 255), GetFirstRgbaOf(maker.posted[0].GetValue()));
}

// An AddSub message places the model's new cell where its level 2 says, so
// that undoing a cell's removal puts it back in its place; without a place
// the cell is appended.
TEST_F(PersModelTest, AddSubPlacesTheCellAtTheGivenIndex)
{
    // A value of 2 adds two cells.
    Send(TCmdCommand::AddSub, CValue(2u));
    ASSERT_EQ(2u, model.GetCountSub());
    CPersSub* first = model.CPersMode::GetSub(0);
    CPersSub* second = model.CPersMode::GetSub(1);
    Send(TCmdCommand::AddSub, CValue(), CValue(), 1);
    ASSERT_EQ(3u, model.GetCountSub());
    EXPECT_EQ(first, model.CPersMode::GetSub(0));
    EXPECT_EQ(second, model.CPersMode::GetSub(2));
    EXPECT_EQ(TCmdClass::PersModelSub, model.CPersMode::GetSub(1)->GetClassId());
    Send(TCmdCommand::AddSub);
    EXPECT_EQ(second, model.CPersMode::GetSub(2));
    EXPECT_EQ(4u, model.GetCountSub());
}
