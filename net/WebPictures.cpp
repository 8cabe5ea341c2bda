/*
 * Draws the patch list's PNG pictures from small source images with libgd. Load reads each part
 * once through LoadPng into true-colour images, which the object owns and frees in its destructor.
 * DrawDipSwitch and DrawSegments paste parts onto a fresh canvas with Paste and encode it with
 * EncodePng, destroying the canvas before returning. The two Parse functions turn requested file
 * names into what the draw functions take, with IsDigits and EndsWithPng checking the names.
 */
#include "net/WebPictures.h"

#include "util/Log.h"

#include <gd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace
{
const char* const kSource = "CWebServer";
// Image files are a few kilobytes; anything much larger is not ours.
const std::streamoff kMaxImageBytes = 4 * 1024 * 1024;

// The image, or none when the file is missing (not logged here) or broken.
gdImagePtr LoadPng(const boost::filesystem::path& file)
{
    std::ifstream in(file.string(), std::ios::binary);
    if (!in)
    {
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // Seeking to the end gives the size; empty files and files above 4 MiB are refused before any
    // buffer is allocated.
    if (size <= 0 || size > kMaxImageBytes)
    {
        return nullptr;
    }
    std::vector<char> bytes(static_cast<size_t>(size));
    in.read(bytes.data(), size);
    // A short read leaves the stream failed, and then no decoding is tried.
    gdImagePtr image = in ? gdImageCreateFromPngPtr(static_cast<int>(size), bytes.data()) : nullptr;
    if (!image)
    {
        return nullptr;
    }
    // Palette images are converted so every part is true colour like the canvases; if conversion
    // fails, the image is freed.
    if (!gdImageTrueColor(image) && !gdImagePaletteToTrueColor(image))
    {
        gdImageDestroy(image);
        return nullptr;
    }
    return image;
}

// Puts the image's pixels, alpha included, over the canvas's.
void Paste(gdImagePtr canvas, gdImagePtr image, int x, int y)
{
    // A part that failed to load is skipped, so its place keeps the canvas colour.
    if (image)
    {
        gdImageCopy(canvas, image, x, y, 0, 0, gdImageSX(image), gdImageSY(image));
    }
}

std::vector<uint8_t> EncodePng(gdImagePtr image)
{
    std::vector<uint8_t> png;
    int size = 0;
    void* data = gdImagePngPtr(image, &size);
    // The bytes are copied out so gd's buffer can be released with gdFree.
    if (data && size > 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        png.assign(bytes, bytes + size);
    }
    gdFree(data);
    return png;
}

bool IsDigits(const std::string& text, size_t start, size_t count)
{
    // Checked first, so a name too short for the digits is refused rather than read past its end.
    if (start + count > text.size())
    {
        return false;
    }
    for (size_t i = start; i < start + count; ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
        {
            return false;
        }
    }
    return true;
}

bool EndsWithPng(const std::string& name, size_t stem)
{
    // The name must end right after ".png", so "segment007.png.bak" is refused.
    return name.size() == stem + 4 && name.compare(stem, 4, ".png") == 0;
}
} // namespace

CWebPictures::CWebPictures() = default;

CWebPictures::~CWebPictures()
{
    // Any part may be null after a failed Load; only the loaded ones are destroyed.
    for (gdImagePtr image : {m_dipSwitch, m_dipOn, m_dipOff})
    {
        if (image)
        {
            gdImageDestroy(image);
        }
    }
    for (gdImagePtr image : m_segments)
    {
        if (image)
        {
            gdImageDestroy(image);
        }
    }
}

bool CWebPictures::Load(const boost::filesystem::path& folder)
{
    std::string missing;
    auto load = [&](const std::string& name)
    {
        gdImagePtr image = LoadPng(folder / (name + ".png"));
        if (!image)
        {
            // Every part is tried even after a failure, and the names of all failures are joined,
            // e.g. "dip_on, segment3".
            missing += (missing.empty() ? "" : ", ") + name;
        }
        return image;
    };
    m_dipSwitch = load("dipswitch");
    m_dipOn = load("dip_on");
    m_dipOff = load("dip_off");
    for (int digit = 0; digit < 10; ++digit)
    {
        m_segments[digit] = load("segment" + std::to_string(digit));
    }
    if (!missing.empty())
    {
        LogMessage(kSource, "Picture parts missing or unreadable in " + folder.string() + ": " + missing);
    }
    return missing.empty();
}

std::vector<uint8_t> CWebPictures::DrawDipSwitch(uint32_t number) const
{
    if (!m_dipSwitch || !m_dipOn || !m_dipOff)
    {
        return {};
    }
    const int width = gdImageSX(m_dipSwitch);
    const int height = gdImageSY(m_dipSwitch);
    gdImagePtr canvas = gdImageCreateTrueColor(width, height);
    if (!canvas)
    {
        return {};
    }
    // With blending off, pasted pixels replace the canvas pixels, alpha included; saving alpha
    // keeps the transparency in the PNG.
    gdImageAlphaBlending(canvas, 0);
    gdImageSaveAlpha(canvas, 1);
    Paste(canvas, m_dipSwitch, 0, 0);
    // Switch i shows bit i of the value. Example: 5 turns switches 0 and 2 on, and 1029 gives the
    // same picture as 5.
    const uint32_t value = number % 1024;
    for (int i = 0; i < 10; ++i)
    {
        // Example: for a 200 by 100 pixel base image, switch 0 sits at x 86 and switch 9 at x 185,
        // both at y 70.
        Paste(canvas, (value >> i) & 1 ? m_dipOn : m_dipOff, width - kSwitchRight + kSwitchStep * i,
              height - kSwitchBottom);
    }
    std::vector<uint8_t> png = EncodePng(canvas);
    gdImageDestroy(canvas);
    return png;
}

std::vector<uint8_t> CWebPictures::DrawSegments(const std::string& characters) const
{
    gdImagePtr canvas = gdImageCreateTrueColor(kSegmentCanvasWidth, kSegmentCanvasHeight);
    gdImagePtr result = gdImageCreateTrueColor(kSegmentWidth, kSegmentHeight);
    std::vector<uint8_t> png;
    if (canvas && result)
    {
        gdImageAlphaBlending(canvas, 0);
        // An opaque black background, so places without a digit image stay dark.
        gdImageFilledRectangle(canvas, 0, 0, kSegmentCanvasWidth - 1, kSegmentCanvasHeight - 1,
                               gdTrueColorAlpha(0, 0, 0, gdAlphaOpaque));
        for (size_t i = 0; i < 3 && i < characters.size(); ++i)
        {
            const char c = characters[i];
            if (c >= '0' && c <= '9')
            {
                // The three places start at x 0, 55 and 110 on the 165-pixel canvas; characters
                // other than digits are skipped.
                Paste(canvas, m_segments[c - '0'], static_cast<int>(i) * kSegmentStep, 0);
            }
        }
        gdImageAlphaBlending(result, 0);
        gdImageSaveAlpha(result, 1);
        // The whole canvas is scaled down to 94 by 42 pixels.
        gdImageCopyResampled(result, canvas, 0, 0, 0, 0, kSegmentWidth, kSegmentHeight, kSegmentCanvasWidth,
                             kSegmentCanvasHeight);
        png = EncodePng(result);
    }
    if (canvas)
    {
        gdImageDestroy(canvas);
    }
    if (result)
    {
        gdImageDestroy(result);
    }
    return png;
}

bool CWebPictures::ParseDipSwitchName(const std::string& name, uint32_t& number)
{
    const size_t stem = 9; // "dipswitch"
    if (name.compare(0, stem, "dipswitch") != 0)
    {
        return false;
    }
    // EndsWithPng matches only when the name is exactly the stem, the digits and ".png", so at
    // most one digit count can match. Example: "dipswitch012.png" matches with three digits and
    // gives 12; "dipswitch12345.png" matches none.
    for (size_t digits = 1; digits <= 4; ++digits)
    {
        if (IsDigits(name, stem, digits) && EndsWithPng(name, stem + digits))
        {
            number = static_cast<uint32_t>(std::strtoul(name.substr(stem, digits).c_str(), nullptr, 10));
            return true;
        }
    }
    return false;
}

bool CWebPictures::ParseSegmentName(const std::string& name, std::string& digits)
{
    const size_t stem = 7; // "segment"
    // Exactly three digits: "segment007.png" gives "007", while "segment7.png" is refused.
    if (name.compare(0, stem, "segment") != 0 || !IsDigits(name, stem, 3) || !EndsWithPng(name, stem + 3))
    {
        return false;
    }
    digits = name.substr(stem, 3);
    return true;
}
