#pragma once

#include "engine/EnginePart.h"

class CCueListManager;
class CEngine;
class CGroupManager;
class COptions;
class CProgrammer;
class CStackListManager;

// Owner of the fader, button and global playbacks.
class CPlaybackManager : public CEnginePart
{
public:
    CPlaybackManager(CEngine* engine, CGroupManager* groups, CCueListManager* cueLists, CStackListManager* stackLists, COptions* options, CProgrammer* programmer);
    ~CPlaybackManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance(float seconds, bool breakFlag);
    void StartFlagged();

private:
    CEngine* m_engine = nullptr;
};
