#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <string>

// A chase made with the cue-list wizard of the real program, by touch, and
// found in the show saved at the end.
namespace
{
const std::string kArtNetOn = CBlackBox::ArtNetOptionsXml();

const std::string kTwoDimmers = CBlackBox::TwoDimmersShowXml();

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// Whether any pixel of the box differs between the two pictures.
bool Differs(const CKelmarImage& before, const CKelmarImage& after, int x, int y, int width, int height)
{
    if (before.GetWidth() != after.GetWidth() || before.GetHeight() != after.GetHeight())
    {
        return true;
    }
    for (int py = y; py < y + height && py < after.GetHeight(); ++py)
    {
        for (int px = x; px < x + width && px < after.GetWidth(); ++px)
        {
            if (before.GetPixel(px, py) != after.GetPixel(px, py))
            {
                return true;
            }
        }
    }
    return false;
}

// The views fill the display's content box (763 x 265 at XGA); the wizard
// fills the cue list manager. Places below are in the content box.
struct SContent
{
    SkinGeometry::Box box = SkinGeometry::ContentBox(Xga());
    int X(int x) const { return box.x + x; }
    int Y(int y) const { return box.y + y; }
};
} // namespace

TEST(CueListWizardBlackBox, AChaseOverTwoDimmersIsSavedWithTwoCues)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kTwoDimmers));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    // Channel 1 at rest: the show is loaded and the screen runs.
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[0] == 0 && l[1] == 0; }, 30000));
    const SContent c;
    const int width = c.box.width;
    const int height = c.box.height;
    // The cue list manager: the right menu's fourth zone, pressed once.
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box zone = SkinGeometry::kMenuRightZonesXga[3];
    // "Wizard", the fifth of six buttons down the view's right edge.
    const int wizardX = c.X(width - 50);
    const int wizardY = c.Y((height - 20) * 9 / 12 + 16);
    box.WaitUntilReady();
    CKelmarImage before = box.Screenshot("before-manager");
    ASSERT_TRUE(box.Click(display.x + SkinGeometry::kMenuRightAtXga.x + zone.x + zone.width / 2,
                          display.y + SkinGeometry::kMenuRightAtXga.y + zone.y + zone.height / 2));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differs(before, box.Screenshot("manager"), wizardX - 20, wizardY - 10, 40, 20); },
        30000))
        << "the cue list manager never showed";
    // The wizard's start page: "Chase" in the middle.
    box.WaitUntilReady();
    before = box.Screenshot("before-wizard");
    ASSERT_TRUE(box.Click(wizardX, wizardY));
    const int chaseX = c.X(width / 2);
    const int chaseY = c.Y(height / 2 - 32);
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differs(before, box.Screenshot("wizard"), chaseX - 60, chaseY - 20, 120, 40); },
        30000))
        << "the wizard never opened";
    // "Chase" over an empty selection: both dimmers are picked in the
    // fixture grid (a quarter of the view wide, right of the caption bar).
    box.WaitUntilReady();
    before = box.Screenshot("before-chase");
    ASSERT_TRUE(box.Click(chaseX, chaseY));
    const int fixturesX = c.X(54);
    const int rowWidth = width / 4 - 50;
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differs(before, box.Screenshot("chase-page"), fixturesX, c.Y(72), rowWidth, 30); },
        30000))
        << "the fixtures never showed";
    box.WaitUntilReady();
    before = box.Screenshot("before-pick");
    ASSERT_TRUE(box.Drag(fixturesX + 60, c.Y(52), fixturesX + 60, c.Y(87)));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differs(before, box.Screenshot("picked"), fixturesX, c.Y(72), rowWidth, 30); }, 30000))
        << "the second dimmer was never selected";
    // Insert works the selection ">>": both become members.
    const int membersX = c.X(2 * (width / 4) + 54 + 8 + 64);
    box.WaitUntilReady();
    before = box.Screenshot("before-members");
    ASSERT_TRUE(box.Key("Insert"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differs(before, box.Screenshot("members"), membersX, c.Y(72), 80, 30); }, 30000))
        << "the members never showed";
    // "Next": the parameters, Dimmer and Forward (the settings' defaults,
    // pressed all the same), then "Finish".
    box.WaitUntilReady();
    before = box.Screenshot("before-parameters");
    ASSERT_TRUE(box.Key("Return"));
    const int valuesX = c.X(54 + width / 4 + 8);
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differs(before, box.Screenshot("parameters"), valuesX, c.Y(0), 120, 130); }, 30000))
        << "the parameters page never showed";
    ASSERT_TRUE(box.Click(fixturesX + 60, c.Y(52)));
    ASSERT_TRUE(box.Click(c.X(width - 104 - width / 4 + 60), c.Y(52)));
    box.WaitUntilReady();
    before = box.Screenshot("before-finish");
    ASSERT_TRUE(box.Key("Return"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return Differs(before, box.Screenshot("closing"), c.X(0), c.Y(40), 200, 30); }, 30000))
        << "the wizard never closed";
    // The manager again: its first row filled (unlike its fourth) once the
    // engine has made the list.
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = box.Screenshot("finished");
            for (int y = 0; y < 30; ++y)
            {
                for (int x = 0; x < 100; ++x)
                {
                    if (shot.GetPixel(c.X(8 + x), c.Y(38 + y)) != shot.GetPixel(c.X(8 + x), c.Y(143 + y)))
                    {
                        return true;
                    }
                }
            }
            return false;
        },
        30000))
        << "the manager never showed the new list";
    ASSERT_TRUE(box.Stop());
    std::ifstream in((box.DataFolder() / "show01.xml").string(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t list = saved.find("<cuelist label=\"Chase");
    ASSERT_NE(std::string::npos, list) << saved;
    const std::string chase = saved.substr(list, saved.find("</cuelist>", list) - list);
    size_t cues = 0;
    for (size_t at = chase.find("<cue "); at != std::string::npos; at = chase.find("<cue ", at + 1))
    {
        ++cues;
    }
    EXPECT_EQ(2u, cues) << chase;
    EXPECT_NE(std::string::npos, chase.find("<target>Dimmer01</target>")) << chase;
    EXPECT_NE(std::string::npos, chase.find("<target>Dimmer02</target>")) << chase;
    EXPECT_NE(std::string::npos, chase.find("chase=\"true\"")) << chase;
}
