/*
 * Drives the main screen's playback faders and buttons through a test bench that stands in for the
 * engine, and checks what they show and what they send. SPlaybackScreen feeds engine answers in
 * with Answer or bench.Deliver, drives mouse and keys through its ui, and reads outgoing commands
 * back with Sent. Sent returns only bool or float commands and then forgets everything sent, so
 * each call sees just what the last action produced. Kind 0 means the live area's faders and kind
 * 1 the extra area's buttons. Expected commands are written as SSent values built by Fader and
 * Button.
 */
#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "support/MainScreenSupport.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/AreaLive.h"
#include "ui/main/AreaPlaybackButton.h"
#include "ui/main/AreaPlaybackFader.h"
#include "ui/main/AreaSegment.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/AreaFader.h"
#include "ui/widgets/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// One sent live command: what it is and the value it carries.
struct SSent
{
    TCmdClass classId;
    int index;
    TCmdCommand command;
    // Bool and float values are kept as text from Text, so a check compares strings such as "true"
    // or "1.000000" rather than floats.
    std::string value;
    bool operator==(const SSent& other) const
    {
        return classId == other.classId && index == other.index && command == other.command &&
               value == other.value;
    }
};

// Lets gtest print an SSent when an EXPECT_EQ on vectors of them fails.
std::ostream& operator<<(std::ostream& out, const SSent& sent)
{
    return out << "{class " << static_cast<int>(sent.classId) << ", index " << sent.index << ", command "
               << static_cast<int>(sent.command) << ", " << sent.value << "}";
}

// A float goes through std::to_string, which gives six decimals: 1.0f becomes "1.000000", as the
// fader level test expects. Other types yield "?", but Sent only passes bool and float values
// here.
std::string Text(const CValue& value)
{
    switch (value.GetType())
    {
    case vtBool:
        return value.GetBool() ? "true" : "false";
    case vtFloat:
        return std::to_string(value.GetFloat());
    default:
        return "?";
    }
}

// The screen over a hand-fed root: the test answers for the engine.
struct SPlaybackScreen : SMainScreen
{
    CPrxPlayback* Playback(int kind, uint32_t index)
    {
        return bench.root.GetPlaybackManager()->GetPlayback(kind, index);
    }
    // Any kind other than 0 maps to PlaybackButton, so kind 1 and every higher kind address the
    // button class.
    static TCmdClass ClassOf(int kind)
    {
        return kind == 0 ? TCmdClass::PlaybackFader : TCmdClass::PlaybackButton;
    }
    // Delivers a macro as if the engine had answered, so the mirror for that kind and index
    // updates exactly as it would at run time.
    void Answer(int kind, int index, TCmdCommand command, const CValue& value)
    {
        bench.Deliver(Bench::Macro(ClassOf(kind), command, value, index));
    }
    // The commands that left since the last call, requests left out.
    std::vector<SSent> Sent()
    {
        std::vector<SSent> sent;
        for (const CMacro& macro : Bench::Macros(bench.Sent()))
        {
            // Only values of these two types count as sent commands; macros with any other value
            // type are dropped from the result.
            if (macro.GetValue().GetType() == vtBool || macro.GetValue().GetType() == vtFloat)
            {
                sent.push_back(
                    {macro.GetClassId(), macro.GetIndex0(), macro.GetCommand(), Text(macro.GetValue())});
            }
        }
        // Clears the bench's record after reading it, so two calls in a row return the second one
        // empty unless something was sent between them.
        bench.ForgetRequests();
        return sent;
    }
    // Indexes the live area's fader list directly; i runs 0 to 7 in these tests.
    CAreaPlaybackFader* Fader(int i) const { return root->GetLive()->GetFaders()[static_cast<size_t>(i)]; }
    CAreaPlaybackButton* Button(int i) const
    {
        return root->GetExtra()->GetPlaybackButtons()[static_cast<size_t>(i)];
    }
};

// Builds the SSent a test expects on the PlaybackFader class; Button below does the same on
// PlaybackButton.
SSent Fader(int index, TCmdCommand command, const char* value)
{
    return {TCmdClass::PlaybackFader, index, command, value};
}

