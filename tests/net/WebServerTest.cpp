/*
 * Tests the web server: the button and patch fragments it builds from a snapshot, its rules for
 * request paths and picture names, serving files from the web and cache folders, button commands
 * queued for the engine's tick, the cache it empties on construction, and how its listening thread
 * copes with enabling, port changes and slow, silent or flooding clients. The WebServerTest
 * fixture copies the picture parts into a temporary web folder and starts a server on a port the
 * system picks. HttpGet sends each request, and may call ProcessCommands while it waits so that
 * queued commands and snapshots move on. Some tests run the server on the fixture's clock, nowMs,
 * so held connections time out only when the test moves it.
 */
#include "net/WebServer.h"

#include "engine/core/Options.h"
#include "engine/playback/Programmer.h"
#include "net/WebPictures.h"
#include "net/WebSrv.h"
#include "platform/Folders.h"
#include "support/EngineFakes.h"
#include "support/PatchTestSupport.h"
#include "support/TempFolder.h"
#include "support/ThreadNames.h"
#include "support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <gd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// The whole response for a path the server does not serve or refuses: a status line with no
// headers and no body. Many tests expect exactly this.
const char* const kStatusOnly = "HTTP/1.0 200 OK\r\n";

// Reads the file as binary and returns its bytes unchanged. A missing file gives an empty string,
// because the stream never opens.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates any missing parent folders first, so callers can write into folders such as sub/ or
// data/Cache/ that do not exist yet.
void WriteFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file.string(), std::ios::binary) << bytes;
}

// Expected responses are kept as files under the test data folder, so fragment tests can compare
// them byte for byte.
std::string Golden(const std::string& name)
{
    return ReadFile(fs::path(TAVRIK_TEST_DATA) / "webserver" / name);
}

// Steps one byte past each match rather than past the whole match, so overlapping matches count
// too: "aaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

// The headers a static file of that name and size is sent with.
std::string StaticHeaders(const std::string& contentType, size_t size)
{
    // With an empty content type the line is left out entirely. That is how the tests expect .txt
    // files, files with no extension and .bin files to be sent.
    std::string headers = kStatusOnly;
    if (!contentType.empty())
    {
        headers += "Content-Type: " + contentType + "\r\n";
    }
    // Header order matters, because responses are compared as whole strings: status, optional
    // Content-Type, Connection, Server, Content-Length, then a blank line.
    return headers + "Connection: close\r\nServer: Tavrik\r\nContent-Length: " + std::to_string(size) +
           "\r\n\r\n";
}

// Fragments are sent with different headers from static files: no Connection line, and Server
// comes before Content-Type. For example, a 5-byte fragment is preceded by "Content-Length: 5".
std::string FragmentResponse(const std::string& fragment)
{
    return std::string(kStatusOnly) +
           "Server: Tavrik\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(fragment.size()) +
           "\r\n\r\n" + fragment;
}

// Polls GetListeningPort for up to ten seconds. Zero means nothing is listening yet. Passing the
// old port as `unlike` makes the wait last until the server has moved to a different port.
bool WaitForPort(const CWebServer& server, uint16_t unlike = 0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        const uint16_t port = server.GetListeningPort();
        if (port != 0 && port != unlike)
        {
            return true;
        }
        // Yields instead of sleeping, so a port that is ready now is seen at once.
        std::this_thread::yield();
    }
    return false;
}

