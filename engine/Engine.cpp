/*
 * Runs the lighting engine. It creates every manager in dependency order and binds them, then
 * either starts its own thread or, when stepped, waits for callers to Tick. Batches arrive through
 * Submit into a mutex-guarded incoming queue, and each Tick drains that queue, routes every
 * message by class id to its manager, and then advances the managers in a fixed order. Managers
 * report changes through Notify, which posts the change outwards first and then relays it to
 * dependent managers and system action triggers. DeliverOutgoing hands queued batches to the proxy
 * outside the lock, and shutdown joins the thread, unbinds, and deletes the managers.
 */
#include "engine/Engine.h"

#include "engine/actions/ActionListManager.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/actions/MidiManager.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/core/BootManager.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/Lock.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "engine/core/Rates.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/devices/DeviceManager.h"
#include "engine/library/ColourManager.h"
#include "engine/library/GoboManager.h"
#include "engine/library/LanguageManager.h"
#include "engine/library/SyncClient.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/UniverseManager.h"
#include "engine/personality/PersManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/GroupMember.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/SelectionFixture.h"
#include "engine/show/FileBrowser.h"
#include "engine/show/FileManager.h"
#include "engine/units/UnitBuilder.h"
#include "net/ArtNetOutput.h"
#include "net/ClientManager.h"
#include "net/ServerUdp.h"
#include "net/WebServer.h"
#include "platform/ThreadName.h"
#include "util/Log.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <utility>

