// The GIF reader on any bytes, as a picture file found in a library folder
// would feed it. Whatever it reads stays within its limits (at most 1024
// frames of at most 150 x 150 indices), renders, and writes a file that
// reads back to the same document: writing that again gives the same bytes.
// Reading only the first frame, as pictures are loaded, gives the same first
// frame as reading them all.

#include "FuzzCheck.h"

#include "util/GifFile.h"
#include "util/GifFrame.h"
#include "util/KelmarImage.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string Written(CGifFile& document)
{
    std::ostringstream out;
    document.Write(out);
    return out.str();
}

std::vector<uint8_t> IndicesOf(const CGifFrame& frame)
{
    std::vector<uint8_t> indices(frame.GetPixelCount());
    for (uint32_t i = 0; i < frame.GetPixelCount(); ++i)
    {
        indices[i] = frame.GetIndex(i);
    }
    return indices;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CGifFile document(nullptr, 10, 10);
    {
        std::istringstream in(bytes);
        document.Read(in);
    }
    FUZZ_CHECK(document.GetFrameCount() <= CGifFile::kMaxFrames, "too many frames");
    for (uint32_t i = 0; i < document.GetFrameCount(); ++i)
    {
        const CGifFrame& frame = *document.GetFrame(static_cast<int>(i));
        FUZZ_CHECK(frame.GetWidth() >= 1 && frame.GetWidth() <= CGifFrame::kMaxSide, "frame width");
        FUZZ_CHECK(frame.GetHeight() >= 1 && frame.GetHeight() <= CGifFrame::kMaxSide, "frame height");
        FUZZ_CHECK(frame.GetPixelCount() == frame.GetWidth() * frame.GetHeight(), "pixel count");
        FUZZ_CHECK(frame.GetDisposal() <= 3, "disposal");
        FUZZ_CHECK(frame.GetTransparentIndex() < (1u << frame.GetColourBits()), "transparent index");
        CKelmarImage image;
        frame.Render(image, true, CRgba(0u));
        FUZZ_CHECK(image.GetWidth() == frame.GetWidth() && image.GetHeight() == frame.GetHeight(),
                   "render size");
    }

    CGifFile first(nullptr, 10, 10);
    {
        std::istringstream in(bytes);
        first.Read(in, 1);
    }
    FUZZ_CHECK(first.GetFrameCount() == (document.GetFrameCount() > 0 ? 1u : 0u), "first frame alone");
    if (first.GetFrameCount() > 0)
    {
        FUZZ_CHECK(IndicesOf(*first.GetFrame(0)) == IndicesOf(*document.GetFrame(0)), "first frame differs");
    }

    const std::string once = Written(document);
    CGifFile again(nullptr, 1, 1);
    {
        std::istringstream in(once);
        again.Read(in);
    }
    FUZZ_CHECK(again.GetFrameCount() == document.GetFrameCount(), "written frames do not read back");
    const std::string twice = Written(again);
    FUZZ_CHECK(twice == once,
               "a written file reads back differently:\n" + Quoted(once) + "\n" + Quoted(twice));
    return 0;
}
