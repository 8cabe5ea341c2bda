/*
 * Declares the library sync client: messages reach it through HandleMessage, Check and Update
 * drive it, its state is an integer that starts at zero, and it cannot be copied.
 */
#pragma once

#include "engine/Macro.h"

class CEngine;
class COptions;

// Downloads changed factory library files from the data server.
class CSyncClient
{
public:
    CSyncClient(CEngine* engine, COptions* options);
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
