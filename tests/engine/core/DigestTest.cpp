/*
 * Checks the digest builder and the digest value. Each typed feeder must give the same digest as a
 * plain string holding that feeder's text form. Fields are joined with no separator, and the
 * result is fixed at the first GetDigest call. The 40-digit hexadecimal text form reads back only
 * when it is exact. DigestOfText, a builder fed one string, serves as the reference for most of
 * the comparisons.
 */
#include "engine/core/Digest.h"

#include "util/Date.h"
#include "util/Rgba.h"
#include "util/TimeValue.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// This is the digest an empty builder gives; empty strings and an empty path feed nothing, so they
// give it too.
const char* const kEmptyDigest = "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";

std::string DigestOfText(const std::string& text)
{
    CDigestBuilder builder;
    builder.AddString(text);
    return builder.GetDigest().ToText();
}
} // namespace

TEST(Digest, EmptyBuilder)
{
    CDigestBuilder nothing;
    EXPECT_EQ(kEmptyDigest, nothing.GetDigest().ToText());
    CDigestBuilder emptyTexts;
    emptyTexts.AddString("");
    emptyTexts.AddString("");
    emptyTexts.AddPath(boost::filesystem::path());
    EXPECT_EQ(kEmptyDigest, emptyTexts.GetDigest().ToText());
}

TEST(Digest, FeedersFeedTheirTextForms)
{
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", DigestOfText("abc"));

    struct Case
    {
        const char* name;
        void (*feed)(CDigestBuilder&);
        const char* text;
    };
    // Each case names the text its feeder must produce. An unsigned value is written as its full
    // 32-bit number, so -5 becomes 4294967291. Floats get six decimals. A time of 3723.45 seconds
    // becomes 01-02-03-45: 1 hour, 2 minutes, 3 seconds and 45 hundredths. A colour becomes 0x
    // followed by red, green and blue in hex, without alpha. The date case expects X in the year
    // and month places.
    const Case cases[] = {
        {"int -5", [](CDigestBuilder& b) { b.AddInt(-5); }, "-5"},
        {"unsigned -5", [](CDigestBuilder& b) { b.AddUnsigned(static_cast<uint32_t>(-5)); }, "4294967291"},
        {"float 0.5", [](CDigestBuilder& b) { b.AddFloat(0.5f); }, "0.500000"},
        {"float 1", [](CDigestBuilder& b) { b.AddFloat(1.0f); }, "1.000000"},
        {"fixture class", [](CDigestBuilder& b) { b.AddFixtureClass(7); }, "7"},
        {"play state", [](CDigestBuilder& b) { b.AddPlayState(2); }, "2"},
        {"date", [](CDigestBuilder& b) { b.AddDate(CDate(2006, 0, 3)); }, "XXXX-XX-03"},
        {"time",
         [](CDigestBuilder& b)
         {
             CTimeValue time;
             time.SetSeconds(3723.45);
             b.AddTime(time);
         },
         "01-02-03-45"},
        {"rgba", [](CDigestBuilder& b) { b.AddRgba(CRgba(255, 128, 0, 9)); }, "0xFF8000"},
        {"path", [](CDigestBuilder& b) { b.AddPath("gobos/a.png"); }, "gobos/a.png"},
    };
    for (const Case& c : cases)
    {
        CDigestBuilder builder;
        c.feed(builder);
        EXPECT_EQ(DigestOfText(c.text), builder.GetDigest().ToText()) << c.name;
    }
}

TEST(Digest, FieldsAreConcatenatedWithoutSeparators)
{
    // With no separator, 1 then 23 and 12 then 3 both feed "123", so the two digests are equal.
    CDigestBuilder a;
    a.AddInt(1);
    a.AddInt(23);
    CDigestBuilder b;
    b.AddInt(12);
    b.AddInt(3);
    EXPECT_EQ(a.GetDigest(), b.GetDigest());
    EXPECT_EQ(DigestOfText("123"), a.GetDigest().ToText());

    CDigestBuilder child;
    child.AddString("child");
    const CDigest childDigest = child.GetDigest();
    CDigestBuilder parent;
    parent.AddString("x");
    parent.AddDigest(childDigest);
    // A nested digest is fed as its 40-character text.
    EXPECT_EQ(DigestOfText("x" + childDigest.ToText()), parent.GetDigest().ToText());
}

TEST(Digest, GetDigestTwiceAndLateInputKeepFirstResult)
{
    CDigestBuilder builder;
    builder.AddString("abc");
    // Once the first GetDigest has run, the result stays fixed and later input is ignored.
    const CDigest first = builder.GetDigest();
    EXPECT_EQ(first, builder.GetDigest());
    builder.AddString("more");
    EXPECT_EQ(first, builder.GetDigest());
}

TEST(Digest, TextForms)
{
    CDigest digest;
    // Each word prints as eight upper-case hex digits, so 10 becomes 0000000A; five words make the
    // 40 characters.
    digest.m_words[0] = 10;
    const std::string text = digest.ToText();
    EXPECT_EQ(40u, text.size());
    EXPECT_EQ("0000000A", text.substr(0, 8));
    CDigest read;
    // A stray value in word 1 shows that FromText overwrites every word, not only the words that
    // differ from zero.
    read.m_words[1] = 77;
    EXPECT_TRUE(read.FromText(text));
    EXPECT_EQ(digest, read);

    CDigest lower;
    // Lower-case hex is accepted and prints back in upper case.
    EXPECT_TRUE(lower.FromText("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", lower.ToText());
    EXPECT_FALSE(digest != read);
}

TEST(Digest, FromTextRejectsBadTexts)
{
    const std::string good = "A9993E364706816ABA3E25717850C26C9CD0D89D";
    // These are rejected: a text one character short, one character long, empty, or holding a
    // non-hex letter, a space or a sign.
    const std::string bad[] = {good.substr(0, 39),
                               good + "0",
                               "",
                               "G9993E364706816ABA3E25717850C26C9CD0D89D",
                               "A9993E364706816ABA3E25717850C26C9CD0D89 ",
                               "+9993E364706816ABA3E25717850C26C9CD0D89D"};
    for (const std::string& text : bad)
    {
        CDigest digest;
        // On failure the digest is left exactly as it was: word 2 keeps 42 and word 0 keeps its
        // default 0, so nothing is written partway.
        digest.m_words[2] = 42;
        EXPECT_FALSE(digest.FromText(text)) << text;
        EXPECT_EQ(42u, digest.m_words[2]);
        EXPECT_EQ(0u, digest.m_words[0]);
    }
}

#include "engine/core/Value.h"

namespace
{
// Gives a fixed quoted text through GetText. The test feeds it to both reference feeders and
// expects their digests to be equal.
struct CQuotedReference
{
    std::string GetText() const { return "\"Generic\" \"PAR 64\" \"-\""; }
};
} // namespace

TEST(DigestBuilderFeeders, ValuesAndReferencesFeedTheirTexts)
{
    CDigestBuilder byValue;
    // A value is fed as its display text.
    byValue.AddValue(CValue(0.5f));
    CDigestBuilder byText;
    byText.AddString(CValue(0.5f).GetDisplayText());
    EXPECT_EQ(byText.GetDigest(), byValue.GetDigest());

    CDigestBuilder engineSide;
    engineSide.AddPersRef(CQuotedReference());
    CDigestBuilder interfaceSide;
    interfaceSide.AddPrxPersRef(CQuotedReference());
    EXPECT_EQ(engineSide.GetDigest(), interfaceSide.GetDigest());
}
