/*
 * Checks CArea, the base of the widget tree. It covers clamped geometry, inherited colours and
 * visibility, the dirty-flag paint pass, routing of pointer, key, joystick and command events,
 * focus, ownership of children, modal dialogs, drawing helpers and the quit request. Most tests
 * build trees of CProbeArea, which appends one line per event it receives to a shared Log and
 * counts draws, layouts, visibility changes and focus changes; its consume flags decide whether it
 * consumes an event, and the order of the log lines proves the dispatch order. Pixel tests draw
 * through CUiHarness and Screen_Update. The others call Paint and the Dispatch methods directly on
 * parentless areas.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Area.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/Screen.h"
#include "util/ApplicationKind.h"
#include "util/VersionFile.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

// An ordered record of the events the probes received, compared whole against the expected
// sequence.
typedef std::vector<std::string> Log;

namespace
{
// A probe added to the harness's root.
CProbeArea* AddProbe(CUiHarness& ui, const std::string& name, Log* log, int x, int y, int width, int height)
{
    // The probe is built with the root as its parent and then added. Both steps are needed: the
    // constructor's parent alone does not put an area into the child list, as the ReplaceChild
    // test with a stack area shows.
    CProbeArea* probe = new CProbeArea(&ui.Root(), name, log, x, y, width, height);
    ui.Root().AddChild(probe);
    return probe;
}

CProbeArea* AddProbe(CArea* parent, const std::string& name, Log* log, int x, int y, int width, int height)
{
    // The same two steps for any parent, used to nest probes inside panels.
    CProbeArea* probe = new CProbeArea(parent, name, log, x, y, width, height);
    parent->AddChild(probe);
    return probe;
}
} // namespace

// ---- Geometry ----

TEST(AreaGeometry, SettersClampIntoTheScreenRangeAndIgnoreTheSameValue)
{
    struct Case
    {
        const char* setter;
        int value;
        int expected;
    };
    // Coordinates and sizes are held to 0..2048. Below 0 gives 0 and above 2048 gives 2048;
    // in-range values such as 300 and 17 pass through unchanged.
    const Case cases[] = {{"x", -5, 0},      {"x", 3000, 2048},      {"x", 2048, 2048},
                          {"y", 3000, 2048}, {"y", -1, 0},           {"width", 5000, 2048},
                          {"width", -7, 0},  {"height", 2049, 2048}, {"height", 300, 300},
                          {"x", 17, 17}};
    for (const Case& c : cases)
    {
        // A fresh area for every case, so no earlier value can make a setter see "the same value"
        // and skip it.
        CArea area(nullptr);
        const std::string setter = c.setter;
        // The setter is chosen by name so that one table covers all four setters and their
        // getters.
        auto set = [&](int value)
        {
            if (setter == "x")
            {
                area.SetX(value);
            }
            else if (setter == "y")
            {
                area.SetY(value);
            }
            else if (setter == "width")
            {
                area.SetWidth(value);
            }
            else
            {
                area.SetHeight(value);
            }
        };
        auto get = [&]()
        {
            return setter == "x"       ? area.GetX()
                   : setter == "y"     ? area.GetY()
                   : setter == "width" ? area.GetWidth()
                                       : area.GetHeight();
        };
        set(c.value);
        EXPECT_EQ(c.expected, get()) << c.setter << " " << c.value;
    }
}

TEST(AreaGeometry, TheSameValueAgainNeitherLaysOutNorRepaints)
{
    Log log;
    CProbeArea area(nullptr, "a", &log, 0, 0, 40, 40);
    // Painting leaves the area clean, so the dirty flag below comes only from SetX.
    area.Paint();
    ASSERT_FALSE(area.IsDirty());
    // A new x lays out once and marks the area dirty.
    area.SetX(10);
    EXPECT_EQ(1, area.layouts);
    EXPECT_TRUE(area.IsDirty());
    area.Paint();
    // The same x, the width it already has and its own rectangle are each a no-op: no further
    // layout, and it stays clean.
    area.SetX(10);
    area.SetWidth(40);
    area.SetRect(area.GetRect());
    EXPECT_EQ(1, area.layouts);
    EXPECT_FALSE(area.IsDirty());
    // ApplyRect is the screen size applied again: always laid out.
    area.ApplyRect(area.GetRect());
    EXPECT_EQ(2, area.layouts);
    EXPECT_TRUE(area.IsDirty());
}

TEST(AreaGeometry, RectanglesAreInTheParentsAndTheScreensCoordinates)
{
    CArea root(nullptr, MakeRect(0, 0, 1024, 768));
    // The panel lies at (100, 50) in the root and the inner area at (10, 20) in the panel. Its
    // screen rectangle therefore starts at (110, 70).
    CArea* panel = new CArea(&root, MakeRect(100, 50, 300, 200));
    root.AddChild(panel);
    CArea* inner = new CArea(panel, MakeRect(10, 20, 30, 40));
    panel->AddChild(inner);
    EXPECT_EQ(MakeRect(10, 20, 30, 40), inner->GetRect());
    EXPECT_EQ(MakeRect(0, 0, 30, 40), inner->GetLocalRect());
    EXPECT_EQ(MakeRect(110, 70, 30, 40), inner->GetScreenRect());
    // The bottom is y + height: 20 + 40 = 60.
    EXPECT_EQ(60, inner->GetBottom());
    EXPECT_TRUE(inner->ContainsPoint(CPoint(10, 20)));
    // Points are in the parent's coordinates. The right edge, 10 + 30 = 40, lies outside.
    EXPECT_FALSE(inner->ContainsPoint(CPoint(40, 20)));
    // The content is inset by 4 on each side: 30 - 8 = 22 wide and 40 - 8 = 32 high.
    EXPECT_EQ(MakeRect(4, 4, 22, 32), inner->GetContentRect());
}

TEST(AreaGeometry, FitAspectShrinksOneSide)
{
    struct Case
    {
        int width;
        int height;
        float ratio;
        int expectedWidth;
        int expectedHeight;
    };
    // The ratio is height over width, and the side that is too long shrinks. 200 x 100 at 1.0
    // becomes 100 x 100, and at 0.25 it becomes 200 x 50. At 0.5 it already fits. 100 x 300 at 2.0
    // becomes 100 x 200, and a zero width stays zero.
    const Case cases[] = {{200, 100, 1.0f, 100, 100},
                          {200, 100, 0.25f, 200, 50},
                          {200, 100, 0.5f, 200, 100},
                          {0, 100, 1.0f, 0, 100},
                          {100, 300, 2.0f, 100, 200}};
    for (const Case& c : cases)
    {
        CArea area(nullptr, c.width, c.height);
        area.FitAspect(c.ratio);
        EXPECT_EQ(c.expectedWidth, area.GetWidth()) << c.width << "x" << c.height << " " << c.ratio;
        EXPECT_EQ(c.expectedHeight, area.GetHeight()) << c.width << "x" << c.height << " " << c.ratio;
    }
}

TEST(AreaGeometry, ArrangeEvenlySpreadsTheRestOverTheMiddlePlaces)
{
    struct Case
    {
        CRect rect;
        size_t count;
        uint32_t gap;
        bool horizontal;
        std::vector<CRect> expected;
    };
    // 100 wide with two gaps of 5 leaves 90, so each of three places is 30 wide, at 0, 35 and 70.
    // At 101 the spare pixel goes to the middle place: 30, 31, 30 at 0, 35, 71. With 10 wide and
    // gaps of 8 the places are empty and start at 0, 8 and 10, never beyond the right edge.
    const std::vector<Case> cases = {
        {MakeRect(0, 0, 100, 40),
         3,
         5,
         true,
         {MakeRect(0, 0, 30, 40), MakeRect(35, 0, 30, 40), MakeRect(70, 0, 30, 40)}},
        {MakeRect(0, 0, 101, 40),
         3,
         5,
         true,
         {MakeRect(0, 0, 30, 40), MakeRect(35, 0, 31, 40), MakeRect(71, 0, 30, 40)}},
        {MakeRect(10, 20, 40, 100), 2, 0, false, {MakeRect(10, 20, 40, 50), MakeRect(10, 70, 40, 50)}},
        {MakeRect(5, 6, 50, 50), 1, 9, true, {MakeRect(5, 6, 50, 50)}},
        // Less room than the gaps: empty places at the far edge, not a
        // 4096-wide place of an unsigned wrap.
        {MakeRect(0, 0, 10, 40),
         3,
         8,
         true,
         {MakeRect(0, 0, 0, 40), MakeRect(8, 0, 0, 40), MakeRect(10, 0, 0, 40)}},
        // A rectangle 2048 wide or 5 high changes nothing.
        {MakeRect(0, 0, 2048, 40), 2, 0, true, {MakeRect(1, 1, 7, 7), MakeRect(1, 1, 7, 7)}},
        {MakeRect(0, 0, 100, 5), 2, 0, true, {MakeRect(1, 1, 7, 7), MakeRect(1, 1, 7, 7)}},
    };
    for (const Case& c : cases)
    {
        // The parent is 2048 x 2048 so that no rectangle in the table is clamped by the parent.
        // Each area starts at (1, 1, 7, 7), which shows when a case changes nothing.
        CArea parent(nullptr, 2048, 2048);
        std::vector<CArea*> areas;
        for (size_t i = 0; i < c.count; ++i)
        {
            areas.push_back(new CArea(&parent, MakeRect(1, 1, 7, 7)));
            parent.AddChild(areas.back());
        }
        CArea::ArrangeEvenly(areas, c.rect, c.gap, c.horizontal);
        for (size_t i = 0; i < c.count; ++i)
        {
            EXPECT_EQ(c.expected[i], areas[i]->GetRect())
                << "case " << c.rect.GetWidth() << "x" << c.rect.GetHeight() << " area " << i << ": "
                << areas[i]->GetX() << "," << areas[i]->GetY() << " " << areas[i]->GetWidth() << "x"
                << areas[i]->GetHeight();
        }
    }
    // Null entries keep their place in the sharing.
    CArea parent(nullptr, 200, 200);
    CArea* last = new CArea(&parent);
    parent.AddChild(last);
    // The null first entry still takes the first half of 100, so the real area gets the second,
    // from x 50.
    CArea::ArrangeEvenly({nullptr, last}, MakeRect(0, 0, 100, 40), 0, true);
    EXPECT_EQ(MakeRect(50, 0, 50, 40), last->GetRect());
}

// ---- Colours, fonts, visibility ----

TEST(AreaLook, ColoursVisibilityAndTheDefaultFontAreInherited)
{
    CUiHarness ui;
    // An area without a parent gets the defaults: grey foreground, near-black background, text in
    // the foreground colour, and Arial at size 12 from the font cache.
    CArea root(nullptr);
    EXPECT_EQ(CRgba(208, 208, 208, 255), root.GetForegroundColour());
    EXPECT_EQ(CRgba(10, 10, 10, 255), root.GetBackgroundColour());
    EXPECT_EQ(root.GetForegroundColour(), root.GetTextColour());
    EXPECT_EQ("Arial", root.GetFontName());
    EXPECT_EQ(12, root.GetFontSize());
    ASSERT_NE(nullptr, root.GetFont());
    EXPECT_EQ(GetFontCache().GetFont("Arial", 12), root.GetFont());
    EXPECT_EQ("CArea", root.GetName());

    root.SetForegroundColour(CRgba(1, 2, 3, 255));
    root.SetBackgroundColour(CRgba(4, 5, 6, 255));
    root.SetFontSize(20);
    root.SetVisible(false);
    // A child added after the parent changed takes the parent's colours. It reports itself hidden
    // because its parent is hidden.
    CArea* child = new CArea(&root);
    root.AddChild(child);
    EXPECT_EQ(CRgba(1, 2, 3, 255), child->GetForegroundColour());
    EXPECT_EQ(CRgba(4, 5, 6, 255), child->GetBackgroundColour());
    EXPECT_EQ(CRgba(1, 2, 3, 255), child->GetTextColour());
    EXPECT_FALSE(child->IsVisible());
    // Fonts are not passed on.
    EXPECT_EQ(12, child->GetFontSize());
}

TEST(AreaLook, ColourSettersReachTheSubtreeAndRepaintOnlyOnAChange)
{
    CArea root(nullptr);
    CArea* child = new CArea(&root);
    root.AddChild(child);
    CArea* grandchild = new CArea(child);
    child->AddChild(grandchild);
    root.Paint();
    // The text colour reaches the grandchild and marks it dirty.
    root.SetTextColour(CRgba(9, 9, 9, 255));
    EXPECT_EQ(CRgba(9, 9, 9, 255), grandchild->GetTextColour());
    EXPECT_TRUE(grandchild->IsDirty());
    root.Paint();
    // The same colour again after a paint leaves the whole tree clean.
    root.SetTextColour(CRgba(9, 9, 9, 255));
    EXPECT_FALSE(root.IsDirty());
    EXPECT_FALSE(grandchild->IsDirty());
    // A colour differing only in alpha is a change.
    root.SetForegroundColour(CRgba(208, 208, 208, 254));
    EXPECT_TRUE(root.IsDirty());
}

TEST(AreaLook, FontSizeRepaintsAndFontNameDoesNot)
{
    CUiHarness ui;
    CArea area(nullptr);
    area.Paint();
    // Changing the font name, even to a different font, leaves the area clean, yet the new font is
    // picked up from the cache at the current size.
    area.SetFontName("Arial");
    area.SetFontName("DejaVuSans-Bold");
    EXPECT_FALSE(area.IsDirty());
    EXPECT_EQ(GetFontCache().GetFont("DejaVuSans-Bold", 12), area.GetFont());
    // The size it already has does not repaint; a new size does.
    area.SetFontSize(12);
    EXPECT_FALSE(area.IsDirty());
    area.SetFontSize(14);
    EXPECT_TRUE(area.IsDirty());
    // A missing font stays null: text then measures nothing.
    area.SetFontName("NoSuchFont");
    EXPECT_EQ(nullptr, area.GetFont());
    int width = -1;
    int height = -1;
    // With no font the text measures 0 x 0, so both outputs are overwritten from -1.
    area.GetTextSize("text", width, height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
}

TEST(AreaLook, AHiddenAreaStaysCleanAndShowingItLaysOutWhatWasPending)
{
    Log log;
    CProbeArea root(nullptr, "root", &log, 0, 0, 200, 200);
    CProbeArea* child = new CProbeArea(&root, "child", &log, 0, 0, 50, 50);
    root.AddChild(child);
    CProbeArea* grandchild = new CProbeArea(child, "grandchild", &log, 0, 0, 10, 10);
    child->AddChild(grandchild);
    root.Paint();
    // Hiding the child marks the parent dirty, so the place the child covered is painted again.
    child->SetVisible(false);
    EXPECT_TRUE(root.IsDirty()) << "hiding repaints the parent";
    root.Paint();
    // Invalidate on a hidden area, and on what lies below it, leaves all of them clean.
    child->Invalidate();
    EXPECT_FALSE(child->IsDirty());
    EXPECT_FALSE(grandchild->IsDirty());
    const int layouts = child->layouts;
    // A new width while hidden is recorded without laying out.
    child->SetWidth(60);
    EXPECT_EQ(layouts, child->layouts) << "a hidden area remembers its layout";
    EXPECT_FALSE(child->IsDirty());
    root.Paint();
    // Showing the child lays out the pending change once, marks the parent dirty and marks its
    // subtree dirty.
    child->SetVisible(true);
    EXPECT_EQ(layouts + 1, child->layouts);
    EXPECT_TRUE(root.IsDirty());
    EXPECT_TRUE(grandchild->IsDirty());
    EXPECT_EQ(3, child->visibilityChanges) << "added, hidden, shown";
}

TEST(AreaLook, AnAreaNeverLaidOutLaysOutBeforeItFirstDraws)
{
    class CLaidOut : public CArea
    {
    public:
        // Counts its layouts and, at each draw, records whether a layout came before it.
        explicit CLaidOut(CArea* parent) : CArea(parent, 30, 30) {}
        void Layout() override { ++layouts; }
        void Draw() override { drawnAfterLayout = layouts > 0; }
        int layouts = 0;
        bool drawnAfterLayout = false;
    };
    CUiHarness ui;
    CLaidOut* area = ui.Add<CLaidOut>();
    // The first screen update lays the area out once before its first draw.
    Screen_Update();
    EXPECT_EQ(1, area->layouts);
    EXPECT_TRUE(area->drawnAfterLayout);
    // A repaint alone does not lay it out again.
    area->Invalidate();
    Screen_Update();
    EXPECT_EQ(1, area->layouts) << "only once";
}

TEST(AreaLook, EnabledReachesTheChildren)
{
    CArea root(nullptr);
    CArea* child = new CArea(&root);
    root.AddChild(child);
    // Disabling the root also disables the child, and enabling it again re-enables the child.
    root.SetEnabled(false);
    EXPECT_FALSE(root.IsEnabled());
    EXPECT_FALSE(child->IsEnabled());
    root.SetEnabled(true);
    EXPECT_TRUE(child->IsEnabled());
}

// ---- Paint pass ----

TEST(AreaPaint, OnlyDirtyAreasDrawAndAHiddenOneDrawsNothing)
{
    CUiHarness ui;
    Log log;
    CProbeArea* a = AddProbe(ui, "a", &log, 10, 10, 50, 50);
    CProbeArea* b = AddProbe(ui, "b", &log, 100, 10, 50, 50);
    CProbeArea* hidden = AddProbe(ui, "h", &log, 200, 10, 50, 50);
    // The hidden probe is drawn by no screen update and never becomes dirty.
    hidden->SetVisible(false);
    Screen_Update();
    EXPECT_EQ(1, a->draws);
    EXPECT_EQ(1, b->draws);
    EXPECT_EQ(0, hidden->draws);
    EXPECT_FALSE(hidden->IsDirty());
    // DirtyMark and DirtySince count the screen rectangles drawn since the mark. At rest the count
    // is zero; after b's repaint it is one.
    const uint64_t mark = ui.DirtyMark();
    Screen_Update();
    EXPECT_EQ(0u, ui.DirtySince(mark)) << "nothing is drawn at rest";
    b->Invalidate();
    Screen_Update();
    EXPECT_EQ(1, a->draws);
    EXPECT_EQ(2, b->draws);
    EXPECT_EQ(1u, ui.DirtySince(mark));
}

TEST(AreaPaint, TheLaterOfTwoOverlappingChildrenIsOnTopAndHitFirst)
{
    CUiHarness ui;
    Log log;
    CProbeArea* under = AddProbe(ui, "under", &log, 100, 100, 100, 100);
    CProbeArea* over = AddProbe(ui, "over", &log, 150, 150, 100, 100);
    // Distinct colours show which probe's pixels are on top where they overlap.
    under->SetBackgroundColour(CRgba(200, 0, 0, 255));
    over->SetBackgroundColour(CRgba(0, 0, 200, 255));
    Screen_Update();
    // At (175, 175) both overlap, and the later child, over, is on top.
    EXPECT_EQ(CRgba(0, 0, 200, 255), ui.PixelAt(175, 175));
    EXPECT_EQ(CRgba(200, 0, 0, 255), ui.PixelAt(120, 120));
    over->consumeDown = true;
    ui.MouseDown(175, 175);
    // The press at (175, 175) reaches over first, at (25, 25) in its own coordinates: 175 - 150.
    // Because over consumes it, under never sees it.
    EXPECT_EQ(Log({"over down 25,25 0"}), log);
    // GetChildAt takes the first in list order, hidden or not.
    EXPECT_EQ(under, ui.Root().GetChildAt(CPoint(175, 175)));
    // A point over no child returns the area itself.
    EXPECT_EQ(&ui.Root(), ui.Root().GetChildAt(CPoint(5, 5)));
}

// An area that repaints alone has what floats above it and overlaps what
// it drew (in its own tree or a cousin's) drawn again, so that stays on
// top pixel for pixel; an ordinary later area (a label on a face) is left
// as it is.
TEST(AreaPaint, WhatFloatsAboveARepaintingAreaIsDrawnAgainOnTopOfIt)
{
    struct Case
    {
        const char* name;
        CRect above; // in the screen's coordinates
        bool floats;
        bool drawnAgain;
    };
    // The under area spans screen x and y from 100 up to 200: panel 50 plus child 50, and 100
    // wide. A floating area at x 200 only touches that edge, so it is not redrawn; one inside or
    // overlapping is. A non-floating area is never redrawn even when it overlaps.
    const Case cases[] = {
        {"overlapping", MakeRect(150, 150, 100, 100), true, true},
        {"inside", MakeRect(120, 120, 20, 20), true, true},
        {"touching its edge", MakeRect(200, 100, 50, 50), true, false},
        {"apart", MakeRect(400, 400, 50, 50), true, false},
        {"overlapping, not floating", MakeRect(150, 150, 100, 100), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHarness ui;
        Log log;
        // The repainting area sits inside a panel; the one above is a later
        // child of the root, as the keyboard is.
        CProbeArea* panel = AddProbe(ui, "panel", &log, 50, 50, 300, 300);
        CProbeArea* under = AddProbe(panel, "under", &log, 50, 50, 100, 100);
        CProbeArea* above = AddProbe(ui, "above", &log, c.above.GetX(), c.above.GetY(), c.above.GetWidth(),
                                     c.above.GetHeight());
        // SetStaysOnTop is the floating flag the table switches.
        above->SetStaysOnTop(c.floats);
        under->SetBackgroundColour(CRgba(200, 0, 0, 255));
        above->SetBackgroundColour(CRgba(0, 0, 200, 255));
        Screen_Update();
        const int panelDraws = panel->draws;
        const int aboveDraws = above->draws;
        under->Invalidate();
        Screen_Update();
        // Only the invalidated area repaints; its panel is not drawn again.
        EXPECT_EQ(panelDraws, panel->draws);
        EXPECT_EQ(aboveDraws + (c.drawnAgain ? 1 : 0), above->draws);
        if (c.floats)
        {
            // A floating area keeps its blue on screen in every case.
            EXPECT_EQ(CRgba(0, 0, 200, 255), ui.PixelAt(c.above.GetX() + 5, c.above.GetY() + 5));
        }
    }
}

// A dialog shown over an area stays on top of an earlier sibling of its
// owner that repaints into its place.
TEST(AreaPaint, ADialogIsDrawnAgainOverWhatRepaintsIntoItsPlace)
{
    CUiHarness ui;
    Log log;
    // reaching is an earlier sibling of owner and covers part of the dialog's place.
    CProbeArea* reaching = AddProbe(ui, "reaching", &log, 0, 0, 600, 400);
    CProbeArea* owner = AddProbe(ui, "owner", &log, 100, 100, 600, 400);
    reaching->SetBackgroundColour(CRgba(200, 0, 0, 255));
    CProbeArea* dialog = new CProbeArea(owner, "dialog", &log, 0, 0, 200, 100);
    dialog->SetBackgroundColour(CRgba(0, 0, 200, 255));
    // ShowModal places the dialog inside owner: (100 + (600 - 200) / 2, 100 + (400 - 100) / 2) =
    // (300, 250) on screen.
    owner->ShowModal(dialog);
    Screen_Update();
    // The dialog lies centred over the owner: (300, 250) to (500, 350).
    ASSERT_EQ(CRgba(0, 0, 200, 255), ui.PixelAt(310, 260));
    const int draws = dialog->draws;
    // Repainting the earlier sibling draws the dialog once more so it stays on top. Pixel (310,
    // 260) stays blue, while reaching keeps its red where no dialog lies.
    reaching->Invalidate();
    Screen_Update();
    EXPECT_EQ(draws + 1, dialog->draws);
    EXPECT_EQ(CRgba(0, 0, 200, 255), ui.PixelAt(310, 260));
    EXPECT_EQ(CRgba(200, 0, 0, 255), ui.PixelAt(50, 50));
}

// ---- Routing of the pointer ----

TEST(AreaRouting, APressNobodyConsumesTriesEveryChildUnderItThenTheArea)
{
    CUiHarness ui;
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 0, 0, 400, 400);
    AddProbe(panel, "lower", &log, 10, 10, 100, 100);
    AddProbe(panel, "upper", &log, 50, 50, 100, 100);
    AddProbe(panel, "elsewhere", &log, 300, 300, 50, 50);
    // Nothing consumes the press, so every child under (60, 70) is tried from the last added
    // backwards, then the panel. upper sees (10, 20) and lower sees (50, 60). elsewhere is not
    // under the point and is not called.
    ui.MouseDown(60, 70);
    EXPECT_EQ(Log({"upper down 10,20 0", "lower down 50,60 0", "panel down 60,70 0"}), log);
    // An unconsumed press gives no child the focus.
    EXPECT_EQ(nullptr, panel->GetFocusedChild());
}

TEST(AreaRouting, TheChildThatConsumesAPressCapturesMovesAndTheRelease)
{
    CUiHarness ui;
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 0, 0, 400, 400);
    CProbeArea* lower = AddProbe(panel, "lower", &log, 10, 10, 100, 100);
    CProbeArea* upper = AddProbe(panel, "upper", &log, 50, 50, 100, 100);
    lower->consumeDown = true;
    // upper is tried first and passes the press on; lower consumes it, so the panel does not see
    // it.
    ui.MouseDown(60, 70);
    EXPECT_EQ(Log({"upper down 10,20 0", "lower down 50,60 0"}), log);
    // The consuming child becomes the panel's focus, and the panel becomes the root's focus,
    // forming a chain from the root down.
    EXPECT_EQ(lower, panel->GetFocusedChild());
    EXPECT_EQ(panel, ui.Root().GetFocusedChild());
    log.clear();
    // Far outside the child: still its move and its release.
    ui.Move(390, 390);
    ui.MouseUp(390, 390);
    // Move and release go to the focused lower even at (390, 390), in its coordinates: 390 - 10 =
    // 380.
    EXPECT_EQ(Log({"lower move 380,380 0", "lower up 380,380 0"}), log);
    (void)upper;
}

TEST(AreaRouting, AReleaseWithoutFocusGoesToTheChildrenUnderItThenTheArea)
{
    CUiHarness ui;
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 0, 0, 400, 400);
    AddProbe(panel, "lower", &log, 10, 10, 100, 100);
    CProbeArea* upper = AddProbe(panel, "upper", &log, 50, 50, 100, 100);
    bool consumed = false;
    // With no focused child, a release goes to the children under the point, last added first,
    // then to the panel.
    panel->DispatchMouseUp(CPoint(60, 70), consumed);
    EXPECT_EQ(Log({"upper up 10,20 0", "lower up 50,60 0", "panel up 60,70 0"}), log);
    log.clear();
    upper->consumeUp = true;
    consumed = false;
    // Once upper consumes, neither lower nor the panel sees the release, and consumed is set.
    panel->DispatchMouseUp(CPoint(60, 70), consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(Log({"upper up 10,20 0"}), log);
    // A move without focus is the area's own.
    log.clear();
    // A move with no focus goes to the area alone, not to any child under the point.
    panel->DispatchMouseMove(CPoint(5, 6));
    EXPECT_EQ(Log({"panel move 5,6 0"}), log);
}

TEST(AreaRouting, TheWheelGoesToTheTopVisibleChildOnlyThenTheArea)
{
    CUiHarness ui;
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 0, 0, 400, 400);
    AddProbe(panel, "lower", &log, 10, 10, 100, 100);
    CProbeArea* upper = AddProbe(panel, "upper", &log, 50, 50, 100, 100);
    upper->SetVisible(false);
    // The hidden upper is skipped. Only the topmost visible child under the point, lower, gets the
    // wheel, then the panel because lower does not consume it.
    ui.Wheel(60, 70, 1);
    EXPECT_EQ(Log({"lower wheel 50,60 1", "panel wheel 60,70 1"}), log);
    log.clear();
    upper->SetVisible(true);
    upper->consumeWheel = true;
    // When upper is visible and consumes, the panel does not see the wheel.
    ui.Wheel(60, 70, -1);
    EXPECT_EQ(Log({"upper wheel 10,20 -1"}), log);
}

TEST(AreaRouting, ADoubleClickGoesToTheFirstVisibleChildOnly)
{
    CUiHarness ui;
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 0, 0, 400, 400);
    CProbeArea* lower = AddProbe(panel, "lower", &log, 10, 10, 100, 100);
    CProbeArea* upper = AddProbe(panel, "upper", &log, 50, 50, 100, 100);
    upper->SetVisible(false);
    // The double click goes to the first visible child under the point, lower, and the panel does
    // not see it. That child also becomes the focus.
    panel->DispatchDoubleClick(CPoint(60, 70), 0);
    EXPECT_EQ(Log({"lower double 50,60 0"}), log);
    EXPECT_EQ(lower, panel->GetFocusedChild());
    log.clear();
    // Nobody under the point: the area's own double click, a press by
    // default.
    CArea plain(nullptr, 100, 100);
    CProbeArea* inside = AddProbe(&plain, "inside", &log, 0, 0, 10, 10);
    // No child lies under (50, 50), so plain handles it. Being a plain CArea with no log, it
    // records nothing.
    plain.DispatchDoubleClick(CPoint(50, 50), 0);
    EXPECT_TRUE(log.empty());
    // Called on the probe directly, the double click is its own, with the point and button as
    // given.
    inside->DispatchDoubleClick(CPoint(5, 5), 1);
    EXPECT_EQ(Log({"inside double 5,5 1"}), log);
}

TEST(AreaRouting, TheBaseDoubleClickIsAPress)
{
    class CPressCounter : public CArea
    {
    public:
        CPressCounter() : CArea(nullptr) {}
        // Records each press it receives with its point and button, and consumes it.
        void OnMouseDown(const CPoint& point, int button, bool& consumed) override
        {
            presses.push_back(std::to_string(point.x) + "," + std::to_string(point.y) + " " +
                              std::to_string(button));
            consumed = true;
        }
        Log presses;
    };
    CPressCounter area;
    // With no child to take it, the base double click arrives as a press with the same point and
    // button.
    area.DispatchDoubleClick(CPoint(3, 4), 0);
    EXPECT_EQ(Log({"3,4 0"}), area.presses);
}

TEST(AreaRouting, AHiddenAreaTakesNoPointerEvents)
{
    Log log;
    CProbeArea area(nullptr, "a", &log, 0, 0, 100, 100);
    area.SetVisible(false);
    bool consumed = false;
    // A hidden area ignores press, move, release and wheel, so nothing is logged.
    area.DispatchMouseDown(CPoint(5, 5), 0, consumed);
    area.DispatchMouseMove(CPoint(5, 5));
    area.DispatchMouseUp(CPoint(5, 5), consumed);
    area.DispatchMouseWheel(CPoint(5, 5), 1, consumed);
    EXPECT_TRUE(log.empty());
}

TEST(AreaRouting, InApplicationKindSixPressesDoNotMoveTheFocus)
{
    CUiHarness ui;
    const ApplicationKind kind = GetProgramKind();
    const CVersion version = GetProgramVersion();
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 0, 0, 400, 400);
    CProbeArea* child = AddProbe(panel, "child", &log, 10, 10, 100, 100);
    child->consumeDown = true;
    // The program identity is switched to kind 6 only for this press and restored straight after,
    // using the values saved above.
    SetProgramIdentity(6, version);
    ui.MouseDown(20, 20);
    SetProgramIdentity(kind, version);
    // In that kind the child consumes the press but does not become the focus.
    EXPECT_EQ(nullptr, panel->GetFocusedChild());
    EXPECT_EQ(Log({"child down 10,10 0"}), log);
    ui.MouseUp(20, 20);
    // With the earlier kind restored, a new press gives the child the focus.
    ui.MouseDown(20, 20);
    EXPECT_EQ(child, panel->GetFocusedChild());
}

// ---- Keys, joystick, commands ----

TEST(AreaRouting, KeysGoToEveryVisibleChildInListOrderWhateverHasTheFocus)
{
    CUiHarness ui;
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 0, 0, 400, 400);
    CProbeArea* first = AddProbe(panel, "first", &log, 0, 0, 50, 50);
    CProbeArea* hidden = AddProbe(panel, "hidden", &log, 100, 0, 50, 50);
    CProbeArea* last = AddProbe(panel, "last", &log, 200, 0, 50, 50);
    hidden->SetVisible(false);
    // The last child takes the focus through a press, to show that keys ignore the focus.
    last->consumeDown = true;
    ui.MouseDown(210, 10);
    ASSERT_EQ(last, panel->GetFocusedChild());
    log.clear();
    bool consumed = false;
    panel->DispatchKeyDown('a', consumed);
    // A key goes to each visible child in list order, skipping hidden, and then to the panel. 97
    // is 'a'.
    EXPECT_EQ(Log({"first keydown 97", "last keydown 97", "panel keydown 97"}), log);
    log.clear();
    first->consumeKeys = true;
    consumed = false;
    panel->DispatchKeyUp('a', consumed);
    // first consumes the key release, so neither last nor the panel sees it.
    EXPECT_TRUE(consumed);
    EXPECT_EQ(Log({"first keyup 97"}), log);
}

TEST(AreaRouting, TheJoystickGoesToTheAreaFirstThenEveryChild)
{
    Log log;
    CProbeArea root(nullptr, "root", &log, 0, 0, 100, 100);
    CProbeArea* child = new CProbeArea(&root, "child", &log);
    root.AddChild(child);
    child->SetVisible(false);
    // The joystick axis reaches the area first and then its child, even though the child is
    // hidden.
    root.DispatchJoyAxis(1, 0.5f);
    EXPECT_EQ(Log({"root joy 1", "child joy 1"}), log);
}

TEST(AreaRouting, CommandsAreOfferedDepthFirstToTheVisibleTree)
{
    Log log;
    CProbeArea root(nullptr, "root", &log, 0, 0, 100, 100);
    CProbeArea* a = new CProbeArea(&root, "a", &log);
    root.AddChild(a);
    CProbeArea* a1 = new CProbeArea(a, "a1", &log);
    a->AddChild(a1);
    CProbeArea* hidden = new CProbeArea(&root, "hidden", &log);
    root.AddChild(hidden);
    hidden->SetVisible(false);
    CProbeArea* b = new CProbeArea(&root, "b", &log);
    root.AddChild(b);
    bool consumed = false;
    root.BroadcastCommand(5, consumed);
    // Commands go depth first: a's child before a, then b, then the root last. The hidden child is
    // skipped.
    EXPECT_EQ(Log({"a1 command 5", "a command 5", "b command 5", "root command 5"}), log);
    log.clear();
    a->consumeCommands = true;
    consumed = false;
    root.BroadcastCommand(6, consumed);
    EXPECT_TRUE(consumed);
    // When a consumes, the walk stops after a, so b and the root never see command 6.
    EXPECT_EQ(Log({"a1 command 6", "a command 6"}), log);
}

TEST(AreaRouting, KeyBroadcastsReachTheWholeTreeIncludingHiddenAreas)
{
    Log log;
    CProbeArea root(nullptr, "root", &log, 0, 0, 100, 100);
    CProbeArea* hidden = new CProbeArea(&root, "hidden", &log);
    root.AddChild(hidden);
    hidden->SetVisible(false);
    CProbeArea* inner = new CProbeArea(hidden, "inner", &log);
    hidden->AddChild(inner);
    // Broadcasts start at the area and go down, parent before children, including hidden areas and
    // their children. 'x' is 120.
    root.BroadcastKeyDown('x', 3);
    root.BroadcastKeyUp('x');
    EXPECT_EQ(Log({"root bkeydown 120 3", "hidden bkeydown 120 3", "inner bkeydown 120 3", "root bkeyup 120",
                   "hidden bkeyup 120", "inner bkeyup 120"}),
              log);
}

TEST(AreaRouting, TheScreensEventsReachTheTreeInItsCoordinates)
{
    CUiHarness ui;
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 100, 200, 300, 300);
    CProbeArea* child = AddProbe(panel, "child", &log, 10, 10, 50, 50);
    child->consumeDown = true;
    // The right button arrives as button 1 at (5, 5): 115 - 100 - 10. The release is logged with
    // button 0.
    ui.Click(115, 215, SDL_BUTTON_RIGHT);
    ui.Key(SDLK_a);
    // The screen delivers each key twice. First it is dispatched to children and then the panel;
    // then it is broadcast to the panel and then its child, with 0 as the broadcast's second
    // value.
    EXPECT_EQ(Log({"child down 5,5 1", "child up 5,5 0", "child keydown 97", "panel keydown 97",
                   "panel bkeydown 97 0", "child bkeydown 97 0", "child keyup 97", "panel keyup 97",
                   "panel bkeyup 97", "child bkeyup 97"}),
              log);
}

// ---- Focus ----

TEST(AreaFocus, SettingTheSameFocusAgainChangesNothingAndShowingFocusRepaints)
{
    Log log;
    CProbeArea root(nullptr, "root", &log, 0, 0, 100, 100);
    CProbeArea* a = new CProbeArea(&root, "a", &log);
    root.AddChild(a);
    CProbeArea* b = new CProbeArea(&root, "b", &log);
    root.AddChild(b);
    // Only an area that shows focus repaints when it gains or loses the focus.
    a->SetShowsFocus(true);
    root.Paint();
    root.SetFocus(a);
    EXPECT_EQ(1, root.focusChanges);
    EXPECT_TRUE(a->IsDirty());
    EXPECT_TRUE(root.IsFocused(a));
    // Setting the focus it already has does not count as a change.
    root.SetFocus(a);
    EXPECT_EQ(1, root.focusChanges);
    root.Paint();
    root.SetFocus(b);
    EXPECT_TRUE(a->IsDirty()) << "the old focus shows it lost it";
    EXPECT_FALSE(b->IsDirty()) << "b does not show focus";
    // Releasing a child that is not focused leaves the focus on b; releasing b clears it.
    root.ReleaseFocus(a);
    EXPECT_EQ(b, root.GetFocusedChild());
    root.ReleaseFocus(b);
    EXPECT_EQ(nullptr, root.GetFocusedChild());
    // With no focus, IsFocused(nullptr) is false.
    EXPECT_FALSE(root.IsFocused(nullptr));
    // Hiding the focused child takes the focus from it.
    root.SetFocus(b);
    // Hiding the focused child clears the focus.
    b->SetVisible(false);
    EXPECT_EQ(nullptr, root.GetFocusedChild());
}

TEST(AreaFocus, PassingToTheParentCallsItsOwnHandlersInItsCoordinates)
{
    Log log;
    CProbeArea root(nullptr, "root", &log, 0, 0, 300, 300);
    CProbeArea* child = new CProbeArea(&root, "child", &log, 30, 40, 50, 50);
    root.AddChild(child);
    CProbeArea* grandchild = new CProbeArea(child, "grandchild", &log, 1, 2, 10, 10);
    child->AddChild(grandchild);
    // The parent's own handlers run at the point moved by the grandchild's offset (1, 2): (3, 4)
    // becomes (4, 6) and (5, 5) becomes (6, 7). Nothing else in the tree sees the events.
    grandchild->PassDoubleClickToParent(CPoint(3, 4), 1);
    grandchild->PassMouseMoveToParent(CPoint(5, 5));
    EXPECT_EQ(Log({"child double 4,6 1", "child move 6,7 0"}), log);
}

// ---- Children ----

TEST(AreaChildren, AddingRemovingReplacingAndDeletingChildren)
{
    int deleted = 0;
    Log log;
    CProbeArea root(nullptr, "root", &log, 0, 0, 100, 100);
    CCountedArea* a = new CCountedArea(&root, &deleted);
    CCountedArea* b = new CCountedArea(&root, &deleted);
    // A null child is ignored, so the count below is 3, not 4.
    root.AddChild(nullptr);
    root.AddChild(a);
    CProbeArea* hidden = new CProbeArea(&root, "hidden", &log);
    // true adds the child hidden. Its visibility callback runs twice: once for hiding and once for
    // being added.
    root.AddChild(hidden, true);
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_EQ(2, hidden->visibilityChanges) << "hidden: once for the change, once for the add";
    root.AddChild(b);
    EXPECT_EQ(3, root.GetChildCount());
    EXPECT_EQ(2, root.IndexOfChild(b));
    EXPECT_EQ(2, b->GetIndex());
    EXPECT_EQ(0, root.GetIndex());
    // The root has no parent, so GetIndex gives 0, and an area that is not its child gives -1.
    EXPECT_EQ(-1, root.IndexOfChild(&root));
    EXPECT_EQ(nullptr, root.GetChild(3));
    // Indices outside 0..count-1 return null.
    EXPECT_EQ(nullptr, root.GetChild(-1));

    root.SetFocus(a);
    // Removing a child deletes it and clears the focus it held.
    root.RemoveChild(a);
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(nullptr, root.GetFocusedChild());
    EXPECT_EQ(2, root.GetChildCount());

    CCountedArea* c = new CCountedArea(&root, &deleted);
    // After a was removed the list is hidden, b. Replacing index 1 deletes b and puts c in its
    // place.
    root.ReplaceChild(1, c);
    EXPECT_EQ(2, deleted);
    EXPECT_EQ(c, root.GetChild(1));
    // An index outside the list takes nothing: the caller keeps the area.
    CCountedArea d(&root, &deleted);
    // An index outside the list changes nothing and deletes nothing, so the stack area d is left
    // to its own scope.
    root.ReplaceChild(7, &d);
    EXPECT_EQ(2, root.GetChildCount());
    // A null replacement is ignored, and hidden stays at index 0.
    root.ReplaceChild(0, nullptr);
    EXPECT_EQ(hidden, root.GetChild(0));

    // An area deleted directly leaves its parent's list.
    delete c;
    EXPECT_EQ(3, deleted);
    EXPECT_EQ(1, root.GetChildCount());
    // DeleteChildren empties the list. hidden is a probe, not a counted area, so deleted stays at
    // 3.
    root.DeleteChildren();
    EXPECT_EQ(0, root.GetChildCount());
}

TEST(AreaChildren, DeletingAnAreaDeletesItsModalChildAndItsChildrenFirst)
{
    int deleted = 0;
    CArea* root = new CArea(nullptr, 100, 100);
    CCountedArea* child = new CCountedArea(root, &deleted);
    root->AddChild(child);
    child->AddChild(new CCountedArea(child, &deleted));
    // The modal child is passed with true, the fill flag, and is also owned by its owner.
    root->ShowModal(new CCountedArea(root, &deleted), true);
    delete root;
    // Deleting the root deletes the child, the grandchild and the modal child: three deletions.
    EXPECT_EQ(3, deleted);
}

// ---- Modal children ----

TEST(AreaModal, ADialogIsCentredFramedAndHeightLimitedOverADimmedArea)
{
    struct Case
    {
        int areaWidth;
        int areaHeight;
        int dialogWidth;
        int dialogHeight;
        CRect expected;
    };
    // 300 x 200 in 1024 x 768 centres at ((1024 - 300) / 2, (768 - 200) / 2) = (362, 284). A
    // 700-high dialog in 600 is cut to 600 - 2 * 10 = 580 at y 10. A dialog wider than the area
    // starts at x 0 and is centred only vertically, at (600 - 100) / 2 = 250. In a 15-high area it
    // keeps its height at y 0.
    const Case cases[] = {{1024, 768, 300, 200, MakeRect(362, 284, 300, 200)},
                          {1024, 600, 300, 700, MakeRect(362, 10, 300, 580)},
                          {800, 600, 900, 100, MakeRect(0, 250, 900, 100)},
                          {1024, 15, 300, 200, MakeRect(362, 0, 300, 200)}};
    for (const Case& c : cases)
    {
        CUiHarness ui;
        Log log;
        CProbeArea* owner = AddProbe(ui, "owner", &log, 0, 0, c.areaWidth, c.areaHeight);
        owner->SetBackgroundColour(CRgba(200, 100, 50, 255));
        Screen_Update();
        CProbeArea* dialog = new CProbeArea(owner, "dialog", &log, 0, 0, c.dialogWidth, c.dialogHeight);
        dialog->SetBackgroundColour(CRgba(30, 60, 90, 255));
        dialog->SetForegroundColour(CRgba(100, 200, 250, 255));
        owner->ShowModal(dialog);
        EXPECT_EQ(c.expected, dialog->GetRect()) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(dialog, owner->GetModalChild());
        // The 15-high case has no room for the pixel checks below.
        if (c.areaHeight < 100)
        {
            continue;
        }
        // Dimmed to half, once, outside the dialog.
        EXPECT_TRUE(ColourNear(CRgba(100, 50, 25, 255), ui.PixelAt(2, 2)));
        // Five frames: three in the dialog's background colour, two in 60 %
        // of its foreground colour.
        CRect frame = c.expected;
        const int middle = frame.GetY() + frame.GetHeight() / 2;
        for (int i = 1; i <= 5; ++i)
        {
            // 60 % of (100, 200, 250) is (60, 120, 150).
            const CRgba expected = i <= 3 ? CRgba(30, 60, 90, 255) : CRgba(60, 120, 150, 255);
            // Frames that would lie left of the screen, as in the 900-wide case at x 0, are not
            // checked.
            if (frame.GetX() - i >= 0)
            {
                EXPECT_EQ(expected, ui.PixelAt(frame.GetX() - i, middle)) << "frame " << i;
            }
        }
    }
}

TEST(AreaModal, TheFramesOfTheExampleDialogLieWhereThePlacementSays)
{
    CUiHarness ui;
    Log log;
    CProbeArea* owner = AddProbe(ui, "owner", &log, 0, 0, 1024, 768);
    Screen_Update();
    CProbeArea* dialog = new CProbeArea(owner, "dialog", &log, 0, 0, 300, 200);
    dialog->SetBackgroundColour(CRgba(30, 60, 90, 255));
    dialog->SetForegroundColour(CRgba(100, 200, 250, 255));
    owner->ShowModal(dialog);
    // The first frame is (361, 283, 302, 202), the last (357, 279, 310, 210):
    // their corners.
    EXPECT_EQ(CRgba(30, 60, 90, 255), ui.PixelAt(361, 283));
    EXPECT_EQ(CRgba(30, 60, 90, 255), ui.PixelAt(361 + 301, 283 + 201));
    EXPECT_EQ(CRgba(60, 120, 150, 255), ui.PixelAt(357, 279));
    EXPECT_EQ(CRgba(60, 120, 150, 255), ui.PixelAt(357 + 309, 279 + 209));
    // x 358 is the fourth frame, in the foreground shade; x 359 is the third, in the background
    // colour.
    EXPECT_EQ(CRgba(60, 120, 150, 255), ui.PixelAt(358, 280));
    EXPECT_EQ(CRgba(30, 60, 90, 255), ui.PixelAt(359, 281));
}

TEST(AreaModal, AFillingDialogTakesTheWholeAreaWithoutDimming)
{
    CUiHarness ui;
    Log log;
    CProbeArea* owner = AddProbe(ui, "owner", &log, 100, 100, 400, 300);
    owner->SetBackgroundColour(CRgba(200, 100, 50, 255));
    Screen_Update();
    CProbeArea* dialog = new CProbeArea(owner, "dialog", &log, 7, 7, 20, 20);
    // With true the dialog takes the owner's whole local rectangle, ignoring its own (7, 7, 20,
    // 20), and nothing is dimmed.
    owner->ShowModal(dialog, true);
    EXPECT_EQ(MakeRect(0, 0, 400, 300), dialog->GetRect());
    EXPECT_EQ(CRgba(200, 100, 50, 255), ui.PixelAt(150, 150)) << "nothing dimmed";
    // Applying the owner's rectangle again fills again.
    owner->ApplyRect(MakeRect(100, 100, 500, 300));
    EXPECT_EQ(MakeRect(0, 0, 500, 300), dialog->GetRect());
}

TEST(AreaModal, InputGoesToTheDialogOnlyAndAPressOutsideSaysNegative)
{
    CUiHarness ui;
    Log log;
    CProbeArea* owner = AddProbe(ui, "owner", &log, 0, 0, 1024, 768);
    CProbeArea* sibling = AddProbe(owner, "sibling", &log, 0, 0, 100, 100);
    sibling->consumeDown = true;
    CProbeArea* dialog = new CProbeArea(owner, "dialog", &log, 0, 0, 300, 200);
    dialog->consumeDown = true;
    owner->ShowModal(dialog);
    ui.sounds.clear();
    // A press outside the dialog plays the "negative" sound once. Neither the sibling under it nor
    // any other area sees the press, even though the sibling consumes presses.
    ui.MouseDown(10, 10);
    // The wheel outside the dialog is dropped with no sound, so the sound list still holds one
    // entry.
    ui.Wheel(10, 10, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(std::vector<std::string>({"negative"}), ui.sounds);
    // (372, 294) is (10, 10) inside the dialog placed at (362, 284).
    ui.MouseDown(372, 294);
    ui.Wheel(372, 294, -1);
    // Move and release at (0, 0) still go to the dialog, in its coordinates (-362, -284).
    ui.Move(0, 0);
    ui.MouseUp(0, 0);
    ui.Key(SDLK_b);
    EXPECT_EQ(Log({"dialog down 10,10 0", "dialog wheel 10,10 -1", "dialog move -362,-284 0",
                   "dialog up -362,-284 0", "dialog keydown 98", "dialog bkeydown 98 0", "dialog keyup 98",
                   "dialog bkeyup 98"}),
              log);
    EXPECT_EQ(std::vector<std::string>({"negative"}), ui.sounds);
    // A command the dialog does not take still reaches the others.
    log.clear();
    // The log shows this command as 5. The dialog does not consume it, so it continues to the
    // sibling and then the owner.
    ui.Command(ueCopy);
    EXPECT_EQ(Log({"dialog command 5", "sibling command 5", "owner command 5"}), log);
}

TEST(AreaModal, WhileADialogIsShownOnlyItIsPainted)
{
    CUiHarness ui;
    Log log;
    CProbeArea* owner = AddProbe(ui, "owner", &log, 0, 0, 1024, 768);
    CProbeArea* child = AddProbe(owner, "child", &log, 0, 0, 100, 100);
    Screen_Update();
    CProbeArea* dialog = new CProbeArea(owner, "dialog", &log, 0, 0, 300, 200);
    owner->ShowModal(dialog);
    const int ownerDraws = owner->draws;
    const int childDraws = child->draws;
    // A capture while the dialog is shown draws the dialog once and neither the owner nor its
    // child.
    ui.Capture();
    EXPECT_EQ(ownerDraws, owner->draws);
    EXPECT_EQ(childDraws, child->draws);
    EXPECT_EQ(1, dialog->draws);
}

TEST(AreaModal, AResultClosesTheDialogAtTheOwnersTickWhichRepaints)
{
    CUiHarness ui;
    Log log;
    CProbeArea* owner = AddProbe(ui, "owner", &log, 0, 0, 1024, 768);
    int deleted = 0;
    class CDialog : public CProbeArea
    {
    public:
        // Counts its own destruction through the given pointer, so the test can see when the owner
        // deletes it.
        CDialog(CArea* parent, Log* log, int* deleted)
            : CProbeArea(parent, "dialog", log, 0, 0, 300, 200), m_deleted(deleted)
        {
        }
        ~CDialog() override { ++*m_deleted; }

    private:
        int* m_deleted;
    };
    CDialog* dialog = new CDialog(owner, &log, &deleted);
    owner->ShowModal(dialog);
    // Each owner tick reaches the dialog while it is shown.
    ui.Ticks(2);
    EXPECT_EQ(2, dialog->ticks);
    EXPECT_EQ(0, deleted);
    // A result of 1 on the next tick asks the owner to close the dialog.
    dialog->resultOnTick = 1;
    Screen_Update();
    const int ownerDraws = owner->draws;
    ui.Ticks(1);
    EXPECT_EQ(dialog, owner->closedDialog);
    EXPECT_EQ(1, owner->closedResult);
    // The owner's handler runs after the dialog has left the modal slot, receiving the dialog and
    // result 1; the dialog is then deleted.
    EXPECT_FALSE(owner->closedDialogWasModal) << "taken off before the owner hears of it";
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(nullptr, owner->GetModalChild());
    // The owner paints once more to restore what the dimming covered.
    EXPECT_EQ(ownerDraws + 1, owner->draws) << "the owner repaints what the dimming covered";
}

TEST(AreaModal, ASecondDialogClosesTheFirstWithItsCurrentResult)
{
    CUiHarness ui;
    Log log;
    CProbeArea* owner = AddProbe(ui, "owner", &log, 0, 0, 1024, 768);
    int deleted = 0;
    CCountedArea* first = new CCountedArea(owner, &deleted);
    owner->ShowModal(first);
    // A null dialog is ignored, and the first stays shown.
    owner->ShowModal(nullptr);
    EXPECT_EQ(first, owner->GetModalChild());
    CProbeArea* second = new CProbeArea(owner, "second", &log, 0, 0, 100, 100);
    // Showing a second dialog closes the first with its current result of 0 and deletes it.
    owner->ShowModal(second);
    EXPECT_EQ(first, owner->closedDialog);
    EXPECT_EQ(0, owner->closedResult);
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(second, owner->GetModalChild());
    // The second dialog's visibility changes only once, when it is shown.
    EXPECT_EQ(1, second->visibilityChanges);
    // Removing the dialog as a child clears it too.
    owner->RemoveChild(second);
    EXPECT_EQ(nullptr, owner->GetModalChild());
}

TEST(AreaModal, AnOwnerMayShowItsNextDialogWhenTheFirstCloses)
{
    CUiHarness ui;
    Log log;
    class COwner : public CProbeArea
    {
    public:
        COwner(CArea* parent, Log* log) : CProbeArea(parent, "owner", log, 0, 0, 1024, 768) {}
        // Shows a second dialog from inside the close handler. The check on next makes sure only
        // one follow-up dialog is ever created.
        void OnModalClosed(CArea* dialog, int result) override
        {
            CProbeArea::OnModalClosed(dialog, result);
            if (!next)
            {
                // The follow-up dialog has no log, so only the owner's close line appears below.
                next = new CProbeArea(this, "next", nullptr, 0, 0, 100, 100);
                ShowModal(next);
            }
        }
        CProbeArea* next = nullptr;
    };
    COwner* owner = new COwner(&ui.Root(), &log);
    ui.Root().AddChild(owner);
    CProbeArea* first = new CProbeArea(owner, "first", &log, 0, 0, 100, 100);
    owner->ShowModal(first);
    first->resultOnTick = 2;
    ui.Ticks(1);
    ASSERT_NE(nullptr, owner->next);
    EXPECT_EQ(owner->next, owner->GetModalChild());
    // The first dialog closed with result 2, and the follow-up shown from inside the handler stays
    // shown afterwards.
    EXPECT_EQ(Log({"owner closed 2"}), log);
}

// ---- Drawing ----

TEST(AreaDrawing, DrawingLandsAtTheScreenPositionAndAnEmptyTextRecordsNothing)
{
    CUiHarness ui;
    Log log;
    CProbeArea* panel = AddProbe(ui, "panel", &log, 100, 100, 300, 300);
    CProbeArea* child = AddProbe(panel, "child", &log, 10, 20, 100, 100);
    Screen_Update();
    // The dirty list is cleared so the counts below start from zero.
    Screen_ClearDirtyRects();
    // Empty text adds no dirty rectangle.
    child->DrawText("", CPoint(5, 5), 0, 0, true);
    EXPECT_EQ(0, Screen_GetDirtyCount());
    child->FillRect(MakeRect(5, 6, 10, 10), CRgba(0, 255, 0, 255));
    ASSERT_EQ(1, Screen_GetDirtyCount());
    // The local rectangle (5, 6) lands on the screen at (100 + 10 + 5, 100 + 20 + 6) = (115, 126).
    EXPECT_EQ(MakeRect(115, 126, 10, 10), Screen_GetDirtyRect(0));
    EXPECT_EQ(CRgba(0, 255, 0, 255), ui.PixelAt(115, 126));
    CKelmarImage image(4, 3);
    image.Fill(CRgba(255, 0, 255, 255));
    // The 4 x 3 picture is drawn at the child's origin, screen (110, 120), with its last pixel at
    // (113, 122).
    child->DrawImageAtOrigin(image);
    EXPECT_TRUE(ColourNear(CRgba(255, 0, 255, 255), ui.PixelAt(110, 120)));
    EXPECT_TRUE(ColourNear(CRgba(255, 0, 255, 255), ui.PixelAt(113, 122)));
    child->DrawText("Text", CPoint(50, 50), 2, 2, true);
    // The text at (50, 50) with the values 2, 2 lands near screen (160, 170) as the third dirty
    // rectangle.
    EXPECT_EQ(3, Screen_GetDirtyCount());
    const CRect text = Screen_GetDirtyRect(2);
    EXPECT_TRUE(text.Contains(CPoint(160, 170)));
    EXPECT_GT(text.GetWidth(), 10);
}

TEST(AreaDrawing, ShadesUseTheRootsBackgroundColour)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    Log log;
    CProbeArea* child = AddProbe(ui, "child", &log, 100, 100, 20, 20);
    child->SetBackgroundColour(CRgba(250, 250, 250, 255));
    Screen_Update();
    // Pixels (100, 100) and (101, 101) take the root's black, not the child's near-white, while
    // (101, 100) keeps the child's colour.
    child->DrawShade(child->GetLocalRect(), false);
    EXPECT_EQ(CRgba(0, 0, 0, 255), ui.PixelAt(100, 100));
    EXPECT_EQ(CRgba(250, 250, 250, 255), ui.PixelAt(101, 100));
    EXPECT_EQ(CRgba(0, 0, 0, 255), ui.PixelAt(101, 101));
    child->Invalidate();
    Screen_Update();
    // Called with true after a repaint, the shading now lies at (105, 104), and (105, 105) keeps
    // the child's colour.
    child->DrawShade(child->GetLocalRect(), true);
    EXPECT_EQ(CRgba(0, 0, 0, 255), ui.PixelAt(105, 104));
    EXPECT_EQ(CRgba(250, 250, 250, 255), ui.PixelAt(105, 105));
}

TEST(AreaDrawing, ClippedAndScaledImages)
{
    CUiHarness ui;
    Log log;
    CProbeArea* child = AddProbe(ui, "child", &log, 100, 100, 20, 10);
    Screen_Update();
    CKelmarImage dot(2, 2);
    dot.Fill(CRgba(255, 255, 255, 255));
    // The 2 x 2 picture is stretched over the whole 20 x 10 child, so its last pixel (119, 109) is
    // white.
    child->DrawImageScaled(dot);
    EXPECT_TRUE(ColourNear(CRgba(255, 255, 255, 255), ui.PixelAt(119, 109)));
    // Only the part inside the rectangle shows; the rest of it is black.
    child->DrawImageClipped(CPoint(-1, -1), dot, MakeRect(0, 0, 4, 4));
    EXPECT_TRUE(ColourNear(CRgba(255, 255, 255, 255), ui.PixelAt(100, 100)));
    EXPECT_TRUE(ColourNear(CRgba(0, 0, 0, 255), ui.PixelAt(101, 101)));
    EXPECT_TRUE(ColourNear(CRgba(0, 0, 0, 255), ui.PixelAt(103, 103)));
}

TEST(AreaQuit, RequestQuitPushesTheQuitEvent)
{
    CUiHarness ui;
    // The quit request is read back from the SDL queue, not handled by the tree.
    CArea::RequestQuit();
    SDL_Event event;
    // SDL_GETEVENT removes the one SDL_QUIT event it finds, so exactly one must be waiting.
    ASSERT_EQ(1, SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_EVENTMASK(SDL_QUIT)));
    EXPECT_EQ(SDL_QUIT, event.type);
}
