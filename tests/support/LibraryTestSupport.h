#pragma once

#include "platform/Folders.h"
#include "support/TempFolder.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

// The running program's version for one scope (0.0.0 outside it).
class CScopedProgramVersion
{
public:
    explicit CScopedProgramVersion(const CVersion& version)
    {
        SetProgramIdentity(kApplicationTavrik, version);
    }
    ~CScopedProgramVersion() { SetProgramIdentity(kApplicationUnknown, CVersion()); }
    CScopedProgramVersion(const CScopedProgramVersion&) = delete;
    CScopedProgramVersion& operator=(const CScopedProgramVersion&) = delete;
};

// The process's application and common data folders for one scope.
class CScopedFolders
{
public:
    CScopedFolders(const boost::filesystem::path& application, const boost::filesystem::path& common)
        : m_application(ApplicationDirectory()), m_common(CommonDataDirectory())
    {
        ApplicationDirectory() = application;
        CommonDataDirectory() = common;
    }
    ~CScopedFolders()
    {
        ApplicationDirectory() = m_application;
        CommonDataDirectory() = m_common;
    }
    CScopedFolders(const CScopedFolders&) = delete;
    CScopedFolders& operator=(const CScopedFolders&) = delete;

private:
    boost::filesystem::path m_application;
    boost::filesystem::path m_common;
};

// Copies a folder with everything in it, so that a test can let a manager
// loose on golden data without touching the originals.
inline void CopyTree(const boost::filesystem::path& from, const boost::filesystem::path& to)
{
    namespace fs = boost::filesystem;
    fs::create_directories(to);
    for (fs::directory_iterator it(from), end; it != end; ++it)
    {
        const fs::path target = to / it->path().filename();
        if (fs::is_directory(it->path()))
        {
            CopyTree(it->path(), target);
        }
        else
        {
            fs::copy_file(it->path(), target, fs::copy_option::overwrite_if_exists);
        }
    }
}

// The names of the entries of a folder, sorted; empty when it is missing.
inline std::set<std::string> FolderNames(const boost::filesystem::path& folder)
{
    std::set<std::string> names;
    boost::system::error_code error;
    if (!boost::filesystem::is_directory(folder, error))
    {
        return names;
    }
    for (boost::filesystem::directory_iterator it(folder), end; it != end; ++it)
    {
        names.insert(it->path().filename().string());
    }
    return names;
}

inline void WriteFile(const boost::filesystem::path& path, const std::string& bytes)
{
    boost::filesystem::create_directories(path.parent_path());
    std::ofstream(path.string(), std::ios::binary) << bytes;
}

inline std::string ReadFile(const boost::filesystem::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