SSent Button(int index, TCmdCommand command, const char* value)
{
    return {TCmdClass::PlaybackButton, index, command, value};
}

// Short names for the three button commands: go, go back and flash.
const TCmdCommand kGo = TCmdCommand::ccSetButtonSec;
const TCmdCommand kBack = TCmdCommand::SetButtonTer;
const TCmdCommand kFlash = TCmdCommand::ccSetButtonPri;
} // namespace

// At start the first bank is bound, so fader i shows fader playback i and button i shows button
// playback i, for i from 0 to 7.
TEST(PlaybackWidgets, TheLiveAndExtraAreasBindTheFirstBankAtStart)
{
    SPlaybackScreen screen;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(screen.Playback(0, static_cast<uint32_t>(i)), screen.Fader(i)->GetPlayback()) << i;
        EXPECT_EQ(screen.Playback(1, static_cast<uint32_t>(i)), screen.Button(i)->GetPlayback()) << i;
    }
}

// Each row gives a function and a state and the LED colour and lit flag expected for them; a row
// with no function shows grey and unlit.
TEST(PlaybackWidgets, TheLedFollowsFunctionAndState)
{
    struct SCase
    {
        uint32_t function;
        uint32_t state;
        CRgba colour;
        bool lit;
    };
    const CRgba grey(128, 128, 128, 255);
    const std::vector<SCase> cases = {
        {CPrxPlayback::kFunctionNone, 0, grey, false},
        {CPrxPlayback::kFunctionCueList, 0, CRgba(0, 255, 0, 255), true},
        {CPrxPlayback::kFunctionCueList, 1, CRgba(255, 255, 0, 255), true},
        {CPrxPlayback::kFunctionCueList, 2, CRgba(255, 128, 0, 255), true},
        {CPrxPlayback::kFunctionCueList, 3, CRgba(255, 0, 0, 255), true},
        {CPrxPlayback::kFunctionStackList, 0, CRgba(87, 253, 233, 255), true},
        {CPrxPlayback::kFunctionStackList, 1, CRgba(255, 128, 0, 255), true},
        {CPrxPlayback::kFunctionStackList, 2, CRgba(255, 0, 115, 255), true},
        {CPrxPlayback::kFunctionStackList, 3, CRgba(255, 0, 115, 255), true},
        {CPrxPlayback::kFunctionGroup, 0, CRgba(0, 0, 128, 255), true},
    };
    SPlaybackScreen screen;
    for (const SCase& row : cases)
    {
        for (int kind = 0; kind < 2; ++kind)
        {
            // The function is delivered before the state, so the colour is checked against the
            // pair as a whole; the same index 3 is used for a fader and for a button.
            screen.Answer(kind, 3, TCmdCommand::GetFunction, CValue(row.function));
            screen.Answer(kind, 3, TCmdCommand::GetState, CValue(static_cast<CueListState>(row.state)));
            const CAreaButtonLed* led =
                kind == 0 ? screen.Fader(3)->GetGoButton() : screen.Button(3)->GetGoButton();
            EXPECT_TRUE(row.colour == led->GetLedColour())
                << "kind " << kind << " function " << row.function << " state " << row.state;
            EXPECT_EQ(row.lit, led->IsOn()) << "kind " << kind << " function " << row.function;
        }
    }
    // None of the deliveries above caused anything to be sent.
    EXPECT_TRUE(screen.Sent().empty()) << "a refresh never sends";
}

