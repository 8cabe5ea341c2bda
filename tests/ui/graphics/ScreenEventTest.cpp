/*
 * Drives the screen's event handling through a CUiHarness that feeds SDL events and timer ticks.
 * CRecordingRoot is installed as the root, so each dispatch, broadcast, tick and paint becomes one
 * text entry. Each test builds a fresh CRecordingHarness, whose constructor throws away what setup
 * recorded, then compares the entries taken from the root with the expected sequence. Between them
 * the tests pin mouse numbering and double clicks, key translation, repeats, shortcuts and
 * modifier state, the joystick dead zone, quitting, tick pacing, iconification, editing text by
 * key, and how timer ticks merge in SDL's event queue.
 */
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// A root that writes down every call the event loop makes on it and can be
// told to consume.
class CRecordingRoot : public CBareRoot
{
public:
    // Mouse entries read "down x,y button", and consumed reports the consume field, so a test can
    // make the areas take an event.
    void DispatchMouseDown(const CPoint& point, int button, bool& consumed) override
    {
        Note("down", point, button);
        consumed = consume;
    }
    void DispatchMouseMove(const CPoint& point) override { Note("move", point, 0); }
    void DispatchMouseUp(const CPoint& point, bool& consumed) override
    {
        Note("up", point, 0);
        consumed = consume;
    }
    // Wheel entries carry the step and leave consumed as it was.
    void DispatchMouseWheel(const CPoint& point, int step, bool& consumed) override
    {
        Note("wheel", point, step);
    }
    void DispatchDoubleClick(const CPoint& point, int button) override { Note("double", point, button); }
    // Key entries gain " repeat" whenever the screen marks the current key event as a repeat,
    // which is how tests see repeat marking.
    void DispatchKeyDown(int key, bool& consumed) override
    {
        calls.push_back("keydown " + std::to_string(key) + (Screen_IsKeyRepeat() ? " repeat" : ""));
        consumed = consume;
    }
    void DispatchKeyUp(int key, bool& consumed) override
    {
        calls.push_back("keyup " + std::to_string(key) + (Screen_IsKeyRepeat() ? " repeat" : ""));
        consumed = consume;
    }
    void BroadcastKeyDown(int key, int modifiers) override
    {
        calls.push_back("bkeydown " + std::to_string(key) + " " + std::to_string(modifiers));
    }
    void BroadcastKeyUp(int key) override { calls.push_back("bkeyup " + std::to_string(key)); }
    // Commands are recorded by code, and consumed is left as it was.
    void BroadcastCommand(int code, bool& consumed) override
    {
        calls.push_back("command " + std::to_string(code));
    }
    // The value is streamed with ostringstream's default six significant digits, so tests compare
    // against text such as 0.183142.
    void DispatchJoyAxis(int axis, float value) override
    {
        std::ostringstream text;
        text << "joy " << axis << " " << value;
        calls.push_back(text.str());
    }
    // The size is recorded and then passed on to the base, so the base's own handling still runs.
    void ApplyRect(const CRect& rect) override
    {
        calls.push_back("rect " + std::to_string(rect.GetWidth()) + "x" + std::to_string(rect.GetHeight()));
        CBareRoot::ApplyRect(rect);
    }
    // Records the period in seconds, such as 0.05 or 0.1, so tests can tell how often the tree
    // ticks.
    void Tick(float seconds) override
    {
        std::ostringstream text;
        text << "tick " << seconds;
        calls.push_back(text.str());
    }
    // Records the paint, then lets the base paint.
    void Paint() override
    {
        calls.push_back("paint");
        CBareRoot::Paint();
    }

    // Hands over the entries recorded so far and empties the list by swapping, so each check sees
    // only what came after the previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    std::vector<std::string> calls;
    // The answer given through every consumed flag this root sets; false lets key events go on to
    // the application.
    bool consume = false;

private:
    void Note(const char* what, const CPoint& point, int value)
    {
        calls.push_back(std::string(what) + " " + std::to_string(point.x) + "," + std::to_string(point.y) +
                        " " + std::to_string(value));
    }
};

struct CRecordingHarness
{
    // The harness is built first and then the recording root is swapped in, and the Take discards
    // the calls made while the root was installed.
    explicit CRecordingHarness(const CUiHarness::Setup& setup = CUiHarness::Setup()) : ui(setup)
    {
        root = new CRecordingRoot();
        ui.SetRoot(root);
        root->Take();
    }
    CUiHarness ui;
    CRecordingRoot* root;
};

typedef std::vector<std::string> Calls;

// The key calls among the calls.
Calls KeyCalls(const Calls& calls)
{
    Calls keys;
    for (const std::string& call : calls)
    {
        // Keeps "keydown" and "keyup" entries and drops broadcasts, which start with "bkey", along
        // with ticks and paints.
        if (call.compare(0, 3, "key") == 0)
        {
            keys.push_back(call);
        }
    }
    return keys;
}
} // namespace

