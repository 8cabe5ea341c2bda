/*
 * Builds and tears down the process-wide services in a fixed order, and forwards desktop actions
 * to a platform helper. The constructor first derives the executable's stem, which picks both the
 * application kind and the skin. It then sets the folders, the clock, the language manager and the
 * logger, each ready before the next one reads it. The destructor undoes this in reverse: the log
 * sink is cleared before the logger goes, and the clock outlives the logger. The forwarding
 * methods do nothing when no platform helper exists.
 */
#include "app/App.h"

#include "app/Logger.h"
#include "engine/core/Clock.h"
#include "engine/library/LanguageManager.h"
#include "platform/Folders.h"
#include "platform/UtilsApplicationImplLinux.h"
#include "proxy/ProxyTavrik.h"
#include "ui/graphics/Area.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/ImageFiles.h"
#include "ui/graphics/SkinManager.h"
#include "util/Version.h"

#include <SDL_net.h>

#include <cstdio>
#include <cstdlib>

// For example, "/opt/app/tavrik.bin" gives "tavrik" and "archive.tar.gz" gives "archive.tar"; dots
// in folder names are ignored because only the text after the last separator is searched.
std::string CApp::ExecutableStem(const std::string& executablePath)
{
    // Both separators count, so a path written either way gives its name.
    const size_t separator = executablePath.find_last_of("/\\");
    std::string name = separator == std::string::npos ? executablePath : executablePath.substr(separator + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
    {
        name = name.substr(0, dot);
    }
    return name;
}

CApp::CApp(const std::string& executablePath, const CVersion& version, int32_t logLevel)
    : m_frameStatistics(20)
{
    const std::string stem = ExecutableStem(executablePath);
    // Created before InitDataFolders, which forwards only while this helper exists.
    m_utilities.reset(new CUtilsApplicationImplLinux());
    // The kind must be set before InitDataFolders passes it to the platform.
    m_kind = TextToApplicationKind(stem);
    m_version = version;
    SetProgramIdentity(m_kind, version);
    // The three paths are taken by non-const reference, so the platform fills the process-wide
    // paths in place; CLoggerSetup::FromProcess reads them back below.
    InitDataFolders(ApplicationDirectory(), DataDirectory(), CommonDataDirectory(), executablePath);
    // The clock exists and is updated before the logger, so the logger's opening entries already
    // carry a time.
    g_clock = new CClock();
    g_clock->Update();
    g_languageManager = new CLanguageManager();
    CLoggerSetup setup = CLoggerSetup::FromProcess();
    // Entries carry the application clock's time, which advances once per
    // interface frame; other threads read it under the clock's own lock.
    setup.clock.timeOfDay = []() { return g_clock ? g_clock->GetTime() : CTimeValue(); };
    setup.clock.date = []() { return g_clock ? g_clock->GetDate() : CDate(); };
    g_logger = new CLogger(logLevel, setup);
    SetLogSink(g_logger);
    GetGlyphManager().Load();
    GetSkinManager().Load();
    GetSkinManager().SetSkin(stem);
    GetFontCache().ScanFolders();
    InstallGoboImageLoader();
    // On failure the process exits here, so the destructor never runs and nothing built above is
    // taken down.
    if (SDLNet_Init() < 0)
    {
        std::fprintf(stderr, "SDLNet_Init: %s\n", SDL_GetError());
        std::exit(-1);
    }
}

CApp::~CApp()
{
    // CApplication's destructor has already deleted and nulled both pointers, so for it these
    // deletes do nothing.
    delete m_rootArea;
    m_rootArea = nullptr;
    delete m_proxy;
    m_proxy = nullptr;
    // Logged while the logger is still the sink, so the statistics reach the log file.
    GetGlyphManager().LogStatistics();
    // The logger writes "Close" and its file as it goes; lines logged after
    // this go to standard error.
    SetLogSink(nullptr);
    delete g_logger;
    g_logger = nullptr;
    delete g_languageManager;
    g_languageManager = nullptr;
    // Deleted after the logger, because the logger's closing entry reads the time through g_clock.
    delete g_clock;
    g_clock = nullptr;
    SDLNet_Quit();
}

void CApp::InitDataFolders(boost::filesystem::path& applicationDirectory,
                           boost::filesystem::path& dataDirectory,
                           boost::filesystem::path& commonDataDirectory, const std::string& executablePath)
{
    if (m_utilities)
    {
        m_utilities->InitDataFolders(m_kind, applicationDirectory, dataDirectory, commonDataDirectory,
                                     executablePath);
    }
}

std::string CApp::GetLocalIpAddress()
{
    // Without a platform helper the caller receives the literal text "error" instead of an
    // address.
    return m_utilities ? m_utilities->GetLocalIpAddress() : "error";
}

void CApp::OpenUrl(const std::string& address)
{
    if (m_utilities)
    {
        m_utilities->OpenUrl(address);
    }
}

void CApp::OpenDocument(const std::string& path)
{
    if (m_utilities)
    {
        m_utilities->OpenDocument(path);
    }
}

void CApp::ExploreFolder(const std::string& path)
{
    if (m_utilities)
    {
        m_utilities->ExploreFolder(path);
    }
}
