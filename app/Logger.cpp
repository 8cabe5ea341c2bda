#include "app/Logger.h"

#include <cstdio>
#include <ctime>

CLogger* g_logger = nullptr;

namespace
{
uint32_t SecondsOfDayNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}
} // namespace

CLogger::CLogger(TLogLevel level) : m_level(level) {}

CLogger::~CLogger() = default;

void CLogger::Log(const std::string& source, const std::string& text, TLogLevel level)
{
    if (level > m_level)
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CLogEntry entry;
    entry.text = text;
    entry.source = source;
    entry.secondsOfDay = SecondsOfDayNow();
    entry.level = level;
    m_entries.push_back(entry);
}

void CLogger::SetLevel(TLogLevel level)
{
    m_level = level;
    Log("Logger", "Log level set to " + std::to_string(level), 1);
}

TLogLevel CLogger::GetLevel() const
{
    return m_level;
}

void CLogger::Tick(float) {}

std::vector<CLogEntry> CLogger::GetEntries() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_entries;
}

std::string CLogger::FormatEntry(const CLogEntry& entry)
{
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "[%02u:%02u:%02u]", entry.secondsOfDay / 3600,
                  (entry.secondsOfDay / 60) % 60, entry.secondsOfDay % 60);
    return std::string(stamp) + " [" + entry.source + "] " + entry.text;
}

void LogMessage(const std::string& source, const std::string& text)
{
    if (g_logger)
    {
        g_logger->Log(source, text, 1);
    }
}