// Left is button 0, right 1 and middle 2. Wheel up and down arrive as wheel steps of +1 and -1
// when pressed and as nothing when released, and button 6 reaches no method. Every release reads
// "up" with 0. The 1000 ms pause keeps the middle press from pairing with the left one.
TEST(ScreenEvents, MouseButtonsReachTheRootAsTheAreasNumberThem)
{
    CRecordingHarness h;
    ASSERT_TRUE(h.ui.IsReady());
    h.ui.MouseDown(10, 20, SDL_BUTTON_LEFT);
    h.ui.AdvanceMs(1000);
    h.ui.MouseDown(11, 21, SDL_BUTTON_MIDDLE);
    h.ui.MouseDown(12, 22, SDL_BUTTON_RIGHT);
    h.ui.MouseDown(13, 23, SDL_BUTTON_WHEELUP);
    h.ui.MouseDown(14, 24, SDL_BUTTON_WHEELDOWN);
    h.ui.MouseDown(15, 25, 6);
    h.ui.MouseUp(10, 20, SDL_BUTTON_LEFT);
    h.ui.MouseUp(11, 21, SDL_BUTTON_MIDDLE);
    h.ui.MouseUp(12, 22, SDL_BUTTON_RIGHT);
    h.ui.MouseUp(13, 23, SDL_BUTTON_WHEELUP);
    h.ui.MouseUp(14, 24, SDL_BUTTON_WHEELDOWN);
    h.ui.Move(300, 200);
    EXPECT_EQ(Calls({"down 10,20 0", "down 11,21 2", "down 12,22 1", "wheel 13,23 1", "wheel 14,24 -1",
                     "up 10,20 0", "up 11,21 0", "up 12,22 0", "move 300,200 0"}),
              h.root->Take());
}

// A second left press is a double click when at most 600 ms have passed and dx and dy each stay
// within 19 pixels either way. At 601 ms, or 20 pixels off on either axis, it is a plain press.
// The last entry taken belongs to the second press.
TEST(ScreenEvents, DoubleClickWithinSixHundredMillisecondsAndNineteenPixels)
{
    struct Case
    {
        uint32_t elapsed;
        int dx;
        int dy;
        bool twice;
    };
    const Case cases[] = {
        {600, 0, 0, true},   {601, 0, 0, false},   {600, 19, 0, true}, {600, 0, 19, true},
        {600, 20, 0, false}, {600, 0, -20, false}, {0, 19, 19, true},  {10, -19, 0, true},
    };
    for (const Case& c : cases)
    {
        CRecordingHarness h;
        h.ui.MouseDown(100, 100);
        h.ui.AdvanceMs(c.elapsed);
        h.ui.MouseDown(100 + c.dx, 100 + c.dy);
        const std::string second = h.root->Take().back();
        EXPECT_EQ(c.twice, second.rfind("double", 0) == 0)
            << c.elapsed << " ms, " << c.dx << "," << c.dy << ": " << second;
    }
}

// A double click uses up the pair: the third press, though quick, is plain again, and the fourth
// pairs with it.
TEST(ScreenEvents, AThirdQuickPressIsSingleAgain)
{
    CRecordingHarness h;
    h.ui.MouseDown(50, 50);
    h.ui.AdvanceMs(100);
    h.ui.MouseDown(50, 50);
    h.ui.AdvanceMs(100);
    h.ui.MouseDown(50, 50);
    h.ui.AdvanceMs(100);
    h.ui.MouseDown(50, 50);
    EXPECT_EQ(Calls({"down 50,50 0", "double 50,50 0", "down 50,50 0", "double 50,50 0"}), h.root->Take());
    // Other buttons never count towards a double click.
    h.ui.AdvanceMs(1000);
    h.ui.MouseDown(50, 50, SDL_BUTTON_RIGHT);
    h.ui.MouseDown(50, 50, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Calls({"down 50,50 1", "down 50,50 1"}), h.root->Take());
}

