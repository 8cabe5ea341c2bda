/*
 * Exercises the cue list, stack list and group previews side by side over one small show. The
 * tests cover their empty state, their column widths at 450 and 451 pixels, the marks and jumps on
 * their rows, and how they let go of a subject that is hidden or destroyed. They also measure how
 * much the cue list preview repaints while a list runs. CPreviewHost creates the three previews
 * and lays them out; SPreviews builds the show around it through SCueView and reads cells by
 * calling each preview's static cell callback.
 */
#include "ui/views/PreviewCuelist.h"
#include "ui/views/PreviewGroup.h"
#include "ui/views/PreviewStacklist.h"

#include "support/CueViewSupport.h"
#include "proxy/cues/PrxStack.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"

#include <gtest/gtest.h>

namespace
{
// The three previews side by side over one show: a cue list "Wash" of three
// cues and a stack list "Show" of three stacks.
class CPreviewHost : public CArea
{
public:
    // The host is 1024 by 600; each preview is created with the host as parent and added as a
    // child.
    CPreviewHost(CArea* parent, CProxyTavrik* root) : CArea(parent, 1024, 600)
    {
        cues = new CPreviewCuelist(this, root);
        AddChild(cues);
        stacks = new CPreviewStacklist(this, root);
        AddChild(stacks);
        group = new CPreviewGroup(this, root);
        AddChild(group);
    }
    void Layout() override
    {
        // group is created last, so a non-null group means all three previews exist before any is
        // positioned.
        if (group)
        {
            // The cue list gets 451 pixels, the first wide width; the stack list gets 450, the
            // last narrow one.
            cues->SetRect(SkinPictures::Box(0, 0, 451, 300));
            stacks->SetRect(SkinPictures::Box(0, 300, 450, 300));
            group->SetRect(SkinPictures::Box(500, 0, 300, 300));
        }
    }
    CPreviewCuelist* cues = nullptr;
    CPreviewStacklist* stacks = nullptr;
    CPreviewGroup* group = nullptr;
};

struct SPreviews : SCueView<CPreviewHost>
{
    // One dimmer, the cue list "Wash" of three cues over F1, and the stack list "Show" of three
    // stacks, the first naming "Wash".
    SPreviews()
        : SCueView<CPreviewHost>(Dimmers(1), {{"Wash", true, "00-00-00-00", {"F1"}, 3}},
                                 {{"Show", false, {{"Wash"}, {}, {}}}})
    {
    }
    // Reads a cell through the static callback of previews whose callback has no level bar.
    template <typename TPreview> std::string Text(TPreview* preview, uint32_t column, uint32_t row)
    {
        std::string text;
        CRgba colour;
        bool highlight = false;
        std::vector<CKelmarImage> icons;
        TPreview::GetCell(preview, preview->GetGrid(), column, row, text, colour, highlight, icons);
        return text;
    }
    // Reads a cue list cell. The bar starts at -1, and a cell without a bar reports -1 through
    // level.
    std::string CueText(uint32_t column, uint32_t row, float* level = nullptr)
    {
        std::string text;
        CRgba colour;
        bool highlight = false;
        std::vector<CKelmarImage> icons;
        float bar = -1.0f;
        CPreviewCuelist::GetCell(view->cues, view->cues->GetGrid(), column, row, text, colour, highlight,
                                 icons, bar);
        if (level)
        {
            *level = bar;
        }
        return text;
    }
};
} // namespace

TEST(Previews, WithoutASubjectTheyShowTitlesAndNoRows)
{
    SPreviews previews;
    EXPECT_EQ(0u, previews.view->cues->GetGrid()->GetRowCount());
    EXPECT_EQ(0u, previews.view->stacks->GetGrid()->GetRowCount());
    EXPECT_EQ(0u, previews.view->group->GetGrid()->GetRowCount());
    EXPECT_EQ("FADE OUT", previews.view->cues->GetGrid()->GetColumnTitle(5));
    EXPECT_EQ("CONDITION", previews.view->stacks->GetGrid()->GetColumnTitle(3));
    EXPECT_EQ("MEMBER", previews.view->group->GetGrid()->GetColumnTitle(0));
}

