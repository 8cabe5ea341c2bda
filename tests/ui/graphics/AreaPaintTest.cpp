#include "support/UiHarness.h"

#include "ui/graphics/Area.h"
#include "ui/graphics/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Counts the paint pass's visits and the draws it makes.
class CPaintProbe : public CArea
{
public:
    explicit CPaintProbe(CArea* parent, int width = 40, int height = 40) : CArea(parent, width, height) {}
    void Paint() override
    {
        ++visits;
        CArea::Paint();
    }
    void Draw() override
    {
        ++draws;
        CArea::Draw();
    }
    int visits = 0;
    int draws = 0;
};

CPaintProbe* AddProbe(CArea* parent)
{
    CPaintProbe* probe = new CPaintProbe(parent);
    parent->AddChild(probe);
    return probe;
}

// A panel holding a row of probes, one more probe inside the first and the
// last, and a second panel beside it with a probe of its own.
struct SPaintTree
{
    explicit SPaintTree(CArea& root)
    {
        panel = AddProbe(&root);
        panel->SetWidth(400);
        for (CPaintProbe*& leaf : leaves)
        {
            leaf = AddProbe(panel);
        }
        deep = AddProbe(leaves[2]);
        beside = AddProbe(leaves[0]);
        quiet = AddProbe(&root);
        quietInner = AddProbe(quiet);
    }
    // Paints until clean, then forgets the counts.
    void Clean()
    {
        Screen_Update();
        Screen_Update();
        for (CPaintProbe* probe : {panel, leaves[0], leaves[1], leaves[2], deep, beside, quiet, quietInner})
        {
            probe->visits = 0;
            probe->draws = 0;
        }
    }
    CPaintProbe* panel = nullptr;
    CPaintProbe* leaves[3] = {};
    CPaintProbe* deep = nullptr;
    CPaintProbe* beside = nullptr;
    CPaintProbe* quiet = nullptr;
    CPaintProbe* quietInner = nullptr;
};
} // namespace

// A screen where nothing changed costs the paint pass nothing below the
// root, and a change deep in the tree is drawn with only the way to it
// walked: the other subtrees are passed by.
TEST(AreaPaint, ThePassWalksOnlyTheWayToWhatChanged)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    SPaintTree tree(ui.Root());
    tree.Clean();
    const uint64_t drawsBefore = CArea::GetDrawTotal();
    Screen_Update();
    EXPECT_EQ(0, tree.panel->visits);
    EXPECT_EQ(0, tree.quiet->visits);
    EXPECT_EQ(drawsBefore, CArea::GetDrawTotal());

    tree.deep->Invalidate();
    Screen_Update();
    EXPECT_EQ(1, tree.deep->draws);
    EXPECT_EQ(drawsBefore + 1, CArea::GetDrawTotal());
    EXPECT_EQ(1, tree.panel->visits);
    EXPECT_EQ(1, tree.leaves[2]->visits);
    EXPECT_EQ(0, tree.panel->draws);
    EXPECT_EQ(0, tree.leaves[0]->draws);
    // The clean subtrees beside the way are not entered.
    EXPECT_EQ(0, tree.beside->visits);
    EXPECT_EQ(0, tree.quietInner->visits);
    // Drawn once: the next pass passes it by again.
    Screen_Update();
    EXPECT_EQ(1, tree.deep->draws);
    EXPECT_EQ(1, tree.deep->visits);
}

// Whatever way an area becomes something to draw, the pass finds it.
TEST(AreaPaint, EveryWayOfBecomingDirtyReachesThePass)
{
    struct SCase
    {
        const char* name;
        // Changes the clean tree; returns the probe that must be drawn.
        CPaintProbe* (*change)(SPaintTree& tree);
    };
    const SCase cases[] = {
        {"invalidated deep down", [](SPaintTree& t) { return t.deep->Invalidate(), t.deep; }},
        {"shown again",
         [](SPaintTree& t)
         {
             t.leaves[1]->SetVisible(false);
             Screen_Update();
             t.leaves[1]->draws = 0;
             t.leaves[1]->SetVisible(true);
             return t.leaves[1];
         }},
        {"built apart, then added",
         [](SPaintTree& t)
         {
             CPaintProbe* apart = new CPaintProbe(t.leaves[0]);
             CPaintProbe* inner = new CPaintProbe(apart);
             apart->AddChild(inner);
             t.leaves[0]->AddChild(apart);
             return inner;
         }},
        {"put in place of another",
         [](SPaintTree& t)
         {
             CPaintProbe* replacement = new CPaintProbe(t.panel);
             t.panel->ReplaceChild(1, replacement);
             return replacement;
         }},
        {"invalidated under a dialog, then the dialog closed",
         [](SPaintTree& t)
         {
             CArea* dialog = new CArea(t.panel, 20, 20);
             t.panel->ShowModal(dialog);
             Screen_Update();
             // Hidden by the dialog: waits for it to close.
             t.deep->Invalidate();
             Screen_Update();
             EXPECT_EQ(0, t.deep->draws);
             dialog->SetResult(1);
             CArea* root = t.panel->GetParent();
             root->Tick(0.05f);
             return t.deep;
         }},
    };
    for (const SCase& c : cases)
    {
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        SPaintTree tree(ui.Root());
        tree.Clean();
        CPaintProbe* expected = c.change(tree);
        Screen_Update();
        EXPECT_EQ(1, expected->draws) << c.name;
    }
}
