/*
 * Tests for CActionTrigger, the pattern an action compares incoming events against. A trigger is
 * typed as Unsigned, MIDI, Time, Clock or Unknown, and has a specifier such as Down, Up or Change.
 * Small builders make a trigger of each type. The tests check defaults, Matches with its
 * wildcards, the exact Equals and Differs, ordering, change notices, copy semantics, the value
 * text written per type, round trips, parsing of unsigned texts, empty and foreign elements, and
 * display texts.
 */
#include "engine/actions/ActionTrigger.h"

#include "engine/core/Observer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
// In the cases below, 24 hours, 60 minutes or 60 seconds act as "any" values in a pattern.
CTimeValue Time(int hours, int minutes, int seconds, int hundredths = 0)
{
    CTimeValue time;
    time.SetHours(hours);
    time.SetMinutes(minutes);
    time.SetWholeSeconds(seconds);
    time.SetHundredths(hundredths);
    return time;
}

CActionTrigger Unsigned(uint32_t value, uint32_t specifier = tsDown)
{
    CActionTrigger trigger(value);
    trigger.SetSpecifier(specifier);
    return trigger;
}

CActionTrigger Midi(uint32_t kind, int32_t channel, uint32_t index, uint32_t specifier = tsDown)
{
    CActionTrigger trigger(CMidiMessage(kind, channel, index));
    trigger.SetSpecifier(specifier);
    return trigger;
}

CActionTrigger Timed(uint32_t type, const CDate& date, const CTimeValue& time)
{
    CActionTrigger trigger;
    trigger.SetType(type);
    trigger.SetDate(date);
    trigger.SetTime(time);
    return trigger;
}

// Sets only the type and specifier, leaving every other field at the default-constructed value.
CActionTrigger OfType(uint32_t type, uint32_t specifier = tsDown)
{
    CActionTrigger trigger;
    trigger.SetType(type);
    trigger.SetSpecifier(specifier);
    return trigger;
}

// Writes the trigger into a "trigger" element and returns its XML text.
std::string Written(CActionTrigger& trigger)
{
    TiXmlElement element("trigger");
    trigger.WriteXml(&element);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

// A parse failure returns only from this helper, not from the calling test.
void Read(CActionTrigger& trigger, const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    ASSERT_FALSE(document.Error()) << xml;
    trigger.ReadXml(document.RootElement());
}

class CCountingObserver : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};
} // namespace

TEST(ActionTrigger, Construction)
{
    const CActionTrigger plain;
    EXPECT_EQ(ttUnsigned, plain.GetType());
    EXPECT_EQ(tsDown, plain.GetSpecifier());
    EXPECT_EQ(0u, plain.GetValue());
    // A default trigger carries the date 2007-01-01 and MIDI channel 0.
    EXPECT_EQ(CDate(2007, 1, 1), plain.GetDate());
    EXPECT_EQ(0, plain.GetMidiMessage().GetChannel());
    EXPECT_EQ(5u, CActionTrigger(5).GetValue());
    const CActionTrigger midi(CMidiMessage(mmControlChange, 3, 7));
    EXPECT_EQ(ttMidi, midi.GetType());
    EXPECT_EQ(tsDown, midi.GetSpecifier());
    EXPECT_EQ(7, midi.GetMidiMessage().GetIndex());
}

