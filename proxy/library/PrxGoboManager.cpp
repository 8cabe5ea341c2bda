/*
 * Builds and owns the gobo libraries. Load lists a folder's sub-folders, sorts them
 * case-insensitively, keeps at most kMaxLibraries and builds a CPrxGoboLibrary for each, and each
 * library reads its own folder at once. An identifier is resolved by splitting it at the first
 * underscore, finding the library by label and then the gobo by stem within it. All managers share
 * one image loader, kept in a function-local static.
 */
#include "proxy/library/PrxGoboManager.h"

#include "platform/Folders.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboLibrary.h"
#include "util/Log.h"
#include "util/Paths.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>

namespace
{
// Built on first call, so SetImageLoader works before any manager exists, and the loader outlives
// each manager.
CPrxGoboManager::ImageLoader& Loader()
{
    static CPrxGoboManager::ImageLoader loader;
    return loader;
}
} // namespace

CPrxGoboManager::CPrxGoboManager(CProxy* root) : m_root(root)
{
    Load();
}

CPrxGoboManager::~CPrxGoboManager()
{
    DeleteLibraries();
}

void CPrxGoboManager::DeleteLibraries()
{
    while (!m_libraries.empty())
    {
        delete m_libraries.back();
        m_libraries.pop_back();
    }
}

void CPrxGoboManager::Load()
{
    const boost::filesystem::path& application = ApplicationDirectory();
    // With no application directory the folder is empty: Load(folder) then only drops the
    // libraries and logs zero.
    Load(application.empty() ? boost::filesystem::path() : application / "glyphs" / "gobo");
}

void CPrxGoboManager::Load(const boost::filesystem::path& folder)
{
    namespace fs = boost::filesystem;
    // Any library or gobo pointer taken before a reload dangles after this.
    DeleteLibraries();
    std::vector<fs::path> entries;
    if (!folder.empty())
    {
        // Folders only (".svn" is never listed), as the engine reads them.
        ListDirectory(folder, "*.*", entries, false);
    }
    std::vector<fs::path> folders;
    for (const fs::path& entry : entries)
    {
        boost::system::error_code error;
        // The error_code overload lets an entry that cannot be queried be skipped instead of
        // throwing.
        if (fs::is_directory(entry, error))
        {
            folders.push_back(entry);
        }
    }
    std::sort(folders.begin(), folders.end(), ComparePathsNoCase);
    if (folders.size() > kMaxLibraries)
    {
        folders.resize(kMaxLibraries);
    }
    for (const fs::path& library : folders)
    {
        m_libraries.push_back(new CPrxGoboLibrary(this, library));
    }
    char line[64];
    // The largest uint32_t has ten digits, so the message fits in 64 bytes.
    std::snprintf(line, sizeof(line), "%u libraries loaded", GetCountLibrary());
    LogMessage("PrxGoboManager", line, 1);
}

CPrxGoboLibrary* CPrxGoboManager::GetLibrary(uint32_t index) const
{
    return index < m_libraries.size() ? m_libraries[index] : nullptr;
}

int CPrxGoboManager::IndexOfLibrary(const CPrxGoboLibrary* library) const
{
    const auto it = std::find(m_libraries.begin(), m_libraries.end(), library);
    return library && it != m_libraries.end() ? static_cast<int>(it - m_libraries.begin()) : -1;
}

CPrxGoboLibrary* CPrxGoboManager::FindLibraryByFolder(const std::string& folder) const
{
    for (CPrxGoboLibrary* library : m_libraries)
    {
        if (CompareNoCase(library->GetFolderName(), folder) == 0)
        {
            return library;
        }
    }
    return nullptr;
}

CPrxGoboLibrary* CPrxGoboManager::FindLibraryByLabel(const std::string& label) const
{
    for (CPrxGoboLibrary* library : m_libraries)
    {
        if (CompareNoCase(library->GetLabel(), label) == 0)
        {
            return library;
        }
    }
    return nullptr;
}

CPrxGobo* CPrxGoboManager::FindGobo(const std::string& identifier) const
{
    // Example "STANDARD_OPEN": the underscore sits at 8, so the library part is "STANDARD_" with
    // its underscore, and the gobo part is "OPEN". For "A_B_C" the parts are "A_" and "B_C". With
    // no underscore, only a library with an empty label can match, and the whole identifier is the
    // stem.
    const size_t underscore = identifier.find('_');
    const std::string libraryPart =
        underscore == std::string::npos ? std::string() : identifier.substr(0, underscore + 1);
    const std::string goboPart =
        underscore == std::string::npos ? identifier : identifier.substr(underscore + 1);
    const CPrxGoboLibrary* library = FindLibraryByLabel(libraryPart);
    return library ? library->FindGobo(goboPart) : nullptr;
}

std::string CPrxGoboManager::GetIdOf(const CPrxGobo* gobo)
{
    // A null gobo gives an empty identifier.
    return gobo ? gobo->GetId() : std::string();
}

void CPrxGoboManager::SetImageLoader(const ImageLoader& loader)
{
    Loader() = loader;
}

const CPrxGoboManager::ImageLoader& CPrxGoboManager::GetImageLoader()
{
    return Loader();
}
