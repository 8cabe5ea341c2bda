// The left menu's Undo stays reachable beside the cue-list and stack-list
// views: undoing the creation of what a view shows destroys it under the
// view. Each view and preview then shows no object, offers nothing and
// survives ticks, a repaint, keys and commands.

#include "support/CueViewSupport.h"
#include "support/MainScreenSupport.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaMenuLeft.h"
#include "ui/main/AreaTavrik.h"
#include "ui/views/PreviewCuelist.h"
#include "ui/views/PreviewGroup.h"
#include "ui/views/PreviewStacklist.h"
#include "ui/views/ViewCue.h"
#include "ui/views/ViewCueList.h"
#include "ui/views/ViewStack.h"
#include "ui/views/ViewStackList.h"
#include "ui/widgets/AreaImage.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/GridAttribute.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The main screen over the stepped engine on a show of one dimmer F1, the
// cue list "Wash" (one cue on F1) and the stack list "Show" (one stack
// starting Wash); the view under test stands beside the left menu.
struct SUndoScreen
{
    // Members initialise in declaration order, so folder comes before show and show before ui. The
    // show text is written into the folder, and that path is the engine the harness starts on.
    SUndoScreen()
        : show(folder.Write("show.xml", CueShowText(Dimmers(1), {{"Wash", true, "00-00-00-00", {"F1"}, 1}},
                                                    {{"Show", false, {{"Wash"}}}}))),
          ui(CUiHarness::Setup().WithEngine(show))
    {
        // The root is installed before Start, so the started screen carries the display and left
        // menu that PressUndo reaches through.
        root = new CAreaTavrik(nullptr, ui.Proxy());
        ui.SetRoot(root);
        EXPECT_TRUE(ui.Start());
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
        // constructor; a failure is recorded and the row goes on.
        EXPECT_TRUE(Settle());
    }
    ::testing::AssertionResult Settle() { return ui.Bench().Settle(400); }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    CPrxCueListManager& Lists() { return *Proxy().GetCueListManager(); }
    CPrxStackListManager& StackLists() { return *Proxy().GetStackListManager(); }
    // A view of the root, shown (views observe only while shown) clear of
    // the left menu.
    template <class T> T* Add()
    {
        T* view = new T(root, ui.Proxy());
        root->AddChild(view);
        view->SetRect(SkinPictures::Box(300, 100, 700, 500));
        // Turning the view off and then on passes it through the hidden-to-shown change even when
        // it starts visible, so its observing begins here.
        view->SetVisible(false);
        view->SetVisible(true);
        return view;
    }
    // Presses the left menu's Undo once, as the operator does.
    ::testing::AssertionResult PressUndo()
    {
        // An invisible lit picture means Undo is not offered. The press is then reported as a
        // failure rather than clicking a dead spot, so a step count that runs past the undo stack
        // shows up.
        CAreaImage* undo = root->GetDisplay()->GetMenuLeft()->GetLitImage(4);
        if (!undo->IsVisible())
        {
            return ::testing::AssertionFailure() << "Undo is not lit";
        }
        const CPoint point = SMainScreen::Centre(undo);
        ui.MouseDown(point.x, point.y);
        ui.MouseUp(point.x, point.y);
        // Settling after the press lets the undo reach the engine and its effect come back to the
        // mirror before the caller inspects the view.
        return Settle();
    }

    // Destroyed last of the members, so show.xml outlives the harness running on it.
    CTempFolder folder;
    boost::filesystem::path show;
    CUiHarness ui;
    CAreaTavrik* root = nullptr;
};

// A new cue list "New" over F1 with one cue, selected for the editors.
CPrxCueList* NewCueList(SUndoScreen& screen)
{
    // The new list is looked up by label only after settling, once it has reached the mirror.
    screen.Lists().AddCueList("New");
    EXPECT_TRUE(screen.Settle());
    CPrxCueList* list = screen.Lists().FindCueList("New");
    EXPECT_NE(nullptr, list);
    // The target and the cue are separate creations; the test counts whatever undo steps they add,
    // not a fixed number.
    list->AddTarget("F1");
    list->AddCue(false);
    EXPECT_TRUE(screen.Settle());
    return list;
}

