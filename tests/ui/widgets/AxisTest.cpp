/*
 * Exercises the CAxis pad widget through a UI harness. Each test builds an SPad, which places a
 * 250 x 250 pad and counts change callbacks. The test then feeds in values, pointer events, steps
 * or joystick axes, and checks the stored coordinates, handle texts and rectangles, dirtiness and
 * colours. Coordinates run from -1 to 1 on both axes and map to 100 pixels per unit through
 * SPad::At. Pointer drags move entries at half the pointer's travel, and drag tolerances of 0.011
 * absorb one truncated pixel.
 */
#include "ui/widgets/Axis.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A 250 x 250 pad at (100, 100): its content rectangle spans 200 x 200
// pixels from (125, 125) on the screen.
struct SPad
{
    // The default turns repaint on move on; only the equal-lists test passes false.
    explicit SPad(bool repaintOnMove = true)
    {
        pad = ui.Add<CAxis>(repaintOnMove);
        pad->SetRect(MakeRect(100, 100, 250, 250));
        // The capture-less lambda gets this as its context, so each SPad must stay where it was
        // built. The changes count lets tests tell SetValues and SetCoordinate, which leave it at
        // zero, apart from steps and pointer moves.
        pad->SetChangeCallback(this, [](void* context, CAxis*) { ++static_cast<SPad*>(context)->changes; });
    }
    // The screen point of a coordinate.
    CPoint At(float x, float y) const
    {
        // An x of -1 gives 125 and 1 gives 325; y is flipped, so 1 is the top row at 125. The cast
        // truncates, so a point can land up to one pixel short, which is 0.01 in coordinates.
        return CPoint(125 + static_cast<int>((x + 1.0f) * 100.0f),
                      125 + static_cast<int>((1.0f - y) * 100.0f));
    }
    // at() makes a list that is too short fail with an exception instead of reading past its end.
    CCoordinate Entry(size_t index) const { return pad->GetValues().at(index).GetCoordinate(); }

    CUiHarness ui;
    CAxis* pad = nullptr;
    int changes = 0;
};

// Builds one coordinate value per pair, in the given order.
std::vector<CValue> Coordinates(const std::vector<std::pair<float, float>>& points)
{
    std::vector<CValue> values;
    for (const auto& point : points)
    {
        values.push_back(CValue(CCoordinate(point.first, point.second)));
    }
    return values;
}
} // namespace

TEST(Axis, HandlesShowTheBoundingBoxCentreWithoutUnknownEntries)
{
    struct SCase
    {
        const char* what;
        std::vector<CValue> values;
        std::string x;
        std::string y;
    };
    // Inserting a default CValue gives an entry of unknown type between the two coordinates.
    std::vector<CValue> withUnknown = Coordinates({{0.5f, 0.5f}, {0.7f, 0.1f}});
    withUnknown.insert(withUnknown.begin() + 1, CValue());
    // In "not the mean", x spans -1 to 1, so the box centre is 0 while the mean would be -0.3. In
    // "unknown left out", the box around (0.5, 0.5) and (0.7, 0.1) centres on (0.6, 0.3), shown as
    // the percent texts "60" and "30". Empty and all-unknown lists give 0.
    const std::vector<SCase> cases = {
        {"empty", {}, "0", "0"},
        {"not the mean", Coordinates({{-1.0f, 0.0f}, {-0.9f, 0.0f}, {1.0f, 0.0f}}), "0", "0"},
        {"one", Coordinates({{0.25f, -0.5f}}), "25", "-50"},
        {"unknown left out", withUnknown, "60", "30"},
        {"only unknown", {CValue(), CValue()}, "0", "0"},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        SPad world;
        ASSERT_TRUE(world.ui.IsReady());
        world.pad->SetValues(row.values);
        EXPECT_EQ(row.x, world.pad->GetXHandleText());
        EXPECT_EQ(row.y, world.pad->GetYHandleText());
        const CCoordinate centre = world.pad->GetCentre();
        // At turns the centre back into screen pixels so the handles can be checked with the same
        // mapping.
        const CPoint at = world.At(centre.GetX(), centre.GetY());
        // The handles sit on the bottom and right edges at the centre.
        EXPECT_EQ(at.x - 100 - 25, world.pad->GetXHandleRect().GetX());
        // Handle rectangles are pad-relative and 50 pixels square: 250 - 1 - 50 = 199 puts the
        // handle against the last pixel row, and subtracting 25 from the centre's offset centres
        // it on the centre.
        EXPECT_EQ(250 - 1 - 50, world.pad->GetXHandleRect().GetY());
        EXPECT_EQ(250 - 1 - 50, world.pad->GetYHandleRect().GetX());
        EXPECT_EQ(at.y - 100 - 25, world.pad->GetYHandleRect().GetY());
        // SetValues does not report a change.
        EXPECT_EQ(0, world.changes);
    }
}

