/*
 * Checks CAreaViewStatus, a page of 24 fixture tiles (8 columns by 3 rows) with a playback display
 * and two page buttons below. SStatusWorld builds a patch of n dimmers, adds the view at a fixed
 * rectangle, and offers tile clicks and drags that each advance 700 ms and settle the world, plus
 * the set of selected fixture indices. The tests cover layout by width, paging by keys, selection
 * by click and drag, record-method questions and their answers, a golden image, and that nothing
 * repaints at rest. Answers collects the Engine macros that carry a record-method answer.
 */
#include "ui/main/AreaViewStatus.h"

#include "support/AreaTestSupport.h"
#include "support/GoldenImage.h"
#include "support/MainScreenSupport.h"
#include "support/PatchViewSupport.h"

#include "engine/core/MacroList.h"
#include "proxy/patch/PrxFixture.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaDisplayPlayback.h"
#include "ui/main/AreaTavrik.h"
#include "ui/main/BlockFixture.h"
#include "ui/dialogs/DialogRecordMethod.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Engine command whose value Answers reads as an answer.
const TCmdCommand kRecordMethodCommand = static_cast<TCmdCommand>(233);

// A status view of 763 x 265 at (10, 10) over n Generic Dimmers.
struct SStatusWorld
{
    explicit SStatusWorld(int fixtures) : world(Dimmers(fixtures))
    {
        // Settles before the view exists; tests assert the result before relying on the patch.
        settled = world.Settle();
        view = world.ui.Add<CAreaViewStatus>(world.ui.Proxy());
        view->SetRect(MakeRect(10, 10, 763, 265));
        // One tick lays the view out so its tiles have screen rectangles.
        world.ui.Ticks(1);
    }
    // A point on the label strip of a tile, which the fixture tile itself
    // leaves to the view.
    CPoint OnTile(int tile) const
    {
        const CRect rect = view->GetTile(tile)->GetScreenRect();
        // Eight pixels below the tile's top: a tile at screen y 10 gives y 18, on the strip the
        // view handles.
        return CPoint(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + 8);
    }
    void Click(int tile)
    {
        const CPoint at = OnTile(tile);
        world.ui.Click(at.x, at.y);
        // 700 ms then a settle lets the selection change reach the patch before Selected reads it.
        world.ui.AdvanceMs(700);
        ASSERT_TRUE(world.Settle());
    }
    void Drag(int from, int to)
    {
        const CPoint a = OnTile(from);
        const CPoint b = OnTile(to);
        world.ui.Drag(a.x, a.y, b.x, b.y);
        world.ui.AdvanceMs(700);
        ASSERT_TRUE(world.Settle());
    }
    std::set<int> Selected()
    {
        std::set<int> selected;
        // Walks the whole patch, not only the shown page, so selections on other pages count too.
        for (uint32_t i = 0; i < world.Patch().GetCountFixture(); ++i)
        {
            if (world.Selection().IsSelected(world.Patch().GetFixture(i)))
            {
                selected.insert(static_cast<int>(i));
            }
        }
        return selected;
    }

    SPatchWorld world;
    CAreaViewStatus* view = nullptr;
    bool settled = false;
};

// The answers to record-method questions sent since the last call.
std::vector<uint32_t> Answers(CProxyRootBench& bench)
{
    // Every macro of every list sent is scanned; only Engine macros with the record-method command
    // count.
    std::vector<uint32_t> answers;
    for (const CMacroList& list : bench.Sent())
    {
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            const CMacro macro = list.GetMacro(i);
            if (macro.GetClassId() == TCmdClass::Engine && macro.GetCommand() == kRecordMethodCommand)
            {
                answers.push_back(macro.GetValue().GetUnsigned());
            }
        }
    }
    return answers;
}
} // namespace

