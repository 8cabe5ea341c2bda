#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <string>

// The options window of the real program driven with the mouse on a
// virtual display; coordinates come from the skin's geometry table and the
// window's own layout (tabs down the right edge of the central display).
namespace
{
const std::string kArtNetOff =
    CBlackBox::OptionsXml("<enable_artnet>off</enable_artnet><check_updates>off</check_updates>"
                          "<check_data>off</check_data><tab_options>1</tab_options>");

const std::string kDimmerShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"Front\" "
    "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n</show>\n";

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// The right menu's entry of the options window at XGA (its sixth zone).
void OptionsEntry(int& x, int& y)
{
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box zone = SkinGeometry::kMenuRightZonesXga[5];
    x = display.x + SkinGeometry::kMenuRightAtXga.x + zone.x + zone.width / 2;
    y = display.y + SkinGeometry::kMenuRightAtXga.y + zone.y + zone.height / 2;
}

bool IsGrey(const CRgba& colour)
{
    return colour.GetRed() > 60 && colour.GetRed() == colour.GetGreen() &&
           colour.GetGreen() == colour.GetBlue();
}

} // namespace

TEST(OptionsBlackBox, TickingEnableArtNetStartsArtDmxAndIsSaved)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOff).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    // The hardware page (the stored tab): its caption bar stands at the
    // content's left edge, grey, once the window is shown.
    const int captionX = content.x + 20;
    const int captionY = content.y + content.height / 2 + 60;
    int x = 0;
    int y = 0;
    OptionsEntry(x, y);
    // The main screen is up once the status view shows Front's tile (grey,
    // at the content's corner). The entry toggles its window, so it is
    // pressed once.
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            return CBlackBox::ShowsColour(box.Screenshot("status"), content.x, content.y, 90, 70,
                                          CRgba(128, 128, 128, 255));
        },
        30000))
        << "the status view never showed";
    const auto isShown = [&]()
    { return IsGrey(CRgba(box.Screenshot("options").GetPixel(captionX, captionY))); };
    ASSERT_TRUE(box.Click(x, y));
    ASSERT_TRUE(CBlackBox::WaitFor(isShown, 30000)) << "the options window never showed";
    // No Art-Net yet.
    EXPECT_FALSE(box.WaitForLevels([](const uint8_t*) { return true; }, 1500));
    // "Enable Art-Net": the box in line with the entries, under the two
    // version entries (40 high, 8 apart, then 12).
    const int pageWidth = content.width - 100 - 4;
    const int caption = pageWidth < 800 ? 40 : 50;
    const int boxX = content.x + caption + 4 + 150 + 20;
    const int boxY = content.y + 100 + 20;
    // The tick is a light cross through the box's middle. The press waits
    // until the page has its settings from the engine (it stands still),
    // and comes once: a second one would untick it.
    const auto isTicked = [&]()
    {
        const CRgba middle(box.Screenshot("artnet-box").GetPixel(boxX, boxY));
        return middle.GetRed() > 128 && middle.GetGreen() > 128 && middle.GetBlue() > 128;
    };
    box.WaitUntilReady();
    ASSERT_FALSE(isTicked()) << "Enable Art-Net shows ticked before the press";
    ASSERT_TRUE(box.Click(boxX, boxY));
    ASSERT_TRUE(CBlackBox::WaitFor(isTicked, 20000)) << "Enable Art-Net never showed ticked";
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t*) { return true; }, 10000)) << "no ArtDmx after ticking";
    box.Screenshot("artnet-ticked");
    ASSERT_TRUE(box.Stop());
    std::ifstream in((box.DataFolder() / "options.xml").string());
    const std::string options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, options.find("<enable_artnet>on</enable_artnet>"));
}
