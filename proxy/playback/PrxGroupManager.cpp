/*
 * Mirrors the engine's list of groups and two manager-wide attributes, intensity (a float) and
 * shutter (a bool). On NOTIFY_UNKNOWN it requests the count and both attributes, and on each
 * attribute's own code it requests that attribute alone. GetAttribute answers are told apart by
 * Index0 and stored through Take. The senders build lists of forward and undo macros. Removing or
 * clearing groups also appends each group's AppendRestore and a playback restore. Undo therefore
 * re-creates the groups, their labels and members, and the faders and buttons that pointed at
 * them. Lookups read the child list, whose entries are built as CPrxGroup with this manager as
 * their parent.
 */
#include "proxy/playback/PrxGroupManager.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/core/Proxy.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"

#include <algorithm>

namespace
{
const TCmdCommand kCommandShutterButton = static_cast<TCmdCommand>(457);

// Where a move of delta places really ends: the engine stops at either end
// of the list, so the undo must start from there, not from past the end.
int ClampedDelta(int index, int delta, size_t count)
{
    // For example, index 0 with delta -3 in a list of 5 gives target 0, so the result is 0 and the
    // move does nothing.
    if (index < 0 || count == 0)
    {
        return delta;
    }
    const int64_t last = static_cast<int64_t>(count) - 1;
    const int64_t target = std::max<int64_t>(0, std::min<int64_t>(last, static_cast<int64_t>(index) + delta));
    return static_cast<int>(target - index);
}
} // namespace

CPrxGroupManager::CPrxGroupManager(CProxy* root)
    : CPrxNode(root, TCmdClass::GroupManager),
      m_groups(AddChildList<CPrxGroup>(TCmdClass::Group, [this]() { return new CPrxGroup(this); })
                   .Routes({TCmdClass::GroupMember}))
{
}

