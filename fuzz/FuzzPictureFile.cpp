// Picture files as an operator's gobo or picture folder may hold them, read
// the way the program reads them: LoadImageFile for gobo pictures,
// CKelmarImage::LoadFromFile for glyphs and skins. Nothing crashes or hangs;
// a refused file leaves the image as it was; a loaded picture fits an image
// and has the size its header declares. The reader is chosen by the file's
// content: the same bytes under another name load the same, and GIF content
// is read by the program's own reader.

#include "FileFuzzSupport.h"

#include "ui/graphics/ImageFiles.h"
#include "ui/graphics/PictureHeader.h"
#include "util/GifFile.h"
#include "util/GifFrame.h"
#include "util/KelmarImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace
{
CKelmarImage Marked()
{
    CKelmarImage image(3, 2);
    image.Fill(CRgba(0xFF123456u));
    return image;
}

std::string Size(const CKelmarImage& image)
{
    return std::to_string(image.GetWidth()) + " x " + std::to_string(image.GetHeight());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const boost::filesystem::path folder = []()
    {
        SetUpFileFuzzing();
        // The glyph loader prints why a file did not load: a line per input
        // would only slow the search down.
        if (!std::freopen("/dev/null", "w", stdout))
        {
            std::fclose(stdout);
        }
        return FuzzFolder("PictureFile");
    }();
    static const char* const kNames[] = {"picture.bmp", "picture.gif", "picture.png", "picture.jpg", ".gif"};
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const boost::filesystem::path named = folder / kNames[size % 5];
    const boost::filesystem::path bare = folder / "picture";
    WriteBytes(named, bytes);
    WriteBytes(bare, bytes);

    CKelmarImage image = Marked();
    const bool loaded = LoadImageFile(image, named.string());
    if (!loaded)
    {
        FUZZ_CHECK(image == Marked(), "a refused picture changed the image");
    }
    else
    {
        FUZZ_CHECK(!image.IsEmpty() && image.GetWidth() <= CKelmarImage::kMaxSide &&
                       image.GetHeight() <= CKelmarImage::kMaxSide,
                   "loaded as " + Size(image));
    }

    CKelmarImage byContent = Marked();
    FUZZ_CHECK(LoadImageFile(byContent, bare.string()) == loaded, "the name chose the reader");
    FUZZ_CHECK(byContent == image, "the name changed the picture");
    CKelmarImage glyph = Marked();
    FUZZ_CHECK(glyph.LoadFromFile(named.string()) == loaded, "the glyph loader differs");
    FUZZ_CHECK(glyph == image, "the glyph loader read another picture");

    const SPictureHeader header = CheckPictureHeader(data, size);
    if (header.format == EPictureFormat::Gif)
    {
        CGifFile document(nullptr, 10, 10);
        std::istringstream in(bytes);
        document.Read(in, 1);
        const CGifFrame* frame = document.GetFrame(0);
        FUZZ_CHECK(loaded == (frame != nullptr), "GIF content not read by the program's own reader");
        if (frame)
        {
            CKelmarImage rendered;
            frame->Render(rendered, false, CRgba());
            FUZZ_CHECK(rendered == image, "GIF content read by another reader");
        }
        // Every GIF input is also read under a BMP name (SDL_image once never
        // returned from GIF content so named) as well as with no extension.
        const boost::filesystem::path asBmp = folder / "gif-content.bmp";
        WriteBytes(asBmp, bytes);
        CKelmarImage underBmp = Marked();
        FUZZ_CHECK(LoadImageFile(underBmp, asBmp.string()) == loaded,
                   "a BMP name chose the reader of GIF content");
        FUZZ_CHECK(underBmp == image, "a BMP name changed the GIF picture");
    }
    else if (loaded)
    {
        FUZZ_CHECK(header.problem.empty(), "loaded despite: " + header.problem);
        FUZZ_CHECK(image.GetWidth() == header.width && image.GetHeight() == header.height,
                   "declared " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                       ", loaded " + Size(image));
    }
    return 0;
}
