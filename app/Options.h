/*
 * Declares the settings engine part, with getters and setters for data checking, the show file,
 * Art-Net and the web server. The screen size and sound flag are atomic, so the interface thread
 * can read them while the engine thread runs. Other settings are plain members, and this class
 * gives no setter for the language, the check flag, the screen size or the sound flag.
 */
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

    // The getters return copies, so a caller never holds a reference into the settings.
    bool GetCheckData() const { return m_checkData; }
    std::string GetLastCheckData() const { return m_lastCheckData; }
    void SetLastCheckData(const std::string& date);
    std::string GetLanguage() const { return m_language; }
    boost::filesystem::path GetShowFile() const { return m_showFile; }
    void SetShowFile(const boost::filesystem::path& path);

    bool GetEnableArtnet() const { return m_enableArtnet; }
    void SetEnableArtnet(bool enable);
    uint32_t GetArtnetUniverse() const { return m_artnetUniverse; }
    void SetArtnetUniverse(uint32_t universe);
    bool GetEnableWebServer() const { return m_enableWebServer; }
    void SetEnableWebServer(bool enable);
    uint32_t GetWebServerPort() const { return m_webServerPort; }
    void SetWebServerPort(uint32_t port);

    // Read by the interface thread while the engine runs.
    uint32_t GetScreenSize() const { return m_screenSize.load(); }
    bool GetEnableSounds() const { return m_enableSounds.load(); }

private:
    // Plain members are not guarded and are meant for the engine thread only.
    bool m_checkData = true;
    std::string m_lastCheckData;
    std::string m_language;
    bool m_enableArtnet = false;
    bool m_enableWebServer = false;
    // The web server port defaults to 8888 and Art-Net to universe 0, both off until enabled.
    uint32_t m_webServerPort = 8888;
    uint32_t m_artnetUniverse = 0;
    boost::filesystem::path m_showFile;
    // Atomic because GetScreenSize and GetEnableSounds load them from another thread.
    std::atomic<uint32_t> m_screenSize {5};
    std::atomic<bool> m_enableSounds {true};
};
