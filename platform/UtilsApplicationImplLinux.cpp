/*
 * Implements the Linux platform utilities. InitDataFolders builds the data folders under the
 * documents folder, a brand folder holding Common and one folder per application kind, and finds
 * the program's own folder. The desktop calls hand paths and web addresses to xdg-open through a
 * replaceable launcher, which by default runs it in a doubly forked process without a shell.
 */
#include "platform/UtilsApplicationImplLinux.h"

#include "platform/LocalAddress.h"

#include <boost/filesystem/operations.hpp>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace fs = boost::filesystem;

namespace
{
// Creates one folder level unless it already is a directory; prints the
// message when that fails.
void EnsureDirectory(const fs::path& path, const char* failureMessage)
{
    boost::system::error_code error;
    if (fs::is_directory(path, error))
    {
        return;
    }
    // The error from the directory check is cleared so that only the creation's own error decides.
    error.clear();
    if (!fs::create_directory(path, error) || error)
    {
        std::printf("%s\n", failureMessage);
        std::fflush(stdout);
    }
}

fs::path ExecutableFolder(const std::string& executablePath)
{
    boost::system::error_code error;
    // This names the real binary even when the program was started through a link or a relative
    // path; the given path is only the fallback.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
    {
        return self.parent_path();
    }
    return fs::absolute(fs::path(executablePath), error).parent_path();
}
} // namespace

void LaunchDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        return;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
    {
        // The pointers point into the strings of arguments, which the forked processes inherit
        // unchanged.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Double fork so the opener is not left as a zombie of ours.
    pid_t child = fork();
    if (child == 0)
    {
        // The grandchild runs the program while the child exits at once, so waitpid below returns
        // quickly and the orphaned grandchild is not ours to reap; if execvp fails the grandchild
        // also reaches _exit.
        if (fork() == 0)
        {
            execvp(argv[0], argv.data());
        }
        _exit(0);
    }
    if (child > 0)
    {
        waitpid(child, nullptr, 0);
    }
}

CUtilsApplicationImplLinux::CUtilsApplicationImplLinux() : m_launcher(&LaunchDetached) {}

fs::path CUtilsApplicationImplLinux::GetDocumentsFolder()
{
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    if (documents && *documents)
    {
        return fs::path(documents);
    }
    const char* home = std::getenv("HOME");
    if (home && *home)
    {
        return fs::path(home) / "Documents";
    }
    return fs::path();
}

void CUtilsApplicationImplLinux::InitDataFolders(ApplicationKind kind, fs::path& applicationDirectory,
                                                 fs::path& dataDirectory, fs::path& commonDataDirectory,
                                                 const std::string& executablePath)
{
    const fs::path documents = GetDocumentsFolder();
    // Without XDG_DOCUMENTS_DIR and HOME the data folders stay unset; only the application folder
    // is still filled in.
    if (!documents.empty())
    {
        boost::system::error_code error;
        if (!fs::is_directory(documents, error))
        {
            fs::create_directories(documents, error);
        }
        // The result is documents/brand/Common for common data and documents/brand/kind text for
        // this application's data.
        dataDirectory = documents / GetBrandNameOfKind(kind);
        EnsureDirectory(dataDirectory, "Could not create Data directory");
        commonDataDirectory = dataDirectory / "Common";
        EnsureDirectory(commonDataDirectory, "Could not create Common Data directory");
        dataDirectory = dataDirectory / ApplicationKindToText(kind);
        EnsureDirectory(dataDirectory, "Could not create Application Data directory");
    }
    applicationDirectory = ExecutableFolder(executablePath);
}

std::string CUtilsApplicationImplLinux::GetLocalIpAddress()
{
    return GetLocalIpv4Address();
}

bool CUtilsApplicationImplLinux::IsWebAddress(const std::string& address)
{
    std::string lower;
    for (char c : address.substr(0, 8))
    {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.compare(0, 7, "http://") == 0 || lower.compare(0, 8, "https://") == 0;
}

void CUtilsApplicationImplLinux::OpenDocument(const std::string& path)
{
    // A leading '-' would be read by xdg-open as an option, so such paths are refused.
    if (path.empty() || path[0] == '-')
    {
        return;
    }
    m_launcher({"xdg-open", path});
}

void CUtilsApplicationImplLinux::ExploreFolder(const std::string& path)
{
    if (path.empty() || path[0] == '-')
    {
        return;
    }
    m_launcher({"xdg-open", path});
}

void CUtilsApplicationImplLinux::OpenUrl(const std::string& address)
{
    if (!IsWebAddress(address))
    {
        return;
    }
    m_launcher({"xdg-open", address});
}
