#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

TEST(StartStop, StartsHeadlessAndStopsCleanlyOnSigterm)
{
    BlockChildSignal();
    CTempFolder home;
    const std::string exe = TAVRIK_EXE;
    Child child = Start(home.String(), {exe, "-s", "-l"});
    ASSERT_GT(child.pid, 0);

    std::string output;
    ASSERT_TRUE(ReadLines(child.output, output, 1, 30000)) << output;
    EXPECT_EQ(exe + " started...\n", output.substr(0, output.find('\n') + 1));

    kill(child.pid, SIGTERM);
    ReadLines(child.output, output, 100, 30000);
    close(child.output);
    const int status = WaitForExit(child.pid, 30000);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(0, WEXITSTATUS(status)) << output;
    EXPECT_NE(std::string::npos, output.find("Exited cleanly\n")) << output;

    const boost::filesystem::path brand = home.Path() / "Documents" / "Kelmar Devices";
    EXPECT_TRUE(boost::filesystem::is_directory(brand));
    EXPECT_TRUE(boost::filesystem::is_directory(brand / "Common"));
    EXPECT_TRUE(boost::filesystem::is_directory(brand / "Tavrik"));
}

TEST(StartStop, EndsWithAnErrorWhenNoDisplayCanBeOpened)
{
    BlockChildSignal();
    CTempFolder home;
    const std::string exe = TAVRIK_EXE;
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    const pid_t pid = fork();
    if (pid == 0)
    {
        UnblockChildSignal();
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        setenv("HOME", home.String().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    ReadLines(pipeEnds[0], output, 100, 30000);
    close(pipeEnds[0]);
    const int status = WaitForExit(pid, 30000);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_NE(0, WEXITSTATUS(status)) << output;
}
