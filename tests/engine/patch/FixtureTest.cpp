/*
 * Tests CFixture: reading and writing the show file's fixtures section, label de-duplication on
 * load, address text, moving, option text, message answers, the digest, sleeping and waking across
 * engine ticks, and colour mixing in quiet and whole ticks. ReadGolden loads a file from the test
 * data directory. WriteSection prints the patch with a four-space indent so it can be compared
 * byte for byte with that file. ReadSection parses text and passes the root element to ReadXml.
 */
#include "engine/patch/Fixture.h"

#include "engine/core/Fx.h"
#include "engine/core/Options.h"
#include "util/Colour16.h"
#include "util/Rgba.h"
#include "support/PatchTestSupport.h"

#include <tinyxml.h>

#include <fstream>
#include <iterator>

namespace
{
std::string ReadGolden(const std::string& name)
{
    // Binary mode keeps the bytes untranslated, so the comparison is exact. A missing file yields
    // an empty string.
    std::ifstream file(std::string(TAVRIK_TEST_DATA) + "/patch/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Print(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    element.Accept(&printer);
    return printer.CStr();
}

std::string WriteSection(CFixtureManager* patch)
{
    TiXmlElement section("fixtures");
    patch->WriteXml(&section);
    return Print(section);
}

void ReadSection(CFixtureManager* patch, const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    // An ASSERT in a void helper returns only from the helper; the calling test goes on.
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    patch->ReadXml(document.RootElement());
}
} // namespace

TEST(Fixture, TheShowSectionRoundTripsKeepingUnknownPersonalities)
{
    const std::string golden = ReadGolden("fixtures.xml");
    CPatchBench bench;
    ReadSection(bench.patch, golden);
    ASSERT_EQ(4u, bench.patch->GetCountFixture());
    CFixture* spot = bench.patch->GetFixture(1);
    EXPECT_TRUE(spot->GetInvertPan());
    EXPECT_FALSE(spot->GetInvertTilt());
    EXPECT_TRUE(spot->GetSwapPanTilt());
    EXPECT_EQ(101, spot->GetAddress().GetChannel());

    // The unknown fixture is kept where it was, renders nothing and covers
    // no channel.
    CFixture* lost = bench.patch->GetFixture(2);
    EXPECT_EQ("Lost", lost->GetName());
    EXPECT_EQ(300, lost->GetAddress().GetChannel());
    EXPECT_EQ(0u, lost->GetFootprint());
    EXPECT_EQ(0, bench.universe->GetOccupancy()[299]);
    EXPECT_EQ("\"Nobody\" \"Gone\" \"Wide\"", lost->GetPersonalityText());
    EXPECT_TRUE(lost->IsUserPersonality());
    bool logged = false;
    for (const std::string& line : bench.log.Texts())
    {
        logged |= line.find("\"Nobody\" \"Gone\" \"Wide\"; the fixture is kept without output") !=
                  std::string::npos;
    }
    EXPECT_TRUE(logged);

    // The written section matches the golden text byte for byte, including the kept personality of
    // the unknown fixture.
    EXPECT_EQ(golden, WriteSection(bench.patch));
    // The write above has just cleared the flag.
    EXPECT_FALSE(bench.patch->IsModified());
}

TEST(Fixture, LoadedDuplicateLabelsBecomeCopies)
{
    CPatchBench bench;
    // The child elements have different names, yet all five load.
    ReadSection(bench.patch, "<fixtures>"
                             "<a manufacturer=\"Test\" model=\"Pack 1\" label=\"Wash\" />"
                             "<b manufacturer=\"Test\" model=\"Pack 1\" label=\"Wash\" />"
                             "<c manufacturer=\"Test\" model=\"Pack 1\" label=\"wash\" />"
                             "<d manufacturer=\"Test\" model=\"Pack 1\" label=\"PACK04\" />"
                             "<e manufacturer=\"Test\" model=\"Pack 1\" label=\"\" />"
                             "</fixtures>");
    ASSERT_EQ(5u, bench.patch->GetCountFixture());
    // The second "Wash" becomes a copy. "wash" clashes regardless of case, so it becomes copy (2).
    // "PACK04" clashes with nothing and is kept, and the empty label becomes "01".
    const char* expected[] = {"Wash", "Wash - Copy", "wash - Copy (2)", "PACK04", "01"};
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(expected[i], bench.patch->GetFixture(static_cast<int>(i))->GetName());
    }
}

