#pragma once

// The black-box runner: the real program on a virtual display, driven like
// an operator drives it, watched on its screen, its Art-Net output, its
// standard output and its log. Everything runs on the namespace pair of
// ProgramNamespaceSupport.h: Xvfb, xdotool and the program inside the
// program's ("show") namespace, the Art-Net listener in the desk namespace,
// so nothing leaves the two. The program gets a fresh HOME holding the
// options.xml and show01.xml the test gives. Needs root, network
// namespaces, Xvfb and xdotool; where one is missing the test skips and
// says which.
//
//   TEST(MyScreen, BlackoutByMouse)
//   {
//       CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kWashShow));
//       TAVRIK_SKIP_UNLESS_READY(box);          // skips, naming what is missing
//       ASSERT_TRUE(box.Start());              // Xvfb, the program, its window
//       box.Click(80, 700);                     // or box.Xdotool("mousemove 80 700 click 1")
//       EXPECT_TRUE(box.WaitForLevels([](const uint8_t* levels) { return levels[6] == 0; }, 5000));
//       CKelmarImage shot = box.Screenshot("after-blackout");  // also kept in the build folder
//       EXPECT_EQ(CRgba(32, 32, 40, 255), CRgba(shot.GetPixel(10, 10)));
//       EXPECT_TRUE(box.Stop());                // SIGTERM, "Exited cleanly", status 0
//       EXPECT_NE(std::string::npos, box.Log().find("[UI] Native resolution: 1024x768"));
//   }
//
// Waits are on conditions with deadlines (a window, a level, a log line, a
// pixel), never fixed sleeps.

#include "support/DisplayGrab.h"
#include "support/GoldenImage.h"
#include "support/ProgramNamespaceSupport.h"
#include "support/TempFolder.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#define TAVRIK_SKIP_UNLESS_READY(box)                                                                        \
    if (!(box).IsReady())                                                                                    \
    {                                                                                                        \
        GTEST_SKIP() << "Skipped: " << (box).GetMissing();                                                   \
    }

class CBlackBox
{
public:
    struct Setup
    {
        int width = 1024;
        int height = 768;
        std::string options;
        std::string show;
        // SDL's dummy video driver instead of the virtual display (no Xvfb,
        // no window, no screenshots).
        bool dummyVideo = false;

        Setup& Screen(int w, int h)
        {
            width = w;
            height = h;
            return *this;
        }
        // The whole text of options.xml; empty writes none.
        Setup& Options(const std::string& text)
        {
            options = text;
            return *this;
        }
        // The whole text of show01.xml; empty writes none.
        Setup& Show(const std::string& text)
        {
            show = text;
            return *this;
        }
        Setup& DummyVideo()
        {
            dummyVideo = true;
            return *this;
        }
    };

