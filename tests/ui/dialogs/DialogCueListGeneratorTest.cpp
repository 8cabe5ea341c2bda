/*
 * Walks the cue list generator wizard opened from the cue list manager view over a four-fixture
 * patch: its start page, the members page fed from the fixture selection, the chase parameters
 * page and finishing, which sends a new cue list. SWizard wraps the cue view harness with helpers
 * that select fixtures, press buttons and click grid rows, each followed by a settle so the mirror
 * and the wizard agree before the next check. The wizard's attribute, order and values are kept in
 * the proxy options, so tests seed them there before reaching the parameters page and read them
 * back after each click. The start page's choice, Chase or Test Sequence, decides the pages that
 * follow and what Finish sends.
 */
#include "ui/dialogs/DialogCueListGenerator.h"

#include "support/CueViewSupport.h"
#include "engine/core/AttributeVocabulary.h"
#include "engine/core/CueVocabulary.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/views/AreaViewCueListManager.h"
#include "ui/dialogs/DialogProgrammerColour.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ControlArgument.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace
{
// F1 a dimmer, F2 a four-cell LED bar (its cells of another class than the
// bar), F3 an RGB PAR, F4 a dimmer; the wizard opened by the manager's
// "Wizard" button.
struct SWizard : SCueView<CAreaViewCueListManager>
{
    // The selection is cleared once the patch has settled, so each test starts from none; the
    // wizard needs one tick after its button's click to appear.
    SWizard()
        : SCueView<CAreaViewCueListManager>({{"Dimmer", "-", "1:1", ""},
                                             {"LED Bar", "12 Channel", "1:10", ""},
                                             {"RGB PAR", "-", "1:30", ""},
                                             {"Dimmer", "-", "1:40", ""}},
                                            {})
    {
        Fixtures().Clear();
        EXPECT_TRUE(Settle());
        Click(view->GetWizardButton());
        ui.Ticks(1);
    }
    // Null when no generator is open or the open one is not a cue list generator.
    CDialogCueListGenerator* Wizard() { return dynamic_cast<CDialogCueListGenerator*>(view->GetGenerator()); }
    CPrxSelectionFixture& Fixtures() { return *Proxy().GetSelectionFixture(); }
    CPrxFixtureManager& Patch() { return *Proxy().GetFixtureManager(); }
    CPrxOptions& Options() { return *Proxy().GetOptions(); }
    CPrxFixtureSub* Fixture(uint32_t index) { return Patch().GetFixture(index); }
    // Cell n (from 0) of the LED bar.
    CPrxFixtureSub* BarCell(uint32_t n) { return Patch().GetSubByTotalIndex(n); }
    void Select(const std::vector<CPrxFixtureSub*>& items)
    {
        Fixtures().SelectList(items);
        EXPECT_TRUE(Settle());
    }
    // Asserting that the button is visible and enabled makes a test fail at the press itself
    // rather than at a later check of the page.
    void Press(CViewButton* button)
    {
        ASSERT_TRUE(button->IsVisible());
        ASSERT_TRUE(button->IsEnabled());
        Click(button);
        EXPECT_TRUE(Settle());
    }
    std::vector<std::string> Members()
    {
        std::vector<std::string> labels;
        for (CPrxFixtureSub* member : Wizard()->GetMembers())
        {
            labels.push_back(member->GetLabel());
        }
        return labels;
    }
    std::vector<std::string> Attributes()
    {
        std::vector<std::string> names;
        for (uint32_t kind : Wizard()->GetAttributeList())
        {
            names.push_back(GetUnitTypeName(static_cast<UnitType>(kind)));
        }
        return names;
    }
    // Asks the wizard's cell callback for column 0 of a row instead of reading pixels; the colour
    // and icons it fills are thrown away, and highlight, when given, receives whether the row is
    // drawn lit.
    std::string Text(CGrid* grid, uint32_t row, bool* highlight = nullptr)
    {
        std::string text;
        CRgba colour;
        bool lit = false;
        std::vector<CKelmarImage> icons;
        CDialogCueListGenerator::GetCell(Wizard(), grid, 0, row, text, colour, lit, icons);
        if (highlight)
        {
            *highlight = lit;
        }
        return text;
    }
    void ClickRow(CGrid* grid, uint32_t row)
    {
        const CPoint point = Cell(grid, 0, row);
        ui.Click(point.x, point.y);
        // 700 ms pass after each row click before the settle, so two clicks made one after the
        // other arrive apart in time.
        ui.AdvanceMs(700);
        EXPECT_TRUE(Settle());
    }
    // From the start page through "Chase" with the members given by the
    // fixture selection, then "Next".
    void ToParameters(const std::vector<CPrxFixtureSub*>& members)
    {
        Select(members);
        Press(Wizard()->GetChaseButton());
        Press(Wizard()->GetNextButton());
        // Asserts the page, so a test that relies on it stops here when Next did not open the
        // chase parameters.
        ASSERT_EQ(gpChaseParameters, Wizard()->GetPage());
    }
};
} // namespace

