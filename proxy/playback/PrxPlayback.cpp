/*
 * Mirrors one playback (fader, button or global, by kind): its function and label, state, four
 * buttons, three levels, current index, count and three settings. A refresh round fills m_awaited
 * with every command still owed; when the last answer or a matching digest empties it, the
 * playback becomes primed, announces itself and tells its manager. Label, function and state
 * answers rebind the target, looked up by label among cue lists, stack lists or groups through the
 * root's services, and recompute colour and has-target. Senders never touch the mirror; settings
 * and assignments carry undo macros built from mirrored values.
 */
#include "proxy/playback/PrxPlayback.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "proxy/core/Proxy.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxPlaybackManager.h"

#include <utility>

namespace
{
// Commands and codes without a name of their own.
const TCmdCommand kGetBundle = static_cast<TCmdCommand>(234);
const TCmdCommand kSetBundle = static_cast<TCmdCommand>(235);
const TCmdCommand kGetBackground = static_cast<TCmdCommand>(236);
const TCmdCommand kSetBackground = static_cast<TCmdCommand>(237);
const TCmdCommand kGetFaderStart = static_cast<TCmdCommand>(246);
const TCmdCommand kSetFaderStart = static_cast<TCmdCommand>(247);
const uint32_t kCodeBundle = 164;
const uint32_t kCodeBackground = 197;
const uint32_t kCodeButtonPri = 316;
const uint32_t kCodeButtonQua = 319;
// The engine's own code for a new current cue or stack of the target.
const uint32_t kCodeCurrent = 92;
// Codes of a target's level and attack: the playback's level answers them.
const uint32_t kCodeTargetLevel = 300;
const uint32_t kCodeTargetAttack = 66;

// Any kind other than button or global, unknown values included, gives the fader class.
TCmdClass ClassOfKind(int kind)
{
    switch (kind)
    {
    case CPrxPlayback::kButton:
        return TCmdClass::PlaybackButton;
    case CPrxPlayback::kGlobal:
        return TCmdClass::PlaybackGlobal;
    default:
        return TCmdClass::PlaybackFader;
    }
}

// The cue-list and stack-list lookups; the lists' own mirror answers them.
const CPrxNode* FindCueListNode(CProxyServices* services, const std::string& label)
{
    // A null services pointer or manager yields null, which leaves the playback without that
    // target.
    CPrxCueListManager* lists = services ? services->GetCueListManager() : nullptr;
    return lists ? lists->FindCueList(label) : nullptr;
}

const CPrxNode* FindStackListNode(CProxyServices* services, const std::string& label)
{
    CPrxStackListManager* lists = services ? services->GetStackListManager() : nullptr;
    return lists ? lists->FindStackList(label) : nullptr;
}
} // namespace

CPrxPlayback::CPrxPlayback(CPrxPlaybackManager* manager, int kind)
    : CPrxNode(manager, ClassOfKind(kind)), m_kind(kind)
{
}

// The cast rests on the owner being the manager passed to the constructor.
CPrxPlaybackManager* CPrxPlayback::GetManager() const
{
    return static_cast<CPrxPlaybackManager*>(GetOwner());
}

