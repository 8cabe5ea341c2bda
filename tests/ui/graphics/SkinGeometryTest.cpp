/*
 * Checks the fixed skin layout figures against one another: the boxes each screen layout derives,
 * the menu faces with their zones and lit pictures, the readout backgrounds with their digits, and
 * the keyboard backdrops with the key map. Two local helpers test boxes for overlap and
 * containment, and a third formats a box for failure messages. The last test looks up keys in the
 * keyboard map by character code and checks where they are placed in both keyboard sizes.
 */
#include "ui/graphics/KeyboardKeyMap.h"
#include "ui/graphics/SkinGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

// The geometry table the skin is drawn from: the main screen's areas must not
// cover the central windows, and every picture must hold what the screens
// put on it.
namespace
{
using namespace SkinGeometry;

// Edges are compared strictly, so boxes that only touch do not overlap. For a {0,0,10,10} and b
// {10,0,5,5}, the test 10 < 0 + 10 fails, which gives false.
bool Overlap(const Box& a, const Box& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Containment is inclusive, so a box equal to its outer box counts as inside.
bool Inside(const Box& inner, const Box& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string Describe(const Box& box)
{
    return "(" + std::to_string(box.x) + ", " + std::to_string(box.y) + ") " + std::to_string(box.width) +
           "x" + std::to_string(box.height);
}
} // namespace

// Runs over every layout in the table, with the layout's index attached to each failure.
TEST(SkinGeometry, TheDisplaysContentStaysClearOfTheOtherAreas)
{
    for (const Layout& layout : kLayouts)
    {
        SCOPED_TRACE("index " + std::to_string(layout.index));
        // The screen box starts at the origin, so Inside against it also rules out negative
        // coordinates.
        const Box screen{0, 0, layout.screen.width, layout.screen.height};
        const Box content = ContentBox(layout);
        EXPECT_TRUE(Inside(DisplayBox(layout), screen)) << Describe(DisplayBox(layout));
        EXPECT_TRUE(Inside(content, DisplayBox(layout))) << Describe(content);
        for (const Box& area : {LiveBox(layout), ProgrammerBox(layout), MasterBox(layout)})
        {
            EXPECT_FALSE(Overlap(content, area)) << Describe(content) << " and " << Describe(area);
            EXPECT_TRUE(Inside(area, screen)) << Describe(area);
        }
        // The extra area is checked only in layouts that show it.
        if (layout.extraShown)
        {
            EXPECT_FALSE(Overlap(content, ExtraBox(layout))) << Describe(ExtraBox(layout));
        }
        // The live faders and the programmer stand side by side below the display.
        EXPECT_FALSE(Overlap(LiveBox(layout), ProgrammerBox(layout)));
        EXPECT_FALSE(Overlap(MasterBox(layout), DisplayBox(layout)));
        EXPECT_LE(DisplayBox(layout).y + DisplayBox(layout).height, LiveBox(layout).y);
        // The mode buttons' column right of the display.
        const int column = layout.screen.width - 12 - layout.modeButton.width;
        EXPECT_GE(column, DisplayBox(layout).x + DisplayBox(layout).width);
    }
}

TEST(SkinGeometry, TheXgaLayoutStartsFromItsFigures)
{
    // The index check guards against reordering the table, since the figures below belong to XGA.
    const Layout& xga = kLayouts[1];
    ASSERT_EQ(kXga, xga.index);
    EXPECT_EQ(77, DisplayBox(xga).x);
    EXPECT_EQ(128, DisplayBox(xga).y);
    EXPECT_EQ(454, LiveBox(xga).y);
    EXPECT_EQ(454, ProgrammerBox(xga).y);
    // The background's proportions must be exactly 16 to 10. The XGA+ background, 1152 by 720, has
    // the same ratio.
    EXPECT_EQ(1.6, static_cast<double>(kBackgroundXga.width) / kBackgroundXga.height);
    // XGA+ shows the XGA pictures enlarged by 1.1125.
    const Layout& plus = kLayouts[2];
    // XGA+ has no width of its own for the live area; it is the XGA figure put through Enlarged.
    EXPECT_EQ(Enlarged(kLiveXga).width, plus.live.width);
    EXPECT_EQ(629, plus.live.width);
    EXPECT_EQ(80, plus.master.width);
    EXPECT_EQ(1152, kBackgroundXgaPlus.width);
    EXPECT_EQ(720, kBackgroundXgaPlus.height);
}

TEST(SkinGeometry, MenuFacesHoldEveryZoneAndLitPicture)
{
    // One row per menu face. It holds the first count zones, and a position in lit for each zone
    // where that menu's single lit picture size is drawn.
    struct Menu
    {
        const char* name;
        Size face;
        const Box* zones;
        int count;
        const Point* lit;
        Size litSize;
    };
    // The WSVGA right menu reuses the XGA face and lit pictures but has zones of its own.
    const Menu menus[] = {
        {"left", kMenuLeft, kMenuLeftZones, 5, kMenuLeftLitAt, kMenuLeftLit},
        {"left xga", kMenuLeftXga, kMenuLeftZonesXga, 6, kMenuLeftLitAtXga, kMenuLeftLitXga},
        {"right", kMenuRight, kMenuRightZones, 5, kMenuRightLitAt, kMenuRightLit},
        {"right xga", kMenuRightXga, kMenuRightZonesXga, 6, kMenuRightLitAtXga, kMenuRightLitXga},
        {"right wsvga", kMenuRightXga, kMenuRightZonesWsvga, 6, kMenuRightLitAtXga, kMenuRightLitXga},
        {"top xga", kMenuTopXga, kMenuTopZonesXga, 2, kMenuTopLitAtXga, kMenuTopLitXga},
    };
    for (const Menu& menu : menus)
    {
        const Box face{0, 0, menu.face.width, menu.face.height};
        // Zone i and the lit picture at lit[i] must both fit inside the face. Failures report them
        // counting from 1.
        for (int i = 0; i < menu.count; ++i)
        {
            EXPECT_TRUE(Inside(menu.zones[i], face)) << menu.name << " zone " << i + 1;
            const Box lit{menu.lit[i].x, menu.lit[i].y, menu.litSize.width, menu.litSize.height};
            EXPECT_TRUE(Inside(lit, face)) << menu.name << " lit " << i + 1;
        }
    }
    // The XGA+ zones fit the enlarged XGA faces.
    for (int i = 0; i < 6; ++i)
    {
        // The six XGA+ zones of each side menu are measured against the XGA face enlarged in both
        // directions.
        EXPECT_TRUE(Inside(kMenuLeftZonesXgaPlus[i],
                           Box{0, 0, Enlarged(kMenuLeftXga.width), Enlarged(kMenuLeftXga.height)}));
        EXPECT_TRUE(Inside(kMenuRightZonesXgaPlus[i],
                           Box{0, 0, Enlarged(kMenuRightXga.width), Enlarged(kMenuRightXga.height)}));
    }
    // The large top menu: its power zone, and the options zone as far as the
    // menu reaches (its zone is wider than the picture by design).
    EXPECT_TRUE(
        Inside(Box{kMenuTopLitAt[0].x, kMenuTopLitAt[0].y, kMenuTopPowerLit.width, kMenuTopPowerLit.height},
               Box{0, 0, kMenuTop.width, kMenuTop.height}));
    // Only the lit picture of the options zone is held inside the menu; the zone itself is left
    // unchecked.
    EXPECT_TRUE(Inside(
        Box{kMenuTopLitAt[1].x, kMenuTopLitAt[1].y, kMenuTopOptionsLit.width, kMenuTopOptionsLit.height},
        Box{0, 0, kMenuTop.width, kMenuTop.height}));
    // The menus and the status picture stay on the display, beside its content.
    EXPECT_LE(kMenuLeftAtXga.x + kMenuLeftXga.width, kDisplayContentXga.x);
    // Placements on the display: side menus left and right of the content, the top menu and status
    // picture above it, and everything within the display's width or height.
    EXPECT_GE(kMenuRightAtXga.x, kDisplayContentXga.x + kDisplayContentXga.width);
    EXPECT_LE(kMenuRightAtXga.x + kMenuRightXga.width, kDisplayXga.width);
    EXPECT_LE(kMenuTopAtXga.y + kMenuTopXga.height, kDisplayContentXga.y);
    EXPECT_LE(kMenuStatusAtXga.y + kMenuStatusXga.height, kDisplayContentXga.y);
    EXPECT_LE(kMenuLeftAt.x + kMenuLeft.width, kDisplayContent.x);
    EXPECT_LE(kMenuRightAt.x + kMenuRight.width, kDisplay.width);
    EXPECT_LE(kMenuTopAt.y + kMenuTop.height, kDisplayContent.y);
    EXPECT_LE(kMenuRightAtWsvga.y + kMenuRightXga.height, kDisplayWsvga.height);
    // Each of the three status lights is a kLed-sized box that must lie inside the status picture,
    // in both sizes.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Inside(Box{kStatusLedsXga[i].x, kStatusLedsXga[i].y, kLed.width, kLed.height},
                           Box{0, 0, kMenuStatusXga.width, kMenuStatusXga.height}));
        EXPECT_TRUE(Inside(Box{kStatusLeds[i].x, kStatusLeds[i].y, kLed.width, kLed.height},
                           Box{0, 0, kMenuStatus.width, kMenuStatus.height}));
    }
}