// Letters change case when exactly one of shift and caps lock is on. Other keys in the table
// change only with shift, so caps leaves '1' alone, and backquote stays itself even when shifted.
// Tab, modifiers, keypad and function keys pass through unchanged.
TEST(ScreenEvents, KeyToCharFollowsTheUsShiftTable)
{
    struct Case
    {
        int key;
        bool shift;
        bool caps;
        int expected;
    };
    const Case cases[] = {
        {'a', false, false, 'a'},
        {'a', true, false, 'A'},
        {'a', false, true, 'A'},
        {'a', true, true, 'a'},
        {'z', true, false, 'Z'},
        {'1', true, false, '!'},
        {'1', false, true, '1'},
        {'2', true, false, '@'},
        {'0', true, false, ')'},
        {'9', true, false, '('},
        {'\'', true, false, '"'},
        {',', true, false, '<'},
        {'-', true, false, '_'},
        {'.', true, false, '>'},
        {'/', true, false, '?'},
        {';', true, false, ':'},
        {'=', true, false, '+'},
        {'[', true, false, '{'},
        {'\\', true, false, '|'},
        {']', true, false, '}'},
        {'`', true, false, '`'},
        {9, true, false, 9},
        {SDLK_LSHIFT, true, false, SDLK_LSHIFT},
        {SDLK_CAPSLOCK, false, true, SDLK_CAPSLOCK},
        {SDLK_KP1, true, false, SDLK_KP1},
        {SDLK_F4, true, true, SDLK_F4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Screen_KeyToChar(c.key, c.shift, c.caps))
            << c.key << " shift " << c.shift << " caps " << c.caps;
    }
}

// Keypad keys become the characters printed on them, with enter as 13. Anything else, printable
// characters included, comes back as it went in.
TEST(ScreenEvents, KeypadToCharGivesTheKeypadsCharacters)
{
    const std::pair<int, int> cases[] = {
        {SDLK_KP0, '0'},
        {SDLK_KP5, '5'},
        {SDLK_KP9, '9'},
        {SDLK_KP_PERIOD, '.'},
        {SDLK_KP_DIVIDE, '/'},
        {SDLK_KP_MULTIPLY, '*'},
        {SDLK_KP_MINUS, '-'},
        {SDLK_KP_PLUS, '+'},
        {SDLK_KP_ENTER, 13},
        {SDLK_KP_EQUALS, '='},
        {SDLK_UP, SDLK_UP},
        {'a', 'a'},
        {'!', '!'},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, Screen_KeypadToChar(c.first)) << c.first;
    }
}

// Each press reaches DispatchKeyDown and BroadcastKeyDown with the same translated character, and
// the broadcast also carries the modifiers as given. Right shift with caps lock gives 'a' again.
// Keypad translation follows only with num lock: KP_ENTER gives 13 with it and its key code
// without.
TEST(ScreenEvents, KeyPressesAreTranslatedThenDispatchedAndBroadcast)
{
    struct Case
    {
        std::vector<SDLKey> held;
        SDLKey key;
        int modifiers;
        int character;
    };
    const Case cases[] = {
        {{}, SDLK_a, KMOD_NONE, 'a'},
        {{SDLK_LSHIFT}, SDLK_a, KMOD_LSHIFT, 'A'},
        {{SDLK_RSHIFT}, SDLK_a, KMOD_RSHIFT | KMOD_CAPS, 'a'},
        {{}, SDLK_a, KMOD_CAPS, 'A'},
        {{SDLK_LSHIFT}, SDLK_1, KMOD_LSHIFT, '!'},
        // The keypad translation follows the shift translation.
        {{SDLK_LSHIFT}, SDLK_KP1, KMOD_LSHIFT | KMOD_NUM, '1'},
        {{}, SDLK_KP_ENTER, KMOD_NUM, 13},
        {{}, SDLK_KP_ENTER, KMOD_NONE, SDLK_KP_ENTER},
        {{}, SDLK_F1, KMOD_NONE, SDLK_F1},
    };
    for (const Case& c : cases)
    {
        CRecordingHarness h;
        // Held modifier keys go in through the harness first, and their entries are then
        // discarded, so only the tested key's entries remain.
        for (SDLKey held : c.held)
        {
            h.ui.KeyDown(held);
        }
        h.root->Take();
        h.ui.KeyDown(c.key, c.modifiers);
        EXPECT_EQ(Calls({"keydown " + std::to_string(c.character),
                         "bkeydown " + std::to_string(c.character) + " " + std::to_string(c.modifiers)}),
                  h.root->Take())
            << "key " << c.key << " modifiers " << c.modifiers;
    }
}