// A new stack list "New" with one stack.
CPrxStackList* NewStackList(SUndoScreen& screen)
{
    screen.StackLists().AddStackList("New");
    EXPECT_TRUE(screen.Settle());
    // The test takes the manager's last list as the one just added.
    CPrxStackList* list = screen.StackLists().GetStackList(screen.StackLists().GetCountStackList() - 1);
    EXPECT_NE(nullptr, list);
    list->AddStack(false);
    EXPECT_TRUE(screen.Settle());
    return list;
}

// A new stack at the end of "Show", selected for the stack editor.
CPrxStack* NewStack(SUndoScreen& screen, CPrxStackList* list)
{
    // The new stack's index is the old count: "Show" holds one stack, so the added one is stack 1.
    const uint32_t count = list->GetCountStack();
    list->AddStack(false);
    EXPECT_TRUE(screen.Settle());
    EXPECT_EQ(count + 1, list->GetCountStack());
    return list->GetStack(count);
}

// Buttons carry no name here, so failures are numbered by their position in the list; an empty
// list checks nothing.
void ExpectDisabled(const std::string& row, std::initializer_list<const CArea*> buttons)
{
    int n = 0;
    for (const CArea* button : buttons)
    {
        EXPECT_FALSE(button->IsEnabled()) << row << ": button " << n;
        ++n;
    }
}

// One case of the table. Its check is null where the shared cue or stack check applies, chosen by
// the row's name.
struct SUndoRow
{
    // Used in failure messages and, through its prefix, to pick the fallback check.
    const char* name;
    // Creates what the view shows (every creation one undo step), then the
    // view on it; returns the view.
    std::function<CArea*(SUndoScreen&)> open;
    // The view after the creation's undo.
    std::function<void(const std::string&, CArea*)> check;
};
} // namespace

