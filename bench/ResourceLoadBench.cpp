#include "platform/Folders.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/SkinManager.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

// What the application loads of its resources at start-up, in its order:
// the glyph pages, the skins and the list of fonts, from the folders the
// build wrote beside the program. The goal is at most 300 ms.
static void BM_LoadResourcesAtStartUp(benchmark::State& state)
{
    const boost::filesystem::path previous = ApplicationDirectory();
    ApplicationDirectory() = TAVRIK_PROGRAM_DIR;
    for (auto _ : state)
    {
        CGlyphManager glyphs;
        glyphs.Load();
        CSkinManager skins;
        skins.Load();
        skins.SetSkin("tavrik");
        CFontCache fonts;
        fonts.ScanFolders();
        benchmark::DoNotOptimize(glyphs.GetPageCount() + skins.GetSkinCount() + fonts.GetFileCount());
    }
    ApplicationDirectory() = previous;
}
BENCHMARK(BM_LoadResourcesAtStartUp)->Unit(benchmark::kMillisecond);
