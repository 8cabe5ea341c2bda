#pragma once

#include "util/ApplicationKind.h"

#include <boost/filesystem/path.hpp>

#include <string>

// What differs between operating systems: where the program's folders are,
// the machine's own address, and handing documents and pages to the desktop.
class CUtilsApplicationImpl
{
public:
    virtual ~CUtilsApplicationImpl() = default;

    virtual void InitDataFolders(ApplicationKind kind, boost::filesystem::path& applicationDirectory,
                                 boost::filesystem::path& dataDirectory,
                                 boost::filesystem::path& commonDataDirectory,
                                 const std::string& executablePath) = 0;
    virtual std::string GetLocalIpAddress() = 0;
    virtual void OpenDocument(const std::string&) {}
    virtual void ExploreFolder(const std::string&) {}
    virtual void OpenUrl(const std::string& address) = 0;
};
