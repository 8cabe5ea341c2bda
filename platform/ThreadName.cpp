/*
 * Names the calling thread through pthreads, cutting the name to the 15 bytes the system takes,
 * and reads the name back the same way.
 */
#include "platform/ThreadName.h"

#include <pthread.h>

namespace
{
const size_t kMaxNameBytes = 15;
} // namespace

void SetCurrentThreadName(const std::string& name)
{
    const std::string cut = name.substr(0, kMaxNameBytes);
    pthread_setname_np(pthread_self(), cut.c_str());
}

std::string GetCurrentThreadName()
{
    // One byte more than the name limit holds the terminating zero.
    char name[kMaxNameBytes + 1] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof(name)) != 0)
    {
        return std::string();
    }
    return name;
}
