#include "engine/playback/PlaybackManager.h"

#include "engine/core/ClientMessage.h"
#include "engine/core/ClientMessageSink.h"
#include "engine/core/EngineServices.h"

namespace
{
const int32_t kPlaybacksPerKind = 64;
// The banks the bank buttons step through.
const int32_t kBanks = 8;
// Change codes of the two banks.
const uint32_t kNotifyFaderBank = 298;
const uint32_t kNotifyButtonBank = 299;
} // namespace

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

CPlayback* CPlaybackManager::GetPlaybackInBank(int32_t kind, int32_t position) const
{
    if (kind == 2)
    {
        return GetPlayback(kind, position);
    }
    if ((kind != 0 && kind != 1) || position < 0)
    {
        return nullptr;
    }
    return GetPlayback(kind, (position + GetBank(kind) * GetBankSize()) % kPlaybacksPerKind);
}

void CPlaybackManager::SetBank(int32_t kind, int32_t bank)
{
    if (kind != 0 && kind != 1)
    {
        return;
    }
    bank %= kPlaybacksPerKind;
    if (bank < 0)
    {
        bank += kPlaybacksPerKind;
    }
    int32_t& current = kind == 0 ? m_faderBank : m_buttonBank;
    if (bank == current)
    {
        return;
    }
    current = bank;
    NotifyCode(kind == 0 ? kNotifyFaderBank : kNotifyButtonBank);
}

void CPlaybackManager::NextBank(int32_t kind)
{
    SetBank(kind, (GetBank(kind) + 1) % kBanks);
}

void CPlaybackManager::PreviousBank(int32_t kind)
{
    SetBank(kind, (GetBank(kind) + kBanks - 1) % kBanks);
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
