#pragma once

#include "engine/library/HttpFetch.h"
#include "util/Version.h"

#include <cstddef>
#include <string>

// Asks the update server named in the settings ("url_update_server") which
// version of the program is the latest. Runs on its caller's thread and
// blocks it for at most the request's time-outs; without a named server it
// contacts nothing. One object serves one check.
class CUpdateCheck
{
public:
    static constexpr size_t kMaxVersionsBytes = 64 * 1024;
    static constexpr size_t kMaxDownloadUrlLength = 512;

    explicit CUpdateCheck(const std::string& server = std::string());

    // 0 when nothing usable was received, 1 when no newer version is listed
    // (or this program is not listed), 2 when a newer one is.
    int Check();
    // Evaluates a versions text, with the same results.
    int Parse(const std::string& text);

    CVersion GetLatestVersion() const { return m_latest; }
    std::string GetDownloadUrl() const { return m_downloadUrl; }

    // Tests put their own requests in place of the real ones.
    void SetFetcher(const CHttpFetch::Fetcher& fetcher) { m_fetcher = fetcher; }

    // Whether a download address from the server may be shown: printable
    // http or https text of at most kMaxDownloadUrlLength characters.
    static bool IsAcceptableDownloadUrl(const std::string& url);

private:
    std::string m_server;
    std::string m_downloadUrl;
    CVersion m_latest;
    CHttpFetch::Fetcher m_fetcher;
};
