#include "support/GoldenImage.h"
#include "support/GroupViewSupport.h"

#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/AreaPlaybackButton.h"
#include "ui/main/AreaTavrik.h"
#include "ui/views/AreaViewGroup.h"
#include "ui/main/AreaViewStatus.h"
#include "ui/main/BlockFixture.h"
#include "ui/dialogs/DialogGroupMember.h"
#include "ui/dialogs/DialogSelectGroup.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// A small day's groups: a warning group, one with a member that names no
// fixture, and the automatic ones of a dimmer pack.
const std::vector<SGroupFixture> kFixtures = {{"Generic", "Dimmer", "-", "D1", "1:1"},
                                              {"Generic", "Dimmer", "-", "D2", "1:2"},
                                              {"Generic", "Strobe", "-", "S1", "1:3"},
                                              {"Test", "Dimmer Pack", "4 Channel", "Pack", "1:10"},
                                              {"Generic", "RGB PAR", "-", "Par", "1:20"}};
const std::vector<SGroupSpec> kGroups = {
    {"Front", {"D1", "D2", "Gone", "Par"}}, {"STROBE", {"S1"}}, {"Pack", {"Pack"}}, {"Empty", {}}};
} // namespace

TEST(GroupGolden, GroupViewWithTheFirstGroupSelected)
{
    SGroupWorld world(kFixtures, kGroups);
    CAreaViewGroup* view = world.ui.Add<CAreaViewGroup>(world.ui.Proxy());
    view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    world.GroupSelection().Select(world.Group(0));
    world.MemberSelection().Select(world.Group(0)->GetMember(1));
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(MatchesGolden("group-view", world.ui.Capture()));
}

TEST(GroupGolden, MemberEditorWithACellSelected)
{
    SGroupWorld world(kFixtures, kGroups);
    world.GroupSelection().Select(world.Group(0));
    CPrxFixture* pack = world.Patch().GetFixture(3);
    world.FixtureSelection().Set(pack->GetSub(1));
    ASSERT_TRUE(world.Settle());
    CDialogGroupMember* editor = new CDialogGroupMember(&world.ui.Root(), world.ui.Proxy());
    world.ui.Root().ShowModal(editor, true);
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(MatchesGolden("group-member-editor", world.ui.Capture()));
}

TEST(GroupGolden, GroupPicker)
{
    SGroupWorld world(kFixtures, kGroups);
    world.GroupSelection().Select(world.Group(2));
    ASSERT_TRUE(world.Settle());
    world.ui.Root().ShowModal(new CDialogSelectGroup(&world.ui.Root(), world.ui.Proxy()));
    EXPECT_TRUE(MatchesGolden("group-picker", world.ui.Capture()));
}

// On the main screen: the display's window 3 is the group view, its member
// editor opens over it and Escape leads back.
TEST(GroupView, IsTheDisplaysWindowThreeAndOpensTheEditorOverItself)
{
    SGroupWorld world(kFixtures, kGroups);
    CAreaTavrik* root = new CAreaTavrik(nullptr, world.ui.Proxy());
    world.ui.SetRoot(root);
    world.ui.Capture();
    ASSERT_TRUE(world.Settle());
    CAreaDisplay* display = root->GetDisplay();
    display->Reset(CAreaDisplay::kWindowGroups);
    world.ui.Capture();
    CAreaViewGroup* view = dynamic_cast<CAreaViewGroup*>(display->GetWindow(CAreaDisplay::kWindowGroups));
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(view->IsVisible());
    EXPECT_EQ(4u, view->GetGroupGrid()->GetRowCount());
    EXPECT_NE(nullptr,
              dynamic_cast<CDialogGroupMember*>(display->GetWindow(CAreaDisplay::kWindowGroupMember)));
    world.ClickRow(view->GetGroupGrid(), 1);
    EXPECT_EQ(world.Group(1), world.GroupSelection().GetItem(0));
    EXPECT_EQ(1u, view->GetMemberGrid()->GetRowCount());
    world.Click(view->GetUpButton());
    ASSERT_TRUE(world.Settle());
    world.ui.Ticks(2);
    EXPECT_EQ(std::vector<std::string>({"STROBE", "Front", "Pack", "Empty"}), world.GroupLabels());
    // The selection moved up with the group.
    ASSERT_EQ(1u, world.GroupSelection().GetCount());
    EXPECT_EQ(world.Group(0), world.GroupSelection().GetItem(0));
    EXPECT_FALSE(view->GetUpButton()->IsEnabled());
    world.Click(view->GetMemberAddButton());
    CDialogGroupMember* editor = dynamic_cast<CDialogGroupMember*>(view->GetModalChild());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(world.Group(0), editor->GetGroup());
    EXPECT_EQ("STROBE", editor->GetGroup()->GetLabel());
    // Escape closes the editor first, then leaves the view.
    world.ui.Key(SDLK_ESCAPE);
    world.ui.Ticks(1);
    EXPECT_EQ(nullptr, view->GetModalChild());
    EXPECT_EQ(CAreaDisplay::kWindowGroups, display->GetCurrent());
    world.ui.Key(SDLK_ESCAPE);
    world.ui.Ticks(1);
    EXPECT_NE(CAreaDisplay::kWindowGroups, display->GetCurrent());
    EXPECT_FALSE(view->IsVisible());
}

