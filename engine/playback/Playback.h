#pragma once

#include "engine/core/EnginePart.h"
#include "util/Rgba.h"

#include <cstdint>

// A fader, button or global playback driving a cue list, stack list or group.
class CPlayback : public CEnginePart
{
public:
    CPlayback(CEnginePart* manager, int32_t kind, TCmdClass classId);

    void HandleMacro(const CMacro& macro) override;
    int32_t GetKind() const { return m_kind; }
    // The index among the playbacks of the same kind, 0 to 63.
    virtual int32_t GetIndex() const;
    virtual float GetLevel() const;
    virtual float GetSpeed() const;
    virtual float GetAttack() const;
    virtual bool IsFlashOn() const;
    virtual bool IsTargetActive() const;
    virtual bool IsTargetIdle() const;
    virtual CRgba GetColour() const;

    // Level, speed and attack, each clamped to 0..1; unless silent the
    // change is notified.
    virtual void SetLevel(float level, bool silent);
    virtual void SetSpeed(float speed, bool silent);
    virtual void SetAttack(float attack, bool silent);
    // The flash, go, back and release buttons, pressed or released.
    virtual void SetFlash(bool pressed, bool silent);
    virtual void SetButtonGo(bool pressed, bool silent);
    virtual void SetButtonBack(bool pressed, bool silent);
    virtual void SetButtonRelease(bool pressed, bool silent);
    virtual void Go();
    virtual void GoBack();
    virtual void Pause();
    virtual void Release();

private:
    int32_t m_kind = 0;
};
