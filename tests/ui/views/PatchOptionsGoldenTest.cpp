/*
 * Renders the patch view, every options page and two dialogs at 1024 by 768, and compares each
 * capture by name with a stored golden picture. Each test builds a mirrored show through
 * SPatchWorld, or a bare CUiHarness for the dialogs, and starts the UI. It adds the view and lets
 * the show settle before it captures, so the picture shows the settled state. Regions whose pixels
 * vary between runs are handed to MatchesGolden as masks in CGoldenOptions.
 */
#include "support/GoldenImage.h"
#include "support/MainScreenSupport.h"
#include "support/PatchViewSupport.h"
#include "proxy/core/PrxOptions.h"
#include "ui/views/AreaViewOptions.h"
#include "ui/views/AreaViewOptionsWebServer.h"
#include "ui/views/AreaViewPatch.h"
#include "ui/dialogs/DialogDmxAddress.h"
#include "ui/dialogs/DialogKeypad.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/Edit.h"

#include <gtest/gtest.h>

// One picture per view and dialog family at XGA. What differs from run to
// run (the temporary folder of the show, the computer's address) is masked.
TEST(PatchOptionsGolden, PatchViewWithFiveFixturesAndOneConflict)
{
    // The first two dimmers share 1:1, which gives the one conflict named by the test.
    SPatchWorld world({{"Dimmer", "-", "1:1", ""},
                       {"Dimmer", "-", "1:1", ""},
                       {"RGBW PAR", "-", "1:10", ""},
                       {"Spot", "Standard", "1:20", "invert_pan=\"true\""},
                       {"Wash", "-", "1:60", ""}});
    ASSERT_TRUE(world.ui.Start());
    CAreaViewPatch* view = world.ui.Add<CAreaViewPatch>(world.ui.Proxy());
    view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    // Fixture 2 is the RGBW PAR, so the picture includes a selected row.
    world.Selection().SelectList({world.Patch().GetFixture(2)});
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(MatchesGolden("patch-view", world.ui.Capture()));
}

TEST(PatchOptionsGolden, EveryOptionsPage)
{
    // Program kind and version stay fixed for this scope, so pages that show them draw the same on
    // every run.
    CScopedProgramKind kind(kApplicationTavrik, CVersion(1, 3, 96));
    SPatchWorld world(Dimmers(2));
    ASSERT_TRUE(world.ui.Start());
    world.Proxy().GetOptions()->SetTabOptions(0);
    ASSERT_TRUE(world.Settle());
    CAreaViewOptions* window = world.ui.Add<CAreaViewOptions>(world.ui.Proxy());
    window->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    // Indexed by tab number, so the order must follow the tab order, and kTabCount must not exceed
    // these seven names.
    const char* names[] = {"options-general", "options-hardware", "options-monitor", "options-midi",
                           "options-remote",  "options-disk",     "options-about"};
    for (uint32_t tab = 0; tab < CAreaViewOptions::kTabCount; ++tab)
    {
        window->SelectTab(tab);
        ASSERT_TRUE(world.Settle());
        CGoldenOptions options;
        if (tab == CAreaViewOptions::kTabRemote)
        {
            // The remote page's address entry shows the computer's address; the cast relies on the
            // current page being the web server page while this tab is selected.
            options.masks.push_back(static_cast<CAreaViewOptionsWebServer*>(window->GetPage())
                                        ->GetAddressEntry()
                                        ->GetScreenRect());
        }
        if (tab == CAreaViewOptions::kTabDisk)
        {
            // The show's folder is a temporary one.
            options.masks.push_back(SkinPictures::Box(0, 0, 820, 160));
        }
        // The streamed name tells which page failed.
        EXPECT_TRUE(MatchesGolden(names[tab], world.ui.Capture(), options)) << names[tab];
    }
}

TEST(PatchOptionsGolden, KeypadAndAddressDialogs)
{
    CUiHarness ui;
    CDialogKeypad* keypad = new CDialogKeypad(&ui.Root(), kKeypadEditUniverse);
    keypad->SetValue(18);
    ui.Root().ShowModal(keypad);
    EXPECT_TRUE(MatchesGolden("dialog-keypad", ui.Capture()));
    CDialogDmxAddress* address = new CDialogDmxAddress(&ui.Root());
    // Universe 0, channel 37.
    address->SetAddress(CDmxAddress(0, 37));
    ui.Root().ShowModal(address);
    EXPECT_TRUE(MatchesGolden("dialog-dmx-address", ui.Capture()));
}
