/*
 * Exercises CValue, a value whose type tag (TValueType) selects how it is parsed from text, shown,
 * stored, written to and read from XML "argument" elements, compared, ordered and combined by
 * arithmetic. Helpers build a value from text, write it under a root element and parse it back
 * with TinyXML, and compute a fade as start plus (target minus start) times a fraction. Each kind
 * keeps its own storage, so changing the type can bring back an earlier payload. Parsing either
 * accepts the whole text or leaves both type and content as they were.
 */
#include "engine/core/Value.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Fails the current test, naming the type and text, if the text is rejected; the value is returned
// either way.
CValue FromText(TValueType type, const std::string& text)
{
    CValue value(type);
    EXPECT_TRUE(value.FromText(text)) << CValue::GetTypeName(type) << " " << text;
    return value;
}

CTimeValue Seconds(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}

CColour16 Colour(uint8_t red, uint8_t green, uint8_t blue)
{
    // Alpha is set to 255, and the CRgba is converted to the CColour16 form that the tests
    // compare.
    return CColour16(CRgba(red, green, blue, 255));
}

// Writes the value as an "argument" element into a document, prints the
// document and reads it back into a fresh value of the given start.
std::string WriteDocument(const CValue& value)
{
    // The root is built on the stack and copied into the document by InsertEndChild; the printed
    // text is what ReadDocument parses later.
    TiXmlDocument document;
    TiXmlElement root("root");
    value.WriteXml(&root);
    document.InsertEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

// Flags a parse error in the test, then reads the root's first "argument" child; FirstChildElement
// returns null when there is none, so ReadXml's handling of null decides that case.
bool ReadDocument(const std::string& xml, CValue& into)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    EXPECT_FALSE(document.Error()) << xml;
    const TiXmlElement* root = document.RootElement();
    return root && into.ReadXml(root->FirstChildElement("argument"));
}

// Linear fade built from CValue arithmetic: for Float 0.2 to 1.0 at 0.25 the difference is 0.8,
// scaled to 0.2, giving 0.4.
CValue Fade(const CValue& start, const CValue& target, float fraction)
{
    CValue difference(target);
    difference -= start;
    difference.Scale(fraction);
    CValue result(start);
    result += difference;
    return result;
}
} // namespace

TEST(Value, DefaultValue)
{
    CValue value;
    // A default value is Unknown, with float 0, range 0 to 1, an empty string and unsigned 0, and
    // it equals an explicit vtUnknown.
    EXPECT_EQ(vtUnknown, value.GetType());
    EXPECT_EQ("Unknown", CValue::GetTypeName(value.GetType()));
    EXPECT_EQ(0.0f, value.GetFloat());
    EXPECT_EQ(0.0f, value.GetMinimum());
    EXPECT_EQ(1.0f, value.GetMaximum());
    EXPECT_EQ("", value.GetString());
    EXPECT_EQ(0u, value.GetUnsigned());
    EXPECT_EQ(CValue(), CValue(vtUnknown));
}

TEST(Value, TypeNamesAndFindType)
{
    // Every type below vtUnknown round-trips through its name, which also requires all type names
    // to be distinct.
    for (uint32_t type = 0; type < vtUnknown; ++type)
    {
        EXPECT_EQ(static_cast<TValueType>(type), CValue::FindType(CValue::GetTypeName(type))) << type;
    }
    // FindType ignores case but needs the whole name, so "Colours" and the empty name give
    // vtUnknown.
    const struct
    {
        const char* name;
        TValueType type;
    } cases[] = {{"colour", vtColour},
                 {"COLOUR", vtColour},
                 {"Colour", vtColour},
                 {"Colours", vtUnknown},
                 {"", vtUnknown},
                 {"Unknown", vtUnknown},
                 {"date and time", vtDateAndTime},
                 {"midi message", vtMidiMessage},
                 {"Timecode", vtTimecode}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.type, CValue::FindType(c.name)) << c.name;
    }
    // GetTypeName also takes a raw number; a number with no type gives an empty name.
    EXPECT_EQ("Percentage", CValue::GetTypeName(30));
    EXPECT_EQ("Weekday and Time", CValue::GetTypeName(17));
    EXPECT_EQ("", CValue::GetTypeName(38));
}

