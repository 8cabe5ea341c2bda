/*
 * Tests the channel monitor cell and the CMonitorChannel record it displays. It covers the
 * record's Differs comparison, the drawn strip with the channel above the level, the highlight
 * blending the green, skipping repaints for an unchanged record, small cells drawing nothing, and
 * Ctrl-wheel stepping. CountOther counts the pixels in a rectangle that differ from a colour by
 * more than 10, which is how the tests detect drawing. Pixel tests place the cell at (100, 100)
 * and offset screen coordinates by that.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/ControlMonitor.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace
{
// Records each (channel, step) pair passed to the callback.
struct CWheelCalls
{
    static void Stepped(void* context, uint32_t channel, int step)
    {
        static_cast<CWheelCalls*>(context)->calls.push_back({static_cast<int>(channel), step});
    }
    std::vector<std::pair<int, int>> calls;
};

// How many pixels of the rectangle are not the colour.
int CountOther(CUiHarness& ui, const CRect& rect, const CRgba& colour)
{
    int other = 0;
    for (int y = rect.GetY(); y < rect.Bottom(); ++y)
    {
        for (int x = rect.GetX(); x < rect.Right(); ++x)
        {
            other += ColourNear(colour, ui.PixelAt(x, y), 10) ? 0 : 1;
        }
    }
    return other;
}
} // namespace

TEST(ControlMonitor, TheRecordDiffersWhenLevelHighlightOrChannelDo)
{
    // Changing any one of the three fields alone makes Differs true.
    const CMonitorChannel base(7, 0, 0);
    EXPECT_FALSE(base.Differs(CMonitorChannel(7, 0, 0)));
    EXPECT_TRUE(base.Differs(CMonitorChannel(8, 0, 0)));
    EXPECT_TRUE(base.Differs(CMonitorChannel(7, 1, 0)));
    EXPECT_TRUE(base.Differs(CMonitorChannel(7, 0, 511)));
    CMonitorChannel cleared(9, 9, 9);
    cleared.Clear();
    // Clear leaves a record equal to a default-constructed one.
    EXPECT_FALSE(cleared.Differs(CMonitorChannel()));
}

TEST(ControlMonitor, ShowsTheOneBasedChannelOverTheLevel)
{
    CUiHarness ui;
    CControlMonitor* cell = ui.Add<CControlMonitor>();
    cell->SetX(100);
    cell->SetY(100);
    EXPECT_EQ(100, cell->GetWidth());
    EXPECT_EQ(40, cell->GetHeight());
    EXPECT_EQ(CControlMonitor::kDarkGreen, cell->GetForegroundColour());
    cell->SetChannel(CMonitorChannel(7, 0, 0));
    ui.Capture();
    // The strip in green with dark digits, the inner box dark with green
    // digits: (2, 18, 96, 20) inside the cell.
    EXPECT_TRUE(ColourNear(CControlMonitor::kDarkGreen, ui.PixelAt(101, 101)));
    EXPECT_TRUE(ColourNear(cell->GetBackgroundColour(), ui.PixelAt(103, 119)));
    EXPECT_TRUE(ColourNear(CControlMonitor::kDarkGreen, ui.PixelAt(101, 130)));
    // The box at (130, 101) with size 40 by 16 lies in the top strip and must contain dark digits.
    EXPECT_GT(CountOther(ui, MakeRect(130, 101, 40, 16), CControlMonitor::kDarkGreen), 10);
    // The inner box's digit area is given relative to the cell, then shifted down by the cell's y
    // of 100.
    EXPECT_GT(CountOther(ui, MakeRect(120, 19, 60, 18) + CPoint(0, 100), cell->GetBackgroundColour()), 10);
    // The cell leaves its text at the level's size and colour.
    EXPECT_EQ(17, cell->GetFontSize());
    EXPECT_EQ(cell->GetForegroundColour(), cell->GetTextColour());
}

TEST(ControlMonitor, TheHighlightBlendsTheGreen)
{
    CUiHarness ui;
    CControlMonitor* cell = ui.Add<CControlMonitor>();
    cell->SetChannel(CMonitorChannel(1, 255, 3));
    EXPECT_EQ(CRgba(0, 255, 0, 255), cell->GetForegroundColour());
    cell->SetChannel(CMonitorChannel(1, 0, 3));
    // With no highlight the green is 144, and with a full highlight it is 255.
    EXPECT_EQ(CRgba(0, 144, 0, 255), cell->GetForegroundColour());
    cell->SetChannel(CMonitorChannel(1, 128, 3));
    CRgba half;
    half.Blend(CRgba(0, 144, 0, 255), CRgba(0, 255, 0, 255), 128.0f / 255.0f);
    EXPECT_EQ(half, cell->GetForegroundColour());
    // 144 + (255 - 144) * 128 / 255 = 144 + 55.7 = 199.7, which comes out as 199.
    EXPECT_EQ(199, cell->GetForegroundColour().GetGreen());
}

TEST(ControlMonitor, TheSameRecordTwiceRepaintsOnce)
{
    CUiHarness ui;
    CControlMonitor* cell = ui.Add<CControlMonitor>();
    ui.Capture();
    cell->SetChannel(CMonitorChannel(5, 100, 4));
    EXPECT_TRUE(cell->IsDirty());
    Screen_Update();
    cell->SetChannel(CMonitorChannel(5, 100, 4));
    // The same record after a clean update marks nothing.
    EXPECT_FALSE(cell->IsDirty());
}

TEST(ControlMonitor, SmallCellsDrawNothingOfTheirOwn)
{
    CUiHarness ui;
    // Each rectangle is smaller than the default 100 by 40 in one dimension. After a capture,
    // every pixel must match the uniform colour checked here.
    for (const CRect& rect : {MakeRect(100, 100, 50, 40), MakeRect(100, 100, 100, 30)})
    {
        CControlMonitor* cell = ui.Add<CControlMonitor>();
        cell->SetRect(rect);
        cell->SetChannel(CMonitorChannel(200, 255, 10));
        ui.Capture();
        EXPECT_EQ(0, CountOther(ui, rect, CRgba(10, 10, 10, 255)));
        // The cell is deleted so that it cannot cover the next case's rectangle.
        delete cell;
    }
}

TEST(ControlMonitor, CtrlWheelAsksTheOwnerAndIsConsumed)
{
    CUiHarness ui;
    CControlMonitor* cell = ui.Add<CControlMonitor>();
    CWheelCalls calls;
    cell->SetCallback(&calls, &CWheelCalls::Stepped);
    cell->SetChannel(CMonitorChannel(0, 0, 4));
    bool consumed = false;
    // Without Ctrl held, the wheel is left unconsumed and no call is made.
    cell->OnMouseWheel(CPoint(10, 10), -1, consumed);
    EXPECT_FALSE(consumed);
    EXPECT_TRUE(calls.calls.empty());
    ui.KeyDown(SDLK_LCTRL);
    cell->OnMouseWheel(CPoint(10, 10), -1, consumed);
    EXPECT_TRUE(consumed);
    ASSERT_EQ(1u, calls.calls.size());
    // The callback receives the record's channel, 4, and the wheel step, -1, unchanged.
    EXPECT_EQ(std::make_pair(4, -1), calls.calls[0]);
    // A disabled cell ignores the wheel.
    cell->SetEnabled(false);
    consumed = false;
    cell->OnMouseWheel(CPoint(10, 10), 1, consumed);
    EXPECT_FALSE(consumed);
    // Ctrl is released so the harness keyboard state returns to normal.
    ui.KeyUp(SDLK_LCTRL);
    EXPECT_EQ(1u, calls.calls.size());
}
