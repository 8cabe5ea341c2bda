#pragma once

// Every widget of ui/widgets on one XGA screen, in the states worth seeing:
// the LED button families application kind 1 lights (and unlit) in the three
// skin styles it uses, pressed and not; plain and view buttons, disabled
// too; LED, image and crosshair widgets; a wrapping label; caption bars; a
// group box; a counter; a progress bar at 0.5; the three check-box states;
// an entry with its cursor and one in password mode; the DIP switch; the
// three up/down controls; swatches and a colour sample. The widget-gallery
// golden and the widget benchmarks build it.
//
//   CWidgetGallery gallery(&ui.Root());
//   ui.Ticks(11);          // the entry's cursor shows after 0.5 s
//   gallery.PressButtons(); // the pressed row goes down

#include "ui/graphics/Area.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/AreaButton.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/AreaGroup.h"
#include "ui/widgets/AreaImage.h"
#include "ui/widgets/AreaLed.h"
#include "ui/widgets/AxisImage.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/ColourSample.h"
#include "ui/widgets/Dipswitch.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/GroupCounter.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/Swatch.h"
#include "ui/widgets/UpDownDual.h"
#include "ui/widgets/UpDownSingle.h"
#include "ui/widgets/UpDownTriple.h"
#include "ui/widgets/ViewButton.h"
#include "util/Coordinate.h"
#include "util/Rgba.h"

#include <string>
#include <vector>

struct CWidgetGallery
{
    struct Lamp
    {
        const char* text;
        bool lit;
        CRgba colour;
    };

    // The unlit lamp and the eight families, in the order a playback walks
    // through them.
    static std::vector<Lamp> Lamps()
    {
        return {{"off", false, CRgba(255, 0, 0, 255)},  {"red", true, CRgba(255, 0, 0, 255)},
                {"grn", true, CRgba(0, 255, 0, 255)},   {"yel", true, CRgba(255, 255, 0, 255)},
                {"org", true, CRgba(255, 128, 0, 255)}, {"cyn", true, CRgba(87, 253, 233, 255)},
                {"mag", true, CRgba(255, 0, 115, 255)}, {"blu", true, CRgba(0, 0, 255, 255)},
                {"dark", true, CRgba(0, 0, 128, 255)}};
    }

    template <class T> T* Add(T* widget)
    {
        root->AddChild(widget);
        return widget;
    }

    static CRect Box(int x, int y, int width, int height)
    {
        CRect rect;
        rect.Set(x, y, width, height);
        return rect;
    }

    CAreaButtonLed* AddLed(int style, const Lamp& lamp, int x, int y, bool pressed)
    {
        CAreaButtonLed* button = Add(new CAreaButtonLed(root, style, 1));
        button->SetLedColour(lamp.colour);
        button->SetOn(lamp.lit);
        button->SetText(lamp.text, false, true);
        button->SetX(x);
        button->SetY(y);
        (pressed ? toPress : ledButtons).push_back(button);
        return button;
    }

