/*
 * Builds the proxy root's tree of top proxies and selections, routes the engine's batches and
 * drives the per-frame work. The constructor creates each top proxy and registers its route ids,
 * while the selections register with the cleaner instead. Dispatch passes each macro of a batch to
 * RouteMacro. RouteMacro serves options, the beat synthesiser and the engine's own messages
 * through a switch, and every other class through the route table. Tick runs the library timers,
 * advances the request queue and then flushes requests. The global clipboard is created and
 * deleted together with this root.
 */
#include "proxy/ProxyTavrik.h"

#include "engine/core/NotifyCode.h"
#include "platform/LocalAddress.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxBeatSynthesiser.h"
#include "proxy/core/PrxNode.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/core/Selection.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionCueTarget.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxSelectionStackItem.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxSelectionPersManufacturer.h"
#include "proxy/personality/PrxSelectionPersMode.h"
#include "proxy/personality/PrxSelectionPersModel.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxMidiManager.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "proxy/playback/PrxSelectionGroupMember.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "proxy/playback/PrxSyncClient.h"
#include "proxy/system/PrxBootManager.h"
#include "proxy/system/PrxDeviceManager.h"
#include "proxy/system/PrxFileBrowser.h"
#include "proxy/system/PrxFileManager.h"
#include "proxy/system/PrxUniverseManager.h"
#include "util/Log.h"

namespace
{
// The same command id serves both directions: HandleMacro matches it as the engine's question and
// AnswerRecordMethod sends it back as the answer.
const TCmdCommand kCommandRecordMethod = static_cast<TCmdCommand>(233);
// This is the largest method that AnswerRecordMethod accepts, so 0 to 4 pass and 5 or more are
// refused.
const uint32_t kRecordMethodCancelled = 4;

// The top proxies that follow the engine's state, in the order a full
// refresh reaches them: sync client, file manager, file browser, colour
// manager, fixture manager, group manager, cue-list manager, universe
// manager, programmer, playback manager, beat synthesiser, options.
const int kRequestAllOrder[] = {72, 36, 5, 0, 19, 40, 45, 38, 56, 59, 64, 60};

// Deletes a selection and clears its member.
template <typename T> void DeleteSelection(T*& selection)
{
    delete selection;
    selection = nullptr;
}

// Deletes a top proxy the proper way and clears its member.
template <typename T> void DestroyTop(T*& proxy)
{
    // Destroy is called through a CPrxNode pointer, so the typed member is cleared separately
    // afterwards.
    CPrxNode* node = proxy;
    CPrxNode::Destroy(node);
    proxy = nullptr;
}
} // namespace

CProxyTavrik::CProxyTavrik(CEngine* engine) : CProxyPersonality(engine)
{
    // The address is read once, here, and GetLocalIpAddress returns this stored copy from then on.
    m_localIpAddress = GetLocalIpv4Address();
    // The clipboard is a global that the root creates here and deletes in its destructor, so code
    // using it relies on this root being alive.
    g_clipboard = new CPrxClipboard();

    m_bootManager = new CPrxBootManager(this);
    // Each SetRoutes call ties the listed class ids to one top proxy, and RouteMacro finds the
    // owner of a macro's class through these routes.
    SetRoutes(m_bootManager, {34, 35});
    m_fileManager = new CPrxFileManager(this);
    SetRoutes(m_fileManager, {36});
    m_fileBrowser = new CPrxFileBrowser(this);
    SetRoutes(m_fileBrowser, {5, 37});
    // Fixture manager (19-21), group manager (40-42), stack-list manager
    // (74-77) and cue-list manager (45-55).
    m_fixtureManager = new CPrxFixtureManager(this);
    SetRoutes(m_fixtureManager, {19, 20, 21});
    m_groupManager = new CPrxGroupManager(this);
    SetRoutes(m_groupManager, {40, 41, 42});
    m_stackListManager = new CPrxStackListManager(this);
    SetRoutes(m_stackListManager, {74, 75, 76, 77});
    m_cueListManager = new CPrxCueListManager(this);
    SetRoutes(m_cueListManager, {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55});
    m_universeManager = new CPrxUniverseManager(this);
    SetRoutes(m_universeManager, {38, 39});
    m_deviceManager = new CPrxDeviceManager(this);
    SetRoutes(m_deviceManager, {43, 44});
    // MIDI manager (65-68), fixture selection (70, 71), programmer (56-58),
    // sync client (72, 73) and playback manager (59, 61-63).
    m_midiManager = new CPrxMidiManager(this);
    SetRoutes(m_midiManager, {65, 66, 67, 68});
    m_selectionFixture = new CPrxSelectionFixture(this);
    SetRoutes(m_selectionFixture, {70, 71});
    m_programmer = new CPrxProgrammer(this);
    SetRoutes(m_programmer, {56, 57, 58});
    m_syncClient = new CPrxSyncClient(this);
    SetRoutes(m_syncClient, {72, 73});
    m_playbackManager = new CPrxPlaybackManager(this);
    SetRoutes(m_playbackManager, {59, 61, 62, 63});
    // The beat synthesiser gets no routes, so RouteMacro reaches it only through its own switch
    // case.
    m_beatSynthesiser = new CPrxBeatSynthesiser(this);

    // The selections, in this order: group, group member, cue list, cue,
    // cue target, stack list, stack, stack item, manufacturer, model, mode,
    // playback; each registers with the cleaner (RemoveOnRelease).
    m_selectionGroup = new CPrxSelectionGroup(this);
    // The selections here are not routed. Only m_selectionFixture, which is a top proxy, has
    // routes, and it is destroyed like one.
    RemoveOnRelease(GetCleaner(), *m_selectionGroup);
    m_selectionGroupMember = new CPrxSelectionGroupMember();
    RemoveOnRelease(GetCleaner(), *m_selectionGroupMember);
    // The cue-list selection is given the cue-list manager, so that manager must be built before
    // it.
    m_selectionCueList = new CPrxSelectionCueList(m_cueListManager);
    RemoveOnRelease(GetCleaner(), *m_selectionCueList);
    m_selectionCue = new CPrxSelectionCue();
    RemoveOnRelease(GetCleaner(), *m_selectionCue);
    m_selectionCueTarget = new CPrxSelectionCueTarget();
    RemoveOnRelease(GetCleaner(), *m_selectionCueTarget);
    m_selectionStackList = new CPrxSelectionStackList(this);
    RemoveOnRelease(GetCleaner(), *m_selectionStackList);
    m_selectionStack = new CPrxSelectionStack();
    RemoveOnRelease(GetCleaner(), *m_selectionStack);
    m_selectionStackItem = new CPrxSelectionStackItem();
    RemoveOnRelease(GetCleaner(), *m_selectionStackItem);
    m_selectionPersManufacturer = new CPrxSelectionPersManufacturer();
    RemoveOnRelease(GetCleaner(), *m_selectionPersManufacturer);
    m_selectionPersModel = new CPrxSelectionPersModel();
    RemoveOnRelease(GetCleaner(), *m_selectionPersModel);
    m_selectionPersMode = new CPrxSelectionPersMode();
    RemoveOnRelease(GetCleaner(), *m_selectionPersMode);
    m_selectionPlayback = new CPrxSelectionPlayback(this);
    RemoveOnRelease(GetCleaner(), *m_selectionPlayback);
}

