/*
 * Checks how effects are evaluated against a phase state. The tests cover rates and periods per
 * speed, the position each algorithm gives at chosen offsets, size scaling, phase wrapping and
 * reset, and the bounds and continuity of the random walk. They also cover the shape type's text
 * form, XML form and evaluation. CFx holds the algorithm, speed, size and offset. CFxState carries
 * the phase, which Step advances, and Evaluate writes the resulting value into the state.
 */
#include "engine/core/Fx.h"
#include "engine/core/FxState.h"
#include "engine/units/Shape.h"
#include "engine/units/ShapeOscillator.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

TEST(FxState, RatesPerTickMatchTheTable)
{
    // The increment is not linear in speed: 0.5 gives 0.090269, which is less than half of
    // 0.188686 at speed 1. A negated speed gives the negated increment, and speed 0 gives exactly
    // 0.
    const struct
    {
        float speed;
        double increment;
        double period;
    } cases[] = {{1.0f, 0.188686, 0.832},
                 {0.75f, 0.138414, 1.135},
                 {0.5f, 0.090269, 1.740},
                 {0.25f, 0.044159, 3.557},
                 {0.1f, 0.017435, 9.009}};
    for (const auto& c : cases)
    {
        const CFx fx(fxSinus, c.speed, 1.0f, 0.0f);
        EXPECT_NEAR(c.increment, fx.GetRate(kEngineTick), 1e-6) << c.speed;
        EXPECT_NEAR(-c.increment, CFx(fxSinus, -c.speed, 1.0f, 0.0f).GetRate(kEngineTick), 1e-6);
        EXPECT_NEAR(c.period, fx.GetPeriod(), 1e-3) << c.speed;
    }
    EXPECT_EQ(0.0, CFx(fxSinus, 0.0f, 1.0f, 0.0f).GetRate(kEngineTick));
}

