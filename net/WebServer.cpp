/*
 * Serves the remote control's web pages over HTTP from an SDL thread of its own and links them to
 * the engine. The server thread answers one connection at a time in Answer. It serves files from
 * the web folder or picture cache, HTML fragments built from a snapshot of engine state, and
 * pictures drawn by CWebPictures; button paths only queue commands. ProcessCommands must be called
 * regularly from the engine's side: it runs the queued commands and, when GetSnapshot asks, takes
 * the snapshot that GetSnapshot waits for, at most kSnapshotWaitMs. Commands are shared under
 * m_commandMutex, the snapshot and its serial under m_snapshotMutex, and the bank and flags as
 * atomics.
 */
#include "net/WebServer.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Options.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "engine/playback/Programmer.h"
#include "net/WebPictures.h"
#include "net/WebSrv.h"
#include "platform/Folders.h"
#include "platform/TcpSocket.h"
#include "platform/ThreadName.h"
#include "util/Log.h"

#include <SDL.h>
#include <SDL_thread.h>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace
{
const char* const kSource = "CWebServer";
// The playback kind passed to GetPlayback for buttons.
const int32_t kKindButton = 1;
// Buttons read into each snapshot; a bank whose slots lie beyond this count shows missing buttons.
const size_t kSnapshotButtons = 64;
// Files are sent in reads of at most this many bytes.
const size_t kChunkBytes = 64 * 1024;
// The poll interval while connections are held or the stop waker is invalid.
const int kPollMs = 100;

struct CLedClass
{
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    const char* name;
};

// Matched exactly, alpha 255 included; black and grey both show as off.
const CLedClass kLedClasses[] = {
    {255, 0, 0, "LEDred"},      {0, 0, 255, "LEDblue"},     {0, 0, 128, "LEDbluedark"},
    {0, 255, 0, "LEDgreen"},    {255, 255, 0, "LEDyellow"}, {255, 0, 115, "LEDmagenta"},
    {255, 128, 0, "LEDorange"}, {0, 0, 0, "LEDoff"},        {128, 128, 128, "LEDoff"},
};
// Any other colour (a playing stack list's, for one) shows as this one
// class, whatever the button before it showed.
const char* const kOtherLedClass = "LEDother";
const char* const kMissingFunction = "Unknown";
const char* const kMissingLedClass = "LEDoff";

struct CContentType
{
    const char* extension;
    const char* line;
};

const CContentType kContentTypes[] = {
    {"html", "Content-Type: text/html"},  {"htm", "Content-Type: text/html"},
    {"css", "Content-Type: text/css"},    {"jpeg", "Content-Type: image/jpeg"},
    {"jpg", "Content-Type: image/jpeg"},  {"gif", "Content-Type: image/gif"},
    {"png", "Content-Type: image/x-png"}, {"js", "Content-Type: text/javascript"},
};

// Appends a format with one number, whatever its length.
void AppendFormat(std::string& out, const char* format, uint32_t number)
{
    // The first call only measures. Example: "%02u" with 7 gives length 2 and appends "07"; a
    // failed format appends nothing.
    const int length = std::snprintf(nullptr, 0, format, number);
    if (length <= 0)
    {
        return;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), format, number);
    out.append(text.data(), static_cast<size_t>(length));
}

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const char* ContentTypeOf(const std::string& path)
{
    // The text after the last dot, lowercased, so "Index.HTML" gets text/html. A path with no dot
    // or an unknown extension gets no Content-Type line.
    const size_t dot = path.rfind('.');
    const std::string extension = Lowercase(dot == std::string::npos ? std::string() : path.substr(dot + 1));
    for (const CContentType& type : kContentTypes)
    {
        if (extension == type.extension)
        {
            return type.line;
        }
    }
    return nullptr;
}

