#pragma once

#include "engine/core/Macro.h"
#include "engine/core/Subject.h"
#include "engine/core/Value.h"
#include "util/BaseOptions.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

class CProxy;

// The interface's copy of the engine's settings. Getters answer from the
// copy; setters send a command to the engine and leave the copy alone: it
// changes when the engine answers, and observers are told then, with the
// code of the setting that really changed.
class CPrxOptions : public CBaseOptions, public CSubject
{
public:
    explicit CPrxOptions(CProxy* owner);
    ~CPrxOptions() override;

    void HandleMacro(const CMacro& macro);

    bool GetEnableKeyboard() const { return m_enableKeyboard; }
    bool GetCheckUpdates() const { return m_checkUpdates; }
    bool GetCheckData() const { return m_checkData; }
    bool GetEnableSounds() const { return m_enableSounds; }
    bool GetEnableArtnet() const { return m_enableArtnet; }
    bool GetEnableWebServer() const { return m_enableWebServer; }
    bool GetColourMixHtp() const { return m_colourMixHtp; }
    bool GetClock24Hours() const { return m_clock24Hours; }
    uint32_t GetTabColour() const { return m_tabColour; }
    uint32_t GetTabOptions() const { return m_tabOptions; }
    uint32_t GetTabPlay() const { return m_tabPlay; }
    uint32_t GetScrollMonitor() const { return m_scrollMonitor; }
    uint32_t GetWebServerPort() const { return m_webServerPort; }
    uint32_t GetArtnetUniverse() const { return m_artnetUniverse; }
    uint32_t GetScreenSize() const { return m_screenSize; }
    uint32_t GetGeneratorAttribute() const { return m_generatorAttribute; }
    uint32_t GetGeneratorOrder() const { return m_generatorOrder; }
    float GetFanningScalePan() const { return m_fanningScalePan; }
    float GetFanningScaleTilt() const { return m_fanningScaleTilt; }
    boost::filesystem::path GetShowFile() const { return m_showFile; }
    CValue GetGeneratorValue(bool second) const
    {
        return second ? m_generatorSecondValue : m_generatorFirstValue;
    }
    // The language the engine holds, so the interface can select it.
    std::string GetLanguage() const { return m_language; }
    // The update server the update check asks; empty when none is named.
    std::string GetUpdateServerUrl() const { return m_urlUpdateServer; }

    void SetEnableSounds(bool enable);
    void SetEnableKeyboard(bool enable);
    void SetCheckUpdates(bool check);
    void SetLanguage(const std::string& label);
    void SetCheckData(bool check);
    void SetEnableArtnet(bool enable);
    void SetTabPlay(uint32_t tab);
    void SetEnableWebServer(bool enable);
    void SetWebServerPort(uint32_t port);
    void SetTabColour(uint32_t tab);
    void SetTabOptions(uint32_t tab);
    void SetScrollMonitor(uint32_t position);
    void SetColourMixHtp(bool htp);
    void SetClock24Hours(bool twentyFour);
    void SetScreenSize(uint32_t index);
    void SetGeneratorAttribute(uint32_t unitType);
    void SetGeneratorValue(bool second, const CValue& value);
    void SetGeneratorOrder(uint32_t order);
    void SetArtnetUniverse(uint32_t universe);
    void SetShowFile(const boost::filesystem::path& path);
    void SetFanningScalePan(float scale);
    void SetFanningScaleTilt(float scale);
    void SetLastCheckUpdate(const CDate& date);

private:
    void Send(int32_t command, const CValue& value);
    void Request(const CMacro& notice);
    void TakeAnswer(const CMacro& answer);
    template <class T> void Take(T& copy, const T& value, int code);

    CProxy* m_owner;
    bool m_enableKeyboard = true;
    bool m_checkUpdates = false;
    bool m_checkData = false;
    bool m_enableSounds = false;
    bool m_enableArtnet = false;
    bool m_enableWebServer = false;
    bool m_colourMixHtp = true;
    // Until the first answer the engine's defaults stand in for the copies
    // that have no start value of their own.
    bool m_clock24Hours = true;
    std::string m_language;
    std::string m_urlUpdateServer;
    boost::filesystem::path m_showFile;
    uint32_t m_tabColour = 0;
    uint32_t m_tabOptions = 0;
    uint32_t m_tabPlay = 0;
    uint32_t m_scrollMonitor = 0;
    uint32_t m_webServerPort = 0;
    uint32_t m_artnetUniverse = 0;
    uint32_t m_screenSize = 5;
    float m_fanningScalePan = 0.0f;
    float m_fanningScaleTilt = 0.0f;
    uint32_t m_generatorAttribute = 3;
    uint32_t m_generatorOrder = 0;
    CValue m_generatorFirstValue;
    CValue m_generatorSecondValue;
};