TEST(SkinGeometry, ReadoutBackgroundsFitTheirDigits)
{
    // The digit box must fit within the segment background, in both the normal and XGA sizes.
    EXPECT_TRUE(Inside(kSegmentDigitBox, Box{0, 0, kSegmentBackground.width, kSegmentBackground.height}));
    EXPECT_TRUE(
        Inside(kSegmentDigitBoxXga, Box{0, 0, kSegmentBackgroundXga.width, kSegmentBackgroundXga.height}));
    // The digits are drawn at the largest place they take.
    EXPECT_EQ(kSegmentDigitBox.width, kSegmentDigit.width);
    EXPECT_EQ(kSegmentDigitBox.height, kSegmentDigit.height);
    // Each readout's area, where its digits start, the digit and dot sizes, the gap between dots
    // and the size of the source indicator. The loop checks the normal and XGA readouts alike.
    struct Readout
    {
        Size area;
        Point origin;
        Size digit;
        Size dot;
        int gap;
        Size source;
    };
    for (const Readout& beat :
         {Readout{kBeatArea, kBeatDigitOrigin, kBeatDigit, kBeatDot, kBeatDotGap, kBeatSource},
          Readout{kBeatAreaXga, kBeatDigitOriginXga, kBeatDigitXga, kBeatDotXga, kBeatDotGapXga,
                  kBeatSourceXga}})
    {
        // Three digits sit side by side, then 2 pixels, then four dots with three gaps between
        // them. For example, origin 4, digit 10, dot 3 and gap 2 give 34, then 34 + 2 + 12 + 6 =
        // 54.
        const int digitsRight = beat.origin.x + 3 * beat.digit.width;
        const int dotsRight = digitsRight + 2 + 4 * beat.dot.width + 3 * beat.gap;
        EXPECT_LE(beat.origin.y + beat.digit.height, beat.area.height);
        // The source indicator sits right of the dots, at the digits' height.
        EXPECT_LE(dotsRight, beat.area.width - 3 - beat.source.width);
        EXPECT_LE(beat.origin.y + beat.source.height, beat.area.height);
    }
    for (const auto& clock :
         {std::make_tuple(kClock, kClockDigitOrigin, kClockDigit, kClockColon),
          std::make_tuple(kClockXga, kClockDigitOriginXga, kClockDigitXga, kClockColonXga)})
    {
        const Size area = std::get<0>(clock);
        const Point origin = std::get<1>(clock);
        const Size digit = std::get<2>(clock);
        // Hour tens, 1 pixel, hour units, colon, minute tens, minute units and
        // am/pm 1 pixel apart.
        const int right = origin.x + 5 * digit.width + std::get<3>(clock).width + 3;
        // The digits, colon and spacing must end within the clock picture, and the digits must fit
        // its height.
        EXPECT_LE(right, area.width);
        EXPECT_LE(origin.y + digit.height, area.height);
    }
}

