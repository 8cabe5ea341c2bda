#pragma once

// Looking at and driving the patch view of the real program at XGA, for the
// black-box tests: the view fills the central display's content (763 x 265):
// the buttons in a column 100 wide, the grid from x 104 with its title row
// and rows of 35 below it; the class icon sits at the left of the label
// cell. Coordinates below are the content's, from its top left corner.

#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace patchbox
{
const int kRowHeight = 35;
const int kIconX = 126;
const int kFirstRowY = 55;
// The far right of a row, clear of any text: grey when the row is selected.
const int kRowEndX = 424;
// The address column starts at x 252 of the grid's row: "1" ends before 260,
// "50" reaches past it.
const int kAddressX = 252;
const int kAddressSecondDigitX = 260;

inline const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

inline SkinGeometry::Box Content()
{
    return SkinGeometry::ContentBox(Xga());
}

// The pixel at the content point.
inline CRgba Pixel(const CKelmarImage& shot, int x, int y)
{
    const SkinGeometry::Box content = Content();
    return CRgba(shot.GetPixel(content.x + x, content.y + y));
}

inline bool IsBlack(const CRgba& colour)
{
    return colour.GetRed() < 30 && colour.GetGreen() < 30 && colour.GetBlue() < 30;
}

inline bool IsGrey(const CRgba& colour)
{
    return colour.GetRed() > 60 && colour.GetRed() == colour.GetGreen() &&
           colour.GetGreen() == colour.GetBlue();
}

// Text drawn red (an address two fixtures share).
inline bool IsRed(const CRgba& colour)
{
    return colour.GetRed() > 150 && colour.GetGreen() < 90 && colour.GetBlue() < 90;
}

// Whether any pixel of the rectangle (content coordinates) passes the test.
inline bool AnyWithin(const CKelmarImage& shot, int x, int y, int width, int height,
                      const std::function<bool(const CRgba&)>& test)
{
    for (int py = y; py < y + height; ++py)
    {
        for (int px = x; px < x + width; ++px)
        {
            if (test(Pixel(shot, px, py)))
            {
                return true;
            }
        }
    }
    return false;
}

// Row n (from 0) of the patch grid holds a fixture: its class icon shows.
inline bool RowShown(const CKelmarImage& shot, int row)
{
    return !IsBlack(Pixel(shot, kIconX, kFirstRowY + row * kRowHeight));
}
inline bool RowShown(CBlackBox& box, int row, const std::string& name)
{
    return RowShown(box.Screenshot(name), row);
}

// The screen point of a content point.
inline bool ClickContent(CBlackBox& box, int x, int y)
{
    return box.Click(Content().x + x, Content().y + y);
}

// The right menu's patch entry (its first zone), pressed once; then the
// view must show: the show's first fixture, or with an empty show its
// button column. The entry toggles the view, so it is never pressed again.
inline ::testing::AssertionResult OpenPatch(CBlackBox& box, bool emptyShow = false)
{
    if (!box.WaitForLevels([](const uint8_t*) { return true; }, 30000))
    {
        return ::testing::AssertionFailure() << "no ArtDmx: the program never ran its screen";
    }
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box zone = SkinGeometry::kMenuRightZonesXga[0];
    if (!box.Click(display.x + SkinGeometry::kMenuRightAtXga.x + zone.x + zone.width / 2,
                   display.y + SkinGeometry::kMenuRightAtXga.y + zone.y + zone.height / 2))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    const auto shown = [&]()
    {
        const CKelmarImage shot = box.Screenshot("patch");
        // The main screen leaves the content black; the view's buttons are
        // framed in grey.
        return emptyShow ? AnyWithin(shot, 0, 0, 100, 60, [](const CRgba& c) { return !IsBlack(c); })
                         : RowShown(shot, 0);
    };
    if (!CBlackBox::WaitFor(shown, 20000))
    {
        return ::testing::AssertionFailure() << "the patch view never showed";
    }
    return ::testing::AssertionSuccess();
}

// Down selects the first fixture: its row turns grey.
inline ::testing::AssertionResult SelectFirst(CBlackBox& box)
{
    if (!box.Key("Down"))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor([&]() { return IsGrey(Pixel(box.Screenshot("selected"), kRowEndX, kFirstRowY)); },
                            20000))
    {
        return ::testing::AssertionFailure() << "the first fixture was never selected";
    }
    return ::testing::AssertionSuccess();
}

inline std::string ReadData(CBlackBox& box, const std::string& name)
{
    std::ifstream in((box.DataFolder() / name).string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}
} // namespace patchbox
