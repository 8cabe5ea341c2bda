#include "engine/cues/StackList.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/cues/Stack.h"
#include "engine/cues/StackListManager.h"
#include "engine/cues/StackNumberText.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kSource = "StackList";
// Change codes of a list that have no name of their own.
const uint32_t kNotifyCurrent = 92;
const uint32_t kNotifyFlash = 151;
const uint32_t kNotifyLevel = 300;
const int kHolderFader = 0;
} // namespace

CStackList::CStackList(CEngineServices* engine, CStackListManager* manager, CCueListManager* cueLists,
                       const std::string& label)
    : CEnginePart(manager, TCmdClass::StackList), m_engine(engine), m_label(label), m_manager(manager),
      m_cueLists(cueLists)
{
}

CStackList::~CStackList()
{
    Notify(NOTIFY_RELEASE);
    m_running.clear();
    // Each stack is still listed while it announces its release, so its
    // notification carries its index.
    DeleteItems(m_stacks);
    // The playbacks let go now; with the stacks gone, a release that this
    // sets off finds no cue list to release.
    if (m_engine)
    {
        m_engine->OnStackListDeleted(this);
    }
}

void CStackList::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Identity

void CStackList::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    SetModified(true);
    Notify(NOTIFY_LABEL);
}

int CStackList::GetIndex() const
{
    return m_manager ? m_manager->IndexOfStackList(this) : -1;
}

// ---------------------------------------------------------------------------
// Stacks

CStack* CStackList::GetStack(int index) const
{
    return ItemAt(m_stacks, index);
}

int CStackList::IndexOfStack(const CStack* stack) const
{
    return IndexOfItem(m_stacks, stack);
}

CStack* CStackList::AddStack(int position, bool silent)
{
    CStack* stack = new CStack(this, m_cueLists);
    InsertItemAt(m_stacks, stack, position);
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    return stack;
}

CStack* CStackList::AddStackCopy(const CStack& source, bool silent)
{
    CStack* stack = AddStack(-1, silent);
    stack->CopyItems(source);
    return stack;
}

bool CStackList::RemoveStack(CStack* stack)
{
    const int index = IndexOfStack(stack);
    if (index < 0)
    {
        return false;
    }
    Release();
    // Found again: the release may have set off changes that reach back.
    const int now = IndexOfStack(stack);
    if (now < 0)
    {
        return false;
    }
    m_stacks.erase(m_stacks.begin() + now);
    delete stack;
    Notify(NOTIFY_LIST);
    SetModified(true);
    return true;
}

void CStackList::MoveStack(CStack* stack, int distance)
{
    if (MoveItemBy(m_stacks, stack, distance))
    {
        SetModified(true);
        Notify(NOTIFY_LIST);
    }
}

void CStackList::ClearStacks()
{
    if (m_stacks.empty())
    {
        return;
    }
    Release();
    m_running.clear();
    DeleteItems(m_stacks);
    Notify(NOTIFY_LIST);
    SetModified(true);
}

void CStackList::RemoveCueList(const CCueList* cueList)
{
    for (size_t i = 0; i < m_stacks.size(); ++i)
    {
        m_stacks[i]->RemoveCueList(cueList);
    }
}

// ---------------------------------------------------------------------------
// Run state

void CStackList::SetState(CueListState state)
{
    if (state == m_state)
    {
        return;
    }
    m_state = state;
    Notify(NOTIFY_STATE);
}

void CStackList::Pause()
{
    SetState(clsPaused);
}

void CStackList::SetCurrentStack(int index)
{
    if (index == m_currentStack)
    {
        return;
    }
    m_currentStack = index;
    ApplyLevels();
    Notify(kNotifyCurrent);
}

void CStackList::Go()
{
    if (m_state == clsStopped)
    {
        JumpTo(0);
    }
    else if (m_currentStack + 1 < static_cast<int>(m_stacks.size()))
    {
        JumpTo(static_cast<uint32_t>(m_currentStack + 1));
    }
    else if (m_loop)
    {
        JumpTo(0);
    }
    else
    {
        // Past the last stack of a list that does not loop: the operator
        // has seen the last stack and now ends the list.
        Release();
    }
    m_followSuppressed = false;
}

void CStackList::GoBack()
{
    if (m_currentStack > 0)
    {
        JumpTo(static_cast<uint32_t>(m_currentStack - 1));
    }
    else if (m_loop && !m_stacks.empty())
    {
        JumpTo(static_cast<uint32_t>(m_stacks.size() - 1));
    }
}

void CStackList::JumpTo(uint32_t index)
{
    if (index >= m_stacks.size())
    {
        return;
    }
    SetCurrentStack(static_cast<int>(index));
    // The stack is looked up again: setting the current stack pushes levels
    // to the cue lists, which may reach back.
    CStack* stack = GetStack(static_cast<int>(index));
    if (!stack)
    {
        return;
    }
    stack->SetPosition(CTimeValue());
    m_running.assign(1, stack);
    SetState(clsPlaying);
    m_followSuppressed = true;
}

