#pragma once

#include "engine/EnginePart.h"

class CCueList;
class CCueListManager;
class CStackList;
class CEngine;

// Owner of the stack lists.
class CStackListManager : public CEnginePart
{
public:
    CStackListManager(CEngine* engine, CCueListManager* cueLists);
    ~CStackListManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void ResetTickFlags(bool flag);
    // The stack list at the index, or none.
    virtual CStackList* GetStackList(int index) const;
    // Every stack drops its items that start the cue list.
    virtual void RemoveCueList(CCueList* list);

private:
    CEngine* m_engine = nullptr;
};