TEST(AreaViewStatus, LayoutFollowsTheWidth)
{
    struct SCase
    {
        int width;
        int height;
        int displayWidth;
        int displayHeight;
        int buttonsX;
        int buttonsWidth;
        int columnStep;
        int rowStep;
    };
    // At width 763 the display is 426 x 35 at y 265 - 35 = 230, and the buttons run from x 430 to
    // 430 + 333 = 763, the right edge.
    const std::vector<SCase> cases = {
        {763, 265, 426, 35, 430, 333, 95, 76},
        {860, 304, 470, 38, 474, 386, 107, 88},
        {955, 323, 532, 40, 536, 419, 119, 94},
    };
    SStatusWorld w(0);
    ASSERT_TRUE(w.settled);
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.width);
        w.view->SetRect(MakeRect(0, 0, row.width, row.height));
        const CAreaDisplayPlayback* display = w.view->GetPlaybackDisplay();
        EXPECT_EQ(row.displayWidth, display->GetWidth());
        EXPECT_EQ(row.displayHeight, display->GetHeight());
        EXPECT_EQ(row.height - row.displayHeight, display->GetY());
        const CViewButton* first = w.view->GetPageButton(0);
        const CViewButton* second = w.view->GetPageButton(1);
        EXPECT_EQ(row.buttonsX, first->GetX());
        EXPECT_EQ(row.width, second->GetX() + second->GetWidth());
        EXPECT_EQ(display->GetY(), first->GetY());
        for (int k : {0, 9, 23})
        {
            const CBlockFixture* tile = w.view->GetTile(k);
            // Tile k sits in column k % 8 and row k / 8: tile 9 at (95, 76), tile 23 at (665,
            // 152), each one pixel smaller than its step.
            EXPECT_EQ((k % 8) * row.columnStep, tile->GetX());
            EXPECT_EQ((k / 8) * row.rowStep, tile->GetY());
            EXPECT_EQ(row.columnStep - 1, tile->GetWidth());
            EXPECT_EQ(row.rowStep - 1, tile->GetHeight());
        }
    }
    // Outside 601 to 1023 only the display's size follows.
    const CRect kept = w.view->GetTile(9)->GetRect();
    for (int width : {600, 1024})
    {
        w.view->SetRect(MakeRect(0, 0, width, 500));
        EXPECT_EQ(kept, w.view->GetTile(9)->GetRect());
    }
    // After the 1024 width the display is 532 wide, the same as at 955.
    EXPECT_EQ(532, w.view->GetPlaybackDisplay()->GetWidth());
}

TEST(AreaViewStatus, PagesBindTheirFixturesAndKeysTurnThem)
{
    SStatusWorld w(30);
    ASSERT_TRUE(w.settled);
    struct SCase
    {
        const char* what;
        int key;
        uint32_t page;
        int bound;
    };
    // 30 fixtures: 24 on the first page, 6 on the second.
    const std::vector<SCase> cases = {
        {"start", 0, 0, 24},
        {"end key", SDLK_END, 1, 6},
        {"home key", SDLK_HOME, 0, 24},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // Key 0 means the start row checks the initial page without pressing anything.
        if (row.key)
        {
            w.world.ui.KeyDown(static_cast<SDLKey>(row.key));
            w.world.ui.KeyUp(static_cast<SDLKey>(row.key));
        }
        EXPECT_EQ(row.page, w.view->GetPage());
        EXPECT_EQ(row.page == 0, w.view->GetPageButton(0)->IsOn());
        EXPECT_EQ(row.page == 1, w.view->GetPageButton(1)->IsOn());
        for (int k = 0; k < CAreaViewStatus::kTileCount; ++k)
        {
            CPrxFixture* fixture = w.view->GetTile(k)->GetFixture();
            if (k < row.bound)
            {
                // Page p shows fixture k + 24 p in tile k, so page 1 binds fixtures 24 to 29 in
                // tiles 0 to 5.
                EXPECT_EQ(w.world.Patch().GetFixture(static_cast<uint32_t>(k) + 24 * row.page), fixture) << k;
            }
            else
            {
                EXPECT_EQ(nullptr, fixture) << k;
                // Unbound tiles have no fixture and show the label Empty.
                EXPECT_EQ("Empty", w.view->GetTile(k)->GetShownLabel());
            }
        }
    }
    // Every fixture and cell is followed.
    EXPECT_EQ(30u, w.view->GetObservedCount());
}