TEST(DialogCueListGenerator, OpensOnTheStartPageAndEscapeThereClosesWithoutSending)
{
    SWizard wizard;
    CDialogCueListGenerator* dialog = wizard.Wizard();
    ASSERT_NE(nullptr, dialog);
    // It covers the whole manager view.
    EXPECT_EQ(wizard.view->GetLocalRect(), dialog->GetRect());
    EXPECT_EQ(gpStart, dialog->GetPage());
    EXPECT_EQ("WIZARD", dialog->GetCaptionBar()->GetCaption());
    // On the start page the back button reads Cancel and can be pressed, while Next waits until
    // Chase or Test Sequence is chosen.
    EXPECT_EQ("Cancel", dialog->GetPreviousButton()->GetText());
    EXPECT_TRUE(dialog->GetPreviousButton()->IsEnabled());
    EXPECT_EQ("Next", dialog->GetNextButton()->GetText());
    EXPECT_FALSE(dialog->GetNextButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetChaseButton()->IsVisible());
    EXPECT_EQ("Test Sequence", dialog->GetTestButton()->GetText());
    EXPECT_FALSE(dialog->GetMembersGrid()->IsVisible());
    EXPECT_FALSE(dialog->GetHighValue()->IsVisible());
    // A selection made while the wizard is open survives Escape: the wizard closes, sends no cue
    // list and leaves the selection as it was.
    wizard.Select({wizard.BarCell(2)});
    wizard.ui.Key(SDLK_ESCAPE);
    wizard.ui.Ticks(1);
    EXPECT_EQ(nullptr, wizard.view->GetGenerator());
    ASSERT_TRUE(wizard.Settle());
    EXPECT_EQ(0u, wizard.Lists().GetCountCueList());
    ASSERT_EQ(1u, wizard.Fixtures().GetCount());
    EXPECT_EQ(wizard.BarCell(2), wizard.Fixtures().GetFixtureSub(0));
}

