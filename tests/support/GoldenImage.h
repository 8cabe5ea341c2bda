#pragma once

// Golden pictures: a capture of the screen compared with a PNG in
// tests/data/golden/ on red, green and blue only (the dummy driver's screen
// is 24-bit, Xvfb's 32-bit), each channel within a tolerance, with
// rectangles masked out (a clock, a beat display). On a difference the
// capture and a difference picture go to the test program's folder
// (golden/<name>.actual.png, golden/<name>.diff.png: differing pixels red,
// the rest dimmed) and the message names them. Running the tests with
// TAVRIK_UPDATE_GOLDEN=1 writes every capture as the new golden instead;
// review the pictures before committing them.
//
//   EXPECT_TRUE(MatchesGolden("widget-gallery", ui.Capture()));
//   CGoldenOptions options;
//   options.masks.push_back(CRect(900, 10, 1000, 40)); // the clock (corners)
//   EXPECT_TRUE(MatchesGolden("main-screen", ui.Capture(), options));

#include "util/KelmarImage.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

struct CGoldenOptions
{
    // Largest difference allowed in any of red, green and blue.
    int tolerance = 2;
    // Pixels inside these are not compared.
    std::vector<CRect> masks;
    // How many pixels may differ beyond the tolerance.
    uint32_t allowedPixels = 0;
};

inline boost::filesystem::path GoldenFolder()
{
    return boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tests" / "data" / "golden";
}

// Where the pictures of a failed comparison go: beside the test program.
inline boost::filesystem::path GoldenOutputFolder()
{
    char link[4096] = {0};
    const ssize_t length = readlink("/proc/self/exe", link, sizeof(link) - 1);
    const boost::filesystem::path exe = length > 0 ? boost::filesystem::path(std::string(link, length))
                                                   : boost::filesystem::current_path() / "x";
    return exe.parent_path() / "golden";
}

inline bool GoldenIsMasked(const CGoldenOptions& options, int x, int y)
{
    for (const CRect& mask : options.masks)
    {
        if (mask.Contains(CPoint(x, y)))
        {
            return true;
        }
    }
    return false;
}

inline ::testing::AssertionResult MatchesGolden(const std::string& name, const CKelmarImage& actual,
                                                const CGoldenOptions& options = CGoldenOptions())
{
    const boost::filesystem::path golden = GoldenFolder() / (name + ".png");
    const char* update = std::getenv("TAVRIK_UPDATE_GOLDEN");
    if (update && std::string(update) == "1")
    {
        boost::filesystem::create_directories(golden.parent_path());
        if (!actual.SavePng(golden.string()))
        {
            return ::testing::AssertionFailure() << "could not write " << golden.string();
        }
        return ::testing::AssertionSuccess() << "golden written";
    }
    const boost::filesystem::path out = GoldenOutputFolder();
    boost::filesystem::create_directories(out);
    const std::string actualPath = (out / (name + ".actual.png")).string();
    CKelmarImage expected;
    if (!boost::filesystem::exists(golden) || !expected.LoadFromFile(golden.string()))
    {
        actual.SavePng(actualPath);
        return ::testing::AssertionFailure()
               << "no golden " << golden.string() << "; the capture is in " << actualPath
               << " (TAVRIK_UPDATE_GOLDEN=1 writes it as the golden)";
    }
    if (expected.GetWidth() != actual.GetWidth() || expected.GetHeight() != actual.GetHeight())
    {
        actual.SavePng(actualPath);
        return ::testing::AssertionFailure() << "golden " << name << " is " << expected.GetWidth() << "x"
                                             << expected.GetHeight() << ", the capture " << actual.GetWidth()
                                             << "x" << actual.GetHeight() << " (" << actualPath << ")";
    }
    CKelmarImage diff(actual.GetWidth(), actual.GetHeight());
    uint32_t differing = 0;
    int worst = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < actual.GetHeight(); ++y)
    {
        for (int x = 0; x < actual.GetWidth(); ++x)
        {
            const CRgba a(actual.GetPixel(x, y));
            const CRgba e(expected.GetPixel(x, y));
            int difference = std::abs(a.GetRed() - e.GetRed());
            difference = std::max(difference, std::abs(a.GetGreen() - e.GetGreen()));
            difference = std::max(difference, std::abs(a.GetBlue() - e.GetBlue()));
            const bool masked = GoldenIsMasked(options, x, y);
            if (!masked && difference > options.tolerance)
            {
                ++differing;
                worst = std::max(worst, difference);
                if (firstX < 0)
                {
                    firstX = x;
                    firstY = y;
                }
                diff.SetPixel(x, y, CRgba(255, 0, 0, 255));
            }
            else
            {
                diff.SetPixel(x, y, CRgba(a.GetRed() / 4, a.GetGreen() / 4, a.GetBlue() / 4, 255));
            }
        }
    }
    if (differing <= options.allowedPixels)
    {
        return ::testing::AssertionSuccess();
    }
    const std::string diffPath = (out / (name + ".diff.png")).string();
    actual.SavePng(actualPath);
    diff.SavePng(diffPath);
    return ::testing::AssertionFailure()
           << differing << " pixels of " << name << " differ (at most by " << worst << ", first at " << firstX
           << "," << firstY << "); see " << actualPath << " and " << diffPath;
}