// With no playback bound, both go LEDs show red and unlit and the fader knob sits at 0; left and
// right clicks on every control then send nothing.
TEST(PlaybackWidgets, AnUnboundWidgetShowsARedUnlitLedAndSendsNothing)
{
    SPlaybackScreen screen;
    CAreaPlaybackFader* fader = screen.Fader(0);
    CAreaPlaybackButton* button = screen.Button(0);
    fader->SetPlayback(nullptr);
    button->SetPlayback(nullptr);
    for (const CAreaButtonLed* led : {fader->GetGoButton(), button->GetGoButton()})
    {
        EXPECT_TRUE(CRgba(255, 0, 0, 255) == led->GetLedColour());
        EXPECT_FALSE(led->IsOn());
    }
    EXPECT_EQ(0.0f, fader->GetFader()->GetValue());
    for (CArea* area :
         {static_cast<CArea*>(fader->GetGoButton()), static_cast<CArea*>(fader->GetFlashButton()),
          static_cast<CArea*>(fader->GetFader()), static_cast<CArea*>(button->GetGoButton())})
    {
        const CPoint centre = SMainScreen::Centre(area);
        screen.ui.Click(centre.x, centre.y);
        screen.ui.Click(centre.x, centre.y, SDL_BUTTON_RIGHT);
    }
    EXPECT_TRUE(screen.Sent().empty());
}

TEST(PlaybackWidgets, AWidgetForgetsAMirrorThatGoesAndShowsNone)
{
    SPlaybackScreen screen;
    CAreaPlaybackFader* fader = screen.Fader(0);
    CAreaPlaybackButton* button = screen.Button(0);
    ASSERT_NE(nullptr, fader->GetPlayback());
    ASSERT_NE(nullptr, button->GetPlayback());
    // NOTIFY_RELEASE tells the widgets their mirror is going, and each one drops its pointer to it
    // at once.
    fader->GetPlayback()->NotifyNow(NOTIFY_RELEASE);
    button->GetPlayback()->NotifyNow(NOTIFY_RELEASE);
    EXPECT_EQ(nullptr, fader->GetPlayback());
    EXPECT_EQ(nullptr, button->GetPlayback());
    for (const CAreaButtonLed* led : {fader->GetGoButton(), button->GetGoButton()})
    {
        EXPECT_TRUE(CRgba(255, 0, 0, 255) == led->GetLedColour());
        EXPECT_FALSE(led->IsOn());
    }
    // A widget that lost its mirror takes another one.
    fader->SetPlayback(screen.Playback(0, 1));
    EXPECT_EQ(screen.Playback(0, 1), fader->GetPlayback());
    const CPoint centre = SMainScreen::Centre(button->GetGoButton());
    screen.ui.Click(centre.x, centre.y);
    EXPECT_TRUE(screen.Sent().empty());
}

// Each row clicks the go button of fader or button 4 with one mouse button and expects the whole
// sequence sent over press and release.
TEST(PlaybackWidgets, MouseButtonsOnTheGoButtonsSendGoAndGoBack)
{
    struct SCase
    {
        const char* name;
        bool fader;
        int mouseButton;
        std::vector<SSent> sent;
    };
    // A left press sends go true and a right press sends back true; every release sends go false
    // and back false. A middle click on a fader sends only that release pair, while on a button it
    // sends back true first.
    const std::vector<SCase> cases = {
        {"fader left",
         true,
         SDL_BUTTON_LEFT,
         {Fader(4, kGo, "true"), Fader(4, kGo, "false"), Fader(4, kBack, "false")}},
        {"fader right",
         true,
         SDL_BUTTON_RIGHT,
         {Fader(4, kBack, "true"), Fader(4, kGo, "false"), Fader(4, kBack, "false")}},
        {"fader middle", true, SDL_BUTTON_MIDDLE, {Fader(4, kGo, "false"), Fader(4, kBack, "false")}},
        {"button left",
         false,
         SDL_BUTTON_LEFT,
         {Button(4, kGo, "true"), Button(4, kGo, "false"), Button(4, kBack, "false")}},
        {"button right",
         false,
         SDL_BUTTON_RIGHT,
         {Button(4, kBack, "true"), Button(4, kGo, "false"), Button(4, kBack, "false")}},
        {"button middle",
         false,
         SDL_BUTTON_MIDDLE,
         {Button(4, kBack, "true"), Button(4, kGo, "false"), Button(4, kBack, "false")}},
    };
    for (const SCase& row : cases)
    {
        // A fresh screen for each row, so commands left over from an earlier row cannot reach this
        // row's Sent.
        SPlaybackScreen screen;
        const CArea* go = row.fader ? static_cast<CArea*>(screen.Fader(4)->GetGoButton())
                                    : static_cast<CArea*>(screen.Button(4)->GetGoButton());
        const CPoint centre = SMainScreen::Centre(go);
        screen.ui.Click(centre.x, centre.y, row.mouseButton);
        EXPECT_EQ(row.sent, screen.Sent()) << row.name;
    }
}

