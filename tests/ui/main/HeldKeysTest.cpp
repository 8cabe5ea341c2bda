#include "engine/Engine.h"
#include "engine/core/CueVocabulary.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "support/MainScreenSupport.h"
#include "support/TempFolder.h"
#include "ui/dialogs/DialogDuration.h"
#include "ui/dialogs/DialogKeypad.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Edit.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

// A held key repeats, either as presses of a key that is down (SDL's own
// repeat) or as release/press pairs (an X server without detectable
// auto-repeat). A playback key held is a finger held on its button: one
// press, one release; typing still repeats.
namespace
{
using Bench = CProxyRootBench;

// How the display repeats a held key.
enum class Repeat
{
    presses,
    pairs,
};

const char* Name(Repeat repeat)
{
    return repeat == Repeat::presses ? "repeated presses" : "release/press pairs";
}

// Holds the key down through three repeats of the given kind, then lets it
// go; after the release a tick passes, which lets a release held for its
// pair go.
struct SHold
{
    CUiHarness& ui;
    Repeat repeat;

    void Down(SDLKey key)
    {
        Screen_SetRepeatPairs(repeat == Repeat::pairs);
        ui.KeyDown(key);
    }
    void RepeatOnce(SDLKey key)
    {
        if (repeat == Repeat::pairs)
        {
            ui.KeyUp(key);
        }
        ui.KeyDown(key);
    }
    void Up(SDLKey key)
    {
        ui.KeyUp(key);
        ui.Ticks(1);
    }
};

// One button command that left for the engine.
struct SSent
{
    TCmdClass classId;
    int index;
    TCmdCommand command;
    bool value;
    bool operator==(const SSent& other) const
    {
        return classId == other.classId && index == other.index && command == other.command &&
               value == other.value;
    }
};

std::ostream& operator<<(std::ostream& out, const SSent& sent)
{
    return out << "{class " << static_cast<int>(sent.classId) << ", index " << sent.index << ", command "
               << static_cast<int>(sent.command) << ", " << sent.value << "}";
}

// The button commands sent since the last call.
std::vector<SSent> Sent(Bench& bench)
{
    std::vector<SSent> sent;
    for (const CMacro& macro : Bench::Macros(bench.Sent()))
    {
        if (macro.GetValue().GetType() == vtBool)
        {
            sent.push_back(
                {macro.GetClassId(), macro.GetIndex0(), macro.GetCommand(), macro.GetValue().GetBool()});
        }
    }
    bench.ForgetRequests();
    return sent;
}

const TCmdCommand kGo = TCmdCommand::ccSetButtonSec;
const TCmdCommand kBack = TCmdCommand::SetButtonTer;
const TCmdCommand kFlash = TCmdCommand::ccSetButtonPri;

// "Steps" (cue 1 full, cue 2 half) on button 1, as a show file has it.
const char* const kStepsShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"Dimmer01\" "
    "address=\"1:1\" />\n</fixtures>\n<cuelists>\n"
    "<cuelist label=\"Steps\" loop=\"true\" release_time=\"00-00-00-00\">\n"
    "<targets><target>Dimmer01</target></targets>\n<cues>\n"
    "<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-00-00\" "
    "fade_out=\"00-00-00-00\"><stream><change attribute=\"Dimmer\"><argument type=\"Float\">1.0</argument>"
    "</change></stream></cue>\n"
    "<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-00-00\" "
    "fade_out=\"00-00-00-00\"><stream><change attribute=\"Dimmer\"><argument type=\"Float\">0.5</argument>"
    "</change></stream></cue>\n</cues>\n</cuelist>\n</cuelists>\n<playbacks>\n<buttons>\n"
    "<playback index=\"0\" function=\"Cuelist\">Steps</playback>\n</buttons>\n</playbacks>\n</show>\n";
} // namespace

