#include "util/Log.h"

#include <cstdio>
#include <mutex>

namespace
{
// Held while a line is handed over, so that a sink removed on one thread is
// never entered afterwards from another. Re-entrant: a sink may log itself.
std::recursive_mutex& SinkLock()
{
    static std::recursive_mutex lock;
    return lock;
}

CLogSink* g_sink = nullptr;
} // namespace

CLogSink* SetLogSink(CLogSink* sink)
{
    std::lock_guard<std::recursive_mutex> guard(SinkLock());
    CLogSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

CLogSink* GetLogSink()
{
    std::lock_guard<std::recursive_mutex> guard(SinkLock());
    return g_sink;
}

void LogMessage(const std::string& source, const std::string& text)
{
    LogMessage(source, text, 1);
}

void LogMessage(const std::string& source, const std::string& text, TLogLevel level)
{
    std::lock_guard<std::recursive_mutex> guard(SinkLock());
    if (g_sink)
    {
        g_sink->Log(source, text, level);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", source.c_str(), text.c_str());
    std::fflush(stderr);
}
