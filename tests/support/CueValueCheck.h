/*
 * Checks that one value of the cue engine matches an expected one within the tolerance of its
 * type, as a gtest assertion whose failure message shows both values.
 */
#pragma once

#include "engine/core/Value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Compares two values of the cue engine with the tolerance their arithmetic
// needs: floats and coordinates to 1e-4, colours to one step of 65535.
inline ::testing::AssertionResult ValuesNear(const CValue& expected, const CValue& actual)
{
    // Types are compared first, so a float is never accepted against a coordinate of the same
    // number, and the message names both type codes.
    if (expected.GetType() != actual.GetType())
    {
        return ::testing::AssertionFailure()
               << "type " << actual.GetType() << ", expected " << expected.GetType();
    }
    switch (expected.GetType())
    {
    case vtFloat:
        // The difference is taken as an absolute value, so the check is symmetric: 0.5 against
        // 0.50005 passes, while 0.5 against 0.5002 fails.
        if (std::abs(expected.GetFloat() - actual.GetFloat()) > 1e-4f)
        {
            return ::testing::AssertionFailure() << actual.GetFloat() << ", expected " << expected.GetFloat();
        }
        return ::testing::AssertionSuccess();
    case vtCoordinate:
    {
        const CCoordinate a = expected.GetCoordinate();
        const CCoordinate b = actual.GetCoordinate();
        // Each axis is checked on its own rather than by distance, so 0.00008 off on both X and Y
        // still passes.
        if (std::abs(a.GetX() - b.GetX()) > 1e-4f || std::abs(a.GetY() - b.GetY()) > 1e-4f)
        {
            return ::testing::AssertionFailure()
                   << b.GetX() << ":" << b.GetY() << ", expected " << a.GetX() << ":" << a.GetY();
        }
        return ::testing::AssertionSuccess();
    }
    case vtColour:
        for (int channel = 0; channel < CColour16::kChannels; ++channel)
        {
            const int a = expected.GetColour().GetChannel(channel);
            const int b = actual.GetColour().GetChannel(channel);
            // One step is allowed per channel: 32768 against 32769 passes, while 32770 fails and
            // names the first channel that is off.
            if (std::abs(a - b) > 1)
            {
                return ::testing::AssertionFailure()
                       << "channel " << channel << " " << b << ", expected " << a;
            }
        }
        return ::testing::AssertionSuccess();
    default:
        // All other types need exact equality, and the message quotes their display text.
        if (expected != actual)
        {
            return ::testing::AssertionFailure() << "\"" << actual.GetDisplayText() << "\", expected \""
                                                 << expected.GetDisplayText() << "\"";
        }
        return ::testing::AssertionSuccess();
    }
}
