/*
 * Exercises the on-screen keyboard widget through the UI harness: its size and key geometry in the
 * large and XGA layouts, the one-shot Shift and latching Caps Lock states, the SDL key events it
 * posts, the lighting of keys named by broadcast key presses, and the path from a touch to a
 * focused edit. CKeyboardBench puts a CKeySink and then a keyboard on the harness root. PressOnly
 * and ReleaseOnly call the keyboard's mouse handlers directly, so whatever it posts stays in SDL's
 * queue for TakePosted to read. Touch goes through the event loop instead, so the sink receives
 * the translated keys. Tests that read pixels call ui.Capture first.
 */
#include "support/AreaTestSupport.h"
#include "support/GoldenImage.h"
#include "support/UiHarness.h"

#include "ui/graphics/KeyboardKeyMap.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Keyboard.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace
{
// What the event loop received: key presses and releases that reached the
// tree, with the characters the screen made of them.
class CKeySink : public CArea
{
public:
    // A one-pixel area that draws nothing and only logs, in order, each key that reaches it.
    explicit CKeySink(CArea* parent) : CArea(parent, 1, 1) {}
    // Records the key without setting consumed.
    void OnKeyDown(int key, bool& consumed) override { downs.push_back(key); }
    void OnKeyUp(int key, bool& consumed) override { ups.push_back(key); }
    void Draw() override {}
    std::vector<int> downs;
    std::vector<int> ups;
};

// Pulls the posted events out of SDL's queue without handling them, so a
// test sees exactly what the keyboard posted.
struct CPosted
{
    // SDL_KEYDOWN or SDL_KEYUP; sym and mod are copied from the event's keysym.
    int type;
    int sym;
    int mod;
};

// Drains the whole SDL queue and throws away every event other than key presses and releases.
// Tests call it with the result ignored to clear leftovers before a step whose posts they check.
std::vector<CPosted> TakePosted()
{
    std::vector<CPosted> posted;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
        {
            posted.push_back({event.type, event.key.keysym.sym, event.key.keysym.mod});
        }
    }
    return posted;
}

// The keyboard on the harness's root at (2, 300), large or XGA.
struct CKeyboardBench
{
    // The sink is added before the keyboard. The keyboard sits at X 2, and at Y 390 for the large
    // layout or 460 for XGA.
    CKeyboardBench(CUiHarness& ui, bool large) : ui(ui)
    {
        sink = ui.Add<CKeySink>();
        keyboard = ui.Add<CKeyboard>(large);
        keyboard->SetX(2);
        keyboard->SetY(large ? 390 : 460);
    }
    // GetKeyRect is relative to the keyboard, so the keyboard's position is added to give root
    // coordinates. A code with no key fails the expectation and names the code in the message.
    CPoint KeyCentre(int code) const
    {
        CRect rect;
        EXPECT_TRUE(keyboard->GetKeyRect(code, rect)) << code;
        return rect.Centre() + keyboard->GetPosition();
    }
    // A press on the key handled alone: what it posts stays in the queue.
    void PressOnly(int code)
    {
        const CPoint point = KeyCentre(code);
        bool consumed = false;
        // The handlers take keyboard-local points, so the position that KeyCentre added is taken
        // off again. Button 0 is the press used throughout.
        keyboard->OnMouseDown(point - keyboard->GetPosition(), 0, consumed);
        EXPECT_TRUE(consumed);
    }
    void ReleaseOnly(int code)
    {
        const CPoint point = KeyCentre(code);
        bool consumed = false;
        keyboard->OnMouseUp(point - keyboard->GetPosition(), consumed);
        EXPECT_TRUE(consumed);
    }
    // A touch through the event loop, posted keys included.
    void Touch(int code)
    {
        const CPoint point = KeyCentre(code);
        // A second of harness time passes after each click, so consecutive touches are spaced
        // apart.
        ui.Click(point.x, point.y);
        ui.AdvanceMs(1000);
    }
    CRgba ShownAt(int code)
    {
        // A corner of the key, away from its legend.
        CRect rect;
        keyboard->GetKeyRect(code, rect);
        // Samples 4 pixels in from the key's top-left corner, adding the keyboard's X and Y to
        // move from keyboard to screen coordinates.
        return ui.PixelAt(keyboard->GetX() + rect.GetX() + 4, keyboard->GetY() + rect.GetY() + 4);
    }

