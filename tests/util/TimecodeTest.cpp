/*
 * Tests CTimecode, an hours:minutes:seconds:frames value with a rate code that picks the frames
 * per second. Arithmetic wraps at 24 hours and keeps the left operand's rate. GetTime converts to
 * a CTimeValue. ParseChecked validates and reports the result, while Parse fills in what it can.
 */
#include "util/Timecode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CTimecode Make(const char* text, int32_t rateCode = 3)
{
    CTimecode timecode;
    timecode.SetRateCode(rateCode);
    EXPECT_TRUE(timecode.ParseChecked(text)) << text;
    return timecode;
}
} // namespace

TEST(Timecode, DefaultAndRates)
{
    CTimecode timecode;
    EXPECT_EQ("00:00:00:00", timecode.GetText());
    EXPECT_EQ(3, timecode.GetRateCode());
    EXPECT_EQ(24u, GetFrameRate(0));
    EXPECT_EQ(25u, GetFrameRate(1));
    EXPECT_EQ(30u, GetFrameRate(2));
    // Codes 0, 1 and 2 give 24, 25 and 30 frames, and an unknown code such as -1 falls back to 30.
    // The default code 3 carries after frame 29 below.
    EXPECT_EQ(30u, GetFrameRate(-1));
}

TEST(Timecode, AdditionCarries)
{
    struct Case
    {
        const char* a;
        const char* b;
        int32_t rate;
        const char* sum;
    };
    // Right operands use the default rate but the sum follows the left one, so at rate 1 frame 24
    // plus 1 carries. Sums wrap past the day's last frame, so doubling it lands one frame short.
    const Case cases[] = {
        {"00:00:59:29", "00:00:00:01", 3, "00:01:00:00"}, {"23:59:59:29", "00:00:00:01", 3, "00:00:00:00"},
        {"01:00:00:00", "00:30:00:00", 3, "01:30:00:00"}, {"00:00:00:24", "00:00:00:01", 1, "00:00:01:00"},
        {"00:00:00:23", "00:00:00:01", 0, "00:00:01:00"}, {"23:59:59:29", "23:59:59:29", 3, "23:59:59:28"},
    };
    for (const Case& c : cases)
    {
        CTimecode a = Make(c.a, c.rate);
        a += Make(c.b);
        EXPECT_EQ(c.sum, a.GetText()) << c.a << " + " << c.b;
        EXPECT_EQ(c.rate, a.GetRateCode());
    }
}

TEST(Timecode, SubtractionBorrowsAndWrapsMidnight)
{
    struct Case
    {
        const char* a;
        const char* b;
        int32_t rate;
        const char* difference;
    };
    // Borrowing below zero wraps to the previous day. At 24 fps, 10 s 5 frames minus 9 s 10 frames
    // is 24 + 5 - 10 = 19 frames.
    const Case cases[] = {
        {"00:00:00:00", "00:00:00:01", 3, "23:59:59:29"},
        {"01:30:00:00", "00:30:00:00", 3, "01:00:00:00"},
        {"01:00:00:00", "00:00:00:01", 1, "00:59:59:24"},
        {"00:00:10:05", "00:00:09:10", 0, "00:00:00:19"},
    };
    for (const Case& c : cases)
    {
        CTimecode a = Make(c.a, c.rate);
        a -= Make(c.b);
        EXPECT_EQ(c.difference, a.GetText()) << c.a << " - " << c.b;
    }
}

TEST(Timecode, ConversionToTime)
{
    struct Case
    {
        const char* text;
        int32_t rate;
        const char* time;
    };
    // Frames become hundredths rounded to the nearest: 15 of 30 is .50, 15 of 25 is .60, and 3 of
    // 24 is .125, which shows as .13. Frame 29 at 24 fps is accepted and converts to 1.2083 s.
    const Case cases[] = {
        {"01:02:03:15", 3, "01:02:03.50"}, {"01:02:03:15", 1, "01:02:03.60"},
        {"01:02:03:12", 0, "01:02:03.50"}, {"00:00:00:01", 2, "00:00:00.03"},
        {"00:00:00:02", 2, "00:00:00.07"}, {"00:00:00:29", 2, "00:00:00.97"},
        {"00:00:00:01", 0, "00:00:00.04"}, {"00:00:00:03", 0, "00:00:00.13"},
        {"00:00:00:23", 0, "00:00:00.96"}, {"00:00:59:25", 1, "00:01:00.00"},
        {"00:00:00:29", 0, "00:00:01.21"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.time, Make(c.text, c.rate).GetTime().GetText(true, true, true))
            << c.text << " rate " << c.rate;
    }
}

TEST(Timecode, PatternReader)
{
    struct Case
    {
        const char* text;
        bool accepted;
        const char* result;
    };
    // ParseChecked takes one or two digits per field with colon, dot or dash between them. It
    // needs four fields within a day and a frame below 30. Otherwise it returns false and keeps
    // the old value.
    const Case cases[] = {
        {"1:2:3:4", true, "01:02:03:04"},     {"01.02.03.04", true, "01:02:03:04"},
        {"01-02-03-04", true, "01:02:03:04"}, {"23:59:59:29", true, "23:59:59:29"},
        {"24:00:00:00", false, ""},           {"00:60:00:00", false, ""},
        {"00:00:00:30", false, ""},           {"00:00:00", false, ""},
        {" 01:02:03:04", false, ""},          {"", false, ""},
    };
    for (const Case& c : cases)
    {
        CTimecode timecode = Make("05:06:07:08");
        EXPECT_EQ(c.accepted, timecode.ParseChecked(c.text)) << c.text;
        EXPECT_EQ(c.accepted ? c.result : "05:06:07:08", timecode.GetText()) << c.text;
    }
}

TEST(Timecode, PlainReader)
{
    struct Case
    {
        const char* text;
        const char* result;
    };
    // Parse keeps the rate, accepts mixed separators, fills fields until the text ends, writes an
    // XX frame field as 00 and ignores text with no separator.
    const Case cases[] = {
        {"01:02:03:04", "01:02:03:04"}, {"01-02-03.04", "01:02:03:04"}, {"12:30", "12:30:07:08"},
        {"XX:30:00:00", "XX:30:00:00"}, {"1:XX:XX:XX", "01:XX:XX:00"},  {"01020304", "05:06:07:08"},
    };
    for (const Case& c : cases)
    {
        CTimecode timecode = Make("05:06:07:08", 1);
        timecode.Parse(c.text);
        EXPECT_EQ(c.result, timecode.GetText()) << c.text;
        EXPECT_EQ(1, timecode.GetRateCode());
    }
}

TEST(Timecode, TextRoundTrip)
{
    const char* texts[] = {"00:00:00:00", "23:59:59:29", "01:02:03:04", "12:00:30:15"};
    for (const char* text : texts)
    {
        CTimecode timecode;
        timecode.Parse(text);
        EXPECT_EQ(text, timecode.GetText());
    }
}

TEST(Timecode, OrderIgnoresRate)
{
    // Ordering compares the four fields only, so frame 23 at 24 fps sorts before frame 24 at 30
    // fps.
    CTimecode a = Make("01:02:03:23", 0);
    CTimecode b = Make("01:02:03:24", 2);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(Make("00:59:59:29") < Make("01:00:00:00"));
    EXPECT_FALSE(Make("01:00:00:00") < Make("01:00:00:00"));
}