void CStackList::Release()
{
    if (m_state == clsStopped)
    {
        return;
    }
    SetState(clsStopped);
    // Now that the list is stopped, the items push full level to their
    // cue lists.
    SetCurrentStack(-1);
    m_running.clear();
    for (size_t i = 0; i < m_stacks.size(); ++i)
    {
        CStack* stack = m_stacks[i];
        stack->Reset();
        stack->ReleaseItemsNotIn(nullptr);
    }
}

float CStackList::ScaleStep(float seconds, float speed)
{
    if (speed > 0.5f)
    {
        const float factor = (speed - 0.5f) * 2.0f;
        return seconds * (factor * 9.0f + 1.0f);
    }
    if (speed < 0.5f)
    {
        return seconds * 2.0f * speed;
    }
    return seconds;
}

void CStackList::Advance(float seconds)
{
    if (m_advanced)
    {
        return;
    }
    m_advanced = true;
    if (m_state != clsPlaying)
    {
        return;
    }
    const float step = ScaleStep(seconds, m_speed);
    // From the last counting stack to the first, over the entries that were
    // there when the walk began: a stack that a Follow chain appends starts
    // counting in the next tick.
    for (size_t i = m_running.size(); i-- > 0;)
    {
        // A stack that fires may release this list, which empties the
        // running list under the walk.
        if (i >= m_running.size())
        {
            continue;
        }
        CStack* stack = m_running[i];
        stack->Advance(step);
        // Not fired, or reset by a release while it fired.
        if (stack->GetState() != csFinished)
        {
            continue;
        }
        RemoveItem(m_running, stack, false);
        const int index = stack->GetIndex();
        const int count = static_cast<int>(m_stacks.size());
        CStack* next = nullptr;
        if (index >= 0 && index + 1 < count)
        {
            next = m_stacks[static_cast<size_t>(index + 1)];
        }
        else if (m_loop && count > 0)
        {
            next = m_stacks[0];
        }
        stack->Reset();
        if (next && std::find(m_running.begin(), m_running.end(), next) != m_running.end())
        {
            continue;
        }
        if (next && next->GetCondition() == ccondFollow && !m_followSuppressed)
        {
            m_running.push_back(next);
            SetCurrentStack((m_currentStack + 1) % count);
            continue;
        }
        // Nothing follows on, the end of a list that does not loop included:
        // the list waits with the fired stack current, so its cue lists show
        // until the next go.
        if (m_running.empty())
        {
            Pause();
            m_followSuppressed = false;
        }
    }
}

void CStackList::SetLoop(bool loop)
{
    if (loop == m_loop)
    {
        return;
    }
    m_loop = loop;
    Notify(NOTIFY_LOOP);
    SetModified(true);
}

void CStackList::SetSpeed(float speed)
{
    if (std::isnan(speed))
    {
        LogMessage(kSource, "A stack list ignored a speed that is not a number");
        return;
    }
    const float clamped = std::min(1.0f, std::max(0.0f, speed));
    if (clamped == m_speed)
    {
        return;
    }
    m_speed = clamped;
    Notify(NOTIFY_SPEED);
    SetModified(true);
}

// ---------------------------------------------------------------------------
// Level, flash, holders

float CStackList::GetLevel() const
{
    return m_heldByFader ? m_level : 1.0f;
}

void CStackList::SetLevel(float level)
{
    if (std::isnan(level))
    {
        LogMessage(kSource, "A stack list ignored a level that is not a number");
        return;
    }
    const float clamped = std::min(1.0f, std::max(0.0f, level));
    if (clamped == m_level)
    {
        return;
    }
    m_level = clamped;
    if (m_heldByFader)
    {
        ApplyLevels();
    }
    Notify(kNotifyLevel);
}

void CStackList::SetFlash(bool flash)
{
    if (flash == m_flash)
    {
        return;
    }
    m_flash = flash;
    if (m_heldByFader)
    {
        ApplyLevels();
    }
    Notify(kNotifyFlash);
}

void CStackList::AddHolder(int kind)
{
    m_holders.push_back(kind);
    UpdateFaderHeld();
}

void CStackList::RemoveHolder(int kind)
{
    const auto found = std::find(m_holders.begin(), m_holders.end(), kind);
    if (found == m_holders.end())
    {
        return;
    }
    m_holders.erase(found);
    UpdateFaderHeld();
    if (m_holders.empty())
    {
        Release();
    }
}

void CStackList::UpdateFaderHeld()
{
    m_heldByFader = std::find(m_holders.begin(), m_holders.end(), kHolderFader) != m_holders.end();
}

void CStackList::ApplyLevels()
{
    for (size_t i = 0; i < m_stacks.size(); ++i)
    {
        m_stacks[i]->ApplyLevels();
    }
}