TEST(Fixture, AddressTextsOfTheShowFile)
{
    const struct
    {
        const char* text;
        bool readable;
        int universe;
        int channel;
    } cases[] = {{"3:17", true, 2, 17},   {"3.17", true, 2, 17}, {"17", true, 0, 17}, {"1:5:9", true, 0, 5},
                 {"0:10", true, 255, 10}, {"1:x", false, 0, 0},  {":5", false, 0, 0}, {"x", true, 0, 0}};
    for (const auto& item : cases)
    {
        // The address starts at 9:9, so a parse that leaves it untouched would show.
        CDmxAddress address(9, 9);
        EXPECT_EQ(item.readable, CFixture::ParseAddressText(item.text, address)) << item.text;
        if (item.readable)
        {
            EXPECT_EQ(item.universe, address.GetUniverse()) << item.text;
            EXPECT_EQ(item.channel, address.GetChannel()) << item.text;
        }
    }
}

TEST(Fixture, AnUnreadableOrMissingUniverseKeepsTheFoundAddress)
{
    CPatchBench bench;
    ReadSection(bench.patch, "<fixtures>"
                             "<fixture manufacturer=\"Test\" model=\"Pack 4\" address=\"1:x\" />"
                             "<fixture manufacturer=\"Test\" model=\"Pack 4\" address=\"0:10\" />"
                             "</fixtures>");
    ASSERT_EQ(2u, bench.patch->GetCountFixture());
    EXPECT_EQ(1, bench.patch->GetFixture(0)->GetAddress().GetChannel());
    // "0:10" names universe 255, so the second fixture keeps the address found for it: 5 in
    // universe 0, right after the first fixture's 1-4.
    EXPECT_EQ(5, bench.patch->GetFixture(1)->GetAddress().GetChannel());
    EXPECT_EQ(0, bench.patch->GetFixture(1)->GetAddress().GetUniverse());
}

TEST(Fixture, MovingZeroesTheOldFootprintAndRendersAtTheNewOne)
{
    CPatchBench bench;
    CFixture* fixture = bench.Add("\"Test\" \"Pack 18\" \"-\"");
    fixture->SetDimmerLevel(0.5f);
    EXPECT_EQ(127, bench.Level(1));
    EXPECT_EQ(255, bench.Level(2));
    // SetChannel counts from 0 while Level counts from 1, so this writes channel 18, the last of
    // the footprint; the move zeroes it too.
    bench.universe->SetChannel(17, 9);
    ASSERT_TRUE(fixture->SetAddress(CDmxAddress(0, 101), false));
    for (uint32_t channel = 1; channel <= 18; ++channel)
    {
        EXPECT_EQ(0, bench.Level(channel)) << channel;
    }
    EXPECT_EQ(127, bench.Level(101));
    EXPECT_EQ(255, bench.Level(102));
    EXPECT_EQ(1, bench.universe->GetOccupancy()[100]);
    EXPECT_EQ(0, bench.universe->GetOccupancy()[0]);
}

TEST(Fixture, OptionTextSetsAllFourFlags)
{
    CPatchBench bench;
    // The "PD" option text sets invert pan and the virtual dimmer and leaves tilt and swap off.
    // "pts" then clears both of those that were set.
    CFixture* fixture =
        bench.patch->AddFixture(bench.Reference("\"Generic\" \"RGB PAR\" \"-\""), "PD", -1, false);
    ASSERT_NE(nullptr, fixture);
    EXPECT_TRUE(fixture->GetInvertPan());
    EXPECT_FALSE(fixture->GetInvertTilt());
    EXPECT_FALSE(fixture->GetSwapPanTilt());
    EXPECT_TRUE(fixture->IsVirtualDimmer());
    fixture->ApplyOptionText("pts");
    EXPECT_FALSE(fixture->GetInvertPan());
    EXPECT_FALSE(fixture->IsVirtualDimmer());
}