    CUiHarness& ui;
    CKeySink* sink;
    CKeyboard* keyboard;
};
} // namespace

// In both layouts the widget takes its picture's size. The backdrop is 93 percent of the height,
// truncated, so a 300-pixel picture gives 279.
TEST(Keyboard, TakesItsPictureSizeAndABackdropOf93Percent)
{
    CUiHarness ui;
    for (bool large : {true, false})
    {
        CKeyboard keyboard(&ui.Root(), large);
        EXPECT_EQ(keyboard.GetImage().GetWidth(), keyboard.GetWidth());
        EXPECT_EQ(keyboard.GetImage().GetHeight(), keyboard.GetHeight());
        EXPECT_GT(keyboard.GetWidth(), 0);
        EXPECT_EQ(static_cast<int>(keyboard.GetHeight() * 0.93f), keyboard.GetBackdropHeight());
        EXPECT_EQ("CKeyboard", keyboard.GetName());
    }
}

TEST(Keyboard, KeyRectanglesFollowTheKeyMapInBothLayouts)
{
    CUiHarness ui;
    CKeyboard large(&ui.Root(), true);
    CKeyboard xga(&ui.Root(), false);
    CRect rect;
    ASSERT_TRUE(large.GetKeyRect('a', rect));
    EXPECT_EQ(MakeRect(156, 149, 62, 63), rect);
    ASSERT_TRUE(xga.GetKeyRect('a', rect));
    EXPECT_EQ(MakeRect(125, 120, 49, 49), rect);
    // Shifted characters share the key.
    ASSERT_TRUE(large.GetKeyRect('!', rect));
    EXPECT_EQ(108, rect.GetX());
    ASSERT_TRUE(xga.GetKeyRect(SDLK_SPACE, rect));
    EXPECT_EQ(MakeRect(231, 222, 356, 49), rect);
    // Codes the key map does not hold fail in both layouts, including F1 and a capital 'A'.
    for (int code : {0, 7, 305, 400, 282 /* F1 */, 65 /* A */})
    {
        EXPECT_FALSE(large.GetKeyRect(code, rect)) << code;
        EXPECT_FALSE(xga.GetKeyRect(code, rect)) << code;
    }
    // Every key of the table hit-tests to itself at its centre.
    for (const KeyboardKeyMap::Key& key : KeyboardKeyMap::kKeys)
    {
        for (CKeyboard* keyboard : {&large, &xga})
        {
            ASSERT_TRUE(keyboard->GetKeyRect(key.code, rect));
            int code = 0;
            EXPECT_TRUE(keyboard->HitTest(rect.Centre(), code));
            EXPECT_EQ(key.code, code);
        }
    }
    int code = 0;
    // (2, 2) lies in the keyboard's top-left margin, outside every key.
    EXPECT_FALSE(large.HitTest(CPoint(2, 2), code));
}

// An armed Shift applies to the next key only: the first 'a' posts with KMOD_LSHIFT and the second
// with no modifier. The test expects a single keystroke sound across the three presses.
TEST(Keyboard, AShiftAppliesToTheNextKeyOnly)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, true);
    // Clears whatever was queued while the harness and bench were set up.
    TakePosted();
    bench.PressOnly(SDLK_LSHIFT);
    EXPECT_TRUE(bench.keyboard->IsLeftShift());
    bench.PressOnly('a');
    bench.PressOnly('a');
    const std::vector<CPosted> posted = TakePosted();
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(SDL_KEYDOWN, posted[0].type);
    EXPECT_EQ('a', posted[0].sym);
    EXPECT_EQ(KMOD_LSHIFT, posted[0].mod);
    EXPECT_EQ(KMOD_NONE, posted[1].mod);
    EXPECT_FALSE(bench.keyboard->IsLeftShift());
    EXPECT_EQ(std::vector<std::string>({"keystroke"}), ui.sounds);
}

