#pragma once

#include "engine/EngineTiming.h"
#include "engine/core/Average.h"
#include "engine/core/EngineServices.h"
#include "engine/core/MacroList.h"
#include "util/Date.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

struct SDL_mutex;
struct SDL_Thread;

class CActionListManager;
class CActionTrigger;
class CArtNetOutput;
class CBeatSynthesiser;
class CBootManager;
class CClientManager;
class CColourManager;
class CCueList;
class CCueListManager;
class CDeviceManager;
class CEngineReceiver;
class CFileBrowser;
class CFileManager;
class CFixtureManager;
class CFixtureSub;
class CGoboManager;
class CGroup;
class CGroupManager;
class CMidiManager;
class COptions;
class CPersManager;
class CPlayback;
class CPlaybackManager;
class CProgrammer;
class CSelectionFixture;
class CServerUdp;
class CStackList;
class CStackListManager;
class CSyncClient;
class CUniverseManager;
class CWebServer;

// The root of the engine tree. It owns every manager, the two queues of
// message batches shared with the interface, and the 40 Hz engine thread.
class CEngine : public CEngineServices
{
public:
    // The engine's view of time: a monotonic millisecond clock, a sleep,
    // and today's date as "YYYY-MM-DD". Tests replace them to step the
    // thread body without waiting.
    struct TimeSource
    {
        std::function<int64_t()> nowMs;
        std::function<void(uint32_t)> sleepMs;
        std::function<std::string()> today;
    };

    // The real engine: builds every manager and starts the engine thread.
    CEngine();
    // A stepped engine for tests: the thread is not started; the caller runs
    // Boot, Tick and StopSequence itself.
    struct Stepped
    {
    };
    explicit CEngine(Stepped);
    ~CEngine() override;

    void HandleMacro(const CMacro& macro) override;
    void Post(const CMacroList& list) override;
    void PostOwned(CMacroList&& list) override;
    void PostSingle(const CMacro& macro) override;
    void Notify(const CMacro& macro) override;
    void Invalidate() override;

    // Queues.
    void Submit(const CMacroList& list);
    bool IsIncomingEmpty();
    CMacroList PopIncoming();
    void ProcessIncoming();
    void DeliverOutgoing(float seconds);
    void SetProxy(CEngineReceiver* proxy);
    uint32_t GetReceivedCount() const { return m_receivedCount.load(); }
    size_t GetOutgoingCount();

    // The engine thread's body, split so tests can step it.
    static int ThreadEntry(void* argument);
    void Run();
    void Boot();
    void Tick();
    void StopSequence();
    void RunTimedTick();
    void SetTimeSource(const TimeSource& source) { m_time = source; }
    CEngineTiming& GetTiming() { return m_timing; }
    // Every tick does all its work, also where nothing changed since the
    // last: only for tests that compare the output of both ways.
    void SetEveryTickWhole(bool whole);
    bool IsStopping() const { return m_stop.load(); }
    void RequestStop() { m_stop.store(true); }

    // The most passes the boot's data-file update may take before the boot
    // goes on without it.
    static const int kMaxDataUpdatePasses = 16;

    // Accessors; most answer null once the engine has begun to stop.
    CFixtureManager* GetFixtureManager() const override;
    CGroupManager* GetGroupManager() const override;
    CIntensityMaster* GetIntensityMaster() const override;
    const CUnitFactory* GetUnitFactory() const override;
    CGroupDirectory* GetGroupDirectory() const override;
    CFixtureSelectionView* GetSelectionView() const override;
    CCueRecorder* GetCueRecorder() const override;
    CColourManager* GetColourManager() const override;
    CGoboManager* GetGoboManager() const override;
    CPersManager* GetPersManager() const override;
    CStackListManager* GetStackListManager() const override;
    CCueListManager* GetCueListManager() const override;
    CProgrammer* GetProgrammer() const override;
    CActionListManager* GetActionListManager() const override;
    CUniverseManager* GetUniverseManager() const override;
    CDeviceManager* GetDeviceManager() const override;
    CArtNetOutput* GetArtNetOutput() const override;
    CPlaybackManager* GetPlaybackManager() const override;
    CMidiManager* GetMidiManager() const override;
    CFileBrowser* GetFileBrowser() const override;
    CBeatSynthesiser* GetBeatSynthesiser() const override;
    CSelectionFixture* GetSelectionFixture() const override;
    COptions* GetOptions() const override { return m_options; }
    CServerUdp* GetIdentifyServer() const override { return m_serverUdp; }
    CClientManager* GetClientManager() const override { return m_clientManager; }
    CClientMessageSink* GetClientMessageSink() const override;
    CBootManager* GetBootManager() const override { return m_bootManager; }
    CSyncClient* GetSyncClient() const override { return m_syncClient; }
    CFileManager* GetFileManager() const override { return m_fileManager; }

    // Messages of class Engine.
    void HandleOwnMacro(const CMacro& macro);
    // Operator feedback for the interface.
    void ClearUndoHistory() override;
    void AskRecordMethod(CCueList* list, int32_t cue) override;
    void ApplyRecordMethod(uint32_t method);
    void BeepSuccess() override;
    void BeepFailure() override;
    void BeepPositive() override;
    void BeepNegative() override;
    CCueList* GetPendingStoreList() const { return m_pendingStoreList; }
    int32_t GetPendingStoreCue() const { return m_pendingStoreCue; }

