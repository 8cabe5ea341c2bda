#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The real program's programmer screen driven with the mouse on a virtual
// display: a fixture selected by touch on the status view, its dimmer and
// position set on the programmer pages, the DMX watched over Art-Net.
namespace
{
const std::string kArtNetOn =
    CBlackBox::OptionsXml("<enable_artnet>on</enable_artnet><check_updates>off</check_updates>"
                          "<check_data>off</check_data>");

// One generic moving-head wash at 1:1: pan 127, pan fine 255, tilt 127, tilt
// fine 255, speed 0, dimmer 0, shutter 8 (open) at rest.
const std::string kWashShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Wash\" mode=\"Standard\" label=\"Wash01\" "
    "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n</show>\n";

const CRgba kSelectedTile(64, 64, 255, 255);
const CRgba kUnselectedTile(128, 128, 128, 255);

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// Whether the screenshot shows the colour anywhere in the rectangle.
bool Shows(const CKelmarImage& shot, int x, int y, int width, int height, const CRgba& colour)
{
    for (int py = y; py < y + height && py < static_cast<int>(shot.GetHeight()); ++py)
    {
        for (int px = x; px < x + width && px < static_cast<int>(shot.GetWidth()); ++px)
        {
            const CRgba pixel(shot.GetPixel(px, py));
            if (pixel.GetRed() == colour.GetRed() && pixel.GetGreen() == colour.GetGreen() &&
                pixel.GetBlue() == colour.GetBlue())
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace

TEST(ProgrammerBlackBox, ATouchedWashFollowsTheDimmerAndThePad)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kWashShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[6] == 8; }, 30000))
        << "the wash never rested";

    // The status view fills the display's content at start; its first tile
    // sits at the content's corner, 92 x 72 at XGA.
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    const int tileX = content.x;
    const int tileY = content.y;
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Shows(box.Screenshot("status"), tileX, tileY, 90, 70, kUnselectedTile); }, 30000))
        << "the wash's tile never showed";
    ASSERT_TRUE(box.Click(tileX + 46, tileY + 8));
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]() { return Shows(box.Screenshot("selected"), tileX, tileY, 90, 70, kSelectedTile); }, 20000))
        << "the tile did not turn blue";

    // The programmer view fills the strip's inner rectangle (446 x 306 at
    // XGA): a column of nine 34-pixel buttons, then the page from x 84.
    const SkinGeometry::Box strip = SkinGeometry::ProgrammerBox(Xga());
    const int viewX = strip.x + 4;
    const int viewY = strip.y + 2;
    // The top of "DIMM", above its track: full.
    const int dimmX = viewX + 84 + 20;
    const int dimmY = viewY + 47;
    ASSERT_TRUE(box.Click(dimmX, dimmY));
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[5] == 255; }, 20000)) << "dimmer not full";
    ASSERT_TRUE(box.Click(dimmX, dimmY, 3));
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[5] == 0; }, 20000)) << "dimmer not out";

    // "Position", then a drag on the pad once the page shows it.
    const CKelmarImage before = box.Screenshot("beam");
    ASSERT_TRUE(box.Click(viewX + 40, viewY + 34 + 17));
    const int padX = viewX + 84 + 120;
    const int padY = viewY + 150;
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = box.Screenshot("position");
            return CRgba(shot.GetPixel(dimmX, viewY + 150)) != CRgba(before.GetPixel(dimmX, viewY + 150)) ||
                   CRgba(shot.GetPixel(padX, viewY + 20)) != CRgba(before.GetPixel(padX, viewY + 20));
        },
        20000))
        << "the Position page never showed";
    ASSERT_TRUE(box.Drag(padX, padY, padX + 40, padY - 30));
    EXPECT_TRUE(box.WaitForLevels(
        [](const uint8_t* l) { return l[0] != 127 || l[1] != 255 || l[2] != 127 || l[3] != 255; }, 20000))
        << "pan and tilt did not move";
    box.Screenshot("moved");
    ASSERT_TRUE(box.Stop());
}
