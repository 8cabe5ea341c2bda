/*
 * Exercises CLogger over a temporary data folder with a clock the fixture controls. The tests
 * cover the file's header and Close line, level filtering, how the date-plus-index file names are
 * chosen, the in-memory mode without a folder, and the rollover at 4096 entries. They also cover
 * pruning of old log files by write time, the 300-second timed flush, thread safety, and
 * installing the logger as the global log sink.
 */
#include "app/Logger.h"

#include "support/TempFolder.h"
#include "util/TextFileLines.h"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>

#include <fstream>
#include <thread>

namespace fs = boost::filesystem;

namespace
{
// Microseconds since midnight: 14:03:07 is 50587 s, so 50587000000.
CTimeValue TimeOfDay(int hours, int minutes, int seconds)
{
    CTimeValue time;
    time.SetFromTimeOfDay((hours * 3600LL + minutes * 60LL + seconds) * 1000000LL);
    return time;
}

// A logger setup over a temporary data folder with a clock the test sets.
struct LogFixture
{
    CTempFolder data;
    CDate today{2026, 3, 1};
    CTimeValue now = TimeOfDay(14, 3, 7);

    // The clock lambdas read today and now on every call, so a test can move the date mid-run, as
    // the midnight rollover test does.
    CLoggerSetup Setup()
    {
        CLoggerSetup setup;
        setup.dataDirectory = data.Path();
        setup.applicationDirectory = "/opt/tavrik";
        setup.applicationName = "Tavrik";
        setup.version = CVersion(1, 3, 96);
        setup.clock.timeOfDay = [this]() { return now; };
        setup.clock.date = [this]() { return today; };
        return setup;
    }
    fs::path Logs() const { return data.Path() / "Logs"; }
    std::vector<std::string> Lines(const std::string& name) const
    {
        std::vector<std::string> lines;
        ReadTextLines(Logs() / name, lines);
        return lines;
    }
    // Writes a one-line file and sets its last write time to noon of the given day, counted in
    // seconds since 1970-01-01, so pruning sees that date whatever the name says.
    void Touch(const std::string& name, const CDate& written) const
    {
        const fs::path path = Logs() / name;
        std::ofstream(path.string()) << "old\n";
        const boost::gregorian::date day(static_cast<unsigned short>(written.GetYear()),
                                         static_cast<unsigned short>(written.GetMonth()),
                                         static_cast<unsigned short>(written.GetDay()));
        const long days = (day - boost::gregorian::date(1970, 1, 1)).days();
        fs::last_write_time(path, static_cast<std::time_t>(days) * 86400 + 12 * 3600);
    }
};
} // namespace

TEST(Logger, OpensWithItsHeaderAndClosesWithClose)
{
    LogFixture fixture;
    std::string name;
    {
        CLogger logger(2, fixture.Setup());
        name = logger.GetFileName();
        // The name is the date as yyyymmdd followed by a three-digit index that starts at 001.
        EXPECT_EQ("20260301001.txt", name);
        // Nothing is on disk until the first write.
        EXPECT_FALSE(fs::exists(fixture.Logs() / name));
        logger.Log("Options", "Saved (x)", 1);
    }
    // Four header lines come before the logged entries, and Close comes after them.
    const std::vector<std::string> expected = {
        "[14:03:07] [Logger] Open",
        "[14:03:07] [Logger] Tavrik 1.3.96 on Linux",
        "[14:03:07] [Logger] Application directory: /opt/tavrik",
        "[14:03:07] [Logger] Data directory: " + fixture.data.String(),
        "[14:03:07] [Options] Saved (x)",
        "[14:03:07] [Logger] Close",
    };
    EXPECT_EQ(expected, fixture.Lines(name));
}