// Whether the path lies inside the folder; both are canonical.
bool IsInside(const fs::path& folder, const fs::path& path)
{
    // Compares component by component, so /web is not taken as the start of /webx/a.
    auto inner = path.begin();
    for (auto outer = folder.begin(); outer != folder.end(); ++outer, ++inner)
    {
        if (inner == path.end() || *inner != *outer)
        {
            return false;
        }
    }
    // True only if the path has a component beyond the folder; the folder itself is not inside it.
    return inner != path.end();
}

void SendStaticHeaders(WebSrvClient* client, const std::string& path, uintmax_t size)
{
    if (const char* type = ContentTypeOf(path))
    {
        WebSrv_ClientSendVString(client, "%s\r\n", type);
    }
    // The headers close with the blank line, so the body must follow directly.
    WebSrv_ClientSendVString(client, "Connection: close\r\nServer: Tavrik\r\nContent-Length: %d\r\n\r\n",
                             static_cast<int>(size));
}
} // namespace

// Folders are looked up only when options are given and the directories are known. Otherwise both
// stay empty, and no files, cache or picture parts are used.
CWebServer::CWebServer(CEngineServices* engine, CPlaybackManager* playbacks, CFixtureManager* patch,
                       COptions* options, CProgrammer* programmer)
    : CWebServer(engine, playbacks, patch, options, programmer,
                 options && !ApplicationDirectory().empty() ? ApplicationDirectory() / "webserver"
                                                            : fs::path(),
                 options && !DataDirectory().empty() ? DataDirectory() / "Cache" : fs::path())
{
}

CWebServer::CWebServer(CEngineServices* engine, CPlaybackManager* playbacks, CFixtureManager* patch,
                       COptions* options, CProgrammer* programmer, const fs::path& webFolder,
                       const fs::path& cacheFolder)
    : m_engine(engine), m_programmer(programmer), m_playbackManager(playbacks), m_fixtureManager(patch),
      m_webFolder(webFolder), m_cacheFolder(cacheFolder), m_pictures(new CWebPictures)
{
    // Without a web folder no parts are loaded, and the draw functions return empty.
    if (!m_webFolder.empty())
    {
        m_pictures->Load(m_webFolder / "parts");
    }
    if (!m_cacheFolder.empty())
    {
        PrepareCacheFolder();
    }
    if (options)
    {
        // The port is set before enabling, so the thread starts once on the configured port
        // instead of starting and then restarting.
        SetPort(options->GetWebServerPort());
        SetEnabled(options->GetEnableWebServer());
    }
}

CWebServer::~CWebServer()
{
    // Stopped here so the thread never runs on a destroyed object.
    if (m_thread)
    {
        Stop();
    }
}

void CWebServer::PrepareCacheFolder()
{
    boost::system::error_code error;
    // symlink_status does not follow links, so a link to a folder is seen as a link.
    const fs::file_status status = fs::symlink_status(m_cacheFolder, error);
    if (fs::is_symlink(status))
    {
        // Emptying it would delete files wherever the link points.
        LogMessage(kSource, "The cache folder " + m_cacheFolder.string() +
                                " is a symbolic link; pictures are not kept");
        m_cacheFolder.clear();
        return;
    }
    if (!fs::is_directory(status))
    {
        // On failure the folder is cleared, and pictures are sent without being kept.
        fs::create_directories(m_cacheFolder, error);
        if (error || !fs::is_directory(fs::symlink_status(m_cacheFolder, error)))
        {
            LogMessage(kSource, "Could not create the cache folder " + m_cacheFolder.string());
            m_cacheFolder.clear();
            return;
        }
    }
    // Pictures of the last run may show addresses that changed since.
    for (fs::directory_iterator it(m_cacheFolder, error), end; !error && it != end; it.increment(error))
    {
        boost::system::error_code entryError;
        const fs::file_status entry = fs::symlink_status(it->path(), entryError);
        if (!entryError && (fs::is_regular_file(entry) || fs::is_symlink(entry)))
        {
            // A link is removed itself, never what it points to.
            fs::remove(it->path(), entryError);
        }
    }
}