TEST(CueViewsUndo, UndoingTheCreationOfTheShownObjectLeavesEachViewEmptyAndAlive)
{
    // Each row runs on a fresh screen in the loop below.
    const std::vector<SUndoRow> rows = {
        {"cue list editor: its list",
         [](SUndoScreen& screen) -> CArea*
         {
             CPrxCueList* list = NewCueList(screen);
             screen.Proxy().GetSelectionCueList()->Select(list);
             CViewCueList* view = screen.Add<CViewCueList>();
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(list, view->GetCueList());
             // One row, for the single cue NewCueList adds.
             EXPECT_EQ(1u, view->GetCueGrid()->GetRowCount());
             return view;
         },
         [](const std::string& row, CArea* area)
         {
             CViewCueList* view = static_cast<CViewCueList*>(area);
             EXPECT_EQ(nullptr, view->GetCueList()) << row;
             // With no list the caption falls back to "UNKNOWN".
             EXPECT_EQ("UNKNOWN", view->GetCaptionBar()->GetCaption()) << row;
             EXPECT_EQ(0u, view->GetCueGrid()->GetRowCount()) << row;
             EXPECT_EQ(0u, view->GetTargetGrid()->GetRowCount()) << row;
             ExpectDisabled(row, {view->GetAddButton(), view->GetRemoveButton(), view->GetEditButton(),
                                  view->GetChangeButton(), view->GetUpButton(), view->GetDownButton()});
         }},
        {"cue editor: its cue",
         [](SUndoScreen& screen) -> CArea*
         {
             // The cue is added to the show's own list, so undoing it removes only the shown cue
             // while "Wash" stays.
             CPrxCueList* wash = screen.Lists().FindCueList("Wash");
             wash->AddCue(false);
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(2u, wash->GetCountCue());
             // Cue 1 is the one just added; cue 0 is the show's own.
             screen.Proxy().GetSelectionCue()->Select(wash->GetCue(1));
             CViewCue* view = screen.Add<CViewCue>();
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(wash->GetCue(1), view->GetCue());
             return view;
         },
         nullptr},
        {"cue editor: its list",
         [](SUndoScreen& screen) -> CArea*
         {
             CPrxCueList* list = NewCueList(screen);
             // Here the whole list goes with the undo, and the cue with it.
             screen.Proxy().GetSelectionCue()->Select(list->GetCue(0));
             CViewCue* view = screen.Add<CViewCue>();
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(list->GetCue(0), view->GetCue());
             EXPECT_EQ(1u, view->GetGrid()->GetRowCount());
             return view;
         },
         nullptr},
        {"stack list editor: its list",
         [](SUndoScreen& screen) -> CArea*
         {
             CPrxStackList* list = NewStackList(screen);
             screen.Proxy().GetSelectionStackList()->Select(list);
             CViewStackList* view = screen.Add<CViewStackList>();
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(list, view->GetStackList());
             EXPECT_EQ(1u, view->GetGrid()->GetRowCount());
             return view;
         },
         [](const std::string& row, CArea* area)
         {
             CViewStackList* view = static_cast<CViewStackList*>(area);
             EXPECT_EQ(nullptr, view->GetStackList()) << row;
             EXPECT_EQ("UNKNOWN", view->GetCaptionBar()->GetCaption()) << row;
             EXPECT_EQ(0u, view->GetGrid()->GetRowCount()) << row;
             ExpectDisabled(row, {view->GetAddButton(), view->GetRemoveButton(), view->GetEditButton(),
                                  view->GetChangeButton(), view->GetUpButton(), view->GetDownButton()});
         }},
        {"stack editor: its stack",
         [](SUndoScreen& screen) -> CArea*
         {
             // Stack list 0 is taken as the show's "Show".
             CPrxStack* stack = NewStack(screen, screen.StackLists().GetStackList(0));
             screen.Proxy().GetSelectionStack()->Select(stack);
             CViewStack* view = screen.Add<CViewStack>();
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(stack, view->GetStack());
             return view;
         },
         nullptr},
        {"stack editor: its list",
         [](SUndoScreen& screen) -> CArea*
         {
             CPrxStackList* list = NewStackList(screen);
             screen.Proxy().GetSelectionStack()->Select(list->GetStack(0));
             CViewStack* view = screen.Add<CViewStack>();
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(list->GetStack(0), view->GetStack());
             return view;
         },
         nullptr},
        {"cue list preview: its list",
         [](SUndoScreen& screen) -> CArea*
         {
             CPrxCueList* list = NewCueList(screen);
             CPreviewCuelist* view = screen.Add<CPreviewCuelist>();
             // The preview gets its list directly, not through a selection.
             view->SetCueList(list);
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(1u, view->GetGrid()->GetRowCount());
             return view;
         },
         [](const std::string& row, CArea* area)
         {
             CPreviewCuelist* view = static_cast<CPreviewCuelist*>(area);
             EXPECT_EQ(nullptr, view->GetCueList()) << row;
             EXPECT_EQ(0u, view->GetGrid()->GetRowCount()) << row;
         }},
        {"group preview: its group",
         [](SUndoScreen& screen) -> CArea*
         {
             CPrxGroupManager* groups = screen.Proxy().GetGroupManager();
             groups->AddGroup("Front");
             EXPECT_TRUE(screen.Settle());
             CPrxGroup* group = groups->GetGroup(groups->GetCountGroup() - 1);
             group->AddMembers({"F1"});
             EXPECT_TRUE(screen.Settle());
             CPreviewGroup* view = screen.Add<CPreviewGroup>();
             view->SetGroup(group);
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(1u, view->GetGrid()->GetRowCount());
             return view;
         },
         [](const std::string& row, CArea* area)
         {
             CPreviewGroup* view = static_cast<CPreviewGroup*>(area);
             EXPECT_EQ(nullptr, view->GetGroup()) << row;
             EXPECT_EQ(0u, view->GetGrid()->GetRowCount()) << row;
         }},
        {"stack list preview: its list",
         [](SUndoScreen& screen) -> CArea*
         {
             CPrxStackList* list = NewStackList(screen);
             CPreviewStacklist* view = screen.Add<CPreviewStacklist>();
             view->SetStackList(list);
             EXPECT_TRUE(screen.Settle());
             EXPECT_EQ(1u, view->GetGrid()->GetRowCount());
             return view;
         },
         [](const std::string& row, CArea* area)
         {
             CPreviewStacklist* view = static_cast<CPreviewStacklist*>(area);
             EXPECT_EQ(nullptr, view->GetStackList()) << row;
             EXPECT_EQ(0u, view->GetGrid()->GetRowCount()) << row;
         }},
    };
    // Shared by both "cue editor" rows. With no cue, even the first column title is blank.
    const auto checkCue = [](const std::string& row, CArea* area)
    {
        CViewCue* view = static_cast<CViewCue*>(area);
        EXPECT_EQ(nullptr, view->GetCue()) << row;
        EXPECT_EQ(0u, view->GetGrid()->GetRowCount()) << row;
        EXPECT_EQ("", view->GetGrid()->GetColumnTitle(0)) << row;
        ExpectDisabled(row, {view->GetInsertButton(), view->GetDeleteButton(), view->GetChangeButton()});
    };
    // Shared by both "stack editor" rows.
    const auto checkStack = [](const std::string& row, CArea* area)
    {
        CViewStack* view = static_cast<CViewStack*>(area);
        EXPECT_EQ(nullptr, view->GetStack()) << row;
        // Without a stack the caption names none.
        EXPECT_EQ("EDIT STACK ", view->GetCaptionBar()->GetCaption()) << row;
        EXPECT_EQ(0u, view->GetGrid()->GetRowCount()) << row;
        ExpectDisabled(row, {view->GetAddButton(), view->GetRemoveButton(), view->GetLeftButton(),
                             view->GetRightButton()});
    };
    for (const SUndoRow& row : rows)
    {
        SUndoScreen screen;
        // The undo count before opening. The difference after it is the number of presses that
        // take the screen back to exactly this mark.
        const size_t mark = screen.Proxy().GetCountUndo();
        CArea* view = row.open(screen);
        ASSERT_NE(nullptr, view) << row.name;
        const size_t steps = screen.Proxy().GetCountUndo() - mark;
        ASSERT_GE(steps, 1u) << row.name;
        // Painting once with the object in place gives the view a frame to lose.
        screen.ui.Capture();
        for (size_t step = 0; step < steps; ++step)
        {
            ASSERT_TRUE(screen.PressUndo()) << row.name << ", step " << step;
        }
        EXPECT_EQ(mark, screen.Proxy().GetCountUndo()) << row.name;
        // Ticks and a repaint, then keys and commands: nothing reaches what
        // is gone.
        screen.ui.Ticks(5);
        screen.ui.Capture();
        // Copied so the prefix can be compared.
        const std::string name = row.name;
        if (row.check)
        {
            row.check(name, view);
        }
        else if (name.compare(0, 10, "cue editor") == 0)
        {
            checkCue(name, view);
        }
        else
        {
            checkStack(name, view);
        }
        // Keys that would insert, delete, move or edit in the view's grid, now with nothing under
        // them.
        for (SDLKey key : {SDLK_INSERT, SDLK_DELETE, SDLK_RIGHT, SDLK_DOWN, SDLK_F2})
        {
            screen.ui.Key(key);
        }
        screen.ui.Command(uePaste);
        screen.ui.Command(ueCopy);
        ASSERT_TRUE(screen.Settle()) << row.name;
        screen.ui.Ticks(2);
        screen.ui.Capture();
        // The show's own list is untouched: the undos stopped at the mark.
        EXPECT_EQ("Wash", screen.Lists().GetCueList(0)->GetLabel()) << row.name;
    }
}
