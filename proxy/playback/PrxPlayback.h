#pragma once

#include "proxy/core/PrxNode.h"
#include "util/Rgba.h"

#include <cstdint>
#include <set>
#include <string>

class CPrxCueList;
class CPrxGroup;
class CPrxPlaybackManager;
class CPrxStackList;

// The mirror of one fader (class 61), button (62) or global (63) playback:
// its target (function and label), its three levels and four buttons, the
// target's state, count and current index, and its settings. It resolves
// the label to the cue-list, group or stack-list proxy of that name and
// derives the colour and the has-target flag that the playback widgets
// show. The digest is the engine's: function, label, fader start,
// background, bundle and state; the live fields outside it follow their
// notices, each asking for its one property.
//
// When every answer of a full refresh has arrived (or a digest check found
// nothing to fetch) the playback notifies 0, so a view can draw it whole.
class CPrxPlayback : public CPrxNode
{
public:
    enum TKind
    {
        kFader = 0,
        kButton = 1,
        kGlobal = 2,
    };
    // The target kinds of the function.
    static constexpr uint32_t kFunctionCueList = 0;
    static constexpr uint32_t kFunctionGroup = 1;
    static constexpr uint32_t kFunctionStackList = 2;
    static constexpr uint32_t kFunctionNone = 3;
    // Codes raised beside the named ones.
    static constexpr int kCodeColour = 517;
    static constexpr int kCodeHasTarget = 130;
    static constexpr int kCodeCurrentIndex = 42;

    CPrxPlayback(CPrxPlaybackManager* manager, int kind);

    int GetKind() const { return m_kind; }
    uint32_t GetFunction() const { return m_function; }
    std::string GetLabel() const { return m_label; }
    uint32_t GetState() const { return m_state; }
    float GetLevelPri() const { return m_levelPri; }
    float GetLevelSec() const { return m_levelSec; }
    float GetLevelTer() const { return m_levelTer; }
    bool GetButtonPri() const { return m_buttonPri; }
    bool GetButtonSec() const { return m_buttonSec; }
    bool GetButtonTer() const { return m_buttonTer; }
    bool GetButtonQua() const { return m_buttonQua; }
    bool GetFaderStart() const { return m_faderStart; }
    bool GetBackground() const { return m_background; }
    uint32_t GetBundle() const { return m_bundle; }
    uint32_t GetCurrentIndex() const { return m_currentIndex; }
    uint32_t GetCount() const { return m_count; }
    CRgba GetColour() const { return m_colour; }
    bool HasTarget() const { return m_hasTarget; }

    // Live controls: never undoable; levels only when they differ from the
    // mirror, buttons on every press and release.
    void SetLevelPri(float level);
    void SetLevelSec(float level);
    void SetLevelTer(float level);
    void SetButtonPri(bool pressed);
    void SetButtonSec(bool pressed);
    void SetButtonTer(bool pressed);
    void SetButtonQua(bool pressed);
    // Settings: undoable, sent only when they differ from the mirror.
    void SetFaderStart(bool on);
    void SetBackground(bool on);
    void SetBundle(uint32_t bundle);
    // Always sent; the undo restores function and label.
    void SetFunction(uint32_t function);
    void SetLabel(const std::string& label);
    // Unassigns the playback; the undo gives back the whole assignment.
    void ClearTarget();
    // Function and label of the target given; nothing for null.
    void AssignCueList(const CPrxCueList* list);
    void AssignGroup(const CPrxGroup* group);
    void AssignStackList(const CPrxStackList* list);
    // Appends to the batch's undo part what restores this playback's
    // function, label, bundle, fader start and background (everything a
    // clear takes).
    void AppendRestore(CMacroList& list) const;
    // Appends to the batch's undo part what gives back the three levels: a
    // playback bound to a list takes over the list's level, speed and
    // attack, which undoing the assignment would not give back.
    void AppendLevelRestore(CMacroList& list) const;

    // Resolves the label to the target of the function again, then the
    // colour and the has-target flag.
    void BindTarget();
    // Local: stores the colour and notifies 517 when it differs.
    void SetColour(const CRgba& colour);
    // The target proxy is being destroyed: forget it and resolve again.
    void OnTargetReleased(const CPrxNode* node);
    // Whether the target proxy is the bound one.
    bool IsBoundTo(const CPrxNode* node) const;

    // Until its first full refresh, a playback's live fields (levels,
    // buttons, index, count) are only defaults, which no digest covers: a
    // digest answer then fetches everything. The manager unprimes its
    // playbacks when the engine rebuilt them (a show was loaded).
    void Unprime() { m_primed = false; }
    bool IsPrimed() const { return m_primed; }
    // The manager asks this playback for its digest.
    void ExpectDigest();

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxPlaybackManager* GetManager() const;
    void SendValue(TCmdCommand command, const CValue& value);
    void SendSetting(TCmdCommand command, const CValue& value, const CValue& old);
    void SendAssignment(uint32_t function, const std::string& label);
    void Answered(TCmdCommand command);
    void FinishRefresh();

    int m_kind;
    // The resolved targets; cleared when their proxy goes (no getter: a
    // widget finds the target by the label and function itself).
    const CPrxNode* m_boundStackList = nullptr;
    const CPrxNode* m_boundCueList = nullptr;
    const CPrxGroup* m_boundGroup = nullptr;
    std::string m_label;
    uint32_t m_function = kFunctionNone;
    bool m_faderStart = false;
    bool m_background = false;
    bool m_buttonPri = false;
    bool m_buttonSec = false;
    bool m_buttonTer = false;
    bool m_buttonQua = false;
    bool m_hasTarget = false;
    float m_levelPri = 0.0f;
    float m_levelSec = 0.0f;
    float m_levelTer = 0.0f;
    CRgba m_colour{128, 128, 128, 255};
    uint32_t m_state = 4;
    uint32_t m_currentIndex = 0;
    uint32_t m_count = 0;
    uint32_t m_bundle = 0;

    // The refresh in progress: the answers still awaited.
    std::set<int32_t> m_awaited;
    bool m_refreshing = false;
    bool m_primed = false;
};
