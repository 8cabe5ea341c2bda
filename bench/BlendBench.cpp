#include "ui/graphics/Surface.h"
#include "ui/graphics/SurfaceDraw.h"
#include "util/KelmarImage.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

namespace
{
// A level bar as the status tiles draw it: scan lines (opaque rows and
// transparent ones), the part above the level faded, onto a 24-bit screen.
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

SDL_Surface* Screen24()
{
    return SDL_CreateRGBSurface(0, 1024, 768, 24, 0xFF0000u, 0xFF00u, 0xFFu, 0);
}
} // namespace

// The picture blended from its own pixels.
static void BM_BlendLevelBarFromImage(benchmark::State& state)
{
    const CKelmarImage bar = LevelBar(48, 64);
    SDL_Surface* screen = Screen24();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Image_BlendOnto24(bar, screen, CPoint(100, 100)));
    }
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_BlendLevelBarFromImage)->Unit(benchmark::kMicrosecond);

// The same through a surface made for it, as pictures were drawn before.
static void BM_BlendLevelBarThroughSurface(benchmark::State& state)
{
    const CKelmarImage bar = LevelBar(48, 64);
    SDL_Surface* screen = Screen24();
    for (auto _ : state)
    {
        CSurface surface(bar);
        benchmark::DoNotOptimize(Surface_BlendOnto24(surface.Get(), screen, CPoint(100, 100)));
    }
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_BlendLevelBarThroughSurface)->Unit(benchmark::kMicrosecond);
