/*
 * Asks a configured server for a versions text and reads this program's entry from it. Check
 * builds one bounded request from the server address plus the versions path, sends it through the
 * fetcher, which tests may replace, and gives Parse only a complete answer with status 200. Every
 * other outcome logs and returns 0. Parse finds the program's kind name in the text, reads the
 * bar-separated fields after it, and keeps the latest version and an acceptable download address
 * for the getters.
 */
#include "engine/library/UpdateCheck.h"

#include "util/ApplicationKind.h"
#include "util/Log.h"
#include "util/TextScan.h"

namespace
{
const char* const kSource = "UpdateCheck";
const char* const kVersionsPath = "/versions/versions.txt";
const char* const kUserAgent = "libcurl-agent/1.0";
const uint32_t kTimeoutMs = 5000;

// The start of the next field: just after the next '|', or where it is when
// there is none.
size_t NextField(const std::string& text, size_t field)
{
    // When no '|' follows, the same position comes back, so a missing field reads the one before
    // it again: in "Prog|2", major, minor and build all start at "2" and give 2.2.2.
    const size_t bar = text.find('|', field);
    return bar == std::string::npos ? field : bar + 1;
}

// The decimal number at the start of a field, as "%u" reads it; 0 when the
// field does not begin with one.
uint32_t ReadNumber(const std::string& text, size_t field)
{
    double value = 0.0;
    // Guards a field that starts at the very end, as after a trailing '|'.
    if (field >= text.size() || ScanText(text.c_str() + field, "%u", &value, 1) != 1)
    {
        return 0;
    }
    return static_cast<uint32_t>(value);
}
} // namespace

CUpdateCheck::CUpdateCheck(const std::string& server) : m_server(server), m_fetcher(&CHttpFetch::Perform) {}

bool CUpdateCheck::IsAcceptableDownloadUrl(const std::string& url)
{
    return url.size() <= kMaxDownloadUrlLength && CHttpFetch::IsHttpAddress(url);
}

int CUpdateCheck::Check()
{
    if (m_server.empty())
    {
        // Nothing is contacted unless the operator names a server.
        LogMessage(kSource, "No update server configured; not checked");
        return 0;
    }
    CHttpFetch::Request request;
    request.url = m_server + kVersionsPath;
    request.userAgent = kUserAgent;
    request.connectTimeoutMs = kTimeoutMs;
    request.timeoutMs = kTimeoutMs;
    request.maxBytes = kMaxVersionsBytes;
    // With no fetcher set, a default-constructed Result goes through the same outcome and status
    // checks below.
    const CHttpFetch::Result result = m_fetcher ? m_fetcher(request) : CHttpFetch::Result();
    if (result.outcome == CHttpFetch::Outcome::InitFailed)
    {
        LogMessage(kSource, "Could not initialize Curl library");
        return 0;
    }
    if (result.outcome != CHttpFetch::Outcome::Done)
    {
        // A cut transfer is not a versions text.
        LogMessage(kSource, "Could not fetch " + CHttpFetch::LogSafe(request.url) + ": " +
                                CHttpFetch::LogSafe(result.error));
        return 0;
    }
    if (result.status != 200)
    {
        // An error page says nothing about the versions.
        LogMessage(kSource, "Server answered " + std::to_string(result.status) + " for " +
                                CHttpFetch::LogSafe(request.url));
        return 0;
    }
    return Parse(result.body);
}

int CUpdateCheck::Parse(const std::string& text)
{
    if (text.empty())
    {
        LogMessage(kSource, "Empty file");
        return 0;
    }
    const std::string application = GetProgramKindName();
    // An empty kind name would match at position 0 of any text, so it counts as not listed.
    const size_t entry = application.empty() ? std::string::npos : text.find(application);
    if (entry == std::string::npos)
    {
        LogMessage(kSource, "Application not found in file");
        return 1;
    }
    // For "Prog|2|5|31|addr|", entry points at "Prog", and the fields start at "2", "5", "31" and
    // "addr", giving version 2.5.31 and address "addr". The kind name is found by plain search, so
    // it may also match inside a longer word.
    const size_t major = NextField(text, entry);
    const size_t minor = NextField(text, major);
    const size_t build = NextField(text, minor);
    const size_t address = NextField(text, build);
    m_latest = CVersion(ReadNumber(text, major), ReadNumber(text, minor), ReadNumber(text, build));
    const size_t end = text.find('|', address);
    // The address runs up to the next '|', or to the end of the text when none follows.
    const std::string url =
        text.substr(address, end == std::string::npos ? std::string::npos : end - address);
    // A refused address leaves the stored address empty, but the version is still kept and
    // reported.
    m_downloadUrl = IsAcceptableDownloadUrl(url) ? url : std::string();
    // Only a strictly newer listed version gives 2. An equal or older one gives 1.
    const int result = m_latest > GetProgramVersion() ? 2 : 1;
    LogMessage(kSource, "Latest version is " + m_latest.GetText());
    // The refusal is logged only when some address text was present. An empty field logs an empty
    // download address.
    if (m_downloadUrl.empty() && !url.empty())
    {
        LogMessage(kSource, "Download URL refused: " + CHttpFetch::LogSafe(url));
    }
    else
    {
        LogMessage(kSource, "Download URL is " + m_downloadUrl);
    }
    return result;
}