TEST(FxState, AlgorithmsAtChosenAngles)
{
    const struct
    {
        uint32_t algorithm;
        float offset;
        float x;
        float y;
    } cases[] = {
        {fxCircle, 0.0f, 0.0f, 1.0f},  {fxCircle, 0.25f, 1.0f, 0.0f},     {fxEight, 0.125f, 1.0f, 0.7071068f},
        {fxSquare, 0.0f, -1.0f, 1.0f}, {fxSquare, 0.375f, 1.0f, -0.0f},   {fxPan, 0.25f, 1.0f, 0.0f},
        {fxTilt, 0.5f, 0.0f, -1.0f},   {fxSinus, 0.5f, 0.0f, 0.0f},       {fxStep, 0.5f, -1.0f, 0.0f},
        {fxRamp, 0.0f, -1.0f, 0.0f},   {fxInverseRamp, 0.0f, 1.0f, 0.0f}, {fxNone, 0.3f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        // With speed 0, only the offset sets the position; for example, a circle gives (0, 1) at
        // offset 0 and (1, 0) at offset 0.25.
        CFxState state(vtCoordinate);
        state.SetOffset(c.offset);
        CFx(c.algorithm, 0.0f, 1.0f, c.offset).Evaluate(state);
        EXPECT_NEAR(c.x, state.GetValue().GetCoordinate().GetX(), 1e-6) << c.algorithm;
        EXPECT_NEAR(c.y, state.GetValue().GetCoordinate().GetY(), 1e-6) << c.algorithm;
    }
}

TEST(FxState, SizeScalesAndZeroClears)
{
    CFxState state(vtFloat);
    state.SetOffset(0.25);
    // At offset 0.25 the sine is at its peak, so the value equals the size, 0.4. A size of 0 gives
    // 0 and keeps the float type.
    CFx(fxSinus, 0.0f, 0.4f, 0.25f).Evaluate(state);
    EXPECT_FLOAT_EQ(0.4f, state.GetFloat());
    CFx(fxSinus, 0.0f, 0.0f, 0.25f).Evaluate(state);
    EXPECT_FLOAT_EQ(0.0f, state.GetFloat());
    EXPECT_EQ(vtFloat, state.GetValueType());
}

TEST(FxState, StepWrapsBothWaysAndStartsNewSegments)
{
    CFxState state(vtFloat);
    // A step of 7 wraps once, leaving 7 - 2π, about 0.717. A step of -1 goes below zero and wraps
    // up by 2π. A NaN step still leaves a finite phase.
    state.Step(7.0);
    EXPECT_NEAR(7.0 - kTwoPi, state.GetPhase(), 1e-12);
    EXPECT_NEAR(7.0 - 2 * kPi, state.GetHalfPhase(), 1e-12);
    state.Step(-1.0);
    EXPECT_NEAR(7.0 - kTwoPi - 1.0 + kTwoPi, state.GetPhase(), 1e-12);
    state.Step(NAN);
    EXPECT_TRUE(std::isfinite(state.GetPhase()));
}

TEST(FxState, RandomWalksInUnitStepsInsideTheSquare)
{
    CFxState state(vtCoordinate);
    CFx random(fxRandom, 1.0f, 1.0f, 0.0f);
    double lastX = 0.0;
    double lastY = 0.0;
    // Over 2000 full-speed steps, each point stays inside the unit square and lies less than 0.2
    // from the previous one.
    for (int i = 0; i < 2000; ++i)
    {
        state.Step(random.GetRate(kEngineTick));
        random.Evaluate(state);
        const CCoordinate point = state.GetValue().GetCoordinate();
        ASSERT_LE(std::fabs(point.GetX()), 1.0f);
        ASSERT_LE(std::fabs(point.GetY()), 1.0f);
        // Consecutive points lie close together: segments are continuous.
        if (i > 0)
        {
            ASSERT_LT(std::hypot(point.GetX() - lastX, point.GetY() - lastY), 0.2);
        }
        lastX = point.GetX();
        lastY = point.GetY();
    }
}

TEST(FxState, ResetRestartsThePhase)
{
    CFxState state(vtFloat);
    state.Step(1.0);
    // Reset(false) returns both phase and angle to 0.
    state.Reset(false);
    EXPECT_EQ(0.0, state.GetPhase());
    EXPECT_EQ(0.0, state.GetAngle());
}

TEST(Shape, TextXmlAndEvaluation)
{
    CShape shape;
    CShapeOscillator oscillator;
    CCoordinate result(0.3f, 0.3f);
    shape.Evaluate(oscillator, result);
    // The default shape, None, writes the origin over the starting value of (0.3, 0.3).
    EXPECT_EQ(CCoordinate(0.0f, 0.0f), result) << "the default shape is None";

    shape.SetAlgorithm(saCircle);
    shape.SetSizeX(1.0f);
    shape.SetSizeY(0.5f);
    shape.Evaluate(oscillator, result);
    EXPECT_NEAR(0.0f, result.GetX(), 1e-6);
    // A circle at the start of its cycle gives (0, 0.5), with y scaled by size y.
    EXPECT_NEAR(0.5f, result.GetY(), 1e-6);

    shape.SetSpeed(-2.0f);
    // A negative speed is stored as 0.
    EXPECT_EQ(0.0f, shape.GetSpeed());
    EXPECT_EQ("0|0|1|0.5|0", shape.GetText());
    CShape read;
    EXPECT_TRUE(read.FromText(shape.GetText()));
    EXPECT_EQ(shape, read);
    // A text that fails to read leaves the shape unchanged.
    EXPECT_FALSE(read.FromText("0|x|1|1|0"));
    EXPECT_EQ(shape, read);

    TiXmlElement element("argument");
    shape.WriteXml(&element);
    CShape fromXml;
    EXPECT_TRUE(fromXml.ReadXml(&element));
    EXPECT_EQ(shape, fromXml);
    EXPECT_EQ(saSquare, ParseShapeAlgorithm("square"));
    // An unknown name parses as saNone, and algorithm 5 has no name.
    EXPECT_EQ(saNone, ParseShapeAlgorithm("spiral"));
    EXPECT_EQ("", GetShapeAlgorithmName(5));
}
