/*
 * Builds a show through the harness engine, selects everything in fixtures, groups, members, cue
 * lists, cues and targets, opens the group member editor and the group picker, then removes
 * groups, cue lists and fixtures, undoes each removal and starts a new show. After each step
 * NothingDead gathers every proxy the mirror still holds and checks that no selection, programmer
 * stream, cleaner set, group view or member editor keeps a pointer outside that set. SLiveProxies
 * gives the live pointers, SDeadCheck counts the strays by holder, and SLargeShow builds the
 * screen and runs both.
 */
#include "ui/main/AreaCleaner.h"

#include "support/CueMirrorSupport.h"
#include "support/UiHarness.h"

#include "engine/Engine.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionCueTarget.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "proxy/playback/PrxSelectionGroupMember.h"
#include "proxy/system/PrxFileManager.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaTavrik.h"
#include "ui/views/AreaViewGroup.h"
#include "ui/dialogs/DialogGroupMember.h"
#include "ui/dialogs/DialogSelectGroup.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
// The full size of a large show (256 cue lists of 256 cues) takes minutes
// to mirror and is run on demand with TAVRIK_LARGE_SHOW=full; every run has
// the 48 fixtures and 64 groups and a smaller cue side.
const bool kFull =
    std::getenv("TAVRIK_LARGE_SHOW") && std::string(std::getenv("TAVRIK_LARGE_SHOW")) == "full";
const int kGroups = 64;
const int kCueLists = kFull ? 256 : 32;
// kCues is also the size the cue selection must reach, since every cue of the last list is
// selected.
const int kCues = kFull ? 256 : 16;

// Every proxy the mirror holds now, by address.
struct SLiveProxies
{
    // Walks the patch by flat sub index, every group and its members, every cue list with its cues
    // and targets, and every programmer stream, keeping only their addresses. The set describes
    // the mirror at the moment it is built, so it must be taken after the mirror settles and used
    // before it changes.
    explicit SLiveProxies(CProxyTavrik& root)
    {
        CPrxFixtureManager* patch = root.GetFixtureManager();
        for (uint32_t i = 0; i < patch->GetCountFlatSub(); ++i)
        {
            nodes.insert(patch->GetSubByFlatIndex(i));
        }
        CPrxGroupManager* groups = root.GetGroupManager();
        for (uint32_t g = 0; g < groups->GetCountGroup(); ++g)
        {
            CPrxGroup* group = groups->GetGroup(g);
            nodes.insert(group);
            for (uint32_t m = 0; m < group->GetCountMember(); ++m)
            {
                nodes.insert(group->GetMember(m));
            }
        }
        CPrxCueListManager* lists = root.GetCueListManager();
        for (uint32_t l = 0; l < lists->GetCountCueList(); ++l)
        {
            CPrxCueList* list = lists->GetCueList(l);
            nodes.insert(list);
            for (uint32_t c = 0; c < list->GetCountCue(); ++c)
            {
                nodes.insert(list->GetCue(c));
            }
            for (uint32_t t = 0; t < list->GetCountTarget(); ++t)
            {
                nodes.insert(list->GetTarget(t));
            }
        }
        CPrxProgrammer* programmer = root.GetProgrammer();
        for (uint32_t s = 0; s < programmer->GetCountStream(); ++s)
        {
            nodes.insert(programmer->GetStream(s));
        }
    }
    bool Holds(const void* node) const { return nodes.count(node) != 0; }

    std::set<const void*> nodes;
};

// What keeps a pointer that is not a live proxy, named; empty when all do.
struct SDeadCheck
{
    // The snapshot of live proxies is taken here, so a check must be built after the last change
    // it judges.
    explicit SDeadCheck(CProxyTavrik& root) : live(root) {}

    // Counts under the given name every pointer of any range that the snapshot lacks; the same
    // name can be counted into from several calls.
    template <class TItems> void Items(const char* name, const TItems& items)
    {
        for (const auto* item : items)
        {
            if (!live.Holds(item))
            {
                ++dead[name];
            }
        }
    }
    // The same count for a CObservedSet, walked by index.
    template <class T> void Set(const char* name, const CObservedSet<T>& set)
    {
        for (size_t i = 0; i < set.GetCount(); ++i)
        {
            if (!live.Holds(set.Get(i)))
            {
                ++dead[name];
            }
        }
    }
    // Joins " name: count" for each holder in name order, as the map sorts its keys; empty when
    // nothing was counted.
    std::string Report() const
    {
        std::ostringstream text;
        for (const auto& entry : dead)
        {
            text << " " << entry.first << ": " << entry.second;
        }
        return text.str();
    }

    SLiveProxies live;
    std::map<std::string, int> dead;
};

