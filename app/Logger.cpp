/*
 * Keeps the application log in memory and periodically rewrites it to a dated, numbered file in
 * the "Logs" folder. Log appends an entry under a re-entrant lock. Once the list grows past its
 * limit, the list is flushed, cleared and continued under a new file name. Tick writes changed
 * entries at a fixed interval. Starting a file deletes the logger's own files that have passed the
 * keep limit, then picks the lowest index not yet taken for today's date.
 */
#include "app/Logger.h"

#include "platform/Folders.h"
#include "util/ApplicationKind.h"
#include "util/Paths.h"
#include "util/TextFileLines.h"

#include <boost/filesystem/operations.hpp>

#include <sys/time.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <set>

namespace fs = boost::filesystem;

CLogger* g_logger = nullptr;

namespace
{
const char* const kSource = "Logger";
// The date used for file names when there is no clock.
const char* const kDateWithoutClock = "20071227";

// Used so that file names compare without regard to case, as ".TXT" and ".txt" would.
std::string UpperCase(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

std::string FormatFileName(const std::string& date, int index)
{
    char number[16];
    // For example, index 7 becomes "007" after the date; index 1234 stays four digits wide.
    std::snprintf(number, sizeof(number), "%03i", index);
    return date + number + ".txt";
}
} // namespace

CLogClock LocalLogClock()
{
    CLogClock clock;
    clock.timeOfDay = []()
    {
        timeval now{};
        gettimeofday(&now, nullptr);
        std::tm local{};
        const std::time_t seconds = now.tv_sec;
        localtime_r(&seconds, &local);
        // For example, 13:05:09 gives 47109 seconds; scaled to microseconds and added to tv_usec,
        // it gives the time of day.
        const int64_t secondsOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        CTimeValue time;
        time.SetFromTimeOfDay(secondsOfDay * 1000000 + now.tv_usec);
        return time;
    };
    clock.date = []()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The offsets are needed because tm counts years from 1900 and months from zero.
        return CDate(local.tm_year + 1900, local.tm_mon + 1, static_cast<uint8_t>(local.tm_mday));
    };
    return clock;
}

CLoggerSetup CLoggerSetup::FromProcess()
{
    CLoggerSetup setup;
    setup.dataDirectory = DataDirectory();
    setup.applicationDirectory = ApplicationDirectory();
    setup.applicationName = GetProgramKindName();
    setup.version = GetProgramVersion();
    setup.operatingSystemName = OperatingSystemToText(kOperatingSystemLinux);
    setup.clock = LocalLogClock();
    return setup;
}

CLogger::CLogger(TLogLevel level) : CLogger(level, CLoggerSetup::FromProcess()) {}

CLogger::CLogger(TLogLevel level, const CLoggerSetup& setup) : m_level(level), m_clock(setup.clock)
{
    // With no data folder m_folder stays empty, and WriteFile never touches the disk.
    if (!setup.dataDirectory.empty())
    {
        m_folder = setup.dataDirectory / "Logs";
        boost::system::error_code error;
        if (!fs::is_directory(m_folder, error))
        {
            error.clear();
            // A failure is only printed; the logger keeps running, and later writes to the missing
            // folder do not succeed.
            if (!fs::create_directory(m_folder, error) || error)
            {
                std::printf("Could not create \"Logs\" directory\n");
                std::fflush(stdout);
            }
        }
    }
    // The file name must be chosen before the first entry can be written.
    StartNewFile();
    Log(kSource, "Open", 1);
    Log(kSource, setup.applicationName + " " + setup.version.GetText() + " on " + setup.operatingSystemName,
        1);
    Log(kSource, "Application directory: " + setup.applicationDirectory.string(), 1);
    Log(kSource, "Data directory: " + setup.dataDirectory.string(), 1);
}

CLogger::~CLogger()
{
    Log(kSource, "Close", 1);
    FlushAndClear();
}

void CLogger::Log(const std::string& source, const std::string& text, TLogLevel level)
{
    // The level is checked before locking, so filtered entries cost no lock.
    if (level > m_level.load())
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CLogEntry entry;
    entry.text = text;
    entry.source = source;
    if (m_clock.timeOfDay)
    {
        entry.time = m_clock.timeOfDay();
    }
    entry.level = level;
    m_entries.push_back(entry);
    m_dirty = true;
    // On the 4097th entry the whole list is written to the current file and cleared. The notice
    // then becomes the first entry of the new list, and StartNewFile gives that list its new file
    // name.
    if (m_entries.size() > kMaxEntries)
    {
        FlushAndClear();
        Log(kSource, "Logging continued in new file", 1);
        StartNewFile();
    }
}