TEST(ActionTrigger, MatchingTable)
{
    struct Case
    {
        const char* what;
        CActionTrigger own;
        CActionTrigger incoming;
        bool matches;
    };
    const CDate day(2010, 5, 17);
    // In this table, wildcards are honoured only on the pattern's side for clock dates (year 2006,
    // or month and day 0), while MIDI channel -1 matches from either side. Time patterns ignore
    // the date and the hundredths, and Unknown triggers compare only their specifiers.
    const std::vector<Case> cases = {
        {"unsigned equal", Unsigned(1029, tsChange), Unsigned(1029, tsChange), true},
        {"unsigned other value", Unsigned(1029, tsChange), Unsigned(1030, tsChange), false},
        {"unsigned other specifier", Unsigned(1029, tsChange), Unsigned(1029, tsDown), false},
        {"unsigned against midi", Unsigned(0), Midi(mmNoteOn, 0, 0), false},
        {"midi same channel", Midi(mmNoteOn, 3, 60), Midi(mmNoteOn, 3, 60), true},
        {"midi other channel", Midi(mmNoteOn, 3, 60), Midi(mmNoteOn, 4, 60), false},
        {"midi any channel on the action", Midi(mmControlChange, -1, 7), Midi(mmControlChange, 5, 7), true},
        {"midi any channel incoming", Midi(mmControlChange, 5, 7), Midi(mmControlChange, -1, 7), true},
        {"midi both any", Midi(mmControlChange, -1, 7), Midi(mmControlChange, -1, 7), true},
        {"midi any channel other index", Midi(mmControlChange, -1, 7), Midi(mmControlChange, 5, 8), false},
        {"midi any channel other kind", Midi(mmControlChange, -1, 7), Midi(mmNoteOn, 5, 7), false},
        {"midi down against change", Midi(mmNoteOn, 0, 60, tsDown), Midi(mmNoteOn, 0, 60, tsChange), false},
        {"midi up", Midi(mmNoteOn, 0, 60, tsUp), Midi(mmNoteOn, 0, 60, tsUp), true},
        {"time any hour", Timed(ttTime, CDate(), Time(24, 30, 0)),
         Timed(ttTime, CDate(), Time(14, 30, 0, 50)), true},
        {"time other minute", Timed(ttTime, CDate(), Time(24, 30, 0)),
         Timed(ttTime, CDate(), Time(14, 31, 0)), false},
        {"time any second", Timed(ttTime, CDate(), Time(14, 30, 60)),
         Timed(ttTime, CDate(), Time(14, 30, 42)), true},
        {"time ignores the date", Timed(ttTime, CDate(2010, 1, 1), Time(8, 0, 0)),
         Timed(ttTime, CDate(2011, 2, 2), Time(8, 0, 0)), true},
        {"clock exact", Timed(ttClock, day, Time(20, 0, 0)), Timed(ttClock, day, Time(20, 0, 0)), true},
        {"clock any year", Timed(ttClock, CDate(2006, 5, 17), Time(20, 0, 0)),
         Timed(ttClock, CDate(2012, 5, 17), Time(20, 0, 0)), true},
        {"clock any month and day", Timed(ttClock, CDate(2010, 0, 0), Time(20, 0, 0)),
         Timed(ttClock, CDate(2010, 9, 3), Time(20, 0, 0)), true},
        {"clock other day", Timed(ttClock, day, Time(20, 0, 0)),
         Timed(ttClock, CDate(2010, 5, 18), Time(20, 0, 0)), false},
        {"clock right day wrong time", Timed(ttClock, day, Time(20, 0, 0)),
         Timed(ttClock, day, Time(21, 0, 0)), false},
        {"clock wildcard only on the action's side", Timed(ttClock, CDate(2010, 5, 17), Time(20, 0, 0)),
         Timed(ttClock, CDate(2006, 5, 17), Time(20, 0, 0)), false},
        {"unknown same specifier", OfType(ttUnknown), OfType(ttUnknown), true},
        {"unknown other specifier", OfType(ttUnknown, tsDown), OfType(ttUnknown, tsUp), false},
        {"unknown against unsigned", OfType(ttUnknown), Unsigned(0), false},
    };
    for (const Case& c : cases)
    {
        // Matches is asked of the action's own trigger with the incoming one as argument, which is
        // why the clock case with the wildcard on the incoming side fails.
        EXPECT_EQ(c.matches, c.own.Matches(c.incoming)) << c.what;
    }
}

