#include "util/GifFile.h"
#include "util/GifFrame.h"
#include "util/KelmarImage.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace
{
// A picture with gradients and edges, as a background is.
CKelmarImage Background(uint32_t width, uint32_t height)
{
    CKelmarImage image(width, height);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            image.SetPixel(x, y,
                           CRgba(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                 static_cast<uint8_t>((x ^ y) & 0xC0),
                                 static_cast<uint8_t>(255 - (x & 0x0F))));
        }
    }
    return image;
}

// One 150 x 150 frame of 256 colours, half noise: the largest frame the
// reader takes, with the dictionary filling and clearing.
std::string LargestGif()
{
    CGifFile file(nullptr, 150, 150);
    file.SetColourBits(8);
    CGifFrame* frame = file.InsertFrame(0, -1);
    uint32_t state = 11;
    for (uint32_t i = 0; i < frame->GetPixelCount(); ++i)
    {
        state = state * 1103515245u + 12345u;
        frame->SetIndex(i, static_cast<uint8_t>((i / 150) % 2 == 0 ? state >> 24 : i / 300));
    }
    std::ostringstream out;
    file.Write(out);
    return out.str();
}
} // namespace

// The XGA background scaled for XGA+, smoothly.
static void BM_ScaleFromSmoothXgaPlus(benchmark::State& state)
{
    const CKelmarImage source = Background(1024, 640);
    CKelmarImage target(1152, 720);
    for (auto _ : state)
    {
        target.ScaleFrom(source, true);
        benchmark::DoNotOptimize(target.GetPixels());
    }
}
BENCHMARK(BM_ScaleFromSmoothXgaPlus)->Unit(benchmark::kMillisecond);

static void BM_GifDecodeLargestFrame(benchmark::State& state)
{
    const std::string bytes = LargestGif();
    for (auto _ : state)
    {
        CGifFile file(nullptr, 10, 10);
        std::istringstream in(bytes);
        file.Read(in, 1);
        benchmark::DoNotOptimize(file.GetFrame(0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_GifDecodeLargestFrame)->Unit(benchmark::kMicrosecond);

// A whole 2048 x 2048 picture in one colour, filled from a corner.
static void BM_FloodFill2048(benchmark::State& state)
{
    CKelmarImage image(2048, 2048);
    uint32_t colour = 0xFF000001u;
    for (auto _ : state)
    {
        image.FloodFill(1024, 1024, CRgba(colour));
        ++colour;
        benchmark::DoNotOptimize(image.GetPixels());
    }
}
BENCHMARK(BM_FloodFill2048)->Unit(benchmark::kMillisecond);
