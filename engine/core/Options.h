#pragma once

#include "engine/core/CueVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"
#include "util/BaseOptions.h"
#include "util/TimeValue.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class TiXmlDocument;
class TiXmlElement;

// The engine's settings: every program setting in a typed field, a change
// code for each change, and the modified flag that decides when
// "options.xml" in the data folder is written again. Used on the engine
// thread, except that the screen size and the sounds switch may be read from
// the interface thread at any time.
class COptions : public CBaseOptions, public CEnginePart
{
public:
    explicit COptions(CEnginePart* engine);
    ~COptions() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    // The settings file.
    void Load();
    void ParseXml(const TiXmlElement* options);
    void Save();
    void SaveIfModified();
    // The whole file as Save writes it.
    std::string GetXmlText() const;
    const boost::filesystem::path& GetFilePath() const { return m_filePath; }

    void SetDefaults();
    // The file names the language only while a language manager exists;
    // the language manager reports its own life here.
    static void NoteLanguageManager(bool exists);
    static bool HasLanguageManager();
    void Notify(uint32_t code);
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }

    // Getters.
    boost::filesystem::path GetShowFile() const { return m_showFile; }
    std::string GetMidiInput() const { return m_midiInput; }
    std::string GetMidiOutput() const { return m_midiOutput; }
    std::string GetMidiMap() const { return m_midiMap; }
    std::string GetLanguage() const { return m_language; }
    std::string GetDataServerUrl() const { return m_urlSyncServer; }
    // The update server the interface's update check asks; empty unless the
    // operator names one in the file.
    std::string GetUpdateServerUrl() const { return m_urlUpdateServer; }
    bool GetEnableArtnet() const { return m_enableArtnet; }
    bool GetEnableWebServer() const { return m_enableWebServer.load(); }
    bool GetCheckData() const { return m_checkData; }
    bool GetEnableSounds() const { return m_enableSounds.load(); }
    bool GetColourMixHtp() const { return m_colourMixHtp; }
    uint32_t GetWebServerPort() const { return m_webServerPort; }
    uint32_t GetArtnetUniverse() const { return m_artnetUniverse; }
    uint32_t GetBankButton() const { return m_bankButton; }
    uint32_t GetBankFader() const { return m_bankFader; }
    uint32_t GetScreenSize() const { return m_screenSize.load(); }
    uint32_t GetGeneratorAttribute() const { return m_generatorAttribute; }
    uint32_t GetGeneratorOrder() const { return m_generatorOrder; }
    CValue GetGeneratorFirstValue() const { return m_generatorFirstValue; }
    CValue GetGeneratorSecondValue() const { return m_generatorSecondValue; }
    CTimeValue GetRelease() const { return m_release; }
    CTimeValue GetWait() const { return m_wait; }
    CTimeValue GetDelay() const { return m_delay; }
    CTimeValue GetFadeIn() const { return m_fadeIn; }
    CTimeValue GetFadeOut() const { return m_fadeOut; }

    // Setters: a value equal to the held one changes nothing; any other is
    // stored, raises its change code and marks the settings modified.
    void SetEnableKeyboard(bool enable);
    void SetCheckUpdates(bool check);
    void SetCheckData(bool check);
    void SetEnableSounds(bool enable);
    void SetEnableArtnet(bool enable);
    void SetEnableWebServer(bool enable);
    void SetColourMixHtp(bool htp);
    void SetClock24Hours(bool twentyFour);
    void SetShowFile(const boost::filesystem::path& path);
    void SetMidiInput(const std::string& name);
    void SetMidiOutput(const std::string& name);
    void SetMidiMap(const std::string& label);
    void SetLanguage(const std::string& label);
    void SetWebServerPort(uint32_t port);
    void SetTabColour(uint32_t tab);
    void SetTabOptions(uint32_t tab);
    void SetTabPlay(uint32_t tab);
    void SetScrollMonitor(uint32_t position);
    void SetScreenSize(uint32_t index);
    void SetArtnetUniverse(uint32_t universe);
    void SetBankButton(uint32_t bank);
    void SetBankFader(uint32_t bank);
    void SetFanningScalePan(float scale);
    void SetFanningScaleTilt(float scale);
    void SetLastCheckUpdate(const CDate& date);
    void SetLastCheckData(const CDate& date);
    void SetGeneratorOrder(uint32_t order);
    void SetGeneratorFirstValue(const CValue& value);
    void SetGeneratorSecondValue(const CValue& value);
    void SetGeneratorAttribute(uint32_t unitType);
    void SetRelease(const CTimeValue& time);
    void SetWait(const CTimeValue& time);
    void SetDelay(const CTimeValue& time);
    void SetFadeIn(const CTimeValue& time);
    void SetFadeOut(const CTimeValue& time);

private:
    void Changed(uint32_t code);
    void ChangedTime(uint32_t code);
    void Answer(const CMacro& request, const CValue& answer);
    void SetShowFileFromMessage(const std::string& text);
    void ApplyKey(const std::string& key, const std::string& text);
    void KeepUnreadableFile();
    void BuildDocument(TiXmlDocument& document) const;

    std::string m_midiInput;
    std::string m_midiOutput;
    std::string m_midiMap;
    std::string m_urlSyncServer;
    std::string m_urlUpdateServer;
    std::string m_language;
    bool m_enableKeyboard = true;
    bool m_checkUpdates = true;
    bool m_checkData = true;
    std::atomic<bool> m_enableSounds{true};
    bool m_enableArtnet = false;
    // Read by the UDP server's thread.
    std::atomic<bool> m_enableWebServer{false};
    bool m_modified = false;
    bool m_colourMixHtp = true;
    bool m_clock24Hours = true;
    boost::filesystem::path m_filePath;
    boost::filesystem::path m_showFile;
    uint32_t m_tabColour = 0;
    uint32_t m_tabOptions = 0;
    uint32_t m_tabPlay = 0;
    uint32_t m_scrollMonitor = 0;
    uint32_t m_webServerPort = 8888;
    uint32_t m_artnetUniverse = 0;
    uint32_t m_bankFader = 0;
    uint32_t m_bankButton = 0;
    std::atomic<uint32_t> m_screenSize{5};
    float m_fanningScalePan = 0.25f;
    float m_fanningScaleTilt = 0.0f;
    uint32_t m_generatorAttribute = 3;
    uint32_t m_generatorOrder = goForward;
    CValue m_generatorFirstValue;
    CValue m_generatorSecondValue;
    CTimeValue m_release;
    CTimeValue m_wait;
    CTimeValue m_delay;
    CTimeValue m_fadeIn;
    CTimeValue m_fadeOut;
    // Set when an unreadable file could not be moved aside: saving over it
    // would destroy what the operator may still want back.
    bool m_saveBlocked = false;
};
