#pragma once

#include "engine/core/Macro.h"
#include "net/WebSnapshot.h"
#include "platform/LoopWaker.h"
#include "util/Rgba.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Thread;
struct WebSrvClient;
struct WebSrvServer;
class CEngineServices;
class CFixtureManager;
class COptions;
class CPlaybackManager;
class CProgrammer;
class CWebPictures;

// The web remote: a browser on the local network shows and presses the
// eight button playbacks of a bank, works the programmer's release button
// and lists the patch with a DIP-switch and a seven-segment picture of each
// fixture's address. One thread answers one HTTP/1.0 request at a time and
// sleeps on its sockets in between; connections whose requests are still on
// their way are held open and read as their bytes come, so a silent one
// never keeps the others waiting. Button presses are queued and run on the
// engine thread; the pages are built from a snapshot that the engine thread
// copies when the server asks for one.
class CWebServer
{
public:
    static constexpr uint32_t kDefaultPort = 8888;
    static constexpr uint32_t kBankCount = 8;
    static constexpr uint32_t kButtonsPerBank = 8;
    // Command codes: 0 to 7 press button 0 to 7 of the web bank.
    static constexpr uint32_t kCommandReleaseDown = 10;
    static constexpr uint32_t kCommandReleaseClick = 11;
    // Files larger than this are not served.
    static constexpr uintmax_t kMaxFileBytes = 16 * 1024 * 1024;
    // How long a page waits for the engine to copy a fresh snapshot before
    // it is built from the last one.
    static constexpr int kSnapshotWaitMs = 250;

    // Serves from the program's "webserver" folder and draws into the data
    // folder's "Cache"; without settings, or when a folder is unknown, it
    // touches nothing of that folder.
    CWebServer(CEngineServices* engine, CPlaybackManager* playbacks, CFixtureManager* patch,
               COptions* options, CProgrammer* programmer);
    // The same with the folders given (an empty path: none).
    CWebServer(CEngineServices* engine, CPlaybackManager* playbacks, CFixtureManager* patch,
               COptions* options, CProgrammer* programmer, const boost::filesystem::path& webFolder,
               const boost::filesystem::path& cacheFolder);
    virtual ~CWebServer();
    CWebServer(const CWebServer&) = delete;
    CWebServer& operator=(const CWebServer&) = delete;

    void Bind();
    void Unbind();
    // Engine thread, every tick: runs the queued commands and copies the
    // snapshot when the server's thread has asked for one.
    void ProcessCommands();
    // Starts or stops the server thread.
    virtual void SetEnabled(bool enabled);
    // A running server restarts on the new port.
    virtual void SetPort(uint32_t port);

    bool IsEnabled() const { return m_thread != nullptr; }
    uint32_t GetPort() const { return m_port; }
    // The port the thread listens on; 0 while it does not.
    uint16_t GetListeningPort() const { return m_listeningPort.load(); }
    uint32_t GetWebBank() const { return m_webBank.load(); }
    const boost::filesystem::path& GetWebFolder() const { return m_webFolder; }
    const boost::filesystem::path& GetCacheFolder() const { return m_cacheFolder; }
    // How long a request may take to arrive; takes effect at the next start.
    void SetRequestTimeout(int milliseconds) { m_requestTimeoutMs = milliseconds; }
    // The steady clock (ms) that times held connections out; takes effect
    // at the next start. Tests step their own.
    void SetClock(const std::function<int64_t()>& nowMs) { m_clock = nowMs; }

    // The pages, as the thread sends them.
    static std::string BuildButtonFragment(const CWebSnapshot& snapshot, uint32_t bank);
    static std::string BuildPatchFragment(const CWebSnapshot& snapshot);
    // The LED class of a playback colour.
    static const char* GetLedClass(const CRgba& colour);
    // "&", "<" and ">" as character references.
    static std::string EscapeHtml(const std::string& text);
    // Whether a request path may be looked up in a folder: relative, no
    // empty, "." or ".." component, no backslash and no zero byte.
    static bool IsSafeRequestPath(const std::string& path);
    // The regular file the path names inside the folder (symbolic links
    // resolved, and the result still inside it); false when there is none.
    static bool FindFile(const boost::filesystem::path& folder, const std::string& path,
                         boost::filesystem::path& file);
    // The snapshot as the engine thread copies it.
    CWebSnapshot TakeSnapshot() const;

private:
    static int ThreadMain(void* argument);
    static int64_t ClockOf(void* argument);
    void Start();
    void Stop();
    void Execute();
    void Answer(WebSrvClient* client);
    void QueueCommand(uint32_t code);
    // The latest snapshot, after asking the engine thread for a fresh one.
    CWebSnapshot GetSnapshot();
    void SendFragment(WebSrvClient* client, const std::string& fragment);
    void SendStaticFile(WebSrvClient* client, const boost::filesystem::path& file, const std::string& path);
    // Draws a picture into the cache folder and sends it; true when drawn.
    bool SendPicture(WebSrvClient* client, const std::string& path, const std::vector<uint8_t>& png);
    void PrepareCacheFolder();

    CEngineServices* m_engine = nullptr;
    CProgrammer* m_programmer = nullptr;
    CPlaybackManager* m_playbackManager = nullptr;
    CFixtureManager* m_fixtureManager = nullptr;
    boost::filesystem::path m_webFolder;
    boost::filesystem::path m_cacheFolder;
    std::unique_ptr<CWebPictures> m_pictures;

    // Engine thread only.
    SDL_Thread* m_thread = nullptr;
    uint32_t m_port = kDefaultPort;
    int m_requestTimeoutMs = 0;
    std::function<int64_t()> m_clock;

    // Shared with the server thread.
    std::atomic<bool> m_stop{false};
    std::atomic<uint16_t> m_listeningPort{0};
    std::atomic<uint32_t> m_webBank{0};
    // Wakes the thread's sleep and ends every wait of a request.
    CLoopWaker m_stopWaker;

    std::mutex m_commandMutex;
    std::vector<uint32_t> m_commands;
    std::atomic<bool> m_commandsQueued{false};

    std::mutex m_snapshotMutex;
    std::condition_variable m_snapshotCopied;
    CWebSnapshot m_snapshot;
    uint64_t m_snapshotSerial = 0;
    std::atomic<bool> m_snapshotWanted{false};
};