TEST(Value, ColourSlots)
{
    CValue value;
    // Reset to Colour starts with no colours counted.
    value.Reset(vtColour);
    EXPECT_EQ(0, value.GetColourCount());
    const CColour16 colours[] = {Colour(255, 0, 0), Colour(0, 255, 0), Colour(0, 0, 255),
                                 Colour(255, 255, 255)};
    for (const CColour16& colour : colours)
    {
        value.AddColour(colour);
    }
    // Only three of the four added colours are kept; the white one is dropped.
    EXPECT_EQ(3, value.GetColourCount());
    EXPECT_EQ(colours[0], value.GetColourAt(0));
    EXPECT_EQ(colours[1], value.GetColourAt(1));
    EXPECT_EQ(colours[2], value.GetColourAt(2));
    EXPECT_EQ(colours[0], value.GetColour());
    // Slot 3 lies past the stored slots and reads as a colour with alpha 0.
    EXPECT_EQ(0, value.GetColourAt(3).GetChannel(CColour16::kAlpha));

    // An all-zero colour goes into the first free slot and leaves it free.
    CValue partly(Colour(1, 2, 3));
    CColour16 free;
    for (int channel = 0; channel < CColour16::kChannels; ++channel)
    {
        free.SetChannel(channel, 0);
    }
    // The count stays 1, so GetColourCount counts non-zero slots rather than AddColour calls.
    partly.AddColour(free);
    EXPECT_EQ(1, partly.GetColourCount());
    // Constructing from a CRgba gives a Colour value whose slot 0 is that colour converted to
    // CColour16.
    EXPECT_EQ(vtColour, CValue(CRgba(10, 20, 30, 255)).GetType());
    EXPECT_EQ(Colour(10, 20, 30), CValue(CRgba(10, 20, 30, 255)).GetColour());
}

TEST(Value, AssignmentCopiesOnlyTheSourceKindsStorage)
{
    CValue value(0.5f);
    value.SetMinimum(-2.0f);
    // Assigning a String over a Float changes the type and text but leaves the float 0.5 and the
    // minimum -2 in place, so SetType back to Float brings them back.
    value = CValue("abc");
    EXPECT_EQ(vtString, value.GetType());
    EXPECT_EQ("abc", value.GetString());
    EXPECT_TRUE(value.SetType(vtFloat));
    EXPECT_EQ(0.5f, value.GetFloat());
    EXPECT_EQ(-2.0f, value.GetMinimum());

    // SetType returns false when the type is already that type, and changes nothing.
    EXPECT_FALSE(value.SetType(vtFloat));
    EXPECT_EQ(vtFloat, value.GetType());
    EXPECT_EQ(0.5f, value.GetFloat());

    // A Float assigned over a String keeps the text for a later String.
    CValue text("kept");
    text = CValue(0.25f);
    text.SetType(vtString);
    EXPECT_EQ("kept", text.GetString());

    // A copy of an Image value carries the picture; other kinds do not.
    CValue image(vtImage);
    CValue copy(image);
    EXPECT_EQ(vtImage, copy.GetType());
}

TEST(Value, TypedAssignmentLeavesLaterPayloadBytes)
{
    CFrame frame;
    frame.SetRotation(0.75f);
    CValue value(frame);
    // Assigning a CCoordinate over a Frame sets the type and the coordinate but keeps the rest of
    // the frame's payload, including the rotation, so the value no longer equals a freshly built
    // coordinate.
    value = CCoordinate(0.5f, -0.5f);
    EXPECT_EQ(vtCoordinate, value.GetType());
    EXPECT_EQ(CCoordinate(0.5f, -0.5f), value.GetCoordinate());
    EXPECT_NE(CValue(CCoordinate(0.5f, -0.5f)), value);

    // A fresh Coordinate value has no leftover payload, so after the same assignment the values
    // are equal.
    CValue fresh(vtCoordinate);
    fresh = CCoordinate(0.5f, -0.5f);
    EXPECT_EQ(CValue(CCoordinate(0.5f, -0.5f)), fresh);
}

TEST(Value, TimeGetters)
{
    // Text made by CWeekdayAndTime is parsed back, and GetTime and GetWeekdayAndTime return its
    // time of day and day mask.
    CWeekdayAndTime weekly;
    weekly.SetTime(Seconds(3600 * 7 + 30));
    weekly.SetMask(CWeekdayAndTime::kWeekend);
    CValue value(vtWeekdayAndTime);
    value.FromText(weekly.GetText());
    EXPECT_EQ(Seconds(3600 * 7 + 30), value.GetTime());
    EXPECT_EQ(CWeekdayAndTime::kWeekend, value.GetWeekdayAndTime().GetMask());

    CValue dated(vtDateAndTime);
    // A date and time splits into GetTime (13:45:10, that is 49510 seconds) and GetDate.
    ASSERT_TRUE(dated.FromText("2024-02-29 13:45:10"));
    EXPECT_EQ(Seconds(13 * 3600 + 45 * 60 + 10), dated.GetTime());
    EXPECT_EQ(CDate(2024, 2, 29), dated.GetDate());

    // For a Timecode, GetTimeOrTimecode converts one second of timecode into Seconds(1), while
    // GetTime does not give that time.
    CValue timecode = FromText(vtTimecode, "00:00:01:00");
    EXPECT_EQ(Seconds(1.0), timecode.GetTimeOrTimecode());
    EXPECT_NE(Seconds(1.0), timecode.GetTime());

    // A new Time is a positive zero.
    EXPECT_TRUE(CValue(vtTime).GetTime().IsPositive());
    // A Time-typed value equals one built from a default CTimeValue.
    EXPECT_EQ(CValue(vtTime), CValue(CTimeValue()));
}

