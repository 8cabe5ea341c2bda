/*
 * Mirrors the engine's playback manager: fixed lists of fader, button and global playbacks, plus
 * the fader and button bank numbers. A NOTIFY_UNKNOWN notice opens a full refresh round that waits
 * for three answers: the count and both banks. The count answer sends a digest request to every
 * fader and button and adds each of them to a waiting set. The round ends, with a NOTIFY_UNKNOWN
 * notice, only when all three answers are in and OnPlaybackRefreshed has emptied that set. As an
 * observer of the group, cue-list and stack-list managers and their children, it binds playbacks
 * again when lists, labels or selections change, and a cleaner hook drops targets being destroyed.
 */
#include "proxy/playback/PrxPlaybackManager.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/core/Proxy.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxPlayback.h"

#include <algorithm>

namespace
{
// Commands without a named TCmdCommand member, cast from their engine numbers: the two bank steps
// and the two swaps.
const TCmdCommand kBankUp = static_cast<TCmdCommand>(268);
const TCmdCommand kBankDown = static_cast<TCmdCommand>(269);
const TCmdCommand kSwapFaders = static_cast<TCmdCommand>(307);
const TCmdCommand kSwapButtons = static_cast<TCmdCommand>(308);
// The playbacks are fixed: no count answer may resize them, so their lists
// answer to a count command the engine never sends.
const TCmdCommand kNoCount = TCmdCommand::Unknown;

// Runs the action on each playback of a list in index order and skips empty slots, so the actions
// need no null check.
template <typename T> void Each(CPrxChildList<CPrxPlayback>& list, T action)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        if (CPrxPlayback* playback = list.Get(i))
        {
            action(playback);
        }
    }
}
} // namespace

CPrxPlaybackManager::CPrxPlaybackManager(CProxy* root)
    : CPrxNode(root, TCmdClass::PlaybackManager),
      m_globals(AddChildList<CPrxPlayback>(
          TCmdClass::PlaybackGlobal, [this]() { return new CPrxPlayback(this, CPrxPlayback::kGlobal); },
          kNoCount)),
      m_buttons(AddChildList<CPrxPlayback>(
          TCmdClass::PlaybackButton, [this]() { return new CPrxPlayback(this, CPrxPlayback::kButton); },
          kNoCount)),
      m_faders(AddChildList<CPrxPlayback>(
          TCmdClass::PlaybackFader, [this]() { return new CPrxPlayback(this, CPrxPlayback::kFader); },
          kNoCount))
{
    // Faders and buttons only get their fixed counts here; their digests are asked later, by the
    // count answer of a refresh round.
    m_faders.Resize(kCountFader);
    m_buttons.Resize(kCountButton);
    // The globals are never asked for digests: each asks for its whole
    // state as soon as it exists.
    for (uint32_t i = 0; i < kCountGlobal; ++i)
    {
        // Each step adds one global and has it refresh its whole mirror at once.
        m_globals.Resize(i + 1);
        if (CPrxPlayback* global = m_globals.Get(i))
        {
            global->RefreshMirror();
        }
    }
    if (root)
    {
        // The hook runs for every node released under the root, and every playback of all three
        // kinds forgets the node if it was its target. The id is kept so the destructor can remove
        // the hook.
        m_cleanerHook = root->GetCleaner().Add(
            [this](CPrxNode* released)
            {
                Each(m_faders, [released](CPrxPlayback* p) { p->OnTargetReleased(released); });
                Each(m_buttons, [released](CPrxPlayback* p) { p->OnTargetReleased(released); });
                Each(m_globals, [released](CPrxPlayback* p) { p->OnTargetReleased(released); });
            });
        // Observing the three target managers brings their NOTIFY_LIST changes to Update, which
        // observes the new children and binds again.
        if (CPrxGroupManager* groups = root->GetGroupManager())
        {
            Observe(groups);
        }
        if (CPrxCueListManager* cueLists = root->GetCueListManager())
        {
            Observe(cueLists);
        }
        if (CPrxStackListManager* stackLists = root->GetStackListManager())
        {
            Observe(stackLists);
        }
        // Every child already present is observed too, so that its label and selection notices
        // reach OnTargetChanged.
        ObserveTargets();
    }
}

