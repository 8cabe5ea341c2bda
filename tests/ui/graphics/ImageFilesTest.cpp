/*
 * Checks how pictures are read and written: LoadImageFile and ReadImageFileSize, the image's own
 * LoadFromFile and SavePng, SaveImageBmp and CheckPictureHeader. Helpers build files byte by byte
 * (BMP, PNG and JPEG headers, GIFs from the GIF support) or through libgd, and write them into a
 * temporary folder. Each failed load starts from a 3 x 3 image filled with one colour and must
 * leave it equal to a fresh one. Log lines are caught with CCapturedLog and printed text with
 * gtest's stdout capture. LoadImageFile reports a refusal as two log lines, while LoadFromFile
 * prints one "IMG_Load error" line, or nothing for content that starts with "GIF".
 */
#include "ui/graphics/ImageFiles.h"

#include "support/CapturedLog.h"
#include "support/GifTestSupport.h"
#include "support/HostilePictures.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "ui/graphics/PictureHeader.h"
#include "ui/graphics/Surface.h"
#include "util/GifFile.h"
#include "util/GifFrame.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gd.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Turns GIF bytes into a string so they can be written and compared like the other fixtures.
std::string Text(const GifBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A GIF of 2 x 1 pixels: palette entries 1 and 2 of GifPalette.
std::string SmallGif()
{
    GifBytes file = GifHeader(2, 1, 2, GifPalette(2));
    GifAppendImage(file, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {1, 2}));
    // 0x3B is the GIF trailer that ends the stream.
    file.push_back(0x3B);
    return Text(file);
}

// Appends the low count bytes of value, least significant first. For example, 1078 (0x436) with
// count 4 gives 36 04 00 00.
void AppendLittle(std::string& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
    {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// An 8-bit paletted BMP whose rows carry no padding (the width is a
// multiple of 4): pixel (x, y) has index (x + y) % 256, colour i is
// (i, 255 - i, i / 2).
std::string PalettedBmp(uint32_t width, uint32_t height)
{
    std::string bytes = "BM";
    // 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes each, so the
    // pixels start at byte 1078.
    const uint32_t offset = 14 + 40 + 256 * 4;
    // The file size is the offset plus one byte a pixel, which holds only because rows need no
    // padding. For 8 x 8 this is 1142, the figure the cut-row case expects.
    AppendLittle(bytes, offset + width * height, 4);
    AppendLittle(bytes, 0, 4);
    AppendLittle(bytes, offset, 4);
    // 40 is the size of the info header. Width and height follow at bytes 18 and 22.
    AppendLittle(bytes, 40, 4);
    AppendLittle(bytes, width, 4);
    AppendLittle(bytes, height, 4);
    // One colour plane (byte 26) and 8 bits a pixel (byte 28). The hostile cases overwrite these
    // offsets.
    AppendLittle(bytes, 1, 2);
    AppendLittle(bytes, 8, 2);
    // Compression 0 (none) at byte 30, then the size of the pixel data.
    AppendLittle(bytes, 0, 4);
    AppendLittle(bytes, width * height, 4);
    // 2835 pixels a metre in each direction, about 72 dots an inch.
    AppendLittle(bytes, 2835, 4);
    AppendLittle(bytes, 2835, 4);
    // 256 palette colours at byte 46, and 0 important colours, meaning all of them.
    AppendLittle(bytes, 256, 4);
    AppendLittle(bytes, 0, 4);
    // BMP palette entries are stored blue, green, red, then a reserved byte.
    for (uint32_t i = 0; i < 256; ++i)
    {
        bytes += static_cast<char>(i / 2); // blue
        bytes += static_cast<char>(255 - i);
        bytes += static_cast<char>(i);
        bytes += '\0';
    }
    // Rows bottom-up.
    for (uint32_t row = height; row-- > 0;)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            bytes += static_cast<char>((x + row) % 256);
        }
    }
    return bytes;
}

// Only the header of a BMP declaring the size.
std::string BmpHeader(int32_t width, int32_t height)
{
    // Keeps the first 54 bytes (file header and info header) of a 4 x 1 BMP and overwrites width
    // and height at bytes 18 to 25. A negative height stays in two's complement, so -6000 declares
    // a top-down picture of 6000 rows. The size and offset fields still describe the 4 x 1 file.
    std::string bytes = PalettedBmp(4, 1).substr(0, 54);
    std::string size;
    AppendLittle(size, static_cast<uint32_t>(width), 4);
    AppendLittle(size, static_cast<uint32_t>(height), 4);
    return bytes.replace(18, 8, size);
}