TEST(Value, DisplayAndStorageTexts)
{
    CValue playState(clsStopped);
    CValue shape(CFx(fxCircle, 0.5f, 0.25f, 0.0f));
    CValue coordinate(CCoordinate(0.5f, -0.25f));
    CValue percentage(vtPercentage);
    percentage.FromText("1");
    // Display text is meant to be read, storage text to be saved. A Float shows as a percentage
    // (0.25 shows as 25%) and stores with four decimals. Numbered kinds show their number, play
    // state has no display text, kinds without a text form give empty strings and Unknown gives
    // "-". CDmxAddress(2, 100) shows as 3:100, so the universe is shown one higher than the number
    // given, and MAC addresses come out upper case.
    const struct
    {
        CValue value;
        const char* display;
        const char* storage;
    } cases[] = {
        {CValue(0.25f), "25%", "0.2500"},
        {percentage, "100%", "1.0000"},
        {CValue(7u), "7", "7"},
        {CValue(ccondWait), "2", "2"},
        {CValue(csRunning), "2", "2"},
        {CValue(tdOnePerBeat), "3", "3"},
        {playState, "", "3"},
        {CValue(vtCommand), "", ""},
        {CValue("a b"), "a b", "a b"},
        {FromText(vtAction, "go"), "go", "go"},
        {CValue(true), "On", "On"},
        {CValue(false), "Off", "Off"},
        {coordinate, "50% : -25%", "0.5000 -0.2500"},
        {CValue(CMidiMessage()), "Note On - Index 0", "Channel 0 - Message 9 - Index 0"},
        {shape, "1", "1|0.5|0.25|0.25|0"},
        {CValue(CDmxAddress(2, 100)), "3:100", "3:100"},
        {CValue(CDmxAddress(0, 1)), "1:1", "1:1"},
        {FromText(vtIpAddress, "192.168.1.20:6454"), "192.168.1.20:6454", "192.168.1.20:6454"},
        {FromText(vtVersion, "1.3.96"), "1.3.96", "1.3.96"},
        {CValue(CDigest()), "0000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000"},
        {FromText(vtMacAddress, "00:1a:2B:3C:4D:FF"), "00:1A:2B:3C:4D:FF", "00:1A:2B:3C:4D:FF"},
        {FromText(vtPath, "/shows/club.xml"), "/shows/club.xml", "/shows/club.xml"},
        {FromText(vtCueNumber, "3.5"), "3.5", "3.5"},
        {CValue(vtRange), "", ""},
        {CValue(vtMoney), "", ""},
        {CValue(vtImage), "", ""},
        {CValue(vtPoint), "", ""},
        {CValue(vtUdpMessage), "", ""},
        {CValue(vtMidiMessage), "", ""},
        {CValue(vtConnection), "", ""},
        {CValue(), "-", "-"},
    };
    // The type name is streamed with each failure so that the failing row can be found.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.display, c.value.GetDisplayText()) << CValue::GetTypeName(c.value.GetType());
        EXPECT_EQ(c.storage, c.value.GetStorageText()) << CValue::GetTypeName(c.value.GetType());
    }

    // The display text of a colour value is the hex text of its slot 0.
    EXPECT_EQ(CValue(CColour16(CRgba(0x12, 0xAB, 0x00, 255))).GetColour().GetHexText(),
              CValue(CColour16(CRgba(0x12, 0xAB, 0x00, 255))).GetDisplayText());
}

TEST(Value, NumberTextsConvertInFullOrNotAtAll)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Float texts accept a trailing % that divides by 100 (12.5% gives 0.125), exponents and
    // INFINITY; a leading or trailing space, empty text, a bare % or an incomplete exponent is
    // rejected.
    const struct
    {
        TValueType type;
        const char* text;
        bool converts;
        float expected;
    } floats[] = {
        {vtFloat, "50%", true, 0.5f},        {vtFloat, "12.5%", true, 0.125f},
        {vtFloat, "0.5", true, 0.5f},        {vtFloat, "-3", true, -3.0f},
        {vtFloat, "1e2", true, 100.0f},      {vtFloat, "INFINITY", true, inf},
        {vtPercentage, "+2E-1", true, 0.2f}, {vtFloat, "abc", false, 0.0f},
        {vtFloat, " 5", false, 0.0f},        {vtFloat, "5 ", false, 0.0f},
        {vtFloat, "", false, 0.0f},          {vtFloat, "x%", false, 0.0f},
        {vtPercentage, "%", false, 0.0f},    {vtFloat, "1e", false, 0.0f},
    };
    for (const auto& c : floats)
    {
        // The value starts at 0.75 with its kind set to c.type, so a rejected text can be seen to
        // leave both the float and the type unchanged.
        CValue value(c.type);
        value = 0.75f;
        value.SetType(c.type);
        EXPECT_EQ(c.converts, value.FromText(c.text)) << c.text;
        EXPECT_FLOAT_EQ(c.converts ? c.expected : 0.75f, value.GetFloat()) << c.text;
        EXPECT_EQ(c.type, value.GetType());
    }

    // Kinds stored as unsigned accept a sign, and -1 wraps to 0xFFFFFFFF; text beyond 32 bits, a
    // fraction or a leading space is rejected.
    const struct
    {
        TValueType type;
        const char* text;
        bool converts;
        uint32_t expected;
    } numbers[] = {
        {vtUnsigned, "+7", true, 7},           {vtUnsigned, "42", true, 42},
        {vtUnsigned, "-1", true, 0xFFFFFFFFu}, {vtCueCondition, "2", true, 2},
        {vtTempoDivider, "6", true, 6},        {vtPlayState, "1", true, 1},
        {vtUnsigned, "12x", false, 0},         {vtUnsigned, "", false, 0},
        {vtUnsigned, "4294967296", false, 0},  {vtCueState, "1.5", false, 0},
        {vtPlaybackFunction, " 1", false, 0},
    };
    for (const auto& c : numbers)
    {
        CValue value(c.type);
        // Each value is first set to 9, so a rejected text can be seen to keep it.
        EXPECT_TRUE(value.FromText("9"));
        EXPECT_EQ(c.converts, value.FromText(c.text)) << c.text;
        EXPECT_EQ(c.converts ? c.expected : 9u, value.GetUnsigned()) << c.text;
    }
}

