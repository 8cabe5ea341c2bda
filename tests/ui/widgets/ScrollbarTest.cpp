#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/Scrollbar.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace
{
struct CBarCalls
{
    static void Moved(void* context, CScrollbar* bar)
    {
        static_cast<CBarCalls*>(context)->positions.push_back(bar->GetPosition());
    }
    std::vector<uint32_t> positions;
};

// A bar 40 x 200 at (500, 100).
struct CBarBench
{
    explicit CBarBench(CUiHarness& ui) : ui(ui)
    {
        bar = ui.Add<CScrollbar>(1);
        bar->SetRect(MakeRect(500, 100, 40, 200));
        bar->SetCallback(&calls, &CBarCalls::Moved);
    }
    int X(int local) const { return bar->GetX() + local; }
    int Y(int local) const { return bar->GetY() + local; }

    CUiHarness& ui;
    CScrollbar* bar;
    CBarCalls calls;
};
} // namespace

TEST(Scrollbar, SetRangePullsThePositionBackAndCallsBack)
{
    CUiHarness ui;
    CBarBench bench(ui);
    EXPECT_EQ(40, CScrollbar(&ui.Root(), 1).GetWidth());
    bench.bar->SetRange(100, 10, 95);
    EXPECT_EQ(90u, bench.bar->GetPosition());
    EXPECT_EQ(std::vector<uint32_t>({90}), bench.calls.positions);
    // Fewer items than a page: the unsigned difference clamps nothing.
    bench.bar->SetRange(5, 10, 3);
    EXPECT_EQ(3u, bench.bar->GetPosition());
    EXPECT_EQ(1u, bench.calls.positions.size());
    // Every call repaints, changed or not.
    Screen_Update();
    bench.bar->SetRange(5, 10, 3);
    EXPECT_TRUE(bench.bar->IsDirty());
}

TEST(Scrollbar, TheGripIsProportionalButAtLeast30Long)
{
    CUiHarness ui;
    CBarBench bench(ui);
    struct Row
    {
        uint32_t total, page, position;
        int32_t y, height;
    };
    const Row rows[] = {
        {100, 10, 50, 100, 30}, // 20 raised to 30
        {100, 50, 0, 0, 100},   // half the bar
        {5, 10, 3, 120, 79}, // fewer items than a page: cut at the end (3 / 5 in floats is a hair above 0.6)
        {100, 10, 90, 170, 30}, // raised to 30, never beyond the bar's end
        {0, 0, 0, 0, 30},       // no items: no length, the minimum
        {10, 20, 0, 0, 200},    // all items fit: the bar's length
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.total);
        bench.bar->SetRange(row.total, row.page, row.position);
        const CRect grip = bench.bar->GetGripRect();
        EXPECT_EQ(0, grip.GetX());
        EXPECT_EQ(40, grip.GetWidth());
        EXPECT_EQ(row.y, grip.GetY());
        EXPECT_EQ(row.height, grip.GetHeight());
    }
    // A bar shorter than 30 puts its grip at the top.
    bench.bar->SetHeight(20);
    bench.bar->SetRange(100, 10, 90);
    EXPECT_EQ(0, bench.bar->GetGripRect().GetY());
}

TEST(Scrollbar, PositionFromGripTopMapsTheRoomOntoThePositions)
{
    CUiHarness ui;
    CBarBench bench(ui);
    bench.bar->SetRange(100, 10, 0);
    const struct
    {
        int32_t y;
        uint32_t position;
    } rows[] = {{-5, 0}, {1, 0}, {2, 0}, {90, 44}, {178, 89}, {179, 90}, {250, 90}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.position, bench.bar->PositionFromGripTop(row.y)) << row.y;
    }
    // All items fit: always 0.
    bench.bar->SetRange(10, 10, 0);
    EXPECT_EQ(0u, bench.bar->PositionFromGripTop(100));
    // No room for a grip: 0 rather than a division by nothing.
    bench.bar->SetHeight(4);
    bench.bar->SetRange(100, 10, 0);
    for (int32_t y : {2, 3, 4, 100})
    {
        EXPECT_EQ(0u, bench.bar->PositionFromGripTop(y)) << y;
    }
}

TEST(Scrollbar, CanScrollUpAndDown)
{
    CUiHarness ui;
    CBarBench bench(ui);
    bench.bar->SetRange(100, 10, 90);
    EXPECT_FALSE(bench.bar->CanScrollDown());
    EXPECT_TRUE(bench.bar->CanScrollUp());
    bench.bar->SetRange(100, 10, 89);
    EXPECT_TRUE(bench.bar->CanScrollDown());
    bench.bar->SetRange(100, 10, 0);
    EXPECT_FALSE(bench.bar->CanScrollUp());
}