TEST(ScreenEvents, AHeldKeysRepeatsReachTheAreasAsMarkedReleaseAndPressPairs)
{
    // d: key down, u: key up, t: a tick 50 ms on, T: a tick at once.
    struct Step
    {
        char what;
        SDLKey key;
    };
    struct Case
    {
        const char* name;
        bool displayPairs;
        std::vector<Step> steps;
        Calls calls;
    };
    // In the modifier case, the a pressed after shift still counts as a repeat of the key held
    // down but now translates to 65, 'A'. With display pairs on, a quick release and press of the
    // same key are joined into a repeat, and the release waits until a tick 50 ms on, another key
    // or the next press settles it.
    const Case cases[] = {
        {"SDL's repeat: presses of a key that is down",
         false,
         {{'d', SDLK_a}, {'d', SDLK_a}, {'d', SDLK_a}, {'u', SDLK_a}},
         {"keydown 97", "keyup 97 repeat", "keydown 97 repeat", "keyup 97 repeat", "keydown 97 repeat",
          "keyup 97"}},
        {"two taps are two presses",
         false,
         {{'d', SDLK_a}, {'u', SDLK_a}, {'d', SDLK_a}, {'u', SDLK_a}},
         {"keydown 97", "keyup 97", "keydown 97", "keyup 97"}},
        {"only the key pressed last repeats",
         false,
         {{'d', SDLK_a}, {'d', SDLK_b}, {'d', SDLK_a}},
         {"keydown 97", "keydown 98", "keydown 97"}},
        {"a modifier pressed meanwhile leaves the repeat",
         false,
         {{'d', SDLK_a}, {'d', SDLK_LSHIFT}, {'d', SDLK_a}},
         {"keydown 97", "keydown 304", "keyup 97 repeat", "keydown 65 repeat"}},
        {"the display's pairs are repeats; the last release waits for a tick",
         true,
         {{'d', SDLK_a}, {'u', SDLK_a}, {'d', SDLK_a}, {'u', SDLK_a}, {'d', SDLK_a}, {'u', SDLK_a}},
         {"keydown 97", "keyup 97 repeat", "keydown 97 repeat", "keyup 97 repeat", "keydown 97 repeat"}},
        {"a tick 50 ms on lets the release go",
         true,
         {{'d', SDLK_a}, {'u', SDLK_a}, {'t', SDLK_UNKNOWN}, {'d', SDLK_a}, {'u', SDLK_a}},
         {"keydown 97", "keyup 97", "keydown 97"}},
        {"a tick between the halves of a pair keeps it a pair",
         true,
         {{'d', SDLK_a}, {'u', SDLK_a}, {'T', SDLK_UNKNOWN}, {'d', SDLK_a}},
         {"keydown 97", "keyup 97 repeat", "keydown 97 repeat"}},
        {"another key lets the release go before it",
         true,
         {{'d', SDLK_a}, {'u', SDLK_a}, {'d', SDLK_b}},
         {"keydown 97", "keyup 97", "keydown 98"}},
        {"the release of a key pressed before the last goes at once",
         true,
         {{'d', SDLK_a}, {'d', SDLK_b}, {'u', SDLK_a}},
         {"keydown 97", "keydown 98", "keyup 97"}},
    };
    for (const Case& c : cases)
    {
        CRecordingHarness h;
        // The pairs setting is global screen state, so each case sets it before its first key.
        Screen_SetRepeatPairs(c.displayPairs);
        for (const Step& step : c.steps)
        {
            switch (step.what)
            {
            case 'd':
                // Shift presses carry their own modifier so the screen's state matches a real
                // keyboard; other keys carry none.
                h.ui.KeyDown(step.key, step.key == SDLK_LSHIFT ? KMOD_LSHIFT : KMOD_NONE);
                break;
            case 'u':
                h.ui.KeyUp(step.key);
                break;
            case 't':
                h.ui.Ticks(1);
                break;
            default:
                h.ui.TickNow();
                break;
            }
        }
        EXPECT_EQ(c.calls, KeyCalls(h.root->Take())) << c.name;
        // Whatever the sequence, no repeat mark is left over once the events are handled.
        EXPECT_FALSE(Screen_IsKeyRepeat()) << c.name;
    }
}

TEST(ScreenEvents, ShortcutsPushTheirCommandsAndReachNeitherAreasNorTheApplication)
{
    struct Case
    {
        std::vector<SDLKey> held;
        SDLKey key;
        int modifiers;
        int command;
    };
    // Each key and modifier combination here pushes the command code shown. Left and right forms
    // of a modifier both count, and extra shift or caps lock does not stop a match.
    const Case cases[] = {
        {{}, SDLK_q, KMOD_LMETA, 14},
        {{}, SDLK_q, KMOD_RMETA | KMOD_LCTRL, 14},
        {{}, SDLK_F4, KMOD_LALT, 14},
        {{}, SDLK_F4, KMOD_RALT, 14},
        {{}, SDLK_x, KMOD_LCTRL, 4},
        {{}, SDLK_c, KMOD_RCTRL, 5},
        {{}, SDLK_v, KMOD_LMETA, 6},
        {{}, SDLK_z, KMOD_LCTRL, 8},
        {{SDLK_LSHIFT}, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, 8},
        {{}, SDLK_y, KMOD_LCTRL, 9},
        {{}, SDLK_a, KMOD_LCTRL, 10},
        {{}, SDLK_s, KMOD_LCTRL, 13},
        {{}, SDLK_s, KMOD_LCTRL | KMOD_CAPS, 13},
    };
    for (const Case& c : cases)
    {
        CRecordingHarness h;
        for (SDLKey held : c.held)
        {
            h.ui.KeyDown(held);
        }
        h.root->Take();
        // The held keys may have reached the application, so its list is cleared before the key
        // under test.
        h.ui.applicationKeysDown.clear();
        h.ui.KeyDown(c.key, c.modifiers);
        // The tree sees only the command, not the key press or its broadcast.
        EXPECT_EQ(Calls({"command " + std::to_string(c.command)}), h.root->Take())
            << "key " << c.key << " modifiers " << c.modifiers;
        EXPECT_TRUE(h.ui.applicationKeysDown.empty());
    }
}

