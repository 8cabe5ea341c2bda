/*
 * Holds settings as an engine part, notifying observers only when a setter actually changes a
 * value. Macros addressed to this class are answered with a digest, and loading and saving do
 * nothing here.
 */
#include "app/Options.h"

#include "platform/Folders.h"

COptions::COptions(CEnginePart* engine)
    : CEnginePart(engine, TCmdClass::Options), m_showFile(DataDirectory() / "show01.xml")
{
}

COptions::~COptions() = default;

void COptions::HandleMacro(const CMacro& macro)
{
    // Macros of other classes are ignored.
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

// Neither method reads or writes anything, so settings live only in memory.
void COptions::Load() {}

void COptions::SaveIfModified() {}

void COptions::SetLastCheckData(const std::string& date)
{
    m_lastCheckData = date;
}

void COptions::SetEnableArtnet(bool enable)
{
    if (enable != m_enableArtnet)
    {
        m_enableArtnet = enable;
        NotifyCode(50);
    }
}

void COptions::SetArtnetUniverse(uint32_t universe)
{
    if (universe != m_artnetUniverse)
    {
        m_artnetUniverse = universe;
        NotifyCode(118);
    }
}

void COptions::SetEnableWebServer(bool enable)
{
    if (enable != m_enableWebServer)
    {
        m_enableWebServer = enable;
        // The enable flag and the port send the same code, so an observer cannot tell which one
        // changed.
        NotifyCode(97);
    }
}

void COptions::SetWebServerPort(uint32_t port)
{
    if (port != m_webServerPort)
    {
        m_webServerPort = port;
        NotifyCode(97);
    }
}

void COptions::SetShowFile(const boost::filesystem::path& path)
{
    // Setting the current path again sends no notification.
    if (path == m_showFile)
    {
        return;
    }
    m_showFile = path;
    NotifyCode(10);
}
