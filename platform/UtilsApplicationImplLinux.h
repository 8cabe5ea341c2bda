#pragma once

#include "platform/UtilsApplicationImpl.h"

#include <functional>
#include <string>
#include <vector>

// The Linux platform utilities: folders under the user's documents folder,
// the first non-loopback IPv4 address, and xdg-open for the desktop.
class CUtilsApplicationImplLinux : public CUtilsApplicationImpl
{
public:
    // Runs a program with an argument vector; replaceable for tests.
    typedef std::function<void(const std::vector<std::string>&)> Launcher;

    CUtilsApplicationImplLinux();

    void InitDataFolders(ApplicationKind kind, boost::filesystem::path& applicationDirectory,
                         boost::filesystem::path& dataDirectory, boost::filesystem::path& commonDataDirectory,
                         const std::string& executablePath) override;
    std::string GetLocalIpAddress() override;
    void OpenDocument(const std::string& path) override;
    void ExploreFolder(const std::string& path) override;
    void OpenUrl(const std::string& address) override;

    void SetLauncher(const Launcher& launcher) { m_launcher = launcher; }

    // The user's documents folder: $XDG_DOCUMENTS_DIR, else $HOME/Documents.
    static boost::filesystem::path GetDocumentsFolder();
    // Only web pages are handed to the browser.
    static bool IsWebAddress(const std::string& address);

private:
    Launcher m_launcher;
};

// Runs the program detached, without a shell, so no text passed in can
// change what is run.
void LaunchDetached(const std::vector<std::string>& arguments);