TEST(Axis, StepsAndFineModeAndClamping)
{
    struct SCase
    {
        bool fine;
        float startX;
        float startY;
        void (CAxis::*step)();
        float x;
        float y;
    };
    // Coarse steps are 0.025 and fine steps 0.005. The last two rows start on an edge and show the
    // step clamped to the range -1 to 1, with the other axis untouched.
    const std::vector<SCase> cases = {
        {false, 0.0f, 0.0f, &CAxis::StepRight, 0.025f, 0.0f},
        {false, 0.0f, 0.0f, &CAxis::StepLeft, -0.025f, 0.0f},
        {false, 0.0f, 0.0f, &CAxis::StepUp, 0.0f, 0.025f},
        {false, 0.0f, 0.0f, &CAxis::StepDown, 0.0f, -0.025f},
        {true, 0.0f, 0.0f, &CAxis::StepRight, 0.005f, 0.0f},
        {true, 0.0f, 0.0f, &CAxis::StepDown, 0.0f, -0.005f},
        {false, 1.0f, 1.0f, &CAxis::StepUp, 1.0f, 1.0f},
        {false, -1.0f, 0.99f, &CAxis::StepLeft, -1.0f, 0.99f},
    };
    for (const SCase& row : cases)
    {
        SPad world;
        ASSERT_TRUE(world.ui.IsReady());
        world.pad->SetFine(row.fine);
        world.pad->SetCoordinate(CCoordinate(row.startX, row.startY));
        (world.pad->*row.step)();
        EXPECT_NEAR(row.x, world.Entry(0).GetX(), 1e-6f);
        EXPECT_NEAR(row.y, world.Entry(0).GetY(), 1e-6f);
        // A clamped step that moves nothing still counts as one change.
        EXPECT_EQ(1, world.changes);
    }
}

TEST(Axis, RightPressTurnsUnknownEntriesIntoThePointLeftDragLeavesThem)
{
    SPad world;
    ASSERT_TRUE(world.ui.IsReady());
    std::vector<CValue> values = Coordinates({{0.0f, 0.0f}});
    values.push_back(CValue());
    world.pad->SetValues(values);
    // A left drag moves the positions at half the pointer's travel.
    const CPoint from = world.At(0.0f, 0.0f);
    const CPoint to = world.At(0.4f, 0.2f);
    // The 3-pixel offset is added to both ends, so the travel stays 0.4 by 0.2 and the entry moves
    // by 0.2 by 0.1.
    world.ui.Drag(from.x + 3, from.y + 3, to.x + 3, to.y + 3);
    EXPECT_NEAR(0.2f, world.Entry(0).GetX(), 0.011f);
    EXPECT_NEAR(0.1f, world.Entry(0).GetY(), 0.011f);
    // The drag gives the unknown entry no position.
    EXPECT_EQ(vtUnknown, world.pad->GetValues()[1].GetType());
    const CPoint point = world.At(-0.5f, 0.5f);
    // A right press puts every entry, the unknown one included, on the pressed point.
    world.ui.MouseDown(point.x, point.y, SDL_BUTTON_RIGHT);
    world.ui.MouseUp(point.x, point.y, SDL_BUTTON_RIGHT);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(vtCoordinate, world.pad->GetValues()[i].GetType());
        EXPECT_NEAR(-0.5f, world.Entry(i).GetX(), 0.011f);
        EXPECT_NEAR(0.5f, world.Entry(i).GetY(), 0.011f);
    }
}