std::string PngHeader(uint32_t width, uint32_t height)
{
    // The 8-byte PNG signature, then the IHDR chunk's length (13) and name. The explicit length of
    // 16 keeps the embedded zero bytes.
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (uint32_t value : {width, height})
    {
        // PNG stores numbers big-endian, most significant byte first.
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    // Bit depth 8, colour type 6 (RGBA), and zero compression, filter and interlace. That makes 29
    // bytes in all, with no CRC after IHDR.
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

std::string JpegHeader(uint32_t width, uint32_t height)
{
    // SOI, then an APP0 JFIF segment of length 16, 20 bytes in all. Its length field sits at bytes
    // 4 and 5.
    std::string bytes("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    // SOF0 marker at byte 20, length 17 (8 + 3 components × 3), precision 8.
    bytes += std::string("\xFF\xC0\0\x11\x08", 5);
    // A JPEG frame header gives the height before the width, two bytes each, big-endian. Only 16
    // bits are kept, and 60000 fits.
    bytes += static_cast<char>(height >> 8);
    bytes += static_cast<char>(height & 0xFF);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(width & 0xFF);
    // Three components: id, sampling and table each. The component count sits at byte 29. No scan
    // follows, so the 39-byte result ends before any SOS.
    return bytes + std::string("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10);
}

// Overwrites replacement.size() bytes in place on a copy, so the file keeps its length and only
// the chosen field changes.
std::string WithBytes(std::string bytes, size_t at, const std::string& replacement)
{
    return bytes.replace(at, replacement.size(), replacement);
}

// AppendLittle as a string, to feed WithBytes.
std::string Little(uint32_t value, int count)
{
    std::string bytes;
    AppendLittle(bytes, value, count);
    return bytes;
}

// A whole PNG of a header and its end, with no picture data.
std::string PngWithoutData()
{
    // After the 29-byte header come a zero CRC for IHDR and an empty IEND chunk (length 0, name at
    // byte 37, its standard CRC). IEND therefore spans bytes 33 to 45.
    return PngHeader(4, 4) + std::string("\0\0\0\0\0\0\0\0IEND\xAE\x42\x60\x82", 16);
}

// Encodes through libgd (JPEG at quality 95, or PNG), copies the buffer, frees it and destroys the
// image, so the caller hands over ownership of image.
std::string FromGd(gdImagePtr image, bool jpeg)
{
    int size = 0;
    void* data = jpeg ? gdImageJpegPtr(image, &size, 95) : gdImagePngPtr(image, &size);
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(size));
    gdFree(data);
    gdImageDestroy(image);
    return bytes;
}

// 3 x 2 with alpha: one pixel fully transparent, the others opaque.
const uint32_t kPngPixels[] = {0xFF0000FFu, 0xFF00FF00u, 0x00FF0000u, 0xFF1E140Au, 0xFF3264C8u, 0xFF030201u};

std::string AlphaPng()
{
    gdImagePtr image = gdImageCreateTrueColor(3, 2);
    // With blending off, a set pixel keeps its alpha instead of being blended onto the background.
    // SaveAlpha keeps the channel in the written PNG.
    gdImageAlphaBlending(image, 0);
    gdImageSaveAlpha(image, 1);
    for (uint32_t i = 0; i < 6; ++i)
    {
        const CRgba colour(kPngPixels[i]);
        // libgd alpha runs from 0 (opaque) to 127 (transparent), so each pixel is mapped to one of
        // the two ends: transparent only where its alpha is 0.
        gdImageSetPixel(image, static_cast<int>(i % 3), static_cast<int>(i / 3),
                        gdTrueColorAlpha(colour.GetRed(), colour.GetGreen(), colour.GetBlue(),
                                         colour.GetAlpha() == 0 ? gdAlphaTransparent : gdAlphaOpaque));
    }
    return FromGd(image, false);
}

// 8 x 8 of one colour, baseline or progressive.
std::string FlatJpeg(bool progressive = false)
{
    // One flat colour keeps JPEG loss small, which is why the reads later allow a tolerance of 4.
    gdImagePtr image = gdImageCreateTrueColor(8, 8);
    gdImageFilledRectangle(image, 0, 0, 7, 7, gdTrueColor(40, 120, 200));
    // Interlacing a libgd JPEG writes it progressive.
    gdImageInterlace(image, progressive ? 1 : 0);
    return FromGd(image, true);
}

// The flat JPEG with its one scan given the given number of times.
std::string JpegOfScans(uint32_t scans)
{
    const std::string jpeg = FlatJpeg();
    // Cuts the file at its SOS marker. The scan data, without the final two EOI bytes, is then
    // repeated scans times and a single EOI closes the file. For example, 101 gives 101 scans, one
    // over the limit of 100.
    const size_t scan = jpeg.find("\xFF\xDA");
    const std::string data = jpeg.substr(scan, jpeg.size() - 2 - scan);
    std::string bytes = jpeg.substr(0, scan);
    for (uint32_t i = 0; i < scans; ++i)
    {
        bytes += data;
    }
    return bytes + "\xFF\xD9";
}

// Builds an image row by row, asking pixel for the colour at each (x, y).
CKelmarImage Pixels(uint32_t width, uint32_t height, const std::function<CRgba(uint32_t, uint32_t)>& pixel)
{
    CKelmarImage image(width, height);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            image.SetPixel(x, y, pixel(x, y));
        }
    }
    return image;
}

// Each channel within the tolerance, alpha included.
bool Near(const CKelmarImage& expected, const CKelmarImage& actual, int tolerance)
{
    // A size mismatch fails before any pixel is compared.
    if (expected.GetWidth() != actual.GetWidth() || expected.GetHeight() != actual.GetHeight())
    {
        return false;
    }
    for (uint32_t i = 0; i < expected.GetPixelCount(); ++i)
    {
        const CRgba a = expected.GetPixelByIndex(i);
        const CRgba b = actual.GetPixelByIndex(i);
        if (std::abs(a.GetRed() - b.GetRed()) > tolerance ||
            std::abs(a.GetGreen() - b.GetGreen()) > tolerance ||
            std::abs(a.GetBlue() - b.GetBlue()) > tolerance ||
            std::abs(a.GetAlpha() - b.GetAlpha()) > tolerance)
        {
            return false;
        }
    }
    return true;
}

// The image every failed load starts from. Comparing it with a fresh Marked() shows that the load
// left no trace.
CKelmarImage Marked()
{
    CKelmarImage image(3, 3);
    image.Fill(CRgba(0xFF123456u));
    return image;
}
} // namespace

