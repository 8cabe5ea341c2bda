#include "engine/Engine.h"

#include "app/Logger.h"
#include "app/Options.h"
#include "engine/ActionListManager.h"
#include "engine/ActionTrigger.h"
#include "engine/BeatSynthesiser.h"
#include "engine/BootManager.h"
#include "engine/ColourManager.h"
#include "engine/CueListManager.h"
#include "engine/EngineReceiver.h"
#include "engine/FileBrowser.h"
#include "engine/FileManager.h"
#include "engine/FixtureManager.h"
#include "engine/GoboManager.h"
#include "engine/GroupManager.h"
#include "engine/LanguageManager.h"
#include "engine/Lock.h"
#include "engine/MidiManager.h"
#include "engine/PersManager.h"
#include "engine/PlaybackManager.h"
#include "engine/Programmer.h"
#include "engine/Rates.h"
#include "engine/SelectionFixture.h"
#include "engine/StackListManager.h"
#include "engine/SyncClient.h"
#include "engine/UniverseManager.h"
#include "engine/devices/DeviceManager.h"
#include "net/ArtNetOutput.h"
#include "net/ClientManager.h"
#include "net/ServerUdp.h"
#include "net/WebServer.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace
{
// The input source of the action lists that carries engine events.
const int kSourceSystem = 7;
const uint32_t kFeatureStartup = 0;
const uint32_t kFeatureShutdown = 1;

CEngine::TimeSource RealTime()
{
    CEngine::TimeSource source;
    source.nowMs = []() {
        using namespace std::chrono;
        return static_cast<int64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    source.sleepMs = [](uint32_t ms) { SDL_Delay(ms); };
    source.today = []() {
        std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char text[40];
        std::snprintf(text, sizeof(text), "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
        return std::string(text);
    };
    return source;
}
} // namespace

CEngine::CEngine() : CEnginePart(nullptr, TCmdClass::Engine), m_timing(EnginePeriodMs), m_rate(20)
{
    Construct(true);
}

CEngine::CEngine(Stepped) : CEnginePart(nullptr, TCmdClass::Engine), m_timing(EnginePeriodMs), m_rate(20)
{
    Construct(false);
}

void CEngine::Construct(bool startThread)
{
    m_time = RealTime();
    m_mutexCell = new SDL_mutex*(SDL_CreateMutex());
    CreateManagers();
    m_stop.store(false);
    m_options->Load();
    BindManagers();
    m_serverUdp->SetRunning(true);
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
    m_thread = SDL_CreateThread(&CEngine::ThreadEntry, this);
    if (!m_thread)
    {
        LogMessage("EngineThread", std::string("Could not start the engine thread: ") + SDL_GetError());
    }
}

CEngine::~CEngine()
{
    LogMessage("EngineThread", "Close");
    LogMessage("EngineThread", "Engine received " + std::to_string(m_receivedCount.load()) + " macros");
    m_stop.store(true);
    if (m_thread)
    {
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
    }
    UnbindManagers();
    DeleteManagers();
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
    m_programmer = new CProgrammer(this);
    m_cueListManager = new CCueListManager(this);
    m_stackListManager = new CStackListManager(this, m_cueListManager);
    m_playbackManager =
        new CPlaybackManager(this, m_groupManager, m_cueListManager, m_stackListManager, m_options, m_programmer);
    m_webServer = new CWebServer(this, m_playbackManager, m_fixtureManager, m_options, m_programmer);
    m_serverUdp = new CServerUdp();
    m_fileBrowser = new CFileBrowser(this);
    m_fileManager = new CFileManager(this, m_fixtureManager, m_groupManager, m_stackListManager, m_cueListManager,
                                     m_playbackManager, m_options, m_fileBrowser, m_programmer);
    m_beatSynthesiser = new CBeatSynthesiser(this);
    m_midiManager = new CMidiManager(this);
    m_actionListManager = new CActionListManager(this, m_fixtureManager, m_goboManager, m_selectionFixture,
                                                 m_beatSynthesiser, m_options, m_programmer, m_midiManager,
                                                 m_deviceManager, m_universeManager, m_playbackManager,
                                                 m_groupManager);
    m_clientManager = new CClientManager();
}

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
template <typename T>
void DeleteAndClear(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}
} // namespace

void CEngine::DeleteManagers()
{
    DeleteAndClear(m_clientManager);
    DeleteAndClear(m_midiManager);
    DeleteAndClear(m_actionListManager);
    if (m_beatSynthesiser)
    {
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
#define TAVRIK_ENGINE_ACCESSOR(Type, Name, member)                                                             \
    Type* CEngine::Name() const { return m_stop.load() ? nullptr : member; }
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

// ---------------------------------------------------------------------------
// Queues

void CEngine::HandleMacro(const CMacro&)
{
    // Messages of class Engine are routed to HandleOwnMacro.
}

void CEngine::Post(const CMacroList& list)
{
    CLock lock(m_mutexCell);
    m_outgoing.push_back(list);
}

void CEngine::Notify(const CMacro& macro)
{
    // Every change goes to the interface first, as a batch of one.
    CMacroList list;
    list.Add(macro);
    Post(list);
}

void CEngine::Invalidate()
{
    // The root has nothing above it to mark.
}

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

CMacroList CEngine::PopIncoming()
{
    CLock lock(m_mutexCell);
    CMacroList list = m_incoming.front();
    m_incoming.pop_front();
    return list;
}

size_t CEngine::GetOutgoingCount()
{
    CLock lock(m_mutexCell);
    return m_outgoing.size();
}

void CEngine::ProcessIncoming()
{
    while (!IsIncomingEmpty())
    {
        const CMacroList list = PopIncoming();
        m_receivedCount.fetch_add(1);
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            const CMacro macro = list.GetMacro(i);
            const int classId = static_cast<int>(macro.GetClassId());
            if (classId < 0)
            {
                continue;
            }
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
    std::deque<CMacroList> batches;
    {
        CLock lock(m_mutexCell);
        if (!m_proxy)
        {
            return;
        }
        batches.swap(m_outgoing);
    }
    for (const CMacroList& list : batches)
    {
        m_proxy->Dispatch(list);
    }
}

void CEngine::SetProxy(CEngineReceiver* proxy)
{
    CLock lock(m_mutexCell);
    m_proxy = proxy;
}

void CEngine::HandleOwnMacro(const CMacro&)
{
    // Store, Call and the record-method answer arrive here once the
    // programmer can take them.
}

namespace
{
CMacroList EngineMessage(TCmdCommand command)
{
    CMacroList list;
    list.Add(CMacro(TCmdClass::Engine, command));
    return list;
}
} // namespace

void CEngine::ClearUndoHistory()
{
    Post(EngineMessage(TCmdCommand::Clear));
}

void CEngine::BeepSuccess()
{
    Post(EngineMessage(TCmdCommand::ccBeepSuccess));
}

void CEngine::BeepFailure()
{
    Post(EngineMessage(TCmdCommand::ccBeepFailure));
}

// ---------------------------------------------------------------------------
// Engine thread

int CEngine::ThreadEntry(void* argument)
{
    if (argument)
    {
        static_cast<CEngine*>(argument)->Run();
    }
    return 0;
}

CDate CEngine::Today() const
{
    CDate today;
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

void CEngine::Run()
{
    Boot();
    while (!m_stop.load())
    {
        RunTimedTick();
    }
    StopSequence();
}

void CEngine::FireSystemTrigger(uint32_t feature, float value)
{
    CActionTrigger trigger;
    trigger.SetValue(feature);
    m_actionListManager->FireTrigger(kSourceSystem, trigger, CValue(value));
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
    m_playbackManager->StartFlagged();
    FireSystemTrigger(kFeatureStartup, 1.0f);
    m_bootManager->Complete();
    m_timing.Start(NowMs());
    m_previousTickStart = -1;
    LogMessage("EngineThread", "Hertz is " + std::to_string(EnginePeriodMs) + " miliseconds");
}

void CEngine::Tick()
{
    ProcessIncoming();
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
    m_cueListManager->ResetTickFlags(false);
    m_stackListManager->ResetTickFlags(false);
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
    m_autosaveSeconds += EngineTickSeconds;
    if (m_autosaveSeconds > 10.0f)
    {
        m_autosaveSeconds = 0.0f;
        m_fileManager->SaveIfModified();
        m_options->SaveIfModified();
    }
}

void CEngine::RunTimedTick()
{
    const int64_t tickStart = NowMs();
    m_timing.BeginTick(tickStart);
    // The rate statistics start with the first real tick interval.
    if (m_previousTickStart >= 0)
    {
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
    std::snprintf(line, sizeof(line), "Average Engine refresh rate was %.1fHz",
                  mean > 0.0f ? 1.0 / static_cast<double>(mean) : 0.0);
    LogMessage("EngineThread", line);
    FireSystemTrigger(kFeatureShutdown, 0.0f);
    m_options->SaveIfModified();
    m_fileManager->SaveIfModified();
    m_fixtureManager->Clear();
}