TEST(Value, OtherReaders)
{
    // Only "on" in any case reads as true; every other text, including "true", "1", a trailing
    // space and empty text, is accepted but gives false. Each value starts at the opposite state,
    // so the result is really written.
    const struct
    {
        const char* text;
        bool on;
    } bools[] = {{"ON", true},    {"on", true}, {"On", true}, {"On ", false},
                 {"true", false}, {"1", false}, {"", false}};
    for (const auto& c : bools)
    {
        CValue value(!c.on);
        EXPECT_TRUE(value.FromText(c.text));
        EXPECT_EQ(c.on, value.GetBool()) << c.text;
    }

    CValue colours(vtColour);
    colours.AddColour(Colour(255, 0, 0));
    colours.AddColour(Colour(0, 0, 255));
    // Colour storage text is the RGBCWAU text of each stored colour joined by a space; reading it
    // back restores both colours and the count.
    const std::string stored = colours.GetStorageText();
    EXPECT_EQ(colours.GetColourAt(0).GetRgbcwauText() + " " + colours.GetColourAt(1).GetRgbcwauText(),
              stored);
    CValue read(vtColour);
    EXPECT_TRUE(read.FromText(stored));
    EXPECT_EQ(colours, read);
    EXPECT_EQ(2, read.GetColourCount());
    CValue none(vtColour);
    // With no colours, the storage text is still one colour's text, that of the empty slot 0.
    EXPECT_EQ(none.GetColourAt(0).GetRgbcwauText(), none.GetStorageText());

    CValue coordinate(CCoordinate(0.1f, 0.2f));
    // Coordinate text is two numbers separated by a space; the 2 reads back as 1, and a single
    // number is rejected without changing the value.
    EXPECT_TRUE(coordinate.FromText("2 -0.25"));
    EXPECT_EQ(CCoordinate(1.0f, -0.25f), coordinate.GetCoordinate());
    EXPECT_FALSE(coordinate.FromText("0.5"));
    EXPECT_EQ(CCoordinate(1.0f, -0.25f), coordinate.GetCoordinate());

    CValue dmx(CDmxAddress(1, 10));
    // A rejected DMX text keeps the old address.
    EXPECT_FALSE(dmx.FromText("x:y"));
    EXPECT_EQ(CDmxAddress(1, 10), dmx.GetDmxAddress());

    CValue mac = FromText(vtMacAddress, "01:02:03:04:05:06");
    // MAC text needs colon separators and hex digits; both rejected texts leave the stored address
    // as it was.
    EXPECT_FALSE(mac.FromText("01-02-03-04-05-06"));
    EXPECT_FALSE(mac.FromText("01:02:03:04:05:0G"));
    EXPECT_EQ("01:02:03:04:05:06", mac.GetStorageText());

    CValue timecode = FromText(vtTimecode, "01:02:03:04");
    EXPECT_FALSE(timecode.FromText("not a timecode"));
    // Only the hh:mm:ss:ff prefix of the timecode display text is checked.
    EXPECT_EQ("01:02:03:04", timecode.GetDisplayText().substr(0, 11));

    CValue digest(vtDigest);
    // A digest text shorter than the 40 hex digits of a full digest is rejected, leaving the value
    // equal to an empty digest.
    EXPECT_FALSE(digest.FromText("1234"));
    EXPECT_EQ(CValue(vtDigest), digest);
}