TEST(Previews, ColumnsAreNarrowUpTo450PixelsAndWideFrom451)
{
    SPreviews previews;
    CGrid* cues = previews.view->cues->GetGrid();
    // At 451 pixels the first column is 35 wide and the fifth 80; at 450 they narrow to 30 and 55.
    EXPECT_EQ(35, cues->GetColumnWidth(0));
    EXPECT_EQ(80, cues->GetColumnWidth(4));
    previews.view->cues->SetRect(SkinPictures::Box(0, 0, 450, 300));
    EXPECT_EQ(30, cues->GetColumnWidth(0));
    EXPECT_EQ(55, cues->GetColumnWidth(4));
    EXPECT_EQ(65, cues->GetColumnWidth(2));
    EXPECT_GT(cues->GetColumnWidth(1), 0);
}

TEST(Previews, TheCueListPreviewMarksTheRunningCueAndJumpsOnADoubleClick)
{
    SPreviews previews;
    previews.view->cues->SetCueList(previews.List(0));
    ASSERT_TRUE(previews.Settle());
    ASSERT_EQ(3u, previews.view->cues->GetGrid()->GetRowCount());
    // Row 2 is the third cue; the double click jumps to it.
    const CPoint third = previews.Cell(previews.view->cues->GetGrid(), 0, 2);
    previews.ui.DoubleClick(third.x, third.y);
    ASSERT_TRUE(previews.Settle());
    // The running cue's number carries a ">" mark.
    EXPECT_EQ("3>", previews.CueText(0, 2));
    EXPECT_EQ("1", previews.CueText(0, 0));
    EXPECT_EQ("C2", previews.CueText(1, 1));
    EXPECT_EQ("Halt", previews.CueText(2, 0));
    // An immediate delay has no bar; the fade shows its share.
    float level = 0.0f;
    previews.CueText(3, 0, &level);
    EXPECT_EQ(-1.0f, level);
    previews.CueText(4, 0, &level);
    EXPECT_GE(level, 0.0f);
    // Turning the list into a chase changes column 2 from Halt to Chase and shows Chase in column
    // 5 as well.
    previews.List(0)->SetChase(true);
    ASSERT_TRUE(previews.Settle());
    EXPECT_EQ("Chase", previews.CueText(2, 0));
    EXPECT_EQ("Chase", previews.CueText(5, 1));
}

TEST(Previews, TheStackListPreviewJumpsToTheThirdStack)
{
    SPreviews previews;
    previews.view->stacks->SetStackList(previews.StackList(0));
    ASSERT_TRUE(previews.Settle());
    ASSERT_EQ(3u, previews.view->stacks->GetGrid()->GetRowCount());
    const CPoint third = previews.Cell(previews.view->stacks->GetGrid(), 2, 2);
    previews.ui.DoubleClick(third.x, third.y);
    ASSERT_TRUE(previews.Settle());
    // The current stack counts from 0, so 2 is the third.
    EXPECT_EQ(2, previews.StackList(0)->GetCurrentStack());
    EXPECT_EQ("3>", previews.Text(previews.view->stacks, 0, 2));
    EXPECT_EQ("S3", previews.Text(previews.view->stacks, 2, 2));
}

TEST(Previews, HiddenTheyForgetTheirSubjectAndADestroyedSubjectIsDropped)
{
    SPreviews previews;
    previews.view->cues->SetCueList(previews.List(0));
    previews.view->stacks->SetStackList(previews.StackList(0));
    ASSERT_TRUE(previews.Settle());
    // Hiding and showing the preview again clears its cue list.
    previews.view->cues->SetVisible(false);
    previews.view->cues->SetVisible(true);
    EXPECT_EQ(nullptr, previews.view->cues->GetCueList());
    EXPECT_EQ(0u, previews.view->cues->GetGrid()->GetRowCount());
    // Undoing the creation of the shown list leaves the preview empty.
    previews.Lists().AddCueList("");
    ASSERT_TRUE(previews.Settle());
    // List 1 is the new, unnamed list.
    previews.view->cues->SetCueList(previews.List(1));
    ASSERT_TRUE(previews.Settle());
    // One undo removes the list created above.
    previews.Proxy().Undo();
    ASSERT_TRUE(previews.Settle());
    EXPECT_EQ(nullptr, previews.view->cues->GetCueList());
    EXPECT_EQ(0u, previews.view->cues->GetGrid()->GetRowCount());
    previews.ui.Capture();
}

