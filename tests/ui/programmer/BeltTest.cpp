/*
 * Checks the belt, a widget that shows the slots of one personality wheel as a vertical strip of
 * pictures with a selection marker, and lets them be picked by mouse, wheel and value. The fixture
 * fills a fake personality bench with one manufacturer, one model and two modes before any belt
 * exists, then parses one reference per mode once the bench is done. Each test builds a belt
 * through MakeBelt, whose callback appends every reported slot index to picks, so a test can tell
 * a silent selection from a reported one. The gobo image loader is static, so the fixture sets it
 * on construction and clears it on destruction.
 */
#include "ui/programmer/Belt.h"

#include "support/AreaTestSupport.h"
#include "support/PersProxyTestSupport.h"
#include "support/UiHarness.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/personality/PrxPersRef.h"
#include "util/Colour16.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Bench = CPersProxyBench;

const CRgba kRed(255, 0, 0, 255);
const CRgba kGreen(0, 255, 0, 255);
const CRgba kBlue(0, 0, 255, 255);

// A belt of 60 x 250 at (100, 100): pitch 49, pictures of 44, viewport
// (8, 25, 44, 200) with its bottom at 225. "Acme" "Spot" mode "A" has a
// colour wheel of twelve slots (slot s is red, green or blue by s mod 3,
// slot 1 is red and blue) and a macro wheel of three "On" ranges and no
// slots; mode "B" has the same macro wheel with two slots.
class BeltTest : public ::testing::Test
{
protected:
    static constexpr int kX = 100;
    static constexpr int kY = 100;
    // Also fixes the strip height used throughout: 12 slots at a pitch of 49, less the 5-pixel gap
    // after the last picture, give 583 rows.
    static constexpr uint32_t kColourSlots = 12;

    // Order matters: everything reaches the bench before Done, and the references are parsed from
    // text only afterwards, against the manager the bench built.
    BeltTest()
    {
        CPrxGoboManager::SetImageLoader([](CKelmarImage& image, const boost::filesystem::path& file)
                                        { return image.LoadFromFile(file.string()); });
        bench.reset(new Bench());
        bench->AddManufacturers({"Acme"});
        bench->AddModels(0, {"Spot"});
        // Two modes for model 0 of manufacturer 0; the mode index is the third address element in
        // the deliveries below.
        bench->Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetCountMode, {0, 0}, CValue(2u)));
        const char* const modes[] = {"A", "B"};
        for (int mode = 0; mode < 2; ++mode)
        {
            bench->Deliver(
                Bench::At(TCmdClass::PersMode, TCmdCommand::GetLabel, {0, 0, mode}, CValue(modes[mode])));
            // Wheel 0 of each mode is the colour wheel and wheel 1 the macro wheel, which
            // AddMacroWheel addresses as index 1.
            bench->AddWheels(TCmdClass::PersMode, {0, 0, mode}, {ucColourFix, ucMacro});
            AddMacroWheel(mode, mode == 0 ? 0 : 2);
        }
        // Only mode A's colour wheel, at address (0, 0, 0, 0), is given a slot count and slots
        // here.
        bench->Deliver(Bench::At(TCmdClass::PersModeWheel, TCmdCommand::ccGetCountSlot, {0, 0, 0, 0},
                                 CValue(kColourSlots)));
        for (uint32_t s = 0; s < kColourSlots; ++s)
        {
            const int slot = static_cast<int>(s);
            // Single colours follow s mod 3, so slot 4 is the first slot holding green alone,
            // because slot 1 is overwritten just below.
            std::vector<CRgba> colours = {s % 3 == 0 ? kRed : s % 3 == 1 ? kGreen : kBlue};
            if (s == 1)
            {
                colours = {kRed, kBlue};
            }
            // Each slot is declared a colour-fix part, then given its colour count, then one
            // colour value per index c.
            bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetPart, {0, 0, 0, 0, slot},
                                     CValue(static_cast<uint32_t>(ucColourFix))));
            bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::GetCount, {0, 0, 0, 0, slot},
                                     CValue(static_cast<uint32_t>(colours.size()))));
            for (size_t c = 0; c < colours.size(); ++c)
            {
                CValue colour(vtColour);
                colour.AddColour(CColour16(colours[c]));
                bench->Deliver(Bench::At(TCmdClass::PersModeSlotColour, TCmdCommand::GetValue,
                                         {0, 0, 0, 0, slot, static_cast<int>(c)}, colour, CValue("c")));
            }
        }
        bench->Done();
        modeA.SetFromText("\"Acme\" \"Spot\" \"A\"", &bench->Manager(), false);
        modeB.SetFromText("\"Acme\" \"Spot\" \"B\"", &bench->Manager(), false);
        // MakeBelt hands this manager to a belt unless it is asked for none.
        gobos = bench->root.GetGoboManager();
    }
    ~BeltTest() override { CPrxGoboManager::SetImageLoader(nullptr); }

    // Gives wheel 1 of the mode three ranges of type 0 and the given number of slots, each
    // declared a macro part.
    void AddMacroWheel(int mode, uint32_t slots)
    {
        bench->Deliver(
            Bench::At(TCmdClass::PersModeWheel, TCmdCommand::ccGetCountRange, {0, 0, mode, 1}, CValue(3u)));
        for (int r = 0; r < 3; ++r)
        {
            bench->Deliver(
                Bench::At(TCmdClass::PersModeRange, TCmdCommand::ccGetType, {0, 0, mode, 1, r}, CValue(0u)));
        }
        bench->Deliver(
            Bench::At(TCmdClass::PersModeWheel, TCmdCommand::ccGetCountSlot, {0, 0, mode, 1}, CValue(slots)));
        for (uint32_t s = 0; s < slots; ++s)
        {
            bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetPart,
                                     {0, 0, mode, 1, static_cast<int>(s)},
                                     CValue(static_cast<uint32_t>(ucMacro))));
        }
    }

    // The defaults give the 60 x 250 belt the class comment describes. The callback gets the
    // fixture back through the context pointer and records the belt's slot index at the moment of
    // each report; the reference is set last, after rect and callback.
    CBelt* MakeBelt(UnitType type, const CPrxPersRef& reference, int width = 60, int height = 250,
                    bool withGobos = true)
    {
        CBelt* belt = ui.Add<CBelt>(withGobos ? gobos : nullptr, type);
        belt->SetRect(MakeRect(kX, kY, width, height));
        belt->SetCallback(this, [](void* context, CBelt* b)
                          { static_cast<BeltTest*>(context)->picks.push_back(b->GetSlotIndex()); });
        belt->SetPersRef(reference);
        return belt;
    }

    // The screen point of a belt point.
    static CPoint At(int x, int y) { return CPoint(kX + x, kY + y); }

    CUiHarness ui;
    std::unique_ptr<Bench> bench;
    CPrxPersRef modeA;
    CPrxPersRef modeB;
    CPrxGoboManager* gobos = nullptr;
    // Slot indices the belt reported, in order; tests clear it where a case must start empty.
    std::vector<uint32_t> picks;
};
} // namespace

