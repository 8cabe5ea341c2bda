#include "support/UiHarness.h"

#include "ui/graphics/Area.h"
#include "ui/graphics/Screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace
{
class CCharacterSink : public CArea
{
public:
    explicit CCharacterSink(CArea* parent) : CArea(parent, 1, 1) {}
    void OnKeyDown(int key, bool& consumed) override { keys.push_back(key); }
    void Draw() override {}
    std::vector<int> keys;
};
} // namespace

TEST(ShiftOverride, ShiftsTheNextKeyPressOnlyAndSurvivesModifierKeys)
{
    CUiHarness ui;
    CCharacterSink* sink = ui.Add<CCharacterSink>();
    Screen_SetShiftOverride(true);
    EXPECT_TRUE(Screen_IsShiftOverride());
    // A modifier key leaves it armed for the key it modifies.
    ui.Key(SDLK_LCTRL);
    ui.Key(SDLK_CAPSLOCK);
    EXPECT_TRUE(Screen_IsShiftOverride());
    ui.Key(SDLK_a);
    ui.Key(SDLK_a);
    ui.KeyDown(SDLK_1);
    EXPECT_FALSE(Screen_IsShiftOverride());
    // The shift table applies as for a held Shift; the real Shift is not
    // reported as held.
    Screen_SetShiftOverride(true);
    EXPECT_FALSE(Screen_IsShiftDown());
    ui.KeyDown(SDLK_1);
    const std::vector<int> expected = {SDLK_LCTRL, SDLK_CAPSLOCK, 'A', 'a', '1', '!'};
    EXPECT_EQ(expected, sink->keys);
}

TEST(ShiftOverride, OffDisarmsItAndWithCapsLockTheLetterStaysSmall)
{
    CUiHarness ui;
    CCharacterSink* sink = ui.Add<CCharacterSink>();
    Screen_SetShiftOverride(true);
    Screen_SetShiftOverride(false);
    ui.Key(SDLK_b);
    // Shift and Caps Lock together give the small letter, as on a keyboard.
    Screen_SetShiftOverride(true);
    ui.KeyDown(SDLK_b, KMOD_CAPS);
    EXPECT_EQ(std::vector<int>({'b', 'b'}), sink->keys);
    // Reset for the next start.
    Screen_SetShiftOverride(true);
    Screen_ResetInputState();
    EXPECT_FALSE(Screen_IsShiftOverride());
}