TEST(Axis, RelativeDragStopsOutsideTheContentHandleDragFollowsEverywhere)
{
    SPad world;
    ASSERT_TRUE(world.ui.IsReady());
    world.pad->SetCoordinate(CCoordinate(0.0f, 0.0f));
    // Moving from x = -0.5 to -0.1 is 0.4 of travel, so the entry moves from 0 to 0.2.
    const CPoint start = world.At(-0.5f, 0.0f);
    world.ui.MouseDown(start.x, start.y);
    const CPoint inside = world.At(-0.1f, 0.0f);
    world.ui.Move(inside.x, inside.y);
    const float followed = world.Entry(0).GetX();
    EXPECT_NEAR(0.2f, followed, 0.011f);
    // Left of the content rectangle, inside the pad: nothing moves.
    world.ui.Move(110, inside.y);
    EXPECT_FLOAT_EQ(followed, world.Entry(0).GetX());
    world.ui.MouseUp(110, inside.y);

    // The horizontal handle moves x only, also with the pointer outside.
    const CRect handle = world.pad->GetXHandleRect();
    // Converts the handle's pad-relative rectangle back to the screen pixel at its centre.
    const int hx = 100 + handle.GetX() + 25;
    const int hy = 100 + handle.GetY() + 25;
    const float y = world.Entry(0).GetY();
    world.ui.MouseDown(hx, hy);
    // 50 pixels to the right is 0.5 of travel, halved to 0.25; this handle ignores the 60 pixels
    // of upward travel.
    world.ui.Move(hx + 50, hy - 60);
    EXPECT_NEAR(followed + 0.25f, world.Entry(0).GetX(), 0.011f);
    EXPECT_FLOAT_EQ(y, world.Entry(0).GetY());
    // Far outside the pad the pointer's coordinate is held at the edge.
    world.ui.Move(600, 700);
    // The pointer is held at x = 1 while the handle began at x = 0.2, so 0.8 of travel halves to
    // 0.4 and x ends at 0.6.
    EXPECT_NEAR(followed + 0.4f, world.Entry(0).GetX(), 0.011f);
    world.ui.MouseUp(600, 700);
}

TEST(Axis, EmptyListGetsACentreEntryOnTheFirstPress)
{
    SPad world;
    ASSERT_TRUE(world.ui.IsReady());
    const CPoint centre = world.At(0.3f, 0.3f);
    // The new entry ignores the press point (0.3, 0.3) and starts at the centre, (0, 0).
    world.ui.MouseDown(centre.x, centre.y);
    ASSERT_EQ(1u, world.pad->GetValues().size());
    EXPECT_EQ(CCoordinate(0.0f, 0.0f), world.Entry(0));
    world.ui.MouseUp(centre.x, centre.y);
}

TEST(Axis, DoubleClickJumpsTheGroup)
{
    SPad world;
    ASSERT_TRUE(world.ui.IsReady());
    world.pad->SetValues(Coordinates({{0.0f, 0.0f}, {0.5f, 0.5f}}));
    const CPoint point = world.At(-0.6f, -0.4f);
    // Both entries jump to the point instead of keeping their 0.5 offset.
    world.ui.DoubleClick(point.x, point.y);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(-0.6f, world.Entry(i).GetX(), 0.011f);
        EXPECT_NEAR(-0.4f, world.Entry(i).GetY(), 0.011f);
    }
}

TEST(Axis, SmallOrDisabledPadsIgnoreInput)
{
    struct SCase
    {
        const char* what;
        int size;
        bool enabled;
    };
    for (const SCase& row : {SCase{"50 x 50", 50, true}, SCase{"disabled", 250, false}})
    {
        SCOPED_TRACE(row.what);
        SPad world;
        ASSERT_TRUE(world.ui.IsReady());
        // With the 25-pixel margin on each side that SPad shows, a 50 x 50 pad has a content
        // rectangle of zero size.
        world.pad->SetRect(MakeRect(100, 100, row.size, row.size));
        world.pad->SetEnabled(row.enabled);
        world.ui.MouseDown(120, 120, SDL_BUTTON_RIGHT);
        world.ui.MouseUp(120, 120, SDL_BUTTON_RIGHT);
        world.ui.Drag(110, 110, 140, 140);
        world.ui.DoubleClick(125, 125);
        // Not even the first press adds a centre entry, and no change is reported.
        EXPECT_TRUE(world.pad->GetValues().empty());
        EXPECT_EQ(0, world.changes);
    }
}

