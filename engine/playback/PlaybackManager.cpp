/*
 * Owns the console's playbacks (64 faders, 64 buttons and the three globals) and routes engine
 * work to them. Macros and remote records are dispatched by kind and index, bank changes map
 * screen positions onto list indices, and target news is relayed to every playback. Engine ticks
 * and beats visit only the playbacks whose HasRun is true, through a cached running list that
 * playbacks mark stale via OnPlaybackRunChanged. The show file holds the faders and buttons only;
 * the globals are rebuilt by CreateGlobals and kept across ReadXml.
 */
#include "engine/playback/PlaybackManager.h"

#include "engine/core/ClientMessage.h"
#include "engine/core/ClientMessageSink.h"
#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "engine/playback/Programmer.h"
#include "util/Log.h"

#include <tinyxml.h>

namespace
{
const char* const kSource = "PlaybackManager";
// Both the fader and the button list are topped up to this size and capped at it when a show is
// read.
const size_t kPlaybacksPerKind = 64;
// Any bank or list index is reduced modulo this, so every value maps onto 0..63.
const uint32_t kBankModulo = 64;
const int32_t kKindFader = 0;
const int32_t kKindButton = 1;
const int32_t kKindGlobal = 2;
// The banks the bank buttons step through.
const uint32_t kBanks = 8;
// A bank change refreshes what the screen shows: three banks' worth.
const int32_t kRefreshedPositions = 24;
// A bank release takes the bank's buttons and the first two of the next.
const int32_t kReleasedFaders = 8;
const int32_t kReleasedButtons = 10;
// Change codes of the two banks.
const uint32_t kNotifyFaderBank = 298;
const uint32_t kNotifyButtonBank = 299;
// Remote record classes.
const int32_t kRecordSystem = 40;
const int32_t kRecordPlayback = 41;
const int32_t kRecordCue = 43;
const int32_t kAttributeReleaseAll = 66;

// Commands without a name in the command table.
const TCmdCommand ccSetBankFader = static_cast<TCmdCommand>(265);
const TCmdCommand ccSetBankButton = static_cast<TCmdCommand>(267);
const TCmdCommand ccBankUp = static_cast<TCmdCommand>(268);
const TCmdCommand ccBankDown = static_cast<TCmdCommand>(269);
const TCmdCommand ccSwapFaders = static_cast<TCmdCommand>(307);
const TCmdCommand ccSwapButtons = static_cast<TCmdCommand>(308);

// Each global is bound to a cue list of this label; the order here is the order of m_globals, so
// index 0 of the global kind is the first label.
const char* const kGlobalLabels[] = {"__global_fog__", "__global_strobe__", "__global_blinder__"};

// Calls the action on every playback of the list. The size is read again at
// every step: what a playback does reaches the engine, whose reactions may
// change the lists.
template <typename TAction>
void ForEachPlayback(std::vector<std::unique_ptr<CPlayback>>& list, TAction action)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        action(list[i].get());
    }
}
} // namespace

// MakePlayback passes these manager pointers on to each playback it creates.
CPlaybackManager::CPlaybackManager(CEngineServices* engine, CGroupManager* groups, CCueListManager* cueLists,
                                   CStackListManager* stackLists, COptions* options, CProgrammer* programmer)
    : CEnginePart(engine, TCmdClass::PlaybackManager), m_engine(engine), m_groupManager(groups),
      m_stackListManager(stackLists), m_cueListManager(cueLists), m_options(options), m_programmer(programmer)
{
    // The banks come first so they are set before any playback exists; Bind reads them again
    // later.
    TakeBanksFromOptions();
    FillLists();
    CreateGlobals();
    // Nothing of a show has been changed yet: an engine that never loads
    // one has nothing to save.
    SetModified(false);
}

// The lists go in the reverse of the order they were built: globals, then buttons, then faders.
CPlaybackManager::~CPlaybackManager()
{
    DeleteList(m_globals);
    DeleteList(m_buttons);
    DeleteList(m_faders);
}

void CPlaybackManager::DeleteList(PlaybackList& list)
{
    // m_running holds raw pointers into the lists; it is emptied before any playback is freed, so
    // no tick can reach a freed one before FindRunning rebuilds it.
    m_running.clear();
    m_runningStale = true;
    // Last to first, each out of its list before it goes: a playback that
    // lets its list go may stop it, and the news of that walks the lists.
    while (!list.empty())
    {
        std::unique_ptr<CPlayback> doomed = std::move(list.back());
        list.pop_back();
        doomed.reset();
    }
}

