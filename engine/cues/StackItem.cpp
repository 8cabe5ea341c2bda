/*
 * A stack item holds a cue list borrowed from the cue-list manager, the label that names it, the
 * cue to start at and a level. Its setters take a silent flag: silent changes only invalidate,
 * while the others also announce the change and mark the item and its stack modified. The owning
 * stack drives playback through ApplyLevel, Start and Release. Notifications carry the stack list,
 * stack and item indices, except in the stack buffer, where nothing is announced. Reading from the
 * show file stores the label, cue and level, then resolves the label to a cue list.
 */
#include "engine/cues/StackItem.h"

#include "engine/core/NotifyCode.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/Stack.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackNumberText.h"
#include "util/Log.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
const char* const kSource = "StackList";
// Change codes of an item that have no name of their own.
const uint32_t kNotifyCue = 92;
const uint32_t kNotifyLevel = 300;
// Sets the item's cue: an Unsigned index, 4294967295 for the list's next
// cue. The interface sends it to give a re-created or pasted item its cue.
constexpr TCmdCommand kCommandSetCue = static_cast<TCmdCommand>(375);
// The largest 32-bit value, which is mapped to the item's cue -1.
const uint32_t kNextCue = 4294967295u;
} // namespace

CStackItem::CStackItem(CStack* stack, CCueListManager* cueLists, CCueList* cueList)
    : CEnginePart(stack, TCmdClass::StackItem), m_cueLists(cueLists), m_stack(stack), m_cueList(cueList)
{
    if (m_cueList)
    {
        m_level = m_cueList->GetLevel();
        // Example: a list paused at cue 3 gives the item cue 3, which Start later jumps to. A list
        // in any other state leaves -1, and Start then calls Go.
        if (m_cueList->GetState() == clsPaused)
        {
            m_cue = m_cueList->GetCurrentCue();
        }
    }
    // When a list was given, this only copies that list's exact label into the item. When none was
    // given, it looks up the label, which is still empty.
    Resolve(true);
}

CStackItem::~CStackItem()
{
    Notify(NOTIFY_RELEASE);
}

void CStackItem::Notify(uint32_t code)
{
    // The stack buffer belongs to no stack list; nobody mirrors its items.
    CStackList* list = m_stack ? m_stack->GetStackList() : nullptr;
    if (!list)
    {
        Invalidate();
        return;
    }
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(list->GetIndex());
    macro.SetIndex1(m_stack->GetIndex());
    // CStack::HandleMacro uses this third index to route item messages back to this item.
    macro.SetIndex2(GetIndex());
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Label and cue list

std::string CStackItem::GetLabel() const
{
    return m_cueList ? m_cueList->GetLabel() : m_label;
}

void CStackItem::SetLabel(const std::string& label, bool silent)
{
    // Comparison is against the effective label. SetLabel("intro") for a list labelled "Intro"
    // finds the same list again and keeps "Intro".
    if (label == GetLabel())
    {
        return;
    }
    // A text that names no list drops any previous list. The item becomes unresolved and keeps the
    // text as given.
    m_cueList = m_cueLists ? m_cueLists->FindByLabel(label) : nullptr;
    m_label = m_cueList ? m_cueList->GetLabel() : label;
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LABEL);
        SetModified(true);
    }
}

void CStackItem::Resolve(bool silent)
{
    if (!m_cueList)
    {
        m_cueList = m_cueLists ? m_cueLists->FindByLabel(m_label) : nullptr;
        if (!m_cueList)
        {
            return;
        }
    }
    // The list was found without regard to case; the item takes over its
    // spelling letter for letter.
    const std::string& own = m_cueList->GetLabel();
    if (own == m_label)
    {
        return;
    }
    m_label = own;
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LABEL);
        SetModified(true);
    }
}

void CStackItem::OnCueListRenamed()
{
    if (!m_cueList)
    {
        return;
    }
    m_label = m_cueList->GetLabel();
    Invalidate();
    Notify(NOTIFY_LABEL);
    SetModified(true);
}

void CStackItem::SetCue(int32_t cue, bool silent)
{
    // -1 means the list's next cue, so that value is allowed.
    if (cue < -1)
    {
        LogMessage(kSource, "A stack item ignored a cue below -1");
        return;
    }
    if (cue == m_cue)
    {
        return;
    }
    m_cue = cue;
    Invalidate();
    if (!silent)
    {
        Notify(kNotifyCue);
        SetModified(true);
    }
}