TEST(ScreenEvents, KeysThatAreNoShortcutReachTheApplicationUnlessConsumed)
{
    // These near misses match no shortcut. The tree gets the press and its broadcast, two entries,
    // and the application hears the key.
    const std::pair<SDLKey, int> cases[] = {
        {SDLK_q, KMOD_LCTRL}, {SDLK_F4, KMOD_LCTRL}, {SDLK_x, KMOD_LALT},
        {SDLK_b, KMOD_LCTRL}, {SDLK_x, KMOD_NONE},
    };
    for (const auto& c : cases)
    {
        CRecordingHarness h;
        h.ui.KeyDown(c.first, c.second);
        EXPECT_EQ(2u, h.root->Take().size());
        EXPECT_EQ(std::vector<int>({c.first}), h.ui.applicationKeysDown);
    }
    CRecordingHarness h;
    h.root->consume = true;
    // Key presses and then releases, so both halves are checked against the consume flag.
    h.ui.Key(SDLK_x);
    // Consumed by an area: still broadcast, but the application hears nothing.
    EXPECT_EQ(Calls({"keydown 120", "bkeydown 120 0", "keyup 120", "bkeyup 120"}), h.root->Take());
    EXPECT_TRUE(h.ui.applicationKeysDown.empty());
    EXPECT_TRUE(h.ui.applicationKeysUp.empty());
}

// On release the areas get the key without shift or caps applied, so shift+1 releases as 49 rather
// than '!' and caps+a as 97. Keypad 7 under num lock still comes back as 55, '7'. The
// application's release list holds the raw codes. The shift press itself broadcasts modifiers 1,
// KMOD_LSHIFT.
TEST(ScreenEvents, ReleasesCarryTheUntranslatedKey)
{
    CRecordingHarness h;
    h.ui.KeyDown(SDLK_LSHIFT, KMOD_LSHIFT);
    h.ui.KeyDown(SDLK_1, KMOD_LSHIFT);
    h.ui.KeyUp(SDLK_1, KMOD_LSHIFT);
    h.ui.KeyUp(SDLK_KP7, KMOD_NUM);
    h.ui.KeyUp(SDLK_a, KMOD_CAPS);
    const Calls calls = h.root->Take();
    EXPECT_EQ(Calls({"keydown 304", "bkeydown 304 1", "keydown 33", "bkeydown 33 1", "keyup 49", "bkeyup 49",
                     "keyup 55", "bkeyup 55", "keyup 97", "bkeyup 97"}),
              calls);
    EXPECT_EQ(std::vector<int>({SDLK_1, SDLK_KP7, SDLK_a}), h.ui.applicationKeysUp);
}

TEST(ScreenEvents, ModifierStateFollowsTheModifierKeys)
{
    CRecordingHarness h;
    const struct
    {
        SDLKey key;
        bool (*query)();
    } keys[] = {{SDLK_LSHIFT, &Screen_IsShiftDown}, {SDLK_RSHIFT, &Screen_IsShiftDown},
                {SDLK_LCTRL, &Screen_IsCtrlDown},   {SDLK_RCTRL, &Screen_IsCtrlDown},
                {SDLK_LALT, &Screen_IsAltDown},     {SDLK_RALT, &Screen_IsAltDown}};
    // Each side of shift, ctrl and alt sets its query while held and clears it on release.
    for (const auto& k : keys)
    {
        EXPECT_FALSE(k.query()) << k.key;
        h.ui.KeyDown(k.key);
        EXPECT_TRUE(k.query()) << k.key;
        h.ui.KeyUp(k.key);
        EXPECT_FALSE(k.query()) << k.key;
    }
    // Without a root the state is still kept.
    h.ui.SetRoot(nullptr);
    h.ui.KeyDown(SDLK_LALT);
    EXPECT_TRUE(Screen_IsAltDown());
    h.ui.KeyUp(SDLK_LALT);
    EXPECT_FALSE(Screen_IsAltDown());
}

