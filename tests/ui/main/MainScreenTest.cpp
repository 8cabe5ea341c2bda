#include "support/GoldenImage.h"
#include "support/MainScreenSupport.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/AreaLive.h"
#include "ui/main/AreaPlaybackButton.h"
#include "ui/main/AreaPlaybackFader.h"
#include "ui/main/AreaTavrik.h"
#include "ui/main/DisplayBeat.h"
#include "ui/main/DisplayClock.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaButtonLed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The main screen over the stepped engine, booted and settled.
struct SBootedScreen
{
    SBootedScreen() : ui(CUiHarness::Setup().WithEngine())
    {
        root = new CAreaTavrik(nullptr, ui.Proxy());
        ui.SetRoot(root);
    }
    CUiHarness ui;
    CAreaTavrik* root = nullptr;
};

// Every shown button under the area that holds an icon.
void CollectIconButtons(CArea* area, std::vector<CAreaButton*>& found)
{
    for (int i = 0; i < area->GetChildCount(); ++i)
    {
        CArea* child = area->GetChild(i);
        if (!child || !child->IsVisible())
        {
            continue;
        }
        CAreaButton* button = dynamic_cast<CAreaButton*>(child);
        if (button && !button->GetIcon().IsEmpty())
        {
            found.push_back(button);
        }
        CollectIconButtons(child, found);
    }
}

// How many pixels of the rectangle differ between two captures.
int DifferingPixels(const CKelmarImage& a, const CKelmarImage& b, const CRect& rect)
{
    int differing = 0;
    for (int y = rect.GetY(); y < rect.GetY() + rect.GetHeight(); ++y)
    {
        for (int x = rect.GetX(); x < rect.GetX() + rect.GetWidth(); ++x)
        {
            differing += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}
} // namespace

TEST(MainScreen, TheBootViewGoesWhenTheEngineHasStarted)
{
    SBootedScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    CAreaDisplay* display = screen.root->GetDisplay();
    int ticks = 0;
    while (display->GetBootView() && ticks < 400)
    {
        screen.ui.Ticks(1);
        ++ticks;
    }
    EXPECT_EQ(nullptr, display->GetBootView());
    EXPECT_EQ(13, display->GetCurrent());
}

TEST(MainScreen, XgaAfterTheBootMatchesItsGolden)
{
    SBootedScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    for (int i = 0; i < 400 && screen.root->GetDisplay()->GetBootView(); ++i)
    {
        screen.ui.Ticks(1);
    }
    ASSERT_TRUE(screen.ui.Settle());
    CGoldenOptions options;
    options.masks.push_back(screen.root->GetExtra()->GetClock()->GetScreenRect());
    options.masks.push_back(screen.root->GetLive()->GetBeatDisplay()->GetScreenRect());
    EXPECT_TRUE(MatchesGolden("main-screen-xga", screen.ui.Capture(), options));
}

TEST(MainScreen, AtRestATickRepaintsOnlyForTheBeat)
{
    SBootedScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    for (int i = 0; i < 400 && screen.root->GetDisplay()->GetBootView(); ++i)
    {
        screen.ui.Ticks(1);
    }
    ASSERT_TRUE(screen.ui.Settle());
    screen.ui.Ticks(5);
    // The frozen clock never moves; the beat display's step does with the
    // tempo. A tick that changed neither records no dirty rectangle.
    const CDisplayBeat* beat = screen.root->GetLive()->GetBeatDisplay();
    int quietTicks = 0;
    int beatTicks = 0;
    for (int i = 0; i < 40; ++i)
    {
        const int step = beat->GetStep();
        const uint32_t bpm = beat->GetBpm();
        const uint64_t mark = screen.ui.DirtyMark();
        screen.ui.Ticks(1);
        if (beat->GetStep() == step && beat->GetBpm() == bpm)
        {
            ++quietTicks;
            EXPECT_EQ(0u, screen.ui.DirtySince(mark)) << "tick " << i;
        }
        else
        {
            ++beatTicks;
        }
    }
    EXPECT_GT(quietTicks, 20);
    RecordProperty("beat_ticks", beatTicks);
}

// The buttons that carry no caption but a picture: an operator tells bank
// up from bank down, previous from next and a go button from a blank key
// only by what is drawn on them. Every button of the main screen that holds
// an icon draws it, at each screen size the desk lays out.
TEST(MainScreen, EveryButtonGivenAnIconDrawsIt)
{
    for (uint32_t size : {5u, 6u, 9u})
    {
        SMainScreen screen(size);
        CAreaLive* live = screen.root->GetLive();
        CAreaExtra* extra = screen.root->GetExtra();
        struct SCase
        {
            std::string what;
            CAreaButton* button;
            const char* icon;
        };
        std::vector<SCase> cases = {{"selection previous", live->GetPreviousButton(), "previous"},
                                    {"selection next", live->GetNextButton(), "next"},
                                    {"fader bank up", live->GetUpButton(), "up"},
                                    {"fader bank down", live->GetDownButton(), "down"},
                                    {"button bank up", extra->GetUpButton(), "up"},
                                    {"button bank down", extra->GetDownButton(), "down"}};
        for (size_t i = 0; i < live->GetFaders().size(); ++i)
        {
            cases.push_back(
                {"go of fader " + std::to_string(i + 1), live->GetFaders()[i]->GetGoButton(), "right"});
        }
        for (size_t i = 0; i < extra->GetPlaybackButtons().size(); ++i)
        {
            cases.push_back({"go of button " + std::to_string(i + 1),
                             extra->GetPlaybackButtons()[i]->GetGoButton(), "right"});
        }
        std::vector<CAreaButton*> withIcons;
        CollectIconButtons(screen.root, withIcons);
        EXPECT_GE(withIcons.size(), cases.size()) << "screen size " << size;
        for (const SCase& c : cases)
        {
            EXPECT_EQ(SkinPictures::Load(c.icon), c.button->GetIcon()) << c.what << ", screen size " << size;
            EXPECT_NE(withIcons.end(), std::find(withIcons.begin(), withIcons.end(), c.button))
                << c.what << " holds no icon, screen size " << size;
        }
        for (CAreaButton* button : withIcons)
        {
            std::string what = button->GetName();
            for (const SCase& c : cases)
            {
                what = c.button == button ? c.what : what;
            }
            const CKelmarImage shown = screen.ui.Capture();
            const bool visible = button->IsIconVisible();
            button->SetIconVisible(false);
            const CKelmarImage blank = screen.ui.Capture();
            button->SetIconVisible(visible);
            // The smallest icon, the arrow at WSVGA/XGA, covers well over
            // fifty pixels; a face differs from itself in none.
            EXPECT_GT(DifferingPixels(shown, blank, button->GetScreenRect()), 50)
                << what << " draws no icon, screen size " << size;
        }
    }
}