TEST(Logger, KeepsOnlyEntriesUpToItsLevel)
{
    LogFixture fixture;
    {
        CLogger logger(2, fixture.Setup());
        logger.Log("Test", "one", 1);
        logger.Log("Test", "two", 2);
        logger.Log("Test", "three", 3);
        const std::vector<CLogEntry> entries = logger.GetEntries();
        // Four header lines plus "one" and "two" make six; "three" is above level 2 and is
        // dropped.
        ASSERT_EQ(6u, entries.size());
        EXPECT_EQ("one", entries[4].text);
        EXPECT_EQ("two", entries[5].text);
        EXPECT_EQ(2, entries[5].level);
    }
    {
        // At level 0 even the opening lines are dropped and the file is empty.
        CLogger logger(0, fixture.Setup());
        logger.Log("Test", "one", 1);
        EXPECT_TRUE(logger.GetEntries().empty());
        // The index is 002 because the first logger's 001 file now exists.
        EXPECT_EQ("20260301002.txt", logger.GetFileName());
    }
    EXPECT_TRUE(fixture.Lines("20260301002.txt").empty());
    // At level 0 the file is still created, only empty.
    EXPECT_TRUE(fs::exists(fixture.Logs() / "20260301002.txt"));
}

TEST(Logger, FileNamesSkipEveryIndexInUseWhateverItsCase)
{
    LogFixture fixture;
    fs::create_directories(fixture.Logs());
    std::ofstream((fixture.Logs() / "20260301001.txt").string()) << "a\n";
    std::ofstream((fixture.Logs() / "20260301002.TXT").string()) << "b\n";
    std::ofstream((fixture.Logs() / "20260228003.txt").string()) << "c\n";
    CLogger logger(2, fixture.Setup());
    // Today's 001 and 002 are taken, whatever the case of the extension, and 20260228003 carries
    // another date, so 003 is next.
    EXPECT_EQ("20260301003.txt", logger.GetFileName());
}

TEST(Logger, WithoutAClockUsesTheFixedDateAndMidnight)
{
    CTempFolder data;
    CLoggerSetup setup;
    setup.dataDirectory = data.Path();
    CLogger logger(2, setup);
    EXPECT_EQ("20071227001.txt", logger.GetFileName());
    EXPECT_EQ("[00:00:00] [Logger] Open", CLogger::FormatEntry(logger.GetEntries().front()));
}

TEST(Logger, WithoutADataFolderTheLogStaysInMemory)
{
    CTempFolder work;
    // An empty data folder must not write anything relative to the current directory, so the test
    // runs in an empty folder and checks it afterwards.
    const fs::path previous = fs::current_path();
    fs::current_path(work.Path());
    {
        CLogger logger(2, CLoggerSetup());
        logger.Log("Test", "kept", 1);
        // Four header lines plus "kept".
        EXPECT_EQ(5u, logger.GetEntries().size());
    }
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(work.Path()));
}

TEST(Logger, RollsOverAfter4096EntriesIntoTheNextFile)
{
    LogFixture fixture;
    CLogger logger(2, fixture.Setup());
    // Four opening lines plus 4093 makes the 4097th entry.
    for (int i = 0; i < 4092; ++i)
    {
        logger.Log("Test", "entry " + std::to_string(i), 1);
    }
    EXPECT_EQ("20260301001.txt", logger.GetFileName());
    // 4096 entries in memory is the limit; the next Log writes all 4097 to the file and starts the
    // next index with only the continuation notice.
    EXPECT_EQ(4096u, logger.GetEntries().size());
    logger.Log("Test", "last of the first file", 1);

    const std::vector<std::string> first = fixture.Lines("20260301001.txt");
    ASSERT_EQ(4097u, first.size());
    EXPECT_EQ("[14:03:07] [Logger] Open", first.front());
    EXPECT_EQ("[14:03:07] [Test] last of the first file", first.back());
    EXPECT_EQ("20260301002.txt", logger.GetFileName());
    const std::vector<CLogEntry> entries = logger.GetEntries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("Logging continued in new file", entries[0].text);
    EXPECT_EQ("Logger", entries[0].source);
}

TEST(Logger, ARolloverAfterMidnightStartsTheNewDateAtOne)
{
    LogFixture fixture;
    CLogger logger(2, fixture.Setup());
    // The date changes after the logger opened, so the rollover names the new file with the new
    // date at index 001, while the old file keeps its 4 + 4093 = 4097 lines.
    fixture.today = CDate(2026, 3, 2);
    for (int i = 0; i < 4093; ++i)
    {
        logger.Log("Test", "entry", 1);
    }
    EXPECT_EQ("20260302001.txt", logger.GetFileName());
    EXPECT_EQ(4097u, fixture.Lines("20260301001.txt").size());
}