TEST(SkinGeometry, TheKeyboardsBackdropReachesBelowTheLowestKey)
{
    // Collects the lowest bottom edge and the furthest right edge over all keys, separately for
    // the large and the XGA keyboard.
    int largeBottom = 0;
    int xgaBottom = 0;
    int largeRight = 0;
    int xgaRight = 0;
    for (const KeyboardKeyMap::Key& key : KeyboardKeyMap::kKeys)
    {
        const KeyboardKeyMap::KeyRect large = KeyboardKeyMap::GetKeyRect(key, true);
        const KeyboardKeyMap::KeyRect xga = KeyboardKeyMap::GetKeyRect(key, false);
        largeBottom = std::max(largeBottom, large.y + large.height);
        xgaBottom = std::max(xgaBottom, xga.y + xga.height);
        largeRight = std::max(largeRight, large.x + large.width);
        xgaRight = std::max(xgaRight, xga.x + xga.width);
    }
    EXPECT_EQ(339, largeBottom);
    EXPECT_EQ(270, xgaBottom);
    // The 0.93 factor truncates, so the lowest key must end above the last 7% of the backdrop's
    // height. The shipped-picture test reads an opaque pixel in that strip.
    EXPECT_GT(static_cast<int>(kKeyboard.height * 0.93), largeBottom);
    EXPECT_GT(static_cast<int>(kKeyboardXga.height * 0.93), xgaBottom);
    // The right edge of every key must stay inside the backdrop's width.
    EXPECT_LT(largeRight, kKeyboard.width);
    EXPECT_LT(xgaRight, kKeyboardXga.width);
    // The large keyboard fits every screen that uses it, the XGA one XGA.
    EXPECT_LE(kKeyboard.width, 1024);
    EXPECT_LE(kKeyboardXga.width, 1024);
}

