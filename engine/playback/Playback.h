#pragma once

#include "engine/core/EnginePart.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>

class CPlaybackManager;

// A fader, button or global playback driving a cue list, stack list or group.
class CPlayback : public CEnginePart
{
public:
    CPlayback(CPlaybackManager* manager, int32_t kind, TCmdClass classId);

    void HandleMacro(const CMacro& macro) override;
    int32_t GetKind() const { return m_kind; }
    // The index among the playbacks of the same kind, -1 when the manager
    // does not list it.
    virtual int32_t GetIndex() const;
    virtual float GetLevel() const;
    virtual float GetSpeed() const;
    virtual float GetAttack() const;
    virtual bool IsFlashOn() const;
    virtual bool IsTargetActive() const;
    virtual bool IsTargetIdle() const;
    // The label of the target, the key by which it is bound.
    virtual std::string GetLabel() const;
    // The kind of target (PlaybackFunction).
    virtual uint32_t GetFunction() const;
    // The state colour shown for the playback.
    virtual CRgba GetColour() const;
    void SetColour(const CRgba& colour, bool silent);

    // The go button. Fader and button playbacks go when a press shorter than
    // the hold time is let go (unless the programmer takes the press) and
    // release their target when it is held that long; global playbacks go
    // on the press and release on the let-go.
    virtual void SetButtonGo(bool pressed, bool silent);
    // One engine tick: runs the go button's hold.
    void Advance(float seconds, bool breakFlag);

    // Publishes a change to the interface and to the remote clients.
    using CEnginePart::Notify;
    void Notify(uint32_t code);

    // Level, speed and attack, each clamped to 0..1; unless silent the
    // change is notified.
    virtual void SetLevel(float level, bool silent);
    virtual void SetSpeed(float speed, bool silent);
    virtual void SetAttack(float attack, bool silent);
    // The flash, go, back and release buttons, pressed or released.
    virtual void SetFlash(bool pressed, bool silent);
    virtual void SetButtonBack(bool pressed, bool silent);
    virtual void SetButtonRelease(bool pressed, bool silent);
    // Start, step back, pause and release the bound target; without one
    // they do nothing.
    virtual void Go();
    virtual void GoBack();
    virtual void Pause();
    virtual void Release();

private:
    CPlaybackManager* m_manager = nullptr;
    int32_t m_kind = 0;
    uint32_t m_function;
    std::string m_label;
    bool m_go = false;
    float m_goHoldTimer = 0.0f;
    CRgba m_colour{128, 128, 128, 255};
};