// Any kind other than fader or button gets the global class. The list takes ownership when the
// pointer is put into its unique_ptr.
CPlayback* CPlaybackManager::MakePlayback(int32_t kind)
{
    const TCmdClass classId =
        kind == kKindFader ? TCmdClass::PlaybackFader
                           : (kind == kKindButton ? TCmdClass::PlaybackButton : TCmdClass::PlaybackGlobal);
    return new CPlayback(this, m_groupManager, m_cueListManager, m_stackListManager, kind, classId);
}

// Only adds playbacks; an existing list is left as it is. After ReadXml reads 10 faders, 54 fresh
// ones are added to reach 64.
void CPlaybackManager::FillLists()
{
    // New playbacks may have something to run, so the cached running list must be rebuilt.
    m_runningStale = true;
    while (m_faders.size() < kPlaybacksPerKind)
    {
        m_faders.emplace_back(MakePlayback(kKindFader));
    }
    while (m_buttons.size() < kPlaybacksPerKind)
    {
        m_buttons.emplace_back(MakePlayback(kKindButton));
    }
}

void CPlaybackManager::CreateGlobals()
{
    m_runningStale = true;
    for (const char* label : kGlobalLabels)
    {
        m_globals.emplace_back(MakePlayback(kKindGlobal));
        CPlayback* global = m_globals.back().get();
        global->SetFaderStart(true);
        // SetFunction clears the label, so it must come before UpdateLabel, or the label would be
        // lost.
        global->SetFunction(pfCueList);
        global->UpdateLabel(label, false);
        // UpdateLabel does not rebind; this lookup binds the global when its cue list already
        // exists, and BindGlobals retries later.
        global->BindTarget(false);
    }
}

// Takes the engine's current managers, options, programmer and client sink in place of the
// pointers given to the constructor.
void CPlaybackManager::Bind()
{
    if (!m_engine)
    {
        return;
    }
    m_groupManager = m_engine->GetGroupManager();
    m_stackListManager = m_engine->GetStackListManager();
    m_cueListManager = m_engine->GetCueListManager();
    m_options = m_engine->GetOptions();
    m_programmer = m_engine->GetProgrammer();
    m_clients = m_engine->GetClientMessageSink();
    // The engine reads "options.xml" after building its managers: the
    // operator's banks are known only now.
    TakeBanksFromOptions();
}

void CPlaybackManager::TakeBanksFromOptions()
{
    // Banks from an edited settings file may be anything; only 0..63 index
    // a playback.
    if (m_options)
    {
        // An edited file value of 70 gives bank 70 % 64 = 6. Without options the stored banks are
        // left unchanged.
        m_faderBank = static_cast<int32_t>(m_options->GetBankFader() % kBankModulo);
        m_buttonBank = static_cast<int32_t>(m_options->GetBankButton() % kBankModulo);
    }
}

// Drops every service pointer but keeps the playbacks; the banks and the relays that check for
// null then do nothing.
void CPlaybackManager::Unbind()
{
    m_groupManager = nullptr;
    m_stackListManager = nullptr;
    m_cueListManager = nullptr;
    m_options = nullptr;
    m_programmer = nullptr;
    m_clients = nullptr;
}

// Frees all playbacks and drops the managers, options and programmer; the client sink is left as
// it is.
void CPlaybackManager::Shutdown()
{
    DeleteList(m_globals);
    DeleteList(m_buttons);
    DeleteList(m_faders);
    m_groupManager = nullptr;
    m_stackListManager = nullptr;
    m_cueListManager = nullptr;
    m_options = nullptr;
    m_programmer = nullptr;
}

// ---------------------------------------------------------------------------
// Lists

const CPlaybackManager::PlaybackList* CPlaybackManager::ListOfKind(int32_t kind) const
{
    switch (kind)
    {
    case kKindFader:
        return &m_faders;
    case kKindButton:
        return &m_buttons;
    case kKindGlobal:
        return &m_globals;
    default:
        return nullptr;
    }
}

// Null for an unknown kind or an index outside the list, so callers can pass indices from macros
// or records without checking them first.
CPlayback* CPlaybackManager::GetPlayback(int32_t kind, int32_t index) const
{
    const PlaybackList* list = ListOfKind(kind);
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size())
    {
        return nullptr;
    }
    return (*list)[static_cast<size_t>(index)].get();
}

