/*
 * Builds and owns the gobo libraries. Load lists the sub-folders of the gobo folder, sorts them,
 * loads each as a CGoboLibrary and then looks up the standard open and closed gobos. A reference
 * such as "STANDARD_OPEN" is split at its first "_" into a library label and a gobo name, both
 * matched without regard to case. AddGobo builds the same structures without reading folders,
 * creating a library for an unknown label and refreshing the standard gobos after each addition.
 */
#include "engine/library/GoboManager.h"

#include "engine/core/EngineServices.h"
#include "platform/Folders.h"
#include "util/Log.h"
#include "util/Paths.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace
{
const char* const kLogSource = "GoboManager";
const char* const kStandardFolder = "Standard";

// Empty when the application folder is unknown; Load then lists nothing and ends with no
// libraries.
boost::filesystem::path GoboFolder()
{
    const boost::filesystem::path& application = ApplicationDirectory();
    return application.empty() ? boost::filesystem::path() : application / "glyphs" / "gobo";
}

// The label split at its first "_": "STANDARD_" of "STANDARD_OPEN".
void SplitReference(const std::string& reference, std::string& library, std::string& gobo)
{
    // Without "_" the library part is empty and the whole text is the gobo name: "OPEN" gives ""
    // and "OPEN".
    const size_t underscore = reference.find('_');
    if (underscore == std::string::npos)
    {
        library.clear();
        gobo = reference;
        return;
    }
    library = reference.substr(0, underscore + 1);
    gobo = reference.substr(underscore + 1);
}

// "STANDARD_" -> "Standard": the folder a registered library stands in.
std::string FolderOfLabel(const std::string& label)
{
    // Only one trailing "_" is removed and only the first letter is upper-cased: "STANDARD_" gives
    // "Standard", "MY_GOBOS_" gives "My_gobos".
    std::string folder = label;
    if (!folder.empty() && folder.back() == '_')
    {
        folder.pop_back();
    }
    for (size_t i = 0; i < folder.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(folder[i]);
        folder[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return folder;
}
} // namespace

CGoboManager::CGoboManager(CEngineServices* engine) : m_engine(engine), m_folder(GoboFolder()) {}

CGoboManager::~CGoboManager()
{
    while (!m_libraries.empty())
    {
        m_libraries.pop_back();
    }
}

void CGoboManager::Load()
{
    namespace fs = boost::filesystem;
    // A library registered through AddGobo before Load also blocks the load, since the list is
    // checked as well as the flag.
    if (m_loaded || !m_libraries.empty())
    {
        LogMessage(kLogSource, "Gobo libraries are loaded already; the second load is ignored");
        return;
    }
    m_loaded = true;
    LogMessage(kLogSource, "Loading gobos from \"" + m_folder.string() + "\"");
    std::vector<fs::path> entries;
    if (!m_folder.empty())
    {
        ListDirectory(m_folder, "*.*", entries, false);
    }
    std::vector<fs::path> folders;
    for (const fs::path& entry : entries)
    {
        boost::system::error_code error;
        if (fs::is_directory(entry, error))
        {
            folders.push_back(entry);
        }
    }
    // Sorting makes both the libraries kept under the limit and their indexes the same on every
    // start.
    std::sort(folders.begin(), folders.end(), ComparePathsNoCase);
    if (folders.size() > kMaxLibraries)
    {
        LogMessage(kLogSource, "The maximum number of gobo libaries is " + std::to_string(kMaxLibraries) +
                                   ".\nTherefor one or more libaries are not loaded from \"" +
                                   m_folder.string() + "\".");
        folders.resize(kMaxLibraries);
    }
    for (const fs::path& folder : folders)
    {
        std::unique_ptr<CGoboLibrary> library(new CGoboLibrary(this));
        library->SetPath(folder);
        library->Load();
        m_libraries.push_back(std::move(library));
    }
    FindStandardGobos();
    char line[96];
    std::snprintf(line, sizeof(line), "%u libraries loaded (%u gobos)", GetCountLibrary(), GetCountGobo());
    LogMessage(kLogSource, line);
}

void CGoboManager::FindStandardGobos()
{
    // The loop does not stop at the first match, so when several libraries have the folder name
    // "Standard" the last one sets both pointers, and a name it lacks sets that pointer to null.
    // The folder name is compared with case.
    for (const auto& library : m_libraries)
    {
        if (library->GetFolderName() == kStandardFolder)
        {
            m_openGobo = library->FindGobo("OPEN");
            m_closedGobo = library->FindGobo("closed");
        }
    }
}

const CGoboLibrary* CGoboManager::GetLibrary(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_libraries.size())
    {
        return nullptr;
    }
    return m_libraries[static_cast<size_t>(index)].get();
}

const CGoboLibrary* CGoboManager::FindLibrary(const std::string& label) const
{
    for (const auto& library : m_libraries)
    {
        if (CompareNoCase(library->GetLabel(), label) == 0)
        {
            return library.get();
        }
    }
    return nullptr;
}

const CGobo* CGoboManager::FindGobo(const std::string& reference) const
{
    std::string libraryPart;
    std::string goboPart;
    SplitReference(reference, libraryPart, goboPart);
    const CGoboLibrary* library = FindLibrary(libraryPart);
    return library ? library->FindGobo(goboPart) : nullptr;
}

const CGobo* CGoboManager::GetOpenGobo() const
{
    for (const auto& library : m_libraries)
    {
        if (library->GetFolderName() == kStandardFolder)
        {
            return library->FindGobo("OPEN");
        }
    }
    return nullptr;
}

uint32_t CGoboManager::GetCountGobo() const
{
    uint32_t count = 0;
    for (const auto& library : m_libraries)
    {
        count += library->GetCountGobo();
    }
    return count;
}

const CGobo* CGoboManager::AddGobo(const std::string& reference)
{
    if (const CGobo* existing = FindGobo(reference))
    {
        return existing;
    }
    std::string libraryPart;
    std::string goboPart;
    SplitReference(reference, libraryPart, goboPart);
    // FindLibrary hands out a const pointer, but the library is owned non-const in m_libraries, so
    // casting the const away is allowed.
    CGoboLibrary* library = const_cast<CGoboLibrary*>(FindLibrary(libraryPart));
    if (!library)
    {
        if (m_libraries.size() >= kMaxLibraries)
        {
            return nullptr;
        }
        m_libraries.push_back(std::unique_ptr<CGoboLibrary>(new CGoboLibrary(this)));
        library = m_libraries.back().get();
        library->SetLabel(libraryPart);
        // A relative path made from the label; nothing is read from it. Example: "Standard_open"
        // gives label "Standard_", folder "Standard", file "Standard/open.bmp" and reference
        // "STANDARD_OPEN", and FindStandardGobos takes it as the open gobo since "OPEN" matches
        // ignoring case.
        library->SetPath(boost::filesystem::path(FolderOfLabel(libraryPart)));
    }
    const CGobo* gobo = library->AddGobo(library->GetPath() / (goboPart + ".bmp"));
    FindStandardGobos();
    return gobo;
}
