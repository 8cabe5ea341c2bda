/*
 * Checks CAreaCleaner, the child of the main screen that keeps sets of the proxies mirrored from
 * the engine. It must be the first child and start hidden. Its sets must follow the cue lists,
 * cues and groups as the engine adds and removes them, and a removed cue must leave the cue
 * selection. The engine-side tests change the engine through SEngineScreen and call Settle so that
 * the proxies catch up before the sets and selections are read.
 */
#include "ui/AreaCleaner.h"

#include "support/CueMirrorSupport.h"
#include "support/MainScreenSupport.h"
#include "engine/playback/GroupManager.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "ui/AreaTavrik.h"

#include <gtest/gtest.h>

namespace
{
// The main screen over the stepped engine on the 48-fixture show.
struct SEngineScreen
{
    SEngineScreen() : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        // The root gets no parent and is handed to the harness with SetRoot; the struct keeps only
        // the raw pointer and never deletes it.
        root = new CAreaTavrik(nullptr, ui.Proxy());
        ui.SetRoot(root);
    }
    CEngine& Engine() { return ui.Bench().engine; }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    const CAreaCleaner& Cleaner() { return *root->GetCleaner(); }

    CUiHarness ui;
    CAreaTavrik* root = nullptr;
};
} // namespace

TEST(AreaCleaner, IsBuiltFirstAndHidden)
{
    SMainScreen screen;
    // Child 0 means it was added before any other area.
    EXPECT_EQ(screen.root->GetCleaner(), screen.root->GetChild(0));
    EXPECT_FALSE(screen.root->GetCleaner()->IsVisible());
}

TEST(AreaCleaner, ADestroyedSelectedCueLeavesItsSelectionAndItsSet)
{
    SEngineScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    // The last argument matches the cue count the mirror reports: 4 here, and 1 and 2 in the test
    // below.
    CCueList* list = BuildCueList(screen.Engine(), "Chase", 2, 4);
    ASSERT_TRUE(screen.ui.Settle());
    CPrxCueList* mirror = screen.Proxy().GetCueListManager()->GetCueList(0);
    ASSERT_NE(nullptr, mirror);
    ASSERT_EQ(4u, mirror->GetCountCue());
    EXPECT_EQ(1u, screen.Cleaner().GetCueLists().GetCount());
    EXPECT_EQ(4u, screen.Cleaner().GetCues().GetCount());
    // The mirror lets the proxies at the back go when a list gets shorter.
    CPrxCue* cue = mirror->GetCue(3);
    // The last cue is selected, the one the shorter list drops.
    screen.Proxy().GetSelectionCue()->Select(cue);
    CCodeRecorder recorder;
    recorder.Observe(screen.Proxy().GetSelectionCue());
    list->RemoveCue(list->GetCue(3));
    ASSERT_TRUE(screen.ui.Settle());
    // Nothing deselected the cue, so the selection must empty itself once the settle drops its
    // proxy.
    EXPECT_EQ(0u, screen.Proxy().GetSelectionCue()->GetCount());
    EXPECT_EQ(3u, screen.Cleaner().GetCues().GetCount());
    EXPECT_FALSE(screen.Cleaner().GetCues().Contains(cue));
}

TEST(AreaCleaner, CueListChangesKeepTheCueListSelectionGroupChangesClearTheirs)
{
    SEngineScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    BuildCueList(screen.Engine(), "One", 1, 1);
    screen.Engine().GetGroupManager()->AddGroup("Front", -1, false);
    ASSERT_TRUE(screen.ui.Settle());
    CPrxCueList* one = screen.Proxy().GetCueListManager()->GetCueList(0);
    CPrxGroup* front = screen.Proxy().GetGroupManager()->GetGroup(0);
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, front);
    screen.Proxy().GetSelectionCueList()->Select(one);
    screen.Proxy().GetSelectionGroup()->Select(front);
    BuildCueList(screen.Engine(), "Two", 1, 2);
    screen.Engine().GetGroupManager()->AddGroup("Back", -1, false);
    ASSERT_TRUE(screen.ui.Settle());
    // The counts follow the engine: two lists holding 1 + 2 cues, and two groups.
    EXPECT_EQ(2u, screen.Cleaner().GetCueLists().GetCount());
    EXPECT_EQ(3u, screen.Cleaner().GetCues().GetCount());
    // Adding a cue list keeps the selected list; adding a group clears the group selection.
    EXPECT_EQ(1u, screen.Proxy().GetSelectionCueList()->GetCount());
    EXPECT_EQ(2u, screen.Cleaner().GetGroups().GetCount());
    EXPECT_EQ(0u, screen.Proxy().GetSelectionGroup()->GetCount());
}

TEST(AreaCleaner, TheSetsHaveNoUpperLimit)
{
    SEngineScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    // More cues than the old limit of 8192 would be slow to build here; the
    // sets are checked to take any count instead.
    EXPECT_EQ(0u, screen.Cleaner().GetCues().GetMaximumCount());
    EXPECT_EQ(0u, screen.Cleaner().GetFixtures().GetMaximumCount());
    // The 48 fixtures of the idle show's patch, mirrored at start.
    EXPECT_EQ(48u, screen.Cleaner().GetFixtures().GetCount());
}
