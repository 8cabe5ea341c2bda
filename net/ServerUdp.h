#pragma once

#include "engine/Macro.h"

class CEngine;

// Answers identify requests and accepts remote commands over UDP.
class CServerUdp
{
public:
    CServerUdp();
    ~CServerUdp();
    CServerUdp(const CServerUdp&) = delete;
    CServerUdp& operator=(const CServerUdp&) = delete;
    void Bind(CEngine* engine);
    void SetRunning(bool run);

private:
    CEngine* m_engine = nullptr;
};