TEST(Previews, TheGroupPreviewShowsAMemberWithoutAFixtureRedAndWithoutIcon)
{
    SPreviews previews;
    CPrxGroupManager* groups = previews.Proxy().GetGroupManager();
    groups->AddGroup("Front");
    ASSERT_TRUE(previews.Settle());
    ASSERT_EQ(1u, groups->GetCountGroup());
    CPrxGroup* group = groups->GetGroup(0);
    // "Gone" names no fixture in the show.
    group->AddMembers({"F1", "Gone"});
    ASSERT_TRUE(previews.Settle());
    previews.view->group->SetGroup(group);
    ASSERT_TRUE(previews.Settle());
    CGrid* grid = previews.view->group->GetGrid();
    ASSERT_EQ(2u, grid->GetRowCount());
    struct Case
    {
        uint32_t row;
        const char* label;
        bool red;
        size_t icons;
    };
    const Case cases[] = {{0, "F1", false, 1}, {1, "Gone", true, 0}};
    for (const Case& c : cases)
    {
        std::string text;
        CRgba colour;
        bool highlight = false;
        std::vector<CKelmarImage> icons;
        CPreviewGroup::GetCell(previews.view->group, grid, 0, c.row, text, colour, highlight, icons);
        EXPECT_EQ(c.label, text);
        EXPECT_EQ(c.red, colour == CRgba(255, 0, 0, 255)) << c.label;
        EXPECT_EQ(c.icons, icons.size()) << c.label;
    }
    // Undoing the group's creation drops it from the preview.
    for (int step = 0; step < 4 && groups->GetCountGroup() > 0; ++step)
    {
        // At most four undos, stopping once the group is gone, so the loop ends even if the group
        // survives.
        previews.Proxy().Undo();
        ASSERT_TRUE(previews.Settle());
    }
    // The preview dropped the group and its rows.
    EXPECT_EQ(nullptr, previews.view->group->GetGroup());
    EXPECT_EQ(0u, grid->GetRowCount());
    previews.ui.Capture();
}

TEST(Previews, ARunningListRepaintsOnlyItsRunningRowInTheCueListPreview)
{
    SPreviews previews;
    previews.view->cues->SetCueList(previews.List(0));
    CTimeValue slow;
    // A 20-second fade keeps the first cue fading while frames are counted.
    slow.SetSeconds(20.0);
    previews.List(0)->GetCue(0)->SetFadeIn(slow);
    ASSERT_TRUE(previews.Settle());
    // Playback 0,0 in the engine is set up as the Wash cue list and started with a press and
    // release of Go.
    CPlayback* playback = previews.ui.Bench().engine.GetPlaybackManager()->GetPlayback(0, 0);
    playback->SetFunction(CPrxPlayback::kFunctionCueList);
    playback->SetLabel("Wash");
    playback->SetLevel(1.0f, false);
    playback->SetButtonGo(true, false);
    playback->SetButtonGo(false, false);
    // Twenty ticks first let the preview settle into the running state before counting.
    previews.ui.Ticks(20);
    CGrid* grid = previews.view->cues->GetGrid();
    // Only cell draws during the next frames are counted.
    const uint64_t before = grid->GetCellDrawCount();
    const int frames = 20;
    previews.ui.Ticks(frames);
    const uint64_t drawn = grid->GetCellDrawCount() - before;
    EXPECT_GT(drawn, 0u);
    // One row of cells per frame, not the grid's three.
    EXPECT_LE(drawn, static_cast<uint64_t>(frames) * grid->GetColumnCount()) << drawn;
}
