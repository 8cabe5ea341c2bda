#pragma once

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// Starting the real program from a test and waiting for it with time-outs,
// never by sleeping.

// The program under test starts with the signal mask it would have had.
inline void UnblockChildSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// Holds SIGCHLD back for the test's thread, so that a child's end can be
// waited for with a time-out instead of by polling.
inline void BlockChildSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// A started tavrik process with its standard output on a pipe.
struct Child
{
    pid_t pid = -1;
    int output = -1;
};

// Starts the program headless with HOME at home. With a network namespace
// descriptor, the program runs in that namespace.
inline Child Start(const std::string& home, const std::vector<std::string>& arguments, int netNamespace = -1)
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
        if (netNamespace >= 0 && setns(netNamespace, CLONE_NEWNET) != 0)
        {
            _exit(126);
        }
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
        {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    child.output = pipeEnds[0];
    return child;
}

// Reads until the text holds `wanted` lines or end of file, within a limit.
inline bool ReadLines(int fd, std::string& text, size_t wanted, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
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

// The child's wait status; a child still running at the limit is killed
// and -1 returned. Needs BlockChildSignal on the calling thread.
inline int WaitForExit(pid_t pid, int timeoutMs)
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
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        timespec timeout{static_cast<time_t>(left.count() / 1000),
                         static_cast<long>(left.count() % 1000) * 1000000L};
        sigtimedwait(&set, nullptr, &timeout);
    }
    return status;
}
