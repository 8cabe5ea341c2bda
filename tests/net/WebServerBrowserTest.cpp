/*
 * Drives the shipped web page in a headless Chromium to check the web server end to end.
 * FindChromium looks for the browser on PATH, and the test is skipped when none is found.
 * CChromium spawns the browser with a DevTools pipe and sends JSON commands with Call. While it
 * waits, it calls a pump that runs CWebServer::ProcessCommands on the test thread, as the engine
 * tick would, so the page's requests are served only while the test waits. The test opens a page
 * on the server's port, attaches a session, reads page state with Evaluate and WaitFor, clicks
 * with real mouse events, and checks the playbacks, bank and programmer it shares with the server.
 */
#include "net/WebServer.h"

#include "engine/playback/Programmer.h"
#include "support/TempFolder.h"
#include "support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn, so the browser inherits the test's environment.
extern char** environ;

namespace fs = boost::filesystem;

namespace
{
// The whole browser session must end within this.
const int kSessionSeconds = 90;

// Walks the PATH folders in order and tries both executable names in each. An unset PATH falls
// back to two standard folders, and an empty result means neither name was found.
std::string FindChromium()
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        for (const char* name : {"chromium", "chromium-browser"})
        {
            const fs::path candidate = fs::path(folder) / name;
            // Empty PATH entries are skipped rather than tried as the current folder.
            if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            {
                return candidate.string();
            }
        }
    }
    return std::string();
}