TEST(DialogCueListGenerator, MembersComeFromTheSelectionTheClassButtonAndLeaveByRemove)
{
    SWizard wizard;
    CDialogCueListGenerator* dialog = wizard.Wizard();
    // "Chase" over an empty selection: no members, no way on.
    wizard.Press(dialog->GetChaseButton());
    EXPECT_EQ(gpChaseFixtures, dialog->GetPage());
    EXPECT_TRUE(wizard.Members().empty());
    EXPECT_FALSE(dialog->GetNextButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetSelectionButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetRemoveButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetSubsGrid()->IsVisible());
    EXPECT_EQ("MEMBERS", dialog->GetMembersGrid()->GetColumnTitle(0));
    EXPECT_EQ("FIXTURES", dialog->GetFixturesGrid()->GetColumnTitle(0));
    EXPECT_EQ("SUBS", dialog->GetSubsGrid()->GetColumnTitle(0));
    // The selection ">>" twice adds nothing the second time.
    wizard.Select({wizard.Fixture(3), wizard.Fixture(0)});
    wizard.Press(dialog->GetSelectionButton());
    wizard.Press(dialog->GetSelectionButton());
    // Members keep the order of the selection list, F4 before F1, not the order of the patch.
    EXPECT_EQ(std::vector<std::string>({"F4", "F1"}), wizard.Members());
    EXPECT_TRUE(dialog->GetNextButton()->IsEnabled());
    // A pixel cell brings the cells of its class, not the whole bars.
    wizard.Select({wizard.BarCell(1)});
    wizard.Press(dialog->GetClassButton());
    // New members are appended after the existing ones: the four cells of the bar follow F4 and
    // F1.
    EXPECT_EQ(std::vector<std::string>({"F4", "F1", "F2 - [01]", "F2 - [02]", "F2 - [03]", "F2 - [04]"}),
              wizard.Members());
    // A dimmer brings every dimmer that is not a member yet: none.
    wizard.Select({wizard.Fixture(0)});
    wizard.Press(dialog->GetClassButton());
    EXPECT_EQ(6u, wizard.Members().size());
    // Two picked members go with a short press of "Remove".
    wizard.ClickRow(dialog->GetMembersGrid(), 1);
    // Ctrl held over the second click adds row 3 to the picks instead of replacing row 1.
    wizard.ui.KeyDown(SDLK_LCTRL, KMOD_LCTRL);
    wizard.ClickRow(dialog->GetMembersGrid(), 3);
    wizard.ui.KeyUp(SDLK_LCTRL, KMOD_NONE);
    bool highlight = false;
    // Row 3 is F2 - [02] and is drawn lit; with row 1, F1, the two picks are what the short press
    // of Remove takes away before it clears the picks.
    EXPECT_EQ("F2 - [02]", wizard.Text(dialog->GetMembersGrid(), 3, &highlight));
    EXPECT_TRUE(highlight);
    EXPECT_EQ(2u, dialog->GetMemberPicks().GetCount());
    wizard.Press(dialog->GetRemoveButton());
    EXPECT_EQ(std::vector<std::string>({"F4", "F2 - [01]", "F2 - [03]", "F2 - [04]"}), wizard.Members());
    EXPECT_EQ(0u, dialog->GetMemberPicks().GetCount());
    // Held for a second, "Remove" empties the list.
    const CPoint remove = SWizard::Centre(dialog->GetRemoveButton());
    wizard.ui.MouseDown(remove.x, remove.y);
    wizard.ui.Seconds(1.2f);
    wizard.ui.MouseUp(remove.x, remove.y);
    wizard.ui.Ticks(1);
    EXPECT_TRUE(wizard.Members().empty());
    EXPECT_FALSE(dialog->GetNextButton()->IsEnabled());
    // "Previous" goes back to the start; "Test Sequence" keeps the members
    // and drops the cells from the fixture selection.
    wizard.Select({wizard.Fixture(0), wizard.BarCell(0)});
    wizard.Press(dialog->GetSelectionButton());
    wizard.Press(dialog->GetPreviousButton());
    EXPECT_EQ(gpStart, dialog->GetPage());
    wizard.Press(dialog->GetTestButton());
    EXPECT_EQ(gpTestFixtures, dialog->GetPage());
    EXPECT_FALSE(dialog->GetSubsGrid()->IsVisible());
    EXPECT_EQ("Finish", dialog->GetNextButton()->GetText());
    // Test Sequence keeps both members, F1 and the bar's first cell, while the fixture selection
    // is left with F1 alone.
    EXPECT_EQ(std::vector<std::string>({"F1", "F2 - [01]"}), wizard.Members());
    ASSERT_EQ(1u, wizard.Fixtures().GetCount());
    EXPECT_EQ(wizard.Fixture(0), wizard.Fixtures().GetFixtureSub(0));
}

