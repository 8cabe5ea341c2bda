/*
 * Exercises CDate and CDateAndTime: the text forms with XX placeholders, parsing into an existing
 * value, the raw number parse, the 30-day day count used for ordering, calendar day numbers and
 * milliseconds, and reading a date from a file's modification time. Year 2006 and month or day 0
 * act as unset fields that print as placeholders and match anything in Matches. Parse tables start
 * from a known non-default date so each row shows which fields a parse overwrites.
 */
#include "util/Date.h"

#include "util/DateAndTime.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>

TEST(Date, DefaultAndTextForms)
{
    EXPECT_EQ("2007-01-01", CDate().GetText());
    EXPECT_EQ("20070101", CDate().GetCompactText());
    // Year 2006 and month 0 print as XXXX and XX in the text form, while the compact form keeps
    // the raw digits.
    EXPECT_EQ("XXXX-XX-03", CDate(2006, 0, 3).GetText());
    EXPECT_EQ("20060003", CDate(2006, 0, 3).GetCompactText());
    EXPECT_EQ("2010-05-17", CDate(2010, 5, 17).GetText());
}

TEST(Date, ParseTable)
{
    struct Case
    {
        const char* text;
        const char* result;
    };
    // Parse folds years into 2006..2037, so 1999 becomes the unset year and 2050 becomes 2037; a
    // bare year and an out-of-range month and day both come out as 2010-12-31, empty text unsets
    // every field, and 2010-05 reads back as 2010-05-05.
    const Case cases[] = {
        {"2010-05-17", "2010-05-17"}, {"XXXX-05-XX", "XXXX-05-XX"}, {"1999-05-05", "XXXX-05-05"},
        {"2050-01-01", "2037-01-01"}, {"2010", "2010-12-31"},       {"2010-13-40", "2010-12-31"},
        {"", "XXXX-XX-XX"},           {"2010-05", "2010-05-05"},    {"XXXX-XX-XX", "XXXX-XX-XX"},
    };
    for (const Case& c : cases)
    {
        // Starting from 2011-02-03 shows that no field of the old value survives a parse, as the
        // empty-text row gives all placeholders.
        CDate date(2011, 2, 3);
        date.Parse(c.text);
        EXPECT_EQ(c.result, date.GetText()) << c.text;
    }
}

TEST(Date, TextRoundTrip)
{
    // The unset year and the unset day of 2006-07-00 must both survive GetText followed by Parse.
    const CDate dates[] = {CDate(), CDate(2006, 0, 3), CDate(2037, 12, 31), CDate(2020, 2, 29),
                           CDate(2006, 7, 0)};
    for (const CDate& original : dates)
    {
        CDate read(2011, 2, 3);
        read.Parse(original.GetText());
        EXPECT_EQ(original, read) << original.GetText();
    }
}

TEST(Date, ParseNumbers)
{
    struct Case
    {
        const char* text;
        int year, month, day;
    };
    // ParseNumbers stores raw fields without Parse's folding: 1999 and month 13 stay, a day of 40
    // becomes 0, missing fields are 0, and an empty or non-numeric year gives 2006.
    const Case cases[] = {
        {"2010-05-17", 2010, 5, 17}, {"2010-05-40", 2010, 5, 0}, {"1999-13-05", 1999, 13, 5},
        {"2010", 2010, 0, 0},        {"XX-05-01", 2006, 5, 1},   {"", 2006, 0, 0},
    };
    for (const Case& c : cases)
    {
        CDate date;
        date.ParseNumbers(c.text);
        EXPECT_EQ(c.year, date.GetYear()) << c.text;
        EXPECT_EQ(c.month, date.GetMonth()) << c.text;
        EXPECT_EQ(c.day, date.GetDay()) << c.text;
    }
}

TEST(Date, ParseNumbersRefusesNumbersAFieldCannotHold)
{
    struct Case
    {
        const char* text;
        int year, month, day;
    };
    // A year too large for a signed 32-bit field is refused and left at 2006 while the later
    // fields are still read, a month too large becomes 0, and the largest 32-bit values themselves
    // are accepted.
    const Case cases[] = {
        // A negative year is no year: the text after its sign is the month.
        {"-2147483648", 2006, 0, 0},
        {"-5-05-17", 2006, 5, 5},
        {"2147483648-05-17", 2006, 5, 17},
        {"99999999999-05-17", 2006, 5, 17},
        {"2010-4294967295-17", 2010, 0, 17},
        {"2010-2147483648-17", 2010, 0, 17},
        {"2147483647-2147483647-31", 2147483647, 2147483647, 31},
    };
    for (const Case& c : cases)
    {
        CDate date;
        date.ParseNumbers(c.text);
        EXPECT_EQ(c.year, date.GetYear()) << c.text;
        EXPECT_EQ(c.month, date.GetMonth()) << c.text;
        EXPECT_EQ(c.day, date.GetDay()) << c.text;
    }
}