TEST_F(BeltTest, SlotZeroSitsAtTheViewportBottomAndARightClickPicksIt)
{
    ASSERT_TRUE(ui.IsReady());
    CBelt* belt = MakeBelt(utColour1, modeA);
    ASSERT_EQ(kColourSlots, belt->GetSlotCount());
    EXPECT_EQ(49, belt->GetPitch());
    const CKelmarImage& strip = belt->GetStripImage();
    ASSERT_EQ(44, strip.GetWidth());
    // 12 pitches of 49 less the 5-pixel gap after the last picture: 588 - 5 = 583 rows.
    ASSERT_EQ(12 * 49 - 5, strip.GetHeight());
    // The strip's bottom row is slot 0's picture, and it ends at the
    // viewport's bottom; the gap above it is black.
    EXPECT_EQ(225, belt->GetStripPosition().y + strip.GetHeight());
    EXPECT_EQ(225, belt->GetViewportRect().Bottom());
    // Column 22 is the middle of the 44-wide picture.
    const CRgba bottom = strip.GetPixelAt(CPoint(22, strip.GetHeight() - 1));
    EXPECT_EQ(255, bottom.GetRed());
    EXPECT_EQ(0, bottom.GetGreen());
    // Slot 0's picture takes the bottom 44 rows, so row height - 47 lies in the 5-row gap above
    // it.
    EXPECT_EQ(0, strip.GetPixelAt(CPoint(22, strip.GetHeight() - 47)).GetRed());
    // With true the selection is not reported, as picks stays empty; with false, as in the next
    // test, it is.
    belt->SetSlotIndex(5, true);
    EXPECT_TRUE(picks.empty());
    // With no tick the offset is still 0, so a left click at y 100 would pick slot (225 - 100) /
    // 49 = 2; the right button picks slot 0 instead and reports it.
    ui.MouseDown(At(30, 100).x, At(30, 100).y, SDL_BUTTON_RIGHT);
    ui.MouseUp(At(30, 100).x, At(30, 100).y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(0u, belt->GetSlotIndex());
    EXPECT_EQ(std::vector<uint32_t>({0}), picks);
}

TEST_F(BeltTest, SelectingScrollsTheSlotIntoViewAndTicksEaseTowardsIt)
{
    ASSERT_TRUE(ui.IsReady());
    CBelt* belt = MakeBelt(utColour1, modeA);
    // The largest scroll: strip height 583 less viewport height 200 gives 383.
    const int32_t limit = (12 * 49 - 5) - 200;
    // The target jumps to the limit at once; the offset moves only on ticks.
    belt->SetSlotIndex(11, false);
    EXPECT_EQ(limit, belt->GetScrollTarget());
    EXPECT_EQ(0, belt->GetScrollOffset());
    // Each tick halves the distance and moves at least one pixel.
    ui.Ticks(1);
    // First tick: half of 383, rounded up, is 192.
    EXPECT_EQ((limit + 1) / 2, belt->GetScrollOffset());
    ui.Ticks(20);
    EXPECT_EQ(limit, belt->GetScrollOffset());
    // The top slot's picture lies inside the viewport, and so does the marker.
    const int32_t top = belt->GetStripPosition().y;
    EXPECT_GE(top, belt->GetViewportRect().GetY());
    EXPECT_GT(belt->GetMarkerTop(), 0);
    // Slot 1 brings slot 0 back below it.
    belt->SetSlotIndex(1, false);
    EXPECT_EQ(0, belt->GetScrollTarget());
    // Both selections were made with false, so both were reported.
    EXPECT_EQ(std::vector<uint32_t>({11, 1}), picks);
}

TEST_F(BeltTest, ClicksPickTheSlotUnderThePointerAndFireAgainOnTheSelectedOne)
{
    ASSERT_TRUE(ui.IsReady());
    CBelt* belt = MakeBelt(utColour1, modeA);
    struct SCase
    {
        int y;
        uint32_t slot;
    };
    // (225 - y + offset) / 49 at offset 0; outside the viewport nothing.
    const std::vector<SCase> cases = {{224, 0}, {177, 0}, {176, 1}, {176, 1}, {26, 4}, {25, 4}, {10, 4}};
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.y);
        picks.clear();
        ui.Click(At(30, row.y).x, At(30, row.y).y);
        EXPECT_EQ(row.slot, belt->GetSlotIndex());
        // One report per click inside the viewport, none outside it.
        EXPECT_EQ(row.y >= 25 ? 1u : 0u, picks.size());
    }
}

