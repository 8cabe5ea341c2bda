#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The picture formats the program reads, told apart by a file's first bytes:
// a file's name says nothing of what it holds.
enum class EPictureFormat
{
    Unknown,
    Gif,
    Png,
    Bmp,
    Jpeg
};

EPictureFormat PictureFormatOf(const uint8_t* bytes, size_t size);

// What the header of a PNG, BMP or JPEG file says, checked before SDL_image
// sees the file: its decoders trust the file's lengths and read on past the
// end of a file cut short, or spin over a length that claims far more than
// is there. A problem is empty for a header that is whole and consistent
// with the file; otherwise it is a line for the operator saying what is
// wrong and, where the file gives them, the numbers: "Picture of 6000x10
// pixels; pictures are limited to 5120 pixels a side". Of a GIF only the
// canvas is judged, against the GIF reader's limit; the reader checks the
// rest as it reads. Width and height are set as soon as the header holds
// them.
struct SPictureHeader
{
    EPictureFormat format = EPictureFormat::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string problem;
};

SPictureHeader CheckPictureHeader(const uint8_t* bytes, size_t size);