const CPrxNoticeTable& CPrxGroupManager::GetNoticeTable() const
{
    // The request-all set and the two attribute codes carry a path level,
    // which OnNotice adds; the table keeps the rest.
    static const CPrxNoticeTable table({TCmdCommand::GetCount},
                                       {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
                                        CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                        CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

void CPrxGroupManager::RequestAttribute(int32_t kind)
{
    CMacro request = MakeMacro(TCmdCommand::GetAttribute);
    // The attribute kind travels in Index0, which TakeAnswer reads to tell the two answers apart.
    request.SetIndex0(kind);
    Request(request);
}

bool CPrxGroupManager::OnNotice(uint32_t code, const CMacro& notice)
{
    switch (code)
    {
    case NOTIFY_UNKNOWN:
        Request(TCmdCommand::GetCount);
        RequestAttribute(kAttributeShutter);
        RequestAttribute(kAttributeIntensity);
        // Returning true means this method has handled the code. Other codes return false and are
        // left unhandled here.
        return true;
    case kCodeIntensity:
        RequestAttribute(kAttributeIntensity);
        return true;
    case kCodeShutter:
        RequestAttribute(kAttributeShutter);
        return true;
    default:
        return false;
    }
}

void CPrxGroupManager::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() != TCmdCommand::GetAttribute)
    {
        // Only GetAttribute answers are taken here, and an Index0 that matches neither attribute
        // is dropped.
        return;
    }
    if (answer.GetIndex0() == kAttributeIntensity)
    {
        Take(m_intensity, answer.GetValue().GetFloat(), kCodeIntensity);
    }
    else if (answer.GetIndex0() == kAttributeShutter)
    {
        Take(m_shutter, answer.GetValue().GetBool(), kCodeShutter);
    }
}

uint32_t CPrxGroupManager::GetCountGroup() const
{
    return static_cast<uint32_t>(m_groups.GetCount());
}

CPrxGroup* CPrxGroupManager::GetGroup(uint32_t index) const
{
    return m_groups.Get(index);
}

int CPrxGroupManager::IndexOfGroup(const CPrxGroup* group) const
{
    return m_groups.IndexOf(group);
}

CPrxGroup* CPrxGroupManager::FindGroup(const std::string& label) const
{
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
    {
        CPrxGroup* group = m_groups.Get(i);
        if (IsSameNameIgnoringCase(group->GetLabel(), label))
        {
            return group;
        }
    }
    return nullptr;
}

void CPrxGroupManager::AppendPlaybackRestore(CMacroList& list, const std::vector<CPrxGroup*>& groups) const
{
    // Without a root or a playback manager, no playback restore is added, and undo brings the
    // groups back with no playbacks pointing at them.
    CPrxPlaybackManager* playbacks = GetRoot() ? GetRoot()->GetPlaybackManager() : nullptr;
    if (!playbacks)
    {
        return;
    }
    // Faders and buttons only: the globals never drive a group.
    for (int kind : {CPrxPlayback::kFader, CPrxPlayback::kButton})
    {
        for (uint32_t i = 0; i < playbacks->GetCountPlayback(kind); ++i)
        {
            const CPrxPlayback* playback = playbacks->GetPlayback(kind, i);
            // Only playbacks whose function is group are candidates.
            if (!playback || playback->GetFunction() != CPrxPlayback::kFunctionGroup)
            {
                continue;
            }
            // A playback is matched to a removed group by label, ignoring case.
            const bool held =
                std::any_of(groups.begin(), groups.end(),
                            [playback](const CPrxGroup* group)
                            { return IsSameNameIgnoringCase(group->GetLabel(), playback->GetLabel()); });
            if (!held)
            {
                continue;
            }
            // A fader drives its group only when its level changes, and the
            // group that comes back starts dark: its level goes to 0 while
            // the fader is still unbound (nothing is released or started),
            // and back once bound, as a show load hands a group its level.
            const bool drives = playback->GetKind() == CPrxPlayback::kFader && playback->GetLevelPri() > 0.0f;
            // For example, a fader at 0.6 gets undo entries for level 0, function, label and then
            // 0.6. A button, or a fader at 0, gets only function and label.
            if (drives)
            {
                CMacro dark = playback->MakeMacro(TCmdCommand::ccSetLevelPri);
                dark.SetValue(CValue(0.0f));
                list.AddUndo(dark);
            }
            CMacro function = playback->MakeMacro(TCmdCommand::SetFunction);
            function.SetValue(CValue(playback->GetFunction()));
            list.AddUndo(function);
            CMacro label = playback->MakeMacro(TCmdCommand::SetLabel);
            label.SetValue(CValue(playback->GetLabel()));
            list.AddUndo(label);
            if (drives)
            {
                CMacro level = playback->MakeMacro(TCmdCommand::ccSetLevelPri);
                level.SetValue(CValue(playback->GetLevelPri()));
                list.AddUndo(level);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Senders

void CPrxGroupManager::AutoCreateModel()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::ccAutoCreateModel));
    // The expectation list is empty, so the number of groups created is not predicted.
    SendStructural(list, {});
}

void CPrxGroupManager::AutoCreateClass()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::ccAutoCreateClass));
    SendStructural(list, {});
}

void CPrxGroupManager::ClearGroups()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::Clear));
    std::vector<CPrxGroup*> cleared;
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        // Each group's Add is followed at once by that group's own restore macros. The playback
        // restore comes after every group is back.
        add.SetIndex0(static_cast<int32_t>(i));
        list.AddUndo(add);
        m_groups.Get(i)->AppendRestore(list);
        cleared.push_back(m_groups.Get(i));
    }
    AppendPlaybackRestore(list, cleared);
    // The guard expects the count to fall by every group present.
    SendStructural(list, {ExpectCount(m_groups, -static_cast<int64_t>(m_groups.GetCount()))});
}

