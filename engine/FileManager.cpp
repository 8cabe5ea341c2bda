/*
 * Implements the show-file manager as an engine part of its own class. Messages of that class get
 * a digest answer.
 */
#include "engine/FileManager.h"

#include "engine/Engine.h"

// Only the engine pointer is kept; none of the managers passed in are stored here.
CFileManager::CFileManager(CEngine* engine, CFixtureManager* patch, CGroupManager* groups, CStackListManager* stackLists, CCueListManager* cueLists, CPlaybackManager* playbacks, COptions* options, CFileBrowser* fileBrowser, CProgrammer* programmer) : CEnginePart(engine, TCmdClass::FileManager)
{
    m_engine = engine;
}

CFileManager::~CFileManager() = default;

void CFileManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CFileManager::Bind()
{
}

void CFileManager::Unbind()
{
}

void CFileManager::Load()
{
}

void CFileManager::SaveIfModified()
{
}
