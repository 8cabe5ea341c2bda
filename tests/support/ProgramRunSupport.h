#pragma once

// The real program (or the script that starts it) run by an end-to-end test
// as a process of its own, with its standard output and error on one pipe:
// reading that output, finding the program among the script's children,
// seeing which threads it runs and waiting for its end, each within a time
// limit.

#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e
{
// Holds SIGCHLD back for the test's thread, so that a child's end can be
// waited for with a time-out instead of by polling.
inline void BlockChildSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// In the child: the program under test starts with the signal mask it would
// have had.
inline void UnblockChildSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// Whether the named program is on the PATH.
inline bool OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
        {
            return true;
        }
    }
    return false;
}

// A started process with its standard output and error on a pipe.
struct CChild
{
    pid_t pid = -1;
    int output = -1;
};

// Forks; the child redirects its output to the pipe, runs `prepare` (its
// environment, its process group) and executes the arguments.
inline CChild StartChild(const std::vector<std::string>& arguments, const std::function<void()>& prepare)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
    {
        return CChild();
    }
    CChild child;
    child.pid = fork();
    if (child.pid == 0)
    {
        UnblockChildSignal();
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        prepare();
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
        {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(ends[1]);
    child.output = ends[0];
    return child;
}

// Reads into `text` until `done` holds for it, or end of file, or the time
// limit; whether `done` held.
inline bool ReadUntil(int fd, std::string& text, const std::function<bool(const std::string&)>& done,
                      int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done(text))
    {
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
            return done(text);
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    return true;
}

// Reads everything up to end of file, within the time limit.
inline void ReadToEnd(int fd, std::string& text, int timeoutMs)
{
    ReadUntil(
        fd, text, [](const std::string&) { return false; }, timeoutMs);
}

// The wait status of the child, or -1 when it had to be killed at the time
// limit (with its process group when it leads one).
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
            kill(-pid, SIGKILL);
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

// The first line of a file under /proc, empty when it cannot be read.
inline std::string ReadProcLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// A child of `parent` whose command name is `name`, or -1.
inline pid_t FindChildNamed(pid_t parent, const std::string& name)
{
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error))
    {
        const std::string stat = ReadProcLine((it->path() / "stat").string());
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
        {
            continue;
        }
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && stat.substr(open + 1, close - open - 1) == name)
        {
            return static_cast<pid_t>(std::atol(it->path().filename().string().c_str()));
        }
    }
    return -1;
}

// Whether the child has ended (and waits to be reaped), or is gone.
inline bool HasEnded(pid_t pid)
{
    const std::string stat = ReadProcLine("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z';
}

// Whether the process runs a thread of that name.
inline bool HasThreadNamed(pid_t pid, const std::string& name)
{
    boost::system::error_code error;
    const boost::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (boost::filesystem::directory_iterator it(tasks, error), end; !error && it != end;
         it.increment(error))
    {
        if (ReadProcLine((it->path() / "comm").string()) == name)
        {
            return true;
        }
    }
    return false;
}

// Checks `holds` every 20 ms until it does or the time limit passes.
inline bool WaitFor(const std::function<bool()>& holds, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!holds())
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            return false;
        }
        poll(nullptr, 0, 20);
    }
    return true;
}

// One variable of a process's environment, empty when it has none.
inline std::string EnvironmentOf(pid_t pid, const std::string& name)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string entry;
    while (std::getline(file, entry, '\0'))
    {
        if (entry.compare(0, name.size() + 1, name + "=") == 0)
        {
            return entry.substr(name.size() + 1);
        }
    }
    return std::string();
}

// The text of every log file the program wrote into its data folder.
inline std::string ReadLogs(const boost::filesystem::path& data)
{
    std::string text;
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator it(data / "Logs", error), end; !error && it != end;
         it.increment(error))
    {
        std::ifstream file(it->path().string(), std::ios::binary);
        text += std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return text;
}
} // namespace e2e
