#pragma once

#include "engine/EnginePart.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstdint>
#include <string>

// The program's settings, kept in "options.xml" in the data folder.
class COptions : public CEnginePart
{
public:
    explicit COptions(CEnginePart* engine);
    ~COptions() override;

    void HandleMacro(const CMacro& macro) override;
    void Load();
    void SaveIfModified();

    bool GetCheckData() const { return m_checkData; }
    std::string GetLastCheckData() const { return m_lastCheckData; }
    void SetLastCheckData(const std::string& date);
    std::string GetLanguage() const { return m_language; }
    boost::filesystem::path GetShowFile() const { return m_showFile; }
    void SetShowFile(const boost::filesystem::path& path);

    // Read by the interface thread while the engine runs.
    uint32_t GetScreenSize() const { return m_screenSize.load(); }
    bool GetEnableSounds() const { return m_enableSounds.load(); }

private:
    bool m_checkData = true;
    std::string m_lastCheckData;
    std::string m_language;
    boost::filesystem::path m_showFile;
    std::atomic<uint32_t> m_screenSize {5};
    std::atomic<bool> m_enableSounds {true};
};