void CWebServer::Bind()
{
    if (!m_engine)
    {
        return;
    }
    // Replaces the pointers given to the constructor with the engine's current ones.
    m_programmer = m_engine->GetProgrammer();
    m_playbackManager = m_engine->GetPlaybackManager();
    m_fixtureManager = m_engine->GetFixtureManager();
}

void CWebServer::Unbind()
{
    // The thread is stopped first. Afterwards ProcessCommands skips button and release commands,
    // and snapshots hold no fixtures and no filled-in button.
    if (m_thread)
    {
        Stop();
    }
    m_programmer = nullptr;
    m_playbackManager = nullptr;
    m_fixtureManager = nullptr;
}

void CWebServer::SetEnabled(bool enabled)
{
    // Nothing to do when the thread already matches the request. A failed start leaves m_thread
    // null, so enabling again retries.
    if (enabled == (m_thread != nullptr))
    {
        return;
    }
    if (enabled)
    {
        Start();
    }
    else
    {
        Stop();
    }
}

void CWebServer::SetPort(uint32_t port)
{
    if (port == m_port)
    {
        return;
    }
    // A running server is restarted so the new port takes effect.
    if (m_thread)
    {
        Stop();
        m_port = port;
        Start();
        return;
    }
    m_port = port;
}

void CWebServer::Start()
{
    m_stop.store(false);
    // A wake left from the last stop must not cut the first request short.
    m_stopWaker.Wait(-1, 0);
    m_thread = SDL_CreateThread(&CWebServer::ThreadMain, this);
    if (!m_thread)
    {
        LogMessage(kSource, std::string("Could not start the web server thread: ") + SDL_GetError());
    }
}

void CWebServer::Stop()
{
    m_stop.store(true);
    // Wakes the poll in Execute through the cancel descriptor.
    m_stopWaker.Wake();
    {
        // Notified under the mutex, so a GetSnapshot already waiting sees m_stop and returns
        // instead of waiting out its time.
        std::lock_guard<std::mutex> guard(m_snapshotMutex);
        m_snapshotCopied.notify_all();
    }
    SDL_WaitThread(m_thread, nullptr);
    m_thread = nullptr;
    // Drains the wake again, so the next Start begins clean.
    m_stopWaker.Wait(-1, 0);
}

int CWebServer::ThreadMain(void* argument)
{
    SetCurrentThreadName("web-server");
    static_cast<CWebServer*>(argument)->Execute();
    return 0;
}

int64_t CWebServer::ClockOf(void* argument)
{
    // Installed as the server's clock only when m_clock is set.
    return static_cast<CWebServer*>(argument)->m_clock();
}

void CWebServer::Execute()
{
    WebSrvServer* server = WebSrv_Create();
    if (!server)
    {
        return;
    }
    // The stop waker's descriptor lets Stop end a poll that would otherwise wait without limit.
    server->cancelFd = m_stopWaker.GetDescriptor();
    server->requestTimeoutMs = m_requestTimeoutMs;
    if (m_clock)
    {
        server->clock = &CWebServer::ClockOf;
        server->clockContext = this;
    }
    // Only the low 16 bits are used: 65616 becomes 80.
    const uint16_t port = static_cast<uint16_t>(m_port & 0xFFFF);
    CTcpSocket* listener = WebSrv_Open(server, port);
    if (!listener)
    {
        LogMessage(kSource,
                   "Could not listen on TCP port " + std::to_string(port) + ": " + std::strerror(errno));
        WebSrv_Destroy(server);
        return;
    }
    m_listeningPort.store(listener->GetLocalPort());
    LogMessage(kSource, "Listening on TCP port " + std::to_string(listener->GetLocalPort()));
    while (!m_stop.load())
    {
        // Sleeps until a browser connects or sends, or the server is
        // stopped; while connections are held it looks at the clock every
        // poll, so their time-outs follow whatever clock it was given.
        const int wait = server->clientCount > 0 || !m_stopWaker.IsValid() ? kPollMs : -1;
        if (WebSrv_Poll(server, wait) <= 0 || m_stop.load())
        {
            continue;
        }
        WebSrvClient* client = WebSrv_Accept(server);
        if (!client)
        {
            continue;
        }
        Answer(client);
        // Each accepted connection is answered and closed before the next poll.
        WebSrv_CloseClient(server, client);
    }
    m_listeningPort.store(0);
    WebSrv_Destroy(server);
}