TEST(ImageFiles, GifNamesGoToTheProgramsOwnReader)
{
    CTempFolder folder;
    const std::string gif = SmallGif();
    // Upper or mixed case, no extension at all, or extra dots in the name: each loads the same 2 x
    // 1 picture.
    for (const char* name : {"picture.gif", "picture.GIF", "gif", "a.b.Gif"})
    {
        const std::string path = folder.Write(name, gif).string();
        CKelmarImage image = Marked();
        EXPECT_TRUE(image.LoadFromFile(path)) << name;
        ASSERT_EQ(2, image.GetWidth()) << name;
        EXPECT_EQ(1, image.GetHeight());
        EXPECT_EQ(CRgba(17, 10, 254, 255).GetPacked(), image.GetPixel(0, 0));
        EXPECT_EQ(CRgba(33, 18, 253, 255).GetPacked(), image.GetPixel(1, 0));
    }
    // A GIF whose canvas is too large, a missing file, a file that is no
    // picture: the image stays as it was, and nothing is printed.
    folder.Write("wide.gif", Text(GifHeader(151, 10, 2, GifPalette(2))));
    // Starts with the GIF signature but has nothing after it.
    folder.Write("noise.gif", "GIF nothing more");
    for (const char* name : {"wide.gif", "missing.gif", "noise.gif", "missing.png"})
    {
        CKelmarImage image = Marked();
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(image.LoadFromFile((folder.Path() / name).string())) << name;
        EXPECT_EQ("", ::testing::internal::GetCapturedStdout()) << name;
        EXPECT_EQ(Marked(), image) << name;
    }
    // A folder named like a picture is not loaded either.
    boost::filesystem::create_directory(folder.Path() / "folder.png");
    CKelmarImage image = Marked();
    EXPECT_FALSE(image.LoadFromFile((folder.Path() / "folder.png").string()));
    EXPECT_EQ(Marked(), image);
    // The content chooses the reader: GIF content is refused quietly
    // whatever the name, anything else not read says why.
    folder.Write(".gif", "GIF nothing more");
    folder.Write("noise.png", "GIF nothing more");
    folder.Write("text.gif", "nothing more");
    for (const char* name : {".gif", "noise.png"})
    {
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(image.LoadFromFile((folder.Path() / name).string())) << name;
        EXPECT_EQ("", ::testing::internal::GetCapturedStdout()) << name;
    }
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(image.LoadFromFile((folder.Path() / "text.gif").string()));
    EXPECT_EQ("IMG_Load error: Not a PNG, BMP, JPEG or GIF picture\n",
              ::testing::internal::GetCapturedStdout());
    EXPECT_EQ(Marked(), image);
}

