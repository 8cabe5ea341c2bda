/*
 * Declares the application base, which owns the platform helper, the kind and the version, and
 * holds the root area and the proxy for subclasses to fill. Its constructor and destructor bring
 * up and take down the process-wide services; the virtual hooks let a subclass react to shutdown
 * and keys.
 */
#pragma once

#include "engine/core/Average.h"
#include "engine/core/Observer.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>

class CArea;
class CProxyTavrik;
class CUtilsApplicationImpl;

// The process-wide part of the application: its kind, version, folders,
// clock, language manager, logger, resources and the network library.
class CApp : public CObserver
{
public:
    CApp(const std::string& executablePath, const CVersion& version, int32_t logLevel);
    ~CApp() override;
    // Copying is barred: the object deletes the raw pointers it holds and manages process-wide
    // globals.
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // The default hooks do nothing; a subclass overrides the ones it needs.
    virtual void OnShutdown() {}
    virtual void OnKeyDown(int) {}
    virtual void OnKeyUp(int) {}

    ApplicationKind GetApplicationKind() const { return m_kind; }
    std::string GetApplicationKindName() const { return ApplicationKindToText(m_kind); }
    std::string GetBrandName() const { return GetBrandNameOfKind(m_kind); }
    std::string GetWebAddress() const { return GetWebAddressOfKind(m_kind); }
    const CVersion& GetVersion() const { return m_version; }
    // Always reports Linux, matching the Linux platform helper the constructor creates.
    OperatingSystem GetOperatingSystem() const { return kOperatingSystemLinux; }
    std::string GetOperatingSystemName() const { return OperatingSystemToText(GetOperatingSystem()); }

    void InitDataFolders(boost::filesystem::path& applicationDirectory,
                         boost::filesystem::path& dataDirectory, boost::filesystem::path& commonDataDirectory,
                         const std::string& executablePath);
    std::string GetLocalIpAddress();
    void OpenUrl(const std::string& address);
    void OpenDocument(const std::string& path);
    void ExploreFolder(const std::string& path);

    // The executable's file name without its last extension.
    static std::string ExecutableStem(const std::string& executablePath);

protected:
    CAverage m_frameStatistics;
    // Set by a subclass; both are deleted in this class's destructor when still non-null.
    CArea* m_rootArea = nullptr;
    CProxyTavrik* m_proxy = nullptr;

private:
    ApplicationKind m_kind = kApplicationUnknown;
    CVersion m_version;
    // Null only if construction never set it; then every forwarding method is a no-op.
    std::unique_ptr<CUtilsApplicationImpl> m_utilities;
};