// Equals is exact: a time pattern with 24 hours does not equal the 14:30 it matches, and
// hundredths 5 and 6 differ. The one exception is MIDI channel -1, which equals any channel.
TEST(ActionTrigger, EqualityIsExactExceptTheMidiChannelWildcard)
{
    EXPECT_TRUE(OfType(ttUnknown).Equals(OfType(ttUnknown)));
    EXPECT_FALSE(OfType(ttUnknown, tsDown).Equals(OfType(ttUnknown, tsUp)));
    // A pattern is not equal to what it matches.
    EXPECT_FALSE(Timed(ttTime, CDate(), Time(24, 30, 0)).Equals(Timed(ttTime, CDate(), Time(14, 30, 0))));
    EXPECT_TRUE(
        Timed(ttTime, CDate(), Time(14, 30, 0, 5)).Differs(Timed(ttTime, CDate(), Time(14, 30, 0, 6))));
    EXPECT_TRUE(Midi(mmNoteOn, -1, 60).Equals(Midi(mmNoteOn, 2, 60)));
    EXPECT_TRUE(Unsigned(3).Differs(Unsigned(4)));
}

TEST(ActionTrigger, Ordering)
{
    // A different specifier stops 3 from counting as less than 4. For MIDI the channel decides
    // first, so channel 1 with index 99 sorts before channel 2 with index 0.
    EXPECT_TRUE(Unsigned(3).LessThan(Unsigned(4)));
    EXPECT_FALSE(Unsigned(3).LessThan(Unsigned(4, tsUp)));
    EXPECT_TRUE(Midi(mmNoteOn, 1, 99).LessThan(Midi(mmNoteOn, 2, 0)));
    EXPECT_FALSE(Midi(mmNoteOn, 2, 0).LessThan(Midi(mmNoteOn, 2, 9)));
    EXPECT_TRUE(Timed(ttTime, CDate(), Time(1, 0, 0)).LessThan(Timed(ttTime, CDate(), Time(2, 0, 0))));
    EXPECT_TRUE(OfType(ttUnknown).LessThan(OfType(ttUnknown)));
}

// Setting a value equal to the current one sends nothing. A real change sends code 0 but does not
// set the modified flag. SetModified(true) sends 4 only on the first call, because the second
// changes nothing.
TEST(ActionTrigger, SettersNotifyOnlyChanges)
{
    CActionTrigger trigger;
    CCountingObserver observer;
    observer.Observe(&trigger);
    trigger.SetValue(0);
    trigger.SetSpecifier(tsDown);
    trigger.SetType(ttUnsigned);
    EXPECT_TRUE(observer.codes.empty());
    trigger.SetValue(7);
    trigger.SetSpecifier(tsUp);
    EXPECT_EQ((std::vector<int>{0, 0}), observer.codes);
    EXPECT_FALSE(trigger.IsModified());
    trigger.SetModified(true);
    trigger.SetModified(true);
    EXPECT_EQ((std::vector<int>{0, 0, 4}), observer.codes);
    observer.Unobserve(&trigger);
}

// Copy construction and assignment take every field except the modified flag, which starts cleared
// in the copy.
TEST(ActionTrigger, CopiesTakeEverythingButTheChangedFlag)
{
    CActionTrigger source = Timed(ttClock, CDate(2010, 5, 17), Time(20, 15, 0));
    source.SetModified(true);
    const CActionTrigger copy(source);
    EXPECT_TRUE(copy.Equals(source));
    EXPECT_FALSE(copy.IsModified());
    CActionTrigger assigned;
    assigned = source;
    EXPECT_TRUE(assigned.Equals(source));
    EXPECT_FALSE(assigned.IsModified());
}