// Pressing one Shift twice disarms it. Pressing the other Shift while one is armed moves the arm
// across, so the next letter carries KMOD_RSHIFT.
TEST(Keyboard, ShiftTwiceIsOffAndTheOtherShiftSwaps)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, false);
    bench.PressOnly(SDLK_LSHIFT);
    bench.PressOnly(SDLK_LSHIFT);
    EXPECT_FALSE(bench.keyboard->IsLeftShift());
    bench.PressOnly(SDLK_LSHIFT);
    bench.PressOnly(SDLK_RSHIFT);
    EXPECT_FALSE(bench.keyboard->IsLeftShift());
    EXPECT_TRUE(bench.keyboard->IsRightShift());
    TakePosted();
    bench.PressOnly('z');
    const std::vector<CPosted> posted = TakePosted();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(KMOD_RSHIFT, posted[0].mod);
}

// Caps Lock latches and disarms an armed Shift. Its key colour changes at once and is checked
// against the on and off colours within a tolerance of 40.
TEST(Keyboard, CapsLockLatchesClearsTheShiftsAndWinsTheModifier)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, true);
    ui.Capture();
    const CRgba off = bench.ShownAt(SDLK_CAPSLOCK);
    EXPECT_TRUE(ColourNear(CKeyboard::kKeyOffColour, off, 40));
    bench.PressOnly(SDLK_LSHIFT);
    bench.PressOnly(SDLK_CAPSLOCK);
    EXPECT_TRUE(bench.keyboard->IsCapsLock());
    EXPECT_FALSE(bench.keyboard->IsLeftShift());
    // Lit at once, without a paint pass.
    EXPECT_NE(off, bench.ShownAt(SDLK_CAPSLOCK));
    EXPECT_TRUE(ColourNear(CKeyboard::kKeyOnColour, bench.ShownAt(SDLK_CAPSLOCK), 40));
    // A Right Shift armed after Caps Lock does not reach the 'q' key-down, which carries KMOD_CAPS
    // alone.
    bench.PressOnly(SDLK_RSHIFT);
    TakePosted();
    bench.PressOnly('q');
    bench.ReleaseOnly('q');
    std::vector<CPosted> posted = TakePosted();
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(KMOD_CAPS, posted[0].mod);
    EXPECT_EQ(SDL_KEYUP, posted[1].type);
    EXPECT_EQ(KMOD_LSHIFT, posted[1].mod); // caps lock on
    // Off again, and darkened at once.
    bench.PressOnly(SDLK_CAPSLOCK);
    EXPECT_FALSE(bench.keyboard->IsCapsLock());
    EXPECT_TRUE(ColourNear(CKeyboard::kKeyOffColour, bench.ShownAt(SDLK_CAPSLOCK), 40));
}

// A touch that hits no key is still consumed. Once disabled, the keyboard arms nothing, posts
// nothing and plays no sound.
TEST(Keyboard, TouchesBetweenKeysOrWhileDisabledAreConsumedSilently)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, true);
    TakePosted();
    bool consumed = false;
    // Keyboard-local (2, 2) hits no key.
    bench.keyboard->OnMouseDown(CPoint(2, 2), 0, consumed);
    EXPECT_TRUE(consumed);
    consumed = false;
    bench.keyboard->OnMouseUp(CPoint(2, 2), consumed);
    EXPECT_TRUE(consumed);
    bench.keyboard->SetEnabled(false);
    bench.PressOnly('a');
    bench.PressOnly(SDLK_LSHIFT);
    bench.ReleaseOnly('a');
    EXPECT_FALSE(bench.keyboard->IsLeftShift());
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_TRUE(ui.sounds.empty());
}