TEST(Fixture, MessagesAnswerAndNotify)
{
    CPatchBench bench;
    bench.Add("\"Test\" \"Pack 4\" \"-\"");
    // Called here so that the later call returns only the answers to the requests below; the count
    // of four relies on that.
    bench.Outgoing();
    CMacro label(TCmdClass::Fixture, TCmdCommand::SetLabel);
    label.SetIndex0(0);
    label.SetValue(CValue(std::string("Front")));
    bench.Send(label);
    CMacro get(TCmdClass::Fixture, TCmdCommand::GetLabel);
    get.SetIndex0(0);
    bench.Send(get);
    CMacro address(TCmdClass::Fixture, TCmdCommand::GetAddress);
    address.SetIndex0(0);
    bench.Send(address);
    CMacro personality(TCmdClass::Fixture, TCmdCommand::ccGetPersonality);
    personality.SetIndex0(0);
    bench.Send(personality);
    CMacro dimmer(TCmdClass::Fixture, TCmdCommand::GetAttribute);
    dimmer.SetIndex0(0);
    dimmer.SetIndex2(3);
    bench.Send(dimmer);
    // A copy of the dimmer request with index2 61. With five requests sent and four answers
    // expected, both SetLabel, which only notifies, and this request give no answer.
    CMacro beyond(dimmer);
    beyond.SetIndex2(61);
    bench.Send(beyond);

    std::vector<CMacro> answers;
    bool labelNotified = false;
    for (const CMacro& macro : bench.Outgoing())
    {
        if (macro.GetCommand() == TCmdCommand::Notify)
        {
            labelNotified |=
                macro.GetClassId() == TCmdClass::Fixture && macro.GetValue().GetUnsigned() == 289u;
        }
        else if (macro.GetClassId() == TCmdClass::Fixture)
        {
            answers.push_back(macro);
        }
    }
    EXPECT_TRUE(labelNotified);
    ASSERT_EQ(4u, answers.size());
    EXPECT_EQ("Front", answers[0].GetValue().GetString());
    EXPECT_EQ(1, answers[1].GetValue().GetDmxAddress().GetChannel());
    EXPECT_EQ("\"Test\" \"Pack 4\" \"-\"", answers[2].GetValue().GetString());
    // The second value is false for this known personality.
    EXPECT_FALSE(answers[2].GetSecondValue().GetBool());
    EXPECT_EQ(vtFloat, answers[3].GetValue().GetType());
}

TEST(Fixture, TheDigestFollowsLabelAddressAndFlags)
{
    CPatchBench bench;
    CFixture* fixture = bench.Add("\"Test\" \"Pack 4\" \"-\"");
    // The additions must be made in the same order GetDigest uses: personality, label, address,
    // three ints and a float.
    CDigestBuilder expected;
    expected.AddString("\"Test\" \"Pack 4\" \"-\"");
    expected.AddString("Pack01");
    expected.AddValue(CValue(CDmxAddress(0, 1)));
    expected.AddInt(0);
    expected.AddInt(0);
    expected.AddInt(0);
    expected.AddFloat(15.0f);
    EXPECT_EQ(expected.GetDigest(), fixture->GetDigest());
    const CDigest before = bench.patch->GetDigest();
    fixture->SetInvertTilt(true, false);
    EXPECT_NE(before, bench.patch->GetDigest());
}

TEST(Fixture, SleepsWhileNothingChangesAndWakesForValuesEffectsAndTimers)
{
    CPatchBench bench;
    CFixture* spot = bench.Add("\"Generic\" \"Spot\" \"Standard\"");
    ASSERT_NE(nullptr, spot);
    // Only the address of source is used, as the source identity.
    const int source = 0;
    auto tick = [&](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            bench.engine.Tick();
        }
    };
    EXPECT_TRUE(spot->IsAwakeWithCells()) << "a new fixture renders on its first tick";
    tick(1);
    EXPECT_FALSE(spot->IsAwakeWithCells());

    // A value wakes it for the tick that renders it.
    spot->SetSourceValue(&source, utDimmer, CValue(0.5f));
    EXPECT_TRUE(spot->IsAwakeWithCells());
    tick(1);
    // 0.5 on the dimmer at channel 7 renders as 127.
    EXPECT_EQ(127, bench.Level(7));
    EXPECT_FALSE(spot->IsAwakeWithCells());

    // An effect with a speed keeps it awake; standing, it sleeps again.
    spot->SetSourceValue(&source, utIntensityFx, CValue(CFx(fxSinus, 0.5f, 0.5f, 0.0f)));
    tick(40);
    EXPECT_TRUE(spot->IsAwakeWithCells());
    spot->SetSourceValue(&source, utIntensityFx, CValue(CFx(fxSinus, 0.0f, 0.5f, 0.0f)));
    tick(1);
    EXPECT_FALSE(spot->IsAwakeWithCells());
    const uint8_t standing = bench.Level(7);
    tick(10);
    // A standing effect neither wakes the fixture nor moves the level over ten ticks.
    EXPECT_EQ(standing, bench.Level(7));

    // A timed lamp command counts down awake, and goes back by itself.
    spot->SetSourceValue(&source, utLampOn, CValue(true));
    tick(1);
    // The timed command takes effect on the tick it is set.
    EXPECT_EQ(100, bench.Level(19));
    tick(400);
    EXPECT_TRUE(spot->IsAwakeWithCells());
    tick(41);
    // The timer runs out somewhere between tick 401 and tick 441 after the command, after which
    // the fixture sleeps and channel 19 is back at 0.
    EXPECT_FALSE(spot->IsAwakeWithCells());
    EXPECT_EQ(0, bench.Level(19));
}

