#pragma once

#include "engine/core/Observer.h"
#include "proxy/core/PrxNode.h"
#include "util/BasePlaybackManager.h"

#include <cstdint>
#include <set>
#include <vector>

class CPrxPlayback;

// The mirror of the engine's playback manager (class 59): 64 fader, 64
// button and 3 global playbacks that live as long as it does, and the
// current fader and button banks. Its digest is the engine's: both banks,
// then the faders' and the buttons' digests (not the globals').
//
// It keeps its playbacks bound: it follows the group, cue-list and
// stack-list mirrors (their lists, and each target's label and selection)
// and resolves again the playbacks a change concerns; a target proxy that
// goes is forgotten at once by the playbacks that held it.
//
// When a full refresh has completed (its own answers and every playback's
// refresh) it notifies 0.
class CPrxPlaybackManager : public CPrxNode, public CBasePlaybackManager, public CObserver
{
public:
    static constexpr uint32_t kCountFader = 64;
    static constexpr uint32_t kCountButton = 64;
    static constexpr uint32_t kCountGlobal = 3;
    static constexpr uint32_t kBankModulo = 64;
    static constexpr int kCodeBankFader = 298;
    static constexpr int kCodeBankButton = 299;

    explicit CPrxPlaybackManager(CProxy* root);
    ~CPrxPlaybackManager() override;

    // Kind 0 faders, 1 buttons, 2 globals; null past the end or for another
    // kind.
    CPrxPlayback* GetPlayback(int kind, uint32_t position) const;
    // -1 when absent or for another kind.
    int IndexOfPlayback(int kind, const CPrxPlayback* playback) const;
    // 64, 64, 3; kind 3 also counts the globals; 0 for any other kind.
    uint32_t GetCountPlayback(int kind) const;

    // Exchanges the targets of two fader (or button) playbacks; the same
    // swap undoes it.
    void SwapPlaybacks(bool buttons, CPrxPlayback* first, CPrxPlayback* second);
    // One batch clearing each playback given; the undo gives each back.
    void ClearPlaybacks(const std::vector<CPrxPlayback*>& playbacks);
    void ClearAll(bool buttons);
    // The source's target on its place in every bank.
    void MakeBankSafe(const CPrxPlayback* source);
    // Kind 0 the fader banks, 1 the button banks; the engine steps and the
    // answer changes the mirror.
    void BankUp(int kind);
    void BankDown(int kind);
    // Every fader and button resolves its target again.
    void BindTargets();
    // Whether a fader, or else a button, has the bundle.
    bool HasBundle(uint32_t bundle) const;

    // A playback's refresh (full, or its digest check) is complete.
    void OnPlaybackRefreshed(CPrxPlayback* playback);

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void Update(CSubject* subject, int code) override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxChildList<CPrxPlayback>* ListOfKind(int kind) const;
    void SendBankStep(TCmdCommand command, int kind);
    void AskDigests();
    void FinishRound();
    // Follows the targets' mirrors: their managers and every target.
    void ObserveTargets();
    void OnTargetChanged(CSubject* target);

    // Declared globals first: children go in the reverse order, so the
    // faders are destroyed first, then the buttons, then the globals.
    CPrxChildList<CPrxPlayback>& m_globals;
    CPrxChildList<CPrxPlayback>& m_buttons;
    CPrxChildList<CPrxPlayback>& m_faders;
    int m_cleanerHook = 0;

    // The full refresh in progress: its own answers still awaited, and the
    // playbacks whose refresh it waits for.
    bool m_refreshing = false;
    std::set<int32_t> m_awaited;
    std::set<const CPrxPlayback*> m_waiting;
};