    // An options.xml with the given keys, for example
    // CBlackBox::OptionsXml("<enable_artnet>on</enable_artnet>").
    static std::string OptionsXml(const std::string& keys)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<kelmar application=\"Tavrik\" "
               "version=\"1.3.96\">\n"
               "    <options>\n        " +
               keys + "\n    </options>\n</kelmar>\n";
    }

    // The options most black-box runs start from: Art-Net on, no update or
    // data check.
    static std::string ArtNetOptionsXml()
    {
        return OptionsXml("<enable_artnet>on</enable_artnet><check_updates>off</check_updates>"
                          "<check_data>off</check_data>");
    }

    // A show of two factory dimmers at 1:1 and 1:2 and nothing else.
    static std::string TwoDimmersShowXml()
    {
        return "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
               "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" "
               "label=\"Dimmer01\" "
               "address=\"1:1\" />\n"
               "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" "
               "label=\"Dimmer02\" "
               "address=\"1:2\" />\n</fixtures>\n</show>\n";
    }

    // Wash01 at 1:1 (its dimmer is channel 5, counted from 0) and "Wash up",
    // a chase of two cues at full dimmer without a fade, on fader 0 (at level
    // 0, started by its flash or its fader) and button 0.
    static std::string WashUpShowXml()
    {
        return "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
               "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Wash\" mode=\"Standard\" "
               "label=\"Wash01\" "
               "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n"
               "<cuelists>\n<cuelist label=\"Wash up\" loop=\"true\" chase=\"true\" "
               "release_time=\"00-00-00-00\">\n"
               "<targets><target>Wash01</target></targets>\n<cues>\n"
               "<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-00-00\" "
               "fade_out=\"00-00-00-00\"><stream><change attribute=\"Dimmer\"><argument "
               "type=\"Float\">1.0</argument>"
               "</change></stream></cue>\n"
               "<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-00-00\" "
               "fade_out=\"00-00-00-00\"><stream><change attribute=\"Dimmer\"><argument "
               "type=\"Float\">1.0</argument>"
               "</change></stream></cue>\n</cues>\n</cuelist>\n</cuelists>\n<playbacks>\n<faders>\n"
               "<playback index=\"0\" function=\"Cuelist\" level=\"0.000000\" fader_start=\"true\">Wash "
               "up</playback>\n</faders>\n<buttons>\n"
               "<playback index=\"0\" function=\"Cuelist\">Wash "
               "up</playback>\n</buttons>\n</playbacks>\n</show>\n";
    }

    explicit CBlackBox(const Setup& setup) : m_setup(setup)
    {
        if (geteuid() != 0)
        {
            m_missing = "the black-box runner needs root (network namespaces)";
            return;
        }
        if (!m_setup.dummyVideo)
        {
            for (const char* tool : {"Xvfb", "xdotool"})
            {
                if (!HasTool(tool))
                {
                    m_missing += std::string(m_missing.empty() ? "" : ", ") + tool + " is missing";
                }
            }
            if (!m_missing.empty())
            {
                m_missing += " (tools/install-deps.sh installs them)";
                return;
            }
        }
        m_spaces.reset(new e2e::CNamespacePair());
        if (!m_spaces->IsReady())
        {
            m_missing = "no network namespaces here (" + m_spaces->GetFailure() + ")";
            return;
        }
        m_grab.SetNamespace(m_spaces->Show());
        m_listener = e2e::OpenListener(m_spaces->Desk());
        if (m_listener < 0)
        {
            m_missing = "no Art-Net listener in the desk namespace";
        }
    }
    ~CBlackBox()
    {
        if (m_program > 0)
        {
            e2e::StopProgram(m_program);
        }
        StopDisplay();
        if (m_listener >= 0)
        {
            close(m_listener);
        }
    }
    CBlackBox(const CBlackBox&) = delete;
    CBlackBox& operator=(const CBlackBox&) = delete;

    bool IsReady() const { return m_missing.empty(); }
    // What is missing, for the skip message.
    const std::string& GetMissing() const { return m_missing; }

    boost::filesystem::path Home() const { return m_home.Path(); }
    boost::filesystem::path DataFolder() const
    {
        return m_home.Path() / "Documents" / "Kelmar Devices" / "Tavrik";
    }
    std::string Display() const { return ":" + std::to_string(m_display); }

    // The virtual display, the program on it, and its window; false (with
    // the reason in the failure message of the test) when any of it did
    // not come up within 20 seconds.
    ::testing::AssertionResult Start()
    {
        if (!IsReady())
        {
            return ::testing::AssertionFailure() << m_missing;
        }
        // A second start (a restart) finds what the first run left there.
        if (!m_startedOnce && !m_setup.options.empty())
        {
            e2e::WriteFile(DataFolder() / "options.xml", m_setup.options);
        }
        if (!m_startedOnce && !m_setup.show.empty())
        {
            e2e::WriteFile(DataFolder() / "show01.xml", m_setup.show);
        }
        m_startedOnce = true;
        m_settled.clear();
        if (!m_setup.dummyVideo)
        {
            ::testing::AssertionResult display = StartDisplay();
            if (!display)
            {
                return display;
            }
        }
        m_program = Spawn({TAVRIK_EXE}, ProgramEnvironment(), (Home() / "stdout.txt").string());
        if (m_program <= 0)
        {
            return ::testing::AssertionFailure() << "the program did not start";
        }
        if (m_setup.dummyVideo)
        {
            return WaitForOutput("started...", 20000) ? ::testing::AssertionSuccess()
                                                      : ::testing::AssertionFailure() << "no start line";
        }
        if (!WaitFor([this]() { return !FindWindow().empty(); }, 20000))
        {
            return ::testing::AssertionFailure() << "no window titled Tavrik appeared; output:\n" << Stdout();
        }
        // The window appears before its first picture, and on a busy
        // machine the display can stay one colour for longer than any
        // readiness wait: it would look settled, and a first press would
        // land before the program takes any.
        if (!WaitFor([this]() { return Painted(); }, 30000))
        {
            return ::testing::AssertionFailure() << "the window was never painted; output:\n" << Stdout();
        }
        return ::testing::AssertionSuccess();
    }

    // Runs a shell command in the program's namespace on its display;
    // returns its exit status, with what it printed in output.
    int Run(const std::string& command, std::string* output = nullptr)
    {
        const boost::filesystem::path file = Home() / ("run-" + std::to_string(m_runs++) + ".txt");
        const pid_t pid = Spawn({"/bin/sh", "-c", command}, ToolEnvironment(), file.string());
        int status = -1;
        // A tool that hangs on a stuck display is killed after 30 s, so the
        // test fails with its reason instead of running into CTest's limit.
        if (pid > 0 && !WaitFor([&]() { return waitpid(pid, &status, WNOHANG) == pid; }, 30000))
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
        }
        if (output)
        {
            *output = ReadFile(file);
        }
        boost::system::error_code ignored;
        boost::filesystem::remove(file, ignored);
        return status;
    }
    // xdotool with the arguments: "mousemove 100 200 click 1",
    // "mousedown 1", "mouseup 1", "keydown q", "keyup q", "key Return".
    bool Xdotool(const std::string& arguments, std::string* output = nullptr)
    {
        // Whatever it does may change the display: the next press looks
        // again whether the program is ready.
        m_settled.clear();
        return Run("xdotool " + arguments, output) == 0;
    }
    // The operator's hands, in screen coordinates (the window of a display of
    // its own size lies at (0, 0)). Buttons: 1 left, 2 middle, 3 right,
    // 4 and 5 the wheel. Keys by X name: "q", "1", "F1", "Return", "Escape",
    // "ctrl+z".
    //
    // Every press (a click, a mouse button or a key going down, a drag)
    // first waits until the program is ready to take it (WaitUntilReady).
    // A key is tapped with no pause between its press and its release: a
    // loaded machine cannot stretch a tap into a hold between the two.
    bool Click(int x, int y, int button = 1)
    {
        WaitUntilReady();
        return Xdotool("mousemove " + Xy(x, y) + " click " + std::to_string(button));
    }
    bool MouseDown(int x, int y, int button = 1)
    {
        WaitUntilReady();
        return Xdotool("mousemove " + Xy(x, y) + " mousedown " + std::to_string(button));
    }
    bool MouseUp(int x, int y, int button = 1)
    {
        return Xdotool("mousemove " + Xy(x, y) + " mouseup " + std::to_string(button));
    }
    // Press, a few moves on the way, release.
    bool Drag(int fromX, int fromY, int toX, int toY)
    {
        std::string moves;
        for (int i = 1; i <= 4; ++i)
        {
            moves += " mousemove " + Xy(fromX + (toX - fromX) * i / 4, fromY + (toY - fromY) * i / 4);
        }
        WaitUntilReady();
        return Xdotool("mousemove " + Xy(fromX, fromY) + " mousedown 1" + moves + " mouseup 1");
    }
    bool KeyDown(const std::string& key)
    {
        WaitUntilReady();
        return Xdotool("keydown " + key);
    }
    bool KeyUp(const std::string& key) { return Xdotool("keyup " + key); }
    bool Key(const std::string& key)
    {
        WaitUntilReady();
        return Xdotool("key --delay 0 " + key);
    }

    // Waits until the window that takes the next press is ready for it. A
    // window first shows before it has everything it shows (its values come
    // from the engine a tick or more later), and the program may still be
    // answering the last press: a press that comes then can land on what
    // is about to change. So the central display's content (or the whole
    // display, where its size has no main-screen layout) must stand still
    // for a quarter of a second (five interface ticks) first. A display
    // that never stands still (a chase running in view) is pressed after
    // ten seconds, and the test's output says so.
    void WaitUntilReady()
    {
        if (m_setup.dummyVideo || m_program <= 0)
        {
            return;
        }
        int x = 0;
        int y = 0;
        int width = m_setup.width;
        int height = m_setup.height;
        ReadyArea(x, y, width, height);
        // Asked again before any press: one picture tells whether the
        // display still stands as it stood.
        if (!m_settled.empty() && Grab(x, y, width, height) == m_settled)
        {
            return;
        }
        if (!WaitUntilSettled(x, y, width, height, 10000, &m_settled))
        {
            m_settled.clear();
            std::printf("The display kept changing for 10 s; pressing anyway\n");
            std::fflush(stdout);
        }
    }

    // Waits until the rectangle of the display has shown the same pixels
    // in every picture (one every 25 ms or so) for 250 ms; the last
    // picture's bytes in settled.
    bool WaitUntilSettled(int x, int y, int width, int height, int timeoutMs, std::string* settled = nullptr)
    {
        typedef std::chrono::steady_clock Clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        Clock::time_point since = Clock::now();
        std::string first = Grab(x, y, width, height);
        int same = 0;
        while (Clock::now() < deadline)
        {
            poll(nullptr, 0, 25);
            const Clock::time_point taken = Clock::now();
            std::string next = Grab(x, y, width, height);
            if (!next.empty() && next == first)
            {
                if (++same >= 2 && Clock::now() - since >= std::chrono::milliseconds(250))
                {
                    if (settled)
                    {
                        *settled = next;
                    }
                    return true;
                }
                continue;
            }
            first = next;
            since = taken;
            same = 0;
        }
        return false;
    }

    // Waits until the display shows the colour (red, green, blue) at the
    // point; the last screenshot is kept under the name.
    bool WaitForPixel(int x, int y, const CRgba& colour, int timeoutMs, const std::string& name = "wait")
    {
        return WaitFor(
            [&]()
            {
                const CKelmarImage shot = Screenshot(name);
                const CRgba pixel(shot.GetPixel(x, y));
                return x < shot.GetWidth() && y < shot.GetHeight() && pixel.GetRed() == colour.GetRed() &&
                       pixel.GetGreen() == colour.GetGreen() && pixel.GetBlue() == colour.GetBlue();
            },
            timeoutMs);
    }

    // Whether the picture shows the colour (red, green, blue) anywhere in
    // the rectangle.
    static bool ShowsColour(const CKelmarImage& shot, int x, int y, int width, int height,
                            const CRgba& colour)
    {
        for (int py = y; py < y + height && py < static_cast<int>(shot.GetHeight()); ++py)
        {
            for (int px = x; px < x + width && px < static_cast<int>(shot.GetWidth()); ++px)
            {
                const CRgba pixel(shot.GetPixel(px, py));
                if (pixel.GetRed() == colour.GetRed() && pixel.GetGreen() == colour.GetGreen() &&
                    pixel.GetBlue() == colour.GetBlue())
                {
                    return true;
                }
            }
        }
        return false;
    }

    // The program's window id; empty while there is none.
    std::string FindWindow()
    {
        std::string output;
        Run("xdotool search --name '^Tavrik$'", &output);
        const size_t end = output.find('\n');
        return end == std::string::npos ? output : output.substr(0, end);
    }
    // The window's position and size, as the X server has them.
    bool WindowGeometry(int& x, int& y, int& width, int& height)
    {
        const std::string window = FindWindow();
        std::string output;
        if (window.empty() || !Xdotool("getwindowgeometry --shell " + window, &output))
        {
            return false;
        }
        x = ShellValue(output, "X");
        y = ShellValue(output, "Y");
        width = ShellValue(output, "WIDTH");
        height = ShellValue(output, "HEIGHT");
        return true;
    }

    // The whole display, read over the test's own connection to it. The
    // picture is also kept as <test program folder>/blackbox/<test>/<name>.png
    // for a look; a wait that takes the same picture again and again writes
    // it once.
    CKelmarImage Screenshot(const std::string& name = "screenshot")
    {
        CKelmarImage image;
        if (!m_grab.Picture(Display(), m_setup.width, m_setup.height, image))
        {
            return CKelmarImage();
        }
        if (name != m_keptName || image != m_kept)
        {
            Keep(name, image);
        }
        return image;
    }

    // Waits for an ArtDmx frame (levels, channel 1 first) that passes the
    // check; true with the frame in levels when one came in time.
    bool WaitForLevels(const std::function<bool(const uint8_t* levels)>& check, int timeoutMs,
                       std::vector<uint8_t>* levels = nullptr)
    {
        const std::vector<std::vector<uint8_t>> frames = e2e::ReceiveFrames(m_listener, 1, timeoutMs, check);
        if (frames.empty())
        {
            return false;
        }
        if (levels)
        {
            *levels = frames.front();
        }
        return true;
    }

    // What the program printed (standard output and error).
    std::string Stdout() const { return ReadFile(Home() / "stdout.txt"); }
    bool WaitForOutput(const std::string& text, int timeoutMs)
    {
        return WaitFor([&]() { return Stdout().find(text) != std::string::npos; }, timeoutMs);
    }
    // Every log file of the day; the program writes its log when it ends.
    std::string Log() const
    {
        std::string text;
        const boost::filesystem::path folder = DataFolder() / "Logs";
        boost::system::error_code error;
        for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
        {
            text += ReadFile(it->path());
        }
        return text;
    }

    // SIGTERM, then the wait for the end: true when the program ended by
    // itself with status 0 and said "Exited cleanly".
    ::testing::AssertionResult Stop()
    {
        if (m_program <= 0)
        {
            return ::testing::AssertionFailure() << "the program is not running";
        }
        const int status = e2e::StopProgram(m_program);
        m_program = -1;
        StopDisplay();
        if (!e2e::ExitedCleanly(status))
        {
            return ::testing::AssertionFailure() << "wait status " << status << "; output:\n" << Stdout();
        }
        if (Stdout().find("Exited cleanly") == std::string::npos)
        {
            return ::testing::AssertionFailure() << "no \"Exited cleanly\"; output:\n" << Stdout();
        }
        return ::testing::AssertionSuccess();
    }

    // Stop, then Start on the same HOME: the options and shows the first
    // run saved are what the second one reads. The first run's output moves
    // to stdout.before-restart.txt, so Stdout() holds the new run's only.
    ::testing::AssertionResult Restart()
    {
        ::testing::AssertionResult stopped = Stop();
        if (!stopped)
        {
            return stopped;
        }
        boost::system::error_code ignored;
        boost::filesystem::rename(Home() / "stdout.txt", Home() / "stdout.before-restart.txt", ignored);
        return Start();
    }

    // Where the pictures of the running test are kept: a folder of its own,
    // <test program folder>/blackbox/<suite>.<test>, so that a later test
    // never overwrites what a failed one showed. It is emptied when the test
    // keeps its first picture in this process, so it holds one run's only.
    static boost::filesystem::path KeptFolder()
    {
        const boost::filesystem::path root = GoldenOutputFolder().parent_path() / "blackbox";
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!test)
        {
            return root;
        }
        const boost::filesystem::path folder =
            root / (std::string(test->test_suite_name()) + "." + test->name());
        static std::set<std::string> emptied;
        if (emptied.insert(folder.string()).second)
        {
            boost::system::error_code ignored;
            boost::filesystem::remove_all(folder, ignored);
        }
        boost::system::error_code ignored;
        boost::filesystem::create_directories(folder, ignored);
        return folder;
    }

    // Polls the condition every 20 ms until it holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            if (condition())
            {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline)
            {
                return false;
            }
            poll(nullptr, 0, 20);
        }
    }

