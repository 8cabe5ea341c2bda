#include "proxy/ProxyTavrik.h"

#include "engine/Engine.h"
#include "proxy/PrxBeatSynthesiser.h"

CProxyTavrik::CProxyTavrik(CEngine* engine) : m_engine(engine)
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
        if (macro.GetClassId() == TCmdClass::Engine)
        {
            HandleMacro(macro);
        }
        else if (macro.GetClassId() == TCmdClass::BeatSynthesiser && m_beatSynthesiser)
        {
            m_beatSynthesiser->HandleMacro(macro);
        }
    }
}

void CProxyTavrik::Send(const CMacroList& list)
{
    if (!m_engine || list.GetCount() == 0)
    {
        return;
    }
    m_engine->Submit(list);
    ++m_sent;
}

void CProxyTavrik::RequestAll()
{
    // A local change notice of everything makes the proxy ask for its state.
    CMacro notice(TCmdClass::BeatSynthesiser, TCmdCommand::Notify);
    notice.SetValue(CValue(uint32_t(0)));
    if (m_beatSynthesiser)
    {
        m_beatSynthesiser->HandleMacro(notice);
    }
}

void CProxyTavrik::Tick(float) {}

void CProxyTavrik::HandleMacro(const CMacro&) {}