const CPrxNoticeTable& CPrxPlayback::GetNoticeTable() const
{
    // The first list is the full request of fifteen commands; both kCodeCurrentIndex and
    // kCodeCurrent re-ask the index, and the target codes re-ask the playback's own primary and
    // tertiary levels.
    static const CPrxNoticeTable table(
        {kGetBundle, TCmdCommand::GetLabel, TCmdCommand::GetFunction, TCmdCommand::GetState,
         TCmdCommand::ccGetButtonPri, TCmdCommand::ccGetButtonSec, TCmdCommand::GetButtonTer,
         TCmdCommand::ccGetButtonQua, TCmdCommand::ccGetLevelPri, TCmdCommand::ccGetLevelSec,
         TCmdCommand::ccGetLevelTer, TCmdCommand::ccGetIndex, TCmdCommand::GetCount, kGetFaderStart,
         kGetBackground},
        {CPrxNoticeTable::Ignores(NOTIFY_MODIFIED), CPrxNoticeTable::Ignores(NOTIFY_RELEASE),
         // The colour is worked out here, from function, state and group.
         CPrxNoticeTable::Ignores(kCodeColour), CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
         CPrxNoticeTable::Asks(NOTIFY_STATE, {TCmdCommand::GetState}),
         CPrxNoticeTable::Asks(kCodeCurrentIndex, {TCmdCommand::ccGetIndex}),
         CPrxNoticeTable::Asks(kCodeCurrent, {TCmdCommand::ccGetIndex}),
         CPrxNoticeTable::Asks(NOTIFY_BUTTON_SEC, {TCmdCommand::ccGetButtonSec}),
         CPrxNoticeTable::Asks(NOTIFY_BUTTON_TER, {TCmdCommand::GetButtonTer}),
         CPrxNoticeTable::Asks(NOTIFY_FADER_START, {kGetFaderStart}),
         CPrxNoticeTable::Asks(kCodeBundle, {kGetBundle}),
         CPrxNoticeTable::Asks(kCodeBackground, {kGetBackground}),
         CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
         CPrxNoticeTable::Asks(NOTIFY_LEVEL_PRI, {TCmdCommand::ccGetLevelPri}),
         CPrxNoticeTable::Asks(NOTIFY_LEVEL_SEC, {TCmdCommand::ccGetLevelSec}),
         CPrxNoticeTable::Asks(NOTIFY_LEVEL_TER, {TCmdCommand::ccGetLevelTer}),
         CPrxNoticeTable::Asks(kCodeTargetLevel, {TCmdCommand::ccGetLevelPri}),
         CPrxNoticeTable::Asks(kCodeTargetAttack, {TCmdCommand::ccGetLevelTer}),
         CPrxNoticeTable::Asks(kCodeButtonPri, {TCmdCommand::ccGetButtonPri}),
         CPrxNoticeTable::Asks(kCodeButtonQua, {TCmdCommand::ccGetButtonQua}),
         // A new function unbinds and clears the label: everything again.
         CPrxNoticeTable::AsksAll(NOTIFY_FUNCTION)});
    return table;
}

// ---------------------------------------------------------------------------
// Refresh rounds

bool CPrxPlayback::OnNotice(uint32_t code, const CMacro& notice)
{
    // Only unknown and function notices open a round; other notices leave m_awaited as it is, and
    // false is returned in every case.
    if (code == NOTIFY_UNKNOWN || code == NOTIFY_FUNCTION)
    {
        // Everything is asked again, so nothing asked earlier is still owed.
        m_awaited.clear();
        for (TCmdCommand command : GetNoticeTable().GetRequestAll())
        {
            m_awaited.insert(static_cast<int32_t>(command));
        }
        m_refreshing = true;
    }
    return false;
}

// The round stays open until Answered removes the digest command, which HandleMacro does when the
// digest matches a primed mirror.
void CPrxPlayback::ExpectDigest()
{
    m_awaited.insert(static_cast<int32_t>(TCmdCommand::ccDigest));
    m_refreshing = true;
}

// Answers outside a round, for commands not awaited, or repeated after their first arrival are
// ignored. Example: a round awaiting fifteen commands finishes on the fifteenth distinct answer,
// whatever order they come in.
void CPrxPlayback::Answered(TCmdCommand command)
{
    if (!m_refreshing || m_awaited.erase(static_cast<int32_t>(command)) == 0)
    {
        return;
    }
    if (m_awaited.empty())
    {
        FinishRefresh();
    }
}

// m_primed is set before anything is announced, so a later matching digest can skip the refetch;
// the playback's own notice goes out before the manager hears of it.
void CPrxPlayback::FinishRefresh()
{
    m_refreshing = false;
    m_primed = true;
    Notify(NOTIFY_UNKNOWN);
    if (CPrxPlaybackManager* manager = GetManager())
    {
        manager->OnPlaybackRefreshed(this);
    }
}

// Before the first full round even an equal digest refetches, because buttons, levels, index and
// count lie outside the digest; a differing digest always refetches.
void CPrxPlayback::HandleMacro(const CMacro& macro)
{
    if (macro.GetCommand() != TCmdCommand::ccDigest)
    {
        CPrxNode::HandleMacro(macro);
        return;
    }
    // A digest that matches leaves nothing to fetch, unless the live fields
    // outside it have never been fetched.
    if (m_primed && macro.GetValue().GetDigest() == GetDigest())
    {
        Answered(TCmdCommand::ccDigest);
        return;
    }
    RefreshMirror();
}

