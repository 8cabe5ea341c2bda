#include "proxy/ProxyPersonality.h"

#include "proxy/PrxOptions.h"

CProxyPersonality::CProxyPersonality(CEngine* engine) : CProxy(engine), m_options(new CPrxOptions(this)) {}

CProxyPersonality::~CProxyPersonality()
{
    delete m_options;
    m_options = nullptr;
}
