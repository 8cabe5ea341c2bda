/*
 * Tests the programmer's colour picker. It has a column of library buttons ending in Manual Mix,
 * then Ok and Cancel, beside a grid of 48 swatches, 12 rows of 4, with its own scroll bar. Manual
 * Mix hides the swatches and shows faders. SColourWorld starts the stepped engine with the shipped
 * libraries, and may add a library of numbered extra colours or clear every library before start.
 * It opens the dialog modal on the root or on a sized owner and counts change callbacks. Tests
 * trace scrolling, picking and marking colours, Cancel restoring the preset, the stored library, a
 * destroyed library and the column's layout at many sizes.
 */
#include "ui/dialogs/DialogProgrammerColour.h"

#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourLibrary.h"
#include "proxy/library/PrxColourManager.h"
#include "support/AreaTestSupport.h"
#include "support/CueMirrorSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Scrollbar.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/Swatch.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The stepped engine with the shipped libraries ("Standard": 10 colours),
// optionally a library of extra colours added, or every library removed.
struct SColourWorld
{
    explicit SColourWorld(uint32_t extraColours = 0, bool noLibraries = false)
        : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        // Libraries are changed in the engine before Start, so the proxy mirrors them from the
        // first settle.
        CColourManager* colours = ui.Bench().engine.GetColourManager();
        if (noLibraries)
        {
            colours->Clear();
        }
        if (extraColours > 0)
        {
            CColourLibrary* library = colours->AddLibrary();
            for (uint32_t i = 0; i < extraColours; ++i)
            {
                // Extra colour i is labelled "Colour i+1" with red i. With 50 colours the labels
                // run Colour 1 to Colour 50, which the scroll tests rely on.
                library->AddItem("Colour " + std::to_string(i + 1),
                                 CRgba(static_cast<uint8_t>(i), 10, 20, 255), false);
            }
            // The new library's label is kept because tests find its button by its text.
            extraLabel = library->GetLabel();
        }
        // The results are stored rather than asserted, so each test checks them with ASSERT_TRUE
        // at its start.
        started = ui.Start();
        settled = ui.Settle();
    }
    // Filling the owner, as the programmer screen shows it, or at its own
    // size over a dimmed owner.
    CDialogProgrammerColour* Open(bool fill = true)
    {
        CDialogProgrammerColour* dialog = new CDialogProgrammerColour(&ui.Root(), ui.Proxy());
        // This world is passed as the context. Every change the dialog reports raises changes by
        // one: a swatch pick, a fader move, or Cancel restoring the preset.
        dialog->SetChangeCallback(this, [](void* context, CDialogProgrammerColour*)
                                  { ++static_cast<SColourWorld*>(context)->changes; });
        ui.Root().ShowModal(dialog, fill);
        return dialog;
    }
    // Filling an owner of the size at (10, 10), as the programmer screen
    // and the cue editor show it. The owner stays until Close.
    CDialogProgrammerColour* OpenFilling(int32_t width, int32_t height)
    {
        // The owner is a plain area on the root, placed at (10, 10). The dialog fills it, so its
        // own rect is (0, 0, width, height).
        owner = new CArea(&ui.Root());
        ui.Root().AddChild(owner);
        owner->SetRect(MakeRect(10, 10, width, height));
        CDialogProgrammerColour* dialog = new CDialogProgrammerColour(owner, ui.Proxy());
        owner->ShowModal(dialog, true);
        return dialog;
    }
    void Close()
    {
        // The owner is detached from the root with the dialog it holds; the size test calls this
        // after each case so the next case starts with a fresh owner.
        ui.Root().RemoveChild(owner);
        owner = nullptr;
    }
    void PressAt(CArea* area, int x, int y)
    {
        const CRect rect = area->GetScreenRect();
        ui.Click(rect.GetX() + x, rect.GetY() + y);
    }
    void Press(CArea* area)
    {
        const CRect rect = area->GetScreenRect();
        ui.Click(rect.GetX() + 5, rect.GetY() + 5);
    }
    CViewButton* ButtonOf(CDialogProgrammerColour* dialog, const std::string& text)
    {
        // Buttons are matched by their text; nullptr comes back when none matches.
        for (CViewButton* button : dialog->GetLibraryButtons())
        {
            if (button->GetText() == text)
            {
                return button;
            }
        }
        return nullptr;
    }
    size_t VisibleSwatches(CDialogProgrammerColour* dialog)
    {
        size_t count = 0;
        for (CSwatch* swatch : dialog->GetSwatches())
        {
            count += swatch->IsVisible() ? 1 : 0;
        }
        return count;
    }

    CUiHarness ui;
    CArea* owner = nullptr;
    std::string extraLabel;
    int changes = 0;
    ::testing::AssertionResult started = ::testing::AssertionSuccess();
    ::testing::AssertionResult settled = ::testing::AssertionSuccess();
};
} // namespace