void CPrxPlayback::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    const TCmdCommand command = answer.GetCommand();
    // Label, function and state set rebind, because the target lookup and the colour depend on
    // them.
    bool rebind = false;
    switch (command)
    {
    case TCmdCommand::GetLabel:
        Take(m_label, value.GetText(), NOTIFY_LABEL);
        rebind = true;
        break;
    case TCmdCommand::GetFunction:
        Take(m_function, value.GetUnsigned(), NOTIFY_FUNCTION);
        rebind = true;
        break;
    case TCmdCommand::GetState:
        Take(m_state, value.GetPlayState(), NOTIFY_STATE);
        rebind = true;
        break;
    case TCmdCommand::ccGetButtonPri:
        Take(m_buttonPri, value.GetBool(), kCodeButtonPri);
        break;
    case TCmdCommand::ccGetButtonSec:
        Take(m_buttonSec, value.GetBool(), NOTIFY_BUTTON_SEC);
        break;
    case TCmdCommand::GetButtonTer:
        Take(m_buttonTer, value.GetBool(), NOTIFY_BUTTON_TER);
        break;
    case TCmdCommand::ccGetButtonQua:
        Take(m_buttonQua, value.GetBool(), kCodeButtonQua);
        break;
    case TCmdCommand::ccGetLevelPri:
        Take(m_levelPri, value.GetFloat(), NOTIFY_LEVEL_PRI);
        break;
    case TCmdCommand::ccGetLevelSec:
        Take(m_levelSec, value.GetFloat(), NOTIFY_LEVEL_SEC);
        break;
    case TCmdCommand::ccGetLevelTer:
        Take(m_levelTer, value.GetFloat(), NOTIFY_LEVEL_TER);
        break;
    case TCmdCommand::ccGetIndex:
        Take(m_currentIndex, value.GetUnsigned(), kCodeCurrentIndex);
        break;
    case TCmdCommand::GetCount:
        Take(m_count, value.GetUnsigned(), NOTIFY_LIST);
        break;
    default:
        if (command == kGetBundle)
        {
            Take(m_bundle, value.GetUnsigned(), kCodeBundle);
        }
        else if (command == kGetFaderStart)
        {
            Take(m_faderStart, value.GetBool(), NOTIFY_FADER_START);
        }
        else if (command == kGetBackground)
        {
            Take(m_background, value.GetBool(), kCodeBackground);
        }
        break;
    }
    // Rebinding comes before Answered, so the notice sent when the round ends already reflects the
    // new target and colour.
    if (rebind)
    {
        BindTarget();
    }
    Answered(command);
}

// ---------------------------------------------------------------------------
// Target

void CPrxPlayback::BindTarget()
{
    // Each function clears the other two bindings and looks up its own by label; a function value
    // matching no case leaves all three as they were. Colour and has-target are recomputed every
    // time. Example: function group with label "front" finds a group labelled "Front" (case
    // ignored), and if that group is selected the colour is worked out with groupSelected true.
    CProxyServices* services = GetRoot();
    // An empty label names nothing: a new list or group holds one until its
    // label arrives, and must not be taken for the target.
    const bool searchable = !m_label.empty();
    bool groupSelected = false;
    switch (m_function)
    {
    case kFunctionCueList:
        m_boundStackList = nullptr;
        m_boundGroup = nullptr;
        m_boundCueList = searchable ? FindCueListNode(services, m_label) : nullptr;
        break;
    case kFunctionGroup:
    {
        m_boundStackList = nullptr;
        m_boundCueList = nullptr;
        CPrxGroupManager* groups = services ? services->GetGroupManager() : nullptr;
        m_boundGroup = searchable && groups ? groups->FindGroup(m_label) : nullptr;
        groupSelected = m_boundGroup && m_boundGroup->GetSelection();
        break;
    }
    case kFunctionStackList:
        m_boundCueList = nullptr;
        m_boundGroup = nullptr;
        m_boundStackList = searchable ? FindStackListNode(services, m_label) : nullptr;
        break;
    case kFunctionNone:
        m_boundStackList = nullptr;
        m_boundCueList = nullptr;
        m_boundGroup = nullptr;
        break;
    default:
        break;
    }
    SetColour(GetPlaybackStateColour(m_function, m_state, groupSelected));
    Take(m_hasTarget, m_boundStackList || m_boundCueList || m_boundGroup, kCodeHasTarget);
}

