#pragma once

#include "engine/core/Macro.h"

class CEngineServices;

// Registry of the remote clients that talk to the UDP server.
class CClientManager
{
public:
    CClientManager();
    ~CClientManager();
    CClientManager(const CClientManager&) = delete;
    CClientManager& operator=(const CClientManager&) = delete;
    void Bind(CEngineServices* engine);
    void Tick(float seconds);

private:
    CEngineServices* m_engine = nullptr;
};
