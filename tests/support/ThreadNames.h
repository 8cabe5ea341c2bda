#pragma once

#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// The names of the threads of this process, as top -H shows them.
inline std::vector<std::string> ThreadNamesOfThisProcess()
{
    std::vector<std::string> names;
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
    {
        std::ifstream comm((it->path() / "comm").string());
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

// Whether a thread of that name shows up within the time limit; a thread
// names itself as it starts, a moment after it was created.
inline bool WaitForThreadName(const std::string& wanted, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do
    {
        for (const std::string& name : ThreadNamesOfThisProcess())
        {
            if (name == wanted)
            {
                return true;
            }
        }
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// How many threads of this process carry the name.
inline int CountThreadsNamed(const std::string& wanted)
{
    int count = 0;
    for (const std::string& name : ThreadNamesOfThisProcess())
    {
        count += name == wanted ? 1 : 0;
    }
    return count;
}

// Whether every thread of that name is gone within the time limit; a thread
// leaves the task list a moment after the join that waited for it returned.
inline bool WaitForThreadNameGone(const std::string& name, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (CountThreadsNamed(name) > 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}
