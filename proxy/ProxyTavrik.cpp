#include "proxy/ProxyTavrik.h"

#include "engine/NotifyCode.h"
#include "proxy/PrxOptions.h"

CProxyTavrik::CProxyTavrik(CEngine* engine) : CProxyPersonality(engine) {}

CProxyTavrik::~CProxyTavrik() = default;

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
    if (GetOptions())
    {
        CMacro notice(TCmdClass::Options, TCmdCommand::Notify);
        notice.SetValue(CValue(static_cast<uint32_t>(NOTIFY_UNKNOWN)));
        GetOptions()->HandleMacro(notice);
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
