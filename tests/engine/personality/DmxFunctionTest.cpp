/*
 * Tests CDmxFunction, which pairs a channel function with a channel offset, a from–to byte range
 * and a defined flag. The tests cover construction, Set and Clear, the clamping setters, inclusive
 * Contains in either direction, byte and normalised scaling, and conversion to and from
 * CPersRangeValue and CValue. They also cover XML writing and reading through TinyXML. Reading is
 * checked for partial elements that keep the fields they omit, and for bad offsets or ranges that
 * are rejected separately, with one log line each.
 */
#include "engine/personality/DmxFunction.h"

#include "support/PersTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

namespace
{
std::string Print(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    // Stream printing emits the element on one line, so it can be compared with the single-line
    // strings below.
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.CStr();
}

TiXmlElement ParseElement(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.Error()) << text;
    // The root element is returned as a copy because the document that owns it is destroyed on
    // return.
    return *document.RootElement();
}
} // namespace

TEST(DmxFunction, ClearedAndSetValues)
{
    CDmxFunction value(cfRed);
    EXPECT_EQ(cfRed, value.GetFunction());
    EXPECT_FALSE(value.IsDefined());
    value.Set(cfBlue, 600, 9, 3);
    // Unlike SetOffset, which clamps 700 to 511 below, Set keeps 600 as given.
    EXPECT_EQ(600u, value.GetOffset()); // Set stores unchanged
    EXPECT_TRUE(value.IsDefined());
    // Set was given 9 then 3; lowest and highest give the smaller and larger end, whatever the
    // direction.
    EXPECT_EQ(3, value.GetLowest());
    EXPECT_EQ(9, value.GetHighest());
    value.Clear();
    // Clear returns the value to the default-constructed state: function cfUnknown with To at 255.
    EXPECT_EQ(CDmxFunction(), value);
    EXPECT_EQ(cfUnknown, value.GetFunction());
    EXPECT_EQ(255, value.GetTo());
}

TEST(DmxFunction, SettersClampAndDefine)
{
    CDmxFunction value;
    value.SetFunction(cfOn);
    EXPECT_FALSE(value.IsDefined());
    // Setting a range end marks the value defined, which SetFunction alone did not.
    value.SetFrom(300);
    EXPECT_EQ(255, value.GetFrom());
    EXPECT_TRUE(value.IsDefined());
    value.SetTo(-4);
    EXPECT_EQ(0, value.GetTo());
    value.SetOffset(-1);
    EXPECT_EQ(0u, value.GetOffset());
    value.SetOffset(700);
    EXPECT_EQ(511u, value.GetOffset());

    CDmxFunction other(value);
    EXPECT_EQ(value, other);
    // Equality includes the defined flag.
    other.SetDefined(false);
    EXPECT_NE(value, other);
}

TEST(DmxFunction, ContainsEitherDirection)
{
    CDmxFunction rising;
    rising.Set(cfOn, 0, 0, 10);
    CDmxFunction falling;
    falling.Set(cfOn, 0, 10, 0);
    for (const CDmxFunction& range : {rising, falling})
    {
        EXPECT_TRUE(range.Contains(5));
        EXPECT_TRUE(range.Contains(0));
        // Both ends are inclusive, whether the range rises or falls.
        EXPECT_TRUE(range.Contains(10));
        EXPECT_FALSE(range.Contains(11));
        EXPECT_FALSE(range.Contains(-1));
    }
}

TEST(DmxFunction, Scaling)
{
    struct Case
    {
        uint8_t from;
        uint8_t to;
        uint8_t level;
        int result;
    };
    const Case cases[] = {
        {0, 255, 0, 0},   {0, 255, 77, 77}, {0, 255, 255, 255}, {10, 200, 128, 105},
        {255, 0, 1, 254}, {255, 0, 255, 0}, {255, 0, 0, 255},   {7, 7, 100, 7},
    };
    for (const Case& c : cases)
    {
        CDmxFunction range;
        range.Set(cfOn, 0, c.from, c.to);
        EXPECT_EQ(c.result, range.ScaleByte(c.level))
            << int(c.from) << ".." << int(c.to) << " at " << int(c.level);
    }
    CDmxFunction range;
    range.Set(cfOn, 0, 20, 120);
    // Input is clamped to 0..1, so 1.5 gives 120, −0.2 gives 20 and 0.5 gives 20 + 50 = 70; NaN
    // gives the from end.
    EXPECT_EQ(120, range.ScaleNormalised(1.5f));
    EXPECT_EQ(20, range.ScaleNormalised(-0.2f));
    EXPECT_EQ(70, range.ScaleNormalised(0.5f));
    EXPECT_EQ(20, range.ScaleNormalised(std::nanf("")));
    // GetPosition inverts the scaling, 70 giving 0.5, and a flat range gives 0.
    EXPECT_FLOAT_EQ(0.5f, range.GetPosition(70));
    CDmxFunction flat;
    flat.Set(cfOn, 0, 9, 9);
    EXPECT_FLOAT_EQ(0.0f, flat.GetPosition(9));
}

TEST(DmxFunction, RangeValueCarriesEveryField)
{
    CDmxFunction value;
    value.Set(cfTiltLsb, 511, 200, 3);
    EXPECT_EQ(value, CDmxFunction::FromRangeValue(value.ToRangeValue()));
    CDmxFunction cleared;
    EXPECT_EQ(cleared, CDmxFunction::FromRangeValue(cleared.ToRangeValue()));
    // A foreign value cannot smuggle in an offset past the last channel.
    EXPECT_EQ(511u, CDmxFunction::FromRangeValue(CPersRangeValue(9000, 0, 0)).GetOffset());
    // A function number outside the table comes back as cfUnknown.
    EXPECT_EQ(cfUnknown, CDmxFunction::FromRangeValue(CPersRangeValue(0, 0, 99)).GetFunction());
}

