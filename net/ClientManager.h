#pragma once

#include "engine/Macro.h"

class CEngine;

// Registry of the remote clients that talk to the UDP server.
class CClientManager
{
public:
    CClientManager();
    ~CClientManager();
    CClientManager(const CClientManager&) = delete;
    CClientManager& operator=(const CClientManager&) = delete;
    void Bind(CEngine* engine);
    void Tick(float seconds);

private:
    CEngine* m_engine = nullptr;
};