TEST(ActionTrigger, WritesTheValueTextOfItsType)
{
    struct Case
    {
        CActionTrigger trigger;
        const char* xml;
    };
    // Direct fader features are numbered from one with two digits, so afDirectFaderActive + 2 is
    // written as "03".
    CActionTrigger change = Unsigned(afDirectFaderActive + 2, tsChange);
    // afLoadActive is written as empty text. Codes with no name, such as afUnknown or 70000, are
    // written as decimal digits. Clock wildcards are written as X fields: year 2006 becomes XXXX,
    // day 0 becomes XX, hour 24 becomes XX and second 60 becomes XX. Time writes only hours,
    // minutes, seconds and hundredths.
    std::vector<Case> cases = {
        {Unsigned(0), "<trigger type=\"Unsigned\" specifier=\"Down\">Startup</trigger>"},
        {change, "<trigger type=\"Unsigned\" specifier=\"Change\">Playback Direct Fader 03 Active</trigger>"},
        {Unsigned(afLoadActive, tsChange), "<trigger type=\"Unsigned\" specifier=\"Change\"></trigger>"},
        {Unsigned(afUnknown), "<trigger type=\"Unsigned\" specifier=\"Down\">1053</trigger>"},
        {Unsigned(70000), "<trigger type=\"Unsigned\" specifier=\"Down\">70000</trigger>"},
        {Midi(mmControlChange, 2, 7, tsChange),
         "<trigger type=\"Midi\" specifier=\"Change\">Channel 2 - Message 11 - Index 7</trigger>"},
        {Timed(ttClock, CDate(2006, 5, 0), Time(24, 30, 60)),
         "<trigger type=\"Clock\" specifier=\"Down\">XXXX-05-XX-XX-30-XX-00</trigger>"},
        {Timed(ttTime, CDate(), Time(14, 30, 5, 25)),
         "<trigger type=\"Time\" specifier=\"Down\">14-30-05-25</trigger>"},
        {OfType(ttUnknown, tsUp), "<trigger type=\"Unknown\" specifier=\"Up\"></trigger>"},
    };
    for (Case& c : cases)
    {
        EXPECT_EQ(c.xml, Written(c.trigger));
    }
}

TEST(ActionTrigger, EveryKindReadsBackWhatItWrote)
{
    std::vector<CActionTrigger> triggers = {
        Unsigned(0),
        Unsigned(afLoadActive, tsChange),
        Unsigned(afUnknown),
        Unsigned(0xFFFFFFFFu),
        Midi(mmPitchWheel, -1, 127, tsUp),
        Midi(mmNoteOn, 15, 0),
        Timed(ttClock, CDate(2006, 0, 0), Time(24, 60, 60)),
        Timed(ttClock, CDate(2037, 12, 31), Time(23, 59, 59)),
        Timed(ttTime, CDate(), Time(24, 5, 60)),
        OfType(ttUnknown, tsChange),
    };
    // Every seventh named feature code is added, so the round trip samples the whole name table
    // and not just its ends.
    for (uint32_t feature = 0; feature < afUnknown; feature += 7)
    {
        triggers.push_back(Unsigned(feature, tsChange));
    }
    for (CActionTrigger& trigger : triggers)
    {
        const std::string xml = Written(trigger);
        CActionTrigger read;
        // The reader starts from a different value, so a field the reader failed to set would show
        // up as a mismatch instead of passing unnoticed.
        read.SetValue(12345);
        Read(read, xml);
        EXPECT_TRUE(read.Equals(trigger)) << xml;
        EXPECT_EQ(xml, Written(read));
    }
}

TEST(ActionTrigger, ReadingUnsignedTexts)
{
    struct Case
    {
        const char* text;
        uint32_t value;
    };
    // Names match regardless of case, and empty text means the feature with no name, 1025. Plain
    // decimals may carry a + sign and surrounding whitespace. Values above 4294967295, negatives,
    // inner spaces, hex, "Unknown" and a lone "+" all leave the earlier 99, and reading never sets
    // the modified flag.
    const Case cases[] = {
        {"Startup", 0},
        {"tempo break", 1029},
        {"", 1025},
        {"42", 42},
        {"+42", 42},
        {" 42\n", 42},
        {"-0", 0},
        {"4294967295", 4294967295u},
        // Neither a name nor a number in range: the value stays.
        {"4294967296", 99},
        {"99999999999999999999", 99},
        {"-5", 99},
        {"4 2", 99},
        {"Unknown", 99},
        {"+", 99},
        {"0x10", 99},
    };
    for (const Case& c : cases)
    {
        CActionTrigger trigger(99);
        Read(trigger, std::string("<trigger type=\"unsigned\">") + c.text + "</trigger>");
        EXPECT_EQ(c.value, trigger.GetValue()) << "'" << c.text << "'";
        EXPECT_FALSE(trigger.IsModified());
    }
}