TEST(Axis, EqualListsNeitherRebuildNorRepaint)
{
    SPad world(false);
    ASSERT_TRUE(world.ui.IsReady());
    world.pad->SetValues(Coordinates({{0.1f, 0.2f}, {0.3f, 0.4f}}));
    world.ui.Capture();
    const uint32_t builds = world.pad->GetHandleBuildCount();
    // An equal list keeps the handle build count and leaves the pad clean.
    world.pad->SetValues(Coordinates({{0.1f, 0.2f}, {0.3f, 0.4f}}));
    EXPECT_EQ(builds, world.pad->GetHandleBuildCount());
    EXPECT_FALSE(world.pad->IsDirty());
    // Without repaint on move a relative move only changes the list.
    world.pad->StepRight();
    EXPECT_EQ(builds, world.pad->GetHandleBuildCount());
    EXPECT_EQ(1, world.changes);
    // After the 0.025 step the list centre is 0.225, but the text still reads "20", the centre of
    // 0.1 to 0.3 before the step, since no handles were rebuilt.
    EXPECT_EQ("20", world.pad->GetXHandleText());
    // An absolute move repaints whatever the option says.
    world.pad->MoveAllTo(CCoordinate(0.5f, 0.5f));
    EXPECT_EQ("50", world.pad->GetXHandleText());
    EXPECT_TRUE(world.pad->IsDirty());
}

TEST(Axis, GridIsRedOnlyWhileEnabledAndActive)
{
    SPad world;
    ASSERT_TRUE(world.ui.IsReady());
    struct SCase
    {
        bool enabled;
        bool active;
        CRgba colour;
    };
    const CRgba foreground = world.pad->GetForegroundColour();
    // Both disabled rows expect the same fixed colour whatever the active flag says; red appears
    // only when the pad is enabled and active.
    for (const SCase& row :
         {SCase{true, false, foreground}, SCase{true, true, CRgba(255, 0, 0, 255)},
          SCase{false, true, CRgba(10, 10, 10, 255)}, SCase{false, false, CRgba(10, 10, 10, 255)}})
    {
        world.pad->SetEnabled(row.enabled);
        world.pad->SetActive(row.active);
        EXPECT_EQ(row.colour, world.pad->GetGridColour());
    }
}

TEST(Axis, JoystickMovesPerTickAtOneTwentieth)
{
    SPad world;
    ASSERT_TRUE(world.ui.IsReady());
    world.pad->SetCoordinate(CCoordinate(0.0f, 0.0f));
    // Axis 0 at full deflection sets an x rate of 0.05 per tick. Axis 1 at -0.5 gives a y rate of
    // +0.025, so that axis is inverted. Axis 2 and the NaN on axis 0 leave the rates as they were.
    world.pad->OnJoyAxis(0, 1.0f);
    world.pad->OnJoyAxis(1, -0.5f);
    world.pad->OnJoyAxis(2, 1.0f);
    world.pad->OnJoyAxis(0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(0.05f, world.pad->GetJoystickRate().GetX());
    EXPECT_FLOAT_EQ(0.025f, world.pad->GetJoystickRate().GetY());
    world.ui.Ticks(2);
    // Two ticks at 0.05 and 0.025 give (0.1, 0.05).
    EXPECT_NEAR(0.1f, world.Entry(0).GetX(), 1e-5f);
    EXPECT_NEAR(0.05f, world.Entry(0).GetY(), 1e-5f);
    world.pad->SetFine(true);
    world.ui.Ticks(1);
    // Fine mode makes the 0.05 rate 0.01 for this tick, one fifth, the same ratio as 0.025 to
    // 0.005 for steps.
    EXPECT_NEAR(0.11f, world.Entry(0).GetX(), 1e-5f);
    world.pad->OnJoyAxis(0, 0.0f);
    world.pad->OnJoyAxis(1, 0.0f);
    const int changes = world.changes;
    world.ui.Ticks(3);
    // With both rates at zero, ticks report no change.
    EXPECT_EQ(changes, world.changes);
}
