/*
 * Checks the master area (intensity fader and blackout button) and the globals area (three
 * playback buttons) against the macros they exchange with the engine. Answer plays an engine
 * GroupManager reply into the screen's mirror, and GroupManagerMacros keeps only GroupManager
 * macros from what the bench has sent. The tests rely on each Sent call returning only the macros
 * sent since the previous call.
 */
#include "ui/main/AreaMaster.h"

#include "support/MainScreenSupport.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/AreaGlobals.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/AreaFader.h"
#include "ui/widgets/Label.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Attribute numbers passed as the macro's first index, both when answering and when checking what
// was sent.
const int kAttributeIntensity = 3;
const int kAttributeShutter = 5;

void Answer(CProxyRootBench& bench, int attribute, const CValue& value)
{
    // The attribute travels as index 0 of the GetAttribute macro.
    bench.Deliver(
        CProxyRootBench::Macro(TCmdClass::GroupManager, TCmdCommand::GetAttribute, value, attribute));
}

std::vector<CMacro> GroupManagerMacros(CProxyRootBench& bench)
{
    std::vector<CMacro> macros;
    for (const CMacro& macro : CProxyRootBench::Macros(bench.Sent()))
    {
        if (macro.GetClassId() == TCmdClass::GroupManager)
        {
            macros.push_back(macro);
        }
    }
    return macros;
}
} // namespace

TEST(AreaMaster, ARightClickSendsFullIntensityOnceOrNothing)
{
    SMainScreen screen;
    CAreaMaster* master = screen.root->GetMaster();
    EXPECT_EQ("Intensity", master->GetFader()->GetText());
    // With the mirror at 0.5, a right click sends a single SetAttribute of 1.0 for intensity.
    Answer(screen.bench, kAttributeIntensity, CValue(0.5f));
    EXPECT_FLOAT_EQ(0.5f, master->GetFader()->GetValue());
    const CPoint point = SMainScreen::Centre(master->GetFader());
    screen.ui.Click(point.x, point.y, SDL_BUTTON_RIGHT);
    std::vector<CMacro> sent = GroupManagerMacros(screen.bench);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdCommand::SetAttribute, sent[0].GetCommand());
    EXPECT_EQ(kAttributeIntensity, sent[0].GetIndex0());
    EXPECT_FLOAT_EQ(1.0f, sent[0].GetValue().GetFloat());
    // The mirror holds 1.0 once the engine answers: nothing more to send.
    Answer(screen.bench, kAttributeIntensity, CValue(1.0f));
    // A second right click while the mirror already holds 1.0 sends no macro.
    screen.ui.Click(point.x, point.y, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(GroupManagerMacros(screen.bench).empty());
}

TEST(AreaMaster, BlackoutSendsThePressedStateAndFollowsTheEngine)
{
    SMainScreen screen;
    CAreaMaster* master = screen.root->GetMaster();
    CAreaButtonLed* blackout = master->GetBlackoutButton();
    EXPECT_EQ("B.O.", blackout->GetText());
    const CPoint point = SMainScreen::Centre(blackout);
    // A press and release send two macros, true then false. The command is compared as a raw
    // integer.
    screen.ui.MouseDown(point.x, point.y);
    screen.ui.MouseUp(point.x, point.y);
    const std::vector<CMacro> sent = GroupManagerMacros(screen.bench);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(457, static_cast<int>(sent[0].GetCommand()));
    EXPECT_TRUE(sent[0].GetValue().GetBool());
    EXPECT_FALSE(sent[1].GetValue().GetBool());
    // The LED waits for the engine's shutter answer.
    EXPECT_FALSE(blackout->IsOn());
    Answer(screen.bench, kAttributeShutter, CValue(true));
    EXPECT_TRUE(blackout->IsOn());
}