private:
    typedef std::vector<std::pair<std::string, std::string>> Environment;

    static bool HasTool(const std::string& name)
    {
        for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        {
            if (access((folder + name).c_str(), X_OK) == 0)
            {
                return true;
            }
        }
        return false;
    }

    static std::string ReadFile(const boost::filesystem::path& file)
    {
        std::ifstream in(file.string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string Xy(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

    // The central display's content at the display's size, where the
    // windows that take presses and keys appear; the whole display where
    // that size has no main-screen layout.
    void ReadyArea(int& x, int& y, int& width, int& height) const
    {
        for (const SkinGeometry::Layout& layout : SkinGeometry::kLayouts)
        {
            if (layout.screen.width == m_setup.width && layout.screen.height == m_setup.height)
            {
                const SkinGeometry::Box content = SkinGeometry::ContentBox(layout);
                x = content.x;
                y = content.y;
                width = content.width;
                height = content.height;
                return;
            }
        }
    }

    // Whether the display shows more than one colour: the program's first
    // picture is on it.
    bool Painted()
    {
        const std::string bytes = Grab(0, 0, m_setup.width, m_setup.height);
        for (size_t at = 4; at + 4 <= bytes.size(); at += 4)
        {
            if (bytes.compare(at, 3, bytes, 0, 3) != 0)
            {
                return true;
            }
        }
        return false;
    }

    // The rectangle of the display as raw bytes; empty when it failed.
    std::string Grab(int x, int y, int width, int height)
    {
        return m_grab.Grab(Display(), x, y, width, height);
    }

    // Written beside, then renamed: a reader of the kept folder never finds
    // half a picture, and a test of another program writing a picture of
    // the same name never mixes with this one's.
    void Keep(const std::string& name, const CKelmarImage& image)
    {
        const boost::filesystem::path folder = KeptFolder();
        const boost::filesystem::path kept = folder / (name + ".png");
        const boost::filesystem::path part = folder / (name + ".png." + std::to_string(getpid()) + ".part");
        boost::system::error_code error;
        boost::filesystem::create_directories(folder, error);
        if (image.SavePng(part.string()))
        {
            boost::filesystem::rename(part, kept, error);
        }
        m_keptName = name;
        m_kept = image;
    }

    static int ShellValue(const std::string& text, const std::string& key)
    {
        const size_t at = text.find(key + "=");
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
    }

    Environment ToolEnvironment() const { return {{"DISPLAY", Display()}}; }

    Environment ProgramEnvironment() const
    {
        Environment environment = {{"HOME", Home().string()}, {"SDL_AUDIODRIVER", "dummy"}};
        if (m_setup.dummyVideo)
        {
            environment.push_back({"SDL_VIDEODRIVER", "dummy"});
        }
        else
        {
            environment.push_back({"DISPLAY", Display()});
        }
        return environment;
    }

    // Forks a process in the program's namespace with the variables set
    // (SDL_VIDEODRIVER, DISPLAY and XDG_DOCUMENTS_DIR cleared first) and its
    // output in the file.
    pid_t Spawn(const std::vector<std::string>& arguments, const Environment& environment,
                const std::string& outputFile)
    {
        const std::string space = m_spaces->Show();
        const pid_t pid = fork();
        if (pid == 0)
        {
            sigset_t set;
            sigemptyset(&set);
            pthread_sigmask(SIG_SETMASK, &set, nullptr);
            if (!e2e::EnterNamespace(space))
            {
                _exit(126);
            }
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("XDG_DOCUMENTS_DIR");
            for (const auto& variable : environment)
            {
                setenv(variable.first.c_str(), variable.second.c_str(), 1);
            }
            const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (out >= 0)
            {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            const int in = open("/dev/null", O_RDONLY);
            dup2(in, STDIN_FILENO);
            std::vector<char*> argv;
            for (const std::string& argument : arguments)
            {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    ::testing::AssertionResult StartDisplay()
    {
        // On a busy machine Xvfb now and then ends before it is ready (its
        // keyboard map failed to compile while many servers started at
        // once): a server that ended, or never gave its number, is started
        // again, a few times, each reason in the test's output.
        const int kTries = 3;
        std::string reasons;
        for (int attempt = 1; attempt <= kTries; ++attempt)
        {
            std::string reason;
            if (StartDisplayOnce(reason))
            {
                break;
            }
            const std::string line =
                "Xvfb try " + std::to_string(attempt) + " of " + std::to_string(kTries) + ": " + reason;
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            reasons += line + "\n";
            if (attempt == kTries)
            {
                return ::testing::AssertionFailure() << "Xvfb did not start:\n" << reasons;
            }
        }
        if (!WaitFor([this]() { return Run("xdotool getdisplaygeometry") == 0; }, 20000))
        {
            return ::testing::AssertionFailure()
                   << "Xvfb " << Display() << " did not answer: " << ReadFile(Home() / "xvfb.txt");
        }
        return ::testing::AssertionSuccess();
    }

    // One start of Xvfb; false, with what it said, when it ended or fell
    // silent before it gave its display number (then it is gone).
    bool StartDisplayOnce(std::string& reason)
    {
        // Xvfb picks a display number free in the program's namespace and
        // writes it to the pipe. It listens only on that namespace's own
        // socket (no socket file in /tmp): servers in other namespaces, of
        // another test run, often have the same number, and each would
        // replace the others' socket file, so that a client outside reached
        // whichever came last. The program, the tools and the test's own
        // connection all reach it from inside the namespace. It must not
        // reset when its last client leaves: the readiness check below is
        // such a client, and SDL opens the display twice on start; a server
        // in the middle of a reset refuses the program's connection.
        int numberPipe[2];
        if (pipe(numberPipe) != 0)
        {
            reason = "no pipe for the display number";
            return false;
        }
        fcntl(numberPipe[0], F_SETFD, FD_CLOEXEC);
        const boost::filesystem::path output = Home() / "xvfb.txt";
        boost::system::error_code ignored;
        boost::filesystem::remove(output, ignored);
        const std::string screen =
            std::to_string(m_setup.width) + "x" + std::to_string(m_setup.height) + "x24";
        m_server = Spawn({"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", screen,
                          "-nolisten", "tcp", "-nolisten", "unix", "-noreset"},
                         Environment(), output.string());
        close(numberPipe[1]);
        const int number = ReadDisplayNumber(numberPipe[0], 20000);
        close(numberPipe[0]);
        if (m_server > 0 && number >= 0)
        {
            m_display = number;
            return true;
        }
        if (m_server <= 0)
        {
            reason = "it could not be started";
            return false;
        }
        StopDisplay();
        reason = number == -2 ? "no display number within 20 s" : "it ended before giving its display number";
        const std::string said = ReadFile(output);
        reason += said.empty() ? " and said nothing" : "; it said:\n" + said;
        return false;
    }

    // The number Xvfb writes when it is ready, ended by a new line; -1 when
    // the pipe closes first (or carries something else), -2 when nothing
    // comes within the time.
    static int ReadDisplayNumber(int fd, int timeoutMs)
    {
        std::string text;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until && text.size() < 16)
        {
            pollfd entry = {fd, POLLIN, 0};
            const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  until - std::chrono::steady_clock::now())
                                                  .count());
            if (poll(&entry, 1, left > 0 ? left : 0) <= 0)
            {
                continue;
            }
            char c = 0;
            if (read(fd, &c, 1) != 1)
            {
                return -1;
            }
            if (c == '\n')
            {
                return text.empty() ? -1 : std::atoi(text.c_str());
            }
            if (c < '0' || c > '9')
            {
                return -1;
            }
            text += c;
        }
        return text.size() < 16 ? -2 : -1;
    }

    void StopDisplay()
    {
        // Our own connection goes first: a server gone under it would end
        // the test program.
        m_grab.Close();
        if (m_server > 0)
        {
            kill(m_server, SIGTERM);
            int status = 0;
            if (!WaitFor([&]() { return waitpid(m_server, &status, WNOHANG) == m_server; }, 10000))
            {
                kill(m_server, SIGKILL);
                waitpid(m_server, &status, 0);
            }
            m_server = -1;
        }
    }

    Setup m_setup;
    std::string m_missing;
    std::unique_ptr<e2e::CNamespacePair> m_spaces;
    CTempFolder m_home;
    int m_listener = -1;
    int m_display = 180;
    int m_runs = 0;
    pid_t m_server = -1;
    pid_t m_program = -1;
    bool m_startedOnce = false;
    // The display's bytes as they stood when it last settled, until the
    // next press.
    std::string m_settled;
    // The last picture kept, and its name.
    std::string m_keptName;
    CKelmarImage m_kept;
    CDisplayGrab m_grab;
};
