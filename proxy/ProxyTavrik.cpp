#include "proxy/ProxyTavrik.h"

#include "engine/Engine.h"

CProxyTavrik::CProxyTavrik(CEngine* engine) : m_engine(engine) {}

CProxyTavrik::~CProxyTavrik() = default;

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

void CProxyTavrik::RequestAll() {}

void CProxyTavrik::Tick(float) {}

void CProxyTavrik::HandleMacro(const CMacro&) {}