TEST_F(BeltTest, WheelStepsSnapToThePitchAndTickOnlyWhenMoved)
{
    ASSERT_TRUE(ui.IsReady());
    CBelt* belt = MakeBelt(utColour1, modeA);
    const int32_t limit = (12 * 49 - 5) - 200; // 383 = 7 x 49 + 40
    struct SCase
    {
        int step;
        int32_t target;
        bool tick;
    };
    // From 0 a positive step cannot go lower and sounds nothing. Negative steps raise the target:
    // 0 to 40, which is 383 mod 49, then 40 + 49 = 89. Positive steps lower it to the multiple of
    // 49 below: 89 to 49, 49 to 0.
    const std::vector<SCase> cases = {
        {1, 0, false}, {-1, 40, true}, {-1, 89, true}, {1, 49, true}, {1, 0, true}, {-1, 40, true},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.target);
        // Each case counts only its own tick sounds.
        ui.sounds.clear();
        ui.Wheel(At(30, 100).x, At(30, 100).y, row.step);
        EXPECT_EQ(row.target, belt->GetScrollTarget());
        EXPECT_EQ(row.tick ? 1 : 0, std::count(ui.sounds.begin(), ui.sounds.end(), "tick"));
    }
    // Twenty more raising steps stop at the limit; scrolling changes neither the selection nor
    // picks.
    for (int i = 0; i < 20; ++i)
    {
        ui.Wheel(At(30, 100).x, At(30, 100).y, -1);
    }
    EXPECT_EQ(limit, belt->GetScrollTarget());
    EXPECT_EQ(0u, belt->GetSlotIndex());
    EXPECT_TRUE(picks.empty());
}

