#include "support/ProgramRunSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <string>

// The program under a virtual X server, as `make run` starts it on a
// machine without a display: Ctrl+C in the terminal reaches the whole
// foreground process group, and the program must still end cleanly, with
// its X server stopped only after it. And when the X server goes away
// under the program, it keeps its log.

namespace fs = boost::filesystem;
using namespace e2e;

namespace
{
const int kStartMs = 60000;
const int kStopMs = 60000;

fs::path DataFolder(const CTempFolder& home)
{
    return home.Path() / "Documents" / "Kelmar Devices" / "Tavrik";
}

// The environment of a terminal without a display.
void WithoutDisplay(const CTempFolder& home)
{
    setenv("HOME", home.String().c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("DISPLAY");
    unsetenv("XAUTHORITY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool HasXvfb()
{
    return OnPath("Xvfb") && OnPath("xauth") && OnPath("mcookie") && OnPath("setsid") && OnPath("xdotool");
}

// Whether the program's window is on the display it was given: the screen
// has started and the interface loop is about to run.
bool ShowsItsWindow(pid_t program)
{
    const std::string display = EnvironmentOf(program, "DISPLAY");
    if (display.empty())
    {
        return false;
    }
    std::string command = "DISPLAY='" + display + "'";
    const std::string authority = EnvironmentOf(program, "XAUTHORITY");
    if (!authority.empty())
    {
        command += " XAUTHORITY='" + authority + "'";
    }
    command += " xdotool search --name '^Tavrik$' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        return false;
    }
    char buffer[256];
    std::string output;
    while (std::fgets(buffer, sizeof(buffer), pipe))
    {
        output += buffer;
    }
    pclose(pipe);
    return output.find_first_of("0123456789") != std::string::npos;
}
} // namespace

TEST(XvfbFallback, CtrlCEndsTheProgramCleanlyAndThenItsXServer)
{
    if (!HasXvfb())
    {
        GTEST_SKIP() << "Xvfb, xauth, mcookie, setsid or xdotool is not installed";
    }
    BlockChildSignal();
    CTempFolder home;
    CTempFolder temp; // the script's own files go here, and must be gone after
    const std::string script = std::string(TAVRIK_SOURCE_DIR) + "/tools/run.sh";
    // The script leads a process group of its own, as a terminal's
    // foreground job does, so the interrupt can go to the whole group.
    CChild shell = StartChild({"/bin/sh", script, TAVRIK_EXE},
                              [&]()
                              {
                                  setpgid(0, 0);
                                  WithoutDisplay(home);
                                  setenv("TMPDIR", temp.String().c_str(), 1);
                              });
    ASSERT_GT(shell.pid, 0);

    std::string output;
    const bool started = ReadUntil(
        shell.output, output,
        [](const std::string& text) { return text.find(" started...\n") != std::string::npos; }, kStartMs);
    pid_t program = -1;
    const bool waited = started && WaitFor(
                                       [&]()
                                       {
                                           program =
                                               program > 0 ? program : FindChildNamed(shell.pid, "tavrik");
                                           // A program that ended at once is not waited for.
                                           return (program > 0 && ShowsItsWindow(program)) ||
                                                  (program > 0 && HasEnded(program)) || HasEnded(shell.pid);
                                       },
                                       kStartMs);
    const bool running = waited && program > 0 && ShowsItsWindow(program);
    const std::string display = running ? EnvironmentOf(program, "DISPLAY") : std::string();
    kill(-shell.pid, SIGINT);
    ReadToEnd(shell.output, output, kStopMs);
    close(shell.output);
    const int status = WaitForExit(shell.pid, kStopMs);
    ASSERT_TRUE(running) << output;

    EXPECT_NE(std::string::npos, output.find("No display found: running tavrik under Xvfb")) << output;
    ASSERT_TRUE(WIFEXITED(status)) << output << "wait status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status)) << output;
    EXPECT_NE(std::string::npos, output.find("Exited cleanly\n")) << output;
    EXPECT_EQ(std::string::npos, output.find("XIO")) << output;
    // A machine without a sound sequencer starts without ALSA's complaint.
    EXPECT_EQ(std::string::npos, output.find("ALSA lib")) << output;
    // The program closed its log, so the file is there.
    EXPECT_NE(std::string::npos, ReadLogs(DataFolder(home)).find("[Logger] Close")) << output;
    // The X server was stopped, and stopped cleanly: its lock is gone, and
    // so is the script's folder.
    ASSERT_EQ(':', display.empty() ? ' ' : display[0]) << display;
    EXPECT_FALSE(fs::exists("/tmp/.X" + display.substr(1) + "-lock")) << display;
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

TEST(XvfbFallback, ALostDisplayEndsTheProgramWithAnErrorAndItsLogWritten)
{
    if (!HasXvfb())
    {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    BlockChildSignal();
    CTempFolder home;
    // A server of the test's own, in a session of its own, that tells its
    // display number once it accepts clients (and, as the script's, does
    // not reset between SDL's first look at it and its real connection).
    CChild server = StartChild({"/usr/bin/env", "Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                                "-nolisten", "tcp", "-noreset"},
                               [&]()
                               {
                                   setsid();
                                   const int log = open((home.Path() / "xvfb.log").c_str(),
                                                        O_WRONLY | O_CREAT | O_TRUNC, 0644);
                                   dup2(log, STDERR_FILENO);
                               });
    ASSERT_GT(server.pid, 0);
    std::string number;
    const bool serving = ReadUntil(
        server.output, number, [](const std::string& text) { return text.find('\n') != std::string::npos; },
        kStartMs);
    close(server.output);
    if (!serving)
    {
        kill(server.pid, SIGTERM);
        WaitForExit(server.pid, kStopMs);
        FAIL() << "Xvfb did not start";
    }
    const std::string display = ":" + number.substr(0, number.find('\n'));

    CChild program = StartChild({TAVRIK_EXE},
                                [&]()
                                {
                                    WithoutDisplay(home);
                                    setenv("DISPLAY", display.c_str(), 1);
                                });
    ASSERT_GT(program.pid, 0);
    const bool running =
        WaitFor([&]() { return ShowsItsWindow(program.pid) || HasEnded(program.pid); }, kStartMs) &&
        !HasEnded(program.pid);
    // The server goes away under the running program.
    kill(server.pid, SIGTERM);
    const int serverStatus = WaitForExit(server.pid, kStopMs);
    std::string output;
    ReadToEnd(program.output, output, kStopMs);
    close(program.output);
    const int status = WaitForExit(program.pid, kStopMs);
    ASSERT_TRUE(running) << output << "\nXvfb on " << display << ":\n" << home.Read("xvfb.log");
    EXPECT_NE(-1, serverStatus);

    ASSERT_TRUE(WIFEXITED(status)) << output << "wait status " << status;
    EXPECT_NE(0, WEXITSTATUS(status)) << output;
    EXPECT_EQ(std::string::npos, output.find("Exited cleanly")) << output;
    EXPECT_NE(std::string::npos, ReadLogs(DataFolder(home)).find("Ending before a clean stop")) << output;
}
