/*
 * Checks the logging facade: LogMessage hands each line and its level to the installed CLogSink,
 * or writes it to standard error as "[source] text" when no sink is installed. SetLogSink returns
 * the sink it replaces. The fixture uses that return value to clear the sink before each test and
 * to put the earlier one back afterwards.
 */
#include "util/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Records each line as source|text|level, so a test can compare the exact sequence the sink
// received.
class CListSink : public CLogSink
{
public:
    void Log(const std::string& source, const std::string& text, TLogLevel level) override
    {
        lines.push_back(source + "|" + text + "|" + std::to_string(level));
    }
    std::vector<std::string> lines;
};

// Removes whatever sink a test installed, so the next one starts without.
class LogFacade : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = SetLogSink(nullptr); }
    void TearDown() override { SetLogSink(m_previous); }

private:
    CLogSink* m_previous = nullptr;
};
} // namespace

TEST_F(LogFacade, WithoutASinkLinesGoToStandardError)
{
    // Before the logger exists and after it is gone nothing is dropped.
    ::testing::internal::CaptureStderr();
    LogMessage("Engine", "early line");
    LogMessage("Options", "late line", 3);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("[Engine] early line\n[Options] late line\n", written);
}

TEST_F(LogFacade, TheInstalledSinkTakesEveryLineWithItsLevel)
{
    CListSink sink;
    // SetUp has already cleared the sink, so installing this one returns null as the sink it
    // replaced.
    EXPECT_EQ(nullptr, SetLogSink(&sink));
    ::testing::internal::CaptureStderr();
    // A line logged without a level reaches the sink with level 1, as the expected "Patch|one|1"
    // shows.
    LogMessage("Patch", "one");
    LogMessage("Patch", "two", 4);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ((std::vector<std::string>{"Patch|one|1", "Patch|two|4"}), sink.lines);
    EXPECT_EQ(&sink, GetLogSink());
}

TEST_F(LogFacade, AReplacedSinkIsNeverCalledAgain)
{
    CListSink first;
    CListSink second;
    SetLogSink(&first);
    LogMessage("A", "to first");
    EXPECT_EQ(&first, SetLogSink(&second));
    LogMessage("A", "to second");
    EXPECT_EQ(&second, SetLogSink(nullptr));
    ::testing::internal::CaptureStderr();
    LogMessage("A", "to nobody");
    EXPECT_EQ("[A] to nobody\n", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(1u, first.lines.size());
    EXPECT_EQ(1u, second.lines.size());
}