TEST(DialogProgrammerColour, OpensOnStandardWithItsSwatches)
{
    SColourWorld world;
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    CDialogProgrammerColour* dialog = world.Open(false);
    ASSERT_NE(nullptr, dialog->GetLibrary());
    EXPECT_EQ("Standard", dialog->GetLibrary()->GetLabel());
    EXPECT_EQ("SELECT COLOUR", dialog->GetCaptionBar()->GetCaption());
    EXPECT_EQ("Manual Mix", dialog->GetLibraryButtons().back()->GetText());
    EXPECT_TRUE(world.ButtonOf(dialog, "Standard")->IsOn());
    EXPECT_FALSE(dialog->GetLibraryButtons().back()->IsOn());
    // Twelve rows of four give 48 swatch widgets; only Standard's ten are visible.
    EXPECT_EQ(12u, dialog->GetRows());
    EXPECT_EQ(48u, dialog->GetSwatches().size());
    EXPECT_EQ(10u, world.VisibleSwatches(dialog));
    EXPECT_TRUE(dialog->GetScrollbar()->IsVisible());
    EXPECT_FALSE(dialog->GetFader(0)->IsVisible());
    // Ok waits for a first change.
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    // Ten colours fill three rows of four: nothing scrolls.
    EXPECT_FALSE(dialog->GetScrollbar()->CanScrollDown());
    const CRect swatch = dialog->GetSwatches()[0]->GetScreenRect();
    world.ui.Wheel(swatch.GetX() + 5, swatch.GetY() + 5, -1);
    EXPECT_EQ(0u, dialog->GetScrollRow());
    // At 600 x 600: no caption bar, buttons at 0, swatches of 110 x 48 from 104.
    EXPECT_FALSE(dialog->GetCaptionBar()->IsVisible());
    EXPECT_EQ(MakeRect(104, 0, 110, 48), dialog->GetSwatches()[0]->GetRect());
    EXPECT_EQ(558, dialog->GetScrollbar()->GetX());
}

TEST(DialogProgrammerColour, WheelScrollsALongLibraryOneRowAtATime)
{
    // Fifty colours need 13 rows, since 50 / 4 is 12.5. With 12 rows shown, the scroll row can
    // reach 1 at most.
    SColourWorld world(50);
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    CDialogProgrammerColour* dialog = world.Open();
    world.Press(world.ButtonOf(dialog, world.extraLabel));
    ASSERT_NE(nullptr, dialog->GetLibrary());
    EXPECT_EQ(world.extraLabel, dialog->GetLibrary()->GetLabel());
    EXPECT_EQ(48u, world.VisibleSwatches(dialog));
    const CRect swatch = dialog->GetSwatches()[0]->GetScreenRect();
    world.ui.Wheel(swatch.GetX() + 5, swatch.GetY() + 5, -1);
    // One row down, swatch 0 shows the colour at index 1 × 4 = 4, Colour 5. The 46 colours left
    // (50 - 4) fill swatches 0 to 45, ending at Colour 50.
    EXPECT_EQ(1u, dialog->GetScrollRow());
    EXPECT_EQ("Colour 5", dialog->GetSwatches()[0]->GetColourName());
    EXPECT_EQ(46u, world.VisibleSwatches(dialog));
    EXPECT_EQ("Colour 50", dialog->GetSwatches()[45]->GetColourName());
    world.ui.Wheel(swatch.GetX() + 5, swatch.GetY() + 5, -1);
    // A second wheel down stays at row 1, the last one.
    EXPECT_EQ(1u, dialog->GetScrollRow());
    world.ui.Wheel(swatch.GetX() + 5, swatch.GetY() + 5, 1);
    EXPECT_EQ(0u, dialog->GetScrollRow());
    // Choosing a library and scrolling report no change.
    EXPECT_EQ(0, world.changes);
}