// The main screen over the 48-fixture show with 64 groups and 256 cue lists
// of 256 cues built in the engine, the group view, its member editor and the
// group picker open.
struct SLargeShow
{
    // Puts the main screen on the harness engine, builds the groups and cue lists straight in the
    // engine and lets the mirror catch up before opening the group window. Each group takes three
    // fixtures from a window that wraps at 48: group index 47 gets fixtures 47, 0 and 1.
    SLargeShow() : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        root = new CAreaTavrik(nullptr, ui.Proxy());
        ui.SetRoot(root);
        EXPECT_TRUE(ui.Start());
        CEngine& engine = ui.Bench().engine;
        for (int g = 0; g < kGroups; ++g)
        {
            CGroup* group = engine.GetGroupManager()->AddGroup("Group " + std::to_string(g + 1), -1, false);
            for (int m = 0; m < 3; ++m)
            {
                group->AddMember(CueMirrorFixture(engine, (g + m) % 48), -1, false);
            }
        }
        for (int l = 0; l < kCueLists; ++l)
        {
            BuildCueList(engine, "List " + std::to_string(l + 1), 1, kCues);
        }
        // Settling before the display reset lets the group window open on the whole mirrored show.
        EXPECT_TRUE(ui.Settle(4000));
        display = root->GetDisplay();
        display->Reset(CAreaDisplay::kWindowGroups);
        ui.Capture();
    }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    CAreaViewGroup* View()
    {
        return static_cast<CAreaViewGroup*>(display->GetWindow(CAreaDisplay::kWindowGroups));
    }

    // Everything selected that a view or picker can select.
    void SelectEverything()
    {
        // Fixtures, groups and cue lists are selected whole; members only from the first group,
        // and cues and one target only from the last list, so the cue selection holds kCues items.
        // The null checks let this run on a show with no groups or no cue lists.
        Proxy().GetSelectionFixture()->SelectAll();
        Proxy().GetSelectionGroup()->SelectAll();
        CPrxGroup* first = Proxy().GetGroupManager()->GetGroup(0);
        if (first)
        {
            std::vector<CPrxGroupMember*> members;
            for (uint32_t m = 0; m < first->GetCountMember(); ++m)
            {
                members.push_back(first->GetMember(m));
            }
            Proxy().GetSelectionGroupMember()->SelectList(members);
        }
        Proxy().GetSelectionCueList()->SelectAll();
        CPrxCueListManager* lists = Proxy().GetCueListManager();
        CPrxCueList* last =
            lists->GetCountCueList() ? lists->GetCueList(lists->GetCountCueList() - 1) : nullptr;
        if (last)
        {
            std::vector<CPrxCue*> cues;
            for (uint32_t c = 0; c < last->GetCountCue(); ++c)
            {
                cues.push_back(last->GetCue(c));
            }
            Proxy().GetSelectionCue()->SelectList(cues);
            Proxy().GetSelectionCueTarget()->SelectList({last->GetTarget(0)});
        }
        // One tick passes before the view is asked for its modal child and its add-member button.
        ui.Ticks(1);
        // The editor and the picker over the group view, on the first group.
        if (!View()->GetModalChild())
        {
            // The guard keeps a second call from opening another editor while one is up; the press
            // and release make one click that opens the member editor.
            View()->GetMemberAddButton()->Press();
            View()->GetMemberAddButton()->Release();
        }
        if (!root->GetModalChild())
        {
            // The picker is shown over the root only when nothing modal is there yet, for the same
            // reason.
            root->ShowModal(new CDialogSelectGroup(root, &Proxy()));
        }
        // A value in the programmer for every selected fixture.
        Proxy().GetProgrammer()->SetValue(utDimmer, CValue(0.5f));
        EXPECT_TRUE(ui.Settle(4000));
        ui.Capture();
    }

    ::testing::AssertionResult NothingDead()
    {
        // Settling and capturing first lets every pending change reach the mirror and the screen
        // before the snapshot of live proxies is taken.
        EXPECT_TRUE(ui.Settle(4000));
        ui.Capture();
        SDeadCheck check(Proxy());
        check.Items("group selection", Proxy().GetSelectionGroup()->GetItems());
        check.Items("member selection", Proxy().GetSelectionGroupMember()->GetItems());
        check.Items("cue list selection", Proxy().GetSelectionCueList()->GetItems());
        check.Items("cue selection", Proxy().GetSelectionCue()->GetItems());
        check.Items("cue target selection", Proxy().GetSelectionCueTarget()->GetItems());
        check.Items("fixture selection", Proxy().GetSelectionFixture()->GetFixtureSubs());
        // Streams without a fixture are skipped, so only the fixture pointers that streams hold
        // are compared.
        std::vector<CPrxFixtureSub*> streamFixtures;
        for (uint32_t s = 0; s < Proxy().GetProgrammer()->GetCountStream(); ++s)
        {
            if (CPrxFixtureSub* fixture = Proxy().GetProgrammer()->GetStream(s)->GetFixtureSub())
            {
                streamFixtures.push_back(fixture);
            }
        }
        check.Items("programmer stream fixtures", streamFixtures);
        const CAreaCleaner& cleaner = *root->GetCleaner();
        check.Set("cleaner fixtures", cleaner.GetFixtures());
        check.Set("cleaner cells", cleaner.GetCells());
        check.Set("cleaner groups", cleaner.GetGroups());
        check.Set("cleaner members", cleaner.GetGroupMembers());
        check.Set("cleaner cue lists", cleaner.GetCueLists());
        check.Set("cleaner cues", cleaner.GetCues());
        check.Set("cleaner cue targets", cleaner.GetCueTargets());
        check.Set("group view groups", View()->GetObservedGroups());
        check.Set("group view members", View()->GetObservedMembers());
        // The member editor is checked only while it is the group view's modal child; its group
        // counts as dead only when it is set and missing from the live set.
        if (CDialogGroupMember* editor = dynamic_cast<CDialogGroupMember*>(View()->GetModalChild()))
        {
            check.Set("member editor members", editor->GetObservedMembers());
            if (editor->GetGroup() && !check.live.Holds(editor->GetGroup()))
            {
                ++check.dead["member editor group"];
            }
        }
        if (check.dead.empty())
        {
            return ::testing::AssertionSuccess();
        }
        // The message names each holder and how many destroyed proxies it still keeps.
        return ::testing::AssertionFailure() << "destroyed proxies kept by" << check.Report();
    }

    CUiHarness ui;
    CAreaTavrik* root = nullptr;
    CAreaDisplay* display = nullptr;
};
} // namespace

