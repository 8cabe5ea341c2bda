#include "app/Application.h"
#include "app/Logger.h"
#include "ui/graphics/Area.h"
#include "ui/graphics/Screen.h"

#include <SDL.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace
{
void OnTerminate(int)
{
    Screen_RequestQuit();
}

// Set once main has come to its own end.
bool g_mainEnded = false;

// A library may end the process from inside a call, the display's library
// when its connection is lost above all. The log in memory would be lost
// with it, as the logger writes its file only every few minutes and at
// close, so it is written here. The engine and the service threads are
// still running, so the process ends right after, before the static
// objects they use are destroyed under them.
void WriteLogOnEarlyExit()
{
    if (g_mainEnded || !g_logger)
    {
        return;
    }
    LogMessage("Application", "Ending before a clean stop (the display connection may have been lost)");
    g_logger->WriteFile();
    std::fflush(nullptr);
    _exit(1);
}
} // namespace

int main(int argc, char** argv)
{
    // Installed before anything else, so that a stop request at any moment
    // ends the program through the same clean path as closing the window.
    std::signal(SIGTERM, &OnTerminate);
    std::signal(SIGINT, &OnTerminate);

    std::cout << (argc > 0 && argv[0] ? argv[0] : "") << " started..." << std::endl;
    // No argument changes what the program does; "-s" and "-l" are accepted.
    std::atexit(SDL_Quit);

    g_application = new CApplication(argc, argv);
    // Runs before SDL_Quit, registered earlier.
    std::atexit(&WriteLogOnEarlyExit);
    Screen_SetHost(g_application);
    int status = 0;
    for (;;)
    {
        g_application->RequestAll();
        if (!Screen_Init(g_application->GetScreenSize(), g_application->GetEnableSounds()))
        {
            // Without a display there is nothing to run: stop cleanly rather
            // than trying again for ever.
            LogMessage("UI", "No display could be opened; stopping");
            std::cerr << "Tavrik could not open a display." << std::endl;
            Screen_Quit();
            g_application->OnShutdown();
            status = 1;
            break;
        }
        if (CArea* root = g_application->GetRootArea())
        {
            root->SetRect(Screen_GetRect());
            root->Invalidate();
            Screen_SetRootArea(root);
        }
        // The loop ticks the interface itself, 20 times a second.
        const int result = Screen_RunEventLoop();
        Screen_SetRootArea(nullptr);
        Screen_Quit();
        g_application->OnShutdown();
        if (result == 2)
        {
            break;
        }
    }
    Screen_SetHost(nullptr);
    delete g_application;
    g_application = nullptr;
    g_mainEnded = true;
    // Only a run that ended as asked for says so.
    if (status == 0)
    {
        std::cout << "Exited cleanly" << std::endl;
    }
    return status;
}