TEST(DmxFunction, WritesTheRangeElement)
{
    struct Case
    {
        ChannelFunction function;
        uint32_t offset;
        uint8_t from;
        uint8_t to;
        const char* xml;
    };
    // Cold white is written under the name "White", cfNone15 gets an empty function attribute, and
    // a falling range keeps its 20,10 order.
    const Case cases[] = {
        {cfRed, 0, 0, 255, "<range function=\"Red\" offset=\"0\">0,255</range>"},
        {cfColdWhite, 3, 10, 20, "<range function=\"White\" offset=\"3\">10,20</range>"},
        {cfColdWhiteLsb, 4, 20, 10, "<range function=\"White LSB\" offset=\"4\">20,10</range>"},
        {cfNone15, 511, 1, 2, "<range function=\"\" offset=\"511\">1,2</range>"},
    };
    for (const Case& c : cases)
    {
        CDmxFunction value;
        value.Set(c.function, c.offset, c.from, c.to);
        TiXmlElement parent("part");
        value.WriteXml(&parent);
        ASSERT_NE(nullptr, parent.FirstChildElement("range"));
        EXPECT_EQ(c.xml, Print(*parent.FirstChildElement("range")));

        CDmxFunction back;
        // Reading the written element back must give an equal value.
        back.ReadXml(parent.FirstChildElement("range"));
        EXPECT_EQ(value, back) << c.xml;
    }
}

TEST(DmxFunction, ReadingKeepsWhatTheElementIsSilentAbout)
{
    CDmxFunction value;
    {
        const TiXmlElement element = ParseElement("<range function=\"Green\" offset=\"7\">1,2</range>");
        value.ReadXml(&element);
    }
    {
        // An element with no attributes updates only the range; the function and offset read
        // before are kept.
        const TiXmlElement element = ParseElement("<range>3,4</range>");
        value.ReadXml(&element);
    }
    EXPECT_EQ(cfGreen, value.GetFunction());
    EXPECT_EQ(7u, value.GetOffset());
    EXPECT_EQ(3, value.GetFrom());
    {
        // An unknown function name leaves cfGreen in place, unlike ParseChannelFunction, which
        // would give cfUnknown. The offset is still taken, and the missing text keeps 3,4.
        const TiXmlElement element = ParseElement("<range function=\"bogus\" offset=\"9\"/>");
        value.ReadXml(&element);
    }
    EXPECT_EQ(cfGreen, value.GetFunction());
    EXPECT_EQ(9u, value.GetOffset());
    EXPECT_EQ(3, value.GetFrom());
    EXPECT_EQ(4, value.GetTo());
    EXPECT_TRUE(value.IsDefined());

    CDmxFunction untouched;
    // A null node or a text node is ignored, and the value stays undefined.
    untouched.ReadXml(nullptr);
    EXPECT_FALSE(untouched.IsDefined());
    TiXmlText text("0,1");
    untouched.ReadXml(&text);
    EXPECT_FALSE(untouched.IsDefined());
}

TEST(DmxFunction, ReadingRejectsValuesThatDoNotFitAndLogs)
{
    struct Case
    {
        const char* xml;
        uint32_t offset;
        uint8_t from;
        uint8_t to;
    };
    // Start from offset 5, 10..20: a bad part of an element is not stored.
    const Case cases[] = {
        {"<range offset=\"600\">1,2</range>", 5, 1, 2},
        {"<range offset=\"512\">1,2</range>", 5, 1, 2},
        {"<range offset=\"-1\">1,2</range>", 5, 1, 2},
        {"<range offset=\"abc\">1,2</range>", 5, 1, 2},
        {"<range offset=\"511\">300,2</range>", 511, 10, 20},
        {"<range offset=\"6\">1,256</range>", 6, 10, 20},
        {"<range offset=\"6\">-1,2</range>", 6, 10, 20},
        {"<range offset=\"6\">x,y</range>", 6, 10, 20},
        {"<range offset=\"6\">12</range>", 6, 10, 20},
    };
    for (const Case& c : cases)
    {
        // Each case must log exactly one line, starting "Model: ERROR: Invalid range". The offset
        // and the range are checked separately: a bad offset still lets 1,2 be read, and a bad
        // range after the good offset 511 or 6 keeps 10,20.
        CCapturedLogger log;
        CDmxFunction value;
        value.Set(cfOn, 5, 10, 20);
        {
            const TiXmlElement element = ParseElement(c.xml);
            value.ReadXml(&element);
        }
        EXPECT_EQ(c.offset, value.GetOffset()) << c.xml;
        EXPECT_EQ(c.from, value.GetFrom()) << c.xml;
        EXPECT_EQ(c.to, value.GetTo()) << c.xml;
        ASSERT_EQ(1u, log.Texts().size()) << c.xml;
        EXPECT_EQ(0u, log.Texts()[0].find("Model: ERROR: Invalid range")) << log.Texts()[0];
    }
}

TEST(DmxFunction, TravelsAsARangeValue)
{
    CDmxFunction value;
    value.Set(cfGreen, 12, 30, 40);
    const CValue carried(value.ToRangeValue());
    // Wrapping in CValue gives type vtRange, and the range unwraps to an equal CDmxFunction.
    EXPECT_EQ(vtRange, carried.GetType());
    EXPECT_EQ(value, CDmxFunction::FromRangeValue(carried.GetRange()));
    CValue copy;
    copy = carried;
    EXPECT_EQ(carried, copy);
    CDmxFunction other(value);
    other.SetTo(41);
    // Changing To by one makes the wrapped values differ, so CValue comparison covers To.
    EXPECT_NE(carried, CValue(other.ToRangeValue()));
}