// True if any captured log text contains the given part anywhere in it, not only as a whole
// message.
bool LogContains(const CCapturedLogger& log, const std::string& part)
{
    for (const std::string& text : log.Texts())
    {
        if (text.find(part) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

// A port that nothing listens on right now.
uint16_t FreePort()
{
    // Listening on port 0 makes the system pick a free port. If Listen fails the function returns
    // 0, which the callers assert against.
    CTcpSocket probe;
    if (!probe.Listen(0))
    {
        return 0;
    }
    return probe.GetLocalPort();
}

// Owns a libgd image decoded from PNG bytes and destroys it when it goes out of scope. An empty
// input, or bytes libgd cannot decode, leave `image` null, so tests can assert on it before
// reading pixels.
struct CGdImage
{
    // libgd takes a non-const pointer for the input buffer, hence the const_cast. The size is
    // narrowed to int for the same API.
    explicit CGdImage(const std::string& png)
        : image(png.empty()
                    ? nullptr
                    : gdImageCreateFromPngPtr(static_cast<int>(png.size()), const_cast<char*>(png.data())))
    {
    }
    ~CGdImage()
    {
        if (image)
        {
            gdImageDestroy(image);
        }
    }
    gdImagePtr image;
};

// True when every pixel of `part` equals the canvas pixel at the same offset from (x, y). The
// pasted block is compared as true-colour values.
bool SameBlock(gdImagePtr canvas, int x, int y, gdImagePtr part)
{
    for (int row = 0; row < gdImageSY(part); ++row)
    {
        for (int column = 0; column < gdImageSX(part); ++column)
        {
            if (gdImageGetTrueColorPixel(canvas, x + column, y + row) !=
                gdImageGetTrueColorPixel(part, column, row))
            {
                return false;
            }
        }
    }
    return true;
}

class WebServerTest : public ::testing::Test
{
protected:
    // Each test gets a fresh temporary tree: a web folder with an index page and the shipped
    // picture parts, and a cache path under data/Cache that does not exist yet.
    void SetUp() override
    {
        web = temp.Path() / "webserver";
        cache = temp.Path() / "data" / "Cache";
        fs::create_directories(web);
        // Boost's copy_directory creates the folder with the source's attributes but copies no
        // contents, so the loop below copies the part files one by one.
        fs::copy_directory(fs::path(TAVRIK_SOURCE_DIR) / "data" / "webserver" / "parts", web / "parts");
        for (fs::directory_iterator it(fs::path(TAVRIK_SOURCE_DIR) / "data" / "webserver" / "parts"), end;
             it != end; ++it)
        {
            fs::copy_file(it->path(), web / "parts" / it->path().filename());
        }
        // Twelve bytes long, which is the Content-Length the root tests expect.
        WriteFile(web / "index.html", "<p>index</p>");
    }
    void TearDown() override
    {
        // Only tests that started a server have one. Switching it off stops the listening thread
        // before the fixture's members are torn down.
        if (server)
        {
            server->SetEnabled(false);
        }
    }

    // requestTimeoutMs: how long a request may take to arrive (0: the
    // default). On the test's clock (nowMs), which stands still unless the
    // test moves it, nothing is held too long however slow the machine.
    void Start(int requestTimeoutMs = 0, bool onTestClock = false)
    {
        // The web and cache folders are passed in directly, so nothing outside the temporary tree
        // is read or emptied. The test playbacks and the programmer are the only engine parts
        // given.
        server.reset(new CWebServer(nullptr, &playbacks, nullptr, nullptr, &programmer, web, cache));
        server->SetRequestTimeout(requestTimeoutMs);
        if (onTestClock)
        {
            server->SetClock([this]() { return nowMs.load(); });
        }
        // Port 0 lets the system choose a free port. The port actually bound is read back after
        // WaitForPort succeeds.
        server->SetPort(0);
        server->SetEnabled(true);
        ASSERT_TRUE(WaitForPort(*server));
        port = server->GetListeningPort();
    }
    // One request, with the engine's tick turning while it runs.
    std::string Get(const std::string& target)
    {
        // ProcessCommands runs on each turn of HttpGet's wait. Queued button and bank commands are
        // therefore carried out, and a new snapshot taken, while the request is in flight.
        return HttpGet(port, target, [this]() { server->ProcessCommands(); });
    }
    // One request while the engine does not tick.
    std::string GetWithoutTick(const std::string& target) { return HttpGet(port, target, nullptr); }

    // Declared before the paths and the server, so the folder outlives every member that points
    // into it.
    CTempFolder temp;
    fs::path web;
    fs::path cache;
    // Built with a null argument, and shared with the playbacks and the server, so the
    // release-mode tests can read its state directly.
    CProgrammer programmer{nullptr};
    CWebTestPlaybacks playbacks{&programmer};
    // The clock of held connections, for a server started on it.
    std::atomic<int64_t> nowMs{0};
    // Null until Start is called, or until a test builds its own server.
    std::unique_ptr<CWebServer> server;
    uint16_t port = 0;
};
} // namespace

// Fills bank 2 (indices 8 to 15, passed as bank 1 since banks count from 0) and compares it with a
// stored file. The entries cover escaping, an empty label, several functions and several colours.
TEST(WebServerPages, ButtonFragmentByteForByte)
{
    CWebSnapshot snapshot;
    // Sixty-four buttons make eight banks of eight. Buttons that are never filled in keep exists
    // false.
    snapshot.buttons.resize(64);
    // With release mode on, the stored fragment carries the lit release LED.
    snapshot.releaseMode = true;
    struct Entry
    {
        size_t index;
        uint32_t function;
        const char* label;
        CRgba colour;
    };
    const Entry entries[] = {
        {8, 0, "Intro", CRgba(0, 255, 0, 255)},
        {9, 1, "Front & <Back>", CRgba(0, 0, 255, 255)},
        // A playing stack list's colour has no class of its own.
        {10, 2, "Stack \"A\" '\xC3\xA9'", CRgba(87, 253, 233, 255)},
        {11, 3, "", CRgba(128, 128, 128, 255)},
        {13, 0, "Chase", CRgba(255, 0, 115, 255)},
        {14, 7, "Odd", CRgba(255, 128, 0, 255)},
        {15, 0, "Last", CRgba(255, 0, 0, 128)},
    };
    // Only the listed indices are given a playback, and index 12 is skipped on purpose.
    for (const Entry& entry : entries)
    {
        CWebButton& button = snapshot.buttons[entry.index];
        button.exists = true;
        button.function = entry.function;
        button.label = entry.label;
        button.colour = entry.colour;
    }
    // Index 12 has no playback: an empty "Unknown" button.
    EXPECT_EQ(Golden("buttons-bank2.html"), CWebServer::BuildButtonFragment(snapshot, 1));
}

TEST(WebServerPages, PatchFragmentByteForByte)
{
    // The patch entries cover an escaped name with & and <>, a non-ASCII personality, the highest
    // index and an empty description.
    CWebSnapshot snapshot;
    snapshot.fixtures = {
        {1, "\"Generic\" \"Dimmer\" \"-\""}, {37, "\"Acme & Co\" \"<Spot>\" \"Mode \xC3\xA9\""}, {512, ""}};
    EXPECT_EQ(Golden("patch.html"), CWebServer::BuildPatchFragment(snapshot));
}

TEST(WebServerPages, EveryBankHasEightButtonsWhateverThePlaybacks)
{
    // A default snapshot has no buttons at all, yet every bank still has to draw eight clickable
    // "Unknown" slots, its one-based bank number and an unlit release LED.
    const CWebSnapshot empty;
    for (uint32_t bank = 0; bank < 8; ++bank)
    {
        const std::string fragment = CWebServer::BuildButtonFragment(empty, bank);
        EXPECT_EQ(8u, Count(fragment, "onClick=\"pbBClick(")) << bank;
        EXPECT_EQ(8u, Count(fragment, "<div class=\"pbUnknown\"")) << bank;
        // For example, bank 0 must show "Bank 1<".
        EXPECT_NE(std::string::npos, fragment.find("Bank " + std::to_string(bank + 1) + "<")) << bank;
        EXPECT_NE(std::string::npos, fragment.find("releaseLED LEDoff")) << bank;
    }
}

TEST(WebServerPages, LedClassesOfTheColours)
{
    struct Case
    {
        CRgba colour;
        const char* led;
    };
    // Exact primaries map to named classes. Black and mid grey both give LEDoff. Anything else,
    // including red with zero alpha, gives LEDother, so alpha counts as part of the colour.
    const Case cases[] = {
        {CRgba(255, 0, 0, 255), "LEDred"},      {CRgba(0, 0, 255, 255), "LEDblue"},
        {CRgba(0, 0, 128, 255), "LEDbluedark"}, {CRgba(0, 255, 0, 255), "LEDgreen"},
        {CRgba(255, 255, 0, 255), "LEDyellow"}, {CRgba(255, 0, 115, 255), "LEDmagenta"},
        {CRgba(255, 128, 0, 255), "LEDorange"}, {CRgba(0, 0, 0, 255), "LEDoff"},
        {CRgba(128, 128, 128, 255), "LEDoff"},  {CRgba(87, 253, 233, 255), "LEDother"},
        {CRgba(255, 0, 0, 0), "LEDother"},      {CRgba(1, 2, 3, 255), "LEDother"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.led, CWebServer::GetLedClass(c.colour)) << c.colour.GetPacked();
    }
    // Only &, < and > are escaped; both kinds of quote are left as they are.
    EXPECT_EQ("a &amp;&lt;b&gt; \"'", CWebServer::EscapeHtml("a &<b> \"'"));
}

TEST(WebServerPages, RequestPathRules)
{
    // Percent sequences are not decoded here, so "..%2Fsecret" is just an odd but acceptable name.
    // Names beginning with dots are allowed, but any component that is exactly "." or "..", an
    // empty component (a leading, doubled or trailing slash), a backslash or an embedded NUL make
    // the path unsafe.
    const std::pair<std::string, bool> cases[] = {
        {"index.html", true},
        {"sub/page.html", true},
        {"pbButtonsData.xml?x=1", true},
        {"..%2Fsecret", true},
        {"...", true},
        {".hidden", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {".", false},
        {"../secret", false},
        {"sub/../index.html", false},
        {"./index.html", false},
        {"sub/.", false},
        {"sub//page.html", false},
        {"sub/", false},
        {"sub\\page.html", false},
        {"..\\secret", false},
        {std::string("index.html\0.png", 15), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, CWebServer::IsSafeRequestPath(c.first)) << c.first;
    }
}

TEST(WebServerPages, PictureNames)
{
    struct Case
    {
        const char* name;
        bool dipSwitch;
        uint32_t number;
        bool segment;
        const char* digits;
    };
    // A dip-switch name takes one to four decimal digits, leading zeros allowed, and a lowercase
    // ".png" only. A segment name needs exactly three digits and keeps them as a string. Rejected
    // names leave `digits` empty.
    const Case cases[] = {
        {"dipswitch001.png", true, 1, false, ""},
        {"dipswitch1.png", true, 1, false, ""},
        {"dipswitch1024.png", true, 1024, false, ""},
        {"dipswitch9999.png", true, 9999, false, ""},
        {"dipswitch12345.png", false, 0, false, ""},
        {"dipswitch.png", false, 0, false, ""},
        {"dipswitchx.png", false, 0, false, ""},
        {"dipswitch001.png.html", false, 0, false, ""},
        {"dipswitch001.PNG", false, 0, false, ""},
        {"dipswitch-01.png", false, 0, false, ""},
        {"segment012.png", false, 0, true, "012"},
        {"segment512.png", false, 0, true, "512"},
        {"segment12.png", false, 0, false, ""},
        {"segment0123.png", false, 0, false, ""},
        {"segmentabc.png", false, 0, false, ""},
        {"segment012.gif", false, 0, false, ""},
        {"segment", false, 0, false, ""},
    };
    for (const Case& c : cases)
    {
        // Reset for each case. The check on `digits` after a rejection proves that
        // ParseSegmentName does not write to it.
        uint32_t number = 0;
        std::string digits;
        EXPECT_EQ(c.dipSwitch, CWebPictures::ParseDipSwitchName(c.name, number)) << c.name;
        if (c.dipSwitch)
        {
            EXPECT_EQ(c.number, number) << c.name;
        }
        EXPECT_EQ(c.segment, CWebPictures::ParseSegmentName(c.name, digits)) << c.name;
        EXPECT_EQ(c.digits, digits) << c.name;
    }
}

TEST_F(WebServerTest, RootServesTheIndexPageWithItsHeaders)
{
    Start();
    EXPECT_EQ(StaticHeaders("text/html", 12) + "<p>index</p>", Get("/"));
    EXPECT_EQ(StaticHeaders("text/html", 12) + "<p>index</p>", Get("/index.html"));
    // With the index page gone, "/" gets the bare status line rather than a listing or an error
    // page.
    fs::remove(web / "index.html");
    EXPECT_EQ(kStatusOnly, Get("/"));
}

TEST_F(WebServerTest, ContentTypesByExtension)
{
    // Extensions are matched without regard to case (.JPG, .Html). Unknown or missing extensions
    // get no Content-Type line, and PNG is announced as image/x-png.
    const std::pair<const char*, const char*> files[] = {
        {"a.html", "text/html"},  {"b.htm", "text/html"},      {"c.css", "text/css"},
        {"d.JPG", "image/jpeg"},  {"e.jpeg", "image/jpeg"},    {"f.gif", "image/gif"},
        {"g.png", "image/x-png"}, {"h.js", "text/javascript"}, {"i.txt", ""},
        {"noextension", ""},      {"j.Html", "text/html"},
    };
    for (const auto& file : files)
    {
        WriteFile(web / file.first, std::string("bytes of ") + file.first);
    }
    Start();
    for (const auto& file : files)
    {
        const std::string body = std::string("bytes of ") + file.first;
        EXPECT_EQ(StaticHeaders(file.second, body.size()) + body, Get(std::string("/") + file.first))
            << file.first;
    }
}

TEST_F(WebServerTest, PathsNeverLeaveTheirFolders)
{
    // The secret sits beside the web folder, one level up, so any request that escapes the web
    // folder could reach it.
    WriteFile(temp.Path() / "secret.txt", "secret");
    WriteFile(web / "sub" / "page.html", "page");
    WriteFile(cache / "cached.txt", "cached");
    Start();
    // The cache was emptied at start-up; a picture drawn since is in it.
    WriteFile(cache / "cached.txt", "cached");
    // Links pointing out of the web folder, whether to a file or to a folder, must be refused. The
    // link "inner" points to a file inside the web folder and is served.
    fs::create_symlink(temp.Path() / "secret.txt", web / "link");
    fs::create_symlink(temp.Path(), web / "outside");
    fs::create_symlink(web / "sub" / "page.html", web / "inner");
    // A raw NUL inside the request line. It cannot go through Get's target string the way the
    // request is built, so it is sent with HttpExchange below.
    const char nulRequest[] = "GET /index.html\0 HTTP/1.0\r\n\r\n";
    struct Case
    {
        std::string request;
        std::string body; // empty: the status line alone
    };
    // Covered: files in subfolders and in the cache, dot and double-dot components, doubled
    // slashes, folders, links, backslashes, encoded NUL and dots, a path reaching the cache
    // through the web folder's parent, a query on a real file and an absolute URI. Only the first
    // three are served.
    const Case cases[] = {
        {"/sub/page.html", "page"},
        {"/cached.txt", "cached"},
        {"/inner", "page"},
        {"/../secret.txt", ""},
        {"/sub/../index.html", ""},
        {"/./index.html", ""},
        {"//index.html", ""},
        {"/sub//page.html", ""},
        {"/sub/", ""},
        {"/sub", ""},
        {"/link", ""},
        {"/outside/secret.txt", ""},
        {"/sub\\page.html", ""},
        {"/index.html%00", ""},
        {"/%2e%2e/secret.txt", ""},
        {"/../data/Cache/cached.txt", ""},
        {"/index.html?x=1", ""},
        {"http://127.0.0.1/index.html", ""},
    };
    for (const Case& c : cases)
    {
        const std::string response = Get(c.request);
        if (c.body.empty())
        {
            EXPECT_EQ(kStatusOnly, response) << c.request;
        }
        else
        {
            EXPECT_EQ(c.body, HttpBody(response)) << c.request;
        }
    }
    // sizeof minus one drops the array's closing NUL but keeps the NUL embedded after index.html.
    EXPECT_EQ(kStatusOnly, HttpExchange(port, std::string(nulRequest, sizeof(nulRequest) - 1),
                                        [this]() { server->ProcessCommands(); }));
}

TEST_F(WebServerTest, UnknownPathsAndQueriesGetTheStatusLineAlone)
{
    Start();
    // Near-misses of command and picture names: a query after a fragment name, a button past the
    // eighth, the wrong case, extra text after BankUp, five dip-switch digits and malformed
    // segment names.
    for (const char* target : {"/nothing", "/pbButtonsData.xml?x=1", "/Button1?x", "/Button8", "/button1",
                               "/BankUpx", "/dipswitch12345.png", "/segment12.png", "/segmentabc.png"})
    {
        EXPECT_EQ(kStatusOnly, Get(target)) << target;
    }
    // A tick after the requests proves that none of them queued a command: no button went and the
    // bank stayed at 0.
    server->ProcessCommands();
    for (const auto& button : playbacks.buttons)
    {
        EXPECT_EQ(0, button->goes.load()) << button->index;
    }
    EXPECT_EQ(0u, server->GetWebBank());
}

TEST_F(WebServerTest, ButtonFragmentOverHttpIsSentWhole)
{
    // A 20000-character label with characters that must be escaped makes the body far larger than
    // any small send, so the comparison shows the whole fragment arrives.
    playbacks.buttons[2]->label = std::string(20000, 'L') + "<&>";
    playbacks.buttons[5]->function = pfGroup;
    playbacks.buttons[5]->SetColour(CRgba(0, 0, 255, 255), true);
    // The missing playback is expected to be drawn as an "Unknown" slot with an empty label and an
    // unlit LED, but it stays clickable.
    playbacks.missing.insert(7);
    Start();
    // The expected text is built from a snapshot taken directly, so it matches what the server's
    // next tick produces as long as the playbacks stay unchanged.
    const std::string expected = CWebServer::BuildButtonFragment(server->TakeSnapshot(), 0);
    EXPECT_GT(expected.size(), 20000u);
    EXPECT_NE(std::string::npos, expected.find(std::string(20000, 'L') + "&lt;&amp;&gt;"));
    EXPECT_NE(std::string::npos, expected.find("<div class=\"pbGroup\" onClick=\"pbBClick(5);\">"));
    EXPECT_NE(std::string::npos, expected.find("<div class=\"pbUnknown\" onClick=\"pbBClick(7);\"> <div "
                                               "class=\"pbLabel\"></div> <div class=\"pbLED LEDoff\">"));
    EXPECT_EQ(FragmentResponse(expected), Get("/pbButtonsData.xml"));
}

TEST_F(WebServerTest, FragmentsComeFromTheLastSnapshotWhenTheEngineDoesNotTick)
{
    Start();
    // Before any tick the server answers from a default, empty snapshot.
    EXPECT_EQ(FragmentResponse(CWebServer::BuildButtonFragment(CWebSnapshot(), 0)),
              GetWithoutTick("/pbButtonsData.xml"));
    // This tick takes a snapshot with the default labels. The rename below is then invisible until
    // the next tick.
    Get("/pbButtonsData.xml");
    playbacks.buttons[0]->label = "Renamed";
    const std::string stale = GetWithoutTick("/pbButtonsData.xml");
    EXPECT_EQ(std::string::npos, stale.find("Renamed"));
    EXPECT_NE(std::string::npos, stale.find(">Button 0<"));
    EXPECT_NE(std::string::npos, Get("/pbButtonsData.xml").find(">Renamed<"));
}

TEST_F(WebServerTest, ButtonCommandsRunOnTheNextTickOnceEach)
{
    Start();
    // Each BankUp moves the web bank by one, so two presses give bank 2.
    EXPECT_EQ(kStatusOnly, Get("/BankUp"));
    EXPECT_EQ(kStatusOnly, Get("/BankUp"));
    EXPECT_EQ(2u, server->GetWebBank());
    // Without a tick both presses only wait in the queue. Bank 2, button 3 is playback 2*8+3 = 19.
    EXPECT_EQ(kStatusOnly, GetWithoutTick("/Button3"));
    EXPECT_EQ(kStatusOnly, GetWithoutTick("/Button3"));
    EXPECT_EQ(0, playbacks.buttons[19]->goes.load()) << "not before the engine's tick";
    server->ProcessCommands();
    for (const auto& button : playbacks.buttons)
    {
        // Two requests produced exactly one go on 19. The test expects this, and the test name
        // says commands run once each.
        EXPECT_EQ(button->index == 19 ? 1 : 0, button->goes.load()) << button->index;
    }
    // The bank is read when the command runs.
    GetWithoutTick("/Button1");
    GetWithoutTick("/BankDown");
    server->ProcessCommands();
    // By the time the tick runs, the bank is 1, so Button1 goes to playback 1*8+1 = 9 and not to
    // 2*8+1 = 17.
    EXPECT_EQ(1, playbacks.buttons[9]->goes.load());
    EXPECT_EQ(0, playbacks.buttons[17]->goes.load());
    // A press shows in the next fragment.
    EXPECT_NE(std::string::npos,
              Get("/pbButtonsData.xml")
                  .find("onClick=\"pbBClick(1);\"> <div class=\"pbLabel\">Button 9</div> <div "
                        "class=\"pbLED LEDgreen\">"));
}

TEST_F(WebServerTest, BankDownFromTheFirstBankGivesTheLast)
{
    Start();
    // Going down from bank 0 wraps to the last bank, 7. It is shown as "Bank 8", and its last slot
    // is playback 7*8+7 = 63.
    Get("/BankDown");
    EXPECT_EQ(7u, server->GetWebBank());
    const std::string fragment = Get("/pbButtonsData.xml");
    EXPECT_NE(std::string::npos, fragment.find("<div class=\"pbBankLCD\">Bank 8</div>"));
    EXPECT_NE(std::string::npos, fragment.find(">Button 63<"));
    Get("/BankUp");
    EXPECT_EQ(0u, server->GetWebBank());
    // The bank survives a restart of the thread.
    Get("/BankUp");
    // The bank is kept in the server object, not in the thread, so it outlives a disable and
    // enable. Bank 1 is shown as "Bank 2".
    server->SetEnabled(false);
    server->SetEnabled(true);
    ASSERT_TRUE(WaitForPort(*server));
    port = server->GetListeningPort();
    EXPECT_NE(std::string::npos, Get("/pbButtonsData.xml").find("Bank 2<"));
}

TEST_F(WebServerTest, AStaticFileOfACommandNameIsServedInstead)
{
    // A file named like a command is served as a static file with no Content-Type, and no button
    // press is queued.
    WriteFile(web / "Button0", "file");
    Start();
    EXPECT_EQ(StaticHeaders("", 4) + "file", Get("/Button0"));
    server->ProcessCommands();
    EXPECT_EQ(0, playbacks.buttons[0]->goes.load());
}

TEST_F(WebServerTest, ReleaseButtonArmsTheReleaseModeWhichTakesTheNextPress)
{
    Start();
    // ReleaseUp on its own arms release mode, without leaving the release button held, and the
    // fragment shows a red release LED.
    Get("/ReleaseUp");
    EXPECT_TRUE(programmer.IsReleaseMode());
    EXPECT_FALSE(programmer.IsReleaseButton());
    EXPECT_NE(std::string::npos, Get("/pbButtonsData.xml").find("releaseLED LEDred"));
    // While release mode is armed, the next button press releases that playback instead of sending
    // it a go, and the mode is cleared.
    Get("/Button4");
    EXPECT_EQ(1, playbacks.buttons[4]->releases.load());
    EXPECT_EQ(0, playbacks.buttons[4]->goes.load());
    EXPECT_FALSE(programmer.IsReleaseMode());
    EXPECT_NE(std::string::npos, Get("/pbButtonsData.xml").find("releaseLED LEDoff"));
    // The press alone holds the button down.
    Get("/ReleaseDown");
    EXPECT_TRUE(programmer.IsReleaseButton());
    Get("/ReleaseUp");
    EXPECT_FALSE(programmer.IsReleaseButton());
    EXPECT_TRUE(programmer.IsReleaseMode());
}

TEST_F(WebServerTest, PicturesAreDrawnOnceIntoTheCache)
{
    Start();
    const std::string first = Get("/dipswitch001.png");
    const std::string png = HttpBody(first);
    ASSERT_FALSE(png.empty());
    // The first request draws the picture, stores it in the cache and serves those same bytes.
    EXPECT_EQ(StaticHeaders("image/x-png", png.size()) + png, first);
    EXPECT_EQ(png, ReadFile(cache / "dipswitch001.png"));
    // No temporary file is left behind in the cache after the picture is stored.
    for (fs::directory_iterator it(cache), end; it != end; ++it)
    {
        EXPECT_EQ(std::string::npos, it->path().filename().string().find(".tmp")) << it->path();
    }
    // The second request finds the file and does not draw again.
    WriteFile(cache / "dipswitch001.png", "kept");
    EXPECT_EQ(StaticHeaders("image/x-png", 4) + "kept", Get("/dipswitch001.png"));
}

TEST_F(WebServerTest, DipSwitchPicturesShowTheLowTenBits)
{
    Start();
    // The parts are loaded separately here only to prove that they load. The pixel checks below
    // use the decoded part images.
    CWebPictures parts;
    ASSERT_TRUE(parts.Load(web / "parts"));
    CGdImage on(ReadFile(web / "parts" / "dip_on.png"));
    CGdImage off(ReadFile(web / "parts" / "dip_off.png"));
    CGdImage block(ReadFile(web / "parts" / "dipswitch.png"));
    ASSERT_TRUE(on.image && off.image && block.image);
    const int width = gdImageSX(block.image);
    const int height = gdImageSY(block.image);
    // Only the low ten bits are drawn: 1024 shows as 0, and 1537 = 1024 + 513 shows as 513.
    // Leading zeros are ignored, so "001" is 1.
    const std::pair<const char*, uint32_t> cases[] = {
        {"/dipswitch001.png", 1}, {"/dipswitch1024.png", 0},  {"/dipswitch1023.png", 1023},
        {"/dipswitch0.png", 0},   {"/dipswitch512.png", 512}, {"/dipswitch1537.png", 513},
    };
    for (const auto& c : cases)
    {
        CGdImage picture(HttpBody(Get(c.first)));
        ASSERT_NE(nullptr, picture.image) << c.first;
        EXPECT_EQ(width, gdImageSX(picture.image));
        EXPECT_EQ(height, gdImageSY(picture.image));
        // Switch i is compared at x = width - 114 + 11*i, so the offsets grow by 11 pixels per
        // switch. Switch 0 shows bit 0.
        for (int i = 0; i < 10; ++i)
        {
            const bool set = (c.second >> i) & 1;
            EXPECT_TRUE(
                SameBlock(picture.image, width - 114 + 11 * i, height - 30, set ? on.image : off.image))
                << c.first << " switch " << i;
        }
    }
}

TEST_F(WebServerTest, SegmentPicturesPasteTheirDigits)
{
    Start();
    const std::string png = HttpBody(Get("/segment012.png"));
    CGdImage picture(png);
    ASSERT_NE(nullptr, picture.image);
    // The expected size is fixed for three digits drawn from the shipped parts.
    EXPECT_EQ(94, gdImageSX(picture.image));
    EXPECT_EQ(42, gdImageSY(picture.image));
    CWebPictures parts;
    ASSERT_TRUE(parts.Load(web / "parts"));
    // DrawSegments is called on separately loaded parts and must produce the same PNG bytes the
    // server sent, so drawing is repeatable.
    EXPECT_EQ(png, std::string(reinterpret_cast<const char*>(parts.DrawSegments("012").data()),
                               parts.DrawSegments("012").size()));
    // Changing either the last digit or the first digit changes the picture.
    EXPECT_NE(parts.DrawSegments("012"), parts.DrawSegments("013"));
    EXPECT_NE(parts.DrawSegments("012"), parts.DrawSegments("112"));
    // Only digits have images: anything else stays dark.
    EXPECT_EQ(parts.DrawSegments("   "), parts.DrawSegments("ab"));
}

TEST_F(WebServerTest, WithoutItsPartsNoPictureIsDrawn)
{
    // Without the parts folder, dip-switch pictures cannot be drawn and get the bare status line.
    fs::remove_all(web / "parts");
    Start();
    EXPECT_EQ(kStatusOnly, Get("/dipswitch001.png"));
    // The seven-segment display still shows, dark.
    EXPECT_FALSE(HttpBody(Get("/segment001.png")).empty());
}

TEST_F(WebServerTest, FilesAbove16MiBAreNotServed)
{
    {
        // The empty block creates the file. resize_file then extends it, and the extension reads
        // back as zero bytes.
        std::ofstream big((web / "big.bin").string(), std::ios::binary);
    }
    fs::resize_file(web / "big.bin", CWebServer::kMaxFileBytes + 1);
    {
        std::ofstream edge((web / "edge.bin").string(), std::ios::binary);
    }
    fs::resize_file(web / "edge.bin", 1024 * 1024);
    Start();
    // One byte over the limit is refused with the bare status line. The 1 MiB file is served
    // whole, NUL bytes included.
    EXPECT_EQ(kStatusOnly, Get("/big.bin"));
    const std::string edge = Get("/edge.bin");
    EXPECT_EQ(StaticHeaders("", 1024 * 1024) + std::string(1024 * 1024, '\0'), edge);
}

TEST_F(WebServerTest, TheCacheIsEmptiedAtStartWithoutFollowingLinks)
{
    WriteFile(temp.Path() / "keep" / "precious.txt", "precious");
    WriteFile(cache / "old.png", "old");
    WriteFile(cache / "sub" / "inner.png", "inner");
    // A link to a file and a link to a folder, both pointing outside the cache.
    fs::create_symlink(temp.Path() / "keep" / "precious.txt", cache / "link.png");
    fs::create_symlink(temp.Path() / "keep", cache / "folderlink");
    // Constructing the server is what empties the cache: plain files and links go, the targets of
    // the links stay, and subfolders and their contents are kept.
    CWebServer emptying(nullptr, &playbacks, nullptr, nullptr, &programmer, web, cache);
    EXPECT_FALSE(fs::exists(cache / "old.png"));
    // symlink_status looks at the link itself, so this checks that the link is gone rather than
    // its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache / "link.png")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache / "folderlink")));
    EXPECT_EQ("inner", ReadFile(cache / "sub" / "inner.png")) << "folders are left alone";
    EXPECT_EQ("precious", ReadFile(temp.Path() / "keep" / "precious.txt"));
    EXPECT_EQ(cache, emptying.GetCacheFolder());
}

TEST_F(WebServerTest, ACacheThatIsALinkIsNeitherEmptiedNorUsed)
{
    WriteFile(temp.Path() / "elsewhere" / "precious.png", "precious");
    fs::create_directories(cache.parent_path());
    // The cache path itself is a link to another folder.
    fs::create_symlink(temp.Path() / "elsewhere", cache);
    CCapturedLogger log;
    // Built after the logger is created, so the logger captures the constructor's message.
    CWebServer linked(nullptr, &playbacks, nullptr, nullptr, &programmer, web, cache);
    EXPECT_EQ("precious", ReadFile(temp.Path() / "elsewhere" / "precious.png"));
    // An empty cache folder means the server will neither store pictures nor serve cached files.
    EXPECT_TRUE(linked.GetCacheFolder().empty());
    EXPECT_TRUE(LogContains(log, "symbolic link"));
}

TEST_F(WebServerTest, TheCacheFolderIsCreatedWhenMissing)
{
    CWebServer fresh(nullptr, &playbacks, nullptr, nullptr, &programmer, web, cache);
    EXPECT_TRUE(fs::is_directory(cache));
}

TEST(WebServerFolders, DefaultFoldersAreTheProgramsAndTheDataFolders)
{
    CTempFolder temp;
    // ApplicationDirectory and DataDirectory are returned as references to state shared by the
    // whole program. They are saved here and restored at the end, so later tests see the real
    // folders.
    const fs::path savedApplication = ApplicationDirectory();
    const fs::path savedData = DataDirectory();
    ApplicationDirectory() = temp.Path() / "program";
    DataDirectory() = temp.Path() / "data";
    WriteFile(temp.Path() / "data" / "Cache" / "old.png", "old");
    {
        COptions options(nullptr);
        // With options given and no folders passed, the folders come from the program folder
        // (webserver) and the data folder (Cache), and the stale cache file is removed.
        CWebServer server(nullptr, nullptr, nullptr, &options, nullptr);
        EXPECT_EQ(temp.Path() / "program" / "webserver", server.GetWebFolder());
        EXPECT_EQ(temp.Path() / "data" / "Cache", server.GetCacheFolder());
        EXPECT_FALSE(fs::exists(temp.Path() / "data" / "Cache" / "old.png"));
        EXPECT_EQ(8888u, server.GetPort());
        EXPECT_FALSE(server.IsEnabled()) << "off by default";
    }
    {
        // Without settings, or without a data folder, nothing on disk is touched.
        WriteFile(temp.Path() / "data" / "Cache" / "new.png", "new");
        // With no options, both folders stay empty and the cache on disk is left untouched.
        CWebServer bare(nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(bare.GetWebFolder().empty());
        EXPECT_TRUE(bare.GetCacheFolder().empty());
        EXPECT_TRUE(fs::exists(temp.Path() / "data" / "Cache" / "new.png"));
        // With the data folder unknown, even a server given options has no cache folder and
        // deletes nothing.
        DataDirectory() = fs::path();
        COptions options(nullptr);
        CWebServer unknownData(nullptr, nullptr, nullptr, &options, nullptr);
        EXPECT_TRUE(unknownData.GetCacheFolder().empty());
        EXPECT_TRUE(fs::exists(temp.Path() / "data" / "Cache" / "new.png"));
    }
    ApplicationDirectory() = savedApplication;
    DataDirectory() = savedData;
}

TEST_F(WebServerTest, EnableDisableAndPortChanges)
{
    server.reset(new CWebServer(nullptr, &playbacks, nullptr, nullptr, &programmer, web, cache));
    // A fixed, known port rather than 0, so the test can check later that this exact port is bound
    // and then released.
    const uint16_t first = FreePort();
    ASSERT_NE(0, first);
    server->SetPort(first);
    EXPECT_FALSE(server->IsEnabled());
    // Setting the port while disabled only records it; nothing listens yet.
    EXPECT_EQ(0, server->GetListeningPort());
    server->SetEnabled(true);
    // Enabling twice in a row still ends with one server on the first port, answering requests.
    server->SetEnabled(true);
    ASSERT_TRUE(WaitForPort(*server));
    EXPECT_EQ(first, server->GetListeningPort());
    EXPECT_TRUE(WaitForThreadName("web-server", 10000));
    port = first;
    EXPECT_EQ("<p>index</p>", HttpBody(Get("/")));

    // Changing the port while enabled moves the listener. WaitForPort waits until the port differs
    // from the first one.
    server->SetPort(0);
    ASSERT_TRUE(WaitForPort(*server, first));
    port = server->GetListeningPort();
    EXPECT_EQ("<p>index</p>", HttpBody(Get("/")));
    CTcpSocket old;
    // Connect takes a timeout in milliseconds here. Failing to connect proves the first port was
    // released.
    EXPECT_FALSE(old.Connect(kWebLoopback, first, 2000)) << "the old port is closed";

    server->SetEnabled(false);
    EXPECT_FALSE(server->IsEnabled());
    // Disabling clears the listening port and closes the socket.
    EXPECT_EQ(0, server->GetListeningPort());
    CTcpSocket gone;
    EXPECT_FALSE(gone.Connect(kWebLoopback, port, 2000));
}

TEST_F(WebServerTest, APortInUseEndsTheThreadAndARetryWorks)
{
    CTcpSocket squatter;
    // Another socket holds the port, so the server's listen fails.
    ASSERT_TRUE(squatter.Listen(0));
    CCapturedLogger log;
    server.reset(new CWebServer(nullptr, &playbacks, nullptr, nullptr, &programmer, web, cache));
    server->SetPort(squatter.GetLocalPort());
    server->SetEnabled(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls the captured log until the failure message appears, for up to ten seconds.
    while (!LogContains(log, "Could not listen on TCP port") && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::yield();
    }
    EXPECT_TRUE(LogContains(log, "Could not listen on TCP port " + std::to_string(squatter.GetLocalPort())));
    EXPECT_TRUE(server->IsEnabled()) << "the handle stays until the server is switched off";
    EXPECT_EQ(0, server->GetListeningPort());
    const uint16_t taken = squatter.GetLocalPort();
    // Once the port is freed, disabling and enabling starts a new thread, which binds the same
    // port.
    squatter.Close();
    server->SetEnabled(false);
    server->SetEnabled(true);
    ASSERT_TRUE(WaitForPort(*server));
    EXPECT_EQ(taken, server->GetListeningPort());
}

// A minute for a request: a stop or a port change that waited for it would
// take far longer than the half minute allowed, however busy the machine.
const int kMinuteMs = 60000;

TEST_F(WebServerTest, ASilentClientDelaysNeitherStopNorPortChange)
{
    // A minute's request timeout means any wait for this client's request would far exceed the
    // thirty seconds allowed below.
    Start(kMinuteMs);
    CTcpSocket silent;
    ASSERT_TRUE(silent.Connect(kWebLoopback, port, 5000));
    const std::string half = "GET /index.html HTTP/1.0\r\n";
    // Only the request line and no blank line, so the request never completes.
    ASSERT_TRUE(silent.Send(half.data(), half.size(), 5000, -1));
    // Give the thread time to take the connection and wait in its request.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto start = std::chrono::steady_clock::now();
    // The port change must not wait for the half-sent request to finish or time out.
    server->SetPort(FreePort());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
        << "well below the minute a request may take";
    ASSERT_TRUE(WaitForPort(*server, port));
    port = server->GetListeningPort();

    // This connection sends nothing at all, and the stop must still be quick.
    CTcpSocket silentAgain;
    ASSERT_TRUE(silentAgain.Connect(kWebLoopback, port, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    start = std::chrono::steady_clock::now();
    server->SetEnabled(false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(WebServerTest, ASilentClientHoldsOthersOnlyUntilItsRequestTimesOut)
{
    server.reset(new CWebServer(nullptr, &playbacks, nullptr, nullptr, &programmer, web, cache));
    // A 300 ms request timeout on the real clock.
    server->SetRequestTimeout(300);
    server->SetPort(0);
    server->SetEnabled(true);
    ASSERT_TRUE(WaitForPort(*server));
    port = server->GetListeningPort();
    CTcpSocket silent;
    ASSERT_TRUE(silent.Connect(kWebLoopback, port, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Answered even though the silent connection came first, at the latest once that connection's
    // 300 ms are up.
    EXPECT_EQ("<p>index</p>", HttpBody(Get("/index.html")));
    // The silent connection was closed without an answer.
    char byte = 0;
    // Receive returns 0 for the orderly close and sends no bytes, which is how "no answer" is told
    // apart from an answer.
    EXPECT_EQ(0, silent.Receive(&byte, 1, 5000, -1));
}

TEST_F(WebServerTest, HeldConnectionsLeaveTheRemoteFree)
{
    // On the test clock held connections never time out, so only the limit on open connections can
    // free room.
    Start(0, true);
    const std::string half = "GET /index.html HTTP/1.0\r\nHost: desk\r\n";
    // More than are held: the oldest make room for the newer ones.
    std::vector<std::unique_ptr<CTcpSocket>> idle;
    // kWebSrvMaxOpen + 8 connections, half of them sending a partial request, so the oldest have
    // to give way to newer ones.
    for (int i = 0; i < kWebSrvMaxOpen + 8; ++i)
    {
        idle.emplace_back(new CTcpSocket);
        ASSERT_TRUE(idle.back()->Connect(kWebLoopback, port, 5000)) << i;
        if (i % 2 == 1)
        {
            ASSERT_TRUE(idle.back()->Send(half.data(), half.size(), 5000, -1)) << i;
        }
    }
    // The newest held connection, with a partial request. It must survive the two polls and be
    // answered once its blank line arrives.
    CTcpSocket late;
    ASSERT_TRUE(late.Connect(kWebLoopback, port, 5000));
    ASSERT_TRUE(late.Send(half.data(), half.size(), 5000, -1));

    EXPECT_EQ("<p>index</p>", HttpBody(Get("/index.html")));
    EXPECT_EQ("<p>index</p>", HttpBody(Get("/index.html")));
    // The rest of a request sent in halves.
    ASSERT_TRUE(late.Send("\r\n", 2, 5000, -1));
    std::string answer;
    char buffer[4096];
    long received = 0;
    // Reads until the server closes the connection (0) or an error or timeout occurs (negative).
    while ((received = late.Receive(buffer, sizeof(buffer), 10000, -1)) > 0)
    {
        answer.append(buffer, static_cast<size_t>(received));
    }
    EXPECT_EQ(0, received) << "closed after the answer";
    EXPECT_EQ("<p>index</p>", HttpBody(answer));
}

TEST_F(WebServerTest, AnIdleConnectionIsClosedWhenItsTimeIsUp)
{
    // The clock starts at 0 and stays there until the test moves it.
    Start(0, true);
    CTcpSocket silent;
    ASSERT_TRUE(silent.Connect(kWebLoopback, port, 5000));
    // Answered while the silent one, taken before it, is held.
    EXPECT_EQ("<p>index</p>", HttpBody(Get("/index.html")));
    // WaitReadable with a zero wait returns 0 while nothing can be read. A close would make the
    // socket readable.
    EXPECT_EQ(0, silent.WaitReadable(0, -1)) << "still held";

    // Moving the clock to exactly the idle timeout is enough for the held connection to be closed
    // without an answer.
    nowMs.store(kWebSrvIdleTimeoutMs);
    char byte = 0;
    EXPECT_EQ(0, silent.Receive(&byte, 1, 10000, -1)) << "closed without an answer";
    EXPECT_EQ("<p>index</p>", HttpBody(Get("/index.html")));
}

namespace
{
// A client that sends a request line and then carriage returns as fast as
// the socket takes them, on a thread of its own; when the server closes
// the connection it opens the next one, until it is told to stop. A
// connection that takes its whole allowance unclosed means the server
// never refused it.
class CCarriageReturnStream
{
public:
    // The thread starts as soon as the stream is constructed and runs Run. m_thread is declared
    // last, so the flags and m_failure are already built before the thread touches them.
    explicit CCarriageReturnStream(uint16_t port) : m_thread([this, port]() { Run(port); }) {}
    // Stopping in the destructor joins the thread before its members go away.
    ~CCarriageReturnStream() { Stop(); }
    CCarriageReturnStream(const CCarriageReturnStream&) = delete;
    CCarriageReturnStream& operator=(const CCarriageReturnStream&) = delete;

    void Stop()
    {
        // Run checks the flag between sends, so the join waits at most for one send already in
        // progress.
        m_stop.store(true);
        if (m_thread.joinable())
        {
            m_thread.join();
        }
    }
    int Closed() const { return m_closed.load(); }
    // The thread ended by itself: no connection, or one never closed.
    bool Ended() const { return m_ended.load(); }
    // After Stop: why the thread ended by itself, or empty.
    const std::string& Failure() const { return m_failure; }

private:
    // If the server takes this much from one connection without closing it, the server counts as
    // never having refused it.
    static constexpr size_t kAllowance = 16 * 1024 * 1024;

    void Run(uint16_t port)
    {
        const std::string line = "GET /pbButtonsData.xml HTTP/1.0\r\n";
        // A request line followed only by carriage returns never forms a complete header. The
        // server can end the stream only by its limit on header size.
        const std::string returns(64 * 1024, '\r');
        while (!m_stop.load())
        {
            CTcpSocket stream;
            // A failed connect or request line ends the thread for good and records why. The test
            // reports that as a failure.
            if (!stream.Connect(kWebLoopback, port, 5000) || !stream.Send(line.data(), line.size(), 5000, -1))
            {
                m_failure = "no connection: " + stream.GetError();
                m_ended.store(true);
                return;
            }
            size_t sent = 0;
            // A send that waits this long is not a refusal: only the
            // server's close ends a stream.
            while (!m_stop.load() && sent < kAllowance &&
                   stream.Send(returns.data(), returns.size(), 60000, -1))
            {
                sent += returns.size();
            }
            // A stop requested mid-stream is not a failure. The connection simply ends with the
            // socket.
            if (m_stop.load())
            {
                return;
            }
            // Either the whole allowance went through, or a send waited 60 seconds: both mean the
            // server held the stream open instead of refusing it.
            if (sent >= kAllowance || stream.GetError() == "timed out")
            {
                m_failure = "sent " + std::to_string(sent) + " bytes unrefused (" + stream.GetError() + ")";
                m_ended.store(true);
                return;
            }
            // Any other failed send means the server closed this connection, so it is counted and
            // a new connection is opened.
            m_closed.fetch_add(1);
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_closed{0};
    std::atomic<bool> m_ended{false};
    // Written only by the stream's thread before it ends, and read through Failure after Stop has
    // joined.
    std::string m_failure;
    std::thread m_thread;
};
} // namespace

// Connections that keep sending, each closed and opened anew, hold the
// remote no more than idle ones do: every stream is refused at the bound of
// a request's headers however its bytes come, and a browser's poll among
// them is answered. The test's clock stands still, so only that bound can
// end a stream.
TEST_F(WebServerTest, ConnectionsThatKeepSendingAreClosedAndLeaveTheRemoteFree)
{
    Start(0, true);
    // Six streams run at once. Each opens a new connection as soon as the old one is closed.
    std::vector<std::unique_ptr<CCarriageReturnStream>> streams;
    for (int i = 0; i < 6; ++i)
    {
        streams.emplace_back(new CCarriageReturnStream(port));
    }
    // True once every stream has been closed at least once or has ended by itself. A stream that
    // ended has its reason checked below.
    const auto closedOnce = [&]()
    {
        for (const std::unique_ptr<CCarriageReturnStream>& stream : streams)
        {
            if (stream->Closed() == 0 && !stream->Ended())
            {
                return false;
            }
        }
        return true;
    };
    // Up to a minute for every stream to be refused once, checked every 10 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!closedOnce() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The streams go on, on new connections, while the page polls.
    const std::string answer = Get("/pbButtonsData.xml");
    // The first 200 bytes of the answer are printed when the check fails.
    EXPECT_NE(std::string::npos, answer.find("<div class=\"pbButtonsContent\">")) << answer.substr(0, 200);
    for (std::unique_ptr<CCarriageReturnStream>& stream : streams)
    {
        // Stop joins the thread, so Closed and Failure are final when they are read.
        stream->Stop();
        EXPECT_GE(stream->Closed(), 1) << stream->Failure();
        EXPECT_EQ("", stream->Failure());
    }
}

TEST_F(WebServerTest, AClientThatDoesNotReadDoesNotDelayAStop)
{
    // An 8 MiB file is too large for socket buffers to take all at once from a client that never
    // reads. The send stays blocked.
    WriteFile(web / "large.bin", std::string(8 * 1024 * 1024, 'x'));
    Start(kMinuteMs);
    CTcpSocket lazy;
    ASSERT_TRUE(lazy.Connect(kWebLoopback, port, 5000));
    const std::string request = "GET /large.bin HTTP/1.0\r\n\r\n";
    ASSERT_TRUE(lazy.Send(request.data(), request.size(), 5000, -1));
    // Gives the server time to start sending and get stuck on the full buffer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    server->SetEnabled(false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// The engine's own web server, switched on through the settings, with the
// engine's patch and its real button playbacks.
TEST(WebServerEngine, ServesThePatchAndPressesARealButtonPlayback)
{
    // The bench runs a real engine. The two fixtures patched here are what the patch page must
    // list.
    CPatchBench bench;
    ASSERT_NE(nullptr, bench.Add("\"Test\" \"Pack 4\" \"-\""));
    ASSERT_NE(nullptr, bench.Add("\"Generic\" \"RGB PAR\" \"-\""));
    COptions* options = bench.engine.GetOptions();
    // The port and the enable flag go through the settings, and the engine switches its own server
    // on from them.
    options->SetWebServerPort(0);
    options->SetEnableWebServer(true);
    CWebServer* server = CEngineTestAccess::WebServer(bench.engine);
    ASSERT_TRUE(WaitForPort(*server));
    const uint16_t port = server->GetListeningPort();
    auto tick = [&]() { bench.engine.Tick(); };

    // Each request ticks the engine while it waits, so the server has a fresh snapshot of the
    // patch to answer from.
    const std::string patch = HttpBody(HttpGet(port, "/patchData.xml", tick));
    // The index column is written with two digits, and the picture is named by three digits. The
    // first fixture shows segment001 and the second segment005.
    EXPECT_NE(std::string::npos,
              patch.find("<div class=\"patchIndex\">01</div>\r\n"
                         "<div class=\"patchSegment\"><img src=\"segment001.png\"></div>"));
    EXPECT_NE(std::string::npos,
              patch.find("<div class=\"patchIndex\">02</div>\r\n"
                         "<div class=\"patchSegment\"><img src=\"segment005.png\"></div>"));
    EXPECT_NE(std::string::npos, patch.find("\"Generic\" \"RGB PAR\""));

    // Playbacks without a target show as grey "Unknown" buttons.
    const std::string buttons = HttpBody(HttpGet(port, "/pbButtonsData.xml", tick));
    // The bench has no targets for its playbacks, so all eight slots of the first bank are unlit
    // "Unknown" buttons.
    EXPECT_EQ(8u, Count(buttons, "<div class=\"pbUnknown\""));
    EXPECT_EQ(8u, Count(buttons, "pbLED LEDoff"));

    // The result is dropped, so the count below looks only at macros that follow the press.
    bench.Outgoing();
    // Sent without a tick, so the press is only queued. The single Tick that follows carries it
    // out.
    HttpGet(port, "/Button2", nullptr);
    bench.engine.Tick();
    int pressEdges = 0;
    for (const CMacro& macro : bench.Outgoing())
    {
        // Only notify macros for button playback 2 with this value are counted.
        if (macro.GetClassId() == TCmdClass::PlaybackButton && macro.GetCommand() == TCmdCommand::Notify &&
            macro.GetIndex(0) == 2 && macro.GetValue().GetUnsigned() == 148)
        {
            ++pressEdges;
        }
    }
    EXPECT_EQ(2, pressEdges) << "one complete press of button playback 2";
    // Turning the setting off switches the engine's server off at once.
    options->SetEnableWebServer(false);
    EXPECT_FALSE(server->IsEnabled());
}

// Everything in the shipped web folder is read here, so a broken file fails
// the build and not a show.
TEST(WebServerShippedFiles, PageScriptStyleAndPictureParts)
{
    const fs::path shipped = fs::path(TAVRIK_SOURCE_DIR) / "data" / "webserver";
    const std::string page = ReadFile(shipped / "index.html");
    const std::string script = ReadFile(shipped / "tavrik.js");
    const std::string style = ReadFile(shipped / "tavrik.css");
    // The page must link the style sheet and the script and hold the two containers the fragments
    // are loaded into.
    EXPECT_NE(std::string::npos, page.find("href=\"tavrik.css\""));
    EXPECT_NE(std::string::npos, page.find("src=\"tavrik.js\""));
    EXPECT_NE(std::string::npos, page.find("id=\"pbButtonsData\""));
    EXPECT_NE(std::string::npos, page.find("id=\"patchData\""));
    EXPECT_NE(std::string::npos, page.find("name=\"viewport\""));
    // The script must define the handlers the fragments call and request the same names the server
    // answers.
    for (const char* part :
         {"function pbBClick(n)", "function pbBankUp()", "function pbBankDown()", "function release()",
          "'pbButtonsData.xml'", "'patchData.xml'", "'Button' + n", "'BankUp'", "'BankDown'", "'ReleaseUp'"})
    {
        EXPECT_NE(std::string::npos, script.find(part)) << part;
    }
    // Every class the fragments use has a style.
    for (const char* name :
         {"pbButtonsContent", "pbBank",       "pbBankUp",   "pbBankLCD",  "pbBankDown",   "release",
          "releaseLED",       "pbButtons",    "pbCuelist",  "pbGroup",    "pbStacklist",  "pbUnknown",
          "pbLabel",          "pbLED",        "pbNum",      "LEDred",     "LEDblue",      "LEDbluedark",
          "LEDgreen",         "LEDyellow",    "LEDmagenta", "LEDorange",  "LEDoff",       "LEDother",
          "patchList",        "patchFixture", "patchTop",   "patchIndex", "patchSegment", "patchDipswitch",
          "patchPersonality"})
    {
        bool styled = false;
        const std::string selector = std::string(".") + name;
        // A match counts only if the next character cannot continue a class name, so ".pbBank"
        // found inside ".pbBankUp" does not count as a style for pbBank.
        for (size_t at = style.find(selector); at != std::string::npos && !styled;
             at = style.find(selector, at + 1))
        {
            // A selector that ends the file is treated as followed by a space.
            const char next = at + selector.size() < style.size() ? style[at + selector.size()] : ' ';
            styled = !std::isalnum(static_cast<unsigned char>(next)) && next != '_' && next != '-';
        }
        EXPECT_TRUE(styled) << name;
    }
    // Only files the server knows how to announce.
    for (fs::recursive_directory_iterator it(shipped), end; it != end; ++it)
    {
        if (fs::is_regular_file(it->status()))
        {
            const std::string extension = it->path().extension().string();
            // Only extensions that get a Content-Type are allowed, and every file must be below
            // the size limit so that the server will serve it.
            EXPECT_TRUE(extension == ".html" || extension == ".css" || extension == ".js" ||
                        extension == ".png")
                << it->path();
            EXPECT_LT(fs::file_size(it->path()), CWebServer::kMaxFileBytes) << it->path();
        }
    }

    CWebPictures parts;
    EXPECT_TRUE(parts.Load(shipped / "parts"));
    CGdImage block(ReadFile(shipped / "parts" / "dipswitch.png"));
    CGdImage on(ReadFile(shipped / "parts" / "dip_on.png"));
    CGdImage off(ReadFile(shipped / "parts" / "dip_off.png"));
    ASSERT_TRUE(block.image && on.image && off.image);
    // Ten switches fit the block, side by side without overlapping.
    EXPECT_GE(gdImageSX(block.image), CWebPictures::kSwitchRight);
    EXPECT_GE(gdImageSY(block.image), CWebPictures::kSwitchBottom);
    for (gdImagePtr image : {on.image, off.image})
    {
        // Each switch picture must fit into one step, so neighbouring switches cannot overlap.
        EXPECT_LE(gdImageSX(image), CWebPictures::kSwitchStep);
        EXPECT_LE(gdImageSY(image), CWebPictures::kSwitchBottom);
    }
    // The on and off pictures have the same width, so either can be pasted at the same place.
    EXPECT_EQ(gdImageSX(on.image), gdImageSX(off.image));
    // Every digit has a picture, one step wide and the canvas height, so digits are pasted side by
    // side without gaps or overlap.
    for (int digit = 0; digit < 10; ++digit)
    {
        CGdImage image(ReadFile(shipped / "parts" / ("segment" + std::to_string(digit) + ".png")));
        ASSERT_NE(nullptr, image.image) << digit;
        EXPECT_EQ(CWebPictures::kSegmentStep, gdImageSX(image.image)) << digit;
        EXPECT_EQ(CWebPictures::kSegmentCanvasHeight, gdImageSY(image.image)) << digit;
    }
    // The build puts the folder beside the program.
    EXPECT_TRUE(fs::is_regular_file(fs::path(TAVRIK_EXE).parent_path() / "webserver" / "index.html"));
}