TEST(DialogProgrammerColour, YellowSwatchGivesFullRedAndGreenAndABlackCaption)
{
    SColourWorld world;
    ASSERT_TRUE(world.started);
    CDialogProgrammerColour* dialog = world.Open();
    CPrxColourLibrary* standard = dialog->GetLibrary();
    ASSERT_NE(nullptr, standard);
    int yellow = -1;
    // Standard is scanned for the exact yellow; if two entries match, the last wins, and if none
    // does the assert below fails.
    for (uint32_t i = 0; i < standard->GetCountColour(); ++i)
    {
        if (standard->GetColour(i)->GetColour() == CRgba(255, 255, 0, 255))
        {
            yellow = static_cast<int>(i);
        }
    }
    ASSERT_GE(yellow, 0);
    // Swatch index equals colour index because Standard fits without scrolling.
    world.Press(dialog->GetSwatches()[yellow]);
    const CColour16 colour = dialog->GetColour();
    // An 8-bit 255 becomes the full 16-bit 65535, and 0 stays 0; no cold white is added.
    EXPECT_EQ(65535, colour.GetChannel(CColour16::kRed));
    EXPECT_EQ(65535, colour.GetChannel(CColour16::kGreen));
    EXPECT_EQ(0, colour.GetChannel(CColour16::kBlue));
    EXPECT_EQ(0, colour.GetChannel(CColour16::kColdWhite));
    // The caption bar shows the picked colour as its text on black.
    EXPECT_EQ(CRgba(255, 255, 0, 255), dialog->GetCaptionBar()->GetForegroundColour());
    EXPECT_EQ(CRgba(0, 0, 0, 255), dialog->GetCaptionBar()->GetBackgroundColour());
    EXPECT_EQ(standard->GetColour(yellow), dialog->GetPickedColour());
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    // One pick gives one change and enables Ok, so Return gives result 1.
    EXPECT_EQ(1, world.changes);
    world.ui.Key(SDLK_RETURN);
    EXPECT_EQ(1, dialog->GetResult());
}

TEST(DialogProgrammerColour, OkFollowsTheFirstChangeAndCancelRestoresThePreset)
{
    SColourWorld world;
    ASSERT_TRUE(world.started);
    CDialogProgrammerColour* dialog = world.Open();
    CColour16 preset;
    preset.SetBytes(10, 20, 30, 255);
    dialog->SetColour(preset);
    // SetColour is not a change: Ok is still disabled, so Return leaves the result at 0.
    world.ui.Key(SDLK_RETURN);
    EXPECT_EQ(0, dialog->GetResult());
    world.Press(world.ButtonOf(dialog, "Manual Mix"));
    // Manual Mix has no library, so the faders show and the swatches and swatch scroll bar hide.
    EXPECT_EQ(nullptr, dialog->GetLibrary());
    EXPECT_TRUE(dialog->GetLibraryButtons().back()->IsOn());
    EXPECT_TRUE(dialog->GetFader(0)->IsVisible());
    EXPECT_FALSE(dialog->GetScrollbar()->IsVisible());
    EXPECT_EQ(0u, world.VisibleSwatches(dialog));
    dialog->GetFader(2)->Increment();
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    // Ok stays enabled after the fader goes back, so it follows the first change, not whether the
    // colour differs from the preset.
    dialog->GetFader(2)->Decrement();
    dialog->GetFader(3)->Increment();
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    EXPECT_NE(preset, dialog->GetColour());
    EXPECT_EQ(3, world.changes);
    // Escape gives 2 and puts the preset back, and that restore counts as a fourth change.
    world.ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(2, dialog->GetResult());
    EXPECT_EQ(preset, dialog->GetColour());
    EXPECT_EQ(4, world.changes);
}

