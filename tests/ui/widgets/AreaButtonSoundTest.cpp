#include "support/UiHarness.h"

#include "ui/graphics/AudioManager.h"
#include "ui/widgets/AreaButton.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>
#include <vector>

// The audio device closes when nothing has sounded for a while; the press
// after that still sounds at the press itself, not a tick later.
TEST(AreaButtonSound, APressAfterAQuietSpellSoundsAtOnce)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAreaButton* button = ui.Add<CAreaButton>(2, 1, 0);
    button->SetX(100);
    button->SetY(100);
    ui.Click(110, 110);
    EXPECT_EQ(std::vector<std::string>({"hw_down", "hw_up"}), ui.sounds);
    EXPECT_TRUE(g_audioManager->IsDeviceOpen());
    ui.Seconds(CAudioManager::kQuietSeconds);
    ASSERT_FALSE(g_audioManager->IsDeviceOpen());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    EXPECT_EQ(0, Mix_QuerySpec(&frequency, &format, &channels));
    ui.MouseDown(110, 110);
    EXPECT_EQ(std::vector<std::string>({"hw_down", "hw_up", "hw_down"}), ui.sounds);
    EXPECT_TRUE(g_audioManager->IsDeviceOpen());
    EXPECT_EQ(1, Mix_QuerySpec(&frequency, &format, &channels));
    ui.MouseUp(110, 110);
}