TEST(Value, XmlRoundTripOfEveryKindWithAReader)
{
    // Values that need setup are built first; the list holds one value of each kind that has a
    // text reader, plus a string with XML special characters to check escaping.
    CValue dateAndTime(vtDateAndTime);
    dateAndTime.FromText("2025-06-30 21:15:05");
    CWeekdayAndTime weekly;
    weekly.SetTime(Seconds(6 * 3600 + 5 * 60));
    weekly.SetMask(CWeekdayAndTime::kWeekdays);
    CValue weekday(vtWeekdayAndTime);
    weekday.FromText(weekly.GetText());
    CFrame frame;
    frame.SetBlade2A(0.25f);
    frame.SetRotation(0.5f);
    CValue colours(Colour(255, 128, 0));
    colours.AddColour(Colour(0, 0, 255));
    CDigest digest;
    digest.FromText("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");

    const CValue values[] = {
        CValue(0.5f),
        FromText(vtPercentage, "0.125"),
        CValue(123456u),
        CValue(ccondFollow),
        CValue(csFinished),
        FromText(vtPlaybackFunction, "2"),
        CValue(tdEighth),
        CValue(clsPaused),
        CValue("with <markup> & \"quotes\""),
        FromText(vtAction, "Blackout"),
        FromText(vtActionlist, "Keyboard"),
        colours,
        CValue(true),
        CValue(CCoordinate(0.5f, -0.25f)),
        CValue(Seconds(-75.25)),
        CValue(CMidiMessage(mmControlChange, -1, 7)),
        CValue(CFx(fxRandom, -0.5f, 0.75f, 0.25f)),
        CValue(frame),
        CValue(CDate(2024, 12, 31)),
        dateAndTime,
        weekday,
        FromText(vtIpAddress, "10.0.0.7:80"),
        FromText(vtVersion, "2.10.300"),
        CValue(digest),
        CValue(CDmxAddress(3, 512)),
        FromText(vtMacAddress, "AA:BB:CC:DD:EE:01"),
        FromText(vtPath, "/home/show/a file.xml"),
        FromText(vtCueNumber, "12.3"),
        FromText(vtTimecode, "10:20:30:12"),
        // Kinds without a reader come back as their empty value.
        CValue(vtCommand),
        CValue(vtMoney),
        CValue(vtPoint),
        CValue(vtRange),
        CValue(vtConnection),
    };
    // Each value is written and then read into a value of the same kind; it must come back with
    // the same type, compare equal and give the same storage text.
    for (const CValue& original : values)
    {
        const std::string xml = WriteDocument(original);
        CValue read(original.GetType());
        EXPECT_TRUE(ReadDocument(xml, read)) << xml;
        EXPECT_EQ(original.GetType(), read.GetType()) << xml;
        EXPECT_EQ(original, read) << xml << " read back as " << read.GetStorageText();
        EXPECT_EQ(original.GetStorageText(), read.GetStorageText()) << xml;

        // A value of another kind reading the element takes the kind too.
        CValue fresh;
        EXPECT_TRUE(ReadDocument(xml, fresh)) << xml;
        EXPECT_EQ(original.GetType(), fresh.GetType()) << xml;
    }
}

TEST(Value, SchedulesReadIntoAFreshValueKeepTheirTimeThroughSaves)
{
    // Arguments are read into fresh values; their zeroed payload must not
    // turn the time of day negative, or the next load no longer reads it.
    const struct
    {
        const char* type;
        const char* text;
    } cases[] = {{"Date and Time", "2025-06-30 21:15:05"},
                 {"Weekday and Time", "Weekdays 06:05:00"},
                 {"Time", "00-01-30-50"}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.type);
        // The argument XML is built by hand; each pass reads it into a default value, checks that
        // the text survived and writes it again, so three save and load cycles must give the same
        // text.
        std::string xml =
            std::string("<root><argument type=\"") + test.type + "\">" + test.text + "</argument></root>";
        for (int save = 0; save < 3; ++save)
        {
            CValue fresh;
            ASSERT_TRUE(ReadDocument(xml, fresh)) << xml;
            EXPECT_EQ(test.text, fresh.GetStorageText()) << "after " << save << " saves";
            EXPECT_TRUE(fresh.GetTime().IsPositive());
            xml = WriteDocument(fresh);
        }
    }
}

TEST(Value, AnEmptyDmxAddressIsTheFirstChannelAndReadsBack)
{
    // An empty DMX address stores as 1:1, and reading that text back gives an equal value.
    CValue empty(vtDmxAddress);
    EXPECT_EQ("1:1", empty.GetStorageText());
    CValue read;
    ASSERT_TRUE(ReadDocument(WriteDocument(empty), read));
    EXPECT_EQ(empty, read);

    // A universe without a channel, read into a fresh value, is channel 1.
    CValue universeOnly;
    // Text with only a universe is accepted and gets channel 1, and that result also round-trips.
    ASSERT_TRUE(ReadDocument("<root><argument type=\"DmxAddress\">3</argument></root>", universeOnly));
    EXPECT_EQ("3:1", universeOnly.GetStorageText());
    CValue again;
    EXPECT_TRUE(ReadDocument(WriteDocument(universeOnly), again));
    EXPECT_EQ(universeOnly, again);
}