TEST(ImageFiles, PngIsWrittenOpaque)
{
    CTempFolder folder;
    CKelmarImage image(3, 2);
    // Partly and fully transparent pixels keep their colour channels in the written file; only
    // alpha becomes 255. The pixels left unset are compared against whatever the image holds.
    image.SetPixel(0, 0, CRgba(10, 20, 30, 128));
    image.SetPixel(1, 0, CRgba(200, 100, 0, 0));
    image.SetPixel(2, 1, CRgba(1, 2, 3, 255));
    const std::string path = (folder.Path() / "out.png").string();
    ASSERT_TRUE(image.SavePng(path));
    CKelmarImage back;
    ASSERT_TRUE(back.LoadFromFile(path));
    ASSERT_EQ(3, back.GetWidth());
    ASSERT_EQ(2, back.GetHeight());
    for (uint32_t y = 0; y < 2; ++y)
    {
        for (uint32_t x = 0; x < 3; ++x)
        {
            CRgba expect(image.GetPixel(x, y));
            expect.SetAlpha(255);
            EXPECT_EQ(expect.GetPacked(), back.GetPixel(x, y)) << x << "," << y;
        }
    }
    // libgd has no empty image, and a folder that is not there takes no
    // file: nothing is written and the caller hears of it.
    EXPECT_FALSE(CKelmarImage().SavePng((folder.Path() / "empty.png").string()));
    EXPECT_FALSE(boost::filesystem::exists(folder.Path() / "empty.png"));
    EXPECT_FALSE(image.SavePng((folder.Path() / "no" / "out.png").string()));
}

TEST(ImageFiles, BmpRoundTrip)
{
    CTempFolder folder;
    CKelmarImage image(5, 3);
    for (uint32_t i = 0; i < image.GetPixelCount(); ++i)
    {
        // Red i × 17 reaches 238 for the last of 15 pixels and never wraps. The exact comparison
        // below shows that the BMP keeps every channel unchanged.
        image.SetPixelByIndex(i, CRgba(static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i), 7, 255));
    }
    const std::string path = (folder.Path() / "out.bmp").string();
    ASSERT_TRUE(SaveImageBmp(image, path));
    CKelmarImage back;
    ASSERT_TRUE(LoadImageFile(back, path));
    EXPECT_EQ(image, back);
    // Same refusals as SavePng: an empty image leaves no file behind, and a missing folder makes
    // the call fail.
    EXPECT_FALSE(SaveImageBmp(CKelmarImage(), (folder.Path() / "empty.bmp").string()));
    EXPECT_FALSE(boost::filesystem::exists(folder.Path() / "empty.bmp"));
    EXPECT_FALSE(SaveImageBmp(image, (folder.Path() / "no" / "out.bmp").string()));
}

TEST(ImageFiles, LoadImageFileReadsPalettedBitmaps)
{
    // A 128 x 128 gobo bitmap: 8 bits a pixel, rows without padding.
    CTempFolder folder;
    const std::string path = folder.Write("gobo.bmp", PalettedBmp(128, 128)).string();
    CCapturedLog log;
    CKelmarImage image;
    // A clean load also logs nothing.
    ASSERT_TRUE(LoadImageFile(image, path));
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(128, image.GetWidth());
    ASSERT_EQ(128, image.GetHeight());
    // Pixel (127, 127) has index 254, so it is expected as (254, 1, 127, 255).
    for (const CPoint& p : {CPoint(0, 0), CPoint(5, 9), CPoint(127, 127)})
    {
        const uint32_t index = static_cast<uint32_t>(p.x + p.y) % 256;
        EXPECT_EQ(CRgba(static_cast<uint8_t>(index), static_cast<uint8_t>(255 - index),
                        static_cast<uint8_t>(index / 2), 255),
                  image.GetPixelAt(p));
    }
    CKelmarImage gif;
    // LoadImageFile reads GIF content as well.
    EXPECT_TRUE(LoadImageFile(gif, folder.Write("open.gif", SmallGif()).string()));
    EXPECT_EQ(2, gif.GetWidth());
}