void CLogger::SetLevel(TLogLevel level)
{
    m_level.store(level);
    // The notice is logged at level 1, so it is dropped only when the new level is below 1.
    Log(kSource, "Log level set to " + std::to_string(level), 1);
}

void CLogger::Tick(float seconds)
{
    // The tick that writes does not add its own seconds, and the timer restarts even when nothing
    // changed.
    if (m_tickSeconds >= kWriteIntervalSeconds)
    {
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            if (m_dirty)
            {
                WriteFile();
            }
        }
        m_tickSeconds = 0.0f;
        return;
    }
    m_tickSeconds += seconds;
}

void CLogger::WriteFile()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<std::string> lines;
    // Every held entry is formatted, so each write carries the full list since the last clear.
    lines.reserve(m_entries.size());
    for (const CLogEntry& entry : m_entries)
    {
        lines.push_back(FormatEntry(entry));
    }
    if (!m_folder.empty() && !m_fileName.empty())
    {
        // A file that cannot be opened is not retried until the next write;
        // the entries stay in memory and that write carries them all.
        WriteTextLines(m_folder / m_fileName, lines);
    }
    // Cleared even when nothing was written to disk, so an in-memory-only log is not retried on
    // every tick.
    m_dirty = false;
}

void CLogger::FlushAndClear()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    WriteFile();
    m_entries.clear();
}

void CLogger::StartNewFile()
{
    // Old files are pruned before the new name is chosen, so the listing below sees the folder
    // after deletion.
    DeleteOldFiles();
    ChooseFileName();
}

bool CLogger::IsLogFileName(const std::string& name)
{
    // Eight date digits, an index of at least three digits, ".txt".
    if (name.size() < 8 + 3 + 4 || UpperCase(name.substr(name.size() - 4)) != ".TXT")
    {
        return false;
    }
    // Every character before the extension must be a digit, so "notes.txt" is skipped while a
    // four-digit index is accepted.
    for (size_t i = 0; i + 4 < name.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
        {
            return false;
        }
    }
    return true;
}

void CLogger::DeleteOldFiles()
{
    if (!m_clock.date || m_folder.empty())
    {
        return;
    }
    const int32_t today = m_clock.date().GetDayNumber();
    if (today == CDate::kNotADate)
    {
        return;
    }
    std::vector<fs::path> files;
    ListDirectory(m_folder, "*.txt", files, true);
    for (const fs::path& file : files)
    {
        // Only the logger's own files: anything else an operator keeps in
        // the folder is theirs.
        if (!IsLogFileName(file.filename().string()))
        {
            continue;
        }
        CDate written;
        if (!written.SetFromFileTime(file))
        {
            continue;
        }
        const int32_t day = written.GetDayNumber();
        // With kKeepDays of 14, a file written 15 days ago is removed and one written 14 days ago
        // is kept; files whose date cannot be read are left alone.
        if (day == CDate::kNotADate || today - day <= kKeepDays)
        {
            continue;
        }
        boost::system::error_code error;
        if (!fs::remove(file, error) || error)
        {
            Log(kSource, "Failed to remove file: " + file.string(), 1);
        }
    }
}

void CLogger::ChooseFileName()
{
    const std::string date = m_clock.date ? m_clock.date().GetCompactText() : std::string(kDateWithoutClock);
    std::vector<fs::path> files;
    if (!m_folder.empty())
    {
        ListDirectory(m_folder, "*.txt", files, true);
    }
    std::set<std::string> taken;
    for (const fs::path& file : files)
    {
        taken.insert(UpperCase(file.filename().string()));
    }
    int index = 1;
    std::string name = FormatFileName(date, index);
    // If today's 001 and 002 files exist, 003 is chosen; the comparison ignores case.
    while (taken.count(UpperCase(name)) != 0)
    {
        ++index;
        name = FormatFileName(date, index);
    }
    // Only the assignment is locked; the folder is listed without the lock held.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_fileName = name;
}

std::vector<CLogEntry> CLogger::GetEntries() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_entries;
}

std::string CLogger::GetFileName() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_fileName;
}

std::string CLogger::FormatEntry(const CLogEntry& entry)
{
    // Produces "[time] [source] text".
    return "[" + entry.time.GetText(true, true, false) + "] [" + entry.source + "] " + entry.text;
}
