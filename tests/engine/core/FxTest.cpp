/*
 * Checks the effect type CFx on its own. The tests cover algorithm names, clamping setters against
 * arithmetic that touches only the size, ordering, the bar-separated text form, XML writing and
 * lenient XML reading. They also check how Replace and IsMoving work with a CFxState phase.
 * Reading is lenient throughout: a bad XML field keeps its old value, unknown elements are
 * skipped, and unknown algorithm names keep the current algorithm.
 */
#include "engine/core/Fx.h"
#include "engine/core/FxState.h"
#include "engine/core/Value.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

TEST(Fx, AlgorithmNamesAndParse)
{
    // Value 13 also prints "None"; 14 is past the table and prints empty.
    EXPECT_EQ("None", GetFxAlgorithmName(0));
    EXPECT_EQ("Inverse Ramp", GetFxAlgorithmName(11));
    EXPECT_EQ("Rainbow", GetFxAlgorithmName(12));
    EXPECT_EQ("None", GetFxAlgorithmName(13));
    EXPECT_EQ("", GetFxAlgorithmName(14));
    // Parsing ignores letter case but needs the whole text, so a trailing space or an empty text
    // gives fxUnknown.
    EXPECT_EQ(fxCircle, ParseFxAlgorithm("circle"));
    EXPECT_EQ(fxInverseRamp, ParseFxAlgorithm("INVERSE RAMP"));
    EXPECT_EQ(fxUnknown, ParseFxAlgorithm("Circle "));
    EXPECT_EQ(fxUnknown, ParseFxAlgorithm(""));
}

TEST(Fx, SettersClampButArithmeticTouchesSizeOnly)
{
    // The constructor clamps: speed 2 becomes 1, size -0.5 becomes 0, and offset -3 becomes -1.
    CFx fx(fxCircle, 2.0f, -0.5f, -3.0f);
    EXPECT_EQ(1.0f, fx.GetSpeed());
    EXPECT_EQ(0.0f, fx.GetSize());
    EXPECT_EQ(-1.0f, fx.GetOffset());

    CFx a(fxSinus, 0.5f, 0.75f, 0.25f);
    CFx b(fxCircle, -0.5f, 0.5f, 0.0f);
    // += adds only the sizes, so 0.75 + 0.5 is capped at 1; a keeps its own speed and algorithm.
    // Three -= of 0.5 then go below zero and are held at 0.
    a += b;
    EXPECT_EQ(1.0f, a.GetSize());
    EXPECT_EQ(0.5f, a.GetSpeed());
    EXPECT_EQ(fxSinus, a.GetAlgorithm());
    a -= b;
    a -= b;
    a -= b;
    EXPECT_EQ(0.0f, a.GetSize());
    CFx c(fxStep, 0.0f, 0.8f, 0.0f);
    // Scale(0.5) gives 0.4, and *= 10 gives 4, which is capped at 1.
    c.Scale(0.5f);
    EXPECT_FLOAT_EQ(0.4f, c.GetSize());
    c *= 10.0f;
    EXPECT_EQ(1.0f, c.GetSize());
}

