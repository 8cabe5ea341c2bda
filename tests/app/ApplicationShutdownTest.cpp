/*
 * Runs a full start and shutdown under a temporary HOME and checks what is left on disk. Three
 * things must be there: the settings file, exactly one log file whose name CLogger accepts, and
 * that log's header lines, data-directory line, saved-settings line and final Close.
 */
#include "app/Application.h"

#include "app/Logger.h"
#include "support/TempFolder.h"
#include "util/TextFileLines.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

TEST(ApplicationShutdown, LeavesTheSettingsFileAndALogThatEndsWithClose)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.String().c_str());
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    // The data folder follows from HOME because XDG_DOCUMENTS_DIR is unset.
    const fs::path data = home.Path() / "Documents" / "Kelmar Devices" / "Tavrik";
    {
        char name[] = "tavrik";
        char* argv[] = {name, nullptr};
        CApplication application(1, argv);
        ASSERT_NE(nullptr, g_logger);
        EXPECT_EQ(2, g_logger->GetLevel());
        application.OnShutdown();
    }
    // The global logger is cleared once the application is destroyed.
    EXPECT_EQ(nullptr, g_logger);
    EXPECT_TRUE(fs::is_regular_file(data / "options.xml"));

    std::vector<fs::path> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "Logs"))
    {
        logs.push_back(entry.path());
    }
    ASSERT_EQ(1u, logs.size());
    EXPECT_TRUE(CLogger::IsLogFileName(logs[0].filename().string()));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(logs[0], lines));
    // Five lines is the least a closed log can hold: the four header lines and Close; lines[2] is
    // the application directory and is not checked.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(std::string::npos, lines[0].find("] [Logger] Open"));
    EXPECT_NE(std::string::npos, lines[1].find("] [Logger] Tavrik 1.3.96 on Linux"));
    EXPECT_NE(std::string::npos, lines[3].find("] [Logger] Data directory: " + data.string()));
    EXPECT_NE(std::string::npos, lines.back().find("] [Logger] Close"));
    // The engine's last words come before the logger closes.
    bool saved = false;
    // The save line is searched for anywhere, because only its presence before Close matters, not
    // its position.
    for (const std::string& line : lines)
    {
        saved = saved ||
                line.find("[Options] Saved (" + (data / "options.xml").string() + ")") != std::string::npos;
    }
    EXPECT_TRUE(saved);
}