// Notifies kCodeColour only when the colour actually changes.
void CPrxPlayback::SetColour(const CRgba& colour)
{
    if (colour == m_colour)
    {
        return;
    }
    m_colour = colour;
    Notify(kCodeColour);
}

// A null node is never bound, even while all three bindings are null.
bool CPrxPlayback::IsBoundTo(const CPrxNode* node) const
{
    return node && (node == m_boundCueList || node == m_boundStackList || node == m_boundGroup);
}

// Releases of nodes this playback is not bound to are ignored; a match clears its pointer and
// rebinds, which also refreshes colour and has-target.
void CPrxPlayback::OnTargetReleased(const CPrxNode* node)
{
    if (!IsBoundTo(node))
    {
        return;
    }
    if (node == m_boundCueList)
    {
        m_boundCueList = nullptr;
    }
    if (node == m_boundStackList)
    {
        m_boundStackList = nullptr;
    }
    if (node == m_boundGroup)
    {
        m_boundGroup = nullptr;
    }
    // The proxy going is already out of its manager's list: another one of
    // the same label, if any, is found.
    BindTarget();
}

// ---------------------------------------------------------------------------
// Senders

void CPrxPlayback::SendValue(TCmdCommand command, const CValue& value)
{
    // One macro without an undo entry; levels and button presses go through here.
    CMacro macro = MakeMacro(command);
    macro.SetValue(value);
    CMacroList list;
    list.Add(macro);
    Send(list);
}

// The undo macro carries the mirrored old value, so undoing restores what the mirror held when the
// change was sent.
void CPrxPlayback::SendSetting(TCmdCommand command, const CValue& value, const CValue& old)
{
    CMacro forward = MakeMacro(command);
    forward.SetValue(value);
    CMacro back = MakeMacro(command);
    back.SetValue(old);
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

// Exact float comparison: a level equal to the mirror is not sent, any other difference is.
void CPrxPlayback::SetLevelPri(float level)
{
    if (level != m_levelPri)
    {
        SendValue(TCmdCommand::ccSetLevelPri, CValue(level));
    }
}

void CPrxPlayback::SetLevelSec(float level)
{
    if (level != m_levelSec)
    {
        SendValue(TCmdCommand::ccSetLevelSec, CValue(level));
    }
}

void CPrxPlayback::SetLevelTer(float level)
{
    if (level != m_levelTer)
    {
        SendValue(TCmdCommand::ccSetLevelTer, CValue(level));
    }
}

// Buttons are sent on every call, repeats included, with no comparison to the mirror.
void CPrxPlayback::SetButtonPri(bool pressed)
{
    SendValue(TCmdCommand::ccSetButtonPri, CValue(pressed));
}

void CPrxPlayback::SetButtonSec(bool pressed)
{
    SendValue(TCmdCommand::ccSetButtonSec, CValue(pressed));
}

void CPrxPlayback::SetButtonTer(bool pressed)
{
    SendValue(TCmdCommand::SetButtonTer, CValue(pressed));
}

void CPrxPlayback::SetButtonQua(bool pressed)
{
    SendValue(TCmdCommand::ccSetButtonQua, CValue(pressed));
}

// Example: with the mirror false, true is sent forward with false as its undo; passing false sends
// nothing.
void CPrxPlayback::SetFaderStart(bool on)
{
    if (on != m_faderStart)
    {
        SendSetting(kSetFaderStart, CValue(on), CValue(m_faderStart));
    }
}

void CPrxPlayback::SetBackground(bool on)
{
    if (on != m_background)
    {
        SendSetting(kSetBackground, CValue(on), CValue(m_background));
    }
}

void CPrxPlayback::SetBundle(uint32_t bundle)
{
    if (bundle != m_bundle)
    {
        SendSetting(kSetBundle, CValue(bundle), CValue(m_bundle));
    }
}

// Forward, the function goes before the label; the undo restores the old function, then the old
// label, then the three mirrored levels. Example: on cue list "A" at level 0.5, assigning group
// "B" sends function group and label "B", with an undo of function cue list, label "A" and each
// level back to its mirrored value.
void CPrxPlayback::SendAssignment(uint32_t function, const std::string& label)
{
    CMacro setFunction = MakeMacro(TCmdCommand::SetFunction);
    setFunction.SetValue(CValue(function));
    CMacro setLabel = MakeMacro(TCmdCommand::SetLabel);
    setLabel.SetValue(CValue(label));
    CMacro oldFunction = MakeMacro(TCmdCommand::SetFunction);
    oldFunction.SetValue(CValue(m_function));
    CMacro oldLabel = MakeMacro(TCmdCommand::SetLabel);
    oldLabel.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(setFunction);
    list.Add(setLabel);
    list.AddUndo(oldFunction);
    list.AddUndo(oldLabel);
    AppendLevelRestore(list);
    Send(list);
}

// Only the function goes forward, but the undo also restores the old label, since a new function
// clears the label on the engine, and then the levels.
void CPrxPlayback::SetFunction(uint32_t function)
{
    CMacro forward = MakeMacro(TCmdCommand::SetFunction);
    forward.SetValue(CValue(function));
    CMacro oldFunction = MakeMacro(TCmdCommand::SetFunction);
    oldFunction.SetValue(CValue(m_function));
    CMacro oldLabel = MakeMacro(TCmdCommand::SetLabel);
    oldLabel.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(oldFunction);
    list.AddUndo(oldLabel);
    AppendLevelRestore(list);
    Send(list);
}

// The undo restores the old label and then the three mirrored levels.
void CPrxPlayback::SetLabel(const std::string& label)
{
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::SetLabel);
    back.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    AppendLevelRestore(list);
    Send(list);
}