uint32_t CPlaybackManager::GetCountPlayback(int32_t kind) const
{
    const PlaybackList* list = ListOfKind(kind);
    return list ? static_cast<uint32_t>(list->size()) : 0u;
}

// Linear search; -1 for an unknown kind, a null playback or one not in that list.
int CPlaybackManager::IndexOfPlayback(int32_t kind, const CPlayback* playback) const
{
    const PlaybackList* list = ListOfKind(kind);
    if (!list || !playback)
    {
        return -1;
    }
    for (size_t i = 0; i < list->size(); ++i)
    {
        if ((*list)[i].get() == playback)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the first match in the order faders, buttons, globals; further playbacks bound to the
// same list are not returned.
CPlayback* CPlaybackManager::FindByCueList(const CCueList* list) const
{
    if (!list)
    {
        return nullptr;
    }
    for (const PlaybackList* playbacks : {&m_faders, &m_buttons, &m_globals})
    {
        for (size_t i = 0; i < playbacks->size(); ++i)
        {
            if ((*playbacks)[i]->GetCueList() == list)
            {
                return (*playbacks)[i].get();
            }
        }
    }
    return nullptr;
}

void CPlaybackManager::Advance(float seconds, bool breakFlag)
{
    // Ticks include the globals.
    ForEachRunning(true, [&](CPlayback* playback) { playback->Advance(seconds, breakFlag); });
}

void CPlaybackManager::OnPlaybackRunChanged()
{
    // Only marks the cache; the rebuild waits until the next ForEachRunning, so several changes in
    // one step cost one rebuild.
    m_runningStale = true;
}

// Maps an ordinal over the lists placed end to end. With 64 faders and 64 buttons, ordinal 130
// gives 130 - 64 = 66, then 66 - 64 = 2: the third global.
CPlayback* CPlaybackManager::PlaybackInOrder(size_t ordinal) const
{
    for (const PlaybackList* list : {&m_faders, &m_buttons, &m_globals})
    {
        if (ordinal < list->size())
        {
            return (*list)[ordinal].get();
        }
        ordinal -= list->size();
    }
    return nullptr;
}

void CPlaybackManager::FindRunning()
{
    m_runningStale = false;
    // The generation goes up on every rebuild, so an ForEachRunning in progress sees that the
    // cache changed under it even if a nested call has already cleared the stale flag again.
    ++m_runningGeneration;
    m_running.clear();
    size_t ordinal = 0;
    for (const PlaybackList* list : {&m_faders, &m_buttons, &m_globals})
    {
        for (const std::unique_ptr<CPlayback>& playback : *list)
        {
            if (playback->HasRun())
            {
                // Each entry keeps the playback's ordinal, which ForEachRunning uses both to stop
                // before the globals and to resume a full walk after the cache changes.
                m_running.emplace_back(playback.get(), ordinal);
            }
            ++ordinal;
        }
    }
}

template <typename TAction>
void CPlaybackManager::ForEachRunning(bool globals, TAction action)
{
    // The playbacks with nothing to run are passed over: at rest that is
    // nearly all of them, and each would cost a visit every tick. The order
    // is that of the lists (faders, buttons, globals).
    if (m_runningStale)
    {
        FindRunning();
    }
    // With 64 faders and 64 buttons and globals excluded, end is 128; the globals' ordinals
    // 128..130 fall past it.
    const size_t end = m_faders.size() + m_buttons.size() + (globals ? m_globals.size() : 0);
    const uint64_t generation = m_runningGeneration;
    for (size_t i = 0; i < m_running.size(); ++i)
    {
        const size_t ordinal = m_running[i].second;
        if (ordinal >= end)
        {
            // Ordinals in m_running rise in list order, so the first one past end means none of
            // the rest qualify.
            return;
        }
        action(m_running[i].first);
        if (m_runningStale || generation != m_runningGeneration)
        {
            // What this one did bound or released another: the rest go as
            // a walk of every playback would take them.
            for (size_t next = ordinal + 1; next < end; ++next)
            {
                if (CPlayback* playback = PlaybackInOrder(next))
                {
                    action(playback);
                }
            }
            return;
        }
    }
}

// Starts only the background playbacks; no other flag is read here.
void CPlaybackManager::StartFlagged()
{
    StartBackground();
}

void CPlaybackManager::StartBackground()
{
    for (PlaybackList* list : {&m_faders, &m_buttons, &m_globals})
    {
        ForEachPlayback(*list,
                        [&](CPlayback* playback)
                        {
                            if (playback->GetBackground())
                            {
                                // StartIfStopped leaves a background playback that is already
                                // running as it is, so calling this twice does not restart
                                // anything.
                                playback->StartIfStopped();
                            }
                        });
    }
}

// Background playbacks are kept running; every other playback, the globals included, is released.
void CPlaybackManager::ReleaseAll()
{
    for (PlaybackList* list : {&m_faders, &m_buttons, &m_globals})
    {
        ForEachPlayback(*list,
                        [&](CPlayback* playback)
                        {
                            if (!playback->GetBackground())
                            {
                                playback->Release();
                            }
                        });
    }
}

// Resets the faders and buttons for a new show; the globals keep their cue-list binding, and
// levels, banks and button states are not touched.
void CPlaybackManager::Clear()
{
    ForEachPlayback(m_faders,
                    [&](CPlayback* playback)
                    {
                        // SetFunction also unbinds the target and clears the label.
                        playback->SetFunction(pfNone);
                        playback->SetBundle(0);
                        playback->SetFaderStart(false);
                        playback->SetBackground(false);
                    });
    // A new show starts without fader start on the buttons too: a flag
    // nobody sees would make their flash start and release lists.
    ForEachPlayback(m_buttons,
                    [&](CPlayback* playback)
                    {
                        playback->SetFunction(pfNone);
                        playback->SetBundle(0);
                        playback->SetFaderStart(false);
                        playback->SetBackground(false);
                    });
}

// ---------------------------------------------------------------------------
// Banks

void CPlaybackManager::SetBank(int32_t kind, uint32_t bank)
{
    ChangeBank(kind, bank);
}

// Any value is reduced to 0..63 first, so a direct set can reach banks that the bank buttons,
// which stay within 0..7, never reach.
void CPlaybackManager::ChangeBank(int32_t kind, uint32_t bank)
{
    bank %= kBankModulo;
    // Any kind but the faders means the buttons.
    const int32_t bankKind = kind == kKindFader ? kKindFader : kKindButton;
    int32_t& current = bankKind == kKindFader ? m_faderBank : m_buttonBank;
    // An unchanged bank sends no notification and writes nothing to the options.
    if (static_cast<uint32_t>(current) == bank)
    {
        return;
    }
    current = static_cast<int32_t>(bank);
    Notify(bankKind == kKindFader ? kNotifyFaderBank : kNotifyButtonBank);
    // The refresh runs after the new bank is stored, so GetPlaybackInBank maps the positions to
    // the new bank's playbacks.
    for (int32_t position = 0; position < kRefreshedPositions; ++position)
    {
        if (CPlayback* playback = GetPlaybackInBank(bankKind, position))
        {
            playback->NotifyRefresh();
        }
    }
    if (m_options)
    {
        if (bankKind == kKindFader)
        {
            m_options->SetBankFader(bank);
        }
        else
        {
            m_options->SetBankButton(bank);
        }
    }
}

void CPlaybackManager::NextBank(int32_t kind)
{
    // While the programmer is in release mode, a bank button releases the current bank instead of
    // stepping, and the mode is then left.
    if (m_programmer && m_programmer->IsReleaseMode())
    {
        ReleaseBank(kind);
        m_programmer->SetReleaseMode(false);
        return;
    }
    const uint32_t bank = static_cast<uint32_t>(GetBank(kind == kKindFader ? kKindFader : kKindButton));
    // Steps within 0..7: bank 7 gives 0, and a stored bank of 20 gives 21 % 8 = 5.
    ChangeBank(kind, (bank + 1) % kBanks);
}

void CPlaybackManager::PreviousBank(int32_t kind)
{
    if (m_programmer && m_programmer->IsReleaseMode())
    {
        ReleaseBank(kind);
        m_programmer->SetReleaseMode(false);
        return;
    }
    const uint32_t bank = static_cast<uint32_t>(GetBank(kind == kKindFader ? kKindFader : kKindButton));
    // Bank 0 steps down to 7; a stored bank past 7 steps back into 0..7.
    ChangeBank(kind, (bank % kBanks + kBanks - 1) % kBanks);
}

// Releases the playbacks shown at the first positions of the current bank, sparing background
// ones.
void CPlaybackManager::ReleaseBank(int32_t kind)
{
    // The globals have no bank to release.
    if (kind != kKindFader && kind != kKindButton)
    {
        return;
    }
    const int32_t count = kind == kKindFader ? kReleasedFaders : kReleasedButtons;
    for (int32_t position = 0; position < count; ++position)
    {
        CPlayback* playback = GetPlaybackInBank(kind, position);
        if (playback && !playback->GetBackground())
        {
            playback->Release();
        }
    }
}

// Globals have no bank: the position is their index. For faders and buttons, with a bank size of
// 8, bank 7 and position 10 give (10 + 56) % 64 = 2, so positions past the last playback wrap to
// the start of the list.
CPlayback* CPlaybackManager::GetPlaybackInBank(int32_t kind, int32_t position) const
{
    if (kind == kKindGlobal)
    {
        return GetPlayback(kind, position);
    }
    if ((kind != kKindFader && kind != kKindButton) || position < 0)
    {
        return nullptr;
    }
    const uint32_t index = (static_cast<uint32_t>(position) +
                            static_cast<uint32_t>(GetBank(kind)) * static_cast<uint32_t>(GetBankSize())) %
                           kBankModulo;
    return GetPlayback(kind, static_cast<int32_t>(index));
}

// ---------------------------------------------------------------------------
// Bundles, programmer, swap

void CPlaybackManager::ReleaseBundle(uint32_t bundle, const CPlayback* except)
{
    if (bundle == 0)
    {
        return;
    }
    for (PlaybackList* list : {&m_faders, &m_buttons})
    {
        ForEachPlayback(*list,
                        [&](CPlayback* playback)
                        {
                            if (playback != except && playback->GetBundle() == bundle)
                            {
                                playback->Release();
                            }
                        });
    }
}

bool CPlaybackManager::ProgrammerConsumesButton(CPlayback* playback)
{
    // False without a programmer, so the playback goes on to handle the press itself.
    return playback && m_programmer && m_programmer->ConsumePlaybackButton(playback);
}

void CPlaybackManager::SwapPlaybacks(CPlayback* first, CPlayback* second)
{
    if (!first || !second || first == second)
    {
        return;
    }
    // The first playback's binding is saved before the first one is overwritten, since after that
    // only the copy holds it.
    const std::string label = first->GetLabel();
    const uint32_t function = first->GetFunction();
    const uint32_t bundle = first->GetBundle();
    // The levels belong to the positions, but binding hands each playback
    // the levels of its new target; they are put back and handed on.
    const float levels[2][3] = {{first->GetLevel(), first->GetSpeed(), first->GetAttack()},
                                {second->GetLevel(), second->GetSpeed(), second->GetAttack()}};
    // Function before label in each case: SetFunction clears the label, and SetLabel then looks
    // the target up by the new label.
    first->SetFunction(second->GetFunction());
    first->SetLabel(second->GetLabel());
    first->SetBundle(second->GetBundle());
    second->SetFunction(function);
    second->SetLabel(label);
    second->SetBundle(bundle);
    // Fader start and background are not swapped; they stay with the positions, as the levels do.
    CPlayback* const swapped[2] = {first, second};
    for (int i = 0; i < 2; ++i)
    {
        swapped[i]->SetLevel(levels[i][0], false);
        swapped[i]->SetSpeed(levels[i][1], false);
        swapped[i]->SetAttack(levels[i][2], false);
        swapped[i]->PushToTarget();
    }
}

// ---------------------------------------------------------------------------
// Relays

void CPlaybackManager::BindTargets()
{
    // BindTarget keeps a bound target, so only playbacks that are still unbound look their label
    // up.
    ForEachPlayback(m_faders, [&](CPlayback* playback) { playback->BindTarget(false); });
    ForEachPlayback(m_buttons, [&](CPlayback* playback) { playback->BindTarget(false); });
    BindGlobals();
}

void CPlaybackManager::BindGlobals()
{
    ForEachPlayback(m_globals, [&](CPlayback* playback) { playback->BindTarget(false); });
}

// A null group rebinds every group playback. Otherwise only unbound group playbacks and those
// bound to this group are passed to BindTarget. Globals are not visited.
void CPlaybackManager::RebindGroup(CGroup* group)
{
    for (PlaybackList* list : {&m_faders, &m_buttons})
    {
        ForEachPlayback(*list,
                        [&](CPlayback* playback)
                        {
                            if (playback->GetFunction() != pfGroup)
                            {
                                return;
                            }
                            if (!group || !playback->GetGroup() || playback->GetGroup() == group)
                            {
                                playback->BindTarget(false);
                            }
                        });
    }
}

// Only the colour of playbacks bound to this group is updated; the binding is untouched.
void CPlaybackManager::RefreshGroup(CGroup* group)
{
    if (!group)
    {
        return;
    }
    for (PlaybackList* list : {&m_faders, &m_buttons})
    {
        ForEachPlayback(*list,
                        [&](CPlayback* playback)
                        {
                            if (playback->GetGroup() == group)
                            {
                                playback->UpdateColour(false);
                            }
                        });
    }
}

// Faders and buttons only; the globals do not hear group changes, though ForgetGroup reaches them.
void CPlaybackManager::OnGroupChanged(CGroup* group, uint32_t code)
{
    if (!group)
    {
        return;
    }
    for (PlaybackList* list : {&m_faders, &m_buttons})
    {
        ForEachPlayback(*list, [&](CPlayback* playback) { playback->OnGroupChanged(group, code); });
    }
}

// Every kind hears of a deleted group, so no playback keeps a pointer to it.
void CPlaybackManager::ForgetGroup(CGroup* group)
{
    if (!group)
    {
        return;
    }
    for (PlaybackList* list : {&m_faders, &m_buttons, &m_globals})
    {
        ForEachPlayback(*list, [&](CPlayback* playback) { playback->OnGroupDeleted(group); });
    }
}

// Unlike the group relays, cue-list relays include the globals, which are bound to cue lists.
void CPlaybackManager::RefreshCueList(CCueList* list)
{
    if (!list)
    {
        return;
    }
    for (PlaybackList* playbacks : {&m_faders, &m_buttons, &m_globals})
    {
        ForEachPlayback(*playbacks,
                        [&](CPlayback* playback)
                        {
                            if (playback->GetCueList() == list)
                            {
                                playback->UpdateColour(false);
                            }
                        });
    }
}

void CPlaybackManager::OnCueListChanged(CCueList* list, uint32_t code)
{
    if (!list)
    {
        return;
    }
    for (PlaybackList* playbacks : {&m_faders, &m_buttons, &m_globals})
    {
        ForEachPlayback(*playbacks, [&](CPlayback* playback) { playback->OnCueListChanged(list, code); });
    }
}

void CPlaybackManager::ForgetCueList(CCueList* list)
{
    if (!list)
    {
        return;
    }
    for (PlaybackList* playbacks : {&m_faders, &m_buttons, &m_globals})
    {
        ForEachPlayback(*playbacks, [&](CPlayback* playback) { playback->OnCueListDeleted(list); });
    }
}

void CPlaybackManager::OnStackListChanged(CStackList* list, uint32_t code)
{
    if (!list)
    {
        return;
    }
    for (PlaybackList* playbacks : {&m_faders, &m_buttons, &m_globals})
    {
        ForEachPlayback(*playbacks, [&](CPlayback* playback) { playback->OnStackListChanged(list, code); });
    }
}

void CPlaybackManager::ForgetStackList(CStackList* list)
{
    if (!list)
    {
        return;
    }
    for (PlaybackList* playbacks : {&m_faders, &m_buttons, &m_globals})
    {
        ForEachPlayback(*playbacks, [&](CPlayback* playback) { playback->OnStackListDeleted(list); });
    }
}

// The period is stored and passed to the faders and buttons; the globals do not receive it.
void CPlaybackManager::SetBeatPeriod(float eighthSeconds)
{
    m_beatPeriod = eighthSeconds;
    for (PlaybackList* list : {&m_faders, &m_buttons})
    {
        ForEachPlayback(*list, [&](CPlayback* playback) { playback->SetBeatPeriod(eighthSeconds); });
    }
}

void CPlaybackManager::OnBeatStep(float eighthSeconds, int32_t step)
{
    // Beats skip the globals (false), unlike ticks. The step is passed on as unsigned, so a
    // negative step becomes a large value.
    ForEachRunning(false, [&](CPlayback* playback) { playback->OnBeat(eighthSeconds, static_cast<uint32_t>(step)); });
}

void CPlaybackManager::OnBeatMarkedStep()
{
    ForEachRunning(false, [&](CPlayback* playback) { playback->RestartChase(); });
}

// ---------------------------------------------------------------------------
// Modified state, digest, messages

bool CPlaybackManager::IsModified() const
{
    if (m_modified)
    {
        return true;
    }
    for (const PlaybackList* list : {&m_faders, &m_buttons})
    {
        for (const std::unique_ptr<CPlayback>& playback : *list)
        {
            if (playback->IsModified())
            {
                return true;
            }
        }
    }
    return false;
}

void CPlaybackManager::SetModified(bool modified)
{
    // The old state is read before the flag is stored, since IsModified reads the new flag.
    const bool wasModified = IsModified();
    m_modified = modified;
    // Setting the flag again while something is already modified sends nothing; every other call
    // notifies, including clearing when nothing was modified.
    if (modified && wasModified)
    {
        return;
    }
    if (!modified)
    {
        // Clearing also clears every fader and button, since IsModified would otherwise still
        // report them.
        for (PlaybackList* list : {&m_faders, &m_buttons})
        {
            ForEachPlayback(*list, [&](CPlayback* playback) { playback->SetModified(false); });
        }
    }
    Notify(NOTIFY_MODIFIED);
}

// The digest covers both banks and then each fader and button in list order, so moving a playback
// to another index changes it; the globals are not part of it.
CDigest CPlaybackManager::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddUnsigned(static_cast<uint32_t>(m_faderBank));
    builder.AddUnsigned(static_cast<uint32_t>(m_buttonBank));
    for (const PlaybackList* list : {&m_faders, &m_buttons})
    {
        for (const std::unique_ptr<CPlayback>& playback : *list)
        {
            builder.AddDigest(playback->GetDigest());
        }
    }
    return builder.GetDigest();
}

// Wraps the code in a Notify macro of the manager's class before handing it on.
void CPlaybackManager::Notify(uint32_t code)
{
    CMacro macro(TCmdClass::PlaybackManager, TCmdCommand::Notify);
    macro.SetValue(CValue(code));
    CEnginePart::Notify(macro);
}

void CPlaybackManager::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::PlaybackManager:
    {
        CMacroList answers;
        HandleOwnMacro(macro, answers);
        if (answers.GetCount() > 0)
        {
            Post(answers);
        }
        break;
    }
    // The first index of the macro selects the playback; one outside its list is ignored.
    case TCmdClass::PlaybackFader:
    case TCmdClass::PlaybackButton:
    case TCmdClass::PlaybackGlobal:
    {
        const int32_t kind =
            macro.GetClassId() == TCmdClass::PlaybackFader
                ? kKindFader
                : (macro.GetClassId() == TCmdClass::PlaybackButton ? kKindButton : kKindGlobal);
        if (CPlayback* playback = GetPlayback(kind, macro.GetIndex(0)))
        {
            playback->HandleMacro(macro);
        }
        break;
    }
    default:
        break;
    }
}

