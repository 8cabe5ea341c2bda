#pragma once

#include "engine/EnginePart.h"

class CEngine;

// Owner of every cue list, the three global lists included.
class CCueListManager : public CEnginePart
{
public:
    explicit CCueListManager(CEngine* engine);
    ~CCueListManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void ResetTickFlags(bool flag);

private:
    CEngine* m_engine = nullptr;
};