// Releases over Shift or Caps Lock post nothing. Any other release posts a key-up named after the
// key under the pointer at release time, not after the key that was pressed.
TEST(Keyboard, ReleasesPostKeyUpsForTheKeyUnderThePointerExceptShiftAndCaps)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, true);
    TakePosted();
    bench.ReleaseOnly(SDLK_LSHIFT);
    bench.ReleaseOnly(SDLK_RSHIFT);
    bench.ReleaseOnly(SDLK_CAPSLOCK);
    EXPECT_TRUE(TakePosted().empty());
    // Pressed on 'a', released over 's': the key-up names 's'.
    bench.PressOnly('a');
    bench.ReleaseOnly('s');
    const std::vector<CPosted> posted = TakePosted();
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(SDL_KEYUP, posted[1].type);
    EXPECT_EQ('s', posted[1].sym);
    EXPECT_EQ(KMOD_NONE, posted[1].mod);
}

// A broadcast key lights the key it names: 'A' lights 'a', '!' lights the shared '1' key, and
// lighting a new key unlights the previous one. After the F1 broadcast, '1' reads unlit again and
// the sound count stays at 2.
TEST(Keyboard, BroadcastKeysLightTheirKey)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, true);
    ui.Capture();
    const CRgba unlit = bench.ShownAt('a');
    bench.keyboard->OnBroadcastKeyDown('A', 0);
    EXPECT_TRUE(ColourNear(CKeyboard::kKeyOnColour, bench.ShownAt('a'), 40));
    EXPECT_EQ(std::vector<std::string>({"keystroke"}), ui.sounds);
    bench.keyboard->OnBroadcastKeyDown('!', 0);
    EXPECT_TRUE(ColourNear(CKeyboard::kKeyOnColour, bench.ShownAt('1'), 40));
    EXPECT_TRUE(ColourNear(unlit, bench.ShownAt('a')));
    // A function key lights nothing and plays nothing.
    bench.keyboard->OnBroadcastKeyDown(SDLK_F1, 0);
    EXPECT_TRUE(ColourNear(unlit, bench.ShownAt('1')));
    EXPECT_EQ(2u, ui.sounds.size());
}

// The physical Shift keys arm their own flag and disarm the other, and releasing Left Shift clears
// it. Caps Lock is on after a key-down carrying KMOD_CAPS and off after the key-up.
TEST(Keyboard, TheRealShiftKeysArmAndClearTheirFlag)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, true);
    ui.KeyDown(SDLK_RSHIFT);
    EXPECT_TRUE(bench.keyboard->IsRightShift());
    ui.KeyDown(SDLK_LSHIFT);
    EXPECT_TRUE(bench.keyboard->IsLeftShift());
    EXPECT_FALSE(bench.keyboard->IsRightShift());
    ui.KeyUp(SDLK_LSHIFT);
    EXPECT_FALSE(bench.keyboard->IsLeftShift());
    // The real Caps Lock: pressed when the lock turns on, released when off.
    ui.KeyDown(SDLK_CAPSLOCK, KMOD_CAPS);
    EXPECT_TRUE(bench.keyboard->IsCapsLock());
    ui.KeyUp(SDLK_CAPSLOCK);
    EXPECT_FALSE(bench.keyboard->IsCapsLock());
}

