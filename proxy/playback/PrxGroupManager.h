#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxGroup;

// The mirror of the engine's group manager (class 40): the fixture groups in
// the operator's order, the grand master (intensity) and blackout (shutter).
// Its digest is the engine's: shutter, intensity, then the groups' digests.
// The senders never touch the mirror; the engine's answers do.
class CPrxGroupManager : public CPrxNode
{
public:
    // The attribute kinds the master and blackout are addressed by.
    static constexpr int32_t kAttributeIntensity = 3;
    static constexpr int32_t kAttributeShutter = 5;
    static constexpr int kCodeIntensity = 503;
    static constexpr int kCodeShutter = 505;

    explicit CPrxGroupManager(CProxy* root);

    uint32_t GetCountGroup() const;
    // Null when the index is not below the count.
    CPrxGroup* GetGroup(uint32_t index) const;
    int IndexOfGroup(const CPrxGroup* group) const;
    // The first group whose label equals the text, ignoring ASCII letter
    // case; null when none does.
    CPrxGroup* FindGroup(const std::string& label) const;
    bool GetShutter() const { return m_shutter; }
    float GetIntensity() const { return m_intensity; }

    // Groups by fixture model or by fixture class; not undoable (the engine
    // decides what it makes), so they clear the history.
    void AutoCreateModel();
    void AutoCreateClass();
    void ClearGroups();
    // Clamped to 0..1; sent only when it differs from the mirror.
    void SetIntensity(float level);
    // The state of the blackout button; every press toggles blackout.
    void SetShutterButton(bool pressed);
    void RemoveGroups(const std::vector<CPrxGroup*>& groups);
    void MoveGroup(CPrxGroup* group, int delta);
    // One group at the end; an empty label lets the engine choose one.
    void AddGroup(const std::string& label);

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void RequestAttribute(int32_t kind);
    // The engine unassigns the playbacks of a group it deletes: the undo of
    // a removal assigns them again once their groups are back.
    void AppendPlaybackRestore(CMacroList& list, const std::vector<CPrxGroup*>& groups) const;

    CPrxChildList<CPrxGroup>& m_groups;
    bool m_shutter = false;
    float m_intensity = 1.0f;
};
