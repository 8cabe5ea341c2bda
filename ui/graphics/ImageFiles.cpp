#include "ui/graphics/ImageFiles.h"

#include "proxy/library/PrxGoboManager.h"
#include "ui/graphics/PictureHeader.h"
#include "ui/graphics/Surface.h"
#include "util/GifFile.h"
#include "util/GifFrame.h"
#include "util/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace
{
const uint64_t kMaxFileBytes = 16u * 1024u * 1024u;

// The layout of the image's own pixels, 0xAABBGGRR, as an SDL format: a
// surface in it is read word for word.
const uint32_t kImageRedMask = 0x000000FFu;
const uint32_t kImageGreenMask = 0x0000FF00u;
const uint32_t kImageBlueMask = 0x00FF0000u;
const uint32_t kImageAlphaMask = 0xFF000000u;

bool IsFile(const std::string& path)
{
    boost::system::error_code error;
    return boost::filesystem::is_regular_file(path, error);
}

bool Exists(const std::string& path)
{
    boost::system::error_code error;
    return boost::filesystem::exists(path, error);
}

void LogFailure(const std::string& path, const std::string& reason)
{
    LogMessage("Utilities", "Could not load image \"" + path + "\"", 1);
    LogMessage("ImageHandler", "Error: " + reason + " : " + path, 1);
}

// The whole file, read once: what is checked is what is decoded. Only
// regular files are opened (a named pipe in a picture folder would never
// end), and a huge file is refused before it is read.
bool ReadPictureFile(const std::string& path, std::string& bytes, std::string& reason)
{
    if (!IsFile(path))
    {
        reason = "Not a file";
        return false;
    }
    boost::system::error_code error;
    const uint64_t size = boost::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes)
    {
        reason = error ? "Cannot be read" : "File larger than 16 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        reason = "Cannot be read";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.size() > kMaxFileBytes)
    {
        reason = "File larger than 16 MiB";
        return false;
    }
    return true;
}

bool DecodeGif(const std::string& bytes, CKelmarImage& image)
{
    CGifFile document(nullptr, 10, 10);
    std::istringstream in(bytes);
    // A picture is the first frame: the rest of the file is not read.
    document.Read(in, 1);
    const CGifFrame* frame = document.GetFrame(0);
    if (!frame)
    {
        return false;
    }
    frame->Render(image, false, CRgba());
    return true;
}

// A paletted surface, colour by colour: SDL's own conversion looks its
// pixels up in a table as long as the palette, and a decoder leaves indices
// beyond a short palette as the file has them. Those are opaque black.
void PalettedToImage(SDL_Surface* surface, CKelmarImage& image)
{
    const SDL_Palette* palette = surface->format->palette;
    image.Resize(static_cast<uint32_t>(surface->w), static_cast<uint32_t>(surface->h), true);
    for (int y = 0; y < surface->h; ++y)
    {
        const Uint8* row =
            static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
        {
            const int index = row[x];
            CRgba colour(0, 0, 0, 255);
            if (index < palette->ncolors)
            {
                const SDL_Color& entry = palette->colors[index];
                colour = CRgba(entry.r, entry.g, entry.b, 255);
            }
            image.SetPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), colour);
        }
    }
}

// What a decoder hands back is taken only when its pixels can be read
// within their buffer and fit an image; it is then brought into the image's
// own layout before a pixel is read.
bool DecodedToImage(SDL_Surface* surface, CKelmarImage& image, std::string& reason)
{
    if (!Surface_IsReadable(surface) || surface->w < 1 || surface->h < 1 ||
        surface->w > static_cast<int>(CKelmarImage::kMaxSide) ||
        surface->h > static_cast<int>(CKelmarImage::kMaxSide))
    {
        reason = "Unsupported image format";
        return false;
    }
    SDL_PixelFormat* format = surface->format;
    if (format->BytesPerPixel == 1)
    {
        if (!format->palette || !format->palette->colors || format->BitsPerPixel != 8 ||
            format->palette->ncolors < 0)
        {
            reason = "Unsupported image format";
            return false;
        }
        PalettedToImage(surface, image);
        return true;
    }
    if (format->Rloss != 0 || format->Gloss != 0 || format->Bloss != 0)
    {
        // 15 and 16-bit pictures: SDL's conversion leaves 248 of a full
        // 5-bit channel, reading each pixel by its format widens it to 255.
        // The surface is known readable, so this reads within its rows.
        Surface_ToImage(surface, image);
        return true;
    }
    // A colour key is not transparency here: pictures read as they are drawn.
    SDL_SetColorKey(surface, 0, 0);
    SDL_Surface* layout = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, kImageRedMask, kImageGreenMask,
                                               kImageBlueMask, kImageAlphaMask);
    SDL_Surface* converted = layout ? SDL_ConvertSurface(surface, layout->format, SDL_SWSURFACE) : nullptr;
    if (layout)
    {
        SDL_FreeSurface(layout);
    }
    const bool readable = converted && Surface_IsReadable(converted) && converted->w == surface->w &&
                          converted->h == surface->h && converted->format->BytesPerPixel == 4;
    if (readable)
    {
        Surface_ToImage(converted, image);
    }
    if (converted)
    {
        SDL_FreeSurface(converted);
    }
    if (!readable)
    {
        reason = "Unsupported image format";
    }
    return readable;
}