TEST(KeyboardKeyMap, KeysAreFoundByTheirCodesAndShiftedCharacters)
{
    // Per character code, the expected x on the large keyboard and y on the XGA one. Codes 33 and
    // 49 share one key, so a shifted character finds the key that types it.
    const struct
    {
        int code;
        int largeX;
        int xgaY;
    } cases[] = {{97, 156, 120}, {33, 108, 18},  {49, 108, 18}, {13, 860, 120},
                 {32, 285, 222}, {304, 44, 171}, {124, 907, 70}};
    for (const auto& c : cases)
    {
        const KeyboardKeyMap::Key* key = KeyboardKeyMap::FindKey(c.code);
        ASSERT_NE(nullptr, key) << c.code;
        EXPECT_EQ(c.largeX, KeyboardKeyMap::GetKeyRect(*key, true).x) << c.code;
        EXPECT_EQ(c.xgaY, KeyboardKeyMap::GetKeyRect(*key, false).y) << c.code;
    }
    // Each of these codes must find no key.
    for (int code : {7, 305, 65, 282, 0})
    {
        EXPECT_EQ(nullptr, KeyboardKeyMap::FindKey(code)) << code;
    }
    // Code 27 is looked up without a null check, so the map must hold it. Its key is 62 pixels
    // high on the large keyboard and 48 on the XGA one.
    EXPECT_EQ(62, KeyboardKeyMap::GetKeyRect(*KeyboardKeyMap::FindKey(27), true).height);
    EXPECT_EQ(48, KeyboardKeyMap::GetKeyRect(*KeyboardKeyMap::FindKey(27), false).height);
}