void CStackItem::SetLevel(float level, bool silent)
{
    if (!std::isfinite(level))
    {
        LogMessage(kSource, "A stack item ignored a level that is not a number");
        return;
    }
    if (level == m_level)
    {
        return;
    }
    m_level = level;
    Invalidate();
    if (!silent)
    {
        Notify(kNotifyLevel);
        SetModified(true);
    }
}

// ---------------------------------------------------------------------------
// Playing

void CStackItem::Start()
{
    if (!m_cueList)
    {
        return;
    }
    if (m_cue == -1)
    {
        m_cueList->Go();
    }
    else
    {
        m_cueList->JumpTo(static_cast<uint32_t>(m_cue));
    }
}

void CStackItem::ApplyLevel()
{
    if (!m_cueList)
    {
        return;
    }
    float level = 1.0f;
    CStackList* list = m_stack ? m_stack->GetStackList() : nullptr;
    if (list && list->GetState() != clsStopped)
    {
        // Example: item level 0.8 and stack-list level 0.5 give 0.4, or 0.8 during flash. A
        // stopped stack list, or the stack buffer, gives 1.0.
        level = list->GetFlash() ? m_level : m_level * list->GetLevel();
    }
    m_cueList->SetLevel(level);
}

void CStackItem::Release()
{
    // An item with no stack still releases its list, because there is nobody to ask whether the
    // list is held elsewhere.
    if (!m_cueList || (m_stack && m_stack->IsCueListHeldElsewhere(m_cueList)))
    {
        return;
    }
    m_cueList->Release();
}

// ---------------------------------------------------------------------------
// Identity and modified flag

int CStackItem::GetIndex() const
{
    return m_stack ? m_stack->IndexOfItem(this) : -1;
}

void CStackItem::SetModified(bool modified)
{
    // A false value only clears the item's own flag and announces nothing.
    // CStack::SetModified(false) clears items this way.
    if (modified == m_modified)
    {
        return;
    }
    // The stack is marked first, while it can still see the change.
    if (modified && m_stack)
    {
        // If the item were marked first, a clean stack would already report IsModified as true.
        // Its SetModified(true) would then return without setting its flag or announcing anything.
        m_stack->SetModified(true);
    }
    m_modified = modified;
}

// ---------------------------------------------------------------------------
// Messages and digest

void CStackItem::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::StackItem)
    {
        HandleOwnMacro(macro);
    }
}

void CStackItem::HandleOwnMacro(const CMacro& macro)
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
    case TCmdCommand::GetLabel:
        reply(CValue(GetLabel()));
        break;
    case TCmdCommand::SetLabel:
        SetLabel(ToValidUtf8(value.GetText()), false);
        break;
    case TCmdCommand::GetLevel:
        reply(CValue(m_level));
        break;
    case TCmdCommand::SetLevel:
        SetLevel(value.GetFloat(), false);
        break;
    case TCmdCommand::ccGetIndex:
        // The cue is sent as a Float, so the next cue comes back as -1.
        reply(CValue(static_cast<float>(m_cue)));
        break;
    case TCmdCommand::ccDigest:
        reply(CValue(GetDigest()));
        break;
    default:
        // Only the Unsigned form: a String or a Float names no cue.
        if (macro.GetCommand() == kCommandSetCue && value.GetType() == vtUnsigned)
        {
            const uint32_t cue = value.GetUnsigned();
            if (cue == kNextCue)
            {
                SetCue(-1, false);
            }
            else if (cue <= static_cast<uint32_t>(INT32_MAX))
            {
                SetCue(static_cast<int32_t>(cue), false);
            }
            else
            {
                LogMessage(kSource, "A stack item ignored the cue " + std::to_string(cue));
            }
        }
        break;
    }
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CStackItem::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(GetLabel());
    builder.AddInt(m_cue);
    builder.AddFloat(m_level);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CStackItem::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    // The label written is the effective one, so a renamed cue list is saved under its new name.
    element->LinkEndChild(new TiXmlText(GetLabel()));
    element->SetAttribute("cue", m_cue);
    element->SetAttribute("level", FormatStackFloat(m_level));
}

void CStackItem::ReadXml(const TiXmlElement* element)
{
    if (element)
    {
        // An element with no text keeps the label the item already had.
        if (const char* text = element->GetText())
        {
            m_label = text;
        }
        ReadStackInt(element, "cue", m_cue);
        ReadStackFloat(element, "level", m_level);
    }
    // Called by CStack::ReadXml just after AddItem with a null list, so Resolve looks up the label
    // just read. The lookup is silent, and a single notification follows it.
    Resolve(true);
    Invalidate();
    Notify(NOTIFY_UNKNOWN);
}
