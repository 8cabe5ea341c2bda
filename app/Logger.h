#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

typedef int32_t TLogLevel;

// One line of the application log.
struct CLogEntry
{
    std::string text;
    std::string source;
    uint32_t secondsOfDay = 0;
    TLogLevel level = 1;
};

// The application log: one process-wide instance, callable from every thread.
class CLogger
{
public:
    explicit CLogger(TLogLevel level);
    ~CLogger();
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    void Log(const std::string& source, const std::string& text, TLogLevel level);
    void SetLevel(TLogLevel level);
    TLogLevel GetLevel() const;
    void Tick(float seconds);

    // A copy of the entries held in memory, oldest first.
    std::vector<CLogEntry> GetEntries() const;
    static std::string FormatEntry(const CLogEntry& entry);

private:
    mutable std::recursive_mutex m_lock;
    std::vector<CLogEntry> m_entries;
    TLogLevel m_level;
};

// The process-wide logger; null before the application creates it and after
// it is deleted.
extern CLogger* g_logger;

// Logs with level 1 when the logger exists.
void LogMessage(const std::string& source, const std::string& text);
