/*
 * Refreshes a library folder's "Factory" copy from the shipped folder and records the current
 * version only after the whole refresh succeeded. InstallFactoryFiles checks both paths first. It
 * then creates the library, "Factory" and "User" folders, empties "Factory", lists the shipped
 * "*.xml" files and copies them in one by one. Failures after the checks do not stop the later
 * steps; each is logged and clears the single success flag that gates the version write.
 */
#include "engine/library/FactoryFiles.h"

#include "util/Log.h"
#include "util/Paths.h"
#include "util/VersionFile.h"

#include <boost/filesystem/operations.hpp>

#include <vector>

namespace
{
// The error_code form makes a missing or unreadable path give false instead of throwing.
bool IsFolder(const boost::filesystem::path& path)
{
    boost::system::error_code error;
    return boost::filesystem::is_directory(path, error);
}

// Success is judged by the folder existing afterwards, so a path that already is a folder counts
// as created.
bool CreateFolder(const boost::filesystem::path& path, const std::string& logSource)
{
    boost::system::error_code error;
    boost::filesystem::create_directories(path, error);
    if (error || !IsFolder(path))
    {
        LogMessage(logSource, "Failed to create directory: " + path.string());
        return false;
    }
    return true;
}
} // namespace

bool IsKnownFolder(const boost::filesystem::path& folder)
{
    return !folder.empty() && folder.is_absolute();
}

bool InstallFactoryFiles(const boost::filesystem::path& folder, const boost::filesystem::path& shipped,
                         CVersionFile& versionFile, const std::string& logSource)
{
    namespace fs = boost::filesystem;
    if (!IsKnownFolder(folder) || !IsKnownFolder(shipped))
    {
        LogMessage(logSource, "Factory files not refreshed: the library folder \"" + folder.string() +
                                  "\" or the shipped folder \"" + shipped.string() + "\" is unknown");
        return false;
    }
    // Emptying "Factory" with nothing to put back would leave the operator
    // without the library until the next version.
    if (!IsFolder(shipped))
    {
        LogMessage(logSource, "Factory files not refreshed: no shipped folder \"" + shipped.string() + "\"");
        return false;
    }
    bool installed = true;
    if (!IsFolder(folder))
    {
        // CreateFolder stands before "&& installed" so it still runs after an earlier failure; in
        // the other order a false flag would skip the call.
        installed = CreateFolder(folder, logSource) && installed;
    }
    const fs::path factory = folder / "Factory";
    boost::system::error_code error;
    fs::remove_all(factory, error);
    if (error)
    {
        LogMessage(logSource, "Failed to create directory: " + factory.string());
        installed = false;
    }
    installed = CreateFolder(factory, logSource) && installed;
    const fs::path user = folder / "User";
    if (!IsFolder(user))
    {
        installed = CreateFolder(user, logSource) && installed;
    }
    std::vector<fs::path> files;
    bool listFailed = false;
    ListDirectory(shipped, "*.xml", files, true, &listFailed);
    if (listFailed)
    {
        LogMessage(logSource, "Failed to read directory: " + shipped.string());
        installed = false;
    }
    for (const fs::path& file : files)
    {
        error.clear();
        // The folder was just emptied, so fail_if_exists only fails when two listed files share a
        // file name: the first copy stays and the second is logged as failed.
        fs::copy_file(file, factory / file.filename(), fs::copy_option::fail_if_exists, error);
        if (error)
        {
            LogMessage(logSource, "Failed to copy file: " + file.string());
            installed = false;
        }
    }
    if (installed && !versionFile.WriteCurrent())
    {
        LogMessage(logSource, "Failed to write " + versionFile.GetPath().string());
        installed = false;
    }
    return installed;
}
