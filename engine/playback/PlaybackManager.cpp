#include "engine/playback/PlaybackManager.h"

#include "engine/core/ClientMessage.h"
#include "engine/core/ClientMessageSink.h"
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
    if (m_engine)
    {
        m_clients = m_engine->GetClientMessageSink();
    }
}

void CPlaybackManager::Unbind()
{
    m_clients = nullptr;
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


void CPlaybackManager::HandleClientMessage(const CClientMessage& message)
{
    CClientMessage copy(message);
    switch (copy.GetClassId())
    {
    case 41:
    case 43:
        // The button playback at the first index answers; without one,
        // nothing happens.
        break;
    case 40:
        if (copy.GetAttribute() == 66)
        {
            ReleaseAll();
        }
        Broadcast(copy);
        break;
    default:
        break;
    }
}

void CPlaybackManager::Broadcast(const CClientMessage& message)
{
    if (m_clients)
    {
        m_clients->Broadcast(message);
    }
}
