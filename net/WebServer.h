#pragma once

#include "engine/Macro.h"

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
    ~CWebServer();
    CWebServer(const CWebServer&) = delete;
    CWebServer& operator=(const CWebServer&) = delete;
    void Bind();
    void Unbind();
    void ProcessCommands();

private:
    CEngine* m_engine = nullptr;
};
