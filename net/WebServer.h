#pragma once

#include "engine/core/Macro.h"

#include <cstdint>

class CEngineServices;
class CFixtureManager;
class COptions;
class CPlaybackManager;
class CProgrammer;

// The web remote: playback buttons and the patch list for browsers.
class CWebServer
{
public:
    CWebServer(CEngineServices* engine, CPlaybackManager* playbacks, CFixtureManager* patch, COptions* options, CProgrammer* programmer);
    virtual ~CWebServer();
    CWebServer(const CWebServer&) = delete;
    CWebServer& operator=(const CWebServer&) = delete;
    void Bind();
    void Unbind();
    void ProcessCommands();
    // Starts or stops the server thread.
    virtual void SetEnabled(bool enabled);
    // A running server restarts on the new port.
    virtual void SetPort(uint32_t port);

private:
    CEngineServices* m_engine = nullptr;
};
