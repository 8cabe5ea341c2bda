#include "proxy/ProxyTavrik.h"

#include "engine/core/NotifyCode.h"
#include "proxy/PrxBeatSynthesiser.h"
#include "proxy/PrxOptions.h"

CProxyTavrik::CProxyTavrik(CEngine* engine) : CProxyPersonality(engine)
{
    m_beatSynthesiser = new CPrxBeatSynthesiser(this);
}

CProxyTavrik::~CProxyTavrik()
{
    delete m_beatSynthesiser;
    m_beatSynthesiser = nullptr;
}

void CProxyTavrik::Dispatch(const CMacroList& list)
{
    ++m_received;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        const CMacro macro = list.GetMacro(i);
        switch (macro.GetClassId())
        {
        case TCmdClass::Options:
            if (GetOptions())
            {
                GetOptions()->HandleMacro(macro);
            }
            break;
        case TCmdClass::BeatSynthesiser:
            if (m_beatSynthesiser)
            {
                m_beatSynthesiser->HandleMacro(macro);
            }
            break;
        case TCmdClass::Engine:
            HandleMacro(macro);
            break;
        default:
            break;
        }
    }
}

void CProxyTavrik::RequestAll()
{
    // A local change notice of everything makes each proxy ask for its state.
    if (GetOptions())
    {
        CMacro notice(TCmdClass::Options, TCmdCommand::Notify);
        notice.SetValue(CValue(static_cast<uint32_t>(NOTIFY_UNKNOWN)));
        GetOptions()->HandleMacro(notice);
    }
    if (m_beatSynthesiser)
    {
        CMacro notice(TCmdClass::BeatSynthesiser, TCmdCommand::Notify);
        notice.SetValue(CValue(static_cast<uint32_t>(NOTIFY_UNKNOWN)));
        m_beatSynthesiser->HandleMacro(notice);
    }
}

void CProxyTavrik::Tick(float) {}

void CProxyTavrik::HandleMacro(const CMacro& macro)
{
    if (macro.GetCommand() == TCmdCommand::Clear)
    {
        ClearHistory();
    }
}
