/*
 * Declares the show-file manager, an engine part built with the engine and with the managers whose
 * state a show holds. Besides message handling it offers Bind and Unbind, plus Load and
 * SaveIfModified for the show file.
 */
#pragma once

#include "engine/EnginePart.h"

class CCueListManager;
class CEngine;
class CFileBrowser;
class CFixtureManager;
class CGroupManager;
class COptions;
class CPlaybackManager;
class CProgrammer;
class CStackListManager;

// Loads and saves the show file.
class CFileManager : public CEnginePart
{
public:
    CFileManager(CEngine* engine, CFixtureManager* patch, CGroupManager* groups, CStackListManager* stackLists, CCueListManager* cueLists, CPlaybackManager* playbacks, COptions* options, CFileBrowser* fileBrowser, CProgrammer* programmer);
    ~CFileManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Load();
    void SaveIfModified();

private:
    CEngine* m_engine = nullptr;
};