TEST(DialogCueListGenerator, TheParametersOfferWhatEveryMemberTakes)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> fixtures;
        std::vector<std::string> attributes;
    };
    // Only attributes every member takes are offered: both dimmers give the dimmer pair, the PAR
    // its colour pair, and the mixed pair nothing.
    const Case cases[] = {
        {"dimmers", {0, 3}, {"Dimmer", "Intensity FX"}},
        {"an RGB PAR", {2}, {"Colour RGB", "Colour Mix FX"}},
        // Nothing in common: nothing offered, and no way to finish.
        {"a dimmer and an RGB PAR", {0, 2}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SWizard wizard;
        std::vector<CPrxFixtureSub*> members;
        for (uint32_t index : c.fixtures)
        {
            members.push_back(wizard.Fixture(index));
        }
        wizard.ToParameters(members);
        EXPECT_EQ(c.attributes, wizard.Attributes());
        CDialogCueListGenerator* dialog = wizard.Wizard();
        EXPECT_TRUE(dialog->GetAttributesGrid()->IsVisible());
        EXPECT_TRUE(dialog->GetHighValue()->IsVisible());
        EXPECT_FALSE(dialog->GetMembersGrid()->IsVisible());
        EXPECT_EQ("HIGH VALUE", dialog->GetHighValue()->GetCaption());
        EXPECT_EQ("ORDER", dialog->GetOrderGrid()->GetColumnTitle(0));
        // The order grid holds five rows whatever the members; row 2 reads Zigzag.
        ASSERT_EQ(5u, dialog->GetOrderGrid()->GetRowCount());
        EXPECT_EQ("Zigzag", wizard.Text(dialog->GetOrderGrid(), 2));
        if (c.attributes.empty())
        {
            // With nothing offered the stored attribute is reset to none, and clicks on order row
            // 0 and on the empty attribute grid still leave Finish disabled.
            EXPECT_EQ(CDialogCueListGenerator::kNoAttribute, wizard.Options().GetGeneratorAttribute());
            wizard.ClickRow(dialog->GetOrderGrid(), 0);
            wizard.ClickRow(dialog->GetAttributesGrid(), 0);
            EXPECT_FALSE(dialog->GetNextButton()->IsEnabled());
        }
    }
}

TEST(DialogCueListGenerator, FinishWaitsForAnAttributeAndAnOrderAndKeepsThemInTheSettings)
{
    SWizard wizard;
    // An attribute the dimmers do not take: the list drops it and Finish waits.
    wizard.Options().SetGeneratorAttribute(utColourRgb);
    ASSERT_TRUE(wizard.Settle());
    wizard.ToParameters({wizard.Fixture(0), wizard.Fixture(3)});
    CDialogCueListGenerator* dialog = wizard.Wizard();
    // Reaching the page with the dimmers resets the stored Colour RGB to none, as neither dimmer
    // takes it.
    EXPECT_EQ(CDialogCueListGenerator::kNoAttribute, wizard.Options().GetGeneratorAttribute());
    EXPECT_FALSE(dialog->GetNextButton()->IsEnabled());
    EXPECT_EQ("Finish", dialog->GetNextButton()->GetText());
    // Row 0 of the dimmers' list is Dimmer; clicking it stores the attribute in the options and
    // lights the row, but Finish still waits for an order.
    wizard.ClickRow(dialog->GetAttributesGrid(), 0);
    EXPECT_EQ(static_cast<uint32_t>(utDimmer), wizard.Options().GetGeneratorAttribute());
    bool highlight = false;
    EXPECT_EQ("Dimmer", wizard.Text(dialog->GetAttributesGrid(), 0, &highlight));
    EXPECT_TRUE(highlight);
    // A row below the orders stands for none.
    wizard.ClickRow(dialog->GetOrderGrid(), 7);
    EXPECT_EQ(CDialogCueListGenerator::kNoOrder, wizard.Options().GetGeneratorOrder());
    EXPECT_FALSE(dialog->GetNextButton()->IsEnabled());
    wizard.ClickRow(dialog->GetOrderGrid(), 1);
    // Row 1 of the order grid is the reversed order; with both an attribute and an order stored,
    // Finish is enabled.
    EXPECT_EQ(static_cast<uint32_t>(goReversed), wizard.Options().GetGeneratorOrder());
    EXPECT_TRUE(dialog->GetNextButton()->IsEnabled());
    // The engine's values for the dimmer are shown, and a move of the high
    // value's fader is stored.
    EXPECT_EQ(vtFloat, dialog->GetHighValue()->GetValue().GetType());
    EXPECT_EQ(wizard.Options().GetGeneratorValue(false), dialog->GetHighValue()->GetValue());
    dialog->GetHighValue()->GetFader()->SetValue(0.5f);
    // Setting the fader alone sends no notification; OnChildChanged is called by hand, as a move
    // of the fader would, and the settle carries the value into the options.
    dialog->GetHighValue()->OnChildChanged(dialog->GetHighValue()->GetFader());
    ASSERT_TRUE(wizard.Settle());
    EXPECT_FLOAT_EQ(0.5f, wizard.Options().GetGeneratorValue(false).GetFloat());
    // "Previous" goes back with the members as they were.
    wizard.Press(dialog->GetPreviousButton());
    EXPECT_EQ(gpChaseFixtures, dialog->GetPage());
    // Members come back in the order given to ToParameters, F1 then F4.
    EXPECT_EQ(std::vector<std::string>({"F1", "F4"}), wizard.Members());
}

