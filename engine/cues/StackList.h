#pragma once

#include "engine/core/CueVocabulary.h"
#include "engine/core/EnginePart.h"

#include <cstdint>
#include <string>
#include <vector>

class CCueList;
class CCueListManager;
class CEngineServices;
class CStack;
class CStackListManager;
class TiXmlElement;

// Stacks played one after another: each go starts the next stack, which
// fires once its delay has run out; a Follow stack starts by itself when the
// one before it has fired. The list has no tick of its own: the playbacks
// that hold it advance it, at most once per engine tick.
class CStackList : public CEnginePart
{
public:
    CStackList(CEngineServices* engine, CStackListManager* manager, CCueListManager* cueLists = nullptr,
               const std::string& label = std::string());
    // Tells the engine on the way out, so no playback keeps the list.
    ~CStackList() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    // Identity.
    const std::string& GetLabel() const { return m_label; }
    // Takes the label as given; the callers that need it unique make it so.
    void SetLabel(const std::string& label);
    int GetIndex() const;
    CStackListManager* GetManager() const { return m_manager; }

    // Stacks. A position from 0 to below the count inserts before the stack
    // there; -1, or one at or past the count, appends.
    uint32_t GetCountStack() const { return static_cast<uint32_t>(m_stacks.size()); }
    CStack* GetStack(int index) const;
    int IndexOfStack(const CStack* stack) const;
    CStack* AddStack(int position, bool silent);
    CStack* AddStackCopy(const CStack& source, bool silent);
    bool RemoveStack(CStack* stack);
    void MoveStack(CStack* stack, int distance);
    void ClearStacks();
    // Every stack drops its items that start the cue list, which is going.
    void RemoveCueList(const CCueList* cueList);

    // Run state.
    CueListState GetState() const { return m_state; }
    void SetState(CueListState state);
    void Pause();
    int GetCurrentStack() const { return m_currentStack; }
    void SetCurrentStack(int index);
    // The next stack; past the last stack of a list that does not loop, the
    // list is released.
    void Go();
    void GoBack();
    // Makes the stack current and the only one counting; it does not chain
    // into a Follow stack.
    void JumpTo(uint32_t index);
    // Stops the list: every stack is reset and every cue list of its items
    // released, unless another running stack list holds it in its current
    // stack.
    void Release();
    // One tick of the holding playbacks; once per engine tick however many
    // hold the list.
    void Advance(float seconds);
    void SetAdvanced(bool advanced) { m_advanced = advanced; }
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop);
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    // The time step of the list at a speed: real time at 0.5, standing
    // still at 0, ten times as fast at 1.
    static float ScaleStep(float seconds, float speed);

    // Level, flash and the playbacks that hold the list. The level counts
    // only while a fader holds it.
    float GetLevel() const;
    void SetLevel(float level);
    bool GetFlash() const { return m_flash; }
    void SetFlash(bool flash);
    void AddHolder(int kind);
    void RemoveHolder(int kind);
    void UpdateFaderHeld();
    bool IsHeldByFader() const { return m_heldByFader; }
    void ApplyLevels();

    // Services for the stacks.
    void ReleaseOthers(const CStack* stack);
    bool IsCueListHeldElsewhere(const CCueList* cueList) const;
    bool IsCueListInCurrentStack(const CCueList* cueList) const;
    uint32_t GetCountRunning() const { return static_cast<uint32_t>(m_running.size()); }

    bool IsModified() const;
    void SetModified(bool modified);

    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlElement* element);

private:
    void Notify(uint32_t code);
    void HandleOwnMacro(const CMacro& macro);

    CEngineServices* m_engine = nullptr;
    std::string m_label;
    bool m_modified = true;
    CStackListManager* m_manager = nullptr;
    CCueListManager* m_cueLists = nullptr;
    std::vector<CStack*> m_stacks;
    std::vector<CStack*> m_running;
    std::vector<int> m_holders;
    bool m_heldByFader = false;
    float m_level = 0.0f;
    float m_speed = 0.5f;
    CueListState m_state = clsStopped;
    int m_currentStack = -1;
    bool m_loop = true;
    bool m_followSuppressed = false;
    bool m_advanced = false;
    bool m_flash = false;
};
