#pragma once

#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <boost/filesystem.hpp>

#include <gd.h>

#include <cstdio>
#include <string>

// Writes a PNG keeping the image's alpha (libgd keeps 7 bits of it: 0 and
// 255 come back exactly), so tests can lay out glyph folders of their own.
inline bool WriteTestPng(const boost::filesystem::path& path, const CKelmarImage& image)
{
    boost::filesystem::create_directories(path.parent_path());
    gdImagePtr picture = gdImageCreateTrueColor(image.GetWidth(), image.GetHeight());
    if (!picture)
    {
        return false;
    }
    gdImageAlphaBlending(picture, 0);
    gdImageSaveAlpha(picture, 1);
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const CRgba pixel(image.GetPixel(x, y));
            gdImageSetPixel(picture, x, y,
                            gdTrueColorAlpha(pixel.GetRed(), pixel.GetGreen(), pixel.GetBlue(),
                                             (255 - pixel.GetAlpha()) >> 1));
        }
    }
    FILE* file = std::fopen(path.string().c_str(), "wb");
    bool written = false;
    if (file)
    {
        gdImagePng(picture, file);
        written = std::fclose(file) == 0;
    }
    gdImageDestroy(picture);
    return written;
}

// A picture of one colour.
inline bool WriteTestPicture(const boost::filesystem::path& path, int width, int height,
                             const CRgba& colour = CRgba(255, 255, 255, 255))
{
    CKelmarImage image(width, height);
    image.Fill(colour);
    return WriteTestPng(path, image);
}