TEST(DialogCueListGenerator, FinishingAChaseSelectsTheMembersThenGenerates)
{
    SWizard wizard;
    // Attribute and order are seeded in the options, so Finish is enabled as soon as the
    // parameters page opens.
    wizard.Options().SetGeneratorAttribute(utDimmer);
    wizard.Options().SetGeneratorOrder(goForward);
    ASSERT_TRUE(wizard.Settle());
    wizard.ToParameters({wizard.Fixture(3), wizard.Fixture(0)});
    // Something else selected meanwhile: the members count, not the selection.
    wizard.Select({wizard.Fixture(2)});
    ASSERT_TRUE(wizard.Wizard()->GetNextButton()->IsEnabled());
    // Return on the parameters page finishes; the wizard is gone after one tick, before anything
    // has settled.
    wizard.ui.Key(SDLK_RETURN);
    wizard.ui.Ticks(1);
    EXPECT_EQ(nullptr, wizard.view->GetGenerator());
    ASSERT_TRUE(wizard.Settle());
    // After finishing, the selection is the members in their order, F4 then F1, and one chase list
    // is sent with two cues over two targets for the two members.
    ASSERT_EQ(2u, wizard.Fixtures().GetCount());
    EXPECT_EQ(wizard.Fixture(3), wizard.Fixtures().GetFixtureSub(0));
    EXPECT_EQ(wizard.Fixture(0), wizard.Fixtures().GetFixtureSub(1));
    ASSERT_EQ(1u, wizard.Lists().GetCountCueList());
    CPrxCueList* chase = wizard.List(0);
    // The label only has to begin with Chase; any suffix is allowed.
    EXPECT_EQ(0u, chase->GetLabel().find("Chase"));
    EXPECT_TRUE(chase->GetChase());
    EXPECT_EQ(2u, chase->GetCountCue());
    EXPECT_EQ(2u, chase->GetCountTarget());
}

TEST(DialogCueListGenerator, FinishingATestSequenceGeneratesOverTheMembers)
{
    SWizard wizard;
    wizard.Select({wizard.Fixture(0), wizard.Fixture(2)});
    wizard.Press(wizard.Wizard()->GetTestButton());
    // The selection button adds both fixtures as members; on the test page Next reads Finish, so
    // one press sends the list.
    wizard.Press(wizard.Wizard()->GetSelectionButton());
    wizard.Press(wizard.Wizard()->GetNextButton());
    wizard.ui.Ticks(1);
    EXPECT_EQ(nullptr, wizard.view->GetGenerator());
    ASSERT_TRUE(wizard.Settle());
    ASSERT_EQ(1u, wizard.Lists().GetCountCueList());
    // The test sequence's list has one target per member: two here, for F1 and F3.
    EXPECT_EQ(2u, wizard.List(0)->GetCountTarget());
}