// Teardown runs against dependence. The cleaner is emptied first, the selections go before the
// managers they refer to (for example the cue-list selection before the cue-list manager), and
// each top proxy loses its routes before it is destroyed, so the route table never names a deleted
// node.
CProxyTavrik::~CProxyTavrik()
{
    // Nothing needs cleaning any more: the selections go first.
    GetCleaner().Clear();
    // Selections: cue list, cue, cue target, stack list, stack, stack item,
    // group, group member, fixture selection, mode, model, manufacturer,
    // playback.
    DeleteSelection(m_selectionCueList);
    DeleteSelection(m_selectionCue);
    DeleteSelection(m_selectionCueTarget);
    DeleteSelection(m_selectionStackList);
    DeleteSelection(m_selectionStack);
    DeleteSelection(m_selectionStackItem);
    DeleteSelection(m_selectionGroup);
    DeleteSelection(m_selectionGroupMember);
    // The fixture selection is a top proxy with routes, so it is unrouted and destroyed through
    // CPrxNode rather than deleted.
    RemoveRoutes(m_selectionFixture);
    DestroyTop(m_selectionFixture);
    DeleteSelection(m_selectionPersMode);
    DeleteSelection(m_selectionPersModel);
    DeleteSelection(m_selectionPersManufacturer);
    DeleteSelection(m_selectionPlayback);
    // The beat synthesiser has no routes to remove, and once its member is null RouteMacro's check
    // skips its class.
    delete m_beatSynthesiser;
    m_beatSynthesiser = nullptr;
    // Playback manager, sync client, programmer, stack-list manager,
    // cue-list manager, group manager, fixture manager.
    RemoveRoutes(m_playbackManager);
    DestroyTop(m_playbackManager);
    RemoveRoutes(m_syncClient);
    DestroyTop(m_syncClient);
    RemoveRoutes(m_programmer);
    DestroyTop(m_programmer);
    RemoveRoutes(m_stackListManager);
    DestroyTop(m_stackListManager);
    RemoveRoutes(m_cueListManager);
    DestroyTop(m_cueListManager);
    RemoveRoutes(m_groupManager);
    DestroyTop(m_groupManager);
    RemoveRoutes(m_fixtureManager);
    DestroyTop(m_fixtureManager);
    RemoveRoutes(m_deviceManager);
    DestroyTop(m_deviceManager);
    RemoveRoutes(m_midiManager);
    DestroyTop(m_midiManager);
    RemoveRoutes(m_universeManager);
    DestroyTop(m_universeManager);
    // After this, the global pointer is null for any later user.
    delete g_clipboard;
    g_clipboard = nullptr;
    RemoveRoutes(m_fileManager);
    DestroyTop(m_fileManager);
    RemoveRoutes(m_fileBrowser);
    DestroyTop(m_fileBrowser);
    RemoveRoutes(m_bootManager);
    DestroyTop(m_bootManager);
    m_localIpAddress.clear();
}

