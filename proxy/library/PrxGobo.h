#pragma once

#include "util/KelmarImage.h"

#include <boost/filesystem/path.hpp>

#include <string>

class CPrxGoboLibrary;

// One image of a gobo library. Its image is read on first use and kept.
class CPrxGobo
{
public:
    CPrxGobo(CPrxGoboLibrary* library, const boost::filesystem::path& file);

    const boost::filesystem::path& GetFile() const { return m_file; }
    CPrxGoboLibrary* GetLibrary() const { return m_library; }
    // The file name up to its last "."; the caption of the gobo.
    std::string GetStem() const;
    // The library's label and the stem, upper-cased: the text the engine
    // names the same gobo by.
    std::string GetId() const;
    int GetIndex() const;
    // A copy of the image. The file is read once, on the first call after an
    // image loader is installed, whether or not it loads.
    CKelmarImage GetImage();
    bool IsLoaded() const { return m_loaded; }

private:
    boost::filesystem::path m_file;
    CPrxGoboLibrary* m_library;
    CKelmarImage m_image;
    bool m_loaded = false;
};
