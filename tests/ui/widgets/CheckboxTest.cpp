/*
 * Tests the checkbox widget: touches that toggle it with a sound and a callback, disabled
 * behaviour, running without a sound manager, repainting only on a change, the box and caption
 * layout, and the drawn cross and hatching. The state is an int. These tests show 0 as unchecked,
 * 1 as checked, and 2 also counting as checked. Callbacks are plain functions that take a context
 * pointer, and CCheckCalls uses this to record each state the box reports. Sounds are read back by
 * name from the harness's sounds list.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/AudioManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records the state the box reports at each callback, in call order.
struct CCheckCalls
{
    static void Changed(void* context, CCheckbox* box)
    {
        static_cast<CCheckCalls*>(context)->states.push_back(box->GetState());
    }
    std::vector<int> states;
};
} // namespace

TEST(Checkbox, ATouchTogglesWithASoundAndCallsBack)
{
    CUiHarness ui;
    CCheckbox* box = ui.Add<CCheckbox>();
    box->SetRect(MakeRect(100, 100, 200, 40));
    CCheckCalls calls;
    box->SetCallback(&calls, &CCheckCalls::Changed);
    // (110, 120) falls inside the box at the left, and (250, 120) falls on the caption. Both
    // toggle the box.
    ui.Click(110, 120);
    EXPECT_TRUE(box->IsChecked());
    ui.Click(250, 120); // on the caption
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(std::vector<int>({1, 0}), calls.states);
    // Each successful toggle plays "positive".
    EXPECT_EQ(std::vector<std::string>({"positive", "positive"}), ui.sounds);
    // State 2 counts as checked and a touch clears it.
    box->SetState(2);
    EXPECT_TRUE(box->IsChecked());
    // Press alone clears state 2 to 0, and the later Release does not toggle again.
    box->Press();
    EXPECT_EQ(0, box->GetState());
    box->Release();
    EXPECT_EQ(0, box->GetState());
}

TEST(Checkbox, ADisabledBoxSaysNegativeAndKeepsItsState)
{
    CUiHarness ui;
    CCheckbox* box = ui.Add<CCheckbox>();
    box->SetRect(MakeRect(100, 100, 200, 40));
    CCheckCalls calls;
    box->SetCallback(&calls, &CCheckCalls::Changed);
    box->SetChecked(true);
    box->SetEnabled(false);
    bool consumed = false;
    // A disabled box still consumes the touch. It plays "negative", keeps state 1 and does not
    // call back.
    box->OnMouseDown(CPoint(5, 5), 0, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(1, box->GetState());
    EXPECT_TRUE(calls.states.empty());
    EXPECT_EQ(std::vector<std::string>({"negative"}), ui.sounds);
}

TEST(Checkbox, WithoutASoundManagerATouchStillTogglesSilently)
{
    CUiHarness ui(CUiHarness::Setup().Sounds(false));
    CCheckbox box(&ui.Root());
    CCheckCalls calls;
    box.SetCallback(&calls, &CCheckCalls::Changed);
    // The global manager is nulled only around Press and then put back, so the rest of the run
    // still has it.
    CAudioManager* manager = g_audioManager;
    g_audioManager = nullptr;
    box.Press();
    g_audioManager = manager;
    EXPECT_EQ(std::vector<int>({1}), calls.states);
}

TEST(Checkbox, SetStateRepaintsOnlyOnAChange)
{
    CUiHarness ui;
    CCheckbox* box = ui.Add<CCheckbox>();
    Screen_Update();
    // On an unchecked box that was cleanly drawn, setting state 0 and then unchecked changes
    // nothing, so no repaint is marked.
    box->SetState(0);
    box->SetChecked(false);
    EXPECT_FALSE(box->IsDirty());
    box->SetChecked(true);
    EXPECT_TRUE(box->IsDirty());
    EXPECT_EQ("CCheckbox", box->GetName());
    box->SetText("Enable Art-Net", false);
    EXPECT_EQ("Enable Art-Net", box->GetText());
    // The caption label holds the text exactly as given, at an 11-point font.
    EXPECT_EQ(11, box->GetLabel()->GetFontSize());
}

TEST(Checkbox, TheBoxIsSquareAndTheCaptionFollowsIt)
{
    CUiHarness ui;
    struct Case
    {
        int width;
        int height;
        int boxSize;
        CRect box;
        CRect caption;
    };
    // The box is a square of side min(boxSize, height), centred vertically: (60 - 40) / 2 = 10.
    // The caption starts 5 pixels after the box and takes the rest, 200 - 45 = 155. At height 30
    // the box shrinks to 30 and the caption starts at 35.
    const Case cases[] = {{200, 60, 40, MakeRect(0, 10, 40, 40), MakeRect(45, 0, 155, 60)},
                          {200, 30, 40, MakeRect(0, 0, 30, 30), MakeRect(35, 0, 165, 30)},
                          {200, 60, 20, MakeRect(0, 20, 20, 20), MakeRect(25, 0, 175, 60)}};
    for (const Case& c : cases)
    {
        CCheckbox* box = ui.Add<CCheckbox>();
        box->SetBoxSize(c.boxSize);
        box->SetRect(MakeRect(0, 0, c.width, c.height));
        EXPECT_EQ(c.box, box->GetBox()) << c.width << "x" << c.height;
        EXPECT_EQ(c.caption, box->GetLabel()->GetRect()) << c.width << "x" << c.height;
    }
}

TEST(Checkbox, TheCrossAndTheHatching)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    std::vector<CCheckbox*> boxes;
    for (int state = 0; state < 3; ++state)
    {
        CCheckbox* box = ui.Add<CCheckbox>();
        box->SetBackgroundColour(CRgba(0, 0, 0, 255));
        box->SetForegroundColour(CRgba(255, 255, 255, 255));
        // Boxes with states 0, 1 and 2 are stacked 50 pixels apart. A disabled box in state 2
        // follows at y 250.
        box->SetRect(MakeRect(100, 100 + state * 50, 200, 40));
        box->SetState(state);
        boxes.push_back(box);
    }
    CCheckbox* disabled = ui.Add<CCheckbox>();
    disabled->SetBackgroundColour(CRgba(0, 0, 0, 255));
    disabled->SetForegroundColour(CRgba(255, 255, 255, 255));
    disabled->SetRect(MakeRect(100, 250, 200, 40));
    disabled->SetState(2);
    disabled->SetEnabled(false);
    Screen_Update();
    // Inner rectangle (5, 5, 30, 30): the cross runs through its middle.
    auto white = [&](int x, int y) { return ui.PixelAt(x, y).GetRed() > 200; };
    // (120, 120) is the centre of the unchecked box's inner rectangle and stays black because no
    // cross is drawn.
    EXPECT_FALSE(white(100 + 20, 100 + 20)) << "unchecked";
    EXPECT_TRUE(white(100 + 20, 150 + 20)) << "checked";
    // The hatching paints every fourth row of the inner rectangle, from its
    // first, in the root's colour.
    EXPECT_TRUE(white(100 + 8, 150 + 8)) << "the checked cross on row 8";
    // Row 5 is the first row of the inner rectangle, so the state-2 hatching paints it in the
    // root's black.
    EXPECT_FALSE(white(100 + 8, 200 + 5)) << "the inner rectangle's first row is hatched";
    EXPECT_TRUE(white(100 + 8, 250 + 8)) << "a disabled box shows its cross without hatching";
}