TEST(DialogProgrammerColour, WithoutStandardItOpensInManualMixShowingThePreset)
{
    SColourWorld world(0, true);
    ASSERT_TRUE(world.started);
    CDialogProgrammerColour* dialog = world.Open();
    EXPECT_EQ(nullptr, dialog->GetLibrary());
    // With every library cleared, Manual Mix is the only button, already on.
    EXPECT_EQ(1u, dialog->GetLibraryButtons().size());
    EXPECT_TRUE(dialog->GetLibraryButtons().back()->IsOn());
    CColour16 preset;
    preset.SetBytes(255, 0, 128, 255);
    dialog->SetColour(preset);
    EXPECT_TRUE(dialog->GetFader(0)->IsVisible());
    // Preset bytes 255, 0 and 128 show on faders 0 to 2 as 1.0, 0.0 and 128 / 255 ≈ 0.502.
    EXPECT_FLOAT_EQ(1.0f, dialog->GetFader(0)->GetValue());
    EXPECT_FLOAT_EQ(0.0f, dialog->GetFader(1)->GetValue());
    EXPECT_NEAR(128.0f / 255.0f, dialog->GetFader(2)->GetValue(), 0.01f);
    // Showing a preset does not enable Ok.
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
}

TEST(DialogProgrammerColour, TheShownLibraryIsStoredWhenTheDialogGoes)
{
    SColourWorld world(12);
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    CDialogProgrammerColour* dialog = world.Open();
    CViewButton* extra = world.ButtonOf(dialog, world.extraLabel);
    ASSERT_NE(nullptr, extra);
    world.Press(extra);
    // After Escape and a tick the dialog is gone, and after the next settle the options hold the
    // index of the last library shown.
    const int index = dialog->GetLibrary()->GetIndex();
    world.ui.Key(SDLK_ESCAPE);
    world.ui.Ticks(1);
    EXPECT_EQ(nullptr, world.ui.Root().GetModalChild());
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_EQ(static_cast<uint32_t>(index), world.ui.Proxy()->GetOptions()->GetTabColour());
}

TEST(DialogProgrammerColour, ADestroyedLibraryLeavesItsButtonDisabled)
{
    SColourWorld world;
    ASSERT_TRUE(world.started);
    CDialogProgrammerColour* dialog = world.Open();
    ASSERT_NE(nullptr, dialog->GetLibrary());
    const size_t buttons = dialog->GetLibraryButtons().size();
    // The engine's libraries are cleared while the dialog is open.
    world.ui.Bench().engine.GetColourManager()->Clear();
    ASSERT_TRUE(world.ui.Settle());
    // The buttons stay in place. Standard's button is disabled and pressing it selects nothing,
    // while Manual Mix stays enabled.
    EXPECT_EQ(buttons, dialog->GetLibraryButtons().size());
    EXPECT_EQ(nullptr, dialog->GetLibrary());
    EXPECT_FALSE(world.ButtonOf(dialog, "Standard")->IsEnabled());
    EXPECT_TRUE(dialog->GetLibraryButtons().back()->IsEnabled());
    world.Press(world.ButtonOf(dialog, "Standard"));
    EXPECT_EQ(nullptr, dialog->GetLibrary());
    world.ui.Key(SDLK_ESCAPE);
    world.ui.Ticks(1);
}