TEST(ScreenEvents, CapsOverrideForcesCapsLockOnEveryPress)
{
    CRecordingHarness h;
    // Each press is let go before the next, which would otherwise be its
    // repeat.
    Screen_SetCapsOverride(true, true);
    h.ui.KeyDown(SDLK_b);
    EXPECT_TRUE(Screen_IsCapsLock());
    h.ui.KeyUp(SDLK_b);
    Screen_SetCapsOverride(true, false);
    h.ui.KeyDown(SDLK_b, KMOD_CAPS);
    EXPECT_FALSE(Screen_IsCapsLock());
    h.ui.KeyUp(SDLK_b, KMOD_CAPS);
    Screen_SetCapsOverride(false, false);
    h.ui.KeyDown(SDLK_b, KMOD_CAPS);
    EXPECT_TRUE(Screen_IsCapsLock());
    // 8192 is KMOD_CAPS. With caps forced on, 'b' becomes 66 and the broadcast carries the caps
    // bit. Forced off, a press with KMOD_CAPS gives 98 and modifiers 0. With no override, the
    // key's own caps state gives 66 again.
    EXPECT_EQ(Calls({"keydown 66", "bkeydown 66 8192", "keyup 98", "bkeyup 98", "keydown 98", "bkeydown 98 0",
                     "keyup 98", "bkeyup 98", "keydown 66", "bkeydown 66 8192"}),
              h.root->Take());
    // Releases are not overridden.
    Screen_SetCapsOverride(true, true);
    h.ui.KeyUp(SDLK_b);
    EXPECT_EQ(Calls({"keyup 98", "bkeyup 98"}), h.root->Take());
}

TEST(ScreenEvents, JoystickAxesHaveADeadZoneFromMinusToPlusSixThousand)
{
    struct Case
    {
        int axis;
        int value;
        const char* expected;
    };
    // Only axes 0 and 1 reach the root. Values from -6000 to 6000 become 0, and beyond that the
    // raw value is divided by 32767, so 6001 gives 0.183142 and -32768 gives -1.00003, slightly
    // past -1.
    const Case cases[] = {
        {0, 6000, "joy 0 0"},          {0, -6000, "joy 0 0"},         {1, 0, "joy 1 0"},
        {0, 6001, "joy 0 0.183142"},   {1, -6001, "joy 1 -0.183142"}, {0, 32767, "joy 0 1"},
        {1, -32768, "joy 1 -1.00003"}, {2, 30000, nullptr},           {3, -30000, nullptr},
    };
    for (const Case& c : cases)
    {
        CRecordingHarness h;
        h.ui.JoyAxis(c.axis, c.value);
        const Calls calls = h.root->Take();
        if (c.expected)
        {
            EXPECT_EQ(Calls({c.expected}), calls) << c.axis << " " << c.value;
        }
        else
        {
            EXPECT_TRUE(calls.empty()) << c.axis << " " << c.value;
        }
    }
}

TEST(ScreenEvents, QuitEndsTheLoopAtTheNextEvent)
{
    CRecordingHarness h;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handling the quit itself returns 0; what changes is how the following events are treated.
    EXPECT_EQ(0, Screen_HandleEvent(quit));
    // The next event is not handled; the loop returns 2 with it.
    EXPECT_EQ(2, h.ui.MouseDown(5, 5));
    EXPECT_TRUE(h.root->Take().empty());
    // A fresh start runs again.
    Screen_Quit();
    ASSERT_TRUE(Screen_Init(5, false));
    EXPECT_EQ(0, h.ui.MouseDown(5, 5));
}

TEST(ScreenEvents, TheLoopEndsAfterAQuitWithoutRunningWhatFollows)
{
    CRecordingHarness h;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushUserEvent(ueTimerTick);
    // The quit at the head of the queue ends the loop with 2 before the tick behind it runs, so
    // the host counts no tick.
    EXPECT_EQ(2, Screen_RunEventLoop());
    EXPECT_EQ(0, h.ui.hostTicks);
    // Until the next start every event ends the loop at once.
    EXPECT_EQ(2, Screen_RunEventLoop());
}

TEST(ScreenEvents, UserEventsOtherThanTickAndScreenSizeAreOfferedToTheTree)
{
    CRecordingHarness h;
    // Every user event code other than the timer tick and the screen-size event goes to
    // BroadcastCommand unchanged, including an arbitrary 99.
    for (int code : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 99})
    {
        h.ui.Command(code);
        EXPECT_EQ(Calls({"command " + std::to_string(code)}), h.root->Take()) << code;
    }
}

TEST(ScreenEvents, ScreenSizeEventSetsTheModeAndAppliesTheRectangleEvenWhenUnchanged)
{
    CRecordingHarness h;
    CKelmarImage frame;
    GetGlyphManager().GetFillFrame(frame, 60, 40, true);
    ASSERT_GT(GetGlyphManager().GetFillFrameCacheSize(), 0u);
    const uint32_t before = Screen_GetVideoModeSetCount();
    // ueApplyScreenSize empties the glyph manager's fill-frame cache and applies the screen
    // rectangle to the root even when the size is unchanged, without setting the mode again.
    h.ui.Command(ueApplyScreenSize);
    // Pictures composed for the old size are gone.
    EXPECT_EQ(0u, GetGlyphManager().GetFillFrameCacheSize());
    EXPECT_EQ(before, Screen_GetVideoModeSetCount());
    EXPECT_EQ(Calls({"rect 1025x769"}), h.root->Take());
    h.ui.SetScreenSize(2);
    // A new size sets the mode once and applies its rectangle: 801x601 for mode 2's 800x600
    // window.
    h.ui.Command(ueApplyScreenSize);
    EXPECT_EQ(before + 1, Screen_GetVideoModeSetCount());
    EXPECT_EQ(2u, Screen_GetVideoMode());
    EXPECT_EQ(Calls({"rect 801x601"}), h.root->Take());
}