TEST(ImageFiles, LoadImageFileLogsWhatDoesNotLoad)
{
    CTempFolder folder;
    // Text under a .bmp name: the first log line names the file, and the second holds the reason
    // followed by " : path".
    const std::string notPicture = folder.Write("readme.bmp", "just some text").string();
    {
        CCapturedLog log;
        CKelmarImage image = Marked();
        EXPECT_FALSE(LoadImageFile(image, notPicture));
        EXPECT_EQ(Marked(), image);
        const auto lines = log.Lines();
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ("Utilities", lines[0].source);
        EXPECT_EQ("Could not load image \"" + notPicture + "\"", lines[0].text);
        EXPECT_EQ("ImageHandler", lines[1].source);
        EXPECT_EQ(0u, lines[1].text.find("Error: "));
        // The reason varies, so only its prefix and its " : path" tail are checked.
        EXPECT_EQ(" : " + notPicture, lines[1].text.substr(lines[1].text.size() - notPicture.size() - 3));
    }
    {
        CCapturedLog log;
        CKelmarImage image = Marked();
        // A missing file fails without logging anything.
        EXPECT_FALSE(LoadImageFile(image, (folder.Path() / "missing.bmp").string()));
        EXPECT_EQ(Marked(), image);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(ImageFiles, OversizedPicturesAreRefusedBeforeDecoding)
{
    CTempFolder folder;
    // A sparse file: large on paper, nothing on disk.
    const std::string huge = (folder.Path() / "huge.bmp").string();
    {
        // Writes a 4 x 4 BMP, then one byte at 17 MiB. The file is over the 16 MiB limit while
        // holding almost nothing on disk.
        std::ofstream out(huge, std::ios::binary);
        out << PalettedBmp(4, 4);
        out.seekp(17 * 1024 * 1024);
        out.put('\0');
    }
    // Each case sits just beyond the 5120-pixel limit on one side. The negative BMP height is
    // reported as 6000 rows.
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"wide.bmp", BmpHeader(6000, 10),
         "Picture of 6000x10 pixels; pictures are limited to 5120 pixels a side"},
        {"tall.bmp", BmpHeader(10, -6000),
         "Picture of 10x6000 pixels; pictures are limited to 5120 pixels a side"},
        {"wide.png", PngHeader(5121, 1),
         "Picture of 5121x1 pixels; pictures are limited to 5120 pixels a side"},
        {"tall.jpg", JpegHeader(16, 60000),
         "Picture of 16x60000 pixels; pictures are limited to 5120 pixels a side"},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder.Write(c.name, c.bytes).string();
        CCapturedLog log;
        CKelmarImage image = Marked();
        EXPECT_FALSE(LoadImageFile(image, path)) << c.name;
        EXPECT_EQ(Marked(), image);
        const auto lines = log.Lines();
        ASSERT_EQ(2u, lines.size()) << c.name;
        EXPECT_EQ("Could not load image \"" + path + "\"", lines[0].text);
        EXPECT_EQ(std::string("Error: ") + c.reason + " : " + path, lines[1].text);
    }
    CCapturedLog log;
    CKelmarImage image = Marked();
    EXPECT_FALSE(LoadImageFile(image, huge));
    EXPECT_EQ(Marked(), image);
    ASSERT_EQ(2u, log.Lines().size());
    // The size check comes before any header reading, so the reason is the file size and not the
    // picture.
    EXPECT_EQ("Error: File larger than 16 MiB : " + huge, log.Lines()[1].text);
}

TEST(ImageFiles, HeaderSizes)
{
    CTempFolder folder;
    // known is false where the file ends before the size fields. The PNG cut at 20 bytes loses the
    // height at bytes 20 to 23, and the JPEG cut at 26 keeps only half of its height at bytes 25
    // and 26. Thirty zero bytes match no signature.
    struct Case
    {
        const char* name;
        std::string bytes;
        bool known;
        uint32_t width, height;
    } cases[] = {
        {"a.png", PngHeader(640, 480), true, 640, 480},
        {"b.bmp", BmpHeader(128, 128), true, 128, 128},
        {"c.bmp", BmpHeader(3, -7), true, 3, 7},
        {"d.jpg", JpegHeader(1024, 768), true, 1024, 768},
        {"e.png", PngHeader(640, 480).substr(0, 20), false, 0, 0},
        {"f.jpg", JpegHeader(1024, 768).substr(0, 26), false, 0, 0},
        {"g.tga", std::string(30, '\0'), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t width = 0;
        uint32_t height = 0;
        // A negative BMP height is returned as its size, 7.
        EXPECT_EQ(c.known, ReadImageFileSize(folder.Write(c.name, c.bytes).string(), width, height))
            << c.name;
        if (c.known)
        {
            EXPECT_EQ(c.width, width) << c.name;
            EXPECT_EQ(c.height, height) << c.name;
        }
    }
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_FALSE(ReadImageFileSize((folder.Path() / "missing.png").string(), width, height));
}

TEST(ImageFiles, SdlImageReadsTheGifsWeWrite)
{
    // SDL_image's own GIF reader is an independent judge of the writer: a
    // noisy frame of 256 colours fills the dictionary, so the file holds
    // clear codes mid-stream and codes of every width.
    CTempFolder folder;
    // 150 × 150 is the largest GIF the reader takes on either side.
    CGifFile file(nullptr, 150, 150);
    file.SetColourBits(8);
    for (uint32_t i = 0; i < 256; ++i)
    {
        file.SetPaletteColour(i, CRgba(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7),
                                       static_cast<uint8_t>(255 - i), 255));
    }
    CGifFrame* frame = file.InsertFrame(0, -1);
    // A linear congruential generator with the well-known C rand constants. Its top byte supplies
    // noisy indices.
    uint32_t state = 3;
    for (uint32_t i = 0; i < frame->GetPixelCount(); ++i)
    {
        state = state * 1103515245u + 12345u;
        // In each 300 pixels, the first 100 are runs of one index (40 pixels each), which compress
        // well, and the other 200 are noise.
        frame->SetIndex(i, static_cast<uint8_t>(i % 300 < 100 ? (i / 40) % 256 : state >> 24));
    }
    const std::string path = (folder.Path() / "picture.gif").string();
    ASSERT_TRUE(file.Save(path));
    SDL_Surface* surface = IMG_Load(path.c_str());
    ASSERT_NE(nullptr, surface);
    CKelmarImage bySdl;
    Surface_ToImage(surface, bySdl);
    SDL_FreeSurface(surface);
    CKelmarImage ours;
    frame->Render(ours, false, CRgba());
    ASSERT_EQ(150, bySdl.GetWidth());
    ASSERT_EQ(150, bySdl.GetHeight());
    uint32_t differences = 0;
    for (uint32_t i = 0; i < ours.GetPixelCount(); ++i)
    {
        CRgba sdl = bySdl.GetPixelByIndex(i);
        // Only colour is compared, since the alpha Surface_ToImage gives is set to 255 before
        // comparing.
        sdl.SetAlpha(255);
        differences += sdl != ours.GetPixelByIndex(i) ? 1 : 0;
    }
    EXPECT_EQ(0u, differences);
}