TEST(AreaViewStatus, ClicksAndDragsSelectInTheGridOfThePage)
{
    SStatusWorld w(30);
    ASSERT_TRUE(w.settled);
    w.view->SetVisible(false);
    w.view->SetVisible(true);
    struct SStep
    {
        const char* what;
        int page;
        int from;
        int to;
        std::set<int> selected;
    };
    // Tile k is row k / 8, column k % 8. Drag 1 to 10 spans columns 1-2 of rows 0-1, tiles 1, 2,
    // 9, 10. On page 1, drag 15 to 4 spans columns 4-7 of rows 0-1, where only tiles 4 and 5 hold
    // fixtures, adding 28 and 29.
    const std::vector<SStep> steps = {
        {"click selects", 0, 2, 2, {2}},
        {"click again deselects", 0, 2, 2, {}},
        // Columns 1-2 of rows 0-1.
        {"drag adds the rectangle", 0, 1, 10, {1, 2, 9, 10}},
        // From a selected fixture: columns 2-3 of rows 0-1 go, selected or not.
        {"drag from a selected one removes", 0, 2, 11, {1, 9}},
        {"click on an empty tile clears", 1, 20, 20, {}},
        // Page 1 shows fixtures 24-29 in row 3; row 4 has none.
        {"drag on the second page", 1, 0, 9, {24, 25}},
        {"drag from an empty tile adds", 1, 15, 4, {24, 25, 28, 29}},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        w.view->SetPage(static_cast<uint32_t>(step.page));
        // Equal ends mean a click on that tile; otherwise a drag between them.
        if (step.from == step.to)
        {
            w.Click(step.from);
        }
        else
        {
            w.Drag(step.from, step.to);
        }
        EXPECT_EQ(step.selected, w.Selected());
        // No step may leave the view in a drag after its release.
        EXPECT_FALSE(w.view->IsDragging());
    }
    // Selected tiles turn blue.
    w.view->SetPage(1);
    w.world.ui.Ticks(1);
    // On page 1 tile 0 is fixture 24, selected, so blue; tile 2 is fixture 26, unselected, so
    // grey.
    EXPECT_EQ(CRgba(64, 64, 255, 255), w.view->GetTile(0)->GetForegroundColour());
    EXPECT_EQ(CRgba(128, 128, 128, 255), w.view->GetTile(2)->GetForegroundColour());
}

TEST(AreaViewStatus, RecordMethodQuestionsAreAnsweredOnceFromAnyWindow)
{
    struct SCase
    {
        const char* what;
        bool statusShown;
        bool twice;
        // Return answers Insert with 1, Escape answers Cancel with 4.
        SDLKey key; // SDLK_RETURN: Insert, SDLK_ESCAPE: Cancel
        uint32_t answer;
    };
    const std::vector<SCase> cases = {
        {"status view asks", true, false, SDLK_RETURN, 1},
        {"cancel answers 4", true, false, SDLK_ESCAPE, 4},
        {"play view open: the root asks", false, false, SDLK_RETURN, 1},
        {"second question replaces the first", true, true, SDLK_RETURN, 1},
        {"replaced under another window", false, true, SDLK_ESCAPE, 4},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        SMainScreen screen;
        CAreaDisplay* display = screen.root->GetDisplay();
        CAreaViewStatus* status = display->GetStatusView();
        ASSERT_NE(nullptr, status);
        // Window 13 shows the status view; pushing 5 hides it, so the question must go to the
        // root.
        display->Reset(13);
        if (!row.statusShown)
        {
            display->Push(5);
        }
        ASSERT_EQ(row.statusShown, status->IsVisible());
        screen.ui.Command(ueRecordMethod);
        if (row.twice)
        {
            screen.ui.Command(ueRecordMethod);
        }
        CDialogRecordMethod* dialog = status->GetRecordMethodDialog();
        ASSERT_NE(nullptr, dialog);
        // The dialog hangs under the status view when it is visible, otherwise under the root.
        EXPECT_EQ(row.statusShown ? static_cast<CArea*>(status) : screen.root, dialog->GetParent());
        screen.ui.Ticks(1);
        // Nothing is answered before a key, even after a tick.
        EXPECT_TRUE(Answers(screen.bench).empty());
        screen.ui.KeyDown(row.key);
        screen.ui.KeyUp(row.key);
        screen.ui.Ticks(2);
        // Even after two questions, exactly one answer is sent.
        EXPECT_EQ(std::vector<uint32_t>({row.answer}), Answers(screen.bench));
        EXPECT_EQ(nullptr, status->GetRecordMethodDialog());
        EXPECT_EQ(nullptr, screen.root->GetModalChild());
        // The operator's window stays where it was.
        EXPECT_EQ(row.statusShown ? 13 : 5, display->GetCurrent());
    }
}

