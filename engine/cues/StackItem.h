#pragma once

#include "engine/core/EnginePart.h"

#include <cstdint>
#include <string>

class CCueList;
class CCueListManager;
class CStack;
class TiXmlElement;

// One cue list of a stack: the list to start, the cue to start it at and
// the level to give it. The item names its cue list by label, which is what
// the show file keeps; the resolved list is only borrowed from the cue-list
// manager, which tells the stacks before a list goes.
class CStackItem : public CEnginePart
{
public:
    // Takes level and cue from the cue list as it stands: a paused list is
    // started again where it stands, any other from its next cue.
    CStackItem(CStack* stack, CCueListManager* cueLists, CCueList* cueList);
    ~CStackItem() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    // The resolved list's own label, so a renamed list is written under its
    // new name; the stored label while the item is unresolved.
    std::string GetLabel() const;
    // Looks the text up again; a text that names no cue list leaves the item
    // unresolved.
    void SetLabel(const std::string& label, bool silent);
    // Finds the cue list by the stored label when there is none yet, and
    // takes over the list's own spelling.
    void Resolve(bool silent);
    // The cue list's label changed: the item's label is the list's, so the
    // item announces it (and its digest covers it).
    void OnCueListRenamed();
    CCueList* GetCueList() const { return m_cueList; }
    // The cue the list is started at; -1 for its next cue.
    int32_t GetCue() const { return m_cue; }
    // Below -1 is refused.
    void SetCue(int32_t cue, bool silent);
    float GetLevel() const { return m_level; }
    // Not clamped here: the cue list clamps what it is given. A number that
    // is not finite is refused.
    void SetLevel(float level, bool silent);

    // Starts the cue list: a jump to the item's cue, else a go.
    void Start();
    // Gives the cue list its level: the item's level times the stack list's
    // (the item's alone during flash), or full level when the stack belongs
    // to no running stack list.
    void ApplyLevel();
    // Releases the cue list unless another running stack list holds it in
    // its current stack.
    void Release();

    CStack* GetStack() const { return m_stack; }
    int GetIndex() const;
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // The item element keeps the cue-list label as its text.
    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlElement* element);

private:
    void Notify(uint32_t code);
    void HandleOwnMacro(const CMacro& macro);

    bool m_modified = true;
    CCueListManager* m_cueLists = nullptr;
    CStack* m_stack = nullptr;
    CCueList* m_cueList = nullptr;
    std::string m_label;
    int32_t m_cue = -1;
    float m_level = 1.0f;
};