TEST_F(BeltTest, OnlyAnActiveBeltLetsTheMarkerBeDragged)
{
    ASSERT_TRUE(ui.IsReady());
    for (bool active : {false, true})
    {
        SCOPED_TRACE(active);
        CBelt* belt = MakeBelt(utColour1, modeA);
        belt->SetActive(active);
        belt->SetSlotIndex(2, true);
        ui.Ticks(10);
        // Slot 2's marker: top at 225 - 3 - 49 - 98 = 75, 60 high.
        ASSERT_EQ(75, belt->GetMarkerTop());
        // y 120 lies inside the marker, rows 75 to 134, and in slot (225 - 120) / 49 = 2.
        ui.MouseDown(At(30, 120).x, At(30, 120).y);
        EXPECT_EQ(active, belt->IsDragging());
        // The press picks the slot under the pointer either way.
        EXPECT_EQ(2u, belt->GetSlotIndex());
        ui.Move(At(30, 150).x, At(30, 150).y);
        // Moving 30 pixels down while dragging raises the target by 30; an inactive belt keeps 0.
        EXPECT_EQ(active ? 30 : 0, belt->GetScrollTarget());
        ui.MouseUp(At(30, 150).x, At(30, 150).y);
        EXPECT_FALSE(belt->IsDragging());
        EXPECT_EQ(2u, belt->GetSlotIndex());
        // Inactive strips are drawn at 80 % alpha, active ones opaque.
        const CKelmarImage& strip = belt->GetStripImage();
        EXPECT_EQ(active ? 255 : 204, strip.GetPixelAt(CPoint(0, strip.GetHeight() - 1)).GetAlpha());
        // Removes this iteration's belt so the next one is alone under the pointer.
        ui.Root().DeleteChildren();
    }
}

TEST_F(BeltTest, ColourValuesSelectTheirSlotOrTheLast)
{
    ASSERT_TRUE(ui.IsReady());
    CBelt* belt = MakeBelt(utColour1, modeA);
    // A gobo belt: it finds no colour slot for any of the values below.
    CBelt* other = MakeBelt(utGobo1, modeA);
    struct SCase
    {
        const char* what;
        std::vector<CRgba> colours;
        int64_t slot;
    };
    // Green alone first matches slot 4, and red then blue matches slot 1; the reversed order or an
    // extra colour matches nothing.
    const std::vector<SCase> cases = {
        {"one colour", {kGreen}, 4},
        {"two colours", {kRed, kBlue}, 1},
        {"order counts", {kBlue, kRed}, -1},
        {"count counts", {kRed, kBlue, kBlue}, -1},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        CValue value(vtColour);
        for (const CRgba& colour : row.colours)
        {
            value.AddColour(CColour16(colour));
        }
        EXPECT_EQ(row.slot, belt->FindColourSlot(value));
        EXPECT_EQ(-1, other->FindColourSlot(value));
        // Starts each case from slot 0, so the check cannot pass on the previous case's selection.
        belt->SetSlotIndex(0, true);
        belt->SetValue(value, true);
        // A value with no matching slot selects the last slot, 11.
        EXPECT_EQ(row.slot < 0 ? kColourSlots - 1 : static_cast<uint32_t>(row.slot), belt->GetSlotIndex());
    }
    // Other kinds of value leave the selection alone; unsigned ones select.
    belt->SetValue(CValue(3u), true);
    EXPECT_EQ(3u, belt->GetSlotIndex());
    belt->SetValue(CValue(0.5f), true);
    EXPECT_EQ(3u, belt->GetSlotIndex());
    // SetValue with true reported none of these selections.
    EXPECT_TRUE(picks.empty());
}

