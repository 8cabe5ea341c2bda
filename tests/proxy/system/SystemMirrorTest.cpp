/*
 * Starts an engine with the idle show on a mirror bench and checks that the proxy tree rooted at
 * bench.root matches it. The check runs twice over: once through the adapters registered on the
 * fixture's CMirrorCheck, and once by reading counts and values straight from the boot, universe,
 * device, file and file-browser mirrors. Start must succeed before any comparison, so its failure
 * ends the test.
 */
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"

#include "engine/core/BootManager.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "engine/show/FileBrowser.h"
#include "proxy/system/PrxBootItem.h"
#include "proxy/system/PrxBootManager.h"
#include "proxy/system/PrxDeviceManager.h"
#include "proxy/system/PrxFile.h"
#include "proxy/system/PrxFileBrowser.h"
#include "proxy/system/PrxFileManager.h"
#include "proxy/system/PrxUniverse.h"
#include "proxy/system/PrxUniverseManager.h"

#include <gtest/gtest.h>

namespace
{
// The show file is read in place from the source tree, located through the TAVRIK_SOURCE_DIR
// definition.
boost::filesystem::path IdleShow()
{
    return boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml";
}

class SystemMirror : public ::testing::Test
{
protected:
    // gtest builds a fresh fixture for each test, so every test compares through a check that has
    // the full adapter set registered before its body runs.
    SystemMirror() { AddMirrorAdapters(check); }
    CMirrorCheck check;
};
} // namespace

TEST_F(SystemMirror, MirrorsTheEngineAfterStartUp)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    // The boot mirror filled from the engine's notices alone.
    ASSERT_EQ(bench.engine.GetBootManager()->GetCount(), bench.root.GetBootManager()->GetCountItem());
    EXPECT_EQ(
        "Please wait.",
        bench.root.GetBootManager()->GetItem(bench.root.GetBootManager()->GetCountItem() - 1)->GetLabel());
    EXPECT_TRUE(bench.root.GetBootManager()->GetValue());
    EXPECT_EQ(1u, bench.root.GetUniverseManager()->GetCountUniverse());
    EXPECT_EQ(0u, bench.root.GetDeviceManager()->GetCountDevice());
    EXPECT_EQ((bench.folders.Data() / "show01.xml").string(), bench.root.GetFileManager()->GetPath());
    EXPECT_GT(bench.root.GetFileBrowser()->GetCountFile(), 0u);
}