// Through the event loop the sink sees translated characters. A touched Shift followed by 'a'
// gives 'A' down and 'a' up, and the next 'a' is lower case. With the touched Caps Lock on, both a
// touched 'b' and a real 'c' arrive upper case.
TEST(Keyboard, ATouchedShiftThenAGivesACapitalAndCapsLockIsForced)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, true);
    ui.Capture();
    bench.Touch(SDLK_LSHIFT);
    bench.Touch('a');
    bench.Touch('a');
    EXPECT_EQ(std::vector<int>({'A', 'a'}), bench.sink->downs);
    EXPECT_EQ(std::vector<int>({'a', 'a'}), bench.sink->ups);
    // Caps Lock on the keyboard reaches the translation through the caps
    // override, also for the real keyboard.
    bench.Touch(SDLK_CAPSLOCK);
    bench.Touch('b');
    ui.Key(SDLK_c);
    EXPECT_EQ('B', bench.sink->downs[2]);
    EXPECT_EQ('C', bench.sink->downs[3]);
    // Going, the keyboard takes both overrides with it.
    delete bench.keyboard;
    EXPECT_FALSE(Screen_IsShiftOverride());
    ui.Key(SDLK_d);
    EXPECT_EQ('d', bench.sink->downs.back());
}

namespace
{
// A dialog-like owner: the keys that reach it edit its focused entry.
class CEntryOwner : public CArea
{
public:
    // A 400 by 100 area that owns a CEdit and gives it focus on construction.
    explicit CEntryOwner(CArea* parent) : CArea(parent, 400, 100)
    {
        edit = new CEdit(this);
        AddChild(edit);
        SetFocus(edit);
    }
    // Passes each key that reaches the owner to the edit's EditWithKey, along with consumed, but
    // only while the edit holds focus.
    void OnKeyDown(int key, bool& consumed) override
    {
        if (GetFocusedChild() == edit)
        {
            edit->EditWithKey(key, consumed);
        }
    }
    CEdit* edit;
};
} // namespace

// A touch on 'a' types into the focused edit. After a second, a click on Backspace erases it.
TEST(Keyboard, ATouchOnAReachesAFocusedEntryAsKey97)
{
    CUiHarness ui;
    CEntryOwner* owner = ui.Add<CEntryOwner>();
    CKeyboard* keyboard = ui.Add<CKeyboard>(false);
    keyboard->SetY(400);
    ui.Capture();
    CRect rect;
    ASSERT_TRUE(keyboard->GetKeyRect('a', rect));
    const CPoint point = rect.Centre() + keyboard->GetPosition();
    ui.MouseDown(point.x, point.y);
    // The text already holds "a" between the press and the release, so the key goes out on the
    // press.
    EXPECT_EQ("a", owner->edit->GetText());
    ui.MouseUp(point.x, point.y);
    ASSERT_TRUE(keyboard->GetKeyRect(SDLK_BACKSPACE, rect));
    const CPoint back = rect.Centre() + keyboard->GetPosition();
    ui.AdvanceMs(1000);
    ui.Click(back.x, back.y);
    EXPECT_EQ("", owner->edit->GetText());
}

// The large layout at Y 200 must match the stored "keyboard-large" image.
TEST(Keyboard, LargeLayoutMatchesItsGolden)
{
    CUiHarness ui;
    CKeyboard* keyboard = ui.Add<CKeyboard>(true);
    keyboard->SetY(200);
    EXPECT_TRUE(MatchesGolden("keyboard-large", ui.Capture()));
}

TEST(Keyboard, XgaLayoutWithShiftArmedAndALitMatchesItsGolden)
{
    CUiHarness ui;
    CKeyboardBench bench(ui, false);
    ui.Capture();
    bench.PressOnly(SDLK_LSHIFT);
    // A real 'a' from the keyboard lights its key and leaves the touched
    // Shift armed for the next touched key.
    ui.Key(SDLK_a);
    // A key-down with no release follows the full press, so the snapshot is taken with 'a' held.
    ui.KeyDown(SDLK_a);
    EXPECT_TRUE(bench.keyboard->IsLeftShift());
    EXPECT_TRUE(ColourNear(CKeyboard::kKeyOnColour, bench.ShownAt('a'), 40));
    EXPECT_TRUE(MatchesGolden("keyboard-xga-shift", ui.Snapshot()));
}