void CWebServer::Answer(WebSrvClient* client)
{
    // Every request, known or not, gets the 200 status line; a refused or unknown path gets
    // nothing after it.
    WebSrv_SendHTTPResponse(client, 200);
    const WebSrvURL& request = client->request;
    std::string path;
    if (request.url && request.urlLength > 0)
    {
        // Drops the first character, the leading slash: "/patchData.xml" becomes "patchData.xml".
        path.assign(request.url + 1, static_cast<size_t>(request.urlLength - 1));
    }
    if (path.empty())
    {
        path = "index.html";
    }
    // Paths that could leave the folders get what an unknown path gets.
    if (!IsSafeRequestPath(path))
    {
        return;
    }
    fs::path file;
    // Files win over generated names. The cache is searched second, so a picture drawn once is
    // served from it afterwards.
    if (FindFile(m_webFolder, path, file) || FindFile(m_cacheFolder, path, file))
    {
        SendStaticFile(client, file, path);
        return;
    }
    uint32_t number = 0;
    std::string digits;
    if (path == "pbButtonsData.xml")
    {
        const CWebSnapshot snapshot = GetSnapshot();
        // The bank is read after the wait for the snapshot.
        SendFragment(client, BuildButtonFragment(snapshot, m_webBank.load()));
    }
    else if (path == "patchData.xml")
    {
        SendFragment(client, BuildPatchFragment(GetSnapshot()));
    }
    else if (path.compare(0, 9, "dipswitch") == 0)
    {
        // A name that does not parse, or a picture that cannot be drawn, gets no body.
        if (CWebPictures::ParseDipSwitchName(path, number))
        {
            SendPicture(client, path, m_pictures->DrawDipSwitch(number));
        }
    }
    else if (path.compare(0, 7, "segment") == 0)
    {
        if (CWebPictures::ParseSegmentName(path, digits))
        {
            SendPicture(client, path, m_pictures->DrawSegments(digits));
        }
    }
    else if (path.size() == 7 && path.compare(0, 6, "Button") == 0 && path[6] >= '0' && path[6] <= '7')
    {
        // Only Button0 to Button7 are accepted; the digit is the button within the shown bank.
        QueueCommand(static_cast<uint32_t>(path[6] - '0'));
    }
    else if (path == "BankUp")
    {
        // Wraps at kBankCount; BankDown from bank 0 gives kBankCount - 1.
        m_webBank.store((m_webBank.load() + 1) % kBankCount);
    }
    else if (path == "BankDown")
    {
        m_webBank.store((m_webBank.load() + kBankCount - 1) % kBankCount);
    }
    else if (path == "ReleaseDown")
    {
        QueueCommand(kCommandReleaseDown);
    }
    else if (path == "ReleaseUp")
    {
        QueueCommand(kCommandReleaseClick);
    }
}

void CWebServer::QueueCommand(uint32_t code)
{
    std::lock_guard<std::mutex> guard(m_commandMutex);
    // A command already waiting is not queued twice, so repeated clicks before the next
    // ProcessCommands run once.
    if (std::find(m_commands.begin(), m_commands.end(), code) == m_commands.end())
    {
        m_commands.push_back(code);
    }
    m_commandsQueued.store(true);
}

