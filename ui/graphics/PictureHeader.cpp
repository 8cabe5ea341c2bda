#include "ui/graphics/PictureHeader.h"

#include "util/GifFile.h"
#include "util/KelmarImage.h"

#include <cstring>

namespace
{
// Each refusal names what the file says and what is read instead, so that an
// operator can tell a picture that is merely too large or of a kind not read
// from one that is broken.

std::string Number(uint64_t value)
{
    return std::to_string(value);
}

std::string SizeText(const SPictureHeader& header)
{
    return "Picture of " + Number(header.width) + "x" + Number(header.height) + " pixels";
}

// The file ends before what its header says must be there.
std::string CutShort(const std::string& what, uint64_t end, size_t size)
{
    return "File cut short: " + what + " ends at byte " + Number(end) + ", the file holds " + Number(size);
}

const char* const kJpegCutShort = "File cut short: the JPEG ends before its first scan";

std::string ChunkCutShort(const std::string& what, uint64_t claimed, size_t left)
{
    return "File cut short: " + what + " claims " + Number(claimed) + " bytes, " + Number(left) + " are left";
}

const uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian16(const uint8_t* at)
{
    return (static_cast<uint32_t>(at[0]) << 8) | at[1];
}

uint32_t BigEndian32(const uint8_t* at)
{
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

uint32_t LittleEndian16(const uint8_t* at)
{
    return at[0] | (static_cast<uint32_t>(at[1]) << 8);
}

uint32_t LittleEndian32(const uint8_t* at)
{
    return at[0] | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

bool IsSide(uint32_t side)
{
    return side >= 1 && side <= CKelmarImage::kMaxSide;
}

// The size check comes first, so that a picture too large for any image is
// named as such even when the rest of its file is missing.
bool CheckSize(SPictureHeader& header)
{
    if (header.width > CKelmarImage::kMaxSide || header.height > CKelmarImage::kMaxSide)
    {
        header.problem = SizeText(header) + "; pictures are limited to " + Number(CKelmarImage::kMaxSide) +
                         " pixels a side";
        return false;
    }
    if (!IsSide(header.width) || !IsSide(header.height))
    {
        header.problem = SizeText(header) + "; a picture needs at least one pixel each way";
        return false;
    }
    return true;
}

void CheckBmp(const uint8_t* bytes, size_t size, SPictureHeader& header)
{
    if (size < 18)
    {
        header.problem = "File cut short: a BMP header needs 18 bytes, the file holds " + Number(size);
        return;
    }
    const uint32_t infoSize = LittleEndian32(bytes + 14);
    const bool core = infoSize == 12;
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
    {
        header.problem = "BMP header of an unknown kind (" + Number(infoSize) + " bytes)";
        return;
    }
    if (size < 14 + static_cast<uint64_t>(infoSize))
    {
        header.problem = CutShort("its BMP header", 14 + static_cast<uint64_t>(infoSize), size);
        return;
    }
    uint32_t planes = 0;
    uint32_t bits = 0;
    uint32_t compression = 0;
    uint32_t colours = 0;
    if (core)
    {
        header.width = LittleEndian16(bytes + 18);
        header.height = LittleEndian16(bytes + 20);
        planes = LittleEndian16(bytes + 22);
        bits = LittleEndian16(bytes + 24);
    }
    else
    {
        // Rows run bottom-up (a positive height) or top-down (negative).
        const int32_t width = static_cast<int32_t>(LittleEndian32(bytes + 18));
        const int32_t height = static_cast<int32_t>(LittleEndian32(bytes + 22));
        header.width = width < 0 ? 0u - static_cast<uint32_t>(width) : static_cast<uint32_t>(width);
        header.height = height < 0 ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height);
        if (width < 0)
        {
            header.problem = "BMP of a negative width (" + std::to_string(width) + " pixels)";
            return;
        }
        planes = LittleEndian16(bytes + 26);
        bits = LittleEndian16(bytes + 28);
        compression = LittleEndian32(bytes + 30);
        colours = LittleEndian32(bytes + 46);
    }
    if (!CheckSize(header))
    {
        return;
    }
    if (planes != 1)
    {
        header.problem = "BMP of " + Number(planes) + " colour planes; only pictures of one are read";
        return;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    {
        header.problem = "BMP of " + Number(bits) + " bits a pixel; 1, 4, 8, 16, 24 and 32 are read";
        return;
    }
    // Uncompressed rows, or 16 and 32 bits with their own channel masks. The
    // run-length forms are refused: their runs are not checked against the
    // picture before they are written into it.
    const bool masks = compression == 3;
    if (compression != 0 && !(masks && (bits == 16 || bits == 32)))
    {
        switch (compression)
        {
        case 1:
        case 2:
            header.problem = "BMP uses run-length compression, which is not read";
            break;
        case 3:
            header.problem = "BMP of " + Number(bits) +
                             " bits a pixel with channel masks; masks are read at 16 and 32 bits only";
            break;
        case 4:
        case 5:
            header.problem = std::string("BMP holds a ") + (compression == 4 ? "JPEG" : "PNG") +
                             " picture, which is not read";
            break;
        default:
            header.problem = "BMP of an unknown compression (" + Number(compression) + "), which is not read";
            break;
        }
        return;
    }
    uint64_t palette = 14 + static_cast<uint64_t>(infoSize) + (masks && infoSize == 40 ? 12 : 0);
    if (bits <= 8)
    {
        // The decoder fills a palette of 2^bits entries with as many as the
        // file claims.
        if (colours > (1u << bits))
        {
            header.problem = "BMP palette of " + Number(colours) + " colours; " + Number(bits) +
                             " bits a pixel allow " + Number(1u << bits);
            return;
        }
        palette += static_cast<uint64_t>(colours == 0 ? 1u << bits : colours) * (core ? 3 : 4);
    }
    const uint64_t rowBytes = (static_cast<uint64_t>(header.width) * bits + 31) / 32 * 4;
    const uint64_t pixels = LittleEndian32(bytes + 10);
    if (palette > size)
    {
        header.problem = CutShort("its BMP palette", palette, size);
    }
    else if (pixels < 14 + static_cast<uint64_t>(infoSize))
    {
        header.problem = "BMP pixels said to start at byte " + Number(pixels) + ", inside its header";
    }
    else if (pixels + rowBytes * header.height > size)
    {
        header.problem = CutShort("its BMP pixel data", pixels + rowBytes * header.height, size);
    }
}

void CheckPng(const uint8_t* bytes, size_t size, SPictureHeader& header)
{
    if (size < 24 || BigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
    {
        header.problem = size < 24
                             ? "File cut short: a PNG header needs 24 bytes, the file holds " + Number(size)
                             : "PNG without its header chunk";
        return;
    }
    header.width = BigEndian32(bytes + 16);
    header.height = BigEndian32(bytes + 20);
    if (!CheckSize(header))
    {
        return;
    }
    // Every chunk lies within the file: libpng reads a chunk's whole claimed
    // length, past the end of the file if need be. A file may end without its
    // closing chunk after the picture data.
    size_t at = 8;
    bool data = false;
    while (at < size)
    {
        if (size - at < 12)
        {
            header.problem = CutShort("the PNG chunk at byte " + Number(at), at + 12, size);
            return;
        }
        const uint32_t length = BigEndian32(bytes + at);
        const uint8_t* type = bytes + at + 4;
        for (int i = 0; i < 4; ++i)
        {
            const uint8_t c = type[i];
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            {
                header.problem = "PNG chunk without a name";
                return;
            }
        }
        if (length > 0x7FFFFFFFu || length > size - at - 12)
        {
            header.problem = ChunkCutShort("the PNG chunk \"" + std::string(type, type + 4) + "\"", length,
                                           size - at - 12);
            return;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
        {
            break;
        }
        data = data || std::memcmp(type, "IDAT", 4) == 0;
        at += 12 + static_cast<size_t>(length);
    }
    if (!data)
    {
        header.problem = "PNG without picture data";
    }
}

// Every scan of a progressive JPEG passes over the whole picture: a small
// file of thousands of scans over a large picture would hold the interface
// for minutes. Encoders write about ten.
const uint32_t kMaxJpegScans = 100;

// The scans from the one whose data starts at the given place, stopping at
// the end of the picture or of the file (a file cut short in its scans is
// libjpeg's to finish). Scan data holds 0xFF only before 0x00 or a restart
// marker, so the next other marker ends it.
uint32_t CountJpegScans(const uint8_t* bytes, size_t size, size_t at)
{
    uint32_t scans = 1;
    while (scans <= kMaxJpegScans)
    {
        while (at + 1 < size && !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && bytes[at + 1] != 0xFF &&
                                  !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)))
        {
            ++at;
        }
        if (at + 1 >= size || bytes[at + 1] == 0xD9)
        {
            break;
        }
        const uint8_t marker = bytes[at + 1];
        at += 2;
        if (marker == 0x01)
        {
            continue;
        }
        if (size - at < 2)
        {
            break;
        }
        scans += marker == 0xDA ? 1 : 0;
        at += BigEndian16(bytes + at);
    }
    return scans;
}

void CheckJpeg(const uint8_t* bytes, size_t size, SPictureHeader& header)
{
    // Segment after segment up to the start of the first scan; libjpeg copes
    // with scan data cut short, not with segments that claim more than the
    // file holds.
    bool frame = false;
    size_t at = 2;
    for (;;)
    {
        if (at >= size || bytes[at] != 0xFF)
        {
            header.problem = at >= size ? kJpegCutShort : "JPEG segment without a marker";
            return;
        }
        while (at < size && bytes[at] == 0xFF)
        {
            ++at;
        }
        if (at >= size)
        {
            header.problem = kJpegCutShort;
            return;
        }
        const uint8_t marker = bytes[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0x00)
        {
            header.problem = "JPEG without a scan";
            return;
        }
        if (size - at < 2)
        {
            header.problem = kJpegCutShort;
            return;
        }
        const uint32_t length = BigEndian16(bytes + at);
        if (length < 2 || length > size - at)
        {
            header.problem = length < 2 ? "JPEG segment of a wrong length"
                                        : ChunkCutShort("a JPEG segment", length, size - at);
            return;
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame)
        {
            if (frame || length < 8)
            {
                header.problem = frame ? "JPEG with two frames" : "JPEG segment of a wrong length";
                return;
            }
            frame = true;
            header.height = BigEndian16(bytes + at + 3);
            header.width = BigEndian16(bytes + at + 5);
            const uint32_t components = bytes[at + 7];
            if (!CheckSize(header))
            {
                return;
            }
            if (components < 1 || components > 4 || length != 8 + 3 * components)
            {
                header.problem = "JPEG frame of a wrong length";
                return;
            }
        }
        if (marker == 0xDA)
        {
            if (!frame)
            {
                header.problem = "JPEG scan before its frame";
            }
            else if (CountJpegScans(bytes, size, at + length) > kMaxJpegScans)
            {
                header.problem = "JPEG with more than 100 scans";
            }
            return;
        }
        at += length;
    }
}
} // namespace

EPictureFormat PictureFormatOf(const uint8_t* bytes, size_t size)
{
    if (size >= 3 && std::memcmp(bytes, "GIF", 3) == 0)
    {
        return EPictureFormat::Gif;
    }
    if (size >= sizeof(kPngSignature) && std::memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0)
    {
        return EPictureFormat::Png;
    }
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
    {
        return EPictureFormat::Bmp;
    }
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    {
        return EPictureFormat::Jpeg;
    }
    return EPictureFormat::Unknown;
}

SPictureHeader CheckPictureHeader(const uint8_t* bytes, size_t size)
{
    SPictureHeader header;
    header.format = PictureFormatOf(bytes, size);
    switch (header.format)
    {
    case EPictureFormat::Gif:
        // The program's own reader checks as it reads; its one refusal by
        // design, a large canvas, is named here so that it is not taken for
        // a broken file. The size of a file that only starts with "GIF" is
        // noise, not a canvas.
        if (size >= 10)
        {
            header.width = LittleEndian16(bytes + 6);
            header.height = LittleEndian16(bytes + 8);
            const bool signature =
                std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0;
            if (signature && (header.width > CGifFile::kMaxCanvas || header.height > CGifFile::kMaxCanvas))
            {
                header.problem = SizeText(header) + "; GIF pictures are limited to " +
                                 Number(CGifFile::kMaxCanvas) + " pixels a side";
            }
        }
        break;
    case EPictureFormat::Png:
        CheckPng(bytes, size, header);
        break;
    case EPictureFormat::Bmp:
        CheckBmp(bytes, size, header);
        break;
    case EPictureFormat::Jpeg:
        CheckJpeg(bytes, size, header);
        break;
    case EPictureFormat::Unknown:
        header.problem = "Not a PNG, BMP, JPEG or GIF picture";
        break;
    }
    return header;
}