    explicit CWidgetGallery(CArea* parent) : root(parent)
    {
        const std::vector<Lamp> lamps = Lamps();
        // Style 1 (the large sizes): up, then pressed below.
        for (size_t i = 0; i < lamps.size(); ++i)
        {
            AddLed(1, lamps[i], 8 + static_cast<int>(i) * 62, 8, false);
            AddLed(1, lamps[i], 8 + static_cast<int>(i) * 62, 60, true);
        }
        // Style 2 (XGA) and style 3 (XGA+): each family up and pressed side
        // by side.
        for (size_t i = 0; i < lamps.size(); ++i)
        {
            AddLed(2, lamps[i], 8 + static_cast<int>(i) * 100, 114, false);
            AddLed(2, lamps[i], 58 + static_cast<int>(i) * 100, 114, true);
            AddLed(3, lamps[i], 8 + static_cast<int>(i) * 112, 158, false);
            AddLed(3, lamps[i], 63 + static_cast<int>(i) * 112, 158, true);
        }
        // The go button of a playback: style 2 with the "right" icon, no
        // caption.
        goButton = Add(new CAreaButtonLed(root, 2, 1));
        goButton->SetTextVisible(false);
        CKelmarImage arrow;
        GetSkinManager().GetImage(arrow, "right", 32);
        goButton->SetIcon(arrow);
        goButton->SetIconVisible(true);
        goButton->SetLedColour(CRgba(0, 255, 0, 255));
        goButton->SetOn(true);
        goButton->SetX(920);
        goButton->SetY(114);
        // Plain push buttons (the flash buttons): style 1 and 2, up,
        // pressed and disabled.
        for (int i = 0; i < 3; ++i)
        {
            for (int style = 1; style <= 2; ++style)
            {
                CAreaButton* flash = Add(new CAreaButton(root, 2, style, 0));
                flash->SetFontSize(14);
                flash->SetText(std::to_string(i + 1), false, false);
                flash->SetX(580 + i * 66 + (style == 2 ? 0 : 0));
                flash->SetY(style == 1 ? 8 : 60);
                if (i == 1)
                {
                    toPress.push_back(flash);
                }
                if (i == 2)
                {
                    flash->SetEnabled(false);
                }
            }
        }
        disabledLed = Add(new CAreaButtonLed(root, 1, 1));
        disabledLed->SetText("B.O.", false, false);
        disabledLed->SetX(790);
        disabledLed->SetY(8);
        disabledLed->SetEnabled(false);
        led = Add(new CAreaLed(root));
        led->SetOn(true);
        led->SetX(870);
        led->SetY(20);
        ledOff = Add(new CAreaLed(root));
        ledOff->SetX(890);
        ledOff->SetY(20);

        // View buttons: plain, on, pressed, disabled, icon with caption,
        // icon alone.
        const char* viewTexts[6] = {"Normal", "On", "Pressed", "Disabled", "Up", ""};
        for (int i = 0; i < 6; ++i)
        {
            CViewButton* button = Add(new CViewButton(root, i == 1 ? 2 : 0));
            // The icon buttons are taller: a caption under an icon takes
            // the lowest 30 % and needs more than 10 pixels.
            button->SetRect(Box(8 + (i % 2) * 108, 212 + (i / 2) * 46, 100, i < 4 ? 40 : 64));
            button->SetText(viewTexts[i], false, false);
            viewButtons.push_back(button);
        }
        viewButtons[1]->SetOn(true);
        toPress.push_back(viewButtons[2]);
        viewButtons[3]->SetEnabled(false);
        for (int i = 4; i < 6; ++i)
        {
            viewButtons[i]->SetTintIcon(true);
            viewButtons[i]->SetIcon(GetGlyphManager().GetGlyph("display", i == 4 ? "up" : "down", 32));
            viewButtons[i]->SetIconVisible(true);
            viewButtons[i]->SetTextVisible(i == 4);
        }

        label = Add(new CLabel(root, 1));
        label->SetRect(Box(8, 374, 208, 62));
        label->SetBackgroundColour(CRgba(34, 34, 44, 255));
        label->SetAlignment(0);
        label->SetText("A label wraps its words onto as many lines as the room allows", false, false);

        verticalCaption = Add(new CCaptionBar(root));
        verticalCaption->SetRect(Box(8, 446, 50, 200));
        verticalCaption->SetForegroundColour(CRgba(255, 200, 0, 255));
        verticalCaption->SetCaption("Caption", false, true);
        horizontalCaption = Add(new CCaptionBar(root));
        horizontalCaption->SetHorizontal(1);
        horizontalCaption->SetRect(Box(66, 446, 200, 40));
        horizontalCaption->SetForegroundColour(CRgba(120, 160, 255, 255));
        horizontalCaption->SetCaption("Horizontal caption", false, true);
        progress = Add(new CProgressBar(root));
        progress->SetRect(Box(66, 492, 200, 80));
        progress->SetValue(0.5f);
        group = Add(new CAreaGroup(root, 200, 84));
        group->SetRect(Box(66, 578, 200, 84));
        group->SetCaption("Group", false);
        counter = Add(new CGroupCounter(root, true));
        counter->SetRect(Box(66, 668, 120, 92));
        counter->SetCaption("Counter", false);
        counter->SetMaximum(512);
        counter->SetMinimum(1);
        counter->SetDigits(3);
        counter->SetValue(7);

        const char* boxTexts[3] = {"Unchecked", "Checked", "Hatched (state 2)"};
        for (int i = 0; i < 3; ++i)
        {
            CCheckbox* box = Add(new CCheckbox(root));
            box->SetRect(Box(280, 212 + i * 46, 240, 40));
            box->SetText(boxTexts[i], false);
            box->SetState(i);
            checkboxes.push_back(box);
        }
        edit = Add(new CEdit(root));
        edit->SetRect(Box(280, 352, 300, 40));
        edit->SetLabel("Name", false);
        edit->SetText("Tavrik", false);
        edit->SetCursorVisible(true);
        password = Add(new CEdit(root));
        password->SetRect(Box(280, 398, 300, 40));
        password->SetLabel("Password", false);
        password->SetText("secret", false);
        password->SetPassword(true);
        dipswitch = Add(new CDipswitch(root));
        dipswitch->SetRect(Box(280, 448, 400, 100));
        dipswitch->SetValue(341);
        const char* swatchNames[3] = {"clr_Red", "Lavender", "CLR_Amber"};
        const CRgba swatchColours[3] = {CRgba(230, 30, 30, 255), CRgba(170, 140, 230, 255),
                                        CRgba(255, 170, 0, 255)};
        for (int i = 0; i < 3; ++i)
        {
            CSwatch* swatch = Add(new CSwatch(root));
            swatch->SetRect(Box(280 + i * 88, 560, 80, 64));
            swatch->SetColour(swatchColours[i]);
            swatch->SetName(swatchNames[i]);
            swatches.push_back(swatch);
        }
        sample = Add(new CColourSample(root));
        sample->SetRect(Box(548, 572, 40, 40));
        sample->SetForegroundColour(CRgba(255, 128, 0, 255));

        single = Add(new CUpDownSingle(root, 0));
        single->SetRect(Box(610, 212, 40, 140));
        single->SetValue(42);
        dual = Add(new CUpDownDual(root));
        dual->SetRect(Box(660, 212, 156, 160));
        dual->SetCaption("Dual", false);
        dual->SetValue(95);
        triple = Add(new CUpDownTriple(root));
        triple->SetRect(Box(826, 212, 146, 150));
        triple->SetValue(505);

        image = Add(new CAreaImage(root, "display", "swatch", true));
        image->SetX(700);
        image->SetY(400);
        dimmed = Add(new CAreaImage(root, "display", "up", false));
        dimmed->SetRect(Box(750, 400, 48, 48));
        dimmed->SetBrightness(0.6f);
        CKelmarImage cross;
        GetAxisImage().Render(cross, CCoordinate(0.5f, 0.5f), 13);
        crosshair = Add(new CAreaImage(root, cross, true));
        crosshair->SetX(820);
        crosshair->SetY(400);
        crosshairLarge = Add(new CAreaImage(root, cross, false));
        crosshairLarge->SetRect(Box(870, 400, 64, 64));
    }