TEST(DialogCueListGenerator, HidingTheManagerThrowsAnOpenWizardAway)
{
    SWizard wizard;
    wizard.Select({wizard.Fixture(0)});
    wizard.Press(wizard.Wizard()->GetChaseButton());
    ASSERT_EQ(1u, wizard.Members().size());
    // Hiding the view discards the wizard at once, modal child included, and sends nothing; the
    // capture after showing the view again draws it without the wizard.
    wizard.view->SetVisible(false);
    EXPECT_EQ(nullptr, wizard.view->GetGenerator());
    EXPECT_EQ(nullptr, wizard.view->GetModalChild());
    wizard.ui.Ticks(2);
    wizard.view->SetVisible(true);
    wizard.ui.Capture();
    ASSERT_TRUE(wizard.Settle());
    EXPECT_EQ(0u, wizard.Lists().GetCountCueList());
    // Opened again, it starts afresh on the start page.
    wizard.Click(wizard.view->GetWizardButton());
    wizard.ui.Ticks(1);
    ASSERT_NE(nullptr, wizard.Wizard());
    EXPECT_EQ(gpStart, wizard.Wizard()->GetPage());
    EXPECT_TRUE(wizard.Wizard()->GetMembers().empty());
}

TEST(DialogCueListGenerator, AMemberWhoseFixtureIsDeletedLeavesTheList)
{
    SWizard wizard;
    wizard.Select({wizard.Fixture(0), wizard.Fixture(3)});
    wizard.Press(wizard.Wizard()->GetChaseButton());
    wizard.ClickRow(wizard.Wizard()->GetMembersGrid(), 1);
    ASSERT_EQ(1u, wizard.Wizard()->GetMemberPicks().GetCount());
    // The last fixture's mirror goes with it.
    wizard.Patch().RemoveFixtures({wizard.Fixture(3)});
    ASSERT_TRUE(wizard.Settle());
    // Three fixtures remain; F4 was row 1 and the only pick, so its member row and the picks go
    // together.
    ASSERT_EQ(3u, wizard.Patch().GetCountFixture());
    EXPECT_EQ(std::vector<std::string>({"F1"}), wizard.Members());
    EXPECT_EQ(0u, wizard.Wizard()->GetMemberPicks().GetCount());
    // Drawn and worked after the loss.
    wizard.ui.Capture();
    // Next on the chase members page opens the parameters, which for F1 alone offer the dimmer
    // pair.
    wizard.Press(wizard.Wizard()->GetNextButton());
    EXPECT_EQ(std::vector<std::string>({"Dimmer", "Intensity FX"}), wizard.Attributes());
}

