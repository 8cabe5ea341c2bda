#include "ui/graphics/Surface.h"
#include "ui/graphics/SurfaceDraw.h"
#include "util/KelmarImage.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

namespace
{
// A level bar as the status tiles draw it: scan lines (opaque rows and
// transparent ones), the part above the level faded, onto the screen.
CKelmarImage LevelBar(uint32_t width, uint32_t height)
{
    CKelmarImage image(width, height);
    image.FillScanlines();
    image.Fill(CRgba(200, 120, 40, 255), true);
    CRect faded;
    faded.Set(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height / 3));
    image.ScaleAlphaInRect(0.3f, faded);
    return image;
}

// A screen of the given bytes a pixel: 3 for the windowed modes, 4 for an X
// server of depth 24.
SDL_Surface* Screen(int64_t bytes)
{
    return SDL_CreateRGBSurface(0, 1024, 768, static_cast<int>(bytes * 8), 0xFF0000u, 0xFF00u, 0xFFu, 0);
}
} // namespace

// The picture blended from its own pixels.
static void BM_BlendLevelBarFromImage(benchmark::State& state)
{
    const CKelmarImage bar = LevelBar(48, 64);
    SDL_Surface* screen = Screen(state.range(0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Image_BlendOnto(bar, screen, CPoint(100, 100)));
    }
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_BlendLevelBarFromImage)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// The same through a surface made for it, as pictures were drawn before.
static void BM_BlendLevelBarThroughSurface(benchmark::State& state)
{
    const CKelmarImage bar = LevelBar(48, 64);
    SDL_Surface* screen = Screen(state.range(0));
    for (auto _ : state)
    {
        CSurface surface(bar);
        benchmark::DoNotOptimize(Surface_BlendOnto(surface.Get(), screen, CPoint(100, 100)));
    }
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_BlendLevelBarThroughSurface)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