TEST(Scrollbar, APressOnTheTrackMovesTheGripTopThereOnce)
{
    CUiHarness ui;
    CBarBench bench(ui);
    bench.bar->SetRange(100, 10, 0);
    ui.MouseDown(bench.X(20), bench.Y(90));
    EXPECT_EQ(std::vector<uint32_t>({44}), bench.calls.positions);
    EXPECT_TRUE(bench.bar->IsPressed());
    EXPECT_FALSE(bench.bar->IsGrabbing());
    // Moving on the track away from the grip does nothing.
    ui.Move(bench.X(20), bench.Y(190));
    EXPECT_EQ(1u, bench.calls.positions.size());
    ui.MouseUp(bench.X(20), bench.Y(190));
    EXPECT_FALSE(bench.bar->IsPressed());
    // A right press is consumed and changes nothing, enabled or not.
    bool consumed = false;
    bench.bar->OnMouseDown(CPoint(20, 150), 1, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_FALSE(bench.bar->IsPressed());
    EXPECT_EQ(1u, bench.calls.positions.size());
}

TEST(Scrollbar, DraggingTheGripKeepsTheGrabbedSpotUnderThePointer)
{
    CUiHarness ui;
    CBarBench bench(ui);
    bench.bar->SetRange(100, 10, 50);
    const CRect grip = bench.bar->GetGripRect();
    ASSERT_EQ(100, grip.GetY());
    // Grab the grip by its lower end.
    const int grabY = grip.GetY() + grip.GetHeight() - 2;
    ui.MouseDown(bench.X(20), bench.Y(grabY));
    EXPECT_TRUE(bench.bar->IsGrabbing());
    EXPECT_TRUE(bench.calls.positions.empty());
    // The first move, without moving, does not make the grip jump.
    ui.Move(bench.X(20), bench.Y(grabY));
    ASSERT_EQ(1u, bench.calls.positions.size());
    EXPECT_EQ(bench.bar->PositionFromGripTop(grip.GetY()), bench.calls.positions[0]);
    // 20 pixels up: the grip top follows by 20.
    ui.Move(bench.X(20), bench.Y(grabY - 20));
    ASSERT_EQ(2u, bench.calls.positions.size());
    EXPECT_EQ(bench.bar->PositionFromGripTop(grip.GetY() - 20), bench.calls.positions[1]);
    ui.MouseUp(bench.X(20), bench.Y(grabY - 20));
    EXPECT_FALSE(bench.bar->IsGrabbing());
}

TEST(Scrollbar, TheTrackCarriesTheHeaderBandAndTheGripItsGlyph)
{
    CUiHarness ui;
    CBarBench bench(ui);
    bench.bar->SetRange(100, 10, 0);
    const CKelmarImage plain = bench.bar->GetTrackImage();
    bench.bar->SetHeaderBand(true);
    bench.bar->SetHeaderHeight(50);
    EXPECT_EQ(50, bench.bar->GetHeaderHeight());
    EXPECT_NE(plain, bench.bar->GetTrackImage());
    // Tinted in the foreground colour, their shape kept in the alpha.
    bench.bar->SetForegroundColour(CRgba(255, 0, 0, 255));
    const CKelmarImage& track = bench.bar->GetTrackImage();
    bool anyVisible = false;
    for (uint32_t i = 0; i < track.GetPixelCount(); ++i)
    {
        const CRgba pixel = track.GetPixelByIndex(i);
        EXPECT_EQ(255, pixel.GetRed());
        EXPECT_EQ(0, pixel.GetGreen());
        anyVisible = anyVisible || pixel.GetAlpha() > 0;
    }
    EXPECT_TRUE(anyVisible);
    EXPECT_EQ(30, bench.bar->GetGripImage().GetHeight());
    EXPECT_EQ(40, bench.bar->GetGripImage().GetWidth());
}

TEST(Scrollbar, ADisabledBarShadesItsGripAndNoItemsDrawNoGrip)
{
    CUiHarness ui;
    CBarBench bench(ui);
    bench.bar->SetRange(0, 0, 0);
    const CKelmarImage empty = ui.Capture();
    bench.bar->SetRange(100, 10, 0);
    const CKelmarImage withGrip = ui.Capture();
    const CRect grip = bench.bar->GetGripRect() + bench.bar->GetScreenRect().GetPosition();
    const CPoint centre = grip.Centre();
    EXPECT_NE(empty.GetPixelAt(centre), withGrip.GetPixelAt(centre));
    bench.bar->SetEnabled(false);
    const CKelmarImage shaded = ui.Capture();
    int changed = 0;
    for (int y = grip.GetY(); y < grip.Bottom(); ++y)
    {
        for (int x = grip.GetX(); x < grip.Right(); ++x)
        {
            changed += shaded.GetPixelAt(CPoint(x, y)) != withGrip.GetPixelAt(CPoint(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, grip.GetWidth() * grip.GetHeight() / 4);
    // The press still works on a disabled bar.
    ui.MouseDown(bench.X(20), bench.Y(150));
    EXPECT_FALSE(bench.calls.positions.empty());
}
