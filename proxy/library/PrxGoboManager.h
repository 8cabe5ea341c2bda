#pragma once

#include "util/KelmarImage.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CProxy;
class CPrxGobo;
class CPrxGoboLibrary;

// The interface's own copy of the gobo libraries: every sub-folder of the
// program's "glyphs/gobo" folder, read once when the proxy root is built.
// It mirrors nothing (the engine reads the same folders with its own
// classes); it resolves the identifiers that personality slots and
// attribute values name gobos by, and gives the views the gobos' images.
class CPrxGoboManager
{
public:
    static constexpr uint32_t kMaxLibraries = 64;
    // How a gobo image is read from its file; the screen layer installs its
    // image loader here. Without one no gobo has an image.
    using ImageLoader = std::function<bool(CKelmarImage& image, const boost::filesystem::path& file)>;

    // Reads the libraries at once.
    explicit CPrxGoboManager(CProxy* root);
    ~CPrxGoboManager();
    CPrxGoboManager(const CPrxGoboManager&) = delete;
    CPrxGoboManager& operator=(const CPrxGoboManager&) = delete;

    // The libraries of the program's "glyphs/gobo" folder.
    void Load();
    // The libraries of one folder; what was loaded before is dropped.
    void Load(const boost::filesystem::path& folder);

    CProxy* GetRoot() const { return m_root; }
    uint32_t GetCountLibrary() const { return static_cast<uint32_t>(m_libraries.size()); }
    CPrxGoboLibrary* GetLibrary(uint32_t index) const;
    int IndexOfLibrary(const CPrxGoboLibrary* library) const;
    // Folder name and label compare without regard to case.
    CPrxGoboLibrary* FindLibraryByFolder(const std::string& folder) const;
    CPrxGoboLibrary* FindLibraryByLabel(const std::string& label) const;
    // "STANDARD_OPEN": the library labelled "STANDARD_" and its gobo "OPEN";
    // only the first underscore splits. None when nothing matches.
    CPrxGobo* FindGobo(const std::string& identifier) const;
    // The gobo's identifier, empty for none.
    static std::string GetIdOf(const CPrxGobo* gobo);

    static void SetImageLoader(const ImageLoader& loader);
    static const ImageLoader& GetImageLoader();

private:
    void DeleteLibraries();

    CProxy* m_root;
    std::vector<CPrxGoboLibrary*> m_libraries;
};
