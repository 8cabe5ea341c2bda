#pragma once

#include <cstdint>
#include <string>

// Smaller is more important. The logger keeps entries up to its own level.
typedef int32_t TLogLevel;

// Where log lines go. Every layer logs through LogMessage; the application's
// logger installs itself here when it is created and removes itself before
// it is deleted, so nothing below the application needs to know it.
class CLogSink
{
public:
    virtual ~CLogSink() = default;
    virtual void Log(const std::string& source, const std::string& text, TLogLevel level) = 0;
};

// Installs the sink (null removes it) and returns the one it replaces. A sink
// is never called after it has been replaced.
CLogSink* SetLogSink(CLogSink* sink);
CLogSink* GetLogSink();

// Logs through the installed sink. Without one (before the logger exists and
// after it is gone) the line is written to standard error, never dropped.
void LogMessage(const std::string& source, const std::string& text);
void LogMessage(const std::string& source, const std::string& text, TLogLevel level);