TEST(DialogCueListGenerator, AColourValueIsChosenInTheColourPicker)
{
    SWizard wizard;
    wizard.ToParameters({wizard.Fixture(2)});
    CDialogCueListGenerator* dialog = wizard.Wizard();
    // Row 0 for the PAR is Colour RGB, which makes the stored low value a colour and gives the low
    // value control a change button.
    wizard.ClickRow(dialog->GetAttributesGrid(), 0);
    ASSERT_EQ(static_cast<uint32_t>(utColourRgb), wizard.Options().GetGeneratorAttribute());
    ASSERT_EQ(vtColour, wizard.Options().GetGeneratorValue(true).GetType());
    CControlArgument* low = dialog->GetLowValue();
    ASSERT_NE(nullptr, low->GetChangeButton());
    // Notifying the control of its change button, as a press would, opens the colour picker as the
    // wizard's modal child, at least 10 pixels shorter than the wizard and starting from the
    // stored colour.
    low->OnChildChanged(low->GetChangeButton());
    CDialogProgrammerColour* colours = dialog->GetColourDialog();
    ASSERT_NE(nullptr, colours);
    EXPECT_EQ(colours, dialog->GetModalChild());
    EXPECT_LE(colours->GetHeight(), dialog->GetHeight() - 10);
    EXPECT_EQ(wizard.Options().GetGeneratorValue(true).GetColourAt(0), colours->GetColour());
    const CColour16 chosen(CRgba(0, 255, 0, 255));
    colours->SetColour(chosen);
    // Result 1 accepts the picker; on the next tick it closes, and after the settle the chosen
    // colour is in both the options and the low value control.
    colours->SetResult(1);
    wizard.ui.Ticks(1);
    EXPECT_EQ(nullptr, dialog->GetColourDialog());
    ASSERT_TRUE(wizard.Settle());
    EXPECT_EQ(chosen, wizard.Options().GetGeneratorValue(true).GetColourAt(0));
    EXPECT_EQ(chosen, low->GetValue().GetColourAt(0));
}

TEST(DialogCueListGenerator, KeysWorkTheButtonsOfThePageAndArrowsStepFixturesInTheirGrid)
{
    SWizard wizard;
    CDialogCueListGenerator* dialog = wizard.Wizard();
    // On the start page Insert and Delete find no button and change nothing.
    wizard.Select({wizard.Fixture(0)});
    wizard.ui.Key(SDLK_INSERT);
    wizard.ui.Key(SDLK_DELETE);
    EXPECT_TRUE(dialog->GetMembers().empty());
    EXPECT_EQ(gpStart, dialog->GetPage());
    wizard.Press(dialog->GetTestButton());
    // Insert adds the selection; Down in the fixture grid selects the next
    // fixture and Insert adds it too.
    wizard.ui.Key(SDLK_INSERT);
    wizard.ClickRow(dialog->GetFixturesGrid(), 0);
    // The row click gives the fixture grid the focus, which the arrow keys need to step the
    // fixture selection.
    ASSERT_EQ(dialog->GetFixturesGrid(), dialog->GetFocusedChild());
    wizard.ui.Key(SDLK_DOWN);
    ASSERT_TRUE(wizard.Settle());
    EXPECT_EQ(wizard.Fixture(1), wizard.Fixtures().GetFixtureSub(0));
    wizard.ui.Key(SDLK_INSERT);
    wizard.ui.Key(SDLK_UP);
    // From F2 two Up presses go to F1 and then wrap to F4, the last fixture, while the members
    // stay F1 and F2.
    wizard.ui.Key(SDLK_UP);
    ASSERT_TRUE(wizard.Settle());
    EXPECT_EQ(wizard.Fixture(3), wizard.Fixtures().GetFixtureSub(0));
    EXPECT_EQ(std::vector<std::string>({"F1", "F2"}), wizard.Members());
    // Delete removes the picked member.
    wizard.ClickRow(dialog->GetMembersGrid(), 0);
    // The row click picks F1, and Delete removes it, leaving F2.
    wizard.ui.Key(SDLK_DELETE);
    EXPECT_EQ(std::vector<std::string>({"F2"}), wizard.Members());
    // Every key stays with the wizard.
    const size_t before = wizard.ui.applicationKeysDown.size();
    wizard.ui.Key(SDLK_a);
    EXPECT_EQ(before, wizard.ui.applicationKeysDown.size());
    // Escape steps back, Return finishes the test sequence.
    wizard.ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(gpStart, dialog->GetPage());
    wizard.Press(dialog->GetTestButton());
    // Return on the test page finishes at once, since Next there reads Finish; one cue list is
    // sent over the member F2.
    wizard.ui.Key(SDLK_RETURN);
    wizard.ui.Ticks(1);
    EXPECT_EQ(nullptr, wizard.view->GetGenerator());
    ASSERT_TRUE(wizard.Settle());
    EXPECT_EQ(1u, wizard.Lists().GetCountCueList());
}
