#include "util/ScreenSizes.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(ScreenSizes, AChosenSizeTheDisplayCannotHoldGivesWayToTheLargestOfferedThatFits)
{
    const uint32_t wsvga = 4;
    const uint32_t xga = 5;
    const uint32_t xgaPlus = 6;
    const uint32_t wxgaTv = 7;
    const uint32_t sxga = 9;
    const uint32_t uxgaWide = 12;
    const uint32_t fullScreen = 13;
    const uint32_t velm = 14;
    const uint32_t none = 15;
    struct SCase
    {
        int width;
        int height;
        uint32_t chosen;
        uint32_t opened;
    };
    const SCase cases[] = {
        // The operator's day: SXGA chosen on an XGA display.
        {1024, 768, sxga, xga},
        {1024, 768, xgaPlus, xga},
        {1024, 768, xga, xga},
        {1024, 768, wsvga, wsvga},
        {1024, 768, velm, xga},
        {1024, 768, wxgaTv, xga},
        // Full screen takes the display's size whatever it is.
        {1024, 768, fullScreen, fullScreen},
        {1024, 600, xga, wsvga},
        {1280, 800, sxga, xga},
        {1366, 768, sxga, xga},
        {1600, 900, sxga, xgaPlus},
        {1920, 1080, uxgaWide, sxga},
        {1280, 1024, sxga, sxga},
        {1920, 1200, uxgaWide, uxgaWide},
        // A display no offered window fits keeps the choice.
        {800, 600, sxga, sxga},
        // A display of unknown size keeps the choice.
        {0, 0, sxga, sxga},
        // No size stays no size.
        {1024, 768, none, none},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.opened, ScreenSizeForDisplay(c.chosen, c.width, c.height))
            << ScreenSizeName(c.chosen) << " on " << c.width << "x" << c.height;
    }
}
