/*
 * Starts the built program as a forked child with its standard output on a pipe and HOME in a
 * temporary folder, reads that output with poll against a deadline, then waits for the child's
 * end. Each test calls BlockChildSignal before forking, so SIGCHLD stays pending for WaitForExit's
 * sigtimedwait, and the child calls UnblockChildSignal before exec. One test runs headless, sends
 * SIGTERM and expects status 0, "Exited cleanly" and the documents folders. The other forces the
 * x11 video driver with no DISPLAY and expects a non-zero status and a log line giving the reason.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The program under test starts with the signal mask it would have had.
void UnblockChildSignal()
{
    // The signal mask survives fork and execv, so without this the program would start with
    // SIGCHLD still blocked by BlockChildSignal.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// A started tavrik process with its standard output on a pipe.
struct Child
{
    // Both fields stay -1 when pipe fails, which the tests catch with ASSERT_GT on pid.
    pid_t pid = -1;
    int output = -1;
};

Child Start(const std::string& home, const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        return Child();
    }
    Child child;
    child.pid = fork();
    if (child.pid == 0)
    {
        UnblockChildSignal();
        // Both original ends are closed once stdout is the write end, so stdout is the child's
        // only writer.
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        // Dummy video and audio drivers let the program start without a display or a sound device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
        {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // arguments[0] must be the executable path. execv returns only on failure, and _exit(127)
        // then ends the child without running the test process's exit handlers.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's copy of the write end must go, or read would never see end of file after the
    // child exits.
    close(pipeEnds[1]);
    child.output = pipeEnds[0];
    return child;
}

// Reads until the text holds `wanted` lines or end of file, within a limit.
bool ReadLines(int fd, std::string& text, size_t wanted, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        // Newlines are recounted over the whole text, including text from earlier calls. So asking
        // for 100 lines after 1 reads on until 100 in total, end of file, or the deadline.
        size_t lines = 0;
        for (char c : text)
        {
            lines += c == '\n' ? 1 : 0;
        }
        if (lines >= wanted)
        {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            return false;
        }
        pollfd entry{fd, POLLIN, 0};
        // Both a time-out (0) and an error such as EINTR (negative) end the read with false.
        if (poll(&entry, 1, static_cast<int>(left.count())) <= 0)
        {
            return false;
        }
        char buffer[512];
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count <= 0)
        {
            return false;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
}

// Holds SIGCHLD back for the test's thread, so that a child's end can be
// waited for with a time-out instead of by polling.
void BlockChildSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int WaitForExit(pid_t pid, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            // At the deadline the child is killed and reaped, so none is left behind, and -1 is
            // returned.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        // For example, 2500 ms left gives 2 s and 500000000 ns.
        timespec timeout{static_cast<time_t>(left.count() / 1000),
                         static_cast<long>(left.count() % 1000) * 1000000L};
        // Wakes on a pending SIGCHLD or at the time-out. The result is ignored because the loop's
        // waitpid re-checks the child.
        sigtimedwait(&set, nullptr, &timeout);
    }
    return status;
}
} // namespace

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
    // Reads until end of file, when the child closes stdout, or the time-out. The result is
    // ignored, since the output is checked below.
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
        // Forcing x11 with DISPLAY unset makes opening a display fail.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    // The child's end of output closes the pipe, which ends this read before 100 lines are
    // reached.
    ReadLines(pipeEnds[0], output, 100, 30000);
    close(pipeEnds[0]);
    const int status = WaitForExit(pid, 30000);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_NE(0, WEXITSTATUS(status)) << output;
    // Said only of a run that ended as asked for.
    EXPECT_EQ(std::string::npos, output.find("Exited cleanly")) << output;
    // The log says why it stopped.
    const boost::filesystem::path logs = home.Path() / "Documents" / "Kelmar Devices" / "Tavrik" / "Logs";
    std::string log;
    boost::system::error_code error;
    // The error_code overloads make a missing Logs folder end the loop without throwing, leaving
    // the log empty for the check below.
    for (boost::filesystem::directory_iterator it(logs, error), end; !error && it != end; it.increment(error))
    {
        std::ifstream file(it->path().string());
        log += std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(std::string::npos, log.find("No display could be opened; stopping")) << log;
}