void CWebServer::ProcessCommands()
{
    // The flag lets a call with nothing queued skip the lock.
    if (m_commandsQueued.exchange(false))
    {
        std::vector<uint32_t> commands;
        {
            std::lock_guard<std::mutex> guard(m_commandMutex);
            // Swapped out under the lock and run outside it, so requests can queue while commands
            // run.
            commands.swap(m_commands);
        }
        for (uint32_t code : commands)
        {
            if (code < kButtonsPerBank)
            {
                // The bank is the one shown when the command runs.
                const int32_t index = static_cast<int32_t>(code + kButtonsPerBank * m_webBank.load());
                CPlayback* playback =
                    m_playbackManager ? m_playbackManager->GetPlayback(kKindButton, index) : nullptr;
                if (playback)
                {
                    // A press followed by a release, as one click of the button.
                    playback->SetButtonGo(true, false);
                    playback->SetButtonGo(false, false);
                }
            }
            else if (m_programmer && code == kCommandReleaseDown)
            {
                m_programmer->SetReleaseButton(true);
            }
            else if (m_programmer && code == kCommandReleaseClick)
            {
                // Down then up is one click of release; ReleaseDown alone only presses.
                m_programmer->SetReleaseButton(true);
                m_programmer->SetReleaseButton(false);
            }
        }
    }
    if (m_snapshotWanted.exchange(false))
    {
        // Taken here on the caller's thread, then stored under the lock. The new serial tells a
        // waiting GetSnapshot that a fresh snapshot arrived.
        CWebSnapshot fresh = TakeSnapshot();
        {
            std::lock_guard<std::mutex> guard(m_snapshotMutex);
            m_snapshot = std::move(fresh);
            ++m_snapshotSerial;
        }
        m_snapshotCopied.notify_all();
    }
}

CWebSnapshot CWebServer::TakeSnapshot() const
{
    CWebSnapshot snapshot;
    // Always kSnapshotButtons slots, so buttons are found by index; slots without a playback stay
    // default-constructed.
    snapshot.buttons.resize(kSnapshotButtons);
    for (size_t i = 0; i < kSnapshotButtons && m_playbackManager; ++i)
    {
        if (const CPlayback* playback = m_playbackManager->GetPlayback(kKindButton, static_cast<int32_t>(i)))
        {
            CWebButton& button = snapshot.buttons[i];
            button.exists = true;
            button.function = playback->GetFunction();
            button.label = playback->GetLabel();
            button.colour = playback->GetColour();
        }
    }
    snapshot.releaseMode = m_programmer && m_programmer->IsReleaseMode();
    if (m_fixtureManager)
    {
        // Null fixtures are skipped, so list positions may differ from fixture indexes.
        const uint32_t count = m_fixtureManager->GetCountFixture();
        snapshot.fixtures.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (const CFixture* fixture = m_fixtureManager->GetFixture(static_cast<int>(i)))
            {
                CWebFixture entry;
                entry.channel = fixture->GetAddress().GetChannel();
                entry.personality = fixture->GetPersonalityText();
                snapshot.fixtures.push_back(entry);
            }
        }
    }
    return snapshot;
}

CWebSnapshot CWebServer::GetSnapshot()
{
    std::unique_lock<std::mutex> lock(m_snapshotMutex);
    // The serial before asking; only a changed serial means a snapshot taken after this request.
    const uint64_t serial = m_snapshotSerial;
    m_snapshotWanted.store(true);
    // Returns on a new snapshot, on stop, or after kSnapshotWaitMs; in the last two cases the
    // previous snapshot is returned.
    m_snapshotCopied.wait_for(lock, std::chrono::milliseconds(kSnapshotWaitMs),
                              [&] { return m_snapshotSerial != serial || m_stop.load(); });
    return m_snapshot;
}

