#pragma once

#include "engine/EnginePart.h"

class CEngine;

// Owner of the fixture groups, the grand master and blackout.
class CGroupManager : public CEnginePart
{
public:
    explicit CGroupManager(CEngine* engine);
    ~CGroupManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance();

private:
    CEngine* m_engine = nullptr;
};
