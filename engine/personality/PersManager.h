#pragma once

#include "engine/core/EnginePart.h"
#include "util/VersionFile.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CColourManager;
class CEngineServices;
class CGoboManager;
class CPersListener;
class CPersManufacturer;
class CPersModel;

// The personality library: the manufacturers of the Factory and User
// folders. Only their labels are read at boot; each manufacturer reads its
// models when first needed. User manufacturers come first in the list.
class CPersManager : public CEnginePart
{
public:
    explicit CPersManager(CEngineServices* engine);
    ~CPersManager() override;
    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void HandleCommand(const CMacro& macro);

    void Bind();
    void Unbind();
    // The boot step "Loading personalities...".
    void Load();
    // Once per engine tick: installs the models that loader threads finished
    // and passes on their progress.
    void Advance();

    uint32_t GetCountManufacturer() const { return static_cast<uint32_t>(m_manufacturers.size()); }
    CPersManufacturer* GetManufacturer(int index) const;
    uint32_t GetCountUser() const;
    uint32_t GetCountFactory() const;
    CPersManufacturer* GetUserManufacturer(int index) const;
    CPersManufacturer* GetFactoryManufacturer(int index) const;
    CPersManufacturer* FindUserManufacturer(const std::string& label) const;
    CPersManufacturer* FindFactoryManufacturer(const std::string& label) const;
    CPersManufacturer* FindManufacturer(const std::string& label, bool user) const;
    CPersManufacturer* FindManufacturerPosition(const std::string& label) const;
    int IndexOfManufacturer(const CPersManufacturer* manufacturer) const;
    uint32_t CountModels() const;
    uint32_t CountModes();
    bool IsAllUnloaded() const;

    const boost::filesystem::path& GetFolder() const { return m_folder; }
    void SetFolder(const boost::filesystem::path& folder);
    const boost::filesystem::path& GetShippedFolder() const { return m_shippedFolder; }
    void SetShippedFolder(const boost::filesystem::path& folder) { m_shippedFolder = folder; }
    // Where the exports go and where an old factory folder is removed from.
    const boost::filesystem::path& GetApplicationDataFolder() const { return m_applicationDataFolder; }
    void SetApplicationDataFolder(const boost::filesystem::path& folder) { m_applicationDataFolder = folder; }
    CColourManager* GetColourManager() const { return m_colourManager; }
    CGoboManager* GetGoboManager() const { return m_goboManager; }

    CPersManufacturer* AddManufacturer(const std::string& label, bool silent, bool user);
    void DeleteManufacturer(CPersManufacturer* manufacturer);
    void DeleteAll();
    bool IsModified() const;
    void SetModified(bool modified);
    void SaveUser();
    void SaveModifiedUser();
    bool ExportUser();
    bool ExportFactory();

    // Fixtures follow the library through the listeners the patch registers.
    void AddListener(CPersListener* listener);
    void RemoveListener(CPersListener* listener);
    void RefreshFixtures(const CPersManufacturer* manufacturer);
    // Before a model (or a whole manufacturer, with no model) is deleted.
    void ReleaseFixtures(const CPersManufacturer* manufacturer, const CPersModel* model);
    void NotifyChange(uint32_t code, int64_t second = -1);

    // Steps of the boot; public for tests.
    void RemoveOldFactoryFolder();
    bool InstallFactoryFiles();
    bool LoadAll();
    void LoadFile(const boost::filesystem::path& path, bool user);

private:
    void Insert(CPersManufacturer* manufacturer);
    void Sort();
    bool Export(bool user, const boost::filesystem::path& path);
    bool IsUserLabelTaken(const std::string& label) const;

    CEngineServices* m_engine;
    CColourManager* m_colourManager = nullptr;
    CGoboManager* m_goboManager = nullptr;
    std::vector<CPersManufacturer*> m_manufacturers;
    std::vector<CPersListener*> m_listeners;
    boost::filesystem::path m_folder;
    boost::filesystem::path m_shippedFolder;
    boost::filesystem::path m_applicationDataFolder;
    bool m_modified = false;
    CVersionFile m_versionFile;
};
