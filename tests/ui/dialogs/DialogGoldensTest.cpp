// One picture per dialog family at XGA, each shown over the bare root as an
// owner shows it.

#include "ui/dialogs/DialogCoordinate.h"
#include "ui/dialogs/DialogDuration.h"
#include "ui/dialogs/DialogFloat.h"
#include "ui/dialogs/DialogFx.h"
#include "ui/dialogs/DialogProgrammerColour.h"
#include "ui/dialogs/DialogProgrammerFan.h"
#include "ui/dialogs/DialogRecordMethod.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/dialogs/DialogSelectAttribute.h"

#include "engine/core/AttributeVocabulary.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "engine/cues/CueListManager.h"
#include "support/CueMirrorSupport.h"
#include "support/GoldenImage.h"
#include "support/UiHarness.h"
#include "ui/widgets/Axis.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/Swatch.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Harness setup with an engine mirroring an idle show, for dialogs that read from the proxy. Tests
// using it call Start, and here Settle, before building the dialog.
CUiHarness::Setup EngineSetup()
{
    return CUiHarness::Setup().WithEngine(CueMirrorIdleShow());
}
} // namespace

TEST(DialogGoldens, RenameWithAnError)
{
    CUiHarness ui(EngineSetup());
    // Cue lists are added to the engine before Start, so the proxy has them once Settle returns
    // and FindCueList finds Intro by name.
    ui.Bench().engine.GetCueListManager()->AddCueList("Intro", -1, false);
    ui.Bench().engine.GetCueListManager()->AddCueList("Verse", -1, false);
    ASSERT_TRUE(ui.Start());
    ASSERT_TRUE(ui.Settle());
    CPrxCueListManager* lists = ui.Proxy()->GetCueListManager();
    CDialogRename* dialog = new CDialogRename(&ui.Root(), lists);
    ui.Root().ShowModal(dialog);
    dialog->SetCueLists({lists->FindCueList("Intro")});
    // The slash makes the new name the error case. CheckLabel is called directly so the error is
    // on screen before the capture.
    dialog->GetNewEntry()->SetText("a/b");
    dialog->CheckLabel();
    EXPECT_TRUE(MatchesGolden("dialog-rename", ui.Capture()));
}

TEST(DialogGoldens, Duration)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogDuration* dialog = new CDialogDuration(&ui.Root());
    ui.Root().ShowModal(dialog);
    dialog->SetTitle("Fade in");
    CTimeValue time;
    // 3723.5 seconds is 1 hour, 2 minutes and 3.5 seconds, so every field of the duration is
    // non-zero.
    time.SetSeconds(3723.5);
    dialog->SetTime(time);
    EXPECT_TRUE(MatchesGolden("dialog-duration", ui.Capture()));
}

TEST(DialogGoldens, Value)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogFloat* dialog = new CDialogFloat(&ui.Root());
    ui.Root().ShowModal(dialog);
    // The minimum is set before the value, so 0.25 is placed in a range whose lower bound is -1.
    dialog->SetMinimum(-1.0f);
    dialog->SetValue(0.25f);
    EXPECT_TRUE(MatchesGolden("dialog-value", ui.Capture()));
}

TEST(DialogGoldens, CoordinateWithThreeMarkers)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogCoordinate* dialog = new CDialogCoordinate(&ui.Root());
    ui.Root().ShowModal(dialog);
    dialog->GetAxis()->SetValues({CValue(CCoordinate(-0.5f, 0.5f)), CValue(CCoordinate(0.1f, 0.0f)),
                                  CValue(CCoordinate(0.5f, -0.7f))});
    // StepRight is applied once after the three markers are set, so the picture shows the axis
    // after that step.
    dialog->GetAxis()->StepRight();
    EXPECT_TRUE(MatchesGolden("dialog-coordinate", ui.Capture()));
}

TEST(DialogGoldens, Effect)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    std::vector<CValue> values = {CValue(CFx(fxCircle, 0.5f, 0.2f, 0.3f)),
                                  CValue(CFx(fxCircle, 0.5f, 0.8f, 0.6f))};
    // No proxy is passed; the two circle effects are the values the dialog shows.
    CDialogFx* dialog = new CDialogFx(&ui.Root(), nullptr, utShape, values);
    ui.Root().ShowModal(dialog);
    EXPECT_TRUE(MatchesGolden("dialog-effect", ui.Capture()));
}