void CPlaybackManager::HandleOwnMacro(const CMacro& macro, CMacroList& answers)
{
    // Each reply is a copy of the request with its values replaced by the one answer.
    auto answer = [&](const CValue& value)
    {
        CMacro reply(macro);
        reply.ClearValues();
        reply.SetValue(value);
        answers.Add(reply);
    };
    const TCmdCommand command = macro.GetCommand();
    switch (command)
    {
    case TCmdCommand::GetCount:
        // Answers the number of faders only, whatever the count of buttons or globals.
        answer(CValue(static_cast<uint32_t>(m_faders.size())));
        return;
    case TCmdCommand::ccGetBankFader:
        answer(CValue(static_cast<uint32_t>(m_faderBank)));
        return;
    case TCmdCommand::ccGetBankButton:
        answer(CValue(static_cast<uint32_t>(m_buttonBank)));
        return;
    case TCmdCommand::ccDigest:
        answer(CValue(GetDigest()));
        return;
    default:
        break;
    }
    // The set, step and swap commands change state but add no reply.
    if (command == ccSetBankFader)
    {
        ChangeBank(kKindFader, macro.GetValue().GetUnsigned());
    }
    else if (command == ccSetBankButton)
    {
        ChangeBank(kKindButton, macro.GetValue().GetUnsigned());
    }
    else if (command == ccBankUp)
    {
        // For the step commands the value carries the kind, not a bank.
        NextBank(static_cast<int32_t>(macro.GetValue().GetUnsigned()));
    }
    else if (command == ccBankDown)
    {
        PreviousBank(static_cast<int32_t>(macro.GetValue().GetUnsigned()));
    }
    else if (command == ccSwapFaders || command == ccSwapButtons)
    {
        const int32_t kind = command == ccSwapFaders ? kKindFader : kKindButton;
        SwapPlaybacks(GetPlayback(kind, macro.GetIndex(0)), GetPlayback(kind, macro.GetIndex(1)));
    }
}

