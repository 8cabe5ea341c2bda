/*
 * Tests the parameter control that edits a CValue. It covers which editing children appear for
 * each value type, how they are laid out in the content area, how the fader, change button and
 * colour sample report changes through one callback, and when the caption and separator are drawn.
 * Children() encodes the children present as a four-character pattern, so one table can check
 * every type in turn on a single control. Interaction tests call Capture before reading children's
 * screen rectangles and aiming clicks at them, and they advance the clock between clicks.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "engine/core/Value.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ColourSample.h"
#include "ui/widgets/ControlArgument.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"
#include "util/Colour16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Stores the control's value at each callback, in call order.
struct CArgumentCalls
{
    static void Changed(void* context, CControlArgument* control)
    {
        static_cast<CArgumentCalls*>(context)->values.push_back(control->GetValue());
    }
    std::vector<CValue> values;
};

// Which editing children a control holds: label, fader, button, sample.
std::string Children(const CControlArgument& control)
{
    // One letter or dash per slot, in the order label, fader, button, sample. For example, "LF--"
    // means a label and a fader.
    std::string children;
    children += control.GetValueLabel() ? "L" : "-";
    children += control.GetFader() ? "F" : "-";
    children += control.GetChangeButton() ? "B" : "-";
    children += control.GetColourSample() ? "S" : "-";
    return children;
}

// Builds a default value of a type that has no convenient constructor.
CValue OfType(TValueType type)
{
    CValue value(type);
    return value;
}
} // namespace

TEST(ControlArgument, ANewControlShowsOnlyItsFrameAndCaption)
{
    CUiHarness ui;
    CControlArgument* control = ui.Add<CControlArgument>();
    EXPECT_EQ(100, control->GetWidth());
    EXPECT_EQ(100, control->GetHeight());
    EXPECT_EQ("PARAM", control->GetCaption());
    EXPECT_EQ("----", Children(*control));
    EXPECT_EQ(0, control->GetChildCount());
    // Content starts at (4, 39). Its width is 100 - 8 = 92 and its height is 100 - 39 = 61, so
    // there is no margin below.
    EXPECT_EQ(MakeRect(4, 39, 92, 61), control->GetContentRect());
}

TEST(ControlArgument, TheChildrenFollowTheValuesType)
{
    CUiHarness ui;
    CControlArgument* control = ui.Add<CControlArgument>();
    const struct
    {
        CValue value;
        const char* children;
    } rows[] = {
        {CValue(0.25f), "LF--"},         {CValue("text"), "L-B-"},
        {CValue(uint32_t(7)), "L-B-"},   {CValue(true), "L-B-"},
        {OfType(vtCoordinate), "L-B-"},  {OfType(vtTime), "L-B-"},
        {OfType(vtMidiAddress), "L-B-"}, {OfType(vtAction), "L-B-"},
        {OfType(vtActionlist), "L-B-"},  {CValue(CRgba(255, 0, 0, 255)), "--BS"},
        {OfType(vtPlayState), "--BS"}, // another type keeps what is there
        {OfType(vtUnknown), "----"},     {OfType(vtShape), "----"},
        {CValue(0.5f), "LF--"},          {OfType(vtFrame), "LF--"},
    };
    // The rows run in order on one control, so each row also checks how the previous type's
    // children are dropped or reused.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.children);
        control->SetValue(row.value);
        EXPECT_EQ(row.children, Children(*control));
        const std::string children(row.children);
        // The child count must equal the number of letters, so no stale child stays attached.
        EXPECT_EQ(4 - static_cast<int>(std::count(children.begin(), children.end(), '-')),
                  control->GetChildCount());
    }
}

TEST(ControlArgument, AFloatShowsItsTextAndTheFaderItsValue)
{
    CUiHarness ui;
    CControlArgument* control = ui.Add<CControlArgument>();
    control->SetValue(CValue(0.25f));
    // The float 0.25 is shown as a percentage, "25%".
    EXPECT_EQ("25%", control->GetValueLabel()->GetText());
    EXPECT_FLOAT_EQ(0.25f, control->GetFader()->GetValue());
    EXPECT_EQ(1, control->GetFader()->GetOrientation());
    // A String keeps the label, swaps the fader for the button.
    CLabel* label = control->GetValueLabel();
    control->SetValue(CValue("Front"));
    // The same pointer comes back, so the label object is reused rather than rebuilt.
    EXPECT_EQ(label, control->GetValueLabel());
    EXPECT_EQ("Front", label->GetText());
    EXPECT_EQ("CHANGE", control->GetChangeButton()->GetText());
    // A Colour: the sample takes the value's colour.
    control->SetValue(CValue(CRgba(10, 200, 30, 255)));
    EXPECT_EQ(CRgba(10, 200, 30, 255), control->GetColourSample()->GetForegroundColour());
}

TEST(ControlArgument, ChildrenAreLaidOutInTheContentHalves)
{
    CUiHarness ui;
    CControlArgument* control = ui.Add<CControlArgument>();
    control->SetRect(MakeRect(50, 50, 200, 140));
    control->SetValue(CValue(0.5f));
    // Content (4, 39, 192, 101): halves of (101 - 4) / 2 = 48 pixels.
    EXPECT_EQ(MakeRect(4, 39, 192, 48), control->GetValueLabel()->GetRect());
    // The bottom half starts one pixel after the top half ends: 39 + 48 + 1 = 88.
    EXPECT_EQ(MakeRect(4, 88, 192, 48), control->GetFader()->GetRect());
    control->SetValue(CValue(CRgba(1, 2, 3, 255)));
    // The button at height / width 0.33 of the bottom half, centred; the
    // sample at 0.5 of the top half.
    const CRect button = control->GetChangeButton()->GetRect();
    EXPECT_EQ(48, button.GetHeight());
    // 48 / 0.33 is about 145 pixels wide.
    EXPECT_NEAR(48 / 0.33, button.GetWidth(), 2);
    EXPECT_EQ(88, button.GetY());
    const CRect sample = control->GetColourSample()->GetRect();
    EXPECT_EQ(96, sample.GetWidth());
    // The sample takes half of the 192-pixel content width, 96, and is centred at x = 4 + 48 = 52.
    EXPECT_EQ(4 + (192 - 96) / 2, sample.GetX());
}

TEST(ControlArgument, ChangeFlipsABoolAndCallsBackOnce)
{
    CUiHarness ui;
    CControlArgument* control = ui.Add<CControlArgument>();
    CArgumentCalls calls;
    control->SetCallback(&calls, &CArgumentCalls::Changed);
    // Setting a value from code does not call back.
    control->SetValue(CValue(false));
    EXPECT_TRUE(calls.values.empty());
    ui.Capture();
    const CPoint button = control->GetChangeButton()->GetScreenRect().Centre();
    // Touching the change button flips false to true, shows "On" and calls back once with the new
    // Bool.
    ui.Click(button.x, button.y);
    ASSERT_EQ(1u, calls.values.size());
    EXPECT_EQ(vtBool, calls.values[0].GetType());
    EXPECT_TRUE(calls.values[0].GetBool());
    EXPECT_EQ("On", control->GetValueLabel()->GetText());
    // On a String the touch only calls back.
    control->SetValue(CValue("name"));
    ui.AdvanceMs(1000);
    ui.Click(button.x, button.y);
    ASSERT_EQ(2u, calls.values.size());
    // The String itself is left as it was, and only the callback fires.
    EXPECT_EQ(CValue("name"), control->GetValue());
    // A touch on a Colour's sample calls back too, the value unchanged.
    control->SetValue(CValue(CRgba(9, 9, 9, 255)));
    ui.Capture();
    const CPoint sample = control->GetColourSample()->GetScreenRect().Centre();
    ui.AdvanceMs(1000);
    ui.Click(sample.x, sample.y);
    EXPECT_EQ(3u, calls.values.size());
    // Other children call nothing.
    control->OnChildChanged(control);
    EXPECT_EQ(3u, calls.values.size());
}

TEST(ControlArgument, MovingTheFaderStoresAFloatAndCallsBackEachTime)
{
    CUiHarness ui;
    CControlArgument* control = ui.Add<CControlArgument>();
    control->SetRect(MakeRect(100, 100, 300, 140));
    CArgumentCalls calls;
    control->SetCallback(&calls, &CArgumentCalls::Changed);
    control->SetValue(CValue(0.0f));
    ui.Capture();
    CSoftFader* fader = control->GetFader();
    const CRect track = fader->GetScreenRect();
    const int y = track.GetY() + track.GetHeight() / 2;
    // start and span turn track offsets into screen x, so fractions of the span map to fader
    // values.
    const int start = track.GetX() + fader->GetTrackStart();
    const int span = fader->GetTrackEnd() - fader->GetTrackStart();
    // A jump to the middle, then the knob picked up and dragged on.
    ui.MouseDown(start + span / 2, y);
    ui.Move(start + span / 2 + 5, y);
    ui.Move(start + span * 3 / 4 + 5, y);
    ui.MouseUp(start + span * 3 / 4 + 5, y);
    EXPECT_EQ(3u, calls.values.size());
    EXPECT_EQ(vtFloat, control->GetValue().GetType());
    // Three quarters of the span plus 5 pixels lands within 0.02 of 0.75.
    EXPECT_NEAR(0.75f, control->GetValue().GetFloat(), 0.02f);
    EXPECT_EQ(control->GetValue().GetDisplayText(), control->GetValueLabel()->GetText());
    EXPECT_EQ(fader, control->GetFader());
}

TEST(ControlArgument, AnEqualValueNeitherRefreshesNorCalls)
{
    CUiHarness ui;
    CControlArgument* control = ui.Add<CControlArgument>();
    CArgumentCalls calls;
    control->SetCallback(&calls, &CArgumentCalls::Changed);
    control->SetValue(CValue("same"));
    CLabel* label = control->GetValueLabel();
    label->SetText("changed by hand");
    // An equal value returns early, leaving the hand-edited label and making no callback.
    control->SetValue(CValue("same"));
    EXPECT_EQ("changed by hand", label->GetText());
    EXPECT_TRUE(calls.values.empty());
}

TEST(ControlArgument, TheCaptionShowsFrom61PixelsWideAndTranslatesUpperCased)
{
    CUiHarness ui;
    CControlArgument* control = ui.Add<CControlArgument>();
    control->SetRect(MakeRect(100, 100, 100, 100));
    // With true the caption is translated and upper-cased. No table is installed here, so only the
    // case changes.
    control->SetCaption("Close", true);
    EXPECT_EQ("CLOSE", control->GetCaption());
    control->SetCaption("as is", false);
    EXPECT_EQ("as is", control->GetCaption());
    const CKelmarImage wide = ui.Capture();
    control->SetWidth(60);
    const CKelmarImage narrow = ui.Capture();
    int inkWide = 0;
    int inkNarrow = 0;
    const CRgba background = control->GetBackgroundColour();
    // The box from x 112 to 147 and y 108 to 127 covers where the caption is drawn. Ink is any
    // pixel more than 30 away from the background.
    for (int y = 108; y < 128; ++y)
    {
        for (int x = 112; x < 148; ++x)
        {
            inkWide += ColourNear(background, wide.GetPixelAt(CPoint(x, y)), 30) ? 0 : 1;
            inkNarrow += ColourNear(background, narrow.GetPixelAt(CPoint(x, y)), 30) ? 0 : 1;
        }
    }
    EXPECT_GT(inkWide, 20);
    EXPECT_EQ(0, inkNarrow);
    // 100 x 100: no separator line (only above 100 high).
    const CKelmarImage& frame = control->GetBackgroundImage();
    control->SetWidth(100);
    ui.Capture();
    // Row 36 sits just above the content top at 39, where the separator line goes.
    EXPECT_EQ(0, frame.GetPixelAt(CPoint(50, 36)).GetAlpha());
    control->SetHeight(120);
    ui.Capture();
    EXPECT_EQ(255, control->GetBackgroundImage().GetPixelAt(CPoint(50, 36)).GetAlpha());
}
