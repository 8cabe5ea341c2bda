/*
 * Reads one gobo library folder into CPrxGobo objects that the library owns. Load, which the
 * constructor calls, drops the old gobos and reads the label and description from the first two
 * lines of library.txt. It then lists the folder's bmp, gif and jpg images, sorts them
 * case-insensitively and keeps at most kMaxGobos. DeleteGobos frees the gobos, both on a reload
 * and on destruction. Lookups by index, pointer and stem all walk that sorted list.
 */
#include "proxy/library/PrxGoboLibrary.h"

#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboManager.h"
#include "util/Paths.h"
#include "util/TextFileLines.h"
#include "util/Utf8.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

CPrxGoboLibrary::CPrxGoboLibrary(CPrxGoboManager* manager, const boost::filesystem::path& folder)
    : m_manager(manager), m_folder(folder)
{
    Load();
}

CPrxGoboLibrary::~CPrxGoboLibrary()
{
    DeleteGobos();
}

void CPrxGoboLibrary::DeleteGobos()
{
    while (!m_gobos.empty())
    {
        delete m_gobos.back();
        m_gobos.pop_back();
    }
}

void CPrxGoboLibrary::Load()
{
    namespace fs = boost::filesystem;
    // Only the constructor sets the folder, so a library built with an empty folder never holds
    // gobos or texts.
    if (m_folder.empty())
    {
        return;
    }
    DeleteGobos();
    const fs::path description = m_folder / "library.txt";
    boost::system::error_code error;
    // Without library.txt the old gobos are already gone and no image is listed, so the library
    // ends up with no gobos.
    if (!fs::exists(description, error))
    {
        return;
    }
    std::vector<std::string> lines;
    // A failed read or fewer than two lines clears both texts, but the images are still listed.
    if (ReadTextLines(description, lines) && lines.size() >= 2)
    {
        // Made valid UTF-8 as the engine makes it, so both build the same
        // identifiers from the same bytes.
        m_label = lines[0];
        ExtractQuoted(m_label);
        m_label = ToValidUtf8(m_label);
        m_description = lines[1];
        ExtractQuoted(m_description);
        m_description = ToValidUtf8(m_description);
    }
    else
    {
        m_label.clear();
        m_description.clear();
    }
    std::vector<fs::path> files;
    for (const char* pattern : {"*.bmp", "*.gif", "*.jpg"})
    {
        ListDirectory(m_folder, pattern, files, true);
    }
    // One order over all three kinds: the picker lists the gobos by name.
    std::sort(files.begin(), files.end(), ComparePathsNoCase);
    // The cut comes after sorting, so 2050 images keep the first 2048 names in that order.
    if (files.size() > kMaxGobos)
    {
        files.resize(kMaxGobos);
    }
    for (const fs::path& file : files)
    {
        m_gobos.push_back(new CPrxGobo(this, file));
    }
}

std::string CPrxGoboLibrary::GetFolderName() const
{
    return ToValidUtf8(m_folder.filename().string());
}

int CPrxGoboLibrary::GetIndex() const
{
    return m_manager ? m_manager->IndexOfLibrary(this) : -1;
}

CPrxGobo* CPrxGoboLibrary::GetGobo(uint32_t index) const
{
    // The index is unsigned, so one bound check covers every bad value, and nullptr marks it.
    return index < m_gobos.size() ? m_gobos[index] : nullptr;
}

int CPrxGoboLibrary::IndexOfGobo(const CPrxGobo* gobo) const
{
    const auto it = std::find(m_gobos.begin(), m_gobos.end(), gobo);
    // A null gobo, or a gobo held by another library, gives -1.
    return gobo && it != m_gobos.end() ? static_cast<int>(it - m_gobos.begin()) : -1;
}

CPrxGobo* CPrxGoboLibrary::FindGobo(const std::string& stem) const
{
    for (CPrxGobo* gobo : m_gobos)
    {
        // The first gobo whose stem matches wins.
        if (CompareNoCase(gobo->GetStem(), stem) == 0)
        {
            return gobo;
        }
    }
    return nullptr;
}