// ---------------------------------------------------------------------------
// Remote records

void CPlaybackManager::HandleClientMessage(const CClientMessage& message)
{
    // Handlers receive a copy, not the caller's message.
    CClientMessage copy;
    copy.Assign(message);
    switch (copy.GetClassId())
    {
    case kRecordPlayback:
    case kRecordCue:
        // Remote clients reach the buttons only.
        if (CPlayback* button = GetPlayback(kKindButton, copy.GetIndex1()))
        {
            button->HandleClientMessage(copy);
        }
        break;
    case kRecordSystem:
        if (copy.GetAttribute() == kAttributeReleaseAll)
        {
            ReleaseAll();
        }
        // Every system record is passed on to the clients, after a release-all has been carried
        // out here.
        Broadcast(copy);
        break;
    default:
        break;
    }
}

void CPlaybackManager::Broadcast(const CClientMessage& message)
{
    // Without a client sink the message is dropped.
    if (m_clients)
    {
        m_clients->Broadcast(message);
    }
}

// ---------------------------------------------------------------------------
// Show file

void CPlaybackManager::WriteXml(TiXmlElement* section)
{
    // TinyXML takes ownership of each linked child, so none is freed here. The globals are not
    // written.
    if (section)
    {
        TiXmlElement* faders = new TiXmlElement("faders");
        TiXmlElement* buttons = new TiXmlElement("buttons");
        for (const std::unique_ptr<CPlayback>& fader : m_faders)
        {
            TiXmlElement* element = new TiXmlElement("playback");
            fader->WriteXml(element);
            faders->LinkEndChild(element);
        }
        for (const std::unique_ptr<CPlayback>& button : m_buttons)
        {
            TiXmlElement* element = new TiXmlElement("playback");
            button->WriteXml(element);
            buttons->LinkEndChild(element);
        }
        section->LinkEndChild(faders);
        section->LinkEndChild(buttons);
    }
    // Saving clears the modified state even when no section was given.
    SetModified(false);
}

