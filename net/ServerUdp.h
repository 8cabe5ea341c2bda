#pragma once

#include "engine/core/Macro.h"

class CEngineServices;

// Answers identify requests and accepts remote commands over UDP.
class CServerUdp
{
public:
    CServerUdp();
    ~CServerUdp();
    CServerUdp(const CServerUdp&) = delete;
    CServerUdp& operator=(const CServerUdp&) = delete;
    void Bind(CEngineServices* engine);
    void SetRunning(bool run);

private:
    CEngineServices* m_engine = nullptr;
};