TEST(Date, DayCountsOfYearsFarOutsideTheCalendar)
{
    // The count is unsigned arithmetic throughout: years below 2007 compare
    // as unsigned, so negative years count as far in the future.
    struct Case
    {
        int32_t year;
        int32_t month;
        uint8_t day;
        uint32_t count;
    };
    // Each count follows (year - 2006) * 365 + month * 30 + day in 32-bit unsigned arithmetic, the
    // year term only for years above 2006; year -1 is 4294967295 as unsigned, and month -1 makes
    // the month term 0 - 30.
    const Case cases[] = {
        {-2147483647 - 1, 1, 1, (2147483648u - 2006u) * 365u + 31u},
        {-1, 12, 31, (4294967295u - 2006u) * 365u + 391u},
        {2147483647, 1, 1, (2147483647u - 2006u) * 365u + 31u},
        {2006, -1, 1, 0u - 30u + 1u},
        {2007, 2147483647, 31, 365u + 2147483647u * 30u + 31u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.count, CDate(c.year, c.month, c.day).GetDayCount()) << c.year << "-" << c.month;
    }
}

TEST(Date, MatchesAndOrder)
{
    const CDate christmas(2006, 12, 25);
    EXPECT_TRUE(christmas.Matches(CDate(2010, 12, 25)));
    EXPECT_TRUE(christmas.Matches(CDate(2011, 12, 25)));
    EXPECT_FALSE(christmas.Matches(CDate(2010, 12, 24)));
    // A pattern with unset year, month and day matches any date, as the unset year of christmas
    // above matched both 2010 and 2011.
    EXPECT_TRUE(CDate(2006, 0, 0).Matches(CDate(2044, 3, 9)));

    const CDate december(2010, 12, 1);
    const CDate january(2011, 1, 15);
    EXPECT_FALSE(december <= january);
    // With 365-day years and 30-day months, 2010-12-01 counts 1460 + 360 + 1 = 1821 and 2011-01-15
    // counts 1825 + 30 + 15 = 1870.
    EXPECT_LT(december.GetDayCount(), january.GetDayCount());
    EXPECT_TRUE(CDate(2010, 1, 1) <= CDate(2010, 1, 1));
    EXPECT_EQ(0u + 1 * 30 + 1, CDate(2005, 1, 1).GetDayCount());
    EXPECT_EQ(4u * 365 + 5 * 30 + 17, CDate(2010, 5, 17).GetDayCount());
}

TEST(Date, DayNumbers)
{
    // GetDayNumber checks the real calendar: 2011-02-29 and April 31st give kNotADate, as do month
    // 0 or 13, day 0 and the listed years 1399 and 10001.
    EXPECT_EQ(CDate::kNotADate, CDate(2011, 2, 29).GetDayNumber());
    EXPECT_EQ(2455987, CDate(2012, 2, 29).GetDayNumber());
    EXPECT_EQ(2440588, CDate(1970, 1, 1).GetDayNumber());
    const CDate invalid[] = {CDate(2010, 0, 1), CDate(2010, 13, 1), CDate(2010, 1, 0),
                             CDate(1399, 1, 1), CDate(2010, 4, 31), CDate(10001, 1, 1)};
    for (const CDate& date : invalid)
    {
        EXPECT_EQ(CDate::kNotADate, date.GetDayNumber()) << date.GetText();
    }
    const CDate days[] = {CDate(2012, 2, 29), CDate(2038, 1, 19), CDate(2099, 12, 31), CDate(1600, 3, 1)};
    for (const CDate& date : days)
    {
        EXPECT_EQ(date, MakeDate(date.GetDayNumber())) << date.GetText();
    }
    // Building from kNotADate or a negative day number gives the default date.
    EXPECT_EQ(CDate(), CDate(CDate::kNotADate));
    EXPECT_EQ(CDate(), CDate(-12345));
}