TEST(ImageFiles, HostilePicturesAreRefusedWithALogLine)
{
    // Files an operator's folder may hold: each is refused before a decoder
    // trusts it, logged by name with what is wrong with it, and leaves the
    // image as it was; the glyph loader prints the same reason (nothing for
    // GIF content). A GIF too large for the reader is named as such; only a
    // broken one is called unreadable.
    const std::string bmp = PalettedBmp(8, 8);
    // A 39-byte JPEG header with no scan. Its length field at byte 4 becomes 32512 with 35 bytes
    // left, or 1, less than the length field itself. Its SOF marker at byte 20 loses its 0xFF, and
    // its component count at byte 29 becomes 2, against a length made for 3.
    const std::string jpeg = JpegHeader(16, 16);
    // The canvas is 400 × 300 while the image inside it is only 2 × 1, so the canvas alone is over
    // the GIF limit.
    GifBytes wideGif = GifHeader(400, 300, 2, GifPalette(2));
    GifAppendImage(wideGif, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {1, 2}));
    wideGif.push_back(0x3B);
    struct SCase
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut-header.bmp", HostileCutBmp(), "BMP header of an unknown kind (10240 bytes)"},
        {"long-chunk.png", HostileLongChunkPng(),
         "File cut short: the PNG chunk \"bKGD\" claims 1610612736 bytes, 2 are left"},
        {"gif-content.bmp", HostileCutGif(), "Not a readable GIF picture"},
        {"gif-content", HostileCutGif(), "Not a readable GIF picture"},
        {"noise.gif", "GIF nothing more", "Not a readable GIF picture"},
        {"wide.gif", Text(wideGif),
         "Picture of 400x300 pixels; GIF pictures are limited to 150 pixels a side"},
        {"tall.gif", Text(GifHeader(10, 151, 2, GifPalette(2))),
         "Picture of 10x151 pixels; GIF pictures are limited to 150 pixels a side"},
        {"depth.bmp", WithBytes(bmp, 28, Little(7, 2)),
         "BMP of 7 bits a pixel; 1, 4, 8, 16, 24 and 32 are read"},
        {"planes.bmp", WithBytes(bmp, 26, Little(2, 2)),
         "BMP of 2 colour planes; only pictures of one are read"},
        {"palette.bmp", WithBytes(bmp, 46, Little(300, 4)),
         "BMP palette of 300 colours; 8 bits a pixel allow 256"},
        {"rows.bmp", bmp.substr(0, bmp.size() - 10),
         "File cut short: its BMP pixel data ends at byte 1142, the file holds 1132"},
        {"palette-cut.bmp", bmp.substr(0, 500),
         "File cut short: its BMP palette ends at byte 1078, the file holds 500"},
        {"header.bmp", bmp.substr(0, 40),
         "File cut short: its BMP header ends at byte 54, the file holds 40"},
        {"short.bmp", bmp.substr(0, 10), "File cut short: a BMP header needs 18 bytes, the file holds 10"},
        {"pixels-in-header.bmp", WithBytes(bmp, 10, Little(20, 4)),
         "BMP pixels said to start at byte 20, inside its header"},
        {"negative-width.bmp", BmpHeader(-4, 8), "BMP of a negative width (-4 pixels)"},
        {"runs.bmp", WithBytes(bmp, 30, Little(1, 4)), "BMP uses run-length compression, which is not read"},
        {"runs4.bmp", WithBytes(bmp, 30, Little(2, 4)), "BMP uses run-length compression, which is not read"},
        {"masks.bmp", WithBytes(bmp, 30, Little(3, 4)),
         "BMP of 8 bits a pixel with channel masks; masks are read at 16 and 32 bits only"},
        {"jpeg-inside.bmp", WithBytes(bmp, 30, Little(4, 4)), "BMP holds a JPEG picture, which is not read"},
        {"png-inside.bmp", WithBytes(bmp, 30, Little(5, 4)), "BMP holds a PNG picture, which is not read"},
        {"compression.bmp", WithBytes(bmp, 30, Little(9, 4)),
         "BMP of an unknown compression (9), which is not read"},
        {"no-data.png", PngWithoutData(), "PNG without picture data"},
        {"no-width.png", PngHeader(0, 5),
         "Picture of 0x5 pixels; a picture needs at least one pixel each way"},
        {"short.png", PngHeader(4, 4).substr(0, 20),
         "File cut short: a PNG header needs 24 bytes, the file holds 20"},
        {"no-header-chunk.png", WithBytes(PngWithoutData(), 12, "IHDX"), "PNG without its header chunk"},
        {"unnamed-chunk.png", WithBytes(PngWithoutData(), 37, "IE1D"), "PNG chunk without a name"},
        {"cut-chunk.png", PngWithoutData().substr(0, 40),
         "File cut short: the PNG chunk at byte 33 ends at byte 45, the file holds 40"},
        {"long-segment.jpg", WithBytes(jpeg, 4, std::string("\x7F\0", 2)),
         "File cut short: a JPEG segment claims 32512 bytes, 35 are left"},
        {"before-scan.jpg", jpeg, "File cut short: the JPEG ends before its first scan"},
        {"no-marker.jpg", WithBytes(jpeg, 20, "\x12"), "JPEG segment without a marker"},
        {"short-segment.jpg", WithBytes(jpeg, 4, std::string("\0\x01", 2)), "JPEG segment of a wrong length"},
        {"two-frames.jpg", jpeg + jpeg.substr(20), "JPEG with two frames"},
        {"frame-length.jpg", WithBytes(jpeg, 29, "\x02"), "JPEG frame of a wrong length"},
        {"scan-first.jpg", jpeg.substr(0, 20) + std::string("\xFF\xDA\0\x08\x01\x01\0\0\x3F\0", 10),
         "JPEG scan before its frame"},
        {"no-scan.jpg", jpeg + "\xFF\xD9", "JPEG without a scan"},
        {"many-scans.jpg", JpegOfScans(101), "JPEG with more than 100 scans"},
        {"picture.tga", std::string(30, '\0'), "Not a PNG, BMP, JPEG or GIF picture"},
    };
    CTempFolder folder;
    // Every case goes to both loaders: LoadImageFile must log the reason, and LoadFromFile must
    // print it.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(c.name, c.bytes).string();
        {
            CCapturedLog log;
            CKelmarImage image = Marked();
            EXPECT_FALSE(LoadImageFile(image, path));
            EXPECT_EQ(Marked(), image);
            const auto lines = log.Lines();
            ASSERT_EQ(2u, lines.size());
            EXPECT_EQ("Utilities", lines[0].source);
            EXPECT_EQ("Could not load image \"" + path + "\"", lines[0].text);
            EXPECT_EQ("ImageHandler", lines[1].source);
            EXPECT_EQ(std::string("Error: ") + c.reason + " : " + path, lines[1].text);
        }
        CKelmarImage image = Marked();
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(image.LoadFromFile(path));
        // Content starting with "GIF" is refused by LoadFromFile without printing, whatever the
        // file's name.
        const bool gif = c.bytes.compare(0, 3, "GIF") == 0;
        EXPECT_EQ(gif ? std::string() : std::string("IMG_Load error: ") + c.reason + "\n",
                  ::testing::internal::GetCapturedStdout());
        EXPECT_EQ(Marked(), image);
    }
}

