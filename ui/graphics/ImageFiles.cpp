#include "ui/graphics/ImageFiles.h"

#include "proxy/library/PrxGoboManager.h"
#include "ui/graphics/Surface.h"
#include "util/GifFile.h"
#include "util/GifFrame.h"
#include "util/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

namespace
{
const uint64_t kMaxFileBytes = 16u * 1024u * 1024u;

// The text after the last '.' of the file's name, the whole name when it
// has none, and nothing for a name that starts with its only '.'.
std::string ExtensionOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
    {
        return name;
    }
    return dot == 0 ? std::string() : name.substr(dot + 1);
}

bool IsGifName(const std::string& path)
{
    std::string extension = ExtensionOf(path);
    for (char& c : extension)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == "gif";
}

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
    if (IsGifName(path))
    {
        CGifFile document(nullptr, 10, 10);
        // A picture is the first frame: the rest of the file is not read.
        document.Load(path, 1);
        const CGifFrame* frame = document.GetFrame(0);
        if (!frame)
        {
            return false;
        }
        frame->Render(*this, false, CRgba());
        return true;
    }
    if (!IsFile(path))
    {
        return false;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface)
    {
        std::printf("IMG_Load error: %s\n", SDL_GetError());
        std::fflush(stdout);
        return false;
    }
    Surface_ToImage(surface, *this);
    SDL_FreeSurface(surface);
    return true;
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
    if (IsGifName(path))
    {
        if (image.LoadFromFile(path))
        {
            return true;
        }
        // The GIF reader refuses quietly; the operator still learns which
        // file of the folder is broken.
        LogFailure(path, "Not a readable GIF picture");
        return false;
    }
    // Library folders are the operator's: a huge file or a picture larger
    // than any image can be is refused before SDL_image allocates for it.
    boost::system::error_code error;
    const uint64_t bytes = IsFile(path) ? boost::filesystem::file_size(path, error) : 0;
    if (!error && bytes > kMaxFileBytes)
    {
        LogFailure(path, "File larger than 16 MiB");
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    if (ReadImageFileSize(path, width, height) &&
        (width > CKelmarImage::kMaxSide || height > CKelmarImage::kMaxSide))
    {
        LogFailure(path, "Picture larger than 5120 pixels");
        return false;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface)
    {
        LogFailure(path, SDL_GetError());
        return false;
    }
    if (surface->w > static_cast<int>(CKelmarImage::kMaxSide) ||
        surface->h > static_cast<int>(CKelmarImage::kMaxSide))
    {
        SDL_FreeSurface(surface);
        LogFailure(path, "Picture larger than 5120 pixels");
        return false;
    }
    // Any depth, paletted pictures included: each pixel is read through the
    // surface's own format.
    Surface_ToImage(surface, image);
    SDL_FreeSurface(surface);
    return true;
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
