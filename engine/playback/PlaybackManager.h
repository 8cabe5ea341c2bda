#pragma once

#include "engine/core/EnginePart.h"
#include "util/BasePlaybackManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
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

// Owner of the 64 fader, 64 button and 3 global playbacks (fog, strobe,
// blinder): routes their messages, keeps the banks, ties bundles together,
// ticks them, stores faders and buttons in the show file and passes the
// engine's news about their targets on to them.
class CPlaybackManager : public CEnginePart, public CBasePlaybackManager
{
public:
    CPlaybackManager(CEngineServices* engine, CGroupManager* groups, CCueListManager* cueLists,
                     CStackListManager* stackLists, COptions* options, CProgrammer* programmer);
    ~CPlaybackManager() override;
    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void Bind();
    void Unbind();
    // Deletes every playback while their targets still exist.
    void Shutdown();
    void Advance(float seconds, bool breakFlag);
    // A playback's bound list or held Go changed (CPlayback::HasRun).
    void OnPlaybackRunChanged();
    // After the boot: starts the stopped targets of the background playbacks.
    void StartFlagged();
    void StartBackground();

    CGroupManager* GetGroupManager() const { return m_groupManager; }
    CCueListManager* GetCueListManager() const { return m_cueListManager; }
    CStackListManager* GetStackListManager() const { return m_stackListManager; }

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    // The own flag or that of any fader or button.
    bool IsModified() const;
    void SetModified(bool modified);
    // Before a show is loaded or made: faders and buttons lose their targets.
    void Clear();

    // The playback of the kind (0 fader, 1 button, 2 global) and index, or none.
    virtual CPlayback* GetPlayback(int32_t kind, int32_t index) const;
    // Faders and buttons by position from the first playback of the current
    // bank of their kind, (position + bank * 8) modulo 64; globals by
    // position; none for another kind.
    virtual CPlayback* GetPlaybackInBank(int32_t kind, int32_t position) const;
    // The number of playbacks of a kind.
    uint32_t GetCountPlayback(int32_t kind) const;
    // The fader (0) or button (1) bank, kept modulo 64; a change is notified.
    virtual void SetBank(int32_t kind, uint32_t bank);
    void ChangeBank(int32_t kind, uint32_t bank);
    // One bank on or back, wrapping within the first eight; while the
    // programmer's release mode is armed, the bank is released instead.
    virtual void NextBank(int32_t kind);
    virtual void PreviousBank(int32_t kind);
    void ReleaseBank(int32_t kind);
    // The position of the playback in the list of its kind; -1 when absent.
    int IndexOfPlayback(int32_t kind, const CPlayback* playback) const;
    // The first playback (faders, buttons, globals) bound to the list.
    CPlayback* FindByCueList(const CCueList* list) const;
    // Releases the other faders and buttons of a nonzero bundle.
    void ReleaseBundle(uint32_t bundle, const CPlayback* except);
    // Offers a playback's go or back press to the programmer's modes; true
    // when one of them took it and the playback must not act on it.
    bool ProgrammerConsumesButton(CPlayback* playback);
    // Exchanges the targets and bundles of two playbacks.
    void SwapPlaybacks(CPlayback* first, CPlayback* second);

    // Every playback looks its target up again by its label.
    virtual void BindTargets();
    void BindGlobals();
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
    // The beat feed; the period is already that of an eighth beat.
    virtual void SetBeatPeriod(float eighthSeconds);
    float GetBeatPeriod() const { return m_beatPeriod; }
    virtual void OnBeatStep(float eighthSeconds, int32_t step);
    virtual void OnBeatMarkedStep();
    // Releases every playback that is not a background playback.
    virtual void ReleaseAll();

    // Remote records of the client registry, on the engine thread.
    virtual void HandleClientMessage(const CClientMessage& message);
    // Sends a record to the remote clients when their registry is known.
    void Broadcast(const CClientMessage& message);
    void SetClientMessageSink(CClientMessageSink* sink) { m_clients = sink; }

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    typedef std::vector<std::unique_ptr<CPlayback>> PlaybackList;

    const PlaybackList* ListOfKind(int32_t kind) const;
    void TakeBanksFromOptions();
    CPlayback* MakePlayback(int32_t kind);
    void FillLists();
    void CreateGlobals();
    void DeleteList(PlaybackList& list);
    CPlayback* PlaybackInOrder(size_t ordinal) const;
    void FindRunning();
    // The action for each playback with something to run, faders and
    // buttons (and the globals when asked), in the lists' order.
    template <typename TAction>
    void ForEachRunning(bool globals, TAction action);
    void ReadSection(const TiXmlElement* element, int32_t kind);
    void HandleOwnMacro(const CMacro& macro, CMacroList& answers);

    PlaybackList m_faders;
    PlaybackList m_buttons;
    PlaybackList m_globals;
    CEngineServices* m_engine = nullptr;
    CGroupManager* m_groupManager = nullptr;
    CStackListManager* m_stackListManager = nullptr;
    CCueListManager* m_cueListManager = nullptr;
    COptions* m_options = nullptr;
    CProgrammer* m_programmer = nullptr;
    CClientMessageSink* m_clients = nullptr;
    bool m_modified = false;
    // An eighth of a beat, as the beat synthesiser hands it on: until its
    // tempo first changes, its starting 120 BPM (a whole beat would make the
    // lists bound before then step eight times too slowly).
    float m_beatPeriod = 0.0625f;
    // The playbacks whose HasRun held when last looked at, each with its
    // place in the order of the lists; looked at again after any change.
    std::vector<std::pair<CPlayback*, size_t>> m_running;
    bool m_runningStale = true;
    uint64_t m_runningGeneration = 0;
};
