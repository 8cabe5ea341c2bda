#pragma once

#include "util/KelmarImage.h"

#include <string>

// Loads a picture the operator may have put into a library folder (gobo
// pictures). The reader is chosen by what the file holds, never by its
// name: GIF content goes to the program's own codec; PNG, BMP and JPEG
// content to SDL_image once its header is found whole and consistent with
// the file (PictureHeader.h); anything else is refused. A file that does not
// load is logged ("Could not load image" under "Utilities", the reason
// under "ImageHandler") and leaves the image as it was; a missing file is
// neither loaded nor logged. Files above 16 MiB and pictures declaring a side
// above 5120 pixels are refused before they are decoded.
bool LoadImageFile(CKelmarImage& image, const std::string& path);

// Makes LoadImageFile the reader of the gobo mirror's pictures, so that a
// broken or oversized gobo file is refused and logged, never decoded blindly.
void InstallGoboImageLoader();

// A 32-bit BMP file; false for an empty image or a file that cannot be
// written.
bool SaveImageBmp(const CKelmarImage& image, const std::string& path);

// What a picture file's header says of its size, without decoding it: true
// with the size for PNG, BMP and JPEG files, false for anything else or a
// header cut short.
bool ReadImageFileSize(const std::string& path, uint32_t& width, uint32_t& height);