void CProxyTavrik::Dispatch(const CMacroList& list)
{
    // The received count goes up once per batch, not once per macro.
    CountReceived();
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        const CMacro& macro = list.GetMacro(i);
        // Every macro except a notice is reported to the request queue as an answer, while notices
        // are only routed. Both kinds are routed right after this check.
        if (macro.GetCommand() != TCmdCommand::Notify)
        {
            GetRequestQueue().OnAnswer(macro);
        }
        RouteMacro(macro);
    }
}

void CProxyTavrik::RouteMacro(const CMacro& macro)
{
    // The same class as an int is the key that GetTopProxy looks up.
    const int classId = static_cast<int>(macro.GetClassId());
    // Three classes bypass the route table. Options and the beat synthesiser go to their objects
    // when these exist, and engine messages go to this root's HandleMacro. Each case returns so
    // that the route lookup does not also run.
    switch (macro.GetClassId())
    {
    case TCmdClass::Options:
        if (GetOptions())
        {
            GetOptions()->HandleMacro(macro);
        }
        return;
    case TCmdClass::BeatSynthesiser:
        if (m_beatSynthesiser)
        {
            m_beatSynthesiser->HandleMacro(macro);
        }
        return;
    case TCmdClass::Engine:
        HandleMacro(macro);
        return;
    default:
        break;
    }
    // 78 and above (105 Unknown among them) and classes whose owner does
    // not exist are dropped without a word.
    if (CPrxNode* top = GetTopProxy(classId))
    {
        // The top proxy gets the macro unchanged, and any forwarding below it is that proxy's own
        // work.
        top->Route(macro);
    }
}

void CProxyTavrik::RequestAll()
{
    // One notice is built and reused, with only its class id changing per entry, so all twelve
    // proxies get the same value.
    CMacro notice(TCmdClass::Unknown, TCmdCommand::Notify);
    notice.SetValue(CValue(static_cast<uint32_t>(NOTIFY_UNKNOWN)));
    for (int classId : kRequestAllOrder)
    {
        notice.SetClassId(static_cast<TCmdClass>(classId));
        // The notice goes through RouteMacro locally: nothing is sent to the engine and the
        // received count stays untouched. An entry whose class has no owner is dropped like any
        // other macro.
        RouteMacro(notice);
    }
}

void CProxyTavrik::Tick(float seconds)
{
    // The personality manager's resync timer runs here, once per frame.
    if (m_persManager)
    {
        m_persManager->Tick(seconds);
    }
    // The cue lists' attribute sets changed this frame, rebuilt once each.
    if (m_cueListManager)
    {
        m_cueListManager->Tick(seconds);
    }
    // The queue advances after both timers and FlushRequests comes last, so requests made during
    // either tick leave in this same frame.
    GetRequestQueue().Advance(seconds);
    FlushRequests();
}

void CProxyTavrik::PlaySound(const char* sound)
{
    // With no player installed the sound is dropped without a log, and the C string is turned into
    // the std::string the player takes.
    if (m_soundPlayer)
    {
        m_soundPlayer(sound);
    }
}

void CProxyTavrik::HandleMacro(const CMacro& macro)
{
    switch (macro.GetCommand())
    {
    case TCmdCommand::Clear:
        // The engine loaded or cleared a show.
        ClearHistory();
        break;
    // The four beep commands map one to one onto the sound names handed to the installed player.
    case TCmdCommand::ccBeepSuccess:
        PlaySound("success");
        break;
    case TCmdCommand::ccBeepFailure:
        PlaySound("failure");
        break;
    case TCmdCommand::ccBeepPositive:
        PlaySound("positive");
        break;
    case TCmdCommand::ccBeepNegative:
        PlaySound("negative");
        break;
    default:
        // The record-method command is matched by value in the default branch, and every other
        // command is ignored.
        if (macro.GetCommand() == kCommandRecordMethod)
        {
            // The sink gets only the event code, and the operator's choice comes back through
            // AnswerRecordMethod. Without a sink the question is logged at level 1 and no answer
            // is sent.
            if (m_userEventSink)
            {
                m_userEventSink(kUserEventRecordMethod);
            }
            else
            {
                LogMessage("Proxy", "the engine asks for a record method, but nothing can ask the operator",
                           1);
            }
        }
        break;
    }
}

void CProxyTavrik::AnswerRecordMethod(uint32_t method)
{
    // For example 7 is logged and no batch is sent, while 4 (cancelled) is still sent like 0 to 3.
    if (method > kRecordMethodCancelled)
    {
        LogMessage("Proxy", "record method " + std::to_string(method) + " is none of 0 to 4; nothing sent",
                   1);
        return;
    }
    // The answer reuses the question's command id under the engine class and goes out as a
    // one-macro batch through Send.
    CMacro answer(TCmdClass::Engine, kCommandRecordMethod);
    answer.SetValue(CValue(method));
    CMacroList list;
    list.Add(answer);
    Send(list);
}