TEST(Value, XmlElementShape)
{
    TiXmlElement parent("task");
    // Each WriteXml appends one "argument" element with a type attribute; the call with a null
    // parent adds nothing, so only three children exist.
    CValue(0.5f).WriteXml(&parent);
    CValue().WriteXml(&parent);
    // A Shape writes child elements such as algorithm and size instead of element text.
    CValue(CFx(fxCircle, 0.5f, 0.25f, 0.0f)).WriteXml(&parent);
    CValue(1.0f).WriteXml(nullptr);

    const TiXmlElement* first = parent.FirstChildElement();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("argument", first->ValueStr());
    EXPECT_STREQ("Float", first->Attribute("type"));
    EXPECT_STREQ("0.5000", first->GetText());

    const TiXmlElement* second = first->NextSiblingElement();
    ASSERT_NE(nullptr, second);
    EXPECT_STREQ("Unknown", second->Attribute("type"));
    EXPECT_STREQ("-", second->GetText());

    const TiXmlElement* third = second->NextSiblingElement();
    ASSERT_NE(nullptr, third);
    EXPECT_STREQ("Shape", third->Attribute("type"));
    EXPECT_EQ(nullptr, third->GetText());
    ASSERT_NE(nullptr, third->FirstChildElement("algorithm"));
    EXPECT_STREQ("Circle", third->FirstChildElement("algorithm")->GetText());
    // Size is the third CFx constructor argument, 0.25, written with four decimals like the other
    // numbers.
    EXPECT_STREQ("0.2500", third->FirstChildElement("size")->GetText());
    EXPECT_EQ(nullptr, third->NextSiblingElement());
}

TEST(Value, XmlReadingIsLenientAboutCaseAndStrictAboutContent)
{
    CValue value;
    // The type attribute is matched ignoring case, like FindType.
    EXPECT_TRUE(ReadDocument("<r><argument type=\"coordinate\">0.5 -0.25</argument></r>", value));
    EXPECT_EQ(vtCoordinate, value.GetType());
    EXPECT_EQ(CCoordinate(0.5f, -0.25f), value.GetCoordinate());

    // An unknown type name, the Unknown type or a missing type attribute makes ReadXml fail and
    // leaves the value as it was.
    const char* ignored[] = {
        "<r><argument type=\"Colours\">0.5</argument></r>",
        "<r><argument type=\"Unknown\">-</argument></r>",
        "<r><argument>0.5</argument></r>",
    };
    for (const char* xml : ignored)
    {
        CValue kept(0.3f);
        EXPECT_FALSE(ReadDocument(xml, kept)) << xml;
        EXPECT_EQ(CValue(0.3f), kept) << xml;
    }
    CValue kept(0.3f);
    // A null node and a text node in place of an element are rejected as well.
    EXPECT_FALSE(kept.ReadXml(nullptr));
    TiXmlText text("0.5");
    EXPECT_FALSE(kept.ReadXml(&text));
    EXPECT_EQ(CValue(0.3f), kept);

    // Without a text the value takes the kind and keeps its content.
    CValue empty(7u);
    EXPECT_TRUE(ReadDocument("<r><argument type=\"Cue State\"/></r>", empty));
    EXPECT_EQ(vtCueState, empty.GetType());
    // Cue State content is read with GetUnsigned, so the 7 shows that the old unsigned content
    // survived the change of kind.
    EXPECT_EQ(7u, empty.GetUnsigned());
}

TEST(Value, MalformedNumberInArgumentKeepsValueAndReportsFailure)
{
    // A failing text must leave both type and content untouched, even when the type attribute
    // names another kind. The cases are a comma as decimal mark, a non-number before %, trailing
    // letters, a number too large for 32 bits, 1e99, which overflows a float, and the address 0:0.
    const struct
    {
        const char* xml;
        CValue before;
    } cases[] = {
        {"<r><argument type=\"Float\">0,5</argument></r>", CValue(0.3f)},
        {"<r><argument type=\"Percentage\">fifty%</argument></r>", CValue(0.3f)},
        {"<r><argument type=\"Unsigned\">12x</argument></r>", CValue(5u)},
        {"<r><argument type=\"Cue Condition\">99999999999</argument></r>", CValue("text")},
        {"<r><argument type=\"Float\">1e99</argument></r>", CValue(7u)},
        {"<r><argument type=\"DmxAddress\">0:0</argument></r>", CValue(CDmxAddress(1, 2))},
    };
    for (const auto& c : cases)
    {
        CValue value(c.before);
        EXPECT_FALSE(ReadDocument(c.xml, value)) << c.xml;
        EXPECT_EQ(c.before.GetType(), value.GetType()) << c.xml;
        EXPECT_EQ(c.before, value) << c.xml;
    }
}

