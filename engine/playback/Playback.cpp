#include "engine/playback/Playback.h"

#include "engine/core/ClientMessage.h"
#include "engine/core/NotifyCode.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"

namespace
{
const int32_t kKindGlobal = 2;
const float kGoHoldSeconds = 1.0f;
// Forty 25 ms steps of a float do not sum to exactly one second.
const float kGoHoldTolerance = 1e-4f;
const int32_t kRecordPlayback = 41;
} // namespace

CPlayback::CPlayback(CPlaybackManager* manager, int32_t kind, TCmdClass classId)
    : CPlayback(manager, manager ? manager->GetGroupManager() : nullptr,
                manager ? manager->GetCueListManager() : nullptr,
                manager ? manager->GetStackListManager() : nullptr, kind, classId)
{
}

CPlayback::CPlayback(CPlaybackManager* manager, CGroupManager* groups, CCueListManager* cueLists,
                     CStackListManager* stackLists, int32_t kind, TCmdClass classId)
    : CEnginePart(manager, classId), m_manager(manager), m_groupManager(groups),
      m_stackListManager(stackLists), m_cueListManager(cueLists), m_kind(kind), m_function(pfNone), m_state(4)
{
}

CPlayback::~CPlayback() {}

CDigest CPlayback::ComputeDigest()
{
    return CEnginePart::ComputeDigest();
}

void CPlayback::SetFunction(uint32_t function)
{
    m_function = function > pfNone ? static_cast<uint32_t>(pfNone) : function;
}

void CPlayback::SetLabel(const std::string& label)
{
    m_label = label;
}

void CPlayback::UpdateLabel(const std::string& label, bool)
{
    m_label = label;
}

void CPlayback::BindTarget(bool) {}

void CPlayback::UpdateColour(bool) {}

void CPlayback::HandleMacro(const CMacro&) {}

int32_t CPlayback::GetIndex() const
{
    return m_manager ? m_manager->IndexOfPlayback(m_kind, this) : -1;
}

float CPlayback::GetLevel() const
{
    return 0.0f;
}

float CPlayback::GetSpeed() const
{
    return 0.0f;
}

float CPlayback::GetAttack() const
{
    return 0.0f;
}

bool CPlayback::IsFlashOn() const
{
    return false;
}

bool CPlayback::IsTargetActive() const
{
    return false;
}

bool CPlayback::IsTargetIdle() const
{
    return false;
}

std::string CPlayback::GetLabel() const
{
    return m_label;
}

uint32_t CPlayback::GetFunction() const
{
    return m_function;
}

CRgba CPlayback::GetColour() const
{
    return m_colour;
}

void CPlayback::SetColour(const CRgba& colour, bool silent)
{
    m_colour = colour;
    if (!silent)
    {
        Notify(NOTIFY_COLOUR1);
    }
}

void CPlayback::SetButtonGo(bool pressed, bool silent)
{
    if (pressed == m_go)
    {
        return;
    }
    m_go = pressed;
    if (!silent)
    {
        Notify(NOTIFY_BUTTON_SEC);
    }
    if (m_kind == kKindGlobal)
    {
        if (pressed)
        {
            Go();
        }
        else
        {
            Release();
        }
        return;
    }
    if (pressed)
    {
        m_goHoldTimer = kGoHoldSeconds;
        return;
    }
    // A hold that ran out has released the target already.
    if (m_goHoldTimer > 0.0f && !(m_manager && m_manager->ProgrammerConsumesButton(this)))
    {
        Go();
    }
}

void CPlayback::Advance(float seconds, bool)
{
    if (m_go && m_goHoldTimer > 0.0f)
    {
        m_goHoldTimer -= seconds;
        if (m_goHoldTimer <= kGoHoldTolerance)
        {
            m_goHoldTimer = 0.0f;
            Release();
        }
    }
}

void CPlayback::Go() {}

void CPlayback::Release() {}

void CPlayback::Notify(uint32_t code)
{
    if (!m_manager)
    {
        return;
    }
    const int32_t index = GetIndex();
    if (index >= 0)
    {
        CMacro macro(GetClassId(), TCmdCommand::Notify);
        macro.SetIndex(0, index);
        macro.SetValue(CValue(code));
        CEnginePart::Notify(macro);
    }
    CClientMessage record(kRecordPlayback, 0);
    record.SetIndex1(index);
    record.SetValue(CValue(code));
    m_manager->Broadcast(record);
}

void CPlayback::SetLevel(float, bool) {}

void CPlayback::SetSpeed(float, bool) {}

void CPlayback::SetAttack(float, bool) {}

void CPlayback::SetFlash(bool, bool) {}

void CPlayback::SetButtonBack(bool, bool) {}

void CPlayback::SetButtonRelease(bool, bool) {}

void CPlayback::GoBack() {}

void CPlayback::Pause() {}
