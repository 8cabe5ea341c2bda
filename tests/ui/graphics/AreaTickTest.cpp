#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Area.h"
#include "ui/widgets/AreaButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Log;

CProbeArea* AddProbe(CArea* parent, const std::string& name)
{
    CProbeArea* probe = new CProbeArea(parent, name, nullptr, 0, 0, 40, 40);
    parent->AddChild(probe);
    return probe;
}

CArea* AddPlain(CArea* parent)
{
    CArea* area = new CArea(parent);
    parent->AddChild(area);
    return area;
}
} // namespace

// Areas that do nothing at the tick drop out after their first one; what
// asks gets every tick wherever it sits, also hidden (as it always did),
// and nothing once it stops asking.
TEST(AreaTick, OnlyTheAreasThatAskGetTheTick)
{
    CUiHarness ui;
    CArea* panel = AddPlain(&ui.Root());
    CArea* inner = AddPlain(panel);
    CProbeArea* deep = AddProbe(inner, "deep");
    CProbeArea* hidden = AddProbe(panel, "hidden");
    hidden->SetVisible(false);
    CProbeArea* top = AddProbe(&ui.Root(), "top");
    // Built with a parent but never added: not in the tree, no tick.
    CProbeArea loose(panel, "loose", nullptr);
    for (int i = 0; i < 8; ++i)
    {
        AddPlain(inner);
    }
    ui.Ticks(1);
    EXPECT_FALSE(ui.Root().WantsTicks());
    EXPECT_FALSE(panel->WantsTicks());
    EXPECT_FALSE(inner->GetChild(1)->WantsTicks());
    EXPECT_EQ(3, ui.Root().GetTickingCount());
    EXPECT_EQ(1, inner->GetTickingCount());
    ui.Ticks(4);
    EXPECT_EQ(5, deep->ticks);
    EXPECT_EQ(5, hidden->ticks);
    EXPECT_EQ(5, top->ticks);
    EXPECT_EQ(0, loose.ticks);
    deep->SetWantsTicks(false);
    EXPECT_EQ(0, inner->GetTickingCount());
    EXPECT_EQ(2, ui.Root().GetTickingCount());
    ui.Ticks(3);
    EXPECT_EQ(5, deep->ticks);
    EXPECT_EQ(8, top->ticks);
    deep->SetWantsTicks(true);
    ui.Ticks(1);
    EXPECT_EQ(6, deep->ticks);
}

// The counts follow every way an area enters and leaves the tree, so that
// no subtree with something to tick is passed by and none is left counted
// after it went.
TEST(AreaTick, TheCountsFollowAddingRemovingReplacingAndDeleting)
{
    CUiHarness ui;
    CArea& root = ui.Root();
    root.SetWantsTicks(false);
    CArea* panel = AddPlain(&root);
    panel->SetWantsTicks(false);
    EXPECT_EQ(0, root.GetTickingCount());
    CProbeArea* first = AddProbe(panel, "first");
    CProbeArea* second = AddProbe(panel, "second");
    EXPECT_EQ(2, root.GetTickingCount());
    panel->RemoveChild(first);
    EXPECT_EQ(1, root.GetTickingCount());
    CProbeArea* replacement = new CProbeArea(panel, "replacement", nullptr);
    replacement->SetWantsTicks(false);
    panel->ReplaceChild(0, replacement);
    EXPECT_EQ(0, root.GetTickingCount());
    replacement->SetWantsTicks(true);
    EXPECT_EQ(1, root.GetTickingCount());
    delete replacement;
    EXPECT_EQ(0, root.GetTickingCount());
    second = AddProbe(panel, "second");
    AddProbe(second, "child of second");
    EXPECT_EQ(2, root.GetTickingCount());
    panel->DeleteChildren();
    EXPECT_EQ(0, root.GetTickingCount());
    // A subtree built apart counts once it is added, with all it holds.
    CArea* apart = new CArea(panel);
    apart->SetWantsTicks(false);
    AddProbe(apart, "a");
    AddProbe(AddPlain(apart), "b");
    EXPECT_EQ(0, root.GetTickingCount());
    panel->AddChild(apart);
    EXPECT_EQ(3, root.GetTickingCount()) << "two probes and the plain area that has not ticked yet";
    ui.Ticks(1);
    EXPECT_EQ(2, root.GetTickingCount());
    root.RemoveChild(panel);
    EXPECT_EQ(0, root.GetTickingCount());
}

// A dialog counts while it is open, so its owner looks for its result at
// every tick, even when nothing else in the tree asks for ticks.
TEST(AreaTick, AQuietOwnerStillClosesItsDialog)
{
    CUiHarness ui;
    Log log;
    CProbeArea* owner = new CProbeArea(&ui.Root(), "owner", &log, 0, 0, 1024, 768);
    ui.Root().AddChild(owner);
    owner->SetWantsTicks(false);
    ui.Ticks(1);
    EXPECT_EQ(0, ui.Root().GetTickingCount());
    // A plain dialog: it stops asking after its first tick.
    CArea* dialog = new CArea(owner, 300, 200);
    owner->ShowModal(dialog);
    ui.Ticks(2);
    EXPECT_FALSE(dialog->WantsTicks());
    EXPECT_EQ(1, ui.Root().GetTickingCount());
    dialog->SetResult(2);
    ui.Ticks(1);
    EXPECT_EQ(Log({"owner closed 2"}), log);
    EXPECT_EQ(nullptr, owner->GetModalChild());
    EXPECT_EQ(0, ui.Root().GetTickingCount());
    EXPECT_EQ(0, owner->ticks);
    // A dialog deleted directly leaves no count behind.
    CProbeArea* second = new CProbeArea(owner, "second", &log, 0, 0, 100, 100);
    owner->ShowModal(second);
    EXPECT_EQ(2, ui.Root().GetTickingCount());
    delete second;
    EXPECT_EQ(nullptr, owner->GetModalChild());
    EXPECT_EQ(0, ui.Root().GetTickingCount());
}

// A button needs the tick only while held: for its hold and its repeat.
TEST(AreaTick, AButtonAsksForTicksOnlyWhileHeld)
{
    CUiHarness ui;
    CAreaButton* button = ui.Add<CAreaButton>(2, 1, 0);
    button->SetX(100);
    button->SetY(100);
    ui.Ticks(1);
    EXPECT_FALSE(button->WantsTicks());
    EXPECT_EQ(0, ui.Root().GetTickingCount());
    ui.MouseDown(110, 110);
    EXPECT_TRUE(button->WantsTicks());
    ui.Ticks(3);
    EXPECT_TRUE(button->WantsTicks());
    ui.MouseUp(110, 110);
    ui.Ticks(1);
    EXPECT_FALSE(button->WantsTicks());
    EXPECT_EQ(0, ui.Root().GetTickingCount());
}
