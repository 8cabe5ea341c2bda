#pragma once

#include "engine/core/EnginePart.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>

class CClientMessage;
class CCueList;
class CCueListManager;
class CGroup;
class CGroupManager;
class CPlaybackManager;
class CStackList;
class CStackListManager;
class TiXmlElement;
class TiXmlNode;

// A fader, button or global playback driving a cue list, stack list or
// group. The label is the only link to the target that the show file keeps;
// the target is found again by it whenever it is missing.
class CPlayback : public CEnginePart
{
public:
    // The group, cue-list and stack-list managers are the manager's.
    CPlayback(CPlaybackManager* manager, int32_t kind, TCmdClass classId);
    CPlayback(CPlaybackManager* manager, CGroupManager* groups, CCueListManager* cueLists,
              CStackListManager* stackLists, int32_t kind, TCmdClass classId);
    // A bound cue list or stack list drops the playback as its holder.
    ~CPlayback() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    int32_t GetKind() const { return m_kind; }
    // The index among the playbacks of the same kind, -1 when the manager
    // does not list it.
    virtual int32_t GetIndex() const;

    // Binding.
    virtual std::string GetLabel() const;
    // The kind of target (PlaybackFunction).
    virtual uint32_t GetFunction() const;
    CGroup* GetGroup() const { return m_group; }
    CCueList* GetCueList() const { return m_cueList; }
    CStackList* GetStackList() const { return m_stackList; }
    // Stores the function (values past the last one read as none), which
    // unbinds and clears the label.
    void SetFunction(uint32_t function);
    // A changed label unbinds first; either way the target is looked up.
    void SetLabel(const std::string& label);
    // Takes over the target's own spelling of the label; no rebinding.
    void UpdateLabel(const std::string& label, bool silent = false);
    // Looks the label up while nothing is bound; a bound target is kept.
    void BindTarget(bool silent = false);
    // The target's state colour, grey while unbound.
    void UpdateColour(bool silent = false);

    // Levels.
    virtual float GetLevel() const;
    virtual float GetSpeed() const;
    virtual float GetAttack() const;
    float GetParameter3() const { return m_parameter3; }
    // Level, speed and attack, each clamped to 0..1; unless silent the
    // change is notified.
    virtual void SetLevel(float level, bool silent);
    virtual void SetSpeed(float speed, bool silent);
    virtual void SetAttack(float attack, bool silent);
    // Hands the level, speed and attack to the bound target as they are.
    void PushToTarget();

    // Buttons.
    bool GetFlash() const { return m_flash; }
    virtual bool IsFlashOn() const;
    bool GetButtonGo() const { return m_go; }
    bool GetButtonBack() const { return m_back; }
    bool GetButtonRelease() const { return m_release; }
    // The flash, back and release buttons, pressed or released.
    virtual void SetFlash(bool pressed, bool silent);
    // The go button. Fader and button playbacks go when a press shorter than
    // the hold time is let go (unless the programmer takes the press) and
    // release their target when it is held that long; global playbacks go
    // on the press and release on the let-go.
    virtual void SetButtonGo(bool pressed, bool silent);
    virtual void SetButtonBack(bool pressed, bool silent);
    virtual void SetButtonRelease(bool pressed, bool silent);

    // Flags and bundle.
    bool GetFaderStart() const { return m_faderStart; }
    void SetFaderStart(bool on);
    bool GetBackground() const { return m_background; }
    void SetBackground(bool on);
    uint32_t GetBundle() const { return m_bundle; }
    void SetBundle(uint32_t bundle);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // The mirror of the target.
    uint32_t GetState() const { return m_state; }
    void SetState(uint32_t state);
    uint32_t GetCount() const { return m_count; }
    void SetCount(uint32_t count);
    int32_t GetCurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(int32_t index);
    // The state colour shown for the playback.
    virtual CRgba GetColour() const;
    void SetColour(const CRgba& colour, bool silent);
    virtual bool IsTargetActive() const;
    virtual bool IsTargetIdle() const;

    // Start, step back, pause and release the bound target; without one
    // they do nothing.
    virtual void Go();
    virtual void GoBack();
    virtual void Pause();
    virtual void Release();
    // Go, but only while the target is stopped.
    void StartIfStopped();
    // One engine tick: runs the go button's hold and advances the target.
    void Advance(float seconds, bool breakFlag);

    // What the manager passes on of the target's changes and deletion.
    void OnCueListChanged(CCueList* list, uint32_t code);
    void OnStackListChanged(CStackList* list, uint32_t code);
    void OnGroupChanged(CGroup* group, uint32_t code);
    void OnCueListDeleted(CCueList* list);
    void OnStackListDeleted(CStackList* list);
    void OnGroupDeleted(CGroup* group);

    // The beat feed of a bound cue list.
    void OnBeat(float eighthSeconds, uint32_t step);
    void RestartChase();
    void SetBeatPeriod(float eighthSeconds);

    // Publishes a change to the interface and to the remote clients.
    using CEnginePart::Notify;
    void Notify(uint32_t code);
    // Asks the interface to read the whole playback again.
    void NotifyRefresh();
    void Broadcast(const CClientMessage& message);
    // A remote record addressed to this playback.
    void HandleClientMessage(const CClientMessage& message);
    // The state code and status word that remote clients show.
    uint32_t GetRemoteState() const;
    uint32_t GetRemoteStatus() const;

    // The playback element of the show file.
    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlNode* node);

    // Whether a tick or a beat has anything to do here: a bound cue or
    // stack list, or a Go held down. Without, Advance, OnBeat, RestartChase
    // and SetBeatPeriod do nothing.
    bool HasRun() const;

private:
    // Tells the manager whenever what HasRun reads changes.
    void OnRunChanged();
    void HandleCommand(const CMacro& macro, CMacroList& answers);
    void Unbind();
    void PushLevel();
    // Level, speed and attack from a message or file, where a value that is
    // not a number leaves the stored one.
    static bool IsUsable(float value);

    bool m_modified = true;
    CPlaybackManager* m_manager = nullptr;
    CGroupManager* m_groupManager = nullptr;
    CStackListManager* m_stackListManager = nullptr;
    CCueListManager* m_cueListManager = nullptr;
    int32_t m_kind = 0;
    uint32_t m_function;
    CGroup* m_group = nullptr;
    CCueList* m_cueList = nullptr;
    CStackList* m_stackList = nullptr;
    std::string m_label;
    bool m_flash = false;
    bool m_go = false;
    bool m_back = false;
    bool m_release = false;
    bool m_faderStart = false;
    bool m_background = false;
    float m_goHoldTimer = 0.0f;
    float m_level = 0.0f;
    float m_speed = 0.5f;
    float m_attack = 0.5f;
    float m_parameter3 = 0.5f;
    CRgba m_colour{128, 128, 128, 255};
    uint32_t m_state;
    int32_t m_currentIndex = 0;
    uint32_t m_count = 0;
    uint32_t m_bundle = 0;
};