TEST(Value, Equality)
{
    CValue percentage(vtPercentage);
    percentage.FromText("1");
    // Equality includes the kind: Float 1 and Percentage 1 differ, and comparing with a plain
    // float only matches a Float.
    EXPECT_NE(CValue(1.0f), percentage);
    EXPECT_TRUE(CValue(1.0f) == 1.0f);
    EXPECT_FALSE(percentage == 1.0f);
    EXPECT_TRUE(CValue(1.0f).EqualsFloat(1.0f));
    // NaN never equals itself, as with plain floats.
    EXPECT_FALSE(CValue(std::nanf("")) == CValue(std::nanf("")));

    CValue action(vtAction);
    action.FromText("go");
    // Comparing with a std::string matches only a String value, and the match is case sensitive.
    EXPECT_TRUE(action != std::string("go"));
    EXPECT_FALSE(CValue("go") != std::string("go"));
    EXPECT_TRUE(CValue("go") != std::string("Go"));

    EXPECT_EQ(CValue(vtImage), CValue(vtImage));
    EXPECT_NE(CValue(3u), CValue(ccondWait));
    EXPECT_EQ(CValue(Seconds(1.5)), CValue(Seconds(1.5)));
    EXPECT_NE(CValue(Seconds(1.5)), CValue(Seconds(-1.5)));
    EXPECT_EQ(CValue(CMidiMessage(mmNoteOn, 2, 3)), CValue(CMidiMessage(mmNoteOn, 2, 3)));
    EXPECT_NE(CValue(CMidiMessage(mmNoteOn, -1, 3)), CValue(CMidiMessage(mmNoteOn, 2, 3)));
    EXPECT_EQ(CValue(CDmxAddress(1, 2)), CValue(CDmxAddress(1, 2)));
    EXPECT_EQ(CValue(CDate(2020, 1, 2)), CValue(CDate(2020, 1, 2)));
    EXPECT_NE(CValue(CDate(2020, 1, 2)), CValue(CDate(2020, 1, 3)));

    // Only the first colour differs from an otherwise equal colour value.
    CValue a(Colour(1, 2, 3)), b(Colour(1, 2, 3));
    b.AddColour(Colour(9, 9, 9));
    EXPECT_NE(a, b);
}

TEST(Value, Ordering)
{
    CValue unknown, other;
    // Two Unknown values are equal and neither is less than the other; Unknown is less than a
    // Float or a String.
    EXPECT_EQ(unknown, other);
    EXPECT_FALSE(unknown < other);
    EXPECT_FALSE(other < unknown);
    EXPECT_TRUE(unknown < CValue(0.0f));
    EXPECT_TRUE(unknown < CValue("a"));

    // Strings compare byte by byte: a prefix comes first, upper case before lower case, and a byte
    // above 0x7F after ASCII. A Time compares with a Timecode, a MIDI message type and a shape
    // algorithm decide before the later fields, and pure red is less than white.
    const struct
    {
        CValue less, more;
    } ordered[] = {
        {CValue("ab"), CValue("abc")},
        {CValue("abc"), CValue("abd")},
        {CValue("B"), CValue("a")},
        {CValue("a"), CValue("\xE9")},
        {CValue(0.3f), CValue(0.7f)},
        {CValue(2u), CValue(3u)},
        {CValue(ccondHalt), CValue(ccondWait)},
        {CValue(false), CValue(true)},
        {CValue(Colour(255, 0, 0)), CValue(Colour(255, 255, 255))},
        {CValue(Seconds(1)), CValue(Seconds(2))},
        {CValue(Seconds(1)), FromText(vtTimecode, "00:00:02:00")},
        {CValue(CMidiMessage(mmClock, 1, 99)), CValue(CMidiMessage(mmNoteOff, 2, 0))},
        {CValue(CFx(fxCircle, 1, 1, 1)), CValue(CFx(fxEight, 0, 0, 0))},
        {CValue(CDate(2020, 5, 1)), CValue(CDate(2020, 5, 2))},
        {FromText(vtTimecode, "00:00:01:00"), FromText(vtTimecode, "00:00:01:01")},
    };
    // Each pair must be ordered in one direction only, and no value is less than itself.
    for (const auto& c : ordered)
    {
        EXPECT_TRUE(c.less < c.more) << c.less.GetStorageText() << " < " << c.more.GetStorageText();
        EXPECT_FALSE(c.more < c.less) << c.more.GetStorageText() << " < " << c.less.GetStorageText();
        EXPECT_FALSE(c.less < c.less) << c.less.GetStorageText();
    }

    // Kinds without an order are never less.
    EXPECT_FALSE(CValue(clsPlaying) < CValue(clsStopped));
    EXPECT_FALSE(CValue(CCoordinate(0, 0)) < CValue(CCoordinate(1, 1)));
}

TEST(Value, HighestTakesPrecedence)
{
    // The dimmer merge: start from Float 0, replace the winner by each queued
    // value it is less than.
    auto merge = [](const std::vector<CValue>& queue)
    {
        int winner = -1;
        CValue best(0.0f);
        for (size_t i = 0; i < queue.size(); ++i)
        {
            // Strict less-than lets a tie keep the earlier winner, so in {0.3, 0.7, 0.7} index 1
            // wins and an all-zero queue returns -1.
            if (best < queue[i])
            {
                best = queue[i];
                winner = static_cast<int>(i);
            }
        }
        return winner;
    };
    EXPECT_EQ(1, merge({CValue(0.3f), CValue(0.7f), CValue(0.7f)}));
    EXPECT_EQ(-1, merge({CValue(0.0f), CValue(0.0f)}));
    EXPECT_EQ(2, merge({CValue(0.2f), CValue(0.1f), CValue(0.9f)}));
}