// The picture the bytes hold, read by what their first bytes say they are:
// GIF by the program's own reader, PNG, BMP and JPEG by SDL_image once
// their headers are found whole. The image changes only when it loads.
bool DecodePicture(const std::string& bytes, CKelmarImage& image, std::string& reason)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const SPictureHeader header = CheckPictureHeader(data, bytes.size());
    if (header.format == EPictureFormat::Gif)
    {
        if (DecodeGif(bytes, image))
        {
            return true;
        }
        // A canvas over the reader's limit is kept unloaded by design, and
        // the line says so rather than calling the file broken.
        reason = header.problem.empty() ? "Not a readable GIF picture" : header.problem;
        return false;
    }
    if (!header.problem.empty())
    {
        reason = header.problem;
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
    {
        reason = SDL_GetError();
        return false;
    }
    SDL_Surface* surface = nullptr;
    switch (header.format)
    {
    case EPictureFormat::Png:
        surface = IMG_LoadPNG_RW(stream);
        break;
    case EPictureFormat::Bmp:
        surface = IMG_LoadBMP_RW(stream);
        break;
    case EPictureFormat::Jpeg:
        surface = IMG_LoadJPG_RW(stream);
        break;
    default:
        break;
    }
    SDL_RWclose(stream);
    if (!surface)
    {
        reason = SDL_GetError();
        return false;
    }
    CKelmarImage decoded;
    const bool loaded = DecodedToImage(surface, decoded, reason);
    SDL_FreeSurface(surface);
    if (loaded)
    {
        image = decoded;
    }
    return loaded;
}

uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | bytes[at + 3];
}

uint32_t LittleEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// A JPEG's size is in its first start-of-frame segment, after any number of
// other segments.
bool ReadJpegSize(std::istream& in, uint32_t& width, uint32_t& height)
{
    for (int segments = 0; segments < 1024; ++segments)
    {
        int c = in.get();
        while (c == 0xFF)
        {
            c = in.get();
        }
        if (c == std::char_traits<char>::eof())
        {
            return false;
        }
        const int marker = c;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            continue;
        }
        uint8_t length[2];
        if (!in.read(reinterpret_cast<char*>(length), 2))
        {
            return false;
        }
        const int size = (length[0] << 8) | length[1];
        if (size < 2)
        {
            return false;
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame)
        {
            uint8_t frame[5];
            if (!in.read(reinterpret_cast<char*>(frame), 5))
            {
                return false;
            }
            height = (frame[1] << 8) | frame[2];
            width = (frame[3] << 8) | frame[4];
            return true;
        }
        in.ignore(size - 2);
    }
    return false;
}
} // namespace

bool ReadImageFileSize(const std::string& path, uint32_t& width, uint32_t& height)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> header(26, 0);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 24 && std::equal(kPng, kPng + 8, header.begin()))
    {
        width = BigEndian32(header, 16);
        height = BigEndian32(header, 20);
        return true;
    }
    if (got >= 26 && header[0] == 'B' && header[1] == 'M')
    {
        const uint32_t infoSize = LittleEndian32(header, 14);
        if (infoSize == 12)
        {
            width = header[18] | (header[19] << 8);
            height = header[20] | (header[21] << 8);
            return true;
        }
        // Rows may run bottom-up (a positive height) or top-down (negative).
        const int32_t signedWidth = static_cast<int32_t>(LittleEndian32(header, 18));
        const int32_t signedHeight = static_cast<int32_t>(LittleEndian32(header, 22));
        width =
            signedWidth < 0 ? 0u - static_cast<uint32_t>(signedWidth) : static_cast<uint32_t>(signedWidth);
        height =
            signedHeight < 0 ? 0u - static_cast<uint32_t>(signedHeight) : static_cast<uint32_t>(signedHeight);
        return true;
    }
    if (got >= 2 && header[0] == 0xFF && header[1] == 0xD8)
    {
        in.clear();
        in.seekg(2);
        return ReadJpegSize(in, width, height);
    }
    return false;
}

bool CKelmarImage::LoadFromFile(const std::string& path)
{
    // A missing file or a folder is passed over without a word.
    if (!IsFile(path))
    {
        return false;
    }
    std::string bytes;
    std::string reason;
    if (ReadPictureFile(path, bytes, reason) && DecodePicture(bytes, *this, reason))
    {
        return true;
    }
    // The GIF reader refuses quietly.
    if (PictureFormatOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != EPictureFormat::Gif)
    {
        std::printf("IMG_Load error: %s\n", reason.c_str());
        std::fflush(stdout);
    }
    return false;
}

void InstallGoboImageLoader()
{
    CPrxGoboManager::SetImageLoader([](CKelmarImage& image, const boost::filesystem::path& file)
                                    { return LoadImageFile(image, file.string()); });
}

bool LoadImageFile(CKelmarImage& image, const std::string& path)
{
    if (!Exists(path))
    {
        return false;
    }
    // Library folders are the operator's: whatever a file holds, it is
    // refused with a line naming it rather than decoded blindly.
    std::string bytes;
    std::string reason;
    if (ReadPictureFile(path, bytes, reason) && DecodePicture(bytes, image, reason))
    {
        return true;
    }
    LogFailure(path, reason);
    return false;
}

bool SaveImageBmp(const CKelmarImage& image, const std::string& path)
{
    if (image.IsEmpty())
    {
        return false;
    }
    CSurface surface(image);
    if (!surface.Get())
    {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "wb");
    if (!stream)
    {
        return false;
    }
    return SDL_SaveBMP_RW(surface.Get(), stream, 1) == 0;
}
