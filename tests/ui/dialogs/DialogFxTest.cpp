/*
 * Tests the FX dialog, which edits a list of CValue shapes for one unit type. The dialog has a
 * grid of algorithm names, size, speed and phase faders, and a Close button. SFxWorld builds the
 * dialog on the harness root with a change callback that counts calls, then shows it modal.
 * PressRow clicks a grid row, and At reads back one shape. The change count shows which operations
 * report a change: fader steps and row presses do, while SetFx does not.
 */
#include "ui/dialogs/DialogFx.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Wraps each CFx in a CValue, the form the dialog's constructor takes.
std::vector<CValue> Effects(const std::vector<CFx>& effects)
{
    std::vector<CValue> values;
    for (const CFx& fx : effects)
    {
        values.push_back(CValue(fx));
    }
    return values;
}

struct SFxWorld
{
    SFxWorld(UnitType type, const std::vector<CValue>& values)
    {
        dialog = new CDialogFx(&ui.Root(), nullptr, type, values);
        // The world itself is passed as context, and the captureless lambda casts it back to count
        // each change the dialog reports.
        dialog->SetChangeCallback(this, [](void* context, CDialogFx*)
                                  { ++static_cast<SFxWorld*>(context)->changes; });
        ui.Root().ShowModal(dialog);
    }
    void PressRow(uint32_t row)
    {
        // Cell rects are relative to the grid, so the grid's screen origin is added. The click
        // lands 10 pixels into column 0 at the middle of the row.
        const CRect cell = dialog->GetGrid()->GetCellRect(0, static_cast<int32_t>(row));
        const CRect grid = dialog->GetGrid()->GetScreenRect();
        ui.Click(grid.GetX() + cell.GetX() + 10, grid.GetY() + cell.GetY() + cell.GetHeight() / 2);
    }
    // at() throws on an index past the list, failing the test instead of reading out of range.
    CFx At(size_t index) const { return dialog->GetValues().at(index).GetShape(); }

    CUiHarness ui;
    CDialogFx* dialog = nullptr;
    int changes = 0;
};
} // namespace

