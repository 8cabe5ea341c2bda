#pragma once

#include "engine/Macro.h"

#include <cstdint>

class CEngine;
class CFixtureManager;
class COptions;
class CPlaybackManager;
class CProgrammer;

// The web remote: playback buttons and the patch list for browsers.
class CWebServer
{
public:
    CWebServer(CEngine* engine, CPlaybackManager* playbacks, CFixtureManager* patch, COptions* options, CProgrammer* programmer);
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
    CEngine* m_engine = nullptr;
};
