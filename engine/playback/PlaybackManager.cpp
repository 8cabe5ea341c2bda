#include "engine/playback/PlaybackManager.h"

#include "engine/core/ClientMessage.h"
#include "engine/core/ClientMessageSink.h"
#include "engine/core/EngineServices.h"
#include "engine/playback/Playback.h"
#include "engine/playback/Programmer.h"

namespace
{
const int32_t kPlaybacksPerKind = 64;
const int32_t kKindFader = 0;
const int32_t kKindButton = 1;
// The banks the bank buttons step through.
const int32_t kBanks = 8;
// Change codes of the two banks.
const uint32_t kNotifyFaderBank = 298;
const uint32_t kNotifyButtonBank = 299;
} // namespace

CPlaybackManager::CPlaybackManager(CEngineServices* engine, CGroupManager* groups, CCueListManager* cueLists,
                                   CStackListManager* stackLists, COptions* options, CProgrammer* programmer)
    : CEnginePart(engine, TCmdClass::PlaybackManager)
{
    m_engine = engine;
    m_programmer = programmer;
    while (m_faders.size() < kPlaybacksPerKind)
    {
        m_faders.emplace_back(new CPlayback(this, kKindFader, TCmdClass::PlaybackFader));
    }
    while (m_buttons.size() < kPlaybacksPerKind)
    {
        m_buttons.emplace_back(new CPlayback(this, kKindButton, TCmdClass::PlaybackButton));
    }
}

CPlaybackManager::~CPlaybackManager()
{
    // Last to first, each out of its list before it goes.
    while (!m_buttons.empty())
    {
        std::unique_ptr<CPlayback> last = std::move(m_buttons.back());
        m_buttons.pop_back();
    }
    while (!m_faders.empty())
    {
        std::unique_ptr<CPlayback> last = std::move(m_faders.back());
        m_faders.pop_back();
    }
}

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
        m_programmer = m_engine->GetProgrammer();
    }
}

void CPlaybackManager::Unbind()
{
    m_clients = nullptr;
    m_programmer = nullptr;
}

void CPlaybackManager::Advance(float seconds, bool breakFlag)
{
    for (const std::unique_ptr<CPlayback>& fader : m_faders)
    {
        fader->Advance(seconds, breakFlag);
    }
    for (const std::unique_ptr<CPlayback>& button : m_buttons)
    {
        button->Advance(seconds, breakFlag);
    }
}

void CPlaybackManager::StartFlagged() {}

const std::vector<std::unique_ptr<CPlayback>>* CPlaybackManager::ListOfKind(int32_t kind) const
{
    switch (kind)
    {
    case kKindFader:
        return &m_faders;
    case kKindButton:
        return &m_buttons;
    default:
        return nullptr;
    }
}

CPlayback* CPlaybackManager::GetPlayback(int32_t kind, int32_t index) const
{
    const std::vector<std::unique_ptr<CPlayback>>* list = ListOfKind(kind);
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size())
    {
        return nullptr;
    }
    return (*list)[static_cast<size_t>(index)].get();
}

int CPlaybackManager::IndexOfPlayback(int32_t kind, const CPlayback* playback) const
{
    const std::vector<std::unique_ptr<CPlayback>>* list = ListOfKind(kind);
    if (!list || !playback)
    {
        return -1;
    }
    for (size_t i = 0; i < list->size(); ++i)
    {
        if ((*list)[i].get() == playback)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CPlaybackManager::ProgrammerConsumesButton(CPlayback* playback)
{
    return playback && m_programmer && m_programmer->ConsumePlaybackButton(playback);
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

void CPlaybackManager::SetBank(int32_t kind, uint32_t bank)
{
    ChangeBank(kind, bank);
}

void CPlaybackManager::ChangeBank(int32_t kind, uint32_t wanted)
{
    if (kind != 0 && kind != 1)
    {
        return;
    }
    const int32_t bank = static_cast<int32_t>(wanted % kPlaybacksPerKind);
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
    SetBank(kind, static_cast<uint32_t>((GetBank(kind) + 1) % kBanks));
}

void CPlaybackManager::PreviousBank(int32_t kind)
{
    SetBank(kind, static_cast<uint32_t>((GetBank(kind) + kBanks - 1) % kBanks));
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

CDigest CPlaybackManager::ComputeDigest()
{
    return CEnginePart::ComputeDigest();
}

void CPlaybackManager::Shutdown() {}

void CPlaybackManager::StartBackground() {}

uint32_t CPlaybackManager::GetCountPlayback(int32_t kind) const
{
    const PlaybackList* list = ListOfKind(kind);
    return list ? static_cast<uint32_t>(list->size()) : 0u;
}

bool CPlaybackManager::IsModified() const
{
    return m_modified;
}

void CPlaybackManager::SetModified(bool modified)
{
    m_modified = modified;
}

void CPlaybackManager::ReleaseBank(int32_t) {}

CPlayback* CPlaybackManager::FindByCueList(const CCueList* list) const
{
    for (const PlaybackList* playbacks : {&m_faders, &m_buttons, &m_globals})
    {
        for (size_t i = 0; list && i < playbacks->size(); ++i)
        {
            if ((*playbacks)[i]->GetCueList() == list)
            {
                return (*playbacks)[i].get();
            }
        }
    }
    return nullptr;
}

void CPlaybackManager::ReleaseBundle(uint32_t, const CPlayback*) {}

void CPlaybackManager::SwapPlaybacks(CPlayback*, CPlayback*) {}

void CPlaybackManager::BindGlobals() {}

void CPlaybackManager::Notify(uint32_t code)
{
    NotifyCode(code);
}