TEST(DialogProgrammerColour, EveryButtonKeepsItsHeightAndEveryLibraryCanBeReached)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        bool scrolls;
        // Shown with Ok and Cancel at the bottom whatever the scroll.
        bool manualMixKept;
    };
    const Case cases[] = {
        {600, 600, false, true},                         // the built size: ten buttons of 60
        {870, 400, false, true},                         // ten buttons of exactly 40
        {870, 399, true, true},  {870, 326, true, true}, // the cue editor at XGA, caption bar shown
        {446, 306, true, true},                          // the programmer screen at XGA
        {600, 255, true, true},  {446, 160, true, true}, // one library above Manual Mix, Ok, Cancel
        {446, 130, true, false},                         // Manual Mix scrolls with the libraries
    };
    SColourWorld world;
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CDialogProgrammerColour* dialog = world.OpenFilling(c.width, c.height);
        ASSERT_EQ(MakeRect(0, 0, c.width, c.height), dialog->GetRect());
        world.ui.Capture();
        const std::vector<CViewButton*>& libraries = dialog->GetLibraryButtons();
        // Every size has the same eight buttons; only how many show and whether they scroll
        // changes.
        ASSERT_EQ(8u, libraries.size()) << "seven shipped libraries and Manual Mix";
        // The last of the buttons that scroll.
        CViewButton* lastScrolled = libraries[libraries.size() - (c.manualMixKept ? 2 : 1)];
        std::vector<CViewButton*> column(libraries.begin(), libraries.end());
        column.push_back(dialog->GetOkButton());
        column.push_back(dialog->GetCancelButton());
        int32_t bottom = 0;
        // The column is libraries, then Ok, then Cancel. Each visible button must be at least
        // kHeight tall, start at or below the previous one's bottom and end inside the dialog.
        for (CViewButton* button : column)
        {
            if (!button->IsVisible())
            {
                continue;
            }
            const CRect rect = button->GetRect();
            EXPECT_GE(rect.GetHeight(), CViewButton::kHeight) << button->GetText();
            EXPECT_GE(rect.GetY(), bottom) << button->GetText() << " overlaps the one above";
            EXPECT_LE(rect.GetY() + rect.GetHeight(), c.height) << button->GetText();
            bottom = rect.GetY() + rect.GetHeight();
        }
        EXPECT_TRUE(dialog->GetOkButton()->IsVisible());
        EXPECT_TRUE(dialog->GetCancelButton()->IsVisible());
        // The last visible button, Cancel, ends exactly at the dialog's bottom edge.
        EXPECT_EQ(c.height, bottom) << "Cancel ends the column";
        EXPECT_EQ(c.manualMixKept, libraries.back()->IsVisible());
        CScrollbar* bar = dialog->GetLibraryScrollbar();
        EXPECT_EQ(c.scrolls, bar->IsVisible());
        const int32_t columnRight = dialog->GetOkButton()->GetX() + dialog->GetOkButton()->GetWidth();
        if (c.scrolls)
        {
            // Beside the library buttons, clear of the swatches.
            EXPECT_GE(bar->GetX(), columnRight);
            EXPECT_LE(bar->GetY() + bar->GetHeight(), dialog->GetOkButton()->GetY());
            EXPECT_GE(dialog->GetSwatches()[0]->GetX(), bar->GetX() + bar->GetWidth());
        }
        else
        {
            for (CViewButton* button : libraries)
            {
                EXPECT_TRUE(button->IsVisible()) << button->GetText();
            }
            EXPECT_GE(dialog->GetSwatches()[0]->GetX(), columnRight);
        }

        // Each library by the wheel over the buttons, then a click on it.
        for (size_t i = 0; i + 1 < libraries.size(); ++i)
        {
            CViewButton* button = libraries[i];
            // At most 20 wheel steps, over the topmost button shown, move towards the target: +1
            // when it lies above the current library row, -1 when below.
            for (int steps = 0; steps < 20 && !button->IsVisible(); ++steps)
            {
                // Over the topmost library button shown.
                const CRect top = libraries[dialog->GetLibraryRow()]->GetScreenRect();
                world.ui.Wheel(top.GetX() + 50, top.GetY() + 5, i < dialog->GetLibraryRow() ? 1 : -1);
            }
            ASSERT_TRUE(button->IsVisible()) << button->GetText();
            world.Press(button);
            ASSERT_NE(nullptr, dialog->GetLibrary());
            EXPECT_EQ(button->GetText(), dialog->GetLibrary()->GetLabel());
            EXPECT_TRUE(button->IsOn());
        }
        if (c.scrolls)
        {
            // The scroll bar: a press at the top of its track shows the first
            // library again, one at the bottom the last button that scrolls.
            ASSERT_GT(dialog->GetLibraryRow(), 0u);
            // The track is pressed 1 pixel from its top and then 2 pixels from its bottom, so both
            // presses land inside it.
            world.PressAt(bar, bar->GetWidth() / 2, 1);
            EXPECT_EQ(0u, dialog->GetLibraryRow());
            EXPECT_TRUE(libraries.front()->IsVisible());
            world.PressAt(bar, bar->GetWidth() / 2, bar->GetHeight() - 2);
            EXPECT_GT(dialog->GetLibraryRow(), 0u);
            EXPECT_FALSE(libraries.front()->IsVisible());
            EXPECT_TRUE(lastScrolled->IsVisible());
            world.Press(lastScrolled);
            EXPECT_TRUE(lastScrolled->IsOn());
            // The wheel over the swatches moves the swatches only.
            const uint32_t row = dialog->GetLibraryRow();
            const CRect swatch = dialog->GetSwatches()[0]->GetScreenRect();
            // A wheel over the swatches leaves the library row unchanged.
            world.ui.Wheel(swatch.GetX() + 5, swatch.GetY() + 5, 1);
            EXPECT_EQ(row, dialog->GetLibraryRow());
        }
        // Manual Mix is always at hand.
        for (int steps = 0; steps < 20 && !libraries.back()->IsVisible(); ++steps)
        {
            const CRect top = libraries[dialog->GetLibraryRow()]->GetScreenRect();
            world.ui.Wheel(top.GetX() + 50, top.GetY() + 5, -1);
        }
        // Manual Mix drops the library, and Cancel stays visible and gives 2.
        world.Press(libraries.back());
        EXPECT_EQ(nullptr, dialog->GetLibrary());
        EXPECT_TRUE(dialog->GetCancelButton()->IsVisible());
        world.Press(dialog->GetCancelButton());
        EXPECT_EQ(2, dialog->GetResult());
        // The owner goes before the next size opens a new one.
        world.Close();
    }
}