TEST(DialogFx, AlgorithmListsPerUnitType)
{
    struct SCase
    {
        UnitType type;
        std::string caption;
        std::vector<std::string> rows;
    };
    // Each unit type has its own algorithm list. A type with no effects, such as utDimmer, lists
    // only "None", and the grid's only column is always titled "SHAPES".
    const std::vector<SCase> cases = {
        {utIntensityFx, "INTENSITY FX", {"None", "Sinus", "Step", "Ramp", "Inverse Ramp"}},
        {utIrisFx, "IRIS FX", {"None", "Sinus", "Step", "Ramp", "Inverse Ramp"}},
        {utColourMixFx, "COLOUR MIX FX", {"None", "Rainbow", "Random"}},
        {utShape, "SHAPE", {"None", "Circle", "Eight", "Infinity", "Square", "Pan", "Tilt", "Random"}},
        {utDimmer, "DIMMER", {"None"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.caption);
        SFxWorld world(row.type, {});
        ASSERT_TRUE(world.ui.IsReady());
        EXPECT_EQ(row.caption, world.dialog->GetCaptionBar()->GetCaption());
        EXPECT_EQ(row.type, world.dialog->GetUnitType());
        std::vector<std::string> names;
        for (FxAlgorithm algorithm : world.dialog->GetAlgorithms())
        {
            names.push_back(GetFxAlgorithmName(algorithm));
        }
        EXPECT_EQ(row.rows, names);
        EXPECT_EQ(row.rows.size(), world.dialog->GetGrid()->GetRowCount());
        EXPECT_EQ("SHAPES", world.dialog->GetGrid()->GetColumnTitle(0));
    }
}

TEST(DialogFx, PhaseSpreadsOffsetsAndReopensOnTheirSum)
{
    struct SCase
    {
        size_t count;
        float phase;
        std::vector<float> offsets;
    };
    // With n effects and phase p, effect i (from 0) gets offset p * (i + 1) / n. Three effects at
    // 0.9 give 0.3, 0.6 and 0.9, and two at -1 give -0.5 and -1. The starting offset of 0.1 is
    // replaced while sizes are kept.
    const std::vector<SCase> cases = {
        {3, 0.9f, {0.3f, 0.6f, 0.9f}},
        {2, -1.0f, {-0.5f, -1.0f}},
        {1, 0.4f, {0.4f}},
    };
    for (const SCase& row : cases)
    {
        SFxWorld world(utShape, Effects(std::vector<CFx>(row.count, CFx(fxCircle, 0.1f, 0.2f, 0.0f))));
        ASSERT_TRUE(world.ui.IsReady());
        world.dialog->GetPhaseFader()->SetValue(row.phase);
        // The operator's change reaches the dialog through the fader's callback.
        world.dialog->GetPhaseFader()->Increment();
        world.dialog->GetPhaseFader()->Decrement();
        ASSERT_EQ(row.count, world.dialog->GetValues().size());
        for (size_t i = 0; i < row.count; ++i)
        {
            EXPECT_NEAR(row.offsets[i], world.At(i).GetOffset(), 1e-5f);
            EXPECT_FLOAT_EQ(0.2f, world.At(i).GetSize());
        }
        EXPECT_EQ(2, world.changes);
        // Reopened on those values, a second dialog of the same owner.
        CDialogFx* again = new CDialogFx(&world.ui.Root(), nullptr, utShape, world.dialog->GetValues());
        world.ui.Root().ShowModal(again);
        // The reopened dialog's phase fader reads the value that was set, which is also the last
        // effect's offset.
        EXPECT_NEAR(row.phase, again->GetPhaseFader()->GetValue(), 1e-5f);
    }
}

TEST(DialogFx, SizeFaderShowsOneMarkPerDifferingSizeAndSetsThemAll)
{
    SFxWorld world(utShape, Effects({CFx(fxCircle, 0.0f, 0.2f, 0.0f), CFx(fxCircle, 0.0f, 0.8f, 0.0f),
                                     CFx(fxCircle, 0.0f, 0.2f, 0.0f)}));
    ASSERT_TRUE(world.ui.IsReady());
    // The sizes 0.2, 0.8 and 0.2 give one mark per distinct value, in first-seen order. All speeds
    // are 0, so the speed fader has a single mark.
    EXPECT_EQ(std::vector<float>({0.2f, 0.8f}), world.dialog->GetSizeFader()->GetValues());
    EXPECT_EQ(1u, world.dialog->GetSpeedFader()->GetValues().size());
    world.dialog->GetSizeFader()->SetValue(0.49f);
    // A step from 0.49 lands on 0.5 and is written to every effect, not just one.
    world.dialog->GetSizeFader()->Increment();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(0.5f, world.At(i).GetSize(), 1e-5f);
    }
    world.dialog->GetSpeedFader()->SetValue(-0.51f);
    world.dialog->GetSpeedFader()->Increment();
    EXPECT_NEAR(-0.5f, world.At(2).GetSpeed(), 1e-5f);
    EXPECT_EQ(2, world.changes);
}

TEST(DialogFx, PickingAnAlgorithmKeepsSizesSpeedsAndOffsets)
{
    SFxWorld world(utShape, Effects({CFx(fxCircle, 0.1f, 0.2f, 0.3f), CFx(fxCircle, -0.4f, 0.5f, 0.6f)}));
    ASSERT_TRUE(world.ui.IsReady());
    // In the shape list row 5 is Pan (None, Circle, Eight, Infinity, Square, Pan). Only the
    // algorithm changes, and each effect keeps its own offset, size and speed.
    world.PressRow(5);
    EXPECT_EQ(static_cast<uint32_t>(fxPan), world.At(0).GetAlgorithm());
    EXPECT_EQ(CFx(fxPan, 0.1f, 0.2f, 0.3f), world.At(0));
    EXPECT_EQ(CFx(fxPan, -0.4f, 0.5f, 0.6f), world.At(1));
    EXPECT_EQ(1, world.changes);
    // A row past the list does nothing.
    world.PressRow(20);
    EXPECT_EQ(1, world.changes);
    EXPECT_EQ(0, world.dialog->GetResult());
}

