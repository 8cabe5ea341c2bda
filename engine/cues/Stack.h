#pragma once

#include "engine/core/CueVocabulary.h"
#include "engine/core/EnginePart.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CCueList;
class CCueListManager;
class CStackItem;
class CStackList;
class TiXmlElement;

// One step of a stack list: cue lists started together once the stack's
// delay has run out. A stack only starts its cue lists; the playbacks that
// hold them make them run. The stack-list manager's stack buffer is a stack
// of no stack list; it raises no notifications.
class CStack : public CEnginePart
{
public:
    CStack(CStackList* list, CCueListManager* cueLists);
    ~CStack() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label);
    CueCondition GetCondition() const { return m_condition; }
    void SetCondition(CueCondition condition);
    const CTimeValue& GetDelay() const { return m_delay; }
    // A negative delay is stored as zero.
    void SetDelay(const CTimeValue& delay);
    const CTimeValue& GetPosition() const { return m_position; }
    void SetPosition(const CTimeValue& position);
    CueState GetState() const { return m_state; }
    void SetState(CueState state);
    // Idle again, position zero; the position is announced in every case.
    void Reset();

    // One tick of a stack whose delay is counting, the step already scaled by
    // the list's speed: the stack fires once its position has reached its
    // delay, tested before the step is added.
    void Advance(float seconds);
    // Fires the stack: every item gives its cue list its level and starts it,
    // then the list releases the cue lists of its stacks that this one does
    // not hold.
    void Start();
    void ApplyLevels();
    // Releases the cue lists of the items that the other stack does not
    // reference; with none, of every item.
    void ReleaseItemsNotIn(const CStack* other);
    bool IsCueListHeldElsewhere(const CCueList* cueList) const;

    // Items.
    uint32_t GetCountItem() const { return static_cast<uint32_t>(m_items.size()); }
    CStackItem* GetItem(int index) const;
    int IndexOfItem(const CStackItem* item) const;
    // The first item that starts the cue list; with none, the first
    // unresolved item.
    int IndexOfCueList(const CCueList* cueList) const;
    CStackItem* FindItemByLabel(const std::string& label) const;
    // None when an item already starts the cue list.
    CStackItem* AddItem(CCueList* cueList, bool silent);
    // New items for the source's cue lists, taking level and cue from the
    // cue lists as they stand now.
    void CopyItems(const CStack& source);
    bool RemoveItem(CStackItem* item);
    void RemoveItemAt(int index);
    void RemoveItemByLabel(const std::string& label);
    // Drops every item that starts the cue list, which is going.
    void RemoveCueList(const CCueList* cueList);
    void ClearItems(bool silent);

    CStackList* GetStackList() const { return m_stackList; }
    int GetIndex() const;
    bool IsModified() const;
    void SetModified(bool modified);

    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlElement* element);

private:
    void Notify(uint32_t code);
    void HandleOwnMacro(const CMacro& macro);

    bool m_modified = true;
    CCueListManager* m_cueLists = nullptr;
    CStackList* m_stackList = nullptr;
    CTimeValue m_position;
    CTimeValue m_delay;
    std::vector<CStackItem*> m_items;
    CueState m_state = csIdle;
    CueCondition m_condition = ccondHalt;
    std::string m_label;
};
