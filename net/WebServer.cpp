#include "net/WebServer.h"

#include "engine/core/EngineServices.h"

CWebServer::CWebServer(CEngineServices* engine, CPlaybackManager* playbacks, CFixtureManager* patch, COptions* options, CProgrammer* programmer)
{
    m_engine = engine;
}

CWebServer::~CWebServer() = default;

void CWebServer::Bind()
{
}

void CWebServer::Unbind()
{
}

void CWebServer::ProcessCommands()
{
}

void CWebServer::SetEnabled(bool) {}

void CWebServer::SetPort(uint32_t) {}
