#pragma once

#include "engine/core/EnginePart.h"
#include "util/BasePlaybackManager.h"

#include <cstdint>
#include <memory>
#include <vector>

class CClientMessage;
class CClientMessageSink;
class CCueList;
class CCueListManager;
class CEngineServices;
class CGroup;
class CGroupManager;
class COptions;
class CPlayback;
class CProgrammer;
class CStackList;
class CStackListManager;
class TiXmlElement;

// Owner of the fader, button and global playbacks.
class CPlaybackManager : public CEnginePart, public CBasePlaybackManager
{
public:
    CPlaybackManager(CEngineServices* engine, CGroupManager* groups, CCueListManager* cueLists,
                     CStackListManager* stackLists, COptions* options, CProgrammer* programmer);
    ~CPlaybackManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance(float seconds, bool breakFlag);
    void StartFlagged();

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void Clear();

    // The playback of the kind (0 fader, 1 button, 2 global) and index, or none.
    virtual CPlayback* GetPlayback(int32_t kind, int32_t index) const;
    // Faders and buttons by position from the first playback of the current
    // bank of their kind, (position + bank * 8) modulo 64; globals by
    // position; none for another kind.
    virtual CPlayback* GetPlaybackInBank(int32_t kind, int32_t position) const;
    // The fader (0) or button (1) bank, kept modulo 64; a change is notified.
    virtual void SetBank(int32_t kind, int32_t bank);
    // One bank on or back, wrapping within the first eight.
    virtual void NextBank(int32_t kind);
    virtual void PreviousBank(int32_t kind);
    // The position of the playback in the list of its kind; -1 when absent.
    int IndexOfPlayback(int32_t kind, const CPlayback* playback) const;
    // Offers a playback's go or back press to the programmer's modes; true
    // when one of them took it and the playback must not act on it.
    bool ProgrammerConsumesButton(CPlayback* playback);
    // Every playback looks its target up again by its label.
    virtual void BindTargets();
    // Group playbacks of the group, or without a group, look it up again;
    // all group playbacks when none is given.
    virtual void RebindGroup(CGroup* group);
    virtual void RefreshGroup(CGroup* group);
    virtual void OnGroupChanged(CGroup* group, uint32_t code);
    virtual void ForgetGroup(CGroup* group);
    virtual void RefreshCueList(CCueList* list);
    virtual void OnCueListChanged(CCueList* list, uint32_t code);
    virtual void ForgetCueList(CCueList* list);
    virtual void OnStackListChanged(CStackList* list, uint32_t code);
    virtual void ForgetStackList(CStackList* list);
    virtual void SetBeatPeriod(float eighthSeconds);
    virtual void OnBeatStep(float eighthSeconds, int32_t step);
    virtual void OnBeatMarkedStep();
    // Releases every playback that is not a background playback.
    virtual void ReleaseAll();

    // Remote records of the client registry, on the engine thread.
    virtual void HandleClientMessage(const CClientMessage& message);
    // Sends a record to the remote clients when their registry is known.
    void Broadcast(const CClientMessage& message);
    void SetClientMessageSink(CClientMessageSink* sink) { m_clients = sink; }

private:
    const std::vector<std::unique_ptr<CPlayback>>* ListOfKind(int32_t kind) const;

    std::vector<std::unique_ptr<CPlayback>> m_faders;
    std::vector<std::unique_ptr<CPlayback>> m_buttons;
    bool m_modified = false;
    CEngineServices* m_engine = nullptr;
    CProgrammer* m_programmer = nullptr;
    CClientMessageSink* m_clients = nullptr;
};
