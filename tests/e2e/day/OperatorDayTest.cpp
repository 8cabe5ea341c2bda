#include "support/BlackBoxRunner.h"
#include "support/GoldenImage.h"

#include "util/KelmarImage.h"
#include "util/Rect.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <memory>
#include <string>
#include <vector>

// An operator's day on the real program, from a fresh HOME: start, patch,
// and on. The steps run in order on one started program (this test program
// runs whole, never test by test); a failed step names itself, and every
// step leaves a screenshot (blackbox/day-<step>.png in the build folder).
namespace
{
// XGA, sounds, keyboard, update and data checks off, Art-Net on universe 0,
// English.
const std::string kDayOptions = CBlackBox::OptionsXml(
    "<screen_size>XGA</screen_size><enable_sounds>off</enable_sounds><enable_keyboard>off</enable_keyboard>"
    "<check_updates>off</check_updates><check_data>off</check_data><enable_artnet>on</enable_artnet>"
    "<artnet_universe>0</artnet_universe><language>english</language>");

class OperatorDay : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_box.reset(new CBlackBox(CBlackBox::Setup().Options(kDayOptions))); }
    static void TearDownTestSuite() { s_box.reset(); }

    void SetUp() override
    {
        if (!s_box->IsReady())
        {
            GTEST_SKIP() << "Skipped: " << s_box->GetMissing();
        }
        // A step after a failed one would act on a screen it does not know.
        if (s_failed)
        {
            GTEST_SKIP() << "Skipped: an earlier step of the day failed";
        }
    }
    void TearDown() override
    {
        if (HasFailure())
        {
            s_failed = true;
        }
    }

    static CBlackBox& Box() { return *s_box; }

    static std::unique_ptr<CBlackBox> s_box;
    static bool s_failed;
};

std::unique_ptr<CBlackBox> OperatorDay::s_box;
bool OperatorDay::s_failed = false;

// The clock and the beat display change by themselves: both are left out of
// the comparison of the main screen (the top right clock, the beat display
// at the live area's bottom left).
CGoldenOptions MainScreenMasks()
{
    CGoldenOptions options;
    // The virtual display blends a few edge pixels a shade apart from the
    // harness's surface.
    options.tolerance = 8;
    options.masks.push_back(CRect(886, 0, 1018, 50));
    options.masks.push_back(CRect(10, 680, 132, 716));
    return options;
}
} // namespace

TEST_F(OperatorDay, Step1StartsOnAnEmptyShowWithEveryLevelAtZero)
{
    ASSERT_FALSE(boost::filesystem::exists(Box().DataFolder() / "show01.xml"));
    ASSERT_TRUE(Box().Start());
    std::vector<uint8_t> levels;
    ASSERT_TRUE(Box().WaitForLevels([](const uint8_t*) { return true; }, 30000, &levels))
        << "no ArtDmx frame from the program";
    ASSERT_EQ(512u, levels.size());
    for (size_t channel = 0; channel < levels.size(); ++channel)
    {
        EXPECT_EQ(0, levels[channel]) << "channel " << channel + 1;
    }
    // The boot view goes once the engine has started: wait for the main
    // screen to match the picture the screen harness takes of it, then
    // compare once more for the failure message.
    const CGoldenOptions masks = MainScreenMasks();
    CBlackBox::WaitFor(
        [&]() {
            return static_cast<bool>(
                MatchesGolden("main-screen-xga", Box().Screenshot("day-1-start"), masks));
        },
        30000);
    EXPECT_TRUE(MatchesGolden("main-screen-xga", Box().Screenshot("day-1-start"), masks));
}