// ---------------------------------------------------------------------------
// Services for the stacks

void CStackList::ReleaseOthers(const CStack* stack)
{
    for (size_t i = 0; i < m_stacks.size(); ++i)
    {
        m_stacks[i]->ReleaseItemsNotIn(stack);
    }
}

bool CStackList::IsCueListHeldElsewhere(const CCueList* cueList) const
{
    return m_manager && m_manager->IsCueListInUse(cueList, this);
}

bool CStackList::IsCueListInCurrentStack(const CCueList* cueList) const
{
    const CStack* current = GetStack(m_currentStack);
    return cueList && m_state != clsStopped && current && current->IndexOfCueList(cueList) != -1;
}

// ---------------------------------------------------------------------------
// Modified flag

bool CStackList::IsModified() const
{
    return m_modified || AnyModified(m_stacks);
}

void CStackList::SetModified(bool modified)
{
    if (IsModified() == modified)
    {
        return;
    }
    m_modified = modified;
    if (!modified)
    {
        ClearModified(m_stacks);
    }
    Notify(NOTIFY_MODIFIED);
}

// ---------------------------------------------------------------------------
// Messages and digest

void CStackList::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::StackList:
        HandleOwnMacro(macro);
        break;
    case TCmdClass::Stack:
    case TCmdClass::StackItem:
        if (CStack* stack = GetStack(macro.GetIndex1()))
        {
            stack->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CStackList::HandleOwnMacro(const CMacro& macro)
{
    CMacro answer(macro);
    answer.ClearValues();
    CMacroList answers;
    const CValue value = macro.GetValue();
    auto reply = [&](const CValue& result)
    {
        answer.SetValue(result);
        answers.Add(answer);
    };
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        reply(CValue(GetCountStack()));
        break;
    case TCmdCommand::Clear:
        ClearStacks();
        break;
    case TCmdCommand::GetLabel:
        reply(CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
    {
        // Playbacks find their list by label: the interface never gets to
        // give two lists one name.
        const std::string wanted = ToValidUtf8(value.GetString());
        SetLabel(m_manager ? m_manager->MakeUniqueLabel(wanted, this) : wanted);
        break;
    }
    case TCmdCommand::Add:
        AddStack(macro.GetIndex1(), false);
        break;
    case TCmdCommand::Remove:
        if (value.GetType() == vtUnsigned && value.GetUnsigned() < m_stacks.size())
        {
            RemoveStack(m_stacks[value.GetUnsigned()]);
        }
        break;
    case TCmdCommand::Move:
    {
        int distance = 0;
        if (CStackListManager::DistanceFromValue(value, distance))
        {
            MoveStack(GetStack(macro.GetIndex1()), distance);
        }
        break;
    }
    case TCmdCommand::GetState:
        reply(CValue(m_state));
        break;
    case TCmdCommand::GetSpeed:
        reply(CValue(m_speed));
        break;
    case TCmdCommand::SetSpeed:
        SetSpeed(value.GetFloat());
        break;
    case TCmdCommand::ccJump:
        JumpTo(value.GetUnsigned());
        break;
    case TCmdCommand::ccGetIndex:
        reply(CValue(static_cast<uint32_t>(m_currentStack)));
        break;
    case TCmdCommand::ccGetLoop:
        reply(CValue(m_loop));
        break;
    case TCmdCommand::ccSetLoop:
        SetLoop(value.GetBool());
        break;
    case TCmdCommand::ccDigest:
        reply(CValue(GetDigest()));
        break;
    default:
        break;
    }
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CStackList::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    builder.AddInt(m_currentStack);
    builder.AddInt(m_loop ? 1 : 0);
    builder.AddDigests(m_stacks);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CStackList::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("label", m_label);
    element->SetAttribute("loop", m_loop ? "true" : "false");
    element->SetAttribute("speed", FormatStackFloat(m_speed));
    for (const CStack* stack : m_stacks)
    {
        TiXmlElement* child = new TiXmlElement("stack");
        element->LinkEndChild(child);
        stack->WriteXml(child);
    }
}

void CStackList::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    if (const char* text = element->Attribute("label"))
    {
        if (m_label != text)
        {
            m_label = m_manager ? m_manager->MakeUniqueLabel(text, this) : std::string(text);
        }
    }
    if (const char* text = element->Attribute("loop"))
    {
        m_loop = std::string(text) == "true";
    }
    // Kept as read, beyond 0..1 too: the scaling takes any finite speed.
    ReadStackFloat(element, "speed", m_speed);
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
    {
        // Comments and stray text are no stacks: an empty stack would
        // appear for each and be saved with the show.
        if (const TiXmlElement* child = node->ToElement())
        {
            AddStack(-1, true)->ReadXml(child);
        }
    }
    Invalidate();
}