TEST(ImageFiles, PicturesAreReadByTheirContentWhateverTheirName)
{
    CTempFolder folder;
    CKelmarImage sample(3, 2);
    for (uint32_t i = 0; i < 6; ++i)
    {
        sample.SetPixelByIndex(
            i, CRgba(static_cast<uint8_t>(40 * i), static_cast<uint8_t>(250 - 30 * i), 7, 255));
    }
    const std::string bmpPath = (folder.Path() / "written.bmp").string();
    ASSERT_TRUE(SaveImageBmp(sample, bmpPath));
    // Reads back the BMP that SaveImageBmp wrote, for use as the 24-bit BMP content.
    std::ifstream in(bmpPath, std::ios::binary);
    const std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct SContent
    {
        const char* kind;
        std::string bytes;
        CKelmarImage expected;
        int tolerance;
    } contents[] = {
        {"png", AlphaPng(), Pixels(3, 2, [](uint32_t x, uint32_t y) { return CRgba(kPngPixels[x + 3 * y]); }),
         0},
        {"24-bit bmp", bmp, sample, 0},
        {"8-bit bmp", PalettedBmp(4, 2),
         Pixels(4, 2,
                [](uint32_t x, uint32_t y)
                {
                    const uint8_t i = static_cast<uint8_t>(x + y);
                    return CRgba(i, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 255);
                }),
         0},
        {"jpeg", FlatJpeg(), Pixels(8, 8, [](uint32_t, uint32_t) { return CRgba(40, 120, 200, 255); }), 4},
        {"progressive jpeg", FlatJpeg(true),
         Pixels(8, 8, [](uint32_t, uint32_t) { return CRgba(40, 120, 200, 255); }), 4},
        {"gif", SmallGif(),
         Pixels(2, 1,
                [](uint32_t x, uint32_t)
                { return x == 0 ? CRgba(17, 10, 254, 255) : CRgba(33, 18, 253, 255); }),
         0},
    };
    // Six kinds of content under six names each. The name never picks the decoder, so every
    // pairing must load.
    for (const SContent& content : contents)
    {
        for (const char* name :
             {"picture.png", "picture.bmp", "picture.jpg", "picture.gif", "picture", ".picture"})
        {
            SCOPED_TRACE(std::string(content.kind) + " as " + name);
            const std::string path = folder.Write(name, content.bytes).string();
            CCapturedLog log;
            CKelmarImage image = Marked();
            // A good read logs nothing, comes within the tolerance (4 for the JPEGs, 0 otherwise)
            // and matches LoadFromFile pixel for pixel.
            ASSERT_TRUE(LoadImageFile(image, path));
            EXPECT_TRUE(log.Lines().empty());
            EXPECT_TRUE(Near(content.expected, image, content.tolerance));
            CKelmarImage glyph;
            ASSERT_TRUE(glyph.LoadFromFile(path));
            EXPECT_EQ(image, glyph);
        }
    }
}

