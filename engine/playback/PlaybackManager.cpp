#include "engine/playback/PlaybackManager.h"

#include "engine/core/EngineServices.h"

CPlaybackManager::CPlaybackManager(CEngineServices* engine, CGroupManager* groups, CCueListManager* cueLists, CStackListManager* stackLists, COptions* options, CProgrammer* programmer) : CEnginePart(engine, TCmdClass::PlaybackManager)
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

CPlayback* CPlaybackManager::GetPlayback(int32_t, int32_t) const
{
    return nullptr;
}

void CPlaybackManager::RebindGroup(CGroup*) {}

void CPlaybackManager::RefreshGroup(CGroup*) {}

void CPlaybackManager::OnGroupChanged(CGroup*, uint32_t) {}

void CPlaybackManager::ForgetGroup(CGroup*) {}

void CPlaybackManager::RefreshCueList(CCueList*) {}

void CPlaybackManager::OnCueListChanged(CCueList*, uint32_t) {}

void CPlaybackManager::ForgetCueList(CCueList*) {}

void CPlaybackManager::OnStackListChanged(CStackList*, uint32_t) {}

void CPlaybackManager::ForgetStackList(CStackList*) {}

void CPlaybackManager::SetBeatPeriod(float) {}

void CPlaybackManager::ReleaseAll() {}

void CPlaybackManager::OnBeatStep(float, int32_t) {}

void CPlaybackManager::OnBeatMarkedStep() {}

void CPlaybackManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CPlaybackManager::ReadXml(const TiXmlElement*) {}

void CPlaybackManager::Clear() {}

void CPlaybackManager::BindTargets() {}