TEST(ActionTrigger, AnEmptyElementFollowsTheReadingOfTheTypeInForce)
{
    // Unknown ignores the text: unchanged.
    CActionTrigger unknown = OfType(ttUnknown, tsUp);
    Read(unknown, "<trigger/>");
    EXPECT_TRUE(unknown.Equals(OfType(ttUnknown, tsUp)));

    // Unsigned reads the empty text as the feature without a name.
    CActionTrigger unsignedTrigger(5);
    Read(unsignedTrigger, "<trigger/>");
    EXPECT_EQ(ttUnsigned, unsignedTrigger.GetType());
    EXPECT_EQ(afLoadActive, unsignedTrigger.GetValue());

    // Midi parses the empty text: any channel, Note Off, index 0.
    CActionTrigger midi = Midi(mmControlChange, 4, 9);
    Read(midi, "<trigger/>");
    EXPECT_EQ(-1, midi.GetMidiMessage().GetChannel());
    EXPECT_EQ(static_cast<uint32_t>(mmNoteOff), midi.GetMidiMessage().GetKind());
    EXPECT_EQ(0, midi.GetMidiMessage().GetIndex());
    EXPECT_EQ(tsDown, midi.GetSpecifier());
}

// Type and specifier attributes match regardless of case. Names that are not recognised give
// ttUnknown and tsUnknown, and the value stays at its default 0.
TEST(ActionTrigger, TypeAndSpecifierReadIgnoringCase)
{
    CActionTrigger trigger;
    Read(trigger, "<trigger type=\"MIDI\" specifier=\"change\">channel 2 - Message 11 - Index 7</trigger>");
    EXPECT_EQ(ttMidi, trigger.GetType());
    EXPECT_EQ(tsChange, trigger.GetSpecifier());
    EXPECT_EQ(2, trigger.GetMidiMessage().GetChannel());
    EXPECT_EQ(static_cast<uint32_t>(mmControlChange), trigger.GetMidiMessage().GetKind());
    EXPECT_EQ(7, trigger.GetMidiMessage().GetIndex());

    CActionTrigger other;
    Read(other, "<trigger type=\"nonsense\" specifier=\"sideways\">Startup</trigger>");
    EXPECT_EQ(ttUnknown, other.GetType());
    EXPECT_EQ(tsUnknown, other.GetSpecifier());
    EXPECT_EQ(0u, other.GetValue());
}

// A null node and a node that is not an element are ignored, leaving the trigger as it was.
// WriteXml with null must simply return.
TEST(ActionTrigger, MissingOrForeignNodesChangeNothing)
{
    CActionTrigger trigger = Midi(mmNoteOn, 3, 60);
    trigger.ReadXml(nullptr);
    TiXmlText text("Startup");
    trigger.ReadXml(&text);
    EXPECT_TRUE(trigger.Equals(Midi(mmNoteOn, 3, 60)));
    trigger.WriteXml(nullptr);
}

TEST(ActionTrigger, DisplayTexts)
{
    // The display text differs from the XML text: an Unsigned trigger shows its number even when
    // it has a name, MIDI omits the channel, and an Unknown trigger shows "-".
    EXPECT_EQ("1029", Unsigned(1029).GetText());
    EXPECT_EQ("Control Change - Index 7", Midi(mmControlChange, 2, 7).GetText());
    EXPECT_EQ("-", OfType(ttUnknown).GetText());
    EXPECT_FALSE(Timed(ttClock, CDate(2010, 5, 17), Time(20, 15, 0)).GetText().empty());
}