TEST(AreaViewStatus, AQuestionUnderAnotherRootDialogWaitsForIt)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    CAreaViewStatus* status = display->GetStatusView();
    display->Reset(13);
    display->Push(5);
    CArea* other = new CArea(screen.root, 200, 100);
    // Another dialog is modal on the root before the question arrives.
    screen.root->ShowModal(other);
    screen.ui.Command(ueRecordMethod);
    screen.ui.Ticks(2);
    // The question waits while the other dialog holds the root.
    EXPECT_TRUE(screen.root->IsRecordMethodPending());
    EXPECT_EQ(other, screen.root->GetModalChild());
    // Closing the other dialog lets the waiting question open as the modal child after two ticks.
    other->SetResult(2);
    screen.ui.Ticks(2);
    ASSERT_NE(nullptr, status->GetRecordMethodDialog());
    EXPECT_EQ(status->GetRecordMethodDialog(), screen.root->GetModalChild());
    screen.ui.KeyDown(SDLK_RETURN);
    screen.ui.KeyUp(SDLK_RETURN);
    screen.ui.Ticks(2);
    EXPECT_EQ(std::vector<uint32_t>({1}), Answers(screen.bench));
}

TEST(AreaViewStatus, FiveFixturesWithTwoSelectedMatchTheGolden)
{
    SPatchWorld world({{"Dimmer", "-", "1:1", ""},
                       {"RGB PAR", "-", "1:10", ""},
                       {"Wash", "Standard", "1:20", ""},
                       {"Spot", "Standard", "1:40", ""},
                       {"LED Bar", "16 Channel", "1:80", ""}});
    ASSERT_TRUE(world.Settle());
    CAreaViewStatus* view = world.ui.Add<CAreaViewStatus>(world.ui.Proxy());
    view->SetRect(MakeRect(130, 140, 763, 265));
    // Selects fixture 2 whole and one sub-fixture of fixture 4, so the image shows both kinds of
    // selection.
    world.Selection().Set(world.Patch().GetFixture(2));
    world.Selection().Add(world.Patch().GetFixture(4)->GetSub(1));
    ASSERT_TRUE(world.Settle());
    // Two ticks so every tile has repainted before the capture.
    world.ui.Ticks(2);
    EXPECT_TRUE(MatchesGolden("status-view-xga", world.ui.Capture()));
}

TEST(AreaViewStatus, AtRestWithFortyEightFixturesNothingIsRepainted)
{
    SStatusWorld w(48);
    ASSERT_TRUE(w.settled);
    w.world.ui.Ticks(3);
    // Marks after three ticks so start-up drawing is excluded; ten more ticks must dirty nothing.
    const uint64_t mark = w.world.ui.DirtyMark();
    w.world.ui.Ticks(10);
    EXPECT_EQ(0u, w.world.ui.DirtySince(mark));
    // The second page binds the other 24.
    w.view->SetPage(1);
    // 48 dimmers fill both pages, so page 1 tile 23 holds fixture 23 + 24 = 47.
    EXPECT_EQ(w.world.Patch().GetFixture(47), w.view->GetTile(23)->GetFixture());
}