TEST(AreaMaster, LayoutAndTheHiddenBlackoutAtWsvga)
{
    SMainScreen screen;
    CAreaMaster* master = screen.root->GetMaster();
    const CAreaFader* fader = master->GetFader();
    const CAreaButtonLed* blackout = master->GetBlackoutButton();
    // The fader is centred horizontally, 4 px above the bottom. The blackout button sits 5 px
    // above the fader.
    EXPECT_EQ(master->GetWidth() / 2 - fader->GetWidth() / 2, fader->GetX());
    EXPECT_EQ(master->GetHeight() - 4 - fader->GetHeight(), fader->GetY());
    EXPECT_EQ(fader->GetY() - 5 - blackout->GetHeight(), blackout->GetY());
    EXPECT_EQ(2, fader->GetSkin());
    const CPoint before = blackout->GetPosition();
    // Size 4 hides the blackout button but leaves its position unchanged.
    master->SetScreenSize(4);
    EXPECT_FALSE(blackout->IsVisible());
    EXPECT_EQ(before, blackout->GetPosition());
    // The master ignores every key.
    bool consumed = false;
    master->OnKeyDown('a', consumed);
    EXPECT_FALSE(consumed);
}

TEST(AreaGlobals, UnboundButtonsAreRedAndUnlit)
{
    // Added with no parent to a bare harness, the buttons have no binding: their LEDs are opaque
    // red and off.
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAreaGlobals* globals = ui.Add<CAreaGlobals>(nullptr);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(CRgba(255, 0, 0, 255), globals->GetButton(i)->GetLedColour());
        EXPECT_FALSE(globals->GetButton(i)->IsOn());
    }
    EXPECT_EQ("FOG", globals->GetButton(0)->GetText());
    EXPECT_EQ("STROBE", globals->GetButton(1)->GetText());
    EXPECT_EQ("BLINDER", globals->GetButton(2)->GetText());
    EXPECT_EQ("GLOBALS", globals->GetCaption()->GetText());
}

TEST(AreaGlobals, KeysFlashTheGlobalPlaybacks)
{
    SMainScreen screen;
    CAreaGlobals* globals = screen.root->GetExtra()->GetGlobals();
    ASSERT_NE(nullptr, globals->GetPlayback(2));
    struct SCase
    {
        SDLKey key;
        int playback;
    };
    // Keypad divide, multiply and minus map to playbacks 0, 1 and 2, and underscore also maps to
    // 2. Each press must show the button pressed, and the press and release must send exactly one
    // true and one false to that playback.
    for (const SCase& row : {SCase{SDLK_KP_DIVIDE, 0}, SCase{SDLK_KP_MULTIPLY, 1}, SCase{SDLK_KP_MINUS, 2},
                             SCase{SDLK_UNDERSCORE, 2}})
    {
        screen.ui.KeyDown(row.key);
        EXPECT_TRUE(globals->GetButton(row.playback)->IsPressed());
        screen.ui.KeyUp(row.key);
        std::vector<bool> values;
        for (const CMacro& macro : CProxyRootBench::Macros(screen.bench.Sent()))
        {
            if (macro.GetClassId() == TCmdClass::PlaybackGlobal)
            {
                EXPECT_EQ(row.playback, macro.GetIndex0());
                values.push_back(macro.GetValue().GetBool());
            }
        }
        EXPECT_EQ((std::vector<bool>{true, false}), values) << row.key;
    }
}

TEST(AreaGlobals, ContentRectAndButtonsAboveTheBottom)
{
    SMainScreen screen;
    CAreaGlobals* globals = screen.root->GetExtra()->GetGlobals();
    struct SCase
    {
        int index;
        int top;
        int gap;
    };
    // For each size index, the content rect's top and the strobe button's gap above the bottom
    // edge. At index 9, for example, the top is 35 and the strobe ends 8 px above the bottom.
    // Buttons 0 and 2 flank the strobe with 4 px gaps.
    for (const SCase& row : {SCase{4, 22, 4}, SCase{5, 27, 8}, SCase{6, 27, 8}, SCase{9, 35, 8}})
    {
        globals->SetScreenSize(row.index);
        EXPECT_EQ(row.top, globals->GetContentRect().GetY()) << row.index;
        const CAreaButtonLed* strobe = globals->GetButton(1);
        EXPECT_EQ(globals->GetHeight() - row.gap, strobe->GetY() + strobe->GetHeight()) << row.index;
        EXPECT_EQ(strobe->GetX() - 4 - globals->GetButton(0)->GetWidth(), globals->GetButton(0)->GetX());
        EXPECT_EQ(strobe->GetX() + strobe->GetWidth() + 4, globals->GetButton(2)->GetX());
    }
}
