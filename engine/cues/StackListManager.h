#pragma once

#include "engine/core/EnginePart.h"
#include "engine/cues/Stack.h"

#include <cstdint>
#include <string>
#include <vector>

class CCueList;
class CCueListManager;
class CEngineServices;
class CStackList;
class CValue;
class TiXmlElement;

// Owner of the stack lists of the show, and of the stack buffer: one stack
// of no stack list that the programmer's stack mode fills with cue lists,
// fires, or stores into a stack list.
class CStackListManager : public CEnginePart
{
public:
    CStackListManager(CEngineServices* engine, CCueListManager* cueLists);
    ~CStackListManager() override;
    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    // Engine set-up and teardown: the cue-list manager is taken from the
    // engine, and at teardown the lists go and the link is forgotten.
    void Bind();
    void Unbind();
    void BindCueListManager();
    void Shutdown();
    // The engine tick clears every list's once-per-tick guard.
    void ResetTickFlags(bool flag);
    void Tick(bool advanced);

    // The stack lists, in the order the interface shows.
    uint32_t GetCountStackList() const { return static_cast<uint32_t>(m_stackLists.size()); }
    // The stack list at the index, or none.
    virtual CStackList* GetStackList(int index) const;
    int IndexOfStackList(const CStackList* list) const;
    // The first list whose label equals the text without regard to case.
    CStackList* FindByLabel(const std::string& label) const;
    // A label no list but the excepted one has, compared without regard to
    // case: the wanted one, else its copies; without one, "StackList" and
    // the first free two-digit number.
    std::string MakeUniqueLabel(const std::string& wanted, const CStackList* except) const;
    // A position from 0 to below the count inserts before the list there;
    // -1, or one at or past the count, appends.
    CStackList* AddStackList(const std::string& label, int position, bool silent);
    bool RemoveStackList(CStackList* list);
    void RemoveStackListByLabel(const std::string& label);
    void MoveStackList(CStackList* list, int distance);
    void ClearStackLists();
    void Clear();

    // A cue list is going: every stack, the stack buffer included, drops the
    // items that start it.
    virtual void RemoveCueList(CCueList* list);
    void OnCueListDeleted(const CCueList* list);
    // A cue list took a new label: every item that starts it, the stack
    // buffer's included, now reads and writes the new one.
    void OnCueListRenamed(const CCueList* list);
    // Whether a list other than the asking one is running with the cue list
    // in its current stack.
    bool IsCueListInUse(const CCueList* cueList, const CStackList* asking) const;

    // The stack buffer.
    CStackItem* AddToStackBuffer(CCueList* cueList);
    // Starts the cue lists gathered in the stack buffer together and empties it.
    virtual void FireStackBuffer();
    bool IsStackBufferEmpty() const { return m_stackBuffer.GetCountItem() == 0; }
    // Stores the buffer as a new last stack of the list (a new list when
    // none is given) and empties it; the list that took it.
    CStackList* StoreStackBuffer(CStackList* list);
    const CStack& GetStackBuffer() const { return m_stackBuffer; }

    // The places of a move request: a finite Float truncated toward zero;
    // false for anything else.
    static bool DistanceFromValue(const CValue& value, int& distance);

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const;
    void SetModified(bool modified);

private:
    void Notify(uint32_t code);
    void HandleOwnMacro(const CMacro& macro);

    std::vector<CStackList*> m_stackLists;
    CEngineServices* m_engine = nullptr;
    CCueListManager* m_cueLists = nullptr;
    bool m_modified = false;
    CStack m_stackBuffer;
};