// Wraps text as a JSON string, escaping only the double quote, the backslash and newline; every
// other character is copied as it is.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// A headless Chromium driven over its DevTools pipe (fd 3 in, fd 4 out,
// each message a JSON text ended by a zero byte). While it waits for an
// answer it keeps calling the pump, which stands for the engine's tick.
class CChromium
{
public:
    // If any step fails before the spawn, m_pid stays -1 and IsRunning reports false.
    CChromium(const std::string& executable, const fs::path& profile, std::function<void()> pump)
        : m_pump(std::move(pump))
    {
        int toBrowser[2];
        int fromBrowser[2];
        // Close-on-exec keeps these ends out of the browser, except where the spawn actions place
        // them on 3 and 4.
        if (pipe2(toBrowser, O_CLOEXEC) != 0 || pipe2(fromBrowser, O_CLOEXEC) != 0)
        {
            return;
        }
        // Above the descriptors the browser is given, so dup2 always copies.
        m_write = fcntl(toBrowser[1], F_DUPFD_CLOEXEC, 10);
        m_read = fcntl(fromBrowser[0], F_DUPFD_CLOEXEC, 10);
        const int childRead = fcntl(toBrowser[0], F_DUPFD_CLOEXEC, 10);
        const int childWrite = fcntl(fromBrowser[1], F_DUPFD_CLOEXEC, 10);
        // The originals may sit on 3 or 4 and are closed once copied above 10. If a child end were
        // already on 3, dup2 onto itself would leave close-on-exec set, and the browser would lose
        // the pipe.
        for (int fd : {toBrowser[0], toBrowser[1], fromBrowser[0], fromBrowser[1]})
        {
            close(fd);
        }
        // The browser's output goes to a log beside the profile folder, not into the test's
        // output.
        const std::string log = (profile.parent_path() / "chromium.log").string();
        const std::vector<std::string> arguments = {
            executable,
            "--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-extensions",
            "--user-data-dir=" + profile.string(),
            "--remote-debugging-pipe",
            "about:blank",
        };
        // argv points into arguments, which must stay alive until posix_spawn has run.
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
        {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 in the child clears close-on-exec on 3 and 4, so these two pipe ends survive into
        // the browser while the close-on-exec copies do not.
        posix_spawn_file_actions_adddup2(&actions, childRead, 3);
        posix_spawn_file_actions_adddup2(&actions, childWrite, 4);
        // The actions run in order, so the open must come before 1 is copied onto 2; standard
        // error then shares the log.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, executable.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes the child's ends, so a read on m_read sees end of file once the
        // browser exits.
        close(childRead);
        close(childWrite);
    }

    ~CChromium()
    {
        // Asks the browser to close and checks every 20 ms for up to 5 s, then kills and reaps it
        // so no child process is left.
        if (m_pid > 0)
        {
            Send("Browser.close", "{}", std::string());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            int status = 0;
            while (waitpid(m_pid, &status, WNOHANG) == 0)
            {
                if (std::chrono::steady_clock::now() > deadline)
                {
                    kill(m_pid, SIGKILL);
                    waitpid(m_pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        close(m_write);
        close(m_read);
    }

    bool IsRunning() const { return m_pid > 0; }

    // Sends a command and returns its answer's "result", or throws nothing
    // and gives an empty tree (with the error in GetError) when it fails.
    boost::property_tree::ptree Call(const std::string& method, const std::string& params,
                                     const std::string& session)
    {
        // Send returns -1 when writing fails, which skips the loop and reports no answer.
        const int id = Send(method, params, session);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && id > 0)
        {
            std::string message;
            if (!Receive(message))
            {
                break;
            }
            boost::property_tree::ptree tree;
            try
            {
                std::istringstream in(message);
                boost::property_tree::read_json(in, tree);
            }
            catch (const std::exception&)
            {
                // Messages that are not valid JSON are skipped, not treated as a failure.
                continue;
            }
            // Events and answers to other ids come over the same pipe and are passed over.
            if (tree.get<int>("id", -1) != id)
            {
                continue;
            }
            if (tree.count("error"))
            {
                m_error = message;
                return boost::property_tree::ptree();
            }
            // A matching answer without a result gives an empty tree, like a failure but with no
            // error recorded.
            return tree.get_child("result", boost::property_tree::ptree());
        }
        // Reached on timeout, when the browser is gone, or when the send failed. The deadline is
        // checked only between messages, since Receive itself waits until a message arrives or the
        // pipe closes.
        m_error = "no answer to " + method;
        return boost::property_tree::ptree();
    }

    // The value of a script expression, as text.
    std::string Evaluate(const std::string& session, const std::string& expression)
    {
        const boost::property_tree::ptree result =
            Call("Runtime.evaluate",
                 "{\"expression\":" + JsonString("String(" + expression + ")") + ",\"returnByValue\":true}",
                 session);
        return result.get<std::string>("result.value", "<none>");
    }

    // Waits until the expression gives the wanted text.
    bool WaitFor(const std::string& session, const std::string& expression, const std::string& wanted,
                 int timeoutMs = 20000)
    {
        // Each pass evaluates and then pumps for about 50 ms, so the server keeps answering the
        // page between checks; m_last keeps the last text for failure messages.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            m_last = Evaluate(session, expression);
            if (m_last == wanted)
            {
                return true;
            }
            PumpFor(50);
        }
        return false;
    }

    // A real mouse click in the middle of the element.
    bool Click(const std::string& session, const std::string& selector)
    {
        // The script returns the element's centre as "x,y" in viewport pixels. If no element
        // matches, the script throws and the result has no comma.
        const std::string where =
            Evaluate(session, "(function(){var r=document.querySelector(" + JsonString(selector) +
                                  ").getBoundingClientRect();return "
                                  "Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2);})()");
        const size_t comma = where.find(',');
        if (comma == std::string::npos)
        {
            m_error = "no element " + selector;
            return false;
        }
        const std::string x = where.substr(0, comma);
        const std::string y = where.substr(comma + 1);
        // A press and a release at the same point make one left click; the answers to these two
        // calls are not checked.
        for (const char* type : {"mousePressed", "mouseReleased"})
        {
            Call("Input.dispatchMouseEvent",
                 std::string("{\"type\":\"") + type + "\",\"x\":" + x + ",\"y\":" + y +
                     ",\"button\":\"left\",\"clickCount\":1}",
                 session);
        }
        return true;
    }

    // Keeps serving the page's requests for the given time, calling the pump every 5 ms.
    void PumpFor(int milliseconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until)
        {
            m_pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const std::string& GetError() const { return m_error; }
    const std::string& GetLast() const { return m_last; }

private:
    int Send(const std::string& method, const std::string& params, const std::string& session)
    {
        // Ids start at 1, so a failed send's -1 can never match an answer.
        const int id = ++m_nextId;
        std::string message =
            "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
        // Commands for the page carry its session id; browser-wide ones such as
        // Target.createTarget go without one.
        if (!session.empty())
        {
            message += ",\"sessionId\":\"" + session + "\"";
        }
        message += "}";
        // Each message on the pipe ends with a zero byte.
        message.push_back('\0');
        size_t sent = 0;
        // Loops over partial writes and retries after EINTR; any other failure gives -1.
        while (sent < message.size())
        {
            const ssize_t n = write(m_write, message.data() + sent, message.size() - sent);
            if (n <= 0)
            {
                if (n < 0 && errno == EINTR)
                {
                    continue;
                }
                return -1;
            }
            sent += static_cast<size_t>(n);
        }
        return id;
    }

    // One message, pumping while none has come; false when the browser is gone.
    bool Receive(std::string& message)
    {
        for (;;)
        {
            // Complete messages already buffered are returned before anything more is read, so one
            // read that brought several messages serves several calls.
            const size_t end = m_inbox.find('\0');
            if (end != std::string::npos)
            {
                message = m_inbox.substr(0, end);
                m_inbox.erase(0, end + 1);
                return true;
            }
            // The pump runs before every 10 ms poll, so the server keeps working while the browser
            // has nothing to say.
            m_pump();
            pollfd fd = {m_read, POLLIN, 0};
            const int ready = poll(&fd, 1, 10);
            if (ready < 0 && errno != EINTR)
            {
                return false;
            }
            if (ready <= 0)
            {
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(m_read, buffer, sizeof(buffer));
            // Zero means the browser closed its end; an error also ends the wait.
            if (n <= 0)
            {
                return false;
            }
            m_inbox.append(buffer, static_cast<size_t>(n));
        }
    }

    // Called on the test thread whenever the class waits.
    std::function<void()> m_pump;
    pid_t m_pid = -1;
    int m_write = -1;
    int m_read = -1;
    int m_nextId = 0;
    std::string m_inbox;
    std::string m_error;
    std::string m_last;
};
} // namespace

// The shipped page in a real browser: it shows the bank's eight buttons,
// a click presses the playback on the desk, and the button's LED follows.
TEST(WebServerBrowser, PressingAButtonFiresThePlaybackAndLightsItsLed)
{
    const std::string chromium = FindChromium();
    // Without a browser the test is skipped, not failed.
    if (chromium.empty())
    {
        GTEST_SKIP()
            << "chromium is not installed (tools/install-deps.sh installs it): the page is not tried in a "
               "browser";
    }
    // The start time for the kSessionSeconds check at the end.
    const auto started = std::chrono::steady_clock::now();
    CTempFolder temp;
    CProgrammer programmer(nullptr);
    CWebTestPlaybacks playbacks(&programmer);
    // Beside the stopped cue lists: a paused one, a selected group, a
    // playing stack list and an unassigned button.
    playbacks.buttons[5]->SetColour(CRgba(255, 255, 0, 255), true);
    // Buttons are indexed from 0 while nth-child counts from 1: buttons 5, 6 and 7 are children 6,
    // 7 and 8, and button 2 is child 3, as the state checks below expect.
    playbacks.buttons[6]->function = pfGroup;
    playbacks.buttons[6]->SetColour(CRgba(0, 0, 255, 255), true);
    playbacks.buttons[7]->function = pfStackList;
    playbacks.buttons[7]->SetColour(CRgba(87, 253, 233, 255), true);
    playbacks.buttons[2]->function = pfNone;
    playbacks.buttons[2]->SetColour(CRgba(128, 128, 128, 255), true);
    // The server serves the page files from the source tree and keeps its cache in the temporary
    // folder.
    CWebServer server(nullptr, &playbacks, nullptr, nullptr, &programmer,
                      fs::path(TAVRIK_SOURCE_DIR) / "data" / "webserver", temp.Path() / "Cache");
    // Port 0 lets the system choose; the loop waits up to 10 s for the server to report the port
    // it got.
    server.SetPort(0);
    server.SetEnabled(true);
    const auto listenBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.GetListeningPort() == 0 && std::chrono::steady_clock::now() < listenBy)
    {
        std::this_thread::yield();
    }
    const uint16_t port = server.GetListeningPort();
    ASSERT_NE(0, port);

    // The pump runs the server's command processing on the test thread whenever the browser
    // wrapper waits.
    CChromium browser(chromium, temp.Path() / "profile", [&server]() { server.ProcessCommands(); });
    ASSERT_TRUE(browser.IsRunning());
    // Opens a new page on the server; the answer holds its targetId.
    const boost::property_tree::ptree target = browser.Call(
        "Target.createTarget", "{\"url\":\"http://127.0.0.1:" + std::to_string(port) + "/\"}", std::string());
    const std::string targetId = target.get<std::string>("targetId", "");
    ASSERT_FALSE(targetId.empty()) << browser.GetError();
    // Flatten gives a session id that later commands pass in order to reach the page.
    const boost::property_tree::ptree attached = browser.Call(
        "Target.attachToTarget", "{\"targetId\":\"" + targetId + "\",\"flatten\":true}", std::string());
    const std::string session = attached.get<std::string>("sessionId", "");
    ASSERT_FALSE(session.empty()) << browser.GetError();

    // The page polls the buttons and shows all eight of the first bank.
    ASSERT_TRUE(browser.WaitFor(session, "document.querySelectorAll('.pbButtons > div').length", "8"))
        << browser.GetLast() << " " << browser.GetError();
    EXPECT_EQ("Bank 1", browser.Evaluate(session, "document.querySelector('.pbBankLCD').textContent"));
    // Child 4 holds buttons[3]; its LED, label and state are checked before and after the click.
    const std::string led = "document.querySelector('.pbButtons > div:nth-child(4) .pbLED').className";
    EXPECT_EQ("pbLED LEDred", browser.Evaluate(session, led));
    EXPECT_EQ("Button 3",
              browser.Evaluate(
                  session, "document.querySelector('.pbButtons > div:nth-child(4) .pbLabel').textContent"));

    // Each playback says its state in words beside its LED.
    const auto state = [](int child)
    {
        return "document.querySelector('.pbButtons > div:nth-child(" + std::to_string(child) +
               ") .pbState').textContent";
    };
    EXPECT_EQ("stopped", browser.Evaluate(session, state(4)));
    EXPECT_EQ("paused", browser.Evaluate(session, state(6)));
    EXPECT_EQ("selected", browser.Evaluate(session, state(7)));
    EXPECT_EQ("playing", browser.Evaluate(session, state(8)));
    // Button 2 has no function, so no state text is shown for it.
    EXPECT_EQ("", browser.Evaluate(session, state(3)));

    ASSERT_TRUE(browser.Click(session, ".pbButtons > div:nth-child(4)")) << browser.GetError();
    // The LED turning green shows the press reached the playback and the page read back the new
    // state.
    EXPECT_TRUE(browser.WaitFor(session, led, "pbLED LEDgreen")) << browser.GetLast();
    EXPECT_EQ("playing", browser.Evaluate(session, state(4)));
    // Another 300 ms of pumping lets any second press from the same click arrive before the
    // presses are counted.
    browser.PumpFor(300);
    EXPECT_EQ(1, playbacks.buttons[3]->goes.load()) << "one click, one press";
    for (const auto& button : playbacks.buttons)
    {
        if (button->index != 3)
        {
            EXPECT_EQ(0, button->goes.load()) << button->index;
        }
    }

    // The bank buttons page through the playbacks.
    ASSERT_TRUE(browser.Click(session, ".pbBankUp"));
    // Paging up shows buttons[8] first, so a bank holds eight buttons, and the server's bank index
    // reads 1 for Bank 2.
    EXPECT_TRUE(browser.WaitFor(session, "document.querySelector('.pbBankLCD').textContent", "Bank 2"))
        << browser.GetLast();
    EXPECT_EQ("Button 8",
              browser.Evaluate(
                  session, "document.querySelector('.pbButtons > div:nth-child(1) .pbLabel').textContent"));
    EXPECT_EQ(1u, server.GetWebBank());

    // The release button arms the programmer's release mode.
    ASSERT_TRUE(browser.Click(session, ".release"));
    EXPECT_TRUE(
        browser.WaitFor(session, "document.querySelector('.releaseLED').className", "releaseLED LEDred"))
        << browser.GetLast();
    EXPECT_TRUE(programmer.IsReleaseMode());

    // The desk stops answering: nothing it said last is shown as live. The
    // LEDs go grey and every state reads so, until it answers again.
    const std::string firstLed = "getComputedStyle(document.querySelector('.pbButtons > div:nth-child(1) "
                                 ".pbLED')).backgroundColor";
    const std::string releaseLed = "getComputedStyle(document.querySelector('.releaseLED')).backgroundColor";
    EXPECT_EQ("rgb(255, 32, 32)", browser.Evaluate(session, firstLed));
    EXPECT_EQ("stopped", browser.Evaluate(session, state(1)));
    // Disabling the server stops it answering the page's polls, and the page marks its body stale.
    server.SetEnabled(false);
    EXPECT_TRUE(browser.WaitFor(session, "document.body.classList.contains('stale')", "true"))
        << browser.GetLast();
    EXPECT_EQ("rgb(51, 51, 51)", browser.Evaluate(session, firstLed));
    EXPECT_EQ("rgb(51, 51, 51)", browser.Evaluate(session, releaseLed));
    EXPECT_EQ("8", browser.Evaluate(session, "Array.from(document.querySelectorAll('.pbState')).filter("
                                             "function(e){return e.textContent==='no answer';}).length"));
    // The first chosen port is set again, so the page, which keeps polling the same address,
    // reaches the server when it comes back.
    server.SetPort(port);
    server.SetEnabled(true);
    EXPECT_TRUE(browser.WaitFor(session, "document.body.classList.contains('stale')", "false"))
        << browser.GetLast();
    EXPECT_EQ("stopped", browser.Evaluate(session, state(1)));
    EXPECT_EQ("rgb(255, 32, 32)", browser.Evaluate(session, firstLed));

    // The whole session must stay under kSessionSeconds from the start.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(kSessionSeconds));
    server.SetEnabled(false);
}
