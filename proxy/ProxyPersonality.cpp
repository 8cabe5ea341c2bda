/*
 * Builds and tears down the library branch of the proxy root. The personality and colour managers
 * get route ids so that their class ids reach them, while the gobo manager and options get none.
 * Teardown removes each routed manager's routes before destroying it through CPrxNode, and deletes
 * the options and gobo manager directly.
 */
#include "proxy/ProxyPersonality.h"

#include "proxy/core/PrxOptions.h"
#include "proxy/library/PrxColourManager.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/personality/PrxPersManager.h"

CProxyPersonality::CProxyPersonality(CEngine* engine) : CProxy(engine)
{
    m_persManager = new CPrxPersManager(this);
    SetRoutes(m_persManager, {3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                              18, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33});
    m_colourManager = new CPrxColourManager(this);
    SetRoutes(m_colourManager, {0, 1, 2});
    m_goboManager = new CPrxGoboManager(this);
    m_options = new CPrxOptions(this);
}

CProxyPersonality::~CProxyPersonality()
{
    delete m_options;
    m_options = nullptr;
    RemoveRoutes(m_persManager);
    CPrxNode::Destroy(m_persManager);
    m_persManager = nullptr;
    RemoveRoutes(m_colourManager);
    CPrxNode::Destroy(m_colourManager);
    m_colourManager = nullptr;
    delete m_goboManager;
    m_goboManager = nullptr;
}
