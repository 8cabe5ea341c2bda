/*
 * Writes everything an inventory lists under one root folder, in a fixed order. It checks that
 * each file to copy has an existing source, empties the folders the inventory owns, draws pictures
 * to PNG and gobos to BMP, writes the texts, synthesises sounds to WAV, and copies fonts and
 * licences last. Each step stops at its first failure after one line on standard error, and
 * whatever was written before stays on disk.
 */
#include "tools/resgen/Generator.h"

#include "tools/resgen/Sounds.h"
#include "ui/graphics/SkinGeometry.h"

#include <boost/filesystem.hpp>

#include <cstdio>
#include <fstream>

namespace fs = boost::filesystem;

namespace
{
bool MakeFolder(const fs::path& folder)
{
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is not an error.
    boost::system::error_code error;
    fs::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "resgen: cannot create %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

bool WriteBytes(const fs::path& path, const std::string& bytes)
{
    // Binary mode keeps the bytes as given where line ends would be translated; trunc replaces an
    // older file of the same name.
    std::ofstream out(path.string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test lets a failed flush show too. A stream that never opened stays
    // failed through write and close, so this one check covers both cases.
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "resgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool CopyFile(const CCopiedFile& file, const fs::path& root, const std::map<std::string, std::string>& copies)
{
    // The key is the same "package/source" that WriteResources looks up before anything is
    // written.
    const auto found = copies.find(file.package + "/" + file.source);
    if (found == copies.end())
    {
        std::fprintf(stderr, "resgen: no path given for %s of the Debian package %s\n", file.source.c_str(),
                     file.package.c_str());
        return false;
    }
    const fs::path target = root / file.target;
    boost::system::error_code error;
    // copy_file does not create folders, so the target's parent is made first.
    if (!MakeFolder(target.parent_path()))
    {
        return false;
    }
    fs::copy_file(found->second, target, fs::copy_option::overwrite_if_exists, error);
    if (error)
    {
        std::fprintf(stderr, "resgen: cannot copy %s (package %s): %s\n", found->second.c_str(),
                     file.package.c_str(), error.message().c_str());
        return false;
    }
    return true;
}
} // namespace

bool WriteResources(const std::string& folder, const CInventory& inventory,
                    const std::map<std::string, std::string>& copies)
{
    const fs::path root(folder);
    // Every copied file is there before anything is drawn, so a missing
    // package fails at once and names itself.
    for (const std::vector<CCopiedFile>* files : {&inventory.fonts, &inventory.licences})
    {
        for (const CCopiedFile& file : *files)
        {
            const auto found = copies.find(file.package + "/" + file.source);
            // A path that exists but is not a regular file, such as a folder, also counts as
            // missing.
            if (found == copies.end() || !fs::is_regular_file(found->second))
            {
                std::fprintf(stderr, "resgen: %s of the Debian package %s is missing: install %s\n",
                             file.source.c_str(), file.package.c_str(), file.package.c_str());
                return false;
            }
        }
    }
    for (const std::string& owned : inventory.folders)
    {
        boost::system::error_code error;
        // remove_all reports no error for a folder that is not there, so a first run passes; files
        // beside the owned folders are left alone.
        fs::remove_all(root / owned, error);
        if (error)
        {
            std::fprintf(stderr, "resgen: cannot empty %s: %s\n", (root / owned).string().c_str(),
                         error.message().c_str());
            return false;
        }
    }
    for (const CPicture& picture : inventory.pictures)
    {
        const fs::path target = root / picture.folder;
        // Each picture makes its own folder, and making an existing one again succeeds, so
        // pictures may share folders in any order.
        if (!MakeFolder(target))
        {
            return false;
        }
        CCanvas canvas(picture.width, picture.height);
        picture.draw(canvas);
        if (!canvas.SavePng((target / picture.FileName()).string()))
        {
            std::fprintf(stderr, "resgen: cannot write %s\n", (target / picture.FileName()).string().c_str());
            return false;
        }
    }
    for (const CGoboPicture& gobo : inventory.gobos)
    {
        const fs::path target = root / gobo.folder;
        if (!MakeFolder(target))
        {
            return false;
        }
        // Gobo canvases are square, which the gobo renderer needs since it reads only the width.
        CCanvas canvas(SkinGeometry::kGobo, SkinGeometry::kGobo);
        gobo.draw(canvas);
        if (!canvas.SaveBmp((target / (gobo.name + ".bmp")).string()))
        {
            std::fprintf(stderr, "resgen: cannot write %s\n",
                         (target / (gobo.name + ".bmp")).string().c_str());
            return false;
        }
    }
    for (const CTextFile& text : inventory.texts)
    {
        const fs::path target = root / text.path;
        if (!MakeFolder(target.parent_path()) || !WriteBytes(target, text.text))
        {
            return false;
        }
    }
    // Sound names carry no folder, so the audio folder, emptied above, is made once here.
    if (!MakeFolder(root / "audio"))
    {
        return false;
    }
    for (const CSound& sound : inventory.sounds)
    {
        const std::vector<uint8_t> bytes = Sounds::WavFile(sound.synthesise());
        if (!WriteBytes(root / "audio" / (sound.name + ".wav"), std::string(bytes.begin(), bytes.end())))
        {
            return false;
        }
    }
    // Sources were checked at the start, so these copies fail only on a copy error.
    for (const CCopiedFile& file : inventory.fonts)
    {
        if (!CopyFile(file, root, copies))
        {
            return false;
        }
    }
    for (const CCopiedFile& file : inventory.licences)
    {
        if (!CopyFile(file, root, copies))
        {
            return false;
        }
    }
    return true;
}
