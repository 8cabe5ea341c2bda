#pragma once

#include "tools/resgen/Inventory.h"

#include <boost/filesystem.hpp>

#include <gd.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

// The folder of the built program, where the build wrote its resources.
inline boost::filesystem::path ProgramFolder()
{
    return boost::filesystem::path(TAVRIK_EXE).parent_path();
}

// The languages the program ships, as the build hands them to the generator.
inline std::vector<std::string> ShippedLanguageStems()
{
    std::vector<std::string> stems;
    for (boost::filesystem::directory_iterator
             it(boost::filesystem::path(TAVRIK_SOURCE_DIR) / "data" / "languages"),
         end;
         it != end; ++it)
    {
        if (it->path().extension() == ".xml")
        {
            stems.push_back(it->path().stem().string());
        }
    }
    return stems;
}

// Runs the build's resource generator into a folder with the Debian files the
// build gives it; returns its exit status (-1 when it could not run).
inline int RunResourceGenerator(const boost::filesystem::path& out)
{
    const std::string data = (boost::filesystem::path(TAVRIK_SOURCE_DIR) / "data" / "languages").string();
    std::vector<std::string> arguments = {
        TAVRIK_RESGEN,
        "--out",
        out.string(),
        "--draw-font",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "--languages",
        data,
        "--copy",
        "fonts-liberation2/LiberationSans-Regular.ttf=/usr/share/fonts/truetype/liberation2/"
        "LiberationSans-Regular.ttf",
        "--copy",
        "fonts-liberation2/copyright=/usr/share/doc/fonts-liberation2/copyright",
        "--copy",
        "fonts-dejavu-core/DejaVuSans-Bold.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "--copy",
        "fonts-dejavu-core/DejaVuSansMono-Bold.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
        "--copy",
        "fonts-dejavu-core/copyright=/usr/share/doc/fonts-dejavu-core/copyright"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
    {
        argv.push_back(&argument[0]);
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
    {
        return -1;
    }
    return WEXITSTATUS(status);
}

inline std::string ReadBytes(const boost::filesystem::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under a folder, as paths relative to it, in sorted order.
inline std::vector<std::string> FilesUnder(const boost::filesystem::path& root)
{
    std::vector<std::string> files;
    if (!boost::filesystem::is_directory(root))
    {
        return files;
    }
    for (boost::filesystem::recursive_directory_iterator it(root), end; it != end; ++it)
    {
        if (boost::filesystem::is_regular_file(it->path()))
        {
            files.push_back(it->path().lexically_relative(root).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The glyph a file of a glyph page stands for: its name up to the last '.',
// then up to the last '-', in capitals (names match ignoring case).
inline std::string GlyphNameOfFile(const std::string& file)
{
    std::string name = file.substr(0, file.rfind('.'));
    const size_t dash = name.rfind('-');
    if (dash != std::string::npos)
    {
        name = name.substr(0, dash);
    }
    for (char& c : name)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// A PNG read with libgd, for looking at single pixels.
class CPngFile
{
public:
    explicit CPngFile(const boost::filesystem::path& path)
    {
        FILE* file = std::fopen(path.string().c_str(), "rb");
        if (file)
        {
            m_image.reset(gdImageCreateFromPng(file));
            std::fclose(file);
        }
    }
    bool IsLoaded() const { return m_image != nullptr; }
    int Width() const { return m_image ? gdImageSX(m_image.get()) : 0; }
    int Height() const { return m_image ? gdImageSY(m_image.get()) : 0; }
    // 8-bit alpha, 255 opaque.
    int Alpha(int x, int y) const
    {
        const int gdAlpha = gdTrueColorGetAlpha(gdImageGetTrueColorPixel(m_image.get(), x, y));
        return 255 - ((gdAlpha << 1) + (gdAlpha >> 6));
    }
    // 0xRRGGBB of a pixel.
    uint32_t Rgb(int x, int y) const { return gdImageGetTrueColorPixel(m_image.get(), x, y) & 0xFFFFFF; }

private:
    struct Deleter
    {
        void operator()(gdImagePtr image) const { gdImageDestroy(image); }
    };
    std::unique_ptr<gdImage, Deleter> m_image;
};