TEST(ScreenEvents, TavrikTicksAndPaintsOnEveryTick)
{
    CRecordingHarness h;
    // With the default setup the tree ticks by 0.05 seconds and paints on every tick, and the host
    // counts each one.
    h.ui.Ticks(3);
    EXPECT_EQ(Calls({"tick 0.05", "paint", "tick 0.05", "paint", "tick 0.05", "paint"}), h.root->Take());
    EXPECT_EQ(3, h.ui.hostTicks);
}

TEST(ScreenEvents, OtherKindsTickAndPaintTheTreeOnEverySecondTickWithTwiceThePeriod)
{
    for (ApplicationKind kind : {13, 14, 2, 6})
    {
        CRecordingHarness h(CUiHarness::Setup().Kind(kind));
        h.ui.Ticks(5);
        // Kinds 13 and 14 behave like the default. Kinds 2 and 6 tick and paint the tree on every
        // second tick with 0.1 seconds, so five host ticks give two tree ticks, while the host
        // still counts all five.
        const bool everyTick = kind == 13 || kind == 14;
        const Calls expected = everyTick ? Calls({"tick 0.05", "paint", "tick 0.05", "paint", "tick 0.05",
                                                  "paint", "tick 0.05", "paint", "tick 0.05", "paint"})
                                         : Calls({"tick 0.1", "paint", "tick 0.1", "paint"});
        EXPECT_EQ(expected, h.root->Take()) << kind;
        EXPECT_EQ(5, h.ui.hostTicks) << kind;
    }
}

TEST(ScreenEvents, WhileIconifiedNothingPaintsAndTheDirtyListWaits)
{
    CRecordingHarness h;
    h.ui.Ticks(1);
    h.root->Take();
    h.ui.SetAppState(0);
    SDL_Event active{};
    active.type = SDL_ACTIVEEVENT;
    active.active.state = SDL_APPACTIVE;
    active.active.gain = 0;
    // Losing SDL_APPACTIVE iconifies the screen: ticks still reach the tree, but paints stop, and
    // a dirty rectangle added meanwhile stays queued.
    h.ui.Send(active);
    Screen_AddDirtyRect(CRect(0, 0, 10, 10));
    h.ui.Ticks(2);
    EXPECT_TRUE(Screen_IsIconified());
    // The application and the tree still tick; nothing is painted.
    EXPECT_EQ(Calls({"tick 0.05", "tick 0.05"}), h.root->Take());
    EXPECT_EQ(1, Screen_GetDirtyCount());
    EXPECT_FALSE(h.root->IsDirty());
    h.ui.SetAppState(SDL_APPACTIVE);
    active.active.gain = 1;
    // Regaining SDL_APPACTIVE marks the root dirty, and the next tick paints it and empties the
    // dirty list.
    h.ui.Send(active);
    EXPECT_TRUE(h.root->IsDirty());
    h.ui.Ticks(1);
    EXPECT_FALSE(h.root->IsDirty());
    EXPECT_EQ(0, Screen_GetDirtyCount());
    // Focus changes alone are no iconification.
    active.active.state = SDL_APPINPUTFOCUS;
    active.active.gain = 0;
    h.ui.Send(active);
    EXPECT_FALSE(Screen_IsIconified());
}

TEST(ScreenEvents, EditTextWithKey)
{
    struct Case
    {
        std::string before;
        int key;
        std::string after;
        bool consumed;
    };
    // Backspace removes the last whole character and counts as consumed even on empty text.
    // Printable ASCII from space to tilde is appended, except backquote. Control codes such as 31
    // and 127 are not taken. Of the keypad keys only . / * - + append their characters, while
    // digits such as KP5 and enter are left alone.
    const Case cases[] = {
        {"abc", SDLK_BACKSPACE, "ab", true},
        {"", SDLK_BACKSPACE, "", true},
        // A character of several bytes goes as a whole.
        {"ab\xC3\xA9", SDLK_BACKSPACE, "ab", true},
        {"ab\xF0\x9F\x8E\xB5", SDLK_BACKSPACE, "ab", true},
        {"a", ' ', "a ", true},
        {"a", '~', "a~", true},
        {"a", 'Z', "aZ", true},
        {"a", '`', "a", false},
        {"a", 127, "a", false},
        {"a", 31, "a", false},
        {"a", SDLK_KP_PERIOD, "a.", true},
        {"a", SDLK_KP_DIVIDE, "a/", true},
        {"a", SDLK_KP_MULTIPLY, "a*", true},
        {"a", SDLK_KP_MINUS, "a-", true},
        {"a", SDLK_KP_PLUS, "a+", true},
        {"a", SDLK_KP5, "a", false},
        {"a", SDLK_KP_ENTER, "a", false},
        {"a", SDLK_UP, "a", false},
    };
    for (const Case& c : cases)
    {
        std::string text = c.before;
        bool consumed = false;
        EditTextWithKey(c.key, text, consumed);
        EXPECT_EQ(c.after, text) << c.key;
        EXPECT_EQ(c.consumed, consumed) << c.key;
    }
    // A key that is not taken leaves a set flag as it was.
    std::string text;
    bool consumed = true;
    EditTextWithKey(SDLK_UP, text, consumed);
    EXPECT_TRUE(consumed);
}