void CPlaybackManager::ReadXml(const TiXmlElement* section)
{
    // Only faders and buttons are replaced; the globals and their bindings are kept across a load.
    DeleteList(m_buttons);
    DeleteList(m_faders);
    if (section)
    {
        // A second "faders" or "buttons" section adds to the same list, up to the cap; other
        // elements are ignored.
        for (const TiXmlElement* child = section->FirstChildElement(); child;
             child = child->NextSiblingElement())
        {
            if (child->ValueStr() == "faders")
            {
                ReadSection(child, kKindFader);
            }
            else if (child->ValueStr() == "buttons")
            {
                ReadSection(child, kKindButton);
            }
        }
    }
    // Positions the file left out are filled with fresh playbacks, so both lists are back at 64.
    FillLists();
    SetModified(false);
    Notify(NOTIFY_LIST);
}

void CPlaybackManager::ReadSection(const TiXmlElement* element, int32_t kind)
{
    // Any kind other than fader reads into the buttons.
    PlaybackList& list = kind == kKindFader ? m_faders : m_buttons;
    size_t skipped = 0;
    for (const TiXmlElement* node = element->FirstChildElement(); node; node = node->NextSiblingElement())
    {
        // The banks reach 64 playbacks of a kind; more would be kept, saved
        // again and never seen.
        if (list.size() >= kPlaybacksPerKind)
        {
            ++skipped;
            continue;
        }
        list.emplace_back(MakePlayback(kind));
        list.back()->ReadXml(node);
    }
    if (skipped > 0)
    {
        LogMessage(kSource, "The " + element->ValueStr() + " section holds more than 64 playbacks; " +
                                std::to_string(skipped) + " skipped");
    }
}