TEST(Fixture, AWholeTickMergesAgainWhatChangedUnmarkedAndNothingElse)
{
    // The whole-work reference merges every attribute again: where a merge's
    // result changed without a mark, it is applied there and not in a quiet
    // tick, so the two runs part. A value written straight into a unit by
    // design stays, as it does in a quiet tick.
    CPatchBench bench;
    COptions* options = bench.engine.GetOptions();
    options->SetColourMixHtp(true);
    CFixture* par = bench.Add("\"Generic\" \"RGB PAR\" \"-\"");
    ASSERT_NE(nullptr, par);
    par->SetVirtualDimmer(true, true);
    // Two separate locals, so two distinct source addresses even though both hold 0.
    const int red = 0;
    const int blue = 0;
    par->SetSourceValue(&red, utColourRgb, CValue(CRgba(255, 0, 0, 255)));
    par->SetSourceValue(&blue, utColourRgb, CValue(CRgba(0, 0, 255, 255)));
    par->SetSourceValue(&red, utDimmer, CValue(0.4f));
    bench.engine.Tick();
    ASSERT_EQ(CValue(0.4f), par->GetAttributeValue(utDimmer));
    const std::string magenta = CValue(CColour16(CRgba(255, 0, 255, 255))).GetStorageText();
    // With mixing by channel, red and blue give magenta.
    ASSERT_EQ(magenta, par->GetAttributeValue(utColourRgb).GetStorageText());

    // The virtual dimmer's switch puts the colour unit at full, past the
    // merge; the mixing rule read from settings text (as at start-up, when
    // there are no fixtures yet) changes the colour merge's result, marking
    // nothing.
    par->SetVirtualDimmer(false, true);
    par->SetVirtualDimmer(true, true);
    TiXmlElement settings("options");
    TiXmlElement mixing("colour_mix_htp");
    mixing.InsertEndChild(TiXmlText("off"));
    settings.InsertEndChild(mixing);
    options->ParseXml(&settings);
    ASSERT_FALSE(options->GetColourMixHtp());
    bench.engine.Tick();
    EXPECT_EQ(CValue(1.0f), par->GetAttributeValue(utDimmer));
    EXPECT_EQ(magenta, par->GetAttributeValue(utColourRgb).GetStorageText());

    // From here on, every tick does the whole work.
    bench.engine.SetEveryTickWhole(true);
    bench.engine.Tick();
    EXPECT_EQ(CValue(1.0f), par->GetAttributeValue(utDimmer));
    // The whole tick merges colour again under the rule now in force, giving the later source's
    // blue.
    EXPECT_EQ(CValue(CColour16(CRgba(0, 0, 255, 255))).GetStorageText(),
              par->GetAttributeValue(utColourRgb).GetStorageText());
    bench.engine.Tick();
    // The dimmer value written past the merge still holds on a second whole tick.
    EXPECT_EQ(CValue(1.0f), par->GetAttributeValue(utDimmer));
}

TEST(Fixture, TheOperatorsColourMixingTakesEffectAtTheNextTick)
{
    // Two sources give a PAR red and blue: added (HTP) magenta, the latest
    // (LTP) blue. Switching the rule moves no source, yet the output
    // follows at once, in a quiet tick as in a whole one.
    for (const bool whole : {false, true})
    {
        // Labels any failure with the tick mode under test.
        SCOPED_TRACE(whole ? "whole ticks" : "quiet ticks");
        CPatchBench bench;
        bench.engine.SetEveryTickWhole(whole);
        COptions* options = bench.engine.GetOptions();
        options->SetColourMixHtp(true);
        CFixture* par = bench.Add("\"Generic\" \"RGB PAR\" \"-\"");
        ASSERT_NE(nullptr, par);
        const int red = 0;
        const int blue = 0;
        par->SetSourceValue(&red, utColourRgb, CValue(CRgba(255, 0, 0, 255)));
        par->SetSourceValue(&blue, utColourRgb, CValue(CRgba(0, 0, 255, 255)));
        bench.engine.Tick();
        const std::string magenta = CValue(CColour16(CRgba(255, 0, 255, 255))).GetStorageText();
        const std::string blueText = CValue(CColour16(CRgba(0, 0, 255, 255))).GetStorageText();
        ASSERT_EQ(magenta, par->GetAttributeValue(utColourRgb).GetStorageText());
        // Unlike the settings text parsed in the previous test, this setter takes effect at the
        // next tick even in quiet mode.
        options->SetColourMixHtp(false);
        bench.engine.Tick();
        EXPECT_EQ(blueText, par->GetAttributeValue(utColourRgb).GetStorageText());
        options->SetColourMixHtp(true);
        bench.engine.Tick();
        EXPECT_EQ(magenta, par->GetAttributeValue(utColourRgb).GetStorageText());
    }
}