TEST(DialogGoldens, ColourWithStandard)
{
    CUiHarness ui(EngineSetup());
    ASSERT_TRUE(ui.Start());
    ASSERT_TRUE(ui.Settle());
    CDialogProgrammerColour* dialog = new CDialogProgrammerColour(&ui.Root(), ui.Proxy());
    ui.Root().ShowModal(dialog);
    CColour16 colour;
    colour.SetBytes(255, 128, 0, 255);
    // The starting colour is opaque 255, 128, 0. Then the swatch at index 2, checked to be Blue,
    // is clicked at its centre.
    dialog->SetColour(colour);
    // "Blue" picked: marked, and Ok enabled.
    const CRect blue = dialog->GetSwatches()[2]->GetScreenRect();
    ASSERT_EQ("Blue", dialog->GetSwatches()[2]->GetColourName());
    ui.Click(blue.GetX() + blue.GetWidth() / 2, blue.GetY() + blue.GetHeight() / 2);
    EXPECT_TRUE(MatchesGolden("dialog-colour", ui.Capture()));
}

// At XGA the programmer screen gives the picker 446 x 306: the buttons keep
// their height, the libraries scroll beside their own bar, Ok and Cancel
// stay at the bottom.
TEST(DialogGoldens, ColourFillingTheProgrammerAtXga)
{
    CUiHarness ui(EngineSetup());
    ASSERT_TRUE(ui.Start());
    ASSERT_TRUE(ui.Settle());
    // An owner area placed where the programmer screen puts its picker, so the dialog lays out in
    // 446 by 306 rather than over the whole root.
    CArea* owner = new CArea(&ui.Root());
    ui.Root().AddChild(owner);
    owner->SetRect(SkinPictures::Box(572, 456, 446, 306));
    CDialogProgrammerColour* dialog = new CDialogProgrammerColour(owner, ui.Proxy());
    owner->ShowModal(dialog, true);
    CColour16 colour;
    colour.SetBytes(255, 128, 0, 255);
    dialog->SetColour(colour);
    // One library further down, then "Amber" picked.
    const CRect library = dialog->GetLibraryButtons()[0]->GetScreenRect();
    // One wheel step down over the first library button moves the library list one row, checked
    // before clicking.
    ui.Wheel(library.GetX() + 50, library.GetY() + 10, -1);
    ASSERT_EQ(1u, dialog->GetLibraryRow());
    const CRect amber = dialog->GetSwatches()[6]->GetScreenRect();
    ASSERT_EQ("Amber", dialog->GetSwatches()[6]->GetColourName());
    ui.Click(amber.GetX() + amber.GetWidth() / 2, amber.GetY() + amber.GetHeight() / 2);
    EXPECT_TRUE(MatchesGolden("dialog-colour-programmer-xga", ui.Capture()));
}

TEST(DialogGoldens, Attribute)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogSelectAttribute* dialog = new CDialogSelectAttribute(&ui.Root());
    ui.Root().ShowModal(dialog);
    const CRect grid = dialog->GetGrid()->GetScreenRect();
    // GetCellRect is relative to the grid, so the grid's screen origin is added; 10 pixels in
    // lands inside cell (0, 1).
    const CRect cell = dialog->GetGrid()->GetCellRect(0, 1);
    ui.Click(grid.GetX() + cell.GetX() + 10, grid.GetY() + cell.GetY() + 10);
    EXPECT_TRUE(MatchesGolden("dialog-attribute", ui.Capture()));
}

TEST(DialogGoldens, Fanning)
{
    CUiHarness ui(EngineSetup());
    ASSERT_TRUE(ui.Start());
    CProxyTavrik& proxy = *ui.Proxy();
    for (int i = 1; i <= 3; ++i)
    {
        CPrxFixture* spot = proxy.GetFixtureManager()->FindFixture("Spot0" + std::to_string(i));
        ASSERT_NE(nullptr, spot);
        // Set makes Spot01 the only selection and Toggle adds Spot02 and Spot03, giving three
        // fixtures to fan across.
        if (i == 1)
        {
            proxy.GetSelectionFixture()->Set(spot);
        }
        else
        {
            proxy.GetSelectionFixture()->Toggle(spot);
        }
    }
    proxy.GetOptions()->SetFanningScalePan(0.5f);
    proxy.GetOptions()->SetFanningScaleTilt(0.2f);
    // Settle after the selection and scale changes so the dialog reads them, and again after
    // showing it, before the capture.
    ASSERT_TRUE(ui.Settle());
    CDialogProgrammerFan* dialog = new CDialogProgrammerFan(&ui.Root(), &proxy);
    ui.Root().ShowModal(dialog);
    ASSERT_TRUE(ui.Settle());
    EXPECT_TRUE(MatchesGolden("dialog-fanning", ui.Capture()));
}

TEST(DialogGoldens, RecordMethod)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogRecordMethod* dialog = new CDialogRecordMethod(&ui.Root());
    // Shown with nothing set, so the picture is the dialog's default state.
    ui.Root().ShowModal(dialog);
    EXPECT_TRUE(MatchesGolden("dialog-record-method", ui.Capture()));
}