TEST(ImageFiles, PaletteIndicesBeyondThePaletteAreBlack)
{
    // A PNG of 4 x 1 with a palette of two entries (red, green) and the
    // indices 0, 1, 2 and 200: the decoder hands the indices over as the
    // file has them, with the palette as short as the file's.
    CKelmarImage image;
    // TAVRIK_TEST_DATA is the folder of test data files.
    ASSERT_TRUE(LoadImageFile(image, std::string(TAVRIK_TEST_DATA) + "/pictures/short-palette.png"));
    ASSERT_EQ(4, image.GetWidth());
    EXPECT_EQ(CRgba(255, 0, 0, 255).GetPacked(), image.GetPixel(0, 0));
    EXPECT_EQ(CRgba(0, 255, 0, 255).GetPacked(), image.GetPixel(1, 0));
    // Index 2 is just past the two-entry palette and index 200 far past it: both give opaque
    // black.
    EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(2, 0));
    EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(3, 0));
}

TEST(ImageFiles, PictureHeaders)
{
    // What the checks find in the headers of whole files, and that each is
    // refused when cut before what a decoder would read blindly: a BMP's
    // last row, a PNG's last chunk before its end, a JPEG's first scan
    // header. (The GIF reader checks for itself.)
    const std::string png = AlphaPng();
    const std::string jpeg = FlatJpeg();
    const size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(std::string::npos, scan);
    // shortest is the least length a check accepts. A PNG minus its 12-byte IEND chunk still
    // passes, while a BMP must be whole.
    struct SCase
    {
        const char* name;
        std::string bytes;
        EPictureFormat format;
        uint32_t width;
        uint32_t height;
        size_t shortest;
    } cases[] = {
        {"png", png, EPictureFormat::Png, 3, 2, png.size() - 12},
        {"bmp", PalettedBmp(4, 2), EPictureFormat::Bmp, 4, 2, PalettedBmp(4, 2).size()},
        {"jpeg", jpeg, EPictureFormat::Jpeg, 8, 8,
         scan + 2 + (static_cast<uint8_t>(jpeg[scan + 2]) << 8 | static_cast<uint8_t>(jpeg[scan + 3]))},
        {"gif", SmallGif(), EPictureFormat::Gif, 2, 1, 3},
    };
    for (const SCase& c : cases)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        const SPictureHeader header = CheckPictureHeader(bytes, c.bytes.size());
        EXPECT_EQ(c.format, header.format) << c.name;
        EXPECT_EQ("", header.problem) << c.name;
        EXPECT_EQ(c.width, header.width) << c.name;
        EXPECT_EQ(c.height, header.height) << c.name;
        // The shortest length must pass, and every shorter length must report a problem.
        EXPECT_EQ("", CheckPictureHeader(bytes, c.shortest).problem) << c.name;
        for (size_t length = 0; length < c.shortest; ++length)
        {
            EXPECT_NE("", CheckPictureHeader(bytes, length).problem) << c.name << " cut at " << length;
        }
    }
    // A hundred scans are taken; the picture they make is libjpeg's to judge.
    const std::string scans = JpegOfScans(100);
    EXPECT_EQ("", CheckPictureHeader(reinterpret_cast<const uint8_t*>(scans.data()), scans.size()).problem);
}
