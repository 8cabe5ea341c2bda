#include "engine/playback/Playback.h"

CPlayback::CPlayback(CEnginePart* manager, int32_t kind, TCmdClass classId)
    : CEnginePart(manager, classId), m_kind(kind)
{
}

void CPlayback::HandleMacro(const CMacro&) {}

int32_t CPlayback::GetIndex() const
{
    return 0;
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

CRgba CPlayback::GetColour() const
{
    return CRgba();
}