TEST(Date, MillisecondsSinceEpoch)
{
    EXPECT_EQ(0, CDate(1970, 1, 1).GetMilliseconds());
    EXPECT_EQ(86400000, CDate(1970, 1, 2).GetMilliseconds());
    // Milliseconds are days since 1970-01-01 times 86400000 kept in 32 bits; for 2010 the product
    // overflows, so the test truncates the 64-bit value the same way.
    const int64_t full = (static_cast<int64_t>(CDate(2010, 5, 17).GetDayNumber()) - 2440588) * 86400000LL;
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(full)), CDate(2010, 5, 17).GetMilliseconds());
    // An invalid calendar date gives 0 milliseconds.
    EXPECT_EQ(0, CDate(2011, 2, 29).GetMilliseconds());
}

// Stored dates keep the 2006..2037 year range of the files, but a real date
// from the calendar is never folded into it, so a stored 2040 check date
// (read back as 2037) cannot pass for a 2040 "today".
TEST(Date, RealDatesAfter2037AreKeptApartFromStoredOnes)
{
    const CDate today = MakeDate(CDate(2040, 3, 1).GetDayNumber());
    EXPECT_EQ(2040, today.GetYear());
    CDate stored;
    stored.Parse(today.GetText());
    EXPECT_EQ("2037-03-01", stored.GetText());
    EXPECT_NE(today, stored);
    EXPECT_FALSE(stored.Matches(today));
}

TEST(Date, FromFileTime)
{
    // A unique temporary folder keeps runs apart, and the file's modification time is set to a
    // known instant.
    const boost::filesystem::path folder =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("tavrik-date-%%%%-%%%%");
    boost::filesystem::create_directories(folder);
    const boost::filesystem::path file = folder / "stamp.txt";
    std::ofstream(file.string()) << "x";
    // 2012-02-29 12:00 UTC.
    boost::filesystem::last_write_time(file, static_cast<std::time_t>(1330516800));
    CDate date;
    EXPECT_TRUE(date.SetFromFileTime(file));
    EXPECT_EQ(CDate(2012, 2, 29), date);
    // A missing file returns false and leaves the previously read date in place.
    EXPECT_FALSE(date.SetFromFileTime(folder / "missing.txt"));
    EXPECT_EQ(CDate(2012, 2, 29), date);
    boost::filesystem::remove_all(folder);
}

TEST(DateAndTime, TextAndParse)
{
    CDateAndTime value;
    value.SetDate(CDate(2010, 5, 17));
    CTimeValue time;
    time.SetSeconds(12 * 3600 + 30 * 60);
    value.SetTime(time);
    // GetText joins the date and the time with a single space.
    EXPECT_EQ("2010-05-17 12:30:00", value.GetText());

    CDateAndTime read;
    read.Parse(value.GetText().c_str());
    EXPECT_EQ(CDate(2010, 5, 17), read.GetDate());
    EXPECT_EQ(time, read.GetTime());

    CDateAndTime pattern;
    pattern.Parse("XXXX-12-25 08:00:00");
    EXPECT_EQ("XXXX-12-25 08:00:00", pattern.GetText());
    // Neither the month and day nor the time of read fit the pattern, so Matches is false.
    EXPECT_TRUE(pattern.Matches(read) == false);
    CDateAndTime christmasMorning;
    christmasMorning.SetDate(CDate(2015, 12, 25));
    CTimeValue eight;
    eight.SetSeconds(8 * 3600);
    christmasMorning.SetTime(eight);
    EXPECT_TRUE(pattern.Matches(christmasMorning));

    // Text holding only a date replaces the date and keeps the time set beforehand.
    CDateAndTime dateOnly;
    dateOnly.SetTime(eight);
    dateOnly.Parse("2010-05-17");
    EXPECT_EQ(CDate(2010, 5, 17), dateOnly.GetDate());
    EXPECT_EQ(eight, dateOnly.GetTime());
}

TEST(DateAndTime, PatternTimeReadsBackAsWritten)
{
    // Placeholder hours, minutes or seconds must print back as XX, and each parse drops the 0.25 s
    // left over from the earlier 05:06:07.25 time.
    for (const char* text : {"XXXX-12-25 XX:30:00", "2010-05-17 08:XX:XX", "XXXX-XX-XX XX:XX:XX"})
    {
        CDateAndTime read;
        CTimeValue earlier;
        earlier.SetSeconds(5 * 3600 + 6 * 60 + 7.25);
        read.SetTime(earlier);
        read.Parse(text);
        EXPECT_EQ(text, read.GetText());
        EXPECT_EQ(0, read.GetTime().GetMillisecondsField()) << text;
        CDateAndTime again;
        again.Parse(read.GetText().c_str());
        EXPECT_TRUE(again.GetDate() == read.GetDate() && again.GetTime() == read.GetTime()) << text;
    }
}
