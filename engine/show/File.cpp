/*
 * SetPath reads an entry's kind, size, date and show-file flag from the file system once, and
 * every later query is answered from those stored values. The owning browser supplies the entry's
 * index, which each notification carries. ReadHeader counts an .xml file as a show only by the
 * application attribute of its first top-level node named show. SortsBefore gives the browser its
 * listing order.
 */
#include "engine/show/File.h"

#include "engine/core/NotifyCode.h"
#include "engine/show/FileBrowser.h"
#include "util/ApplicationKind.h"
#include "util/XmlFile.h"

#include <boost/filesystem/operations.hpp>
#include <tinyxml.h>

#include <strings.h>

namespace fs = boost::filesystem;

namespace
{
// The entry's show-file query; the command has no name of its own.
const TCmdCommand kGetIsShow = static_cast<TCmdCommand>(232);
} // namespace

CFile::CFile(CFileBrowser* browser) : CEnginePart(browser, TCmdClass::File), m_browser(browser) {}

CFile::~CFile()
{
    Notify(NOTIFY_RELEASE);
}

std::string CFile::GetName() const
{
    return m_path.filename().string();
}

int CFile::GetIndex() const
{
    return m_browser ? m_browser->IndexOfFile(this) : -1;
}

void CFile::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

void CFile::SetPath(const fs::path& path, bool silent)
{
    // Setting the same path again re-reads nothing and announces nothing.
    if (path == m_path)
    {
        return;
    }
    m_path = path;
    // These are reset before reading, so a missing path or a status error leaves size 0, no folder
    // and no show. The date is not reset and keeps its last value.
    m_size = 0;
    m_directory = false;
    m_show = false;
    boost::system::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!error && fs::exists(status))
    {
        bool dated = true;
        if (fs::is_directory(status))
        {
            m_directory = true;
        }
        else if (fs::is_regular_file(status))
        {
            const boost::uintmax_t size = fs::file_size(path, error);
            // A size error gives 0; otherwise only the low 32 bits of the size are kept.
            m_size = error ? 0 : static_cast<uint32_t>(size & 0xFFFFFFFFu);
            m_show = ReadHeader(path);
        }
        else
        {
            // An entry that is neither a folder nor a regular file gets no date.
            dated = false;
        }
        if (dated)
        {
            m_date.SetFromFileTime(path);
        }
    }
    // The browser passes silent while it builds a listing, then announces the whole listing once.
    if (!silent)
    {
        Notify(NOTIFY_UNKNOWN);
    }
}

bool CFile::ReadHeader(const fs::path& path)
{
    const std::string extension = path.extension().string();
    // The extension is compared without case, so both ".xml" and ".XML" are read.
    if (strcasecmp(extension.c_str(), ".xml") != 0)
    {
        return false;
    }
    TiXmlDocument document;
    if (!ReadXmlFile(path, document))
    {
        return false;
    }
    for (TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling())
    {
        // Only top-level nodes are checked. The first one named show decides the result, even when
        // it is not an element.
        if (node->ValueStr() != "show")
        {
            continue;
        }
        const TiXmlElement* show = node->ToElement();
        if (!show)
        {
            return false;
        }
        const char* application = show->Attribute("application");
        // A missing attribute or an application the lookup does not know means the file is not a
        // show.
        return application && TextToApplicationKind(application) != kApplicationUnknown;
    }
    return false;
}

bool CFile::SortsBefore(const CFile& other) const
{
    // The way up comes first, then folders, then files, each group ordered by path. For example,
    // "..", folder "b" and file "a.xml" list in exactly that order.
    const bool parent = GetName() == "..";
    const bool otherParent = other.GetName() == "..";
    if (parent != otherParent)
    {
        return parent;
    }
    if (m_directory != other.m_directory)
    {
        return m_directory;
    }
    // Element by element, character by character by character code.
    return m_path.compare(other.m_path) < 0;
}

CDigest CFile::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddPath(m_path);
    builder.AddDate(m_date);
    builder.AddUnsigned(m_size);
    builder.AddInt(m_directory ? 1 : 0);
    builder.AddInt(m_show ? 1 : 0);
    return builder.GetDigest();
}

void CFile::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() != TCmdClass::File)
    {
        return;
    }
    CValue answer;
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetLabel:
        answer = CValue(m_path.string());
        break;
    case TCmdCommand::ccGetDate:
        answer = CValue(m_date);
        break;
    case TCmdCommand::ccGetSize:
        answer = CValue(m_size);
        break;
    case TCmdCommand::ccGetDirectory:
        answer = CValue(m_directory);
        break;
    case TCmdCommand::ccDigest:
        answer = CValue(GetDigest());
        break;
    // The show-file query has no named case, so it is caught here; any other command gets no
    // answer.
    default:
        if (macro.GetCommand() != kGetIsShow)
        {
            return;
        }
        answer = CValue(m_show);
        break;
    }
    PostAnswer(macro, answer);
}
