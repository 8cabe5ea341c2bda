#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <set>
#include <string>

// The real program's main screen driven with the mouse and the keyboard on a
// virtual display; coordinates come from the skin's geometry table.
namespace
{
const std::string kArtNetOn = CBlackBox::ArtNetOptionsXml();

// One generic moving-head wash at 1:1: pan 127, pan fine 255, tilt 127, tilt
// fine 255, speed 0, dimmer 0, shutter 8 (open), cyan 0 at rest.
const std::string kWashShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Wash\" mode=\"Standard\" label=\"Wash\" "
    "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n</show>\n";

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// The centre of the "B.O." button at XGA: centred on the master, its bottom
// 5 pixels above the fader, whose bottom is 4 above the master's.
void BlackoutCentre(int& x, int& y)
{
    const SkinGeometry::Box master = SkinGeometry::MasterBox(Xga());
    const int faderY = master.height - 4 - SkinGeometry::kFaderMasterXga.height;
    const int buttonY = faderY - 5 - SkinGeometry::kButtonXga.height;
    x = master.x + master.width / 2;
    y = master.y + buttonY + SkinGeometry::kButtonXga.height / 2;
}

// The centre of the top menu's power zone at XGA.
void PowerCentre(int& x, int& y)
{
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box zone = SkinGeometry::kMenuTopZonesXga[0];
    x = display.x + SkinGeometry::kMenuTopAtXga.x + zone.x + zone.width / 2;
    // Above the lit image that shows once the panel is up.
    y = display.y + SkinGeometry::kMenuTopAtXga.y + zone.y + 4;
}
} // namespace

TEST(MainScreenBlackBox, BlackoutByMouseClosesTheShutterAndOpensItAgain)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kWashShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    std::vector<uint8_t> levels;
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[6] == 8; }, 30000, &levels))
        << "the wash never stood at rest";
    const std::vector<uint8_t> baseline = {127, 255, 127, 255, 0, 0, 8, 0};
    EXPECT_EQ(baseline, std::vector<uint8_t>(levels.begin(), levels.begin() + 8));
    // The blackout flag lives in the show: wait until the boot view has gone
    // (its brightest pixel no longer shows), so the show is loaded.
    CKelmarImage boot;
    ASSERT_TRUE(boot.LoadFromFile(
        (boost::filesystem::path(TAVRIK_EXE).parent_path() / "skin" / "boot-320.png").string()));
    int bootX = 0;
    int bootY = 0;
    int brightest = -1;
    for (int by = 0; by < boot.GetHeight(); ++by)
    {
        for (int bx = 0; bx < boot.GetWidth(); ++bx)
        {
            const CRgba pixel(boot.GetPixel(bx, by));
            const int sum = pixel.GetRed() + pixel.GetGreen() + pixel.GetBlue();
            if (pixel.GetAlpha() == 255 && sum > brightest)
            {
                brightest = sum;
                bootX = bx;
                bootY = by;
            }
        }
    }
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    const int screenX = content.x + 50 + bootX;
    const int screenY = content.y + 50 + bootY;
    const CRgba lit(boot.GetPixel(bootX, bootY));
    const auto bootShows = [&]()
    {
        const CRgba shown(box.Screenshot("boot").GetPixel(screenX, screenY));
        return shown.GetRed() == lit.GetRed() && shown.GetGreen() == lit.GetGreen() &&
               shown.GetBlue() == lit.GetBlue();
    };
    // First painted (it may have gone already on a fast machine), then gone.
    CBlackBox::WaitFor(bootShows, 5000);
    EXPECT_TRUE(CBlackBox::WaitFor([&]() { return !bootShows(); }, 30000)) << "the boot view never went";
    int x = 0;
    int y = 0;
    BlackoutCentre(x, y);
    ASSERT_TRUE(box.Click(x, y));
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[6] == 0; }, 10000)) << "no blackout";
    box.Screenshot("blackout-on");
    ASSERT_TRUE(box.Click(x, y));
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[6] == 8; }, 10000)) << "blackout stayed";
    ASSERT_TRUE(box.Stop());
}

TEST(MainScreenBlackBox, HoldingPowerTwoSecondsEndsTheProgram)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    // The boot view goes first: wait for the program to run its screen.
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t*) { return true; }, 30000));
    int x = 0;
    int y = 0;
    PowerCentre(x, y);
    ASSERT_TRUE(box.MouseDown(x, y));
    EXPECT_TRUE(box.WaitForOutput("Exited cleanly", 20000)) << box.Stdout();
    box.MouseUp(x, y);
    EXPECT_TRUE(box.Stop());
}

TEST(MainScreenBlackBox, BelowTheMinimumSizeTheMessageShowsAndReturnEndsTheProgram)
{
    CBlackBox box(CBlackBox::Setup().Screen(1000, 700).Options(
        CBlackBox::OptionsXml("<screen_size>FULL-SCREEN</screen_size><check_updates>off</"
                              "check_updates><check_data>off</check_data>")));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    // The message box (650 x 200) stands centred over the dimmed screen:
    // its caption bar, its lines and its button make it anything but plain.
    const int left = 1001 / 2 - 650 / 2;
    const int top = 701 / 2 - 200 / 2;
    CKelmarImage shot;
    const bool shown = CBlackBox::WaitFor(
        [&]()
        {
            shot = box.Screenshot("minimum-size");
            std::set<uint32_t> colours;
            for (int y = top + 50; y < top + 130; y += 2)
            {
                for (int x = left + 75; x < left + 575; x += 2)
                {
                    colours.insert(shot.GetPixel(x, y) & 0xFFFFFF);
                }
            }
            // Text on the lines: more than a few shades.
            return colours.size() > 4;
        },
        20000);
    EXPECT_TRUE(shown) << "no message box on the screen";
    ASSERT_TRUE(box.Key("Return"));
    EXPECT_TRUE(box.WaitForOutput("Exited cleanly", 20000)) << box.Stdout();
    EXPECT_TRUE(box.Stop());
}