// Flash is sent on mouse down and again on mouse up, and each Sent is read between the two so they
// come out as separate commands.
TEST(PlaybackWidgets, TheFlashButtonSendsFlashOnPressAndRelease)
{
    SPlaybackScreen screen;
    const CPoint centre = SMainScreen::Centre(screen.Fader(6)->GetFlashButton());
    screen.ui.MouseDown(centre.x, centre.y);
    EXPECT_EQ(std::vector<SSent>({Fader(6, kFlash, "true")}), screen.Sent());
    screen.ui.MouseUp(centre.x, centre.y);
    EXPECT_EQ(std::vector<SSent>({Fader(6, kFlash, "false")}), screen.Sent());
}

TEST(PlaybackWidgets, ARightClickOnTheFaderSendsFullLevelUnlessTheMirrorIsThere)
{
    SPlaybackScreen screen;
    CAreaPlaybackFader* fader = screen.Fader(1);
    const CPoint centre = SMainScreen::Centre(fader->GetFader());
    screen.ui.Click(centre.x, centre.y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(std::vector<SSent>({Fader(1, TCmdCommand::ccSetLevelPri, "1.000000")}), screen.Sent());
    // The engine's answer moves the mirror; the same click then sends nothing.
    screen.Answer(0, 1, TCmdCommand::ccGetLevelPri, CValue(1.0f));
    EXPECT_EQ(1.0f, fader->GetFader()->GetValue());
    screen.ui.Click(centre.x, centre.y, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(screen.Sent().empty());
    // A level from the engine moves the knob without sending.
    screen.Answer(0, 1, TCmdCommand::ccGetLevelPri, CValue(0.25f));
    EXPECT_EQ(0.25f, fader->GetFader()->GetValue());
    EXPECT_TRUE(screen.Sent().empty());
}

// Sizes for screen sizes 5, 6 and 9 are checked on the same widgets, so each SetScreenSize must
// resize the widget and its children in place.
TEST(PlaybackWidgets, ScreenSizesSetTheButtonAndFaderSizes)
{
    SPlaybackScreen screen;
    CAreaPlaybackButton* button = screen.Button(0);
    CAreaPlaybackFader* fader = screen.Fader(0);
    // The harness screen is XGA (5).
    EXPECT_EQ(5, button->GetScreenSize());
    EXPECT_EQ(48, button->GetWidth());
    EXPECT_EQ(63, button->GetHeight());
    EXPECT_EQ(12, button->GetNumberLabel()->GetHeight());
    EXPECT_EQ(14, button->GetGoButton()->GetY());
    // Button 0 shows the number 1 on its label.
    EXPECT_EQ("1", button->GetNumberLabel()->GetText());
    EXPECT_EQ(53, fader->GetWidth());
    EXPECT_EQ(353, fader->GetHeight());
    button->SetScreenSize(6);
    fader->SetScreenSize(6);
    EXPECT_EQ(53, button->GetWidth());
    EXPECT_EQ(70, button->GetHeight());
    EXPECT_EQ(13, button->GetNumberLabel()->GetHeight());
    EXPECT_EQ(58, fader->GetWidth());
    EXPECT_EQ(392, fader->GetHeight());
    button->SetScreenSize(9);
    fader->SetScreenSize(9);
    EXPECT_EQ(60, button->GetWidth());
    EXPECT_EQ(76, button->GetHeight());
    EXPECT_EQ(66, fader->GetWidth());
    EXPECT_EQ(373, fader->GetHeight());
}

// Keys 1 to 8 press go on faders 0 to 7, and q to i press their flash. Each key's press is checked
// before its release, and key 9, which has no fader, sends nothing.
TEST(PlaybackWidgets, LiveKeysPressGoAndFlashOfTheFaders)
{
    struct SCase
    {
        SDLKey key;
        SSent down;
        std::vector<SSent> up;
    };
    const std::vector<SCase> cases = {
        {SDLK_1, Fader(0, kGo, "true"), {Fader(0, kGo, "false"), Fader(0, kBack, "false")}},
        {SDLK_3, Fader(2, kGo, "true"), {Fader(2, kGo, "false"), Fader(2, kBack, "false")}},
        {SDLK_8, Fader(7, kGo, "true"), {Fader(7, kGo, "false"), Fader(7, kBack, "false")}},
        {SDLK_q, Fader(0, kFlash, "true"), {Fader(0, kFlash, "false")}},
        {SDLK_e, Fader(2, kFlash, "true"), {Fader(2, kFlash, "false")}},
        {SDLK_i, Fader(7, kFlash, "true"), {Fader(7, kFlash, "false")}},
    };
    SPlaybackScreen screen;
    for (const SCase& row : cases)
    {
        screen.ui.KeyDown(row.key);
        EXPECT_EQ(std::vector<SSent>({row.down}), screen.Sent()) << row.key;
        screen.ui.KeyUp(row.key);
        EXPECT_EQ(row.up, screen.Sent()) << row.key;
    }
    // The fader keys are consumed, so none of them reach the application's key list.
    EXPECT_TRUE(screen.ui.applicationKeysDown.empty()) << "the fader keys are consumed";
    screen.ui.KeyDown(SDLK_9);
    screen.ui.KeyUp(SDLK_9);
    EXPECT_TRUE(screen.Sent().empty());
}

// F3 presses go on button 2 and F8 on button 7; the release sends go false and back false, just as
// a mouse release does.
TEST(PlaybackWidgets, FunctionKeysPressTheGoButtonsOfTheButtonBank)
{
    SPlaybackScreen screen;
    screen.ui.KeyDown(SDLK_F3);
    EXPECT_EQ(std::vector<SSent>({Button(2, kGo, "true")}), screen.Sent());
    screen.ui.KeyUp(SDLK_F3);
    EXPECT_EQ(std::vector<SSent>({Button(2, kGo, "false"), Button(2, kBack, "false")}), screen.Sent());
    screen.ui.KeyDown(SDLK_F8);
    screen.ui.KeyUp(SDLK_F8);
    EXPECT_EQ(
        std::vector<SSent>({Button(7, kGo, "true"), Button(7, kGo, "false"), Button(7, kBack, "false")}),
        screen.Sent());
    EXPECT_TRUE(screen.ui.applicationKeysDown.empty());
}

// Bank up only asks the engine; the faders keep their bindings until the manager's answer arrives.
// Fader bank 2 then binds fader i to playback 16 + i (8 per bank), while the buttons stay on bank
// 0. Button bank 1 binds button 0 to playback 8 and leaves the faders alone.
TEST(PlaybackWidgets, FadersRebindOnlyWhenTheManagerReportsTheBank)
{
    SPlaybackScreen screen;
    const CPoint up = SMainScreen::Centre(screen.root->GetLive()->GetUpButton());
    screen.ui.Click(up.x, up.y);
    EXPECT_FALSE(screen.bench.Sent().empty()) << "bank up asks the engine";
    screen.bench.ForgetRequests();
    EXPECT_EQ(screen.Playback(0, 0), screen.Fader(0)->GetPlayback()) << "no rebinding before the answer";
    // The engine moved the fader bank to 2: the manager takes it and
    // notifies 298.
    screen.bench.Deliver(
        Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankFader, CValue(uint32_t(2))));
    EXPECT_EQ(2u, screen.root->GetLive()->GetBankSegment()->GetValue());
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(screen.Playback(0, 16 + static_cast<uint32_t>(i)), screen.Fader(i)->GetPlayback()) << i;
        EXPECT_EQ(screen.Playback(1, static_cast<uint32_t>(i)), screen.Button(i)->GetPlayback()) << i;
    }
    // The button bank moves the extra area's buttons alone.
    screen.bench.Deliver(
        Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankButton, CValue(uint32_t(1))));
    EXPECT_EQ(screen.Playback(1, 8), screen.Button(0)->GetPlayback());
    EXPECT_EQ(screen.Playback(0, 16), screen.Fader(0)->GetPlayback());
}

