/*
 * Runs one bounded HTTP request on a libcurl easy handle and turns the result into an Outcome.
 * Perform checks the address and the stop function, sets up libcurl once per process, then shares
 * a Transfer record with two callbacks. WriteBody appends the body up to the cap, and CheckStop
 * asks the stop function while the transfer runs. The flags they set decide the outcome after
 * curl_easy_perform returns.
 */
#include "engine/library/HttpFetch.h"

#include "util/Utf8.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace
{
std::atomic<uint64_t> g_requests{0};

// The longest remote text a log line carries.
const size_t kLogTextBytes = 200;

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size())
        {
            return false;
        }
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i])
        {
            return false;
        }
    }
    return true;
}

// libcurl's process-wide set-up is not safe to run on two threads at once,
// and the engine thread and the interface thread both fetch.
bool InitialiseCurl()
{
    static std::once_flag once;
    static bool initialised = false;
    // The result of the single attempt is kept: a failed set-up is never retried, and every later
    // Perform ends as InitFailed.
    std::call_once(once, []() { initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return initialised;
}

// Shared by Perform and both callbacks for one transfer; body and stop point into the caller's
// Result and Request, which outlive curl_easy_perform.
struct Transfer
{
    std::string* body;
    size_t maxBytes;
    const std::function<bool()>* stop;
    bool tooLarge;
    bool stopped;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    Transfer* transfer = static_cast<Transfer*>(user);
    if (count != 0 && size > SIZE_MAX / count)
    {
        transfer->tooLarge = true;
        return 0;
    }
    const size_t bytes = size * count;
    // The body never grows past maxBytes, so the subtraction cannot wrap. With the default cap of
    // 1048576 and 1048000 bytes held, a 1000-byte chunk exceeds the 576 left and ends the
    // transfer.
    if (bytes > transfer->maxBytes - transfer->body->size())
    {
        // Answering fewer bytes than given ends the transfer.
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body->append(data, bytes);
    return bytes;
}

int CheckStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    Transfer* transfer = static_cast<Transfer*>(user);
    // An empty stop function is never called; a non-zero return makes libcurl abort the transfer.
    if (*transfer->stop && (*transfer->stop)())
    {
        transfer->stopped = true;
        return 1;
    }
    return 0;
}
} // namespace

CHttpFetch::Result CHttpFetch::Perform(const Request& request)
{
    g_requests.fetch_add(1);
    Result result;
    if (!IsHttpAddress(request.url))
    {
        result.outcome = Outcome::Refused;
        result.error = "not an http or https address";
        return result;
    }
    if (request.stop && request.stop())
    {
        result.outcome = Outcome::Stopped;
        result.error = "stopped";
        return result;
    }
    CURL* curl = InitialiseCurl() ? curl_easy_init() : nullptr;
    if (!curl)
    {
        result.outcome = Outcome::InitFailed;
        result.error = "libcurl could not be initialised";
        return result;
    }
    Transfer transfer{&result.body, request.maxBytes, &request.stop, false, false};
    // Zero-filled so that an empty buffer afterwards means libcurl wrote no message, and
    // curl_easy_strerror is used instead.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // With redirects off, a 3xx answer ends as Done with that status, which IsOk does not accept.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Zero would mean no limit to libcurl; every request here has one.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     std::max(1L, static_cast<long>(request.connectTimeoutMs)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(request.timeoutMs)));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl only calls the transfer-info callback when progress is switched on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckStop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // A body announced as too large is refused before it is read.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    if (request.post)
    {
        // The size is set before COPYPOSTFIELDS so libcurl copies that many bytes, zero bytes
        // included, instead of stopping at the first zero.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    else
    {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Read before the cleanup, while the handle still exists; the status is kept even for failed
    // transfers.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    result.status = status;
    // A refused write also makes curl_easy_perform return an error code, so this check must come
    // before the generic failure branch.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    {
        result.outcome = Outcome::TooLarge;
        result.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
    }
    else if (transfer.stopped)
    {
        result.outcome = Outcome::Stopped;
        result.error = "stopped";
    }
    else if (code != CURLE_OK)
    {
        result.outcome = Outcome::TransferFailed;
        result.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    else
    {
        result.outcome = Outcome::Done;
    }
    if (result.outcome != Outcome::Done)
    {
        // Part of an answer is never used as if it were all of it.
        result.body.clear();
    }
    return result;
}

uint64_t CHttpFetch::GetCountRequests()
{
    return g_requests.load();
}

bool CHttpFetch::IsHttpAddress(const std::string& url)
{
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
    {
        return false;
    }
    for (char c : url)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Rejects spaces, control bytes, DEL and every non-ASCII byte, so such text must be
        // percent-encoded before it becomes part of an address.
        if (byte <= 0x20 || byte >= 0x7F)
        {
            return false;
        }
    }
    return true;
}

// Example: "a b/é" becomes "a%20b%2F%C3%A9", since "é" is two UTF-8 bytes.
std::string CHttpFetch::EncodePathSegment(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~')
        {
            encoded += c;
        }
        else
        {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string CHttpFetch::LogSafe(const std::string& text)
{
    // The raw text is first cut to twice the limit, so ToValidUtf8 sees at most 400 bytes; that
    // cut alone already earns the "..." marker.
    std::string safe =
        ToValidUtf8(text.size() > kLogTextBytes * 2 ? text.substr(0, kLogTextBytes * 2) : text);
    bool cut = text.size() > kLogTextBytes * 2;
    if (safe.size() > kLogTextBytes)
    {
        // safe holds more than 200 bytes here, so safe[end] exists; a two-byte character at bytes
        // 199 and 200 makes end step back to 199, dropping the whole character.
        size_t end = kLogTextBytes;
        // Cut before a character, never inside one.
        while (end > 0 && (static_cast<unsigned char>(safe[end]) & 0xC0) == 0x80)
        {
            --end;
        }
        safe.resize(end);
        cut = true;
    }
    for (char& c : safe)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Tab and newline are replaced too, which keeps each message on one log line.
        if (byte < 0x20 || byte == 0x7F)
        {
            c = '?';
        }
    }
    return cut ? safe + "..." : safe;
}
