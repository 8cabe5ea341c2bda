/*
 * Answers digest requests addressed to the playback manager's own class and ignores every other
 * macro; writing the show section clears the modified mark.
 */
#include "engine/PlaybackManager.h"

#include "engine/Engine.h"

CPlaybackManager::CPlaybackManager(CEngine* engine, CGroupManager* groups, CCueListManager* cueLists, CStackListManager* stackLists, COptions* options, CProgrammer* programmer) : CEnginePart(engine, TCmdClass::PlaybackManager)
{
    m_engine = engine;
}

CPlaybackManager::~CPlaybackManager() = default;

void CPlaybackManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CPlaybackManager::Bind()
{
}

void CPlaybackManager::Unbind()
{
}

void CPlaybackManager::Advance(float seconds, bool breakFlag)
{
}

void CPlaybackManager::StartFlagged()
{
}

void CPlaybackManager::WriteXml(TiXmlElement*)
{
    // After a write, IsModified reports false until SetModified(true) is called.
    m_modified = false;
}

void CPlaybackManager::ReadXml(const TiXmlElement*) {}

void CPlaybackManager::Clear() {}

void CPlaybackManager::BindTargets() {}
