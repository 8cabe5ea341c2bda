#include "net/ServerUdp.h"

#include "engine/Engine.h"

CServerUdp::CServerUdp()
{
}

CServerUdp::~CServerUdp() = default;

void CServerUdp::Bind(CEngine* engine)
{
}

void CServerUdp::SetRunning(bool run)
{
}
