#pragma once

#include "engine/core/MacroList.h"
#include "proxy/ProxyPersonality.h"

#include <cstdint>
#include <functional>
#include <string>

class CEngine;
class CPrxBeatSynthesiser;
class CPrxBootManager;
class CPrxCueListManager;
class CPrxDeviceManager;
class CPrxFileBrowser;
class CPrxFileManager;
class CPrxFixtureManager;
class CPrxGroupManager;
class CPrxMidiManager;
class CPrxPlaybackManager;
class CPrxProgrammer;
class CPrxSelectionCue;
class CPrxSelectionCueList;
class CPrxSelectionCueTarget;
class CPrxSelectionFixture;
class CPrxSelectionGroup;
class CPrxSelectionGroupMember;
class CPrxSelectionPersManufacturer;
class CPrxSelectionPersMode;
class CPrxSelectionPersModel;
class CPrxSelectionPlayback;
class CPrxSelectionStack;
class CPrxSelectionStackItem;
class CPrxSelectionStackList;
class CPrxStackListManager;
class CPrxSyncClient;
class CPrxUniverseManager;

// The proxy root: the interface's mirror of the engine. It owns every top
// proxy and the selections, routes each macro the engine sends by its class
// id to the top proxy that owns the class, carries out the engine's own
// messages and sends the proxies' merged requests at the end of each frame.
//
// It includes no screen code: the application installs how a sound is
// played and how a user event reaches the screen.
class CProxyTavrik : public CProxyPersonality
{
public:
    using SoundPlayer = std::function<void(const std::string& sound)>;
    using UserEventSink = std::function<void(int code)>;
    // The user event that asks the operator for the record method.
    static constexpr int kUserEventRecordMethod = 11;

    explicit CProxyTavrik(CEngine* engine);
    ~CProxyTavrik() override;

    // Hands the twelve top proxies that follow the engine's state a local
    // notice 0, as if the engine had sent it.
    void RequestAll() override;
    void Dispatch(const CMacroList& list) override;
    // Once per interface frame, after the engine's batches were handled:
    // the library's timers, then the frame's requests leave.
    void Tick(float seconds) override;
    // The engine's own messages (class 69).
    void HandleMacro(const CMacro& macro);
    // The answer to the record-method question: 0 Append, 1 Insert,
    // 2 Replace, 3 Merge, 4 cancelled; anything else is logged, not sent.
    void AnswerRecordMethod(uint32_t method);

    void SetSoundPlayer(const SoundPlayer& player) { m_soundPlayer = player; }
    void SetUserEventSink(const UserEventSink& sink) { m_userEventSink = sink; }

    CPrxBootManager* GetBootManager() const override { return m_bootManager; }
    CPrxFileManager* GetFileManager() const override { return m_fileManager; }
    CPrxFileBrowser* GetFileBrowser() const override { return m_fileBrowser; }
    CPrxFixtureManager* GetFixtureManager() const override { return m_fixtureManager; }
    CPrxGroupManager* GetGroupManager() const override { return m_groupManager; }
    CPrxStackListManager* GetStackListManager() const override { return m_stackListManager; }
    CPrxCueListManager* GetCueListManager() const override { return m_cueListManager; }
    CPrxUniverseManager* GetUniverseManager() const override { return m_universeManager; }
    CPrxDeviceManager* GetDeviceManager() const override { return m_deviceManager; }
    CPrxMidiManager* GetMidiManager() const override { return m_midiManager; }
    CPrxPlaybackManager* GetPlaybackManager() const override { return m_playbackManager; }
    CPrxSelectionFixture* GetSelectionFixture() const override { return m_selectionFixture; }
    CPrxSelectionStackList* GetSelectionStackList() const override { return m_selectionStackList; }
    CPrxSelectionStack* GetSelectionStack() const override { return m_selectionStack; }
    CPrxSelectionStackItem* GetSelectionStackItem() const override { return m_selectionStackItem; }
    CPrxSelectionCueList* GetSelectionCueList() const override { return m_selectionCueList; }
    CPrxSelectionCue* GetSelectionCue() const override { return m_selectionCue; }
    CPrxSelectionGroup* GetSelectionGroup() const override { return m_selectionGroup; }
    CPrxSelectionGroupMember* GetSelectionGroupMember() const override { return m_selectionGroupMember; }
    CPrxProgrammer* GetProgrammer() const override { return m_programmer; }
    CPrxBeatSynthesiser* GetBeatSynthesiser() const override { return m_beatSynthesiser; }
    CPrxSyncClient* GetSyncClient() const override { return m_syncClient; }
    CPrxSelectionCueTarget* GetSelectionCueTarget() const override { return m_selectionCueTarget; }
    CPrxSelectionPersManufacturer* GetSelectionPersManufacturer() const override
    {
        return m_selectionPersManufacturer;
    }
    CPrxSelectionPersModel* GetSelectionPersModel() const override { return m_selectionPersModel; }
    CPrxSelectionPersMode* GetSelectionPersMode() const override { return m_selectionPersMode; }
    CPrxSelectionPlayback* GetSelectionPlayback() const override { return m_selectionPlayback; }
    // Taken once at construction.
    std::string GetLocalIpAddress() const { return m_localIpAddress; }

private:
    void RouteMacro(const CMacro& macro);
    void PlaySound(const char* sound);

    // In declaration order of the root's table; each is null until its
    // branch of the mirror exists.
    CPrxBootManager* m_bootManager = nullptr;
    CPrxFileManager* m_fileManager = nullptr;
    CPrxFileBrowser* m_fileBrowser = nullptr;
    CPrxFixtureManager* m_fixtureManager = nullptr;
    CPrxGroupManager* m_groupManager = nullptr;
    CPrxStackListManager* m_stackListManager = nullptr;
    CPrxCueListManager* m_cueListManager = nullptr;
    CPrxUniverseManager* m_universeManager = nullptr;
    CPrxDeviceManager* m_deviceManager = nullptr;
    CPrxMidiManager* m_midiManager = nullptr;
    CPrxPlaybackManager* m_playbackManager = nullptr;
    CPrxSelectionFixture* m_selectionFixture = nullptr;
    CPrxSelectionStackList* m_selectionStackList = nullptr;
    CPrxSelectionStack* m_selectionStack = nullptr;
    CPrxSelectionStackItem* m_selectionStackItem = nullptr;
    CPrxSelectionCueList* m_selectionCueList = nullptr;
    CPrxSelectionCue* m_selectionCue = nullptr;
    CPrxSelectionGroup* m_selectionGroup = nullptr;
    CPrxSelectionGroupMember* m_selectionGroupMember = nullptr;
    CPrxProgrammer* m_programmer = nullptr;
    CPrxBeatSynthesiser* m_beatSynthesiser = nullptr;
    CPrxSyncClient* m_syncClient = nullptr;
    CPrxSelectionCueTarget* m_selectionCueTarget = nullptr;
    CPrxSelectionPersManufacturer* m_selectionPersManufacturer = nullptr;
    CPrxSelectionPersModel* m_selectionPersModel = nullptr;
    CPrxSelectionPersMode* m_selectionPersMode = nullptr;
    CPrxSelectionPlayback* m_selectionPlayback = nullptr;
    std::string m_localIpAddress;

    SoundPlayer m_soundPlayer;
    UserEventSink m_userEventSink;
};