CPrxPlaybackManager::~CPrxPlaybackManager()
{
    // Announced while whole, before the hook and the observations go.
    Release();
    // A null root is accepted by the constructor, and then no hook was added.
    if (GetRoot())
    {
        GetRoot()->GetCleaner().Remove(m_cleanerHook);
    }
}

const CPrxNoticeTable& CPrxPlaybackManager::GetNoticeTable() const
{
    // The first list holds the three questions of a full refresh. A list notice asks the count,
    // each bank code asks its own bank, and modify and release notices are ignored.
    static const CPrxNoticeTable table(
        {TCmdCommand::GetCount, TCmdCommand::ccGetBankFader, TCmdCommand::ccGetBankButton},
        {CPrxNoticeTable::Ignores(NOTIFY_MODIFIED), CPrxNoticeTable::Ignores(NOTIFY_RELEASE),
         CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
         CPrxNoticeTable::Asks(kCodeBankFader, {TCmdCommand::ccGetBankFader}),
         CPrxNoticeTable::Asks(kCodeBankButton, {TCmdCommand::ccGetBankButton})});
    return table;
}

// ---------------------------------------------------------------------------
// Playbacks

CPrxChildList<CPrxPlayback>* CPrxPlaybackManager::ListOfKind(int kind) const
{
    // Kinds outside 0 to 2 give null, which GetPlayback turns into null and IndexOfPlayback into
    // -1.
    switch (kind)
    {
    case CPrxPlayback::kFader:
        return &m_faders;
    case CPrxPlayback::kButton:
        return &m_buttons;
    case CPrxPlayback::kGlobal:
        return &m_globals;
    default:
        return nullptr;
    }
}

CPrxPlayback* CPrxPlaybackManager::GetPlayback(int kind, uint32_t position) const
{
    const CPrxChildList<CPrxPlayback>* list = ListOfKind(kind);
    return list ? list->Get(position) : nullptr;
}

int CPrxPlaybackManager::IndexOfPlayback(int kind, const CPrxPlayback* playback) const
{
    const CPrxChildList<CPrxPlayback>* list = ListOfKind(kind);
    return list ? list->IndexOf(playback) : -1;
}

uint32_t CPrxPlaybackManager::GetCountPlayback(int kind) const
{
    // Returns the fixed constants, not the lists' current sizes.
    switch (kind)
    {
    case CPrxPlayback::kFader:
        return kCountFader;
    case CPrxPlayback::kButton:
        return kCountButton;
    case CPrxPlayback::kGlobal:
    case 3:
        return kCountGlobal;
    default:
        return 0;
    }
}