void CPrxGroupManager::SetIntensity(float level)
{
    // NaN fails both tests and goes to 0, as the engine would take it.
    if (!(level > 0.0f))
    {
        // For example, -0.2 becomes 0, and 1.5 becomes 1 in the branch below.
        level = 0.0f;
    }
    else if (level > 1.0f)
    {
        level = 1.0f;
    }
    // The check runs on the clamped value, so asking for 3 while the mirror holds 1 sends nothing.
    if (level == m_intensity)
    {
        return;
    }
    CMacro macro = MakeMacro(TCmdCommand::SetAttribute);
    macro.SetIndex0(kAttributeIntensity);
    macro.SetValue(CValue(level));
    CMacroList list;
    list.Add(macro);
    // This is sent without an undo part and without a count guard.
    Send(list);
}

void CPrxGroupManager::SetShutterButton(bool pressed)
{
    CMacro macro = MakeMacro(kCommandShutterButton);
    macro.SetValue(CValue(pressed));
    CMacroList list;
    list.Add(macro);
    // Every call sends, pressed or not, with no undo and no comparison against m_shutter.
    Send(list);
}

void CPrxGroupManager::RemoveGroups(const std::vector<CPrxGroup*>& groups)
{
    // Each group once, and only groups of this manager.
    std::vector<CPrxGroup*> removed;
    for (CPrxGroup* group : groups)
    {
        if (IndexOfGroup(group) >= 0 && std::find(removed.begin(), removed.end(), group) == removed.end())
        {
            removed.push_back(group);
        }
    }
    if (removed.empty())
    {
        return;
    }
    CMacroList list;
    for (CPrxGroup* group : removed)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        // Groups are removed by label, not by index.
        remove.SetValue(CValue(group->GetLabel()));
        list.Add(remove);
    }
    // The undo puts them back from the lowest index up, so that each lands
    // where it was whatever order they were picked in.
    std::sort(removed.begin(), removed.end(),
              [this](const CPrxGroup* a, const CPrxGroup* b) { return IndexOfGroup(a) < IndexOfGroup(b); });
    for (CPrxGroup* group : removed)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex0(group->GetIndex());
        add.SetValue(CValue(group->GetLabel()));
        list.AddUndo(add);
        group->AppendRestore(list);
    }
    // Playbacks are restored only after every removed group has been re-created.
    AppendPlaybackRestore(list, removed);
    SendStructural(list, {ExpectCount(m_groups, -static_cast<int64_t>(removed.size()))});
}

void CPrxGroupManager::MoveGroup(CPrxGroup* group, int delta)
{
    if (!group)
    {
        return;
    }
    const int index = group->GetIndex();
    delta = ClampedDelta(index, delta, m_groups.GetCount());
    CMacro forward = MakeMacro(TCmdCommand::Move);
    forward.SetIndex0(index);
    forward.SetValue(CValue(static_cast<float>(delta)));
    CMacro back = MakeMacro(TCmdCommand::Move);
    // For example, index 4 with delta -10 clamps to -4, and the undo moves index 0 by +4.
    back.SetIndex0(index + delta);
    back.SetValue(CValue(static_cast<float>(-delta)));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_groups, 0)});
}

void CPrxGroupManager::AddGroup(const std::string& label)
{
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetIndex0(-1);
    add.SetValue(CValue(label));
    // Past the groups still on their way, so that two additions within one
    // frame each undo their own group.
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(m_groups.GetPending().GetNextIndex()));
    CMacroList list;
    list.Add(add);
    list.AddUndo(remove);
    SendStructural(list, {ExpectCount(m_groups, 1)});
    // Recorded after the send, so the next AddGroup in the same frame takes the next index for its
    // undo.
    m_groups.GetPending().Record(1);
}

CDigest CPrxGroupManager::ComputeDigest()
{
    CDigestBuilder builder;
    // The shutter goes in as 1 or 0, then the intensity, then each group's digest in list order.
    builder.AddInt(m_shutter ? 1 : 0);
    builder.AddFloat(m_intensity);
    m_groups.AddDigests(builder);
    return builder.GetDigest();
}