TEST_F(BeltTest, MacroWheelsNumberTheirEntriesFromTheNumberedLibrary)
{
    ASSERT_TRUE(ui.IsReady());
    // The library cases below mean something only if the gobo manager holds a library labelled
    // numbered.
    ASSERT_NE(nullptr, gobos->FindLibraryByLabel("numbered"));
    struct SCase
    {
        const char* what;
        bool modeB;
        bool library;
        uint32_t entries;
    };
    // Mode A's three ranges give four entries and mode B's three ranges and two slots give six:
    // one more than ranges and slots together.
    const std::vector<SCase> cases = {
        {"ranges only", false, true, 4},
        {"ranges and slots", true, true, 6},
        {"no library", false, false, 4},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // The last argument withholds the gobo manager in the no-library case.
        CBelt* belt = MakeBelt(utMacro, row.modeB ? modeB : modeA, 60, 250, row.library);
        ASSERT_EQ(row.entries, belt->GetSlotCount());
        const CRgba centre = belt->GetSlotImage(1).GetPixelAt(belt->GetSlotImage(1).GetCentre());
        // Without the library, slot 1's picture has a red centre; with it, it does not.
        EXPECT_EQ(!row.library, centre == kRed);
        if (row.modeB)
        {
            // In mode B entries 3, 4 and 5 share one picture, which differs from entry 2's.
            EXPECT_EQ(belt->GetSlotImage(3), belt->GetSlotImage(4));
            EXPECT_EQ(belt->GetSlotImage(3), belt->GetSlotImage(5));
            EXPECT_NE(belt->GetSlotImage(2), belt->GetSlotImage(3));
        }
        belt->SetSlotIndex(3, true);
        // The slot text is the entry index in decimal.
        EXPECT_EQ("3", belt->GetSlotText());
        belt->SetSlotIndex(0, true);
        EXPECT_EQ("0", belt->GetSlotText());
        ui.Root().DeleteChildren();
    }
}

TEST_F(BeltTest, SameReferenceDoesNotRebuildAndANewWidthDoes)
{
    ASSERT_TRUE(ui.IsReady());
    CBelt* belt = MakeBelt(utColour1, modeA);
    // Counts from after the build that MakeBelt caused.
    const uint32_t built = belt->GetRebuildCount();
    // The same reference again does not rebuild; each different one does, including the return to
    // mode A.
    belt->SetPersRef(modeA);
    EXPECT_EQ(built, belt->GetRebuildCount());
    belt->SetPersRef(modeB);
    EXPECT_EQ(built + 1, belt->GetRebuildCount());
    belt->SetPersRef(modeA);
    EXPECT_EQ(built + 2, belt->GetRebuildCount());
    // Pictures follow the width.
    belt->SetRect(MakeRect(kX, kY, 80, 250));
    EXPECT_EQ(built + 3, belt->GetRebuildCount());
    // Pictures are 16 narrower than the belt: 60 gives 44 and 80 gives 64.
    EXPECT_EQ(64, belt->GetSlotImage(0).GetWidth());
    EXPECT_EQ(64, belt->GetStripImage().GetWidth());
}

TEST_F(BeltTest, BeltsWithoutRoomOrSlotsStayQuiet)
{
    ASSERT_TRUE(ui.IsReady());
    struct SCase
    {
        const char* what;
        int width;
        bool slots;
    };
    // Taking pictures 16 narrower than the belt and the pitch 5 more, as at widths 60 and 80,
    // width 11 gives -5 + 5 = 0 and width 4 gives -12 + 5 = -7.
    const std::vector<SCase> cases = {
        {"pitch 0", 11, true},
        {"pitch negative", 4, true},
        {"no slots", 60, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // An empty reference has no slots.
        CBelt* belt = MakeBelt(utColour1, row.slots ? modeA : CPrxPersRef(), row.width);
        picks.clear();
        // The click, wheel step, drag and ticks must leave scroll, selection and picks untouched.
        ui.Click(At(2, 100).x, At(2, 100).y);
        ui.Wheel(At(2, 100).x, At(2, 100).y, -1);
        ui.Drag(At(2, 100).x, At(2, 100).y, At(2, 200).x, At(2, 200).y);
        ui.Ticks(3);
        EXPECT_EQ(0, belt->GetScrollTarget());
        EXPECT_EQ(0, belt->GetScrollOffset());
        if (row.slots)
        {
            EXPECT_EQ(0u, belt->GetSlotIndex());
            EXPECT_TRUE(picks.empty());
        }
        else
        {
            // With no slots the strip has no rows.
            EXPECT_EQ(0u, belt->GetStripImage().GetHeight());
        }
        ui.Root().DeleteChildren();
    }
}

TEST_F(BeltTest, ADisabledBeltConsumesPressesAndDoesNothingElse)
{
    ASSERT_TRUE(ui.IsReady());
    CBelt* belt = MakeBelt(utColour1, modeA);
    // The disabled belt takes the click and the wheel step without picking or scrolling.
    belt->SetEnabled(false);
    ui.Click(At(30, 100).x, At(30, 100).y);
    ui.Wheel(At(30, 100).x, At(30, 100).y, -1);
    EXPECT_TRUE(picks.empty());
    EXPECT_EQ(0, belt->GetScrollTarget());
}
