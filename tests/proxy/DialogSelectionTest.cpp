#include "proxy/core/Selection.h"

#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourLibrary.h"
#include "proxy/library/PrxColourManager.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboLibrary.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "support/MirrorBench.h"

#include <gtest/gtest.h>

// The selections the dialogs keep of their own, on the template: colour
// families and colours, gobo libraries and gobos, fixtures and cells. Those
// of mirrored proxies follow the proxies' ends for as long as they live.
TEST(DialogSelection, TheDialogsInstantiationsSelectAndLetGo)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());

    CPrxColourManager* colours = bench.root.GetColourManager();
    ASSERT_GT(colours->GetCountLibrary(), 0u);
    CSelection<CPrxColourLibrary> families;
    families.FollowReleases(bench.root.GetCleaner());
    families.Select(colours->GetLibrary(0));
    EXPECT_EQ(1u, families.GetCount());
    CSelection<CPrxColourItem> items;
    items.FollowReleases(bench.root.GetCleaner());
    ASSERT_GT(colours->GetLibrary(0)->GetCountColour(), 1u);
    items.SelectList({colours->GetLibrary(0)->GetColour(0), colours->GetLibrary(0)->GetColour(1)});
    EXPECT_EQ(2u, items.GetCount());

    CPrxGoboManager* gobos = bench.root.GetGoboManager();
    ASSERT_GT(gobos->GetCountLibrary(), 0u);
    CSelection<CPrxGoboLibrary const> libraries;
    libraries.Toggle(gobos->GetLibrary(0));
    EXPECT_TRUE(libraries.IsSelected(gobos->GetLibrary(0)));
    CSelection<CPrxGobo const> gobo;
    ASSERT_GT(gobos->GetLibrary(0)->GetCountGobo(), 0u);
    gobo.Add(gobos->GetLibrary(0)->GetGobo(0));
    EXPECT_EQ(1u, gobo.GetCount());

    CSelection<CPrxFixtureSub> fixtures;
    fixtures.FollowReleases(bench.root.GetCleaner());
    fixtures.Select(nullptr);
    EXPECT_EQ(0u, fixtures.GetCount());

    // Colour families are rebuilt when the engine reloads them: the
    // selections let go of what goes.
    colours->Reload();
    ASSERT_TRUE(bench.Settle(400));
    for (CPrxColourItem* item : items.GetItems())
    {
        EXPECT_GE(item->GetLibrary()->IndexOfColour(item), 0);
    }
}
