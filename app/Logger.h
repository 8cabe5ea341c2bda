#pragma once

#include "util/Date.h"
#include "util/Log.h"
#include "util/TimeValue.h"
#include "util/Version.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One line of the application log.
struct CLogEntry
{
    std::string text;
    std::string source;
    CTimeValue time;
    TLogLevel level = 1;
};

// What the logger reads of the application clock. Either part may be
// missing: entries then carry midnight, and file names a fixed date.
struct CLogClock
{
    std::function<CTimeValue()> timeOfDay;
    std::function<CDate()> date;
};

// The system's local clock.
CLogClock LocalLogClock();

// Where the log goes and what its opening lines say.
struct CLoggerSetup
{
    // The "Logs" folder is made below it. Empty: the log stays in memory,
    // so a process without a data folder never writes into the working one.
    boost::filesystem::path dataDirectory;
    boost::filesystem::path applicationDirectory;
    std::string applicationName = "Unknown";
    CVersion version;
    std::string operatingSystemName = "Linux";
    CLogClock clock;

    // The process-wide folders, kind and version, and the local clock.
    static CLoggerSetup FromProcess();
};

// The application log: one process-wide instance, callable from every
// thread. Entries are kept in memory and the whole list is rewritten to a
// dated file in the "Logs" folder every 300 s, at a rollover and at close.
class CLogger : public CLogSink
{
public:
    // Entries a file period holds before the log continues in a new file.
    static const size_t kMaxEntries = 4096;
    // Log files older than this many days are deleted when a file starts.
    static const int32_t kKeepDays = 14;
    static constexpr float kWriteIntervalSeconds = 300.0f;

    explicit CLogger(TLogLevel level);
    CLogger(TLogLevel level, const CLoggerSetup& setup);
    ~CLogger() override;
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    void Log(const std::string& source, const std::string& text, TLogLevel level) override;
    void SetLevel(TLogLevel level);
    TLogLevel GetLevel() const { return m_level.load(); }
    void Tick(float seconds);

    void WriteFile();
    void FlushAndClear();
    void StartNewFile();
    void DeleteOldFiles();
    void ChooseFileName();

    // A copy of the entries held in memory, oldest first.
    std::vector<CLogEntry> GetEntries() const;
    std::string GetFileName() const;
    const boost::filesystem::path& GetFolder() const { return m_folder; }
    static std::string FormatEntry(const CLogEntry& entry);
    // Whether a file name is one the logger writes: a date, an index, ".txt".
    static bool IsLogFileName(const std::string& name);

private:
    bool m_dirty = true;
    std::string m_fileName;
    boost::filesystem::path m_folder;
    // Re-entrant: a rollover inside Log writes the file and logs again.
    mutable std::recursive_mutex m_lock;
    std::vector<CLogEntry> m_entries;
    std::atomic<TLogLevel> m_level;
    CLogClock m_clock;
    float m_tickSeconds = 0.0f;
};

// The process-wide logger; null before the application creates it and after
// it is deleted.
extern CLogger* g_logger;
