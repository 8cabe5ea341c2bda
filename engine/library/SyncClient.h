#pragma once

#include "engine/core/Macro.h"

class CEngineServices;
class COptions;

// Downloads changed factory library files from the data server.
class CSyncClient
{
public:
    CSyncClient(CEngineServices* engine, COptions* options);
    ~CSyncClient();
    CSyncClient(const CSyncClient&) = delete;
    CSyncClient& operator=(const CSyncClient&) = delete;

    void HandleMessage(const CMacro& macro);
    int GetState() const { return m_state; }
    void Check();
    void Update();
    unsigned int GetCountChange() const { return 0; }

private:
    int m_state = 0;
};
