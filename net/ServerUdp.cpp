#include "net/ServerUdp.h"

#include "engine/core/EngineServices.h"

CServerUdp::CServerUdp()
{
}

CServerUdp::~CServerUdp() = default;

void CServerUdp::Bind(CEngineServices* engine)
{
}

void CServerUdp::SetRunning(bool run)
{
}