namespace
{
// Change codes without a name of their own.
const uint32_t kNotifyArtnetEnabled = 50;
const uint32_t kNotifyFixtureLabel = 96;
const uint32_t kNotifyWebServer = 97;
const uint32_t kNotifySelectionCount = 103;
const uint32_t kNotifySelectionCleared = 117;
const uint32_t kNotifyArtnetUniverse = 118;
const uint32_t kNotifyBpm = 128;
const uint32_t kNotifyBreak = 129;
const uint32_t kNotifyMarkedStep = 183;
const uint32_t kNotifyEighthStep = 205;
const uint32_t kNotifyFaderBank = 298;
const uint32_t kNotifyButtonBank = 299;
const uint32_t kNotifyGroupLevel = 300;
const uint32_t kNotifyStackMode = 310;
const uint32_t kNotifyRecordMode = 311;
const uint32_t kNotifyReleaseMode = 312;
const uint32_t kNotifyLoadMode = 313;
const uint32_t kNotifyDeleteMode = 315;
const uint32_t kNotifyFlash = 316;
const uint32_t kNotifyColour = 517;

// Passed to RenderAttribute when a group's level changes, so only that unit type of each member
// renders again.
const uint32_t kUnitTypeDimmer = 3;

// The record-method question and its answer share one command.
const TCmdCommand kCommandRecordMethod = static_cast<TCmdCommand>(233);

// Features of the action vocabulary that the engine fires.
const uint32_t kFeatureStartup = 0;
const uint32_t kFeatureShutdown = 1;
const uint32_t kFeatureSelectionActive = 1022;
const uint32_t kFeatureProgrammerActive = 1023;
const uint32_t kFeatureRecordActive = 1024;
const uint32_t kFeatureLoadActive = 1025;
const uint32_t kFeatureDeleteActive = 1026;
const uint32_t kFeatureReleaseActive = 1027;
const uint32_t kFeatureStackActive = 1028;
const uint32_t kFeatureTempoBreak = 1029;
const uint32_t kFeatureFaderBankFirst = 1030;
const uint32_t kFeatureButtonBankFirst = 1038;
const uint32_t kFeatureFaderBank = 1046;
const uint32_t kFeatureButtonBank = 1047;
const uint32_t kFeatureGrandMaster = 1051;
const uint32_t kFeatureBlackout = 1052;

// Eight banks of eight: bank b starts at playback 8b, and FirePlaybackManagerTriggers fires one
// feature per bank.
const int32_t kBankCount = 8;
const int32_t kBankSize = 8;
// Playback indexes below 0 or at 64 and above fire no fader or button triggers.
const int32_t kPlaybacksPerKind = 64;
// Banked features cover 24 playbacks from the first of the current bank.
const int32_t kBankedFeatures = 24;

// Time comes from the steady clock, so wall-clock changes do not disturb tick timing. Sleeps go
// through SDL_Delay. Today's local date is formatted as YYYY-MM-DD text, which Today() parses and
// Boot compares with the last data check.
CEngine::TimeSource RealTime()
{
    CEngine::TimeSource source;
    source.nowMs = []()
    {
        using namespace std::chrono;
        return static_cast<int64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    source.sleepMs = [](uint32_t ms) { SDL_Delay(ms); };
    source.today = []()
    {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        // localtime_r writes into the local struct instead of a shared static buffer; this runs on
        // the engine thread.
        localtime_r(&now, &local);
        char text[40];
        std::snprintf(text, sizeof(text), "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
        return std::string(text);
    };
    return source;
}
} // namespace

// The threaded engine; the stepped constructor below differs only in passing false to Construct.
CEngine::CEngine() : CEngineServices(nullptr, TCmdClass::Engine), m_timing(EnginePeriodMs), m_rate(20)
{
    Construct(true);
}

CEngine::CEngine(Stepped) : CEngineServices(nullptr, TCmdClass::Engine), m_timing(EnginePeriodMs), m_rate(20)
{
    Construct(false);
}

// The time source and the mutex come first because the managers' constructors may notify, and
// Notify posts under the mutex. Options are loaded before BindManagers, so every Bind runs with
// the loaded settings in place.
void CEngine::Construct(bool startThread)
{
    m_time = RealTime();
    // The mutex lives in a heap cell that each CLock receives by address, which lets the
    // destructor clear the cell before the mutex itself is destroyed.
    m_mutexCell = new SDL_mutex*(SDL_CreateMutex());
    CreateManagers();
    m_stop.store(false);
    m_options->Load();
    BindManagers();
    // A stepped engine serves no network: tests start the server themselves
    // on a port of their own.
    if (startThread)
    {
        m_serverUdp->SetRunning(true);
    }
    m_receivedCount.store(0);
    LogMessage("EngineThread", "Open");
    if (!startThread)
    {
        return;
    }
    if (!*m_mutexCell)
    {
        // Without the queue mutex the two threads cannot share the queues
        // safely, so the engine stays idle rather than risk corrupting them.
        LogMessage("EngineThread", "Could not create the engine mutex; the engine thread was not started");
        return;
    }
    // Run executes on the new thread from boot until m_stop is set.
    m_thread = SDL_CreateThread(&CEngine::ThreadEntry, this);
    if (!m_thread)
    {
        LogMessage("EngineThread", std::string("Could not start the engine thread: ") + SDL_GetError());
    }
}

// The order matters. The thread is joined first so no tick runs during teardown. Every manager is
// unbound before any is deleted. The mutex goes last because deletions still post notifications
// under it.
CEngine::~CEngine()
{
    LogMessage("EngineThread", "Close");
    LogMessage("EngineThread", "Engine received " + std::to_string(m_receivedCount.load()) + " macros");
    // From here on every accessor returns null, and a sync download in progress sees the stop
    // through its stop check.
    m_stop.store(true);
    if (m_thread)
    {
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
    }
    UnbindManagers();
    DeleteManagers();
    // The cell is cleared before the mutex is destroyed, so it never holds a destroyed handle.
    SDL_mutex* mutex = *m_mutexCell;
    *m_mutexCell = nullptr;
    if (mutex)
    {
        SDL_DestroyMutex(mutex);
    }
    delete m_mutexCell;
    m_mutexCell = nullptr;
}

void CEngine::CreateManagers()
{
    // Each pointer is stored before the next manager is built, so that
    // notifications raised during construction find what exists so far.
    m_bootManager = new CBootManager(this);
    m_colourManager = new CColourManager(this);
    m_goboManager = new CGoboManager(this);
    m_persManager = new CPersManager(this);
    m_deviceManager = new CDeviceManager(this);
    m_universeManager = new CUniverseManager(this);
    m_options = new COptions(this);
    m_fixtureManager = new CFixtureManager(this);
    m_artNetOutput = new CArtNetOutput(this);
    m_groupManager = new CGroupManager(this);
    m_selectionFixture = new CSelectionFixture(this);
    m_syncClient = new CSyncClient(this, m_options);
    // A download in progress ends as soon as the engine is asked to stop.
    m_syncClient->SetStopCheck([this]() { return m_stop.load(); });
    m_programmer = new CProgrammer(this);
    m_cueListManager = new CCueListManager(this);
    m_stackListManager = new CStackListManager(this, m_cueListManager);
    // Each manager that takes others in its constructor comes after them; the playback manager,
    // for example, needs the group, cue list, stack list, options and programmer managers already
    // built.
    m_playbackManager = new CPlaybackManager(this, m_groupManager, m_cueListManager, m_stackListManager,
                                             m_options, m_programmer);
    m_webServer = new CWebServer(this, m_playbackManager, m_fixtureManager, m_options, m_programmer);
    // The UDP server and the client manager take no engine here; they receive it at bind time.
    m_serverUdp = new CServerUdp();
    m_fileBrowser = new CFileBrowser(this);
    m_fileManager =
        new CFileManager(this, m_fixtureManager, m_groupManager, m_stackListManager, m_cueListManager,
                         m_playbackManager, m_options, m_fileBrowser, m_programmer);
    m_beatSynthesiser = new CBeatSynthesiser(this);
    m_midiManager = new CMidiManager(this);
    m_actionListManager = new CActionListManager(
        this, m_fixtureManager, m_goboManager, m_selectionFixture, m_beatSynthesiser, m_options, m_programmer,
        m_midiManager, m_deviceManager, m_universeManager, m_playbackManager, m_groupManager);
    m_clientManager = new CClientManager();
}

// Binding follows creation order, so each manager binds after the managers it was constructed
// with.
void CEngine::BindManagers()
{
    m_persManager->Bind();
    m_universeManager->Bind();
    m_fixtureManager->Bind();
    m_universeManager->Bind();
    m_artNetOutput->Bind();
    m_groupManager->Bind();
    m_selectionFixture->Bind();
    m_programmer->Bind();
    m_cueListManager->Bind();
    m_stackListManager->Bind();
    m_playbackManager->Bind();
    m_webServer->Bind();
    m_fileManager->Bind();
    m_midiManager->Bind();
    m_actionListManager->Bind();
    m_serverUdp->Bind(this);
    m_clientManager->Bind(this);
}

// Runs while every manager still exists, in the same order as binding; the UDP server is stopped
// here rather than unbound.
void CEngine::UnbindManagers()
{
    m_persManager->Unbind();
    m_universeManager->Unbind();
    m_fixtureManager->Unbind();
    m_universeManager->Unbind();
    m_artNetOutput->Unbind();
    m_groupManager->Unbind();
    m_selectionFixture->Unbind();
    m_programmer->Unbind();
    m_cueListManager->Unbind();
    m_stackListManager->Unbind();
    m_playbackManager->Unbind();
    m_webServer->Unbind();
    m_fileManager->Unbind();
    m_midiManager->Unbind();
    m_actionListManager->Unbind();
    m_deviceManager->Unbind();
    m_serverUdp->SetRunning(false);
}

namespace
{
// The pointer is cleared first: a manager's objects call the engine's relays
// while they are destroyed, and those must not reach the manager itself.
template <typename T> void DeleteAndClear(T*& pointer)
{
    T* doomed = pointer;
    pointer = nullptr;
    delete doomed;
}
} // namespace

// Deletes in the reverse of creation order, except that the MIDI manager goes before the action
// list manager.
void CEngine::DeleteManagers()
{
    DeleteAndClear(m_clientManager);
    DeleteAndClear(m_midiManager);
    DeleteAndClear(m_actionListManager);
    if (m_beatSynthesiser)
    {
        // The release notice is raised while the pointer is still set; Notify posts it outwards
        // like any other change.
        m_beatSynthesiser->NotifyRelease();
    }
    DeleteAndClear(m_beatSynthesiser);
    DeleteAndClear(m_fileManager);
    DeleteAndClear(m_fileBrowser);
    DeleteAndClear(m_serverUdp);
    DeleteAndClear(m_webServer);
    DeleteAndClear(m_playbackManager);
    DeleteAndClear(m_stackListManager);
    DeleteAndClear(m_cueListManager);
    DeleteAndClear(m_programmer);
    DeleteAndClear(m_syncClient);
    DeleteAndClear(m_selectionFixture);
    DeleteAndClear(m_groupManager);
    DeleteAndClear(m_artNetOutput);
    DeleteAndClear(m_fixtureManager);
    DeleteAndClear(m_options);
    DeleteAndClear(m_universeManager);
    DeleteAndClear(m_deviceManager);
    DeleteAndClear(m_persManager);
    DeleteAndClear(m_goboManager);
    DeleteAndClear(m_colourManager);
    DeleteAndClear(m_bootManager);
}

// Accessors: null once the engine has begun to stop.
#define TAVRIK_ENGINE_ACCESSOR(Type, Name, member)                                                           \
    Type* CEngine::Name() const                                                                              \
    {                                                                                                        \
        return m_stop.load() ? nullptr : member;                                                             \
    }
// The four interface getters below forward to these accessors and so share the null-after-stop
// rule; GetClientMessageSink and GetUnitFactory do not check m_stop.
TAVRIK_ENGINE_ACCESSOR(CFixtureManager, GetFixtureManager, m_fixtureManager)
TAVRIK_ENGINE_ACCESSOR(CGroupManager, GetGroupManager, m_groupManager)
TAVRIK_ENGINE_ACCESSOR(CColourManager, GetColourManager, m_colourManager)
TAVRIK_ENGINE_ACCESSOR(CGoboManager, GetGoboManager, m_goboManager)
TAVRIK_ENGINE_ACCESSOR(CPersManager, GetPersManager, m_persManager)
TAVRIK_ENGINE_ACCESSOR(CStackListManager, GetStackListManager, m_stackListManager)
TAVRIK_ENGINE_ACCESSOR(CCueListManager, GetCueListManager, m_cueListManager)
TAVRIK_ENGINE_ACCESSOR(CProgrammer, GetProgrammer, m_programmer)
TAVRIK_ENGINE_ACCESSOR(CActionListManager, GetActionListManager, m_actionListManager)
TAVRIK_ENGINE_ACCESSOR(CUniverseManager, GetUniverseManager, m_universeManager)
TAVRIK_ENGINE_ACCESSOR(CDeviceManager, GetDeviceManager, m_deviceManager)
TAVRIK_ENGINE_ACCESSOR(CArtNetOutput, GetArtNetOutput, m_artNetOutput)
TAVRIK_ENGINE_ACCESSOR(CPlaybackManager, GetPlaybackManager, m_playbackManager)
TAVRIK_ENGINE_ACCESSOR(CMidiManager, GetMidiManager, m_midiManager)
TAVRIK_ENGINE_ACCESSOR(CFileBrowser, GetFileBrowser, m_fileBrowser)
TAVRIK_ENGINE_ACCESSOR(CBeatSynthesiser, GetBeatSynthesiser, m_beatSynthesiser)
TAVRIK_ENGINE_ACCESSOR(CSelectionFixture, GetSelectionFixture, m_selectionFixture)
#undef TAVRIK_ENGINE_ACCESSOR

CIntensityMaster* CEngine::GetIntensityMaster() const
{
    return GetGroupManager();
}

CGroupDirectory* CEngine::GetGroupDirectory() const
{
    return GetGroupManager();
}

CFixtureSelectionView* CEngine::GetSelectionView() const
{
    return GetSelectionFixture();
}

CCueRecorder* CEngine::GetCueRecorder() const
{
    return GetProgrammer();
}

CClientMessageSink* CEngine::GetClientMessageSink() const
{
    return m_clientManager;
}

const CUnitFactory* CEngine::GetUnitFactory() const
{
    return &GetUnitBuilderFactory();
}

// ---------------------------------------------------------------------------
// Queues

void CEngine::HandleMacro(const CMacro&)
{
    // Messages of class Engine are routed to HandleOwnMacro.
}

// Slots are reused by index: used counts the filled slots, and the vector grows only when every
// existing slot is in use. Storage from earlier deliveries therefore serves later batches. Every
// caller holds the mutex.
CMacroList& CEngine::NextOutgoingSlot()
{
    if (m_outgoing.used == m_outgoing.slots.size())
    {
        m_outgoing.slots.emplace_back();
    }
    return m_outgoing.slots[m_outgoing.used++];
}

void CEngine::Post(const CMacroList& list)
{
    CLock lock(m_mutexCell);
    NextOutgoingSlot() = list;
}

void CEngine::PostOwned(CMacroList&& list)
{
    // The slot takes the batch's storage; its own (empty) goes with the
    // caller's list.
    CLock lock(m_mutexCell);
    NextOutgoingSlot().Swap(list);
}

// Each call takes a slot of its own, so the macro goes out as a batch of one.
void CEngine::PostSingle(const CMacro& macro)
{
    CLock lock(m_mutexCell);
    NextOutgoingSlot().Add(macro);
}

void CEngine::Notify(const CMacro& macro)
{
    // The change code travels as the macro's unsigned value. Index 0 names the fixture, group,
    // list or playback it concerns.
    const uint32_t code = macro.GetValue().GetUnsigned();
    // Every change goes to the interface first, as a batch of one, so that
    // it arrives before anything the reactions below cause.
    PostSingle(macro);

    // The relays use the managers directly rather than the accessors: the
    // stop sequence deletes fixtures and lists too, and its clean-up must
    // reach the other managers like any other deletion.
    const int32_t level0 = macro.GetIndex(0);
    switch (macro.GetClassId())
    {
    case TCmdClass::FixtureManager:
        OnFixtureManagerNotify(code);
        break;
    case TCmdClass::Fixture:
        if (m_fixtureManager)
        {
            // A fixture no longer in the manager is skipped without any relay.
            if (CFixture* fixture = m_fixtureManager->GetFixture(level0))
            {
                OnFixtureNotify(fixture, code);
            }
        }
        break;
    case TCmdClass::FixtureSub:
        if (m_fixtureManager)
        {
            CFixture* fixture = m_fixtureManager->GetFixture(level0);
            // Index 1 picks the cell within the fixture that index 0 found.
            if (CFixtureSub* cell = fixture ? fixture->GetSub(macro.GetIndex(1)) : nullptr)
            {
                OnFixtureNotify(cell, code);
            }
        }
        break;
    case TCmdClass::GroupManager:
        OnGroupManagerNotify(code);
        break;
    case TCmdClass::Group:
        if (m_groupManager)
        {
            if (CGroup* group = m_groupManager->GetGroup(level0))
            {
                OnGroupNotify(group, code);
            }
        }
        break;
    case TCmdClass::DeviceManager:
        OnDeviceManagerNotify();
        break;
    case TCmdClass::CueListManager:
    case TCmdClass::StackListManager:
        OnListManagerNotify(code);
        break;
    case TCmdClass::CueList:
        if (m_cueListManager)
        {
            if (CCueList* cueList = m_cueListManager->GetCueList(level0))
            {
                OnCueListNotify(cueList, code);
            }
        }
        break;
    case TCmdClass::CueListGlobal:
        if (m_cueListManager)
        {
            if (CCueList* cueList = m_cueListManager->GetGlobalCueList(level0))
            {
                OnCueListNotify(cueList, code);
            }
        }
        break;
    case TCmdClass::Programmer:
        // The programmer also publishes its stream count and new streams;
        // only its Notify messages carry change codes.
        if (macro.GetCommand() == TCmdCommand::Notify)
        {
            FireProgrammerTriggers(code);
        }
        break;
    case TCmdClass::PlaybackManager:
        FirePlaybackManagerTriggers(code);
        break;
    case TCmdClass::Options:
        OnOptionsNotify(code);
        break;
    case TCmdClass::PlaybackFader:
        if (m_playbackManager)
        {
            // Faders are kind 0 and buttons kind 1, both in GetPlayback and in GetBank.
            if (CPlayback* playback = m_playbackManager->GetPlayback(0, level0))
            {
                FireFaderTriggers(playback, code);
            }
        }
        break;
    case TCmdClass::PlaybackButton:
        if (m_playbackManager)
        {
            if (CPlayback* playback = m_playbackManager->GetPlayback(1, level0))
            {
                FireButtonTriggers(playback, code);
            }
        }
        break;
    case TCmdClass::BeatSynthesiser:
        OnBeatSynthesiserNotify(code);
        break;
    case TCmdClass::SelectionFixture:
        // Only its change codes: the count it publishes as command GetCount
        // carries a number that is not a code.
        if (macro.GetCommand() == TCmdCommand::Notify)
            FireSelectionTriggers(code);
        break;
    case TCmdClass::StackList:
        if (m_stackListManager)
        {
            if (CStackList* stackList = m_stackListManager->GetStackList(level0))
            {
                OnStackListNotify(stackList, code);
            }
        }
        break;
    default:
        // Global playbacks and every other class cause nothing further.
        break;
    }
}

void CEngine::Invalidate()
{
    // The root has nothing above it to mark.
}

// Called from other threads; the batch is copied into the queue under the mutex and waits for the
// next ProcessIncoming.
void CEngine::Submit(const CMacroList& list)
{
    CLock lock(m_mutexCell);
    m_incoming.push_back(list);
}

bool CEngine::IsIncomingEmpty()
{
    CLock lock(m_mutexCell);
    return m_incoming.empty();
}

// Must follow an IsIncomingEmpty that returned false, since front() on an empty deque is
// undefined; the engine thread is the only consumer.
CMacroList CEngine::PopIncoming()
{
    CLock lock(m_mutexCell);
    // Moved out: the batch's messages are not copied on their way in.
    CMacroList list = std::move(m_incoming.front());
    m_incoming.pop_front();
    return list;
}

size_t CEngine::GetOutgoingCount()
{
    CLock lock(m_mutexCell);
    return m_outgoing.used;
}

void CEngine::ProcessIncoming()
{
    // The lock is taken per check and per pop, not for the whole drain, so batches submitted while
    // one is being handled are drained in this same call.
    while (!IsIncomingEmpty())
    {
        const CMacroList list = PopIncoming();
        // One count per batch, however many messages it holds.
        m_receivedCount.fetch_add(1);
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            const CMacro& macro = list.GetMacro(i);
            const int classId = static_cast<int>(macro.GetClassId());
            if (classId < 0)
            {
                continue;
            }
            // Ranges of class ids map to the manager that owns them; for example, id 20 falls in
            // 19 to 21 and goes to the fixture manager. A manager that is null drops the message.
            if (classId <= 2)
            {
                if (m_colourManager)
                    m_colourManager->HandleMacro(macro);
            }
            else if (classId == 3 || classId == 4 || (classId >= 6 && classId <= 18) ||
                     (classId >= 22 && classId <= 33))
            {
                if (m_persManager)
                    m_persManager->HandleMacro(macro);
            }
            else if (classId == 5 || classId == 37)
            {
                if (m_fileBrowser)
                    m_fileBrowser->HandleMacro(macro);
            }
            else if (classId >= 19 && classId <= 21)
            {
                if (m_fixtureManager)
                    m_fixtureManager->HandleMacro(macro);
            }
            else if (classId == 34 || classId == 35)
            {
                if (m_bootManager)
                    m_bootManager->HandleMacro(macro);
            }
            else if (classId == 36)
            {
                if (m_fileManager)
                    m_fileManager->HandleMacro(macro);
            }
            else if (classId == 38 || classId == 39)
            {
                if (m_universeManager)
                    m_universeManager->HandleMacro(macro);
            }
            else if (classId >= 40 && classId <= 42)
            {
                if (m_groupManager)
                    m_groupManager->HandleMacro(macro);
            }
            else if (classId == 43 || classId == 44)
            {
                if (m_deviceManager)
                    m_deviceManager->HandleMessage(macro);
            }
            else if (classId >= 45 && classId <= 55)
            {
                if (m_cueListManager)
                    m_cueListManager->HandleMacro(macro);
            }
            else if (classId >= 56 && classId <= 58)
            {
                if (m_programmer)
                    m_programmer->HandleMacro(macro);
            }
            else if (classId == 59 || (classId >= 61 && classId <= 63))
            {
                if (m_playbackManager)
                    m_playbackManager->HandleMacro(macro);
            }
            else if (classId == 60)
            {
                if (m_options)
                    m_options->HandleMacro(macro);
            }
            else if (classId == 64)
            {
                if (m_beatSynthesiser)
                    m_beatSynthesiser->HandleMacro(macro);
            }
            else if (classId >= 65 && classId <= 68)
            {
                if (m_midiManager)
                    m_midiManager->HandleMessage(macro);
            }
            else if (classId == 69)
            {
                // Id 69 is the engine's own class and is handled here rather than by a manager.
                HandleOwnMacro(macro);
            }
            else if (classId == 70 || classId == 71)
            {
                if (m_selectionFixture)
                    m_selectionFixture->HandleMacro(macro);
            }
            else if (classId == 72 || classId == 73)
            {
                if (m_syncClient)
                    m_syncClient->HandleMessage(macro);
            }
            else if (classId >= 74 && classId <= 77)
            {
                if (m_stackListManager)
                    m_stackListManager->HandleMacro(macro);
            }
            // Everything else (78 and above) has no receiver and is dropped.
        }
    }
}

void CEngine::DeliverOutgoing(float)
{
    // Take the batches out under the mutex and dispatch them after releasing
    // it, so the engine thread never waits for interface work. Batches that
    // the proxies submit during the dispatch go to the incoming queue.
    std::vector<CMacroList> batches;
    size_t count = 0;
    {
        CLock lock(m_mutexCell);
        // With no proxy the batches stay queued and keep growing until one is set.
        if (!m_proxy || m_outgoing.used == 0)
        {
            return;
        }
        // batches takes the whole slot vector, and count records how many slots are in use; the
        // slots beyond that are left-over empties.
        batches.swap(m_outgoing.slots);
        count = m_outgoing.used;
        // The engine goes on in the storage of the previous delivery.
        m_outgoing.slots.swap(m_outgoingSpare);
        m_outgoing.used = 0;
    }
    for (size_t i = 0; i < count; ++i)
    {
        m_proxy->Dispatch(batches[i]);
    }
    // Emptied for the next turn, keeping the storage of a batch of one and
    // as many slots as a running show fills in a frame; what a burst (the
    // answers at start) took beyond that goes back.
    const size_t kKeepMacros = 1;
    const size_t kKeepSlots = 512;
    for (size_t i = 0; i < count; ++i)
    {
        batches[i].Recycle(kKeepMacros);
    }
    // For example, a start-up burst that filled 2000 slots is cut to 512 before it becomes the
    // spare.
    if (batches.size() > kKeepSlots)
    {
        batches.resize(kKeepSlots);
    }
    CLock lock(m_mutexCell);
    // The vector becomes the spare only if the spare is still empty; otherwise its storage is
    // freed when batches goes out of scope.
    if (m_outgoingSpare.empty())
    {
        m_outgoingSpare.swap(batches);
    }
}

void CEngine::SetProxy(CEngineReceiver* proxy)
{
    CLock lock(m_mutexCell);
    m_proxy = proxy;
}

// ---------------------------------------------------------------------------
// Relays

void CEngine::OnFixtureManagerNotify(uint32_t code)
{
    // A change to the fixture list refreshes groups and cue lists with a null fixture; a
    // selection-cleared code empties the selection.
    if (code == NOTIFY_LIST)
    {
        if (m_groupManager)
            m_groupManager->RefreshFixture(nullptr);
        if (m_cueListManager)
            m_cueListManager->RefreshFixture(nullptr);
    }
    else if (code == kNotifySelectionCleared)
    {
        if (m_selectionFixture)
            m_selectionFixture->Clear();
    }
}

void CEngine::OnFixtureNotify(CFixtureSub* fixture, uint32_t code)
{
    if (code == NOTIFY_RELEASE)
    {
        // Only what is released goes: a cell that a mode change drops leaves
        // its fixture and the fixture's other cells where they are.
        OnFixtureDeleted(fixture);
    }
    else if (code == kNotifyFixtureLabel || code == NOTIFY_LABEL)
    {
        if (m_groupManager)
            m_groupManager->RefreshFixture(fixture);
        if (m_cueListManager)
            m_cueListManager->RefreshFixture(fixture);
        if (m_selectionFixture)
            m_selectionFixture->RefreshFixture(fixture);
        if (m_programmer)
            m_programmer->RefreshFixture(fixture);
    }
}

// Every holder of fixture references drops this one: the programmer, groups, cue lists, then the
// selection. A null fixture is ignored.
void CEngine::OnFixtureDeleted(CFixtureSub* fixture)
{
    if (!fixture)
    {
        return;
    }
    if (m_programmer)
        m_programmer->RemoveFixture(fixture);
    if (m_groupManager)
        m_groupManager->RemoveFixture(fixture);
    if (m_cueListManager)
        m_cueListManager->RemoveFixture(fixture);
    if (m_selectionFixture)
        m_selectionFixture->RemoveFixture(fixture);
}

// A list change updates the global cue lists and rebinds every playback by passing a null group.
// Any other code goes to the grand master and blackout triggers.
void CEngine::OnGroupManagerNotify(uint32_t code)
{
    if (code == NOTIFY_LIST)
    {
        if (m_cueListManager)
            m_cueListManager->UpdateGlobals();
        if (m_playbackManager)
            m_playbackManager->RebindGroup(nullptr);
    }
    else
    {
        FireGroupManagerTriggers(code);
    }
}

void CEngine::OnGroupNotify(CGroup* group, uint32_t code)
{
    switch (code)
    {
    case NOTIFY_UNKNOWN:
    case NOTIFY_LABEL:
        if (m_playbackManager)
            m_playbackManager->RebindGroup(group);
        if (m_cueListManager)
            m_cueListManager->UpdateGlobals();
        break;
    case NOTIFY_LIST:
        if (m_cueListManager)
            m_cueListManager->UpdateGlobals();
        break;
    case kNotifyGroupLevel:
        if (m_playbackManager)
        {
            m_playbackManager->RefreshGroup(group);
            m_playbackManager->OnGroupChanged(group, code);
        }
        // The level change renders each member's dimmer unit at once; a member without a fixture
        // is skipped.
        for (unsigned int i = 0; i < group->GetCountMember(); ++i)
        {
            CGroupMember* member = group->GetMember(static_cast<int>(i));
            if (CFixtureSub* fixture = member ? member->GetFixtureSub() : nullptr)
            {
                fixture->RenderAttribute(kUnitTypeDimmer);
            }
        }
        break;
    case NOTIFY_SELECTION:
        if (m_playbackManager)
            m_playbackManager->RefreshGroup(group);
        if (m_selectionFixture)
            m_selectionFixture->SyncGroups();
        break;
    default:
        break;
    }
}

void CEngine::OnGroupDeleted(CGroup* group)
{
    if (m_playbackManager)
        m_playbackManager->ForgetGroup(group);
}

void CEngine::OnDeviceManagerNotify()
{
    // Every universe takes the current device again, which sends it all
    // 512 channels.
    if (m_universeManager)
    {
        m_universeManager->UnlinkDevices();
        m_universeManager->LinkDevices();
    }
}

void CEngine::OnListManagerNotify(uint32_t code)
{
    // Modified, release and selection-cleared codes leave playback targets as they are; every
    // other code makes the playback manager bind its targets again.
    if (code == NOTIFY_MODIFIED || code == NOTIFY_RELEASE || code == kNotifySelectionCleared)
    {
        return;
    }
    if (m_playbackManager)
        m_playbackManager->BindTargets();
}

void CEngine::OnCueListNotify(CCueList* list, uint32_t code)
{
    // These named and bare codes cause no stack rename and no playback refresh.
    switch (code)
    {
    case NOTIFY_RELEASE:
    case NOTIFY_LOOP:
    case NOTIFY_TARGET:
    case 109:
    case 116:
    case 196:
        return;
    default:
        break;
    }
    // A renamed cue list is renamed in the stacks as well, before the playbacks refresh.
    if (code == NOTIFY_LABEL && m_stackListManager)
    {
        m_stackListManager->OnCueListRenamed(list);
    }
    if (m_playbackManager)
    {
        m_playbackManager->RefreshCueList(list);
        m_playbackManager->OnCueListChanged(list, code);
    }
}

void CEngine::OnStackListNotify(CStackList* list, uint32_t code)
{
    if (code == NOTIFY_RELEASE)
    {
        return;
    }
    if (m_playbackManager)
        m_playbackManager->OnStackListChanged(list, code);
}

void CEngine::OnCueListDeleted(CCueList* list)
{
    // A record-method question about this list can no longer be answered
    // into it.
    if (list && list == m_pendingStoreList)
    {
        m_pendingStoreList = nullptr;
        m_pendingStoreCue = -1;
    }
    if (m_stackListManager)
        m_stackListManager->RemoveCueList(list);
    if (m_playbackManager)
        m_playbackManager->ForgetCueList(list);
}

void CEngine::OnStackListDeleted(CStackList* list)
{
    if (m_playbackManager)
        m_playbackManager->ForgetStackList(list);
}

void CEngine::OnOptionsNotify(uint32_t code)
{
    if (!m_options)
    {
        return;
    }
    // Each option code pushes the current option value to the one part that uses it; the values
    // are read fresh from m_options rather than taken from the message.
    if (code == kNotifyArtnetEnabled)
    {
        if (m_artNetOutput)
            m_artNetOutput->SetEnabled(m_options->GetEnableArtnet());
    }
    else if (code == kNotifyArtnetUniverse)
    {
        if (m_artNetOutput)
            m_artNetOutput->SetUniverse(m_options->GetArtnetUniverse());
    }
    else if (code == kNotifyWebServer)
    {
        if (m_webServer)
        {
            m_webServer->SetPort(m_options->GetWebServerPort());
            m_webServer->SetEnabled(m_options->GetEnableWebServer());
        }
    }
    else if (code == NOTIFY_COLOUR_MIX_HTP)
    {
        // The mixing rule changes what the colour merges give without any
        // source moving: the fixtures merge again at once.
        if (m_fixtureManager)
            m_fixtureManager->RemergeAll();
    }
}

void CEngine::OnBeatSynthesiserNotify(uint32_t code)
{
    if (!m_beatSynthesiser)
    {
        return;
    }
    switch (code)
    {
    // A tempo change hands the beat period from GetPeriodEighth to the playbacks, and each eighth
    // step passes that period with the current step.
    case kNotifyBpm:
        if (m_playbackManager)
            m_playbackManager->SetBeatPeriod(m_beatSynthesiser->GetPeriodEighth());
        break;
    case kNotifyBreak:
        FireSystemTrigger(kFeatureTempoBreak, CValue(m_beatSynthesiser->IsBreak()));
        break;
    case kNotifyMarkedStep:
        if (m_playbackManager)
            m_playbackManager->OnBeatMarkedStep();
        break;
    case kNotifyEighthStep:
        if (m_playbackManager)
            m_playbackManager->OnBeatStep(m_beatSynthesiser->GetPeriodEighth(), m_beatSynthesiser->GetStep());
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// System triggers

void CEngine::FireProgrammerTriggers(uint32_t code)
{
    if (!m_programmer)
    {
        return;
    }
    switch (code)
    {
    case NOTIFY_LIST:
        FireSystemTrigger(kFeatureProgrammerActive, CValue(m_programmer->GetCountStream() != 0));
        break;
    case kNotifyRecordMode:
        FireSystemTrigger(kFeatureRecordActive, CValue(m_programmer->IsRecordMode()));
        break;
    case kNotifyLoadMode:
        FireSystemTrigger(kFeatureLoadActive, CValue(m_programmer->IsLoadMode()));
        break;
    case kNotifyDeleteMode:
        FireSystemTrigger(kFeatureDeleteActive, CValue(m_programmer->IsDeleteMode()));
        break;
    case kNotifyReleaseMode:
        FireSystemTrigger(kFeatureReleaseActive, CValue(m_programmer->IsReleaseMode()));
        break;
    case kNotifyStackMode:
        FireSystemTrigger(kFeatureStackActive, CValue(m_programmer->IsStackMode()));
        break;
    default:
        break;
    }
}

void CEngine::FireSelectionTriggers(uint32_t code)
{
    if (m_selectionFixture && (code == NOTIFY_LIST || code == kNotifySelectionCount))
    {
        FireSystemTrigger(kFeatureSelectionActive, CValue(m_selectionFixture->GetCount() != 0));
    }
}

void CEngine::FireGroupManagerTriggers(uint32_t code)
{
    if (!m_groupManager)
    {
        return;
    }
    if (code == NOTIFY_INTENSITY)
    {
        FireSystemTrigger(kFeatureGrandMaster, CValue(m_groupManager->GetMasterLevel()));
    }
    else if (code == NOTIFY_SHUTTER)
    {
        FireSystemTrigger(kFeatureBlackout, CValue(m_groupManager->GetBlackout()));
    }
}

// Worked: a fader bank change to bank 2 fires feature 1046 with value 2, then features 1030 to
// 1037 with true only for 1032.
void CEngine::FirePlaybackManagerTriggers(uint32_t code)
{
    if (!m_playbackManager)
    {
        return;
    }
    uint32_t bankFeature = 0;
    uint32_t firstBankFeature = 0;
    int32_t bank = 0;
    if (code == kNotifyFaderBank)
    {
        bankFeature = kFeatureFaderBank;
        firstBankFeature = kFeatureFaderBankFirst;
        bank = m_playbackManager->GetBank(0);
    }
    else if (code == kNotifyButtonBank)
    {
        bankFeature = kFeatureButtonBank;
        firstBankFeature = kFeatureButtonBankFirst;
        bank = m_playbackManager->GetBank(1);
    }
    else
    {
        return;
    }
    FireSystemTrigger(bankFeature, CValue(static_cast<uint32_t>(bank)));
    for (int32_t k = 0; k < kBankCount; ++k)
    {
        FireSystemTrigger(firstBankFeature + static_cast<uint32_t>(k), CValue(bank == k));
    }
}

// Each fader fires an absolute feature at a fixed base plus its index. If it lies within the 24
// playbacks from the current bank's first, it also fires a banked feature at base plus its offset.
// Worked: with fader bank 1, playback 10 has rel 2, so a level change fires 880 and 536; playback
// 40 has rel 32 and fires only 566.
void CEngine::FireFaderTriggers(CPlayback* playback, uint32_t code)
{
    const int32_t idx = playback->GetIndex();
    if (idx < 0 || idx >= kPlaybacksPerKind)
    {
        return;
    }
    // m_playbackManager is not checked here; Notify calls this only after finding the playback
    // through it.
    const int32_t rel = idx - kBankSize * m_playbackManager->GetBank(0);
    const bool banked = rel >= 0 && rel < kBankedFeatures;
    const uint32_t uidx = static_cast<uint32_t>(idx);
    // urel is used only when banked, so a negative rel never reaches a feature number.
    const uint32_t urel = static_cast<uint32_t>(rel);
    // The unknown code fires every group of features below at once.
    const bool all = code == NOTIFY_UNKNOWN;
    if (all || code == kNotifyFlash)
    {
        const CValue value(playback->IsFlashOn() ? 1.0f : 0.0f);
        if (banked)
            FireSystemTrigger(950 + urel, value);
        FireSystemTrigger(718 + uidx, value);
    }
    if (all || code == NOTIFY_LEVEL_PRI)
    {
        const CValue value(playback->GetLevel());
        if (banked)
            FireSystemTrigger(878 + urel, value);
        FireSystemTrigger(526 + uidx, value);
    }
    if (all || code == NOTIFY_LEVEL_SEC)
    {
        const CValue value(playback->GetSpeed());
        if (banked)
            FireSystemTrigger(902 + urel, value);
        FireSystemTrigger(590 + uidx, value);
    }
    if (all || code == NOTIFY_LEVEL_TER)
    {
        const CValue value(playback->GetAttack());
        if (banked)
            FireSystemTrigger(926 + urel, value);
        FireSystemTrigger(654 + uidx, value);
    }
    if (all || code == NOTIFY_STATE)
    {
        if (banked)
        {
            FireSystemTrigger(974 + urel, CValue(playback->IsTargetActive()));
            FireSystemTrigger(998 + urel, CValue(playback->IsTargetIdle()));
        }
        FireSystemTrigger(398 + uidx, CValue(playback->IsTargetActive()));
        FireSystemTrigger(462 + uidx, CValue(playback->IsTargetIdle()));
        FireSystemTrigger(334 + uidx, CValue(playback->GetColour()));
    }
}

void CEngine::FireButtonTriggers(CPlayback* playback, uint32_t code)
{
    const int32_t idx = playback->GetIndex();
    if (idx < 0 || idx >= kPlaybacksPerKind)
    {
        return;
    }
    const int32_t rel = idx - kBankSize * m_playbackManager->GetBank(1);
    const bool banked = rel >= 0 && rel < kBankedFeatures;
    const uint32_t uidx = static_cast<uint32_t>(idx);
    const uint32_t urel = static_cast<uint32_t>(rel);
    const bool all = code == NOTIFY_UNKNOWN;
    if (all || code == NOTIFY_LEVEL_SEC)
    {
        const CValue value(playback->GetSpeed());
        if (banked)
            FireSystemTrigger(830 + urel, value);
        FireSystemTrigger(206 + uidx, value);
    }
    if (all || code == NOTIFY_LEVEL_TER)
    {
        const CValue value(playback->GetAttack());
        if (banked)
            FireSystemTrigger(854 + urel, value);
        FireSystemTrigger(270 + uidx, value);
    }
    if (all || code == NOTIFY_STATE || code == kNotifyColour)
    {
        // -1 tells FireButtonStateTriggers to skip the banked features.
        FireButtonStateTriggers(playback, banked ? rel : -1);
    }
    if (all)
    {
        FireButtonStateTriggers(playback, banked ? rel : -1);
    }
}

// A rel below zero means the button lies outside the banked window, and only the absolute features
// fire.
void CEngine::FireButtonStateTriggers(CPlayback* playback, int32_t rel)
{
    const uint32_t uidx = static_cast<uint32_t>(playback->GetIndex());
    if (rel >= 0)
    {
        const uint32_t urel = static_cast<uint32_t>(rel);
        FireSystemTrigger(782 + urel, CValue(playback->IsTargetActive()));
        FireSystemTrigger(806 + urel, CValue(playback->IsTargetIdle()));
    }
    FireSystemTrigger(78 + uidx, CValue(playback->IsTargetActive()));
    FireSystemTrigger(142 + uidx, CValue(playback->IsTargetIdle()));
    FireSystemTrigger(14 + uidx, CValue(playback->GetColour()));
}

void CEngine::FireSystemTrigger(uint32_t feature, const CValue& value)
{
    FireSystemTrigger(feature, value, CActionTrigger::kSpecifierChange);
}

void CEngine::FireSystemTrigger(uint32_t feature, const CValue& value, uint32_t specifier)
{
    if (!m_actionListManager)
    {
        return;
    }
    // An action that changes what it listens to would fire its own trigger
    // again from inside itself, without end. Such a trigger waits for the
    // next tick instead; only its latest value is kept.
    if (std::find(m_firingFeatures.begin(), m_firingFeatures.end(), feature) != m_firingFeatures.end())
    {
        // A repeat already waiting is overwritten, so only the latest specifier and value fire
        // next tick.
        for (DeferredTrigger& deferred : m_deferredTriggers)
        {
            if (deferred.feature == feature)
            {
                deferred.specifier = specifier;
                deferred.value = value;
                return;
            }
        }
        m_deferredTriggers.push_back(DeferredTrigger{feature, specifier, value});
        return;
    }
    CActionTrigger trigger;
    trigger.SetSpecifier(specifier);
    // The feature number travels as the trigger's value; the CValue goes separately to
    // FireTrigger.
    trigger.SetValue(feature);
    // The feature stays on the firing stack only for this call, so nested fires of other features
    // go through and only a repeat is deferred. Worked: an action fired by 1052 that sets the
    // blackout again arrives here with 1052 on the stack, is stored, and fires at the next tick's
    // FireDeferredTriggers.
    m_firingFeatures.push_back(feature);
    m_actionListManager->FireTrigger(CActionListManager::kSourceSystem, trigger, value);
    m_firingFeatures.pop_back();
}

void CEngine::FireDeferredTriggers()
{
    // Swapped out first, so triggers deferred while these fire go into a fresh list for the next
    // tick instead of the one being walked.
    std::vector<DeferredTrigger> deferred;
    deferred.swap(m_deferredTriggers);
    for (const DeferredTrigger& entry : deferred)
    {
        FireSystemTrigger(entry.feature, entry.value, entry.specifier);
    }
}

// ---------------------------------------------------------------------------
// The engine's own messages

void CEngine::HandleOwnMacro(const CMacro& macro)
{
    const TCmdCommand command = macro.GetCommand();
    if (command == kCommandRecordMethod)
    {
        ApplyRecordMethod(macro.GetValue().GetUnsigned());
        return;
    }
    if (command != TCmdCommand::Store && command != TCmdCommand::Call)
    {
        return;
    }
    // Store records the programmer into the cue, and Call loads the cue into the programmer. Any
    // other command, or a missing list, cue or programmer, does nothing.
    CCueList* list = m_cueListManager ? m_cueListManager->GetCueList(macro.GetIndex(0)) : nullptr;
    CCue* cue = list ? list->GetCue(macro.GetIndex(1)) : nullptr;
    if (!cue || !m_programmer)
    {
        return;
    }
    if (command == TCmdCommand::Store)
    {
        m_programmer->RecordIntoCue(cue, false);
    }
    else
    {
        m_programmer->LoadCue(cue);
    }
}

// Engine messages go outwards as a batch of one carrying only class and command.
void CEngine::PostOwnMacro(TCmdCommand command)
{
    CMacroList list;
    list.Add(CMacro(TCmdClass::Engine, command));
    Post(list);
}

void CEngine::ClearUndoHistory()
{
    PostOwnMacro(TCmdCommand::Clear);
}

// Only one question is pending at a time; a second ask replaces the first one's target.
void CEngine::AskRecordMethod(CCueList* list, int32_t cue)
{
    m_pendingStoreList = list;
    m_pendingStoreCue = cue;
    PostOwnMacro(kCommandRecordMethod);
}

void CEngine::ApplyRecordMethod(uint32_t method)
{
    // The pending target is taken before the programmer runs, so that a
    // question it asks again is not lost.
    CCueList* list = m_pendingStoreList;
    const int32_t cue = m_pendingStoreCue;
    m_pendingStoreList = nullptr;
    m_pendingStoreCue = -1;
    if (m_programmer)
        m_programmer->ApplyRecordMethod(list, cue, method);
}

void CEngine::BeepSuccess()
{
    PostOwnMacro(TCmdCommand::ccBeepSuccess);
}

void CEngine::BeepFailure()
{
    PostOwnMacro(TCmdCommand::ccBeepFailure);
}

void CEngine::BeepPositive()
{
    PostOwnMacro(TCmdCommand::ccBeepPositive);
}

void CEngine::BeepNegative()
{
    PostOwnMacro(TCmdCommand::ccBeepNegative);
}

// ---------------------------------------------------------------------------
// Engine thread

int CEngine::ThreadEntry(void* argument)
{
    SetCurrentThreadName("engine");
    if (argument)
    {
        static_cast<CEngine*>(argument)->Run();
    }
    return 0;
}

CDate CEngine::Today() const
{
    CDate today;
    // With no date source the default CDate is returned; NowMs likewise gives 0 without a clock.
    if (m_time.today)
    {
        today.Parse(m_time.today());
    }
    return today;
}

int64_t CEngine::NowMs() const
{
    return m_time.nowMs ? m_time.nowMs() : 0;
}

// Boot, the timed ticks and the stop sequence all run on the engine thread; the managers are
// deleted later by the destructor, after the join.
void CEngine::Run()
{
    Boot();
    while (!m_stop.load())
    {
        RunTimedTick();
    }
    StopSequence();
}

void CEngine::UpdateDataFiles()
{
    m_bootManager->AddItem("Update data files...");
    // A sync client that never settles must not hold the boot: after a
    // bounded number of passes the boot goes on without it.
    for (int pass = 0; pass < kMaxDataUpdatePasses; ++pass)
    {
        const int state = m_syncClient->GetState();
        if (state == 0)
        {
            m_syncClient->Check();
        }
        else if (state == 1 || state == 3)
        {
            m_options->SetLastCheckData(Today());
            if (m_syncClient->GetCountChange() == 0)
            {
                return;
            }
            m_syncClient->Update();
        }
        else
        {
            return;
        }
        // Checked once per pass so a stop request cuts the update short.
        if (m_stop.load())
        {
            return;
        }
    }
    LogMessage("EngineThread", "Data file update did not finish; continuing without it");
}

void CEngine::Boot()
{
    if (g_languageManager)
    {
        g_languageManager->RefreshFactoryFiles();
    }
    m_midiManager->RefreshFactoryMaps();
    // Runs only when enabled and not already done today; the date recorded inside makes later
    // boots on the same day skip it.
    if (m_options->GetCheckData() && m_options->GetLastCheckData() != Today())
    {
        UpdateDataFiles();
    }
    m_bootManager->AddItem("Loading languages...");
    if (g_languageManager)
    {
        g_languageManager->Load();
        g_languageManager->SetLanguage(m_options->GetLanguage());
    }
    m_bootManager->AddItem("Loading midimaps...");
    m_midiManager->LoadMaps();
    m_bootManager->AddItem("Loading colours...");
    m_colourManager->Load();
    m_bootManager->AddItem("Loading gobos...");
    m_goboManager->Load();
    m_bootManager->AddItem("Loading personalities...");
    m_persManager->Load();
    m_bootManager->AddItem("Loading show...");
    m_fileManager->Load();
    // Flagged playbacks start only after the show has loaded, and the startup trigger then fires
    // against the loaded show.
    m_playbackManager->StartFlagged();
    FireSystemTrigger(kFeatureStartup, CValue(1.0f), CActionTrigger::kSpecifierDown);
    m_bootManager->Complete();
    // Timing starts after boot, so boot time never counts as an overrun; the -1 keeps the first
    // tick from adding a rate sample.
    m_timing.Start(NowMs());
    m_previousTickStart = -1;
    LogMessage("EngineThread", "Hertz is " + std::to_string(EnginePeriodMs) + " miliseconds");
}

void CEngine::Tick()
{
    // Models that loader threads finished are installed before any message
    // of this tick can ask for them.
    if (m_persManager)
        m_persManager->Advance();
    // Incoming messages are handled before deferred triggers fire and before anything advances, so
    // this tick's commands show in its output. Playbacks, groups and the programmer advance before
    // the fixtures merge, and devices and Art-Net tick after that.
    ProcessIncoming();
    FireDeferredTriggers();
    if (m_midiManager)
        m_midiManager->Tick(EngineTickSeconds);
    if (m_actionListManager)
        m_actionListManager->Advance(EngineTickSeconds);
    if (m_beatSynthesiser)
        m_beatSynthesiser->Advance(EngineTickSeconds);
    if (m_webServer)
        m_webServer->ProcessCommands();
    if (m_clientManager)
        m_clientManager->Tick(EngineTickSeconds);
    // Cue and stack list tick flags are cleared before the playbacks advance, so each tick starts
    // from a clean state.
    m_cueListManager->ResetTickFlags(false);
    m_stackListManager->ResetTickFlags(false);
    // Playbacks advance only while a beat synthesiser exists, with its break state passed in.
    if (m_playbackManager && m_beatSynthesiser)
        m_playbackManager->Advance(EngineTickSeconds, m_beatSynthesiser->IsBreak());
    if (m_groupManager)
        m_groupManager->Advance();
    if (m_programmer)
        m_programmer->Advance(EngineTickSeconds);
    if (m_fixtureManager)
        m_fixtureManager->Advance(EngineTickSeconds);
    if (m_deviceManager)
        m_deviceManager->Tick(EngineTickSeconds);
    if (m_artNetOutput)
        m_artNetOutput->Tick(EngineTickSeconds);
    // The counter sums EngineTickSeconds rather than wall time, so the show and options are saved
    // when modified after just over ten seconds of ticks.
    m_autosaveSeconds += EngineTickSeconds;
    if (m_autosaveSeconds > 10.0f)
    {
        m_autosaveSeconds = 0.0f;
        m_fileManager->SaveIfModified();
        m_options->SaveIfModified();
    }
}

void CEngine::SetEveryTickWhole(bool whole)
{
    if (m_fixtureManager)
    {
        m_fixtureManager->SetEveryTickWhole(whole);
    }
}

void CEngine::RunTimedTick()
{
    const int64_t tickStart = NowMs();
    m_timing.BeginTick(tickStart);
    // The rate statistics start with the first real tick interval.
    if (m_previousTickStart >= 0)
    {
        // A sample is the seconds between successive tick starts, so the mean is a period, not a
        // rate.
        m_rate.Add(static_cast<float>(tickStart - m_previousTickStart) / 1000.0f);
    }
    m_previousTickStart = tickStart;
    Tick();
    const CEngineTimingStep step = m_timing.EndTick(NowMs());
    if (step.emergency)
    {
        LogMessage("EngineThread", "EMERGENCY");
    }
    if (step.sleepMs > 0 && m_time.sleepMs)
    {
        m_time.sleepMs(static_cast<uint32_t>(step.sleepMs));
    }
    if (step.surplusReset)
    {
        LogMessage("EngineThread", "Surplus reset to 0 miliseconds");
    }
}

void CEngine::StopSequence()
{
    const float mean = m_rate.GetMean();
    char line[96];
    // Worked: a mean period of 0.025 seconds logs 40.0Hz; with no samples the mean is 0 and 0.0 is
    // logged.
    std::snprintf(line, sizeof(line), "Average Engine refresh rate was %.1fHz",
                  mean > 0.0f ? 1.0 / static_cast<double>(mean) : 0.0);
    LogMessage("EngineThread", line);
    // The shutdown trigger fires while every manager still exists, and the show is saved before
    // the fixture manager is cleared.
    FireSystemTrigger(kFeatureShutdown, CValue(0.0f), CActionTrigger::kSpecifierDown);
    m_options->SaveIfModified();
    m_fileManager->SaveIfModified();
    m_fixtureManager->Clear();
}