TEST(Logger, PrunesOnlyItsOwnFilesOlderThanTwoWeeksByRealDates)
{
    LogFixture fixture; // today is 2026-03-01
    fs::create_directories(fixture.Logs());
    struct Case
    {
        const char* name;
        CDate written;
        bool kept;
    } cases[] = {
        {"20260214001.txt", CDate(2026, 2, 14), false}, // 15 days
        {"20260215001.txt", CDate(2026, 2, 15), true},  // 14 days, though month*30+day says 16
        {"20260301001.txt", CDate(2026, 3, 1), true},   // today's, and it blocks index 001
        {"20260305001.txt", CDate(2026, 3, 5), true},   // written after today
        {"20250301001.TXT", CDate(2025, 3, 1), false},  // a year old, upper-case extension
        {"20251231001.txt", CDate(2026, 1, 31), false}, // the name's date does not count
        {"notes.txt", CDate(2025, 1, 1), true},         // not a log file
        {"2026021400.txt", CDate(2025, 1, 1), true},    // index too short
        {"20260214001.txt.bak", CDate(2025, 1, 1), true},
    };
    for (const Case& c : cases)
    {
        fixture.Touch(c.name, c.written);
    }
    CLogger logger(2, fixture.Setup());
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.kept, fs::exists(fixture.Logs() / c.name)) << c.name;
    }
    // Today's kept 001 file pushes the new log to 002.
    EXPECT_EQ("20260301002.txt", logger.GetFileName());
}

TEST(Logger, TickWritesOnTheFirstCallAfter300Seconds)
{
    LogFixture fixture;
    CLogger logger(2, fixture.Setup());
    const fs::path file = fixture.Logs() / logger.GetFileName();
    // A call writes when the earlier calls since the last write reach 300 s; its own seconds are
    // dropped. Three 100 s calls reach 300, so the fourth call writes.
    for (int i = 0; i < 3; ++i)
    {
        logger.Tick(100.0f);
    }
    EXPECT_FALSE(fs::exists(file));
    logger.Tick(100.0f); // this call's seconds are not counted
    EXPECT_EQ(4u, fixture.Lines(logger.GetFileName()).size());

    logger.Log("Test", "later", 1);
    // After the write the count restarts at 0, so three more 100 s calls reach 300 again, and the
    // zero-second call after them writes the new line.
    for (int i = 0; i < 3; ++i)
    {
        logger.Tick(100.0f);
    }
    EXPECT_EQ(4u, fixture.Lines(logger.GetFileName()).size());
    logger.Tick(0.0f);
    EXPECT_EQ(5u, fixture.Lines(logger.GetFileName()).size());

    // Nothing new: the next period writes nothing.
    fs::remove(file);
    // With no new entries, a period that comes due writes nothing, so the removed file stays
    // absent.
    for (int i = 0; i < 5; ++i)
    {
        logger.Tick(100.0f);
    }
    EXPECT_FALSE(fs::exists(file));
}

TEST(Logger, SetLevelIsLogged)
{
    CLogger logger(2, CLoggerSetup());
    logger.SetLevel(1);
    EXPECT_EQ(1, logger.GetLevel());
    // The level change is recorded as the newest entry.
    EXPECT_EQ("Log level set to 1", logger.GetEntries().back().text);
}

TEST(Logger, EveryThreadCanLog)
{
    CLogger logger(2, CLoggerSetup());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&logger, t]()
            {
                for (int i = 0; i < 500; ++i)
                {
                    logger.Log("Thread" + std::to_string(t), "entry", 1);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // Four header lines plus 4 × 500 entries: no entry is lost between threads.
    EXPECT_EQ(4u + 2000u, logger.GetEntries().size());
}

TEST(Logger, InstalledAsTheSinkItTakesEveryLayersLines)
{
    CLogger logger(2, CLoggerSetup());
    CLogSink* previous = SetLogSink(&logger);
    // LogMessage goes to whichever sink is installed, at level 1; once the previous sink is
    // restored, "elsewhere" no longer reaches this logger.
    LogMessage("Test", "somewhere");
    SetLogSink(previous);
    LogMessage("Test", "elsewhere");
    EXPECT_EQ("somewhere", logger.GetEntries().back().text);
    EXPECT_EQ(1, logger.GetEntries().back().level);
}
