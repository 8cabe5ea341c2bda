#pragma once

#include "engine/EnginePart.h"

class CCueListManager;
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

private:
    CEngine* m_engine = nullptr;
};