bool CPrxPlaybackManager::HasBundle(uint32_t bundle) const
{
    // Faders are searched before buttons, and globals are not searched. The search stops at the
    // first playback whose bundle matches.
    for (const CPrxChildList<CPrxPlayback>* list : {&m_faders, &m_buttons})
    {
        for (size_t i = 0; i < list->GetCount(); ++i)
        {
            if (list->Get(i)->GetBundle() == bundle)
            {
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Messages and refresh rounds

void CPrxPlaybackManager::HandleMacro(const CMacro& macro)
{
    // Notices and digests go the common way; every other macro is an answer
    // (a count answer among them, which must not resize the fixed lists).
    if (macro.GetCommand() == TCmdCommand::Notify || macro.GetCommand() == TCmdCommand::ccDigest)
    {
        CPrxNode::HandleMacro(macro);
        return;
    }
    TakeAnswer(macro);
}

bool CPrxPlaybackManager::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code == NOTIFY_UNKNOWN)
    {
        // The round waits for its own three answers. The waiting set starts empty and is filled
        // only when the count answer arrives.
        m_refreshing = true;
        m_awaited = {static_cast<int32_t>(TCmdCommand::GetCount),
                     static_cast<int32_t>(TCmdCommand::ccGetBankFader),
                     static_cast<int32_t>(TCmdCommand::ccGetBankButton)};
        m_waiting.clear();
    }
    else if (code == NOTIFY_LIST)
    {
        // The engine built its playbacks anew (a show was loaded): levels and
        // buttons, outside the digest, may differ though the digests match.
        Each(m_faders, [](CPrxPlayback* p) { p->Unprime(); });
        Each(m_buttons, [](CPrxPlayback* p) { p->Unprime(); });
    }
    return false;
}

void CPrxPlaybackManager::AskDigests()
{
    // Each fader and button is first told to expect its digest, then the request goes out
    // addressed to it. Globals are left out because they refresh themselves.
    for (CPrxChildList<CPrxPlayback>* list : {&m_faders, &m_buttons})
    {
        Each(*list,
             [this](CPrxPlayback* p)
             {
                 p->ExpectDigest();
                 Request(p->MakeMacro(TCmdCommand::ccDigest));
             });
    }
}

void CPrxPlaybackManager::TakeAnswer(const CMacro& answer)
{
    const TCmdCommand command = answer.GetCommand();
    switch (command)
    {
    case TCmdCommand::GetCount:
        // The number is fixed; the answer only asks every fader and button
        // whether it still mirrors its playback.
        AskDigests();
        // Playbacks join the waiting set only when this count answer belongs to the running round.
        // A count answer outside a round still asks for digests, but nothing waits for them.
        if (m_refreshing && m_awaited.count(static_cast<int32_t>(command)) != 0)
        {
            Each(m_faders, [this](CPrxPlayback* p) { m_waiting.insert(p); });
            Each(m_buttons, [this](CPrxPlayback* p) { m_waiting.insert(p); });
        }
        break;
    case TCmdCommand::ccGetBankFader:
        // The bank is reduced modulo 64: an answer of 70 becomes 6. Take then stores it with
        // kCodeBankFader as its notice code.
        Take(m_faderBank, static_cast<int32_t>(answer.GetValue().GetUnsigned() % kBankModulo),
             kCodeBankFader);
        break;
    case TCmdCommand::ccGetBankButton:
        Take(m_buttonBank, static_cast<int32_t>(answer.GetValue().GetUnsigned() % kBankModulo),
             kCodeBankButton);
        break;
    default:
        // Any other answer returns here and leaves the round untouched.
        return;
    }
    // The round ends only if this answer was still awaited and nothing is left. Example: the count
    // answer fills the waiting set, so the round can end only later, in OnPlaybackRefreshed.
    if (m_refreshing && m_awaited.erase(static_cast<int32_t>(command)) != 0 && m_awaited.empty() &&
        m_waiting.empty())
    {
        FinishRound();
    }
}

void CPrxPlaybackManager::OnPlaybackRefreshed(CPrxPlayback* playback)
{
    // A playback outside the round, or one that reports a second time, finds nothing to erase and
    // is ignored.
    if (!m_refreshing || m_waiting.erase(playback) == 0)
    {
        return;
    }
    if (m_awaited.empty() && m_waiting.empty())
    {
        FinishRound();
    }
}

void CPrxPlaybackManager::FinishRound()
{
    // The flag drops before the notice, so a refresh started by a listener opens a fresh round.
    m_refreshing = false;
    Notify(NOTIFY_UNKNOWN);
}

CDigest CPrxPlaybackManager::ComputeDigest()
{
    CDigestBuilder builder;
    // The banks are added as unsigned values, ahead of the playbacks' digests.
    builder.AddUnsigned(static_cast<uint32_t>(m_faderBank));
    builder.AddUnsigned(static_cast<uint32_t>(m_buttonBank));
    m_faders.AddDigests(builder);
    m_buttons.AddDigests(builder);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Following the targets

namespace
{
// Observes every child of a target manager not yet observed; those that go
// stop being observed by themselves.
template <typename TManager, typename TChild>
void ObserveChildren(CObserver& observer, const TManager* manager, uint32_t (TManager::*count)() const,
                     TChild* (TManager::*child)(uint32_t) const)
{
    // The count and child member pointers let one template serve all three target managers. A null
    // manager is skipped.
    if (!manager)
    {
        return;
    }
    for (uint32_t i = 0; i < (manager->*count)(); ++i)
    {
        TChild* target = (manager->*child)(i);
        // The IsObserving check stops a child from being observed twice when the list is walked
        // again after each NOTIFY_LIST.
        if (target && !observer.IsObserving(target))
        {
            observer.Observe(target);
        }
    }
}
} // namespace

void CPrxPlaybackManager::ObserveTargets()
{
    CProxy* root = GetRoot();
    if (!root)
    {
        return;
    }
    ObserveChildren(*this, root->GetGroupManager(), &CPrxGroupManager::GetCountGroup,
                    &CPrxGroupManager::GetGroup);
    ObserveChildren(*this, root->GetCueListManager(), &CPrxCueListManager::GetCountCueList,
                    &CPrxCueListManager::GetCueList);
    ObserveChildren(*this, root->GetStackListManager(), &CPrxStackListManager::GetCountStackList,
                    &CPrxStackListManager::GetStackList);
}

void CPrxPlaybackManager::Update(CSubject* subject, int code)
{
    CProxy* root = GetRoot();
    if (!root || !subject)
    {
        return;
    }
    // The managers are told apart from their children by comparing pointers with the root's three
    // managers.
    const bool isManager = subject == static_cast<CSubject*>(root->GetGroupManager()) ||
                           subject == static_cast<CSubject*>(root->GetCueListManager()) ||
                           subject == static_cast<CSubject*>(root->GetStackListManager());
    if (isManager)
    {
        if (code == NOTIFY_LIST)
        {
            // A list change may bring new targets: they are observed first, then every fader and
            // button binds again.
            ObserveTargets();
            BindTargets();
        }
        return;
    }
    // For a child, only label and selection notices can change which playback it fits.
    if (code == NOTIFY_LABEL || code == NOTIFY_SELECTION)
    {
        OnTargetChanged(subject);
    }
}

void CPrxPlaybackManager::OnTargetChanged(CSubject* target)
{
    // A subject that is not a proxy node cannot be a bound target and is ignored.
    const CPrxNode* node = dynamic_cast<const CPrxNode*>(target);
    if (!node)
    {
        return;
    }
    // The playbacks bound to it, and those still looking for a target by
    // their label, may now resolve otherwise.
    for (CPrxChildList<CPrxPlayback>* list : {&m_faders, &m_buttons})
    {
        Each(*list,
             [node](CPrxPlayback* p)
             {
                 // A playback counts as looking when it has no target, a function below
                 // kFunctionNone (cue list, group or stack list) and a non-empty label. Such a
                 // playback, like one bound to this node, resolves again.
                 const bool looking = !p->HasTarget() && p->GetFunction() < CPrxPlayback::kFunctionNone &&
                                      !p->GetLabel().empty();
                 if (looking || p->IsBoundTo(node))
                 {
                     p->BindTarget();
                 }
             });
    }
}

void CPrxPlaybackManager::BindTargets()
{
    Each(m_faders, [](CPrxPlayback* p) { p->BindTarget(); });
    Each(m_buttons, [](CPrxPlayback* p) { p->BindTarget(); });
}

// ---------------------------------------------------------------------------
// Senders

void CPrxPlaybackManager::SwapPlaybacks(bool buttons, CPrxPlayback* first, CPrxPlayback* second)
{
    // Null or identical playbacks send nothing.
    if (!first || !second || first == second)
    {
        return;
    }
    CMacro swap = MakeMacro(buttons ? kSwapButtons : kSwapFaders);
    // Both indices are the playbacks' own positions. The command alone says whether faders or
    // buttons are swapped.
    swap.SetIndex0(first->GetIndex());
    swap.SetIndex1(second->GetIndex());
    CMacroList list;
    list.Add(swap);
    list.AddUndo(swap);
    Send(list);
}

void CPrxPlaybackManager::ClearPlaybacks(const std::vector<CPrxPlayback*>& playbacks)
{
    CMacroList list;
    std::vector<const CPrxPlayback*> cleared;
    for (const CPrxPlayback* playback : playbacks)
    {
        // Nulls and repeats are skipped, so each playback is cleared and restored only once in the
        // batch.
        if (!playback || std::find(cleared.begin(), cleared.end(), playback) != cleared.end())
        {
            continue;
        }
        cleared.push_back(playback);
        list.Add(playback->MakeMacro(TCmdCommand::Clear));
        // The restore for this playback goes into the undo part next to its clear.
        playback->AppendRestore(list);
    }
    Send(list);
}

void CPrxPlaybackManager::ClearAll(bool buttons)
{
    std::vector<CPrxPlayback*> playbacks;
    // Collects the existing fader or button pointers to clear them in one batch.
    Each(buttons ? m_buttons : m_faders, [&playbacks](CPrxPlayback* p) { playbacks.push_back(p); });
    ClearPlaybacks(playbacks);
}

void CPrxPlaybackManager::MakeBankSafe(const CPrxPlayback* source)
{
    if (!source)
    {
        return;
    }
    const int index = source->GetIndex();
    if (index < 0)
    {
        return;
    }
    // Any source that is not a fader is handled among the buttons.
    const int kind = source->GetKind() == CPrxPlayback::kFader ? CPrxPlayback::kFader : CPrxPlayback::kButton;
    const uint32_t bankSize = static_cast<uint32_t>(GetBankSize());
    const uint32_t count = GetCountPlayback(kind);
    const std::string label = source->GetLabel();
    const uint32_t function = source->GetFunction();
    CMacroList list;
    // Starts at the source's column in the first bank and steps one bank at a time, so the
    // source's own place is included. With a bank size of 8 and source index 19, the positions are
    // 3, 11, 19 and so on up to 59.
    for (uint32_t position = static_cast<uint32_t>(index) % bankSize; position < count; position += bankSize)
    {
        const CPrxPlayback* target = GetPlayback(kind, position);
        if (!target)
        {
            continue;
        }
        CMacro setFunction = target->MakeMacro(TCmdCommand::SetFunction);
        setFunction.SetValue(CValue(function));
        CMacro setLabel = target->MakeMacro(TCmdCommand::SetLabel);
        setLabel.SetValue(CValue(label));
        list.Add(setFunction);
        list.Add(setLabel);
        // The undo part uses each target's function and label as mirrored before the batch is
        // sent, then its three levels.
        CMacro oldFunction = target->MakeMacro(TCmdCommand::SetFunction);
        oldFunction.SetValue(CValue(target->GetFunction()));
        CMacro oldLabel = target->MakeMacro(TCmdCommand::SetLabel);
        oldLabel.SetValue(CValue(target->GetLabel()));
        list.AddUndo(oldFunction);
        list.AddUndo(oldLabel);
        target->AppendLevelRestore(list);
    }
    Send(list);
}

void CPrxPlaybackManager::SendBankStep(TCmdCommand command, int kind)
{
    CMacro step = MakeMacro(command);
    // The kind goes as the value. The batch has no undo part.
    step.SetValue(CValue(static_cast<uint32_t>(kind)));
    CMacroList list;
    list.Add(step);
    Send(list);
}

void CPrxPlaybackManager::BankUp(int kind)
{
    SendBankStep(kBankUp, kind);
}

void CPrxPlaybackManager::BankDown(int kind)
{
    SendBankStep(kBankDown, kind);
}