void CWebServer::SendFragment(WebSrvClient* client, const std::string& fragment)
{
    // Content-Length is the fragment's byte count.
    WebSrv_ClientSendVString(client,
                             "Server: Tavrik\r\nContent-Type: text/html\r\nContent-Length: %u\r\n\r\n",
                             static_cast<unsigned>(fragment.size()));
    WebSrvSendBytes(client, fragment.data(), fragment.size());
}

void CWebServer::SendStaticFile(WebSrvClient* client, const fs::path& file, const std::string& path)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        std::fputs("Unable to open file", stdout);
        std::fflush(stdout);
        return;
    }
    struct stat status;
    // fstat on the opened descriptor checks the very file that is read; anything but a regular
    // file gets no body.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        close(fd);
        return;
    }
    const uintmax_t size = static_cast<uintmax_t>(status.st_size);
    if (size > kMaxFileBytes)
    {
        LogMessage(kSource, "Not serving " + path + ": larger than 16 MiB");
        close(fd);
        return;
    }
    SendStaticHeaders(client, path, size);
    std::vector<char> chunk(kChunkBytes);
    uintmax_t left = size;
    while (left > 0)
    {
        const ssize_t got =
            read(fd, chunk.data(), static_cast<size_t>(std::min<uintmax_t>(left, chunk.size())));
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        // End of file, a read error or a failed send ends the body.
        if (got <= 0 || !WebSrvSendBytes(client, chunk.data(), static_cast<size_t>(got)))
        {
            break;
        }
        left -= static_cast<uintmax_t>(got);
    }
    close(fd);
}