// The undo restores function, label, bundle, fader start and background, but not the levels.
void CPrxPlayback::ClearTarget()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::Clear));
    AppendRestore(list);
    Send(list);
}

// A null list sends nothing; the engine is given the list's label, so the binding is made by
// label, not by the proxy.
void CPrxPlayback::AssignCueList(const CPrxCueList* list)
{
    if (list)
    {
        SendAssignment(kFunctionCueList, list->GetLabel());
    }
}

void CPrxPlayback::AssignStackList(const CPrxStackList* list)
{
    if (list)
    {
        SendAssignment(kFunctionStackList, list->GetLabel());
    }
}

void CPrxPlayback::AssignGroup(const CPrxGroup* group)
{
    if (group)
    {
        SendAssignment(kFunctionGroup, group->GetLabel());
    }
}

// Each macro goes to the undo side only; the forward side is left to the caller.
void CPrxPlayback::AppendRestore(CMacroList& list) const
{
    // The function first: a new function clears the label on the engine.
    CMacro function = MakeMacro(TCmdCommand::SetFunction);
    function.SetValue(CValue(m_function));
    list.AddUndo(function);
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    CMacro bundle = MakeMacro(kSetBundle);
    bundle.SetValue(CValue(m_bundle));
    list.AddUndo(bundle);
    CMacro faderStart = MakeMacro(kSetFaderStart);
    faderStart.SetValue(CValue(m_faderStart));
    list.AddUndo(faderStart);
    CMacro background = MakeMacro(kSetBackground);
    background.SetValue(CValue(m_background));
    list.AddUndo(background);
}

// Three undo macros in primary, secondary, tertiary order, each with the mirrored level.
void CPrxPlayback::AppendLevelRestore(CMacroList& list) const
{
    const std::pair<TCmdCommand, float> levels[] = {{TCmdCommand::ccSetLevelPri, m_levelPri},
                                                    {TCmdCommand::ccSetLevelSec, m_levelSec},
                                                    {TCmdCommand::ccSetLevelTer, m_levelTer}};
    for (const auto& level : levels)
    {
        CMacro macro = MakeMacro(level.first);
        macro.SetValue(CValue(level.second));
        list.AddUndo(macro);
    }
}

// The order (function, label, fader start, background, bundle, state) has to match the engine's
// digest for the comparison in HandleMacro to hold; buttons, levels, index and count stay out.
CDigest CPrxPlayback::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddInt(static_cast<int32_t>(m_function));
    builder.AddString(m_label);
    builder.AddInt(m_faderStart ? 1 : 0);
    builder.AddInt(m_background ? 1 : 0);
    builder.AddUnsigned(m_bundle);
    builder.AddPlayState(m_state);
    return builder.GetDigest();
}
