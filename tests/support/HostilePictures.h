#pragma once

#include "util/GifFile.h"
#include "util/GifFrame.h"

#include <sstream>
#include <string>

// Picture files that once crashed or froze the program when found in an
// operator's folder, byte for byte, and GIF content made by our own writer.

// 28 bytes: a BMP cut short in its header, claiming 2048 x 1536. SDL_image
// made a surface of 202 bytes a pixel, pitch 0 and a 1-byte buffer of it.
inline std::string HostileCutBmp()
{
    return std::string("BM\x8E\0\0\0\0\0\0\xB0\0v\0\0\0(\0\0\0\x08\0\0\0\x06\0\0M\x8E", 28);
}

// 47 bytes: a PNG whose chunk after the header claims 0x60000000 bytes;
// libpng read on at the end of the file for ever.
inline std::string HostileLongChunkPng()
{
    return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x08\0\0\0\x08\x08\x02\0\0\0Km)\xDC"
                       "`\0\0\0bKGD\0\0\0\0\0\0",
                       47);
}

// A 7 x 5 GIF as the program writes it: a frame of two colours, the left
// half palette entry 1.
inline std::string WrittenGif()
{
    CGifFile file(nullptr, 7, 5);
    file.SetColourBits(1);
    file.SetPaletteColour(0, CRgba(10, 20, 30, 255));
    file.SetPaletteColour(1, CRgba(200, 150, 100, 255));
    CGifFrame* frame = file.InsertFrame(0, -1);
    frame->SetWidth(7);
    frame->SetHeight(5);
    for (uint32_t i = 0; i < frame->GetPixelCount(); ++i)
    {
        frame->SetIndex(i, i % 7 < 3 ? 1 : 0);
    }
    std::ostringstream out;
    file.Write(out);
    return out.str();
}

// The same cut inside its blocks: SDL_image's GIF decoder never returned
// from it, whatever the file was called.
inline std::string HostileCutGif()
{
    return WrittenGif().substr(0, 64);
}