TEST(Fx, OrderingByAlgorithmAloneAsSignedNumbers)
{
    // Only the algorithm decides order: effects with the same algorithm are neither less nor
    // greater than each other, yet they are still unequal when other fields differ.
    CFx circle(fxCircle, 0.9f, 0.9f, 0.9f), eight(fxEight, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(circle < eight);
    EXPECT_FALSE(eight < circle);
    EXPECT_TRUE(eight > circle);
    CFx otherCircle(fxCircle, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(circle < otherCircle);
    EXPECT_FALSE(otherCircle < circle);
    EXPECT_NE(circle, otherCircle);
    CFx negative;
    // The algorithm is compared as a signed number, so 0xFFFFFFFF counts as -1 and sorts before
    // Circle.
    negative.SetAlgorithm(0xFFFFFFFFu);
    EXPECT_TRUE(negative < circle);
}

TEST(Fx, TextForm)
{
    // The size is written twice. Floats get up to nine significant digits, so 1/3 becomes
    // 0.333333343.
    EXPECT_EQ("1|0.5|0.25|0.25|0", CFx(fxCircle, 0.5f, 0.25f, 0.0f).GetText());
    EXPECT_EQ("8|-1|0.333333343|0.333333343|0.125", CFx(fxSinus, -1.0f, 1.0f / 3.0f, 0.125f).GetText());

    struct Case
    {
        const char* text;
        uint32_t algorithm;
        float speed, size, offset;
    } cases[] = {
        {"1|0.5|0.25|0.25|0", 1, 0.5f, 0.25f, 0.0f},
        {"2|0.5|0.1|0.75|-0.5", 2, 0.5f, 0.75f, -0.5f}, // the second size wins
        {"+3|2|5", 3, 2.0f, 5.0f, 0.0f},                // read as written, not clamped
        {"4|0.5|x|0.9|0.9", 4, 0.5f, 0.0f, 0.0f},       // stops at the first bad segment
        {"y|0.5", 0, 0.0f, 0.0f, 0.0f},
        {"12|0|1|1|0|99|junk", 12, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // The starting values of 0.9 never survive a non-empty text; each field after the first
        // bad segment reads as 0.
        CFx fx(fxRamp, 0.9f, 0.9f, 0.9f);
        fx.FromText(c.text);
        EXPECT_EQ(c.algorithm, fx.GetAlgorithm()) << c.text;
        EXPECT_FLOAT_EQ(c.speed, fx.GetSpeed()) << c.text;
        EXPECT_FLOAT_EQ(c.size, fx.GetSize()) << c.text;
        EXPECT_FLOAT_EQ(c.offset, fx.GetOffset()) << c.text;
    }

    CFx untouched(fxRamp, 0.9f, 0.9f, 0.9f);
    // An empty text leaves every field as it was.
    untouched.FromText("");
    EXPECT_EQ(CFx(fxRamp, 0.9f, 0.9f, 0.9f), untouched);

    CFx back;
    // A round trip through the text form is exact, even for 1/3.
    back.FromText(CFx(fxEight, 1.0f / 3.0f, 0.7f, -0.1f).GetText());
    EXPECT_EQ(CFx(fxEight, 1.0f / 3.0f, 0.7f, -0.1f), back);
}

TEST(Fx, XmlRoundTripAndTolerantReading)
{
    TiXmlElement argument("argument");
    CFx(fxCircle, 0.5f, 0.25f, 0.0f).WriteXml(&argument);
    const TiXmlElement* child = argument.FirstChildElement();
    // The four child elements are written in this order, with the algorithm name and four-decimal
    // numbers.
    const char* expected[][2] = {
        {"algorithm", "Circle"}, {"speed", "0.5000"}, {"size", "0.2500"}, {"offset", "0.0000"}};
    for (const auto& pair : expected)
    {
        ASSERT_NE(nullptr, child);
        EXPECT_EQ(pair[0], child->ValueStr());
        EXPECT_STREQ(pair[1], child->GetText());
        child = child->NextSiblingElement();
    }
    EXPECT_EQ(nullptr, child);

    CFx read;
    EXPECT_TRUE(read.ReadXml(&argument));
    EXPECT_EQ(CFx(fxCircle, 0.5f, 0.25f, 0.0f), read);

    TiXmlDocument document;
    // In this older form, shape names the algorithm and phase gives the offset. size_x overrides
    // size, so the size is 0.4 and not 0.2. An unknown element is skipped, and an empty speed
    // keeps 0.3.
    document.Parse("<argument type=\"Shape\"><shape>rainbow</shape><size>0.2</size><size_x>0.4</size_x>"
                   "<phase>0.5</phase><other>1</other><speed/></argument>");
    CFx legacy(fxNone, 0.3f, 0.0f, 0.0f);
    EXPECT_TRUE(legacy.ReadXml(document.RootElement()));
    EXPECT_EQ(fxRainbow, legacy.GetAlgorithm());
    EXPECT_FLOAT_EQ(0.4f, legacy.GetSize());
    EXPECT_FLOAT_EQ(0.5f, legacy.GetOffset());
    EXPECT_FLOAT_EQ(0.3f, legacy.GetSpeed());

    TiXmlDocument unknownName;
    // An unknown algorithm name keeps fxTilt, and the read still returns true.
    unknownName.Parse("<argument><algorithm>Spiral</algorithm></argument>");
    CFx keep(fxTilt, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(keep.ReadXml(unknownName.RootElement()));
    EXPECT_EQ(fxTilt, keep.GetAlgorithm());
}

TEST(Fx, BrokenNumberInXmlKeepsThatFieldAndReadsTheRest)
{
    CCapturedLogger log;
    TiXmlDocument document;
    // Each broken number keeps its old field and logs one message that names the element; the
    // valid size is still read.
    document.Parse("<argument><algorithm>Circle</algorithm><speed>fast</speed><size>0.5</size>"
                   "<offset>1e99x</offset></argument>");
    CFx fx(fxTilt, 0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(fx.ReadXml(document.RootElement()));
    EXPECT_EQ(CFx(fxCircle, 0.1f, 0.5f, 0.3f), fx);
    ASSERT_EQ(2u, log.Texts().size());
    EXPECT_NE(std::string::npos, log.Texts()[0].find("speed"));
    EXPECT_NE(std::string::npos, log.Texts()[1].find("offset"));
    // A null element is the only case here that returns false.
    EXPECT_FALSE(fx.ReadXml(nullptr));

    // Through the typed value the effect is read the same way.
    TiXmlDocument argument;
    argument.Parse("<argument type=\"Shape\"><size>big</size><speed>0.25</speed></argument>");
    CValue value(CFx(fxPan, 0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(value.ReadXml(argument.RootElement()));
    EXPECT_EQ(CFx(fxPan, 0.25f, 0.2f, 0.3f), value.GetShape());
}

TEST(Fx, ReplaceRestartsTheCycleOnlyForANewMovement)
{
    CFx running(fxCircle, 0.25f, 0.5f, 0.0f);
    CFxState state(vtFloat);
    state.Step(1.0);

    // An identical effect is not a replacement, and the phase stays at 1.
    EXPECT_FALSE(running.Replace(CFx(fxCircle, 0.25f, 0.5f, 0.0f), state));
    EXPECT_DOUBLE_EQ(1.0, state.GetPhase());

    // A new speed carries on from where the cycle stands.
    EXPECT_TRUE(running.Replace(CFx(fxCircle, 0.75f, 0.5f, 0.0f), state));
    EXPECT_EQ(CFx(fxCircle, 0.75f, 0.5f, 0.0f), running);
    EXPECT_DOUBLE_EQ(1.0, state.GetPhase());

    // A new movement starts again, at no offset unless it walks at random.
    EXPECT_TRUE(running.Replace(CFx(fxSquare, 0.75f, 0.5f, 0.0f), state));
    EXPECT_EQ(fxSquare, running.GetAlgorithm());
    // Changing Circle to Square resets both phase and angle to 0.
    EXPECT_DOUBLE_EQ(0.0, state.GetPhase());
    EXPECT_DOUBLE_EQ(0.0, state.GetAngle());
}

TEST(Fx, AnEffectMovesWhileItHasASpeedOrItsPhaseIsOutsideItsCycle)
{
    CFxState state(vtFloat);
    EXPECT_TRUE(state.IsSettled());
    // A standing effect with no speed does not move, while any nonzero speed, even with fxNone,
    // keeps it moving.
    EXPECT_FALSE(CFx(fxCircle, 0.0f, 0.5f, 0.25f).IsMoving(state)) << "standing, it keeps its value";
    EXPECT_TRUE(CFx(fxCircle, 0.1f, 0.5f, 0.0f).IsMoving(state));
    EXPECT_TRUE(CFx(fxNone, -0.1f, 0.0f, 0.0f).IsMoving(state)) << "the phase runs on unseen";

    // Wound back past the start, a step of nothing still wraps the phase.
    state.Rewind(0.5);
    EXPECT_FALSE(state.IsSettled());
    EXPECT_TRUE(CFx(fxCircle, 0.0f, 0.5f, 0.0f).IsMoving(state));
    // A step of 0 wraps the phase from -0.5 up to 2π - 0.5, and the state settles.
    state.Step(0.0);
    EXPECT_TRUE(state.IsSettled());
    EXPECT_NEAR(kTwoPi - 0.5, state.GetPhase(), 1e-12);
    EXPECT_FALSE(CFx(fxCircle, 0.0f, 0.5f, 0.0f).IsMoving(state));
}