// The day's groups step without the status view: "Auto class" on two dimmers
// gives "Dimmers"; on button playback 2 its go selects both dimmers.
TEST(GroupView, AnAutomaticGroupOnAButtonPlaybackSelectsItsFixturesOnGo)
{
    SGroupWorld world(GroupDimmers(2), {});
    CAreaTavrik* root = new CAreaTavrik(nullptr, world.ui.Proxy());
    world.ui.SetRoot(root);
    world.ui.Capture();
    ASSERT_TRUE(world.Settle());
    root->GetDisplay()->Reset(CAreaDisplay::kWindowGroups);
    world.ui.Capture();
    CAreaViewGroup* view =
        static_cast<CAreaViewGroup*>(root->GetDisplay()->GetWindow(CAreaDisplay::kWindowGroups));
    world.Click(view->GetAutoClassButton());
    ASSERT_TRUE(world.Settle());
    ASSERT_EQ(std::vector<std::string>({"Dimmers"}), world.GroupLabels());
    world.FixtureSelection().Clear();
    ASSERT_TRUE(world.Settle());
    CPrxPlayback* button = world.Proxy().GetPlaybackManager()->GetPlayback(1, 1);
    ASSERT_NE(nullptr, button);
    button->AssignGroup(world.Group(0));
    ASSERT_TRUE(world.Settle());
    // The go button of the playback.
    button->SetButtonSec(true);
    button->SetButtonSec(false);
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(world.Group(0)->GetSelection());
    EXPECT_EQ(std::vector<CPrxFixtureSub*>({world.Patch().GetFixture(0), world.Patch().GetFixture(1)}),
              world.FixtureSelection().GetFixtureSubs());
    // The next go takes the group's selection back.
    button->SetButtonSec(true);
    button->SetButtonSec(false);
    ASSERT_TRUE(world.Settle());
    EXPECT_FALSE(world.Group(0)->GetSelection());
    EXPECT_EQ(0u, world.FixtureSelection().GetCount());
}

namespace
{
// How many pixels of a colour an area of the capture shows.
int PixelsOf(const CKelmarImage& image, const CRect& rect, const CRgba& colour)
{
    int count = 0;
    for (int32_t y = rect.GetY(); y < rect.GetY() + rect.GetHeight(); ++y)
    {
        for (int32_t x = rect.GetX(); x < rect.GetX() + rect.GetWidth(); ++x)
        {
            count += image.GetPixelAt(CPoint(x, y)) == colour ? 1 : 0;
        }
    }
    return count;
}
} // namespace

// A group on button playback 2: a press on its go button on the main screen
// selects the group's fixtures, and the status view draws their tiles blue
// while the fixture outside the group stays grey.
TEST(GroupView, AGroupPlaybacksGoDrawsItsMembersTilesSelectedOnTheStatusView)
{
    const CRgba selected(64, 64, 255, 255);
    SGroupWorld world({{"Generic", "Dimmer", "-", "D1", "1:1"},
                       {"Generic", "RGB PAR", "-", "Par", "1:10"},
                       {"Generic", "Dimmer", "-", "D2", "1:2"}},
                      {{"Dimmers", {"D1", "D2"}}});
    CAreaTavrik* root = new CAreaTavrik(nullptr, world.ui.Proxy());
    world.ui.SetRoot(root);
    world.ui.Capture();
    ASSERT_TRUE(world.Settle());
    CPrxPlayback* playback = world.Proxy().GetPlaybackManager()->GetPlayback(1, 1);
    ASSERT_NE(nullptr, playback);
    playback->AssignGroup(world.Group(0));
    ASSERT_TRUE(world.Settle());
    // The status view, the home window once the start-up view has gone.
    root->GetDisplay()->Reset(CAreaDisplay::kWindowStatus);
    world.ui.Capture();
    CAreaViewStatus* status = root->GetDisplay()->GetStatusView();
    ASSERT_TRUE(status->IsVisible());
    const CRect tiles[3] = {status->GetTile(0)->GetScreenRect(), status->GetTile(1)->GetScreenRect(),
                            status->GetTile(2)->GetScreenRect()};
    const CKelmarImage before = world.ui.Capture();
    for (const CRect& tile : tiles)
    {
        EXPECT_EQ(0, PixelsOf(before, tile, selected)) << "nothing is selected before the go";
    }

    CAreaPlaybackButton* button = root->GetExtra()->GetPlaybackButtons().at(1);
    ASSERT_EQ(playback, button->GetPlayback());
    world.Click(button->GetGoButton());
    ASSERT_TRUE(world.Settle());
    world.ui.Ticks(1);
    const CKelmarImage shown = world.ui.Capture();
    // Patch order: D1, Par, D2.
    EXPECT_EQ(selected, status->GetTile(0)->GetForegroundColour());
    EXPECT_NE(selected, status->GetTile(1)->GetForegroundColour());
    EXPECT_EQ(selected, status->GetTile(2)->GetForegroundColour());
    // A selected tile draws its frame and label strip in the colour: more
    // pixels of it than the tile is wide.
    EXPECT_GT(PixelsOf(shown, tiles[0], selected), tiles[0].GetWidth());
    EXPECT_EQ(0, PixelsOf(shown, tiles[1], selected));
    EXPECT_GT(PixelsOf(shown, tiles[2], selected), tiles[2].GetWidth());
}
