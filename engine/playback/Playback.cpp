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

void CPlayback::SetLevel(float, bool) {}

void CPlayback::SetSpeed(float, bool) {}

void CPlayback::SetAttack(float, bool) {}

void CPlayback::SetFlash(bool, bool) {}

void CPlayback::SetButtonGo(bool, bool) {}

void CPlayback::SetButtonBack(bool, bool) {}

void CPlayback::SetButtonRelease(bool, bool) {}

void CPlayback::Go() {}

void CPlayback::GoBack() {}

void CPlayback::Pause() {}

void CPlayback::Release() {}
