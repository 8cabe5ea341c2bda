/*
 * Builds one screen of faders through the UI harness and compares a capture of it with the stored
 * "fader-strip" golden image. Skinned faders of two styles are laid out left to right, each placed
 * 14 pixels after the previous one's width. Soft faders of several set-ups sit in a row below, and
 * two horizontal ones sit to the right. The last fader is pressed on its knob before the compared
 * capture and released only after it.
 */
#include "support/AreaTestSupport.h"
#include "support/GoldenImage.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/AreaFader.h"
#include "ui/widgets/SoftFader.h"

#include <gtest/gtest.h>

#include <vector>

// Skinned faders of styles 1 and 2 at 0, 0.5, 1 and disabled, then soft
// faders: one value, a spread of two, a bipolar range, a caption, disabled,
// and a horizontal one with a spread.
TEST(FaderStrip, MatchesItsGoldenAtXga)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    int x = 10;
    for (int32_t style : {1, 2})
    {
        for (int state = 0; state < 4; ++state)
        {
            CAreaFader* fader = ui.Add<CAreaFader>(style);
            fader->SetX(x);
            fader->SetY(20);
            if (state < 3)
            {
                // States 0, 1 and 2 give values 0, 0.5 and 1. State 3 leaves the value alone and
                // disables the fader instead.
                fader->SetValue(0.5f * static_cast<float>(state));
            }
            else
            {
                fader->SetEnabled(false);
            }
            x += fader->GetWidth() + 14;
        }
    }
    struct Soft
    {
        std::vector<float> values;
        float minimum;
        const char* text;
        bool enabled;
    };
    const std::vector<Soft> softs = {
        {{0.5f}, 0.0f, "", true},      {{0.2f, 0.2f, 0.7f}, 0.0f, "", true},
        {{-0.5f}, -1.0f, "", true},    {{0.35f, 0.9f}, 0.0f, "ZOOM", true},
        {{0.6f}, 0.0f, "IRIS", false},
    };
    int softX = 10;
    for (const Soft& soft : softs)
    {
        CSoftFader* fader = ui.Add<CSoftFader>(0, false);
        fader->SetRect(MakeRect(softX, 360, 55, 300));
        fader->SetMinimum(soft.minimum);
        // A local copy of the table's values is handed over, so the const table entry itself never
        // reaches the fader.
        std::vector<float> values = soft.values;
        fader->SetValues(values);
        fader->SetText(soft.text, false, false);
        fader->SetEnabled(soft.enabled);
        softX += 70;
    }
    CSoftFader* horizontal = ui.Add<CSoftFader>(1, false);
    horizontal->SetRect(MakeRect(400, 400, 400, 55));
    std::vector<float> spread = {0.25f, 0.75f};
    horizontal->SetValues(spread);
    CSoftFader* dragged = ui.Add<CSoftFader>(1, false);
    dragged->SetRect(MakeRect(400, 500, 400, 55));
    dragged->SetValueColour(CRgba(255, 160, 0, 255));
    dragged->SetValue(0.4f);
    // This first capture paints the strip unpressed; only the capture taken while the knob is held
    // is compared.
    ui.Capture();
    // Held by its knob: the pressed knob shows.
    const CPoint knob = dragged->GetKnobRect().Centre() + dragged->GetPosition();
    // The knob rectangle is relative to the fader, so the fader's position is added to get screen
    // coordinates. The button stays down across the compared capture and is released afterwards,
    // leaving no button held.
    ui.MouseDown(knob.x, knob.y);
    EXPECT_TRUE(MatchesGolden("fader-strip", ui.Capture()));
    ui.MouseUp(knob.x, knob.y);
}