TEST(Value, ArithmeticAndFades)
{
    CValue number(2u);
    // Unsigned arithmetic wraps: 2 - 3 gives 4294967295, and adding 2 wraps round to 1.
    number -= CValue(3u);
    EXPECT_EQ(4294967295u, number.GetUnsigned());
    number += CValue(2u);
    EXPECT_EQ(1u, number.GetUnsigned());

    // Scale on an Unsigned truncates (7 x 0.5 gives 3), clamps negative results to 0 and saturates
    // at 0xFFFFFFFF.
    const struct
    {
        uint32_t start;
        float factor;
        uint32_t result;
    } scales[] = {{7, 0.5f, 3}, {10, 0.0f, 0}, {3, 2.0f, 6}, {5, -1.0f, 0}, {0xFFFFFFFFu, 2.0f, 0xFFFFFFFFu}};
    for (const auto& c : scales)
    {
        CValue value(c.start);
        value.Scale(c.factor);
        EXPECT_EQ(c.result, value.GetUnsigned()) << c.start << " x " << c.factor;
    }

    // A Bool stays on only when the factor is at least 0.5; off stays off for every factor.
    const struct
    {
        float factor;
        bool stays;
    } bools[] = {{0.49f, false}, {0.5f, true}, {1.0f, true}, {0.0f, false}};
    for (const auto& c : bools)
    {
        CValue on(true);
        on.Scale(c.factor);
        EXPECT_EQ(c.stays, on.GetBool()) << c.factor;
        CValue off(false);
        off.Scale(c.factor);
        EXPECT_FALSE(off.GetBool());
    }

    // Adding a Timecode to a Time adds one second and subtracting a Time works, but Scale leaves a
    // Time unchanged.
    CValue time(Seconds(10));
    time += FromText(vtTimecode, "00:00:01:00");
    EXPECT_EQ(Seconds(11), time.GetTime());
    time -= CValue(Seconds(0.5));
    EXPECT_EQ(Seconds(10.5), time.GetTime());
    CValue unscaled(time);
    unscaled.Scale(0.5f);
    EXPECT_EQ(time, unscaled);

    // A coordinate fades on each axis: (0,0) to (1,-1) at 0.25 gives (0.25,-0.25).
    const CValue coordinate = Fade(CValue(CCoordinate(0, 0)), CValue(CCoordinate(1, -1)), 0.25f);
    EXPECT_FLOAT_EQ(0.25f, coordinate.GetCoordinate().GetX());
    EXPECT_FLOAT_EQ(-0.25f, coordinate.GetCoordinate().GetY());

    EXPECT_FLOAT_EQ(0.4f, Fade(CValue(0.2f), CValue(1.0f), 0.25f).GetFloat());
    // A falling fade, 1.0 + (0.2 - 1.0) x 0.25 = 0.8, shows that Float subtraction goes below zero
    // without clamping.
    EXPECT_FLOAT_EQ(0.8f, Fade(CValue(1.0f), CValue(0.2f), 0.25f).GetFloat());

    // Only the size fades, 0.2 to 0.6 at 0.5 giving 0.4; the result keeps the start's algorithm.
    const CValue shape =
        Fade(CValue(CFx(fxCircle, 0.5f, 0.2f, 0.0f)), CValue(CFx(fxEight, 0.0f, 0.6f, 0.0f)), 0.5f);
    EXPECT_FLOAT_EQ(0.4f, shape.GetShape().GetSize());
    EXPECT_EQ(fxCircle, shape.GetShape().GetAlgorithm());

    CFrame open, closed;
    closed.SetBlade1A(1.0f);
    // Frame blades fade too: 0 to 1 at 0.5 gives 0.5.
    EXPECT_FLOAT_EQ(0.5f, Fade(CValue(open), CValue(closed), 0.5f).GetFrame().GetBlade1A());

    // Colours fade upwards; the subtraction saturates at 0, so the colour
    // part of a falling fade is not reversible and only rising fades are
    // checked here.
    const CValue colour = Fade(CValue(Colour(0, 0, 0)), CValue(Colour(200, 100, 0)), 0.5f);
    // Red goes from 0 to 200 in CColour16 units, so half way must be half the target red, within a
    // small tolerance.
    EXPECT_NEAR(0.5f * Colour(200, 100, 0).GetRed(), colour.GetColour().GetRed(), 0.001f);
    EXPECT_NEAR(0.5f * Colour(200, 100, 0).GetGreen(), colour.GetColour().GetGreen(), 0.001f);

    // Kinds without arithmetic stay as they are.
    CValue text("abc");
    text += CValue("def");
    text.Scale(0.5f);
    EXPECT_EQ(CValue("abc"), text);
}