TEST(ScreenQueue, ABusyLoopKeepsOneTickAndTheReleaseInOrder)
{
    CRecordingHarness h;
    SDL_Event flush;
    // Flushing first leaves only this test's events in the queue.
    while (SDL_PollEvent(&flush))
    {
    }
    // The loop is busy: the tick thread pushes 200 times, a release comes in
    // between.
    for (int i = 0; i < 100; ++i)
    {
        // Screen_PushTick adds a tick only when none is already waiting, so these 100 pushes leave
        // one.
        Screen_PushTick();
    }
    SDL_Event release{};
    release.type = SDL_MOUSEBUTTONUP;
    release.button.button = SDL_BUTTON_LEFT;
    release.button.x = 7;
    release.button.y = 8;
    ASSERT_EQ(0, SDL_PushEvent(&release));
    for (int i = 0; i < 100; ++i)
    {
        // A tick still waits ahead of the release, so these pushes add nothing, and no tick lands
        // behind the release.
        Screen_PushTick();
    }
    SDL_Event waiting[200];
    const int count = SDL_PeepEvents(waiting, 200, SDL_PEEKEVENT, SDL_ALLEVENTS);
    ASSERT_EQ(2, count);
    EXPECT_EQ(SDL_USEREVENT, waiting[0].type);
    EXPECT_EQ(ueTimerTick, waiting[0].user.code);
    EXPECT_EQ(SDL_MOUSEBUTTONUP, waiting[1].type);
    h.ui.Drain();
    // Draining handles the one tick, which ticks and paints the root, before the release.
    EXPECT_EQ(Calls({"tick 0.05", "paint", "up 7,8 0"}), h.root->Take());
}

TEST(ScreenQueue, TheTickRemovesOnlyTicksAtTheHeadOfTheUserEvents)
{
    CRecordingHarness h;
    SDL_Event flush;
    while (SDL_PollEvent(&flush))
    {
    }
    PushUserEvent(ueTimerTick);
    PushUserEvent(ueTimerTick);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&press);
    PushUserEvent(ueTimerTick);
    PushUserEvent(ueCopy);
    PushUserEvent(ueTimerTick);
    SDL_Event tick{};
    tick.type = SDL_USEREVENT;
    tick.user.code = ueTimerTick;
    // The queue holds tick, tick, press, tick, copy, tick. Handling a tick removes the first,
    // second and fourth entries and stops at the copy.
    EXPECT_EQ(0, Screen_HandleEvent(tick));
    EXPECT_EQ(1, h.ui.hostTicks);
    // The ticks ahead of the copy went with this one (the press is no user
    // event); the press, the copy and the tick behind it keep their places.
    SDL_Event waiting[10];
    const int count = SDL_PeepEvents(waiting, 10, SDL_PEEKEVENT, SDL_ALLEVENTS);
    ASSERT_EQ(3, count);
    EXPECT_EQ(SDL_MOUSEBUTTONDOWN, waiting[0].type);
    EXPECT_EQ(ueCopy, waiting[1].user.code);
    EXPECT_EQ(ueTimerTick, waiting[2].user.code);
    h.ui.Drain();
    // Only the tick behind the copy remains, so draining adds one host tick.
    EXPECT_EQ(2, h.ui.hostTicks);
}

TEST(ScreenQueue, SdlsQueueHoldsOneHundredAndTwentySevenEvents)
{
    CRecordingHarness h;
    SDL_Event flush;
    while (SDL_PollEvent(&flush))
    {
    }
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = ueCopy;
    int pushed = 0;
    // Pushing until SDL refuses shows room for 127 events. The queue is flushed afterwards so no
    // later test sees these copies.
    while (pushed < 200 && SDL_PushEvent(&event) == 0)
    {
        ++pushed;
    }
    EXPECT_EQ(127, pushed);
    while (SDL_PollEvent(&flush))
    {
    }
}