TEST(DialogFx, SetFxWithTheSameEffectRefreshesNothingAndEmptyListsStayCleared)
{
    SFxWorld world(utIntensityFx, {});
    ASSERT_TRUE(world.ui.IsReady());
    EXPECT_EQ(CFx(), world.dialog->GetFx());
    // On an empty list a size step still reports one change while the value list stays empty.
    world.dialog->GetSizeFader()->Increment();
    EXPECT_TRUE(world.dialog->GetValues().empty());
    EXPECT_EQ(1, world.changes);
    world.dialog->SetFx(CFx(fxStep, 0.5f, 0.5f, 0.0f));
    const uint32_t refreshes = world.dialog->GetRefreshCount();
    // A repeated SetFx with an equal effect leaves the refresh count unchanged, and neither call
    // reports a change.
    world.dialog->SetFx(CFx(fxStep, 0.5f, 0.5f, 0.0f));
    EXPECT_EQ(refreshes, world.dialog->GetRefreshCount());
    EXPECT_EQ(CFx(fxStep, 0.5f, 0.5f, 0.0f), world.dialog->GetFx());
    EXPECT_EQ(1, world.changes);
}

TEST(DialogFx, EveryWayOutClosesWithOne)
{
    // Ways 0 to 3 are Return, Escape, the Close button and a double-click on row 2 (Eight). Unlike
    // the other dialogs, Escape here also gives 1.
    for (int way = 0; way < 4; ++way)
    {
        SFxWorld world(utShape, Effects({CFx(fxCircle, 0.1f, 0.2f, 0.3f)}));
        ASSERT_TRUE(world.ui.IsReady());
        if (way == 0)
        {
            world.ui.Key(SDLK_RETURN);
        }
        else if (way == 1)
        {
            world.ui.Key(SDLK_ESCAPE);
        }
        else if (way == 2)
        {
            const CRect close = world.dialog->GetCloseButton()->GetScreenRect();
            world.ui.Click(close.GetX() + 10, close.GetY() + 10);
        }
        else
        {
            const CRect grid = world.dialog->GetGrid()->GetScreenRect();
            const CRect cell = world.dialog->GetGrid()->GetCellRect(0, 2);
            world.ui.DoubleClick(grid.GetX() + cell.GetX() + 10, grid.GetY() + cell.GetY() + 10);
            EXPECT_EQ(static_cast<uint32_t>(fxEight), world.dialog->GetFx().GetAlgorithm());
        }
        EXPECT_EQ(1, world.dialog->GetResult());
    }
}

TEST(DialogFx, Layout)
{
    SFxWorld world(utShape, {});
    ASSERT_TRUE(world.ui.IsReady());
    // The grid spans 54..275 and the Close button 279..500, so the button shares the grid's bottom
    // edge at 250 + 50 = 300. The phase fader's 246 height leaves room above the button.
    EXPECT_EQ(MakeRect(279, 250, 221, 50), world.dialog->GetCloseButton()->GetRect());
    EXPECT_EQ(MakeRect(54, 0, 221, 300), world.dialog->GetGrid()->GetRect());
    EXPECT_EQ(279, world.dialog->GetSizeFader()->GetX());
    EXPECT_EQ(246, world.dialog->GetPhaseFader()->GetHeight());
    EXPECT_EQ(500, world.dialog->GetPhaseFader()->GetX() + world.dialog->GetPhaseFader()->GetWidth());
    EXPECT_EQ("Close", world.dialog->GetCloseButton()->GetText());
    EXPECT_EQ("SIZE", world.dialog->GetSizeFader()->GetText());
    // Each fader caption is four letters: SIZE, SPEE and PHAS.
    EXPECT_EQ("SPEE", world.dialog->GetSpeedFader()->GetText());
    EXPECT_EQ("PHAS", world.dialog->GetPhaseFader()->GetText());
}