    // Called by the destructors of engine objects, so that no manager keeps
    // a pointer to them.
    void OnFixtureDeleted(CFixtureSub* fixture) override;
    void OnGroupDeleted(CGroup* group) override;
    void OnCueListDeleted(CCueList* list) override;
    void OnStackListDeleted(CStackList* list) override;

    // Fires the system triggers that were held back because their feature
    // was still being fired; the tick calls it.
    void FireDeferredTriggers();
    size_t GetCountDeferredTriggers() const { return m_deferredTriggers.size(); }

private:
    // Lets tests put recording managers in place of the real ones.
    friend class CEngineTestAccess;

    void Construct(bool startThread);
    void CreateManagers();
    void BindManagers();
    void UnbindManagers();
    void DeleteManagers();
    // Relays from a change of one manager to the others.
    void OnFixtureManagerNotify(uint32_t code);
    void OnFixtureNotify(CFixtureSub* fixture, uint32_t code);
    void OnGroupManagerNotify(uint32_t code);
    void OnGroupNotify(CGroup* group, uint32_t code);
    void OnDeviceManagerNotify();
    void OnListManagerNotify(uint32_t code);
    void OnCueListNotify(CCueList* list, uint32_t code);
    void OnStackListNotify(CStackList* list, uint32_t code);
    void OnOptionsNotify(uint32_t code);
    void OnBeatSynthesiserNotify(uint32_t code);

    // System triggers raised by changes.
    void FireProgrammerTriggers(uint32_t code);
    void FireSelectionTriggers(uint32_t code);
    void FireGroupManagerTriggers(uint32_t code);
    void FirePlaybackManagerTriggers(uint32_t code);
    void FireFaderTriggers(CPlayback* playback, uint32_t code);
    void FireButtonTriggers(CPlayback* playback, uint32_t code);
    void FireButtonStateTriggers(CPlayback* playback, int32_t rel);
    void FireSystemTrigger(uint32_t feature, const CValue& value);
    void FireSystemTrigger(uint32_t feature, const CValue& value, uint32_t specifier);
    void PostOwnMacro(TCmdCommand command);
    void UpdateDataFiles();
    int64_t NowMs() const;
    CDate Today() const;

    // The queue mutex lives in a heap cell so a lock taken during teardown
    // finds it cleared instead of destroyed.
    SDL_mutex** m_mutexCell = nullptr;
    // Batches for the interface. The engine fills one buffer while the
    // interface dispatches the other; their slots keep the storage of a
    // batch of one from frame to frame, so a notice costs no allocation
    // once the buffers have grown. Both under the queue mutex.
    struct SOutgoing
    {
        std::vector<CMacroList> slots;
        size_t used = 0;
    };
    CMacroList& NextOutgoingSlot();
    SOutgoing m_outgoing;
    std::vector<CMacroList> m_outgoingSpare;
    std::deque<CMacroList> m_incoming;
    SDL_Thread* m_thread = nullptr;
    std::atomic<bool> m_stop{false};

    CBootManager* m_bootManager = nullptr;
    CColourManager* m_colourManager = nullptr;
    CGoboManager* m_goboManager = nullptr;
    CPersManager* m_persManager = nullptr;
    CDeviceManager* m_deviceManager = nullptr;
    CUniverseManager* m_universeManager = nullptr;
    COptions* m_options = nullptr;
    CFixtureManager* m_fixtureManager = nullptr;
    CArtNetOutput* m_artNetOutput = nullptr;
    CGroupManager* m_groupManager = nullptr;
    CSelectionFixture* m_selectionFixture = nullptr;
    CSyncClient* m_syncClient = nullptr;
    CProgrammer* m_programmer = nullptr;
    CCueListManager* m_cueListManager = nullptr;
    CStackListManager* m_stackListManager = nullptr;
    CPlaybackManager* m_playbackManager = nullptr;
    CWebServer* m_webServer = nullptr;
    CServerUdp* m_serverUdp = nullptr;
    CFileBrowser* m_fileBrowser = nullptr;
    CFileManager* m_fileManager = nullptr;
    CBeatSynthesiser* m_beatSynthesiser = nullptr;
    CMidiManager* m_midiManager = nullptr;
    CActionListManager* m_actionListManager = nullptr;
    CClientManager* m_clientManager = nullptr;

    std::atomic<uint32_t> m_receivedCount{0};
    CCueList* m_pendingStoreList = nullptr;
    int32_t m_pendingStoreCue = -1;
    // Features whose trigger is being fired right now, and the triggers
    // that met one of them and wait for the next tick.
    struct DeferredTrigger
    {
        uint32_t feature;
        uint32_t specifier;
        CValue value;
    };
    std::vector<uint32_t> m_firingFeatures;
    std::vector<DeferredTrigger> m_deferredTriggers;
    CEngineReceiver* m_proxy = nullptr;

    TimeSource m_time;
    CEngineTiming m_timing;
    CAverage m_rate;
    int64_t m_previousTickStart = -1;
    float m_autosaveSeconds = 0.0f;
};