// Holding bank up for 60 ticks and letting go sends no command, and no request either: the second
// check reads the raw bench record, which Sent would filter.
TEST(PlaybackWidgets, HoldingBankUpSwitchesNoBank)
{
    SPlaybackScreen screen;
    const CPoint up = SMainScreen::Centre(screen.root->GetLive()->GetUpButton());
    screen.ui.MouseDown(up.x, up.y);
    screen.ui.Ticks(60);
    screen.ui.MouseUp(up.x, up.y);
    EXPECT_TRUE(screen.Sent().empty());
    EXPECT_TRUE(Bench::Macros(screen.bench.Sent()).empty());
}

// Each listed key presses its button on key down and releases it on key up, and is consumed on the
// way. Only the three bank keys send a PlaybackManager macro.
TEST(PlaybackWidgets, ControlKeysOfTheLiveAndExtraAreasPressOnKeyDownAndReleaseOnKeyUp)
{
    SPlaybackScreen screen;
    CAreaLive* live = screen.root->GetLive();
    CAreaExtra* extra = screen.root->GetExtra();
    struct SCase
    {
        SDLKey key;
        CAreaButton* button;
        bool sendsBankStep;
    };
    const std::vector<SCase> cases = {
        {SDLK_TAB, live->GetTempoButton(), false}, {SDLK_PAUSE, live->GetBreakButton(), false},
        {SDLK_PAGEUP, live->GetUpButton(), true},  {SDLK_F9, extra->GetDownButton(), true},
        {SDLK_F10, extra->GetUpButton(), true},
    };
    for (const SCase& row : cases)
    {
        // The list is cleared before each key, so a key reaching the application could not hide
        // behind an earlier one.
        screen.ui.applicationKeysDown.clear();
        screen.ui.KeyDown(row.key);
        EXPECT_TRUE(row.button->IsPressed()) << row.key;
        EXPECT_TRUE(screen.ui.applicationKeysDown.empty()) << row.key << " is consumed";
        screen.ui.KeyUp(row.key);
        EXPECT_FALSE(row.button->IsPressed()) << row.key;
        bool bank = false;
        for (const CMacro& macro : Bench::Macros(screen.bench.Sent()))
        {
            bank = bank || macro.GetClassId() == TCmdClass::PlaybackManager;
        }
        screen.bench.ForgetRequests();
        EXPECT_EQ(row.sendsBankStep, bank) << row.key;
    }
    // A key no area knows reaches the application.
    screen.ui.applicationKeysDown.clear();
    screen.ui.KeyDown(SDLK_F11);
    screen.ui.KeyUp(SDLK_F11);
    EXPECT_EQ(std::vector<int>({SDLK_F11}), screen.ui.applicationKeysDown);
}

// The none button is lit while the fixture selection count is above zero, here 2, and goes dark
// again at 0.
TEST(PlaybackWidgets, NoneIsLitWhileFixturesAreSelected)
{
    SPlaybackScreen screen;
    CAreaButtonLed* none = screen.root->GetLive()->GetNoneButton();
    EXPECT_FALSE(none->IsOn());
    screen.bench.Deliver(Bench::Macro(TCmdClass::SelectionFixture, TCmdCommand::GetCount, CValue(2u)));
    EXPECT_TRUE(none->IsOn());
    screen.bench.Deliver(Bench::Macro(TCmdClass::SelectionFixture, TCmdCommand::GetCount, CValue(0u)));
    EXPECT_FALSE(none->IsOn());
}
