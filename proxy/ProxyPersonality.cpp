#include "proxy/ProxyPersonality.h"

#include "proxy/core/PrxOptions.h"

CProxyPersonality::CProxyPersonality(CEngine* engine) : CProxy(engine)
{
    // Personality, colour and gobo manager mirrors: built here first, in
    // that order, once the library branch exists.
    m_options = new CPrxOptions(this);
}

CProxyPersonality::~CProxyPersonality()
{
    delete m_options;
    m_options = nullptr;
    // Then the personality, colour and gobo manager mirrors, in that order.
}