bool CWebServer::SendPicture(WebSrvClient* client, const std::string& path, const std::vector<uint8_t>& png)
{
    if (png.empty())
    {
        return false;
    }
    if (!m_cacheFolder.empty())
    {
        // Written under a temporary name first, so no request ever finds a
        // half-written picture.
        const fs::path final = m_cacheFolder / path;
        // The leading dot and the .tmp suffix keep the temporary name apart from the picture
        // names, which start with dipswitch or segment.
        const fs::path temporary = m_cacheFolder / ("." + path + ".tmp");
        {
            std::ofstream out(temporary.string(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        boost::system::error_code error;
        // Renamed only when the written file's size matches the picture.
        if (fs::file_size(temporary, error) == png.size() && !error)
        {
            fs::rename(temporary, final, error);
        }
        if (error)
        {
            LogMessage(kSource, "Could not keep the picture " + final.string());
            fs::remove(temporary, error);
        }
    }
    // The picture is sent from memory whether or not it was kept.
    SendStaticHeaders(client, path, png.size());
    WebSrvSendBytes(client, png.data(), png.size());
    return true;
}

std::string CWebServer::BuildButtonFragment(const CWebSnapshot& snapshot, uint32_t bank)
{
    std::string out;
    out += "<div class=\"pbButtonsContent\">\r\n";
    out += "<div class=\"pbBank\">\r\n";
    out += "<div class=\"pbBankUp\" onClick=\"pbBankUp();\"></div>\r\n";
    // Banks are counted from 1 on screen.
    AppendFormat(out, "<div class=\"pbBankLCD\">Bank %u</div>\r\n", bank + 1);
    out += "<div class=\"pbBankDown\" onClick=\"pbBankDown();\"></div>\r\n";
    out += "<div class=\"release\" onclick=\"release();\"><div class=\"releaseLED ";
    out += snapshot.releaseMode ? "LEDred" : "LEDoff";
    out += "\"></div></div>\r\n";
    out += "</div>\r\n";
    out += "<div class=\"pbButtons\">\r\n";
    for (uint32_t n = 0; n < kButtonsPerBank; ++n)
    {
        // Button n of bank b is snapshot slot n + kButtonsPerBank * b. A slot beyond the snapshot,
        // or one without a playback, shows as "Unknown" with its LED off.
        const size_t index = n + kButtonsPerBank * static_cast<size_t>(bank);
        const CWebButton* button = index < snapshot.buttons.size() && snapshot.buttons[index].exists
                                       ? &snapshot.buttons[index]
                                       : nullptr;
        out += "<div class=\"pb";
        out += button ? GetPlaybackFunctionName(button->function) : kMissingFunction;
        // The click handler takes n counted from 0, while pbNum shows n + 1.
        AppendFormat(out, "\" onClick=\"pbBClick(%u);\"> <div class=\"pbLabel\">", n);
        if (button)
        {
            out += EscapeHtml(button->label);
        }
        out += "</div> <div class=\"pbLED ";
        out += button ? GetLedClass(button->colour) : kMissingLedClass;
        AppendFormat(out, "\"></div> <div class=\"pbNum\">%u</div></div>\r\n", n + 1);
    }
    out += "</div>\r\n";
    out += "</div>\r\n";
    return out;
}

std::string CWebServer::BuildPatchFragment(const CWebSnapshot& snapshot)
{
    std::string out;
    out += "<div class=\"patchList\">\r\n";
    uint32_t position = 0;
    for (const CWebFixture& fixture : snapshot.fixtures)
    {
        ++position;
        out += "<div class=\"patchFixture\">\r\n";
        out += "<div class=\"patchTop\">\r\n";
        // Positions count from 1 with at least two digits: 1 gives "01", 123 gives "123".
        AppendFormat(out, "<div class=\"patchIndex\">%02u</div>\r\n", position);
        // Three digits match what ParseSegmentName accepts, e.g. channel 5 gives segment005.png. A
        // four-digit channel gives a segment name it refuses, while ParseDipSwitchName accepts up
        // to four digits.
        AppendFormat(out, "<div class=\"patchSegment\"><img src=\"segment%03u.png\"></div>\r\n",
                     fixture.channel);
        AppendFormat(out, "<div class=\"patchDipswitch\"><img src=\"dipswitch%03u.png\"></div>\r\n",
                     fixture.channel);
        out += "</div>\r\n";
        out += "<div class=\"patchPersonality\">" + EscapeHtml(fixture.personality) + "</div>\r\n";
        out += "</div>\r\n";
    }
    out += "</div>\r\n";
    return out;
}

const char* CWebServer::GetLedClass(const CRgba& colour)
{
    for (const CLedClass& led : kLedClasses)
    {
        // Opaque colours only; any other alpha falls through to kOtherLedClass.
        if (colour == CRgba(led.red, led.green, led.blue, 255))
        {
            return led.name;
        }
    }
    return kOtherLedClass;
}

std::string CWebServer::EscapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Only &, < and > are escaped; the results are placed between tags.
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool CWebServer::IsSafeRequestPath(const std::string& path)
{
    // Refuses empty, absolute, backslash and NUL paths before looking at components.
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
    {
        return false;
    }
    size_t start = 0;
    for (;;)
    {
        const size_t slash = path.find('/', start);
        const std::string component =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Refuses empty components (as in "a//b" or a trailing slash), "." and "..". Example:
        // "css/main.css" passes, while "css/../x" is refused.
        if (component.empty() || component == "." || component == "..")
        {
            return false;
        }
        if (slash == std::string::npos)
        {
            return true;
        }
        start = slash + 1;
    }
}

bool CWebServer::FindFile(const fs::path& folder, const std::string& path, fs::path& file)
{
    if (folder.empty() || !IsSafeRequestPath(path))
    {
        return false;
    }
    boost::system::error_code error;
    // Both sides are canonical, so links are resolved before IsInside compares them; a missing
    // folder or file makes canonical fail.
    const fs::path root = fs::canonical(folder, error);
    if (error)
    {
        return false;
    }
    const fs::path resolved = fs::canonical(root / path, error);
    // The resolved file must lie below the folder and be a regular file.
    if (error || !IsInside(root, resolved) || !fs::is_regular_file(fs::status(resolved, error)) || error)
    {
        return false;
    }
    file = resolved;
    return true;
}