TEST(DialogProgrammerColour, ThePickedSwatchIsMarkedAndTheMarkFollowsItsColour)
{
    SColourWorld world(50);
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    CDialogProgrammerColour* dialog = world.Open();
    world.Press(world.ButtonOf(dialog, world.extraLabel));
    const std::vector<CSwatch*>& swatches = dialog->GetSwatches();
    // The frame of the mark, in the swatch's foreground colour, stands at
    // its left edge; an unmarked swatch shows its dark tile there.
    auto drawnMarked = [&](size_t i)
    {
        const CRect rect = swatches[i]->GetScreenRect();
        return ColourNear(swatches[i]->GetForegroundColour(),
                          world.ui.PixelAt(rect.GetX() + 1, rect.GetY() + rect.GetHeight() / 2), 8);
    };
    auto marked = [&]()
    {
        world.ui.Capture();
        std::vector<size_t> found;
        for (size_t i = 0; i < swatches.size(); ++i)
        {
            // Each swatch's selected flag must agree with what was drawn; the indices of the
            // selected ones are returned.
            EXPECT_EQ(swatches[i]->IsSelected(), static_cast<bool>(drawnMarked(i))) << i;
            if (swatches[i]->IsSelected())
            {
                found.push_back(i);
            }
        }
        return found;
    };
    EXPECT_EQ(std::vector<size_t>(), marked());
    // Swatch 5 holds index 5, labelled Colour 6.
    world.Press(swatches[5]);
    EXPECT_EQ("Colour 6", dialog->GetPickedColour()->GetLabel());
    EXPECT_EQ(std::vector<size_t>({5}), marked());
    // One row down: the mark moves up a row with its colour.
    const CRect first = swatches[0]->GetScreenRect();
    world.ui.Wheel(first.GetX() + 5, first.GetY() + 5, -1);
    ASSERT_EQ(1u, dialog->GetScrollRow());
    // At scroll row 1, Colour 6 sits at swatch 5 - 4 = 1, and the mark moves with it.
    EXPECT_EQ(std::vector<size_t>({1}), marked());
    world.Press(swatches[0]);
    // At row 1, swatch 0 holds index 4, Colour 5.
    EXPECT_EQ("Colour 5", dialog->GetPickedColour()->GetLabel());
    EXPECT_EQ(std::vector<size_t>({0}), marked());
    // Another library: nothing picked there.
    world.Press(world.ButtonOf(dialog, "Standard"));
    EXPECT_EQ(std::vector<size_t>(), marked());
}
