// The gobo picker and the cue-list wizard at XGA, each shown as its owner
// shows it.

#include "ui/dialogs/DialogCueListGenerator.h"
#include "ui/dialogs/DialogGobo.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/CueVocabulary.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "support/CueMirrorSupport.h"
#include "support/CueViewSupport.h"
#include "support/GoldenImage.h"
#include "support/UiHarness.h"
#include "ui/views/AreaViewCueListManager.h"
#include "ui/graphics/ImageFiles.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

TEST(PickerWizardGoldens, GoboPickerOnTheStandardLibrary)
{
    CUiHarness ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()));
    ASSERT_TRUE(ui.Start());
    ASSERT_TRUE(ui.Settle());
    // The gobos the build draws, read as the program reads them.
    CPrxGoboManager* gobos = ui.Proxy()->GetGoboManager();
    // Reads the gobo glyphs from the folder beside the built executable, so the picker shows the
    // same files the program does; the assert below stops the test before any capture if the
    // standard library is not found there.
    gobos->Load(boost::filesystem::path(TAVRIK_EXE).parent_path() / "glyphs" / "gobo");
    ASSERT_NE(nullptr, gobos->FindLibraryByLabel("Standard_"));
    // Installs a loader on the gobo manager class for the dialog's thumbnails; it is set back to
    // nullptr after the capture, before the result is checked, so later tests do not start with it
    // installed.
    InstallGoboImageLoader();
    CDialogGobo* dialog = new CDialogGobo(&ui.Root(), ui.Proxy());
    // Preselects the star before the dialog is shown modally; the name read back afterwards
    // confirms the selection survived showing it.
    dialog->SelectGobo("STANDARD_STAR");
    ui.Root().ShowModal(dialog);
    ASSERT_EQ("STANDARD_STAR", dialog->GetGoboName());
    const bool matches = MatchesGolden("dialog-gobo", ui.Capture());
    CPrxGoboManager::SetImageLoader(nullptr);
    EXPECT_TRUE(matches);
}

TEST(PickerWizardGoldens, WizardChaseParameters)
{
    // Two dimmer fixtures, both selected below, give the wizard a fixture selection to work on,
    // with the generator attribute and order preset in the options.
    SCueView<CAreaViewCueListManager> manager({{"Dimmer", "-", "1:1", ""}, {"Dimmer", "-", "1:2", ""}}, {});
    manager.Proxy().GetOptions()->SetGeneratorAttribute(utDimmer);
    manager.Proxy().GetOptions()->SetGeneratorOrder(goZigzag);
    CPrxFixtureManager* patch = manager.Proxy().GetFixtureManager();
    manager.Proxy().GetSelectionFixture()->SelectList({patch->GetFixture(0), patch->GetFixture(1)});
    ASSERT_TRUE(manager.Settle());
    manager.Click(manager.view->GetWizardButton());
    // One tick lets the view create its generator dialog; the cast then confirms it is the
    // cue-list generator.
    manager.ui.Ticks(1);
    CDialogCueListGenerator* wizard = dynamic_cast<CDialogCueListGenerator*>(manager.view->GetGenerator());
    ASSERT_NE(nullptr, wizard);
    manager.Click(wizard->GetChaseButton());
    manager.ui.Ticks(1);
    manager.Click(wizard->GetNextButton());
    ASSERT_TRUE(manager.Settle());
    // Choosing chase and pressing Next must land on the chase parameters page with Next still
    // enabled before the screen is compared.
    ASSERT_EQ(gpChaseParameters, wizard->GetPage());
    ASSERT_TRUE(wizard->GetNextButton()->IsEnabled());
    EXPECT_TRUE(MatchesGolden("dialog-wizard-parameters", manager.ui.Capture()));
}
