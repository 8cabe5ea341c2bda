#include "support/ProgramNamespaceSupport.h"
#include "support/ProgramRunSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = boost::filesystem;

// The real program loads a show whose button playback plays a chase in the
// background: without anyone touching a control, the chase runs on the
// two factory dimmers and its steps show in the Art-Net output.
namespace
{
using namespace e2e;

void PrepareShow(const CTempFolder& home, bool background)
{
    const fs::path data = home.Path() / "Documents" / "Kelmar Devices" / "Tavrik";
    const std::string cue = "<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" "
                            "fade_in=\"00-00-00-00\" fade_out=\"00-00-00-00\">";
    const std::string change = "<change attribute=\"Dimmer\"><argument type=\"Float\">";
    WriteFile(
        data / "show01.xml",
        "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
        "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"D1\" "
        "address=\"1:1\" virtual_dimmer=\"false\" />\n"
        "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"D2\" "
        "address=\"1:2\" virtual_dimmer=\"false\" />\n</fixtures>\n"
        "<cuelists>\n<cuelist label=\"Chase\" loop=\"true\" chase=\"true\" release_time=\"00-00-00-00\">\n"
        "<targets><target>D1</target><target>D2</target></targets>\n<cues>\n" +
            cue + "<stream>" + change + "1.0</argument></change></stream><stream>" + change +
            "0.0</argument></change></stream></cue>\n" + cue + "<stream>" + change +
            "0.0</argument></change></stream><stream>" + change +
            "1.0</argument></change></stream></cue>\n"
            "</cues>\n</cuelist>\n</cuelists>\n<playbacks>\n<faders />\n<buttons>\n"
            "<playback index=\"0\" function=\"Cuelist\"" +
            (background ? " background=\"true\"" : "") +
            ">Chase</playback>\n</buttons>\n</playbacks>\n</show>\n");
    WriteFile(data / "options.xml",
              "<?xml version=\"1.0\" ?>\n<kelmar application=\"Tavrik\" version=\"1.3.96\">\n"
              "<options>\n<enable_artnet>on</enable_artnet>\n<check_updates>off</check_updates>\n"
              "<check_data>off</check_data>\n</options>\n</kelmar>\n");
}

// The levels of the two dimmers in the frames that came within the time.
std::set<std::pair<int, int>> SeenLevels(const std::string& desk, const std::string& show,
                                         const CTempFolder& home, int timeoutMs)
{
    const int listener = OpenListener(desk);
    EXPECT_GE(listener, 0);
    if (listener < 0)
    {
        return {};
    }
    const pid_t pid = StartProgram(home.String(), show);
    EXPECT_GT(pid, 0);
    std::set<std::pair<int, int>> seen;
    // The time counts from the first frame: a slow start (a sanitizer build
    // on a busy machine loads its pictures for seconds) is no missing frame.
    e2e::ReceiveFrames(listener, 1, 30000,
                       [&](const uint8_t* levels)
                       {
                           seen.insert(std::make_pair(levels[0], levels[1]));
                           return true;
                       });
    e2e::ReceiveFrames(listener, 1, timeoutMs,
                       [&](const uint8_t* levels)
                       {
                           seen.insert(std::make_pair(levels[0], levels[1]));
                           // One frame is kept, once both steps were seen: enough.
                           return seen.count(std::make_pair(255, 0)) && seen.count(std::make_pair(0, 255));
                       });
    if (pid > 0)
    {
        const int status = StopProgram(pid);
        EXPECT_TRUE(ExitedCleanly(status)) << "wait status " << status;
    }
    close(listener);
    return seen;
}
} // namespace

TEST(PlaybackStartup, ABackgroundButtonPlaysItsChaseFromTheStart)
{
    CNamespacePair spaces;
    if (!spaces.IsReady())
    {
        GTEST_SKIP() << "network namespaces are not permitted here (" << spaces.GetFailure() << ")";
    }
    CTempFolder home;
    PrepareShow(home, true);
    const std::set<std::pair<int, int>> seen = SeenLevels(spaces.Desk(), spaces.Show(), home, 30000);
    EXPECT_EQ(1u, seen.count(std::make_pair(255, 0))) << "the chase's first step";
    EXPECT_EQ(1u, seen.count(std::make_pair(0, 255))) << "and its second";
    // The mirror followed the running chase without a complaint.
    const std::string logs = ReadLogs(home.Path() / "Documents" / "Kelmar Devices" / "Tavrik");
    EXPECT_NE(std::string::npos, logs.find("[Logger] Close")) << logs;
    std::istringstream lines(logs);
    for (std::string line; std::getline(lines, line);)
    {
        // Its one line at the end counts the macros it received.
        if (line.find("[Proxy]") != std::string::npos &&
            line.find("[Proxy] Proxy received ") == std::string::npos)
        {
            ADD_FAILURE() << line;
        }
    }
}

TEST(PlaybackStartup, WithoutTheBackgroundFlagTheChaseWaitsForItsButton)
{
    CNamespacePair spaces;
    if (!spaces.IsReady())
    {
        GTEST_SKIP() << "network namespaces are not permitted here (" << spaces.GetFailure() << ")";
    }
    CTempFolder home;
    PrepareShow(home, false);
    const std::set<std::pair<int, int>> seen = SeenLevels(spaces.Desk(), spaces.Show(), home, 4000);
    ASSERT_FALSE(seen.empty()) << "Art-Net frames came";
    for (const std::pair<int, int>& levels : seen)
    {
        EXPECT_EQ(std::make_pair(0, 0), levels);
    }
}
