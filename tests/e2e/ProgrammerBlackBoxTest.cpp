#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The real program's programmer screen driven with the mouse on a virtual
// display: a fixture selected by touch on the status view, its dimmer and
// position set on the programmer pages, the DMX watched over Art-Net.
namespace
{
const std::string kArtNetOn = CBlackBox::ArtNetOptionsXml();

// One generic moving-head wash at 1:1: pan 127, pan fine 255, tilt 127, tilt
// fine 255, speed 0, dimmer 0, shutter 8 (open) at rest.
const std::string kWashShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Wash\" mode=\"Standard\" label=\"Wash01\" "
    "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n</show>\n";

const std::string kWashUpShow = CBlackBox::WashUpShowXml();

// Fader 1 of the XGA main screen: its knob at rest and the top of its track.
const int kFaderX = 160;
const int kFaderRestY = 673;
const int kFaderTopY = 530;

const CRgba kSelectedTile(64, 64, 255, 255);
const CRgba kUnselectedTile(128, 128, 128, 255);

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// How many pixels of the rectangle differ between two screenshots.
int Differing(const CKelmarImage& a, const CKelmarImage& b, int x, int y, int width, int height)
{
    int count = 0;
    for (int py = y; py < y + height; ++py)
    {
        for (int px = x; px < x + width; ++px)
        {
            if (px < static_cast<int>(a.GetWidth()) && py < static_cast<int>(a.GetHeight()) &&
                px < static_cast<int>(b.GetWidth()) && py < static_cast<int>(b.GetHeight()) &&
                CRgba(a.GetPixel(px, py)) != CRgba(b.GetPixel(px, py)))
            {
                ++count;
            }
        }
    }
    return count;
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
        [&]()
        { return CBlackBox::ShowsColour(box.Screenshot("status"), tileX, tileY, 90, 70, kUnselectedTile); },
        30000))
        << "the wash's tile never showed";
    ASSERT_TRUE(box.Click(tileX + 46, tileY + 8));
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]()
        { return CBlackBox::ShowsColour(box.Screenshot("selected"), tileX, tileY, 90, 70, kSelectedTile); },
        20000))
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
    box.WaitUntilReady();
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

TEST(ProgrammerBlackBox, ARecordOnARunningListFromThePlayViewAsksHowAndReturnInserts)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kWashUpShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[6] == 8; }, 30000))
        << "the wash never rested";
    // Something in the programmer: the wash, selected by touch, at half.
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() {
            return CBlackBox::ShowsColour(box.Screenshot("status"), content.x, content.y, 90, 70,
                                          kUnselectedTile);
        },
        30000));
    ASSERT_TRUE(box.Click(content.x + 46, content.y + 8));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() {
            return CBlackBox::ShowsColour(box.Screenshot("selected"), content.x, content.y, 90, 70,
                                          kSelectedTile);
        },
        20000));
    const SkinGeometry::Box strip = SkinGeometry::ProgrammerBox(Xga());
    ASSERT_TRUE(box.Click(strip.x + 4 + 84 + 20, strip.y + 2 + 47));
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[5] == 255; }, 20000));
    // Fader 1 up and its go: the list runs on its first cue.
    ASSERT_TRUE(box.Drag(kFaderX, kFaderRestY, kFaderX, kFaderTopY));
    ASSERT_TRUE(box.Key("1"));
    // The play view: the right menu's fifth zone.
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box play = SkinGeometry::kMenuRightZonesXga[4];
    ASSERT_TRUE(box.Click(display.x + SkinGeometry::kMenuRightAtXga.x + play.x + play.width / 2,
                          display.y + SkinGeometry::kMenuRightAtXga.y + play.y + play.height / 2));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() {
            return !CBlackBox::ShowsColour(box.Screenshot("play-view"), content.x, content.y, 90, 70,
                                           kSelectedTile);
        },
        20000))
        << "the play view never replaced the status view";
    box.WaitUntilReady();
    const CKelmarImage before = box.Screenshot("before-record");
    // Record mode, then the go of fader 1: the engine asks how to record, and
    // the question shows over the play view (the caption bar on the left of
    // the centred dialog).
    // "RECORD" on the right of the XGA screen, then the go button above
    // fader 1.
    ASSERT_TRUE(box.Click(987, 306));
    ASSERT_TRUE(box.Click(kFaderX, 480));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differing(before, box.Screenshot("record-method"), 340, 300, 40, 180) > 3000; },
        20000))
        << "no record-method question showed over the play view";
    ASSERT_TRUE(box.Key("Return"));
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differing(before, box.Screenshot("answered"), 340, 300, 40, 180) < 500; }, 20000))
        << "the question stayed";
    ASSERT_TRUE(box.Stop());
    std::ifstream in((box.DataFolder() / "show01.xml").string(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t cues = 0;
    for (size_t at = saved.find("<cue "); at != std::string::npos; at = saved.find("<cue ", at + 1))
    {
        ++cues;
    }
    EXPECT_EQ(3u, cues) << saved;
}