TEST(HeldKeys, AHeldPlaybackKeyPressesItsControlOnceAndReleasesItOnce)
{
    struct SCase
    {
        SDLKey key;
        TCmdClass classId;
        int index;
        TCmdCommand command;
    };
    const std::vector<SCase> cases = {
        {SDLK_F1, TCmdClass::PlaybackButton, 0, kGo},  {SDLK_F6, TCmdClass::PlaybackButton, 5, kGo},
        {SDLK_3, TCmdClass::PlaybackFader, 2, kGo},    {SDLK_q, TCmdClass::PlaybackFader, 0, kFlash},
        {SDLK_i, TCmdClass::PlaybackFader, 7, kFlash},
    };
    for (Repeat repeat : {Repeat::presses, Repeat::pairs})
    {
        SMainScreen screen;
        SHold hold{screen.ui, repeat};
        for (const SCase& row : cases)
        {
            SCOPED_TRACE(std::string(Name(repeat)) + ", key " + std::to_string(row.key));
            hold.Down(row.key);
            EXPECT_EQ(std::vector<SSent>({{row.classId, row.index, row.command, true}}), Sent(screen.bench));
            for (int i = 0; i < 3; ++i)
            {
                hold.RepeatOnce(row.key);
            }
            // Past the button's own hold time too.
            screen.ui.Ticks(25);
            EXPECT_TRUE(Sent(screen.bench).empty()) << "the repeats pressed again";
            hold.Up(row.key);
            std::vector<SSent> released = {{row.classId, row.index, row.command, false}};
            if (row.command == kGo)
            {
                released.push_back({row.classId, row.index, kBack, false});
            }
            EXPECT_EQ(released, Sent(screen.bench));
            EXPECT_TRUE(screen.ui.applicationKeysDown.empty()) << "the repeats are the controls' too";
        }
    }
}

TEST(HeldKeys, HoldingF1ReleasesTheListAfterTheHoldTimeWithoutSteppingIt)
{
    CTempFolder folder;
    const boost::filesystem::path show = folder.Write("show.xml", kStepsShow);
    for (Repeat repeat : {Repeat::presses, Repeat::pairs})
    {
        SCOPED_TRACE(Name(repeat));
        CUiHarness ui(CUiHarness::Setup().WithEngine(show));
        CAreaTavrik* root = new CAreaTavrik(nullptr, ui.Proxy());
        ui.SetRoot(root);
        ASSERT_TRUE(ui.Start());
        ASSERT_TRUE(ui.Settle());
        CCueListManager* lists = ui.Bench().engine.GetCueListManager();
        ASSERT_EQ(1u, lists->GetCountCueList());
        CCueList* steps = lists->GetCueList(0);
        SHold hold{ui, repeat};
        // A tap goes to cue 1.
        hold.Down(SDLK_F1);
        hold.Up(SDLK_F1);
        ASSERT_TRUE(ui.Settle());
        // On cue 1, waiting for the next go.
        ASSERT_NE(clsStopped, steps->GetState());
        ASSERT_EQ(0, steps->GetCurrentCue());
        // Held for 1.5 s, repeating from the first tick on.
        hold.Down(SDLK_F1);
        for (int tick = 0; tick < 30; ++tick)
        {
            ui.Ticks(1);
            hold.RepeatOnce(SDLK_F1);
            if (steps->GetState() != clsStopped)
            {
                ASSERT_EQ(0, steps->GetCurrentCue()) << "stepped at tick " << tick;
            }
        }
        EXPECT_EQ(clsStopped, steps->GetState()) << "the hold did not release the list";
        // The release after the hold goes nowhere.
        hold.Up(SDLK_F1);
        ASSERT_TRUE(ui.Settle());
        EXPECT_EQ(clsStopped, steps->GetState());
    }
}

TEST(HeldKeys, AHeldDigitRepeatsInTheKeypads)
{
    struct SCase
    {
        const char* name;
        std::function<CEdit*(CUiHarness&)> show;
    };
    const std::vector<SCase> cases = {
        {"keypad",
         [](CUiHarness& ui)
         {
             CDialogKeypad* keypad = new CDialogKeypad(&ui.Root(), kKeypadEditIp);
             ui.Root().ShowModal(keypad);
             return keypad->GetEntry();
         }},
        {"duration",
         [](CUiHarness& ui)
         {
             CDialogDuration* duration = new CDialogDuration(&ui.Root());
             ui.Root().ShowModal(duration);
             return duration->GetEntry();
         }},
    };
    for (Repeat repeat : {Repeat::presses, Repeat::pairs})
    {
        for (const SCase& row : cases)
        {
            SCOPED_TRACE(std::string(Name(repeat)) + ", " + row.name);
            CUiHarness ui;
            CEdit* entry = row.show(ui);
            SHold hold{ui, repeat};
            hold.Down(SDLK_5);
            for (int i = 0; i < 3; ++i)
            {
                hold.RepeatOnce(SDLK_5);
            }
            hold.Up(SDLK_5);
            EXPECT_EQ("5555", entry->GetText());
        }
    }
}