// Removes groups, then cue lists, then fixtures, checking after each; three undos then restore
// them, with a check after every undo; finally everything is selected again and a new show must
// empty the selections and the programmer too.
TEST(AreaCleanerLargeShow, UndoChainsAndANewShowLeaveNoDestroyedProxyAnywhere)
{
    SLargeShow show;
    ASSERT_EQ(static_cast<uint32_t>(kCueLists), show.Proxy().GetCueListManager()->GetCountCueList());
    ASSERT_EQ(static_cast<uint32_t>(kGroups), show.Proxy().GetGroupManager()->GetCountGroup());
    show.SelectEverything();
    // These counts show SelectEverything took hold before any removal: all groups, and the kCues
    // cues of the last list.
    ASSERT_EQ(static_cast<uint32_t>(kGroups), show.Proxy().GetSelectionGroup()->GetCount());
    ASSERT_EQ(static_cast<uint32_t>(kCues), show.Proxy().GetSelectionCue()->GetCount());
    ASSERT_GT(show.Proxy().GetProgrammer()->GetCountStream(), 0u);
    // The member editor must be open so its observed members and its group are part of every
    // check.
    ASSERT_NE(nullptr, dynamic_cast<CDialogGroupMember*>(show.View()->GetModalChild()));
    EXPECT_TRUE(show.NothingDead());

    // One removal after the other, each checked, then undone in a chain.
    show.Proxy().GetGroupManager()->ClearGroups();
    EXPECT_TRUE(show.NothingDead());
    EXPECT_EQ(0u, show.Proxy().GetGroupManager()->GetCountGroup());
    // The cue lists removed are those of the cue list selection, which holds them all after
    // SelectEverything.
    show.Proxy().GetCueListManager()->RemoveCueLists(show.Proxy().GetSelectionCueList()->GetItems());
    EXPECT_TRUE(show.NothingDead());
    EXPECT_EQ(0u, show.Proxy().GetCueListManager()->GetCountCueList());
    show.Proxy().GetFixtureManager()->RemoveAllFixtures();
    EXPECT_TRUE(show.NothingDead());
    EXPECT_EQ(0u, show.Proxy().GetFixtureManager()->GetCountFixture());
    for (int i = 0; i < 3; ++i)
    {
        show.Proxy().Undo();
        EXPECT_TRUE(show.NothingDead()) << "undo " << i;
    }
    // After three undos the fixtures, cue lists and groups are back at the counts the show was
    // built with.
    EXPECT_EQ(48u, show.Proxy().GetFixtureManager()->GetCountFixture());
    EXPECT_EQ(static_cast<uint32_t>(kCueLists), show.Proxy().GetCueListManager()->GetCountCueList());
    EXPECT_EQ(static_cast<uint32_t>(kGroups), show.Proxy().GetGroupManager()->GetCountGroup());

    // Everything selected again, then a new show takes it all away.
    show.SelectEverything();
    EXPECT_TRUE(show.NothingDead());
    show.Proxy().GetFileManager()->New();
    EXPECT_TRUE(show.NothingDead());
    EXPECT_EQ(0u, show.Proxy().GetGroupManager()->GetCountGroup());
    EXPECT_EQ(0u, show.Proxy().GetCueListManager()->GetCountCueList());
    EXPECT_EQ(0u, show.Proxy().GetSelectionGroup()->GetCount());
    EXPECT_EQ(0u, show.Proxy().GetSelectionCue()->GetCount());
    EXPECT_EQ(0u, show.Proxy().GetProgrammer()->GetCountStream());
}