    // Presses the buttons of the pressed rows; they stay down until
    // released (or a hold of a second ends the press).
    void PressButtons()
    {
        for (CAreaButton* button : toPress)
        {
            button->Press();
        }
    }

    CArea* root;
    std::vector<CAreaButton*> ledButtons;
    std::vector<CAreaButton*> toPress;
    CAreaButtonLed* goButton = nullptr;
    CAreaButtonLed* disabledLed = nullptr;
    CAreaLed* led = nullptr;
    CAreaLed* ledOff = nullptr;
    std::vector<CViewButton*> viewButtons;
    CLabel* label = nullptr;
    CCaptionBar* verticalCaption = nullptr;
    CCaptionBar* horizontalCaption = nullptr;
    CProgressBar* progress = nullptr;
    CAreaGroup* group = nullptr;
    CGroupCounter* counter = nullptr;
    std::vector<CCheckbox*> checkboxes;
    CEdit* edit = nullptr;
    CEdit* password = nullptr;
    CDipswitch* dipswitch = nullptr;
    std::vector<CSwatch*> swatches;
    CColourSample* sample = nullptr;
    CUpDownSingle* single = nullptr;
    CUpDownDual* dual = nullptr;
    CUpDownTriple* triple = nullptr;
    CAreaImage* image = nullptr;
    CAreaImage* dimmed = nullptr;
    CAreaImage* crosshair = nullptr;
    CAreaImage* crosshairLarge = nullptr;
};
