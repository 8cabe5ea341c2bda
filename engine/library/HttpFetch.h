#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The one way the program fetches from a web server: the data-file sync and
// the update check both come through here. Every request is bounded: only
// http and https addresses, no redirects, a connect time-out and a total
// time-out, no signals (the engine thread must not be interrupted), a cap
// on the body and a stop check that ends a running transfer. The caller
// gets the HTTP status and a body only when the whole body arrived.
class CHttpFetch
{
public:
    struct Request
    {
        std::string url;
        // A POST with this form body when set, else a GET.
        bool post = false;
        std::string body;
        std::string userAgent;
        uint32_t connectTimeoutMs = 5000;
        uint32_t timeoutMs = 5000;
        // A longer body ends the transfer and counts as too large.
        size_t maxBytes = 1024 * 1024;
        // Asked while the transfer runs; true ends it.
        std::function<bool()> stop;
    };

    enum class Outcome
    {
        Done,           // the server answered; see the status
        Refused,        // not an http or https address; nothing was sent
        InitFailed,     // libcurl could not be set up
        TransferFailed, // no connection, time-out, cut transfer
        TooLarge,       // the body passed the cap
        Stopped,        // the stop check ended the transfer
    };

    struct Result
    {
        Outcome outcome = Outcome::TransferFailed;
        // The HTTP status of the answer, 0 when none arrived.
        long status = 0;
        // The whole body; empty unless the outcome is Done.
        std::string body;
        // Why the transfer failed, for the log.
        std::string error;

        bool IsOk() const { return outcome == Outcome::Done && status == 200; }
    };

    // What the sync client and the update check call; tests put their own
    // in place of Perform.
    typedef std::function<Result(const Request&)> Fetcher;

    // One request over libcurl, blocking until it is answered, fails, times
    // out or is stopped.
    static Result Perform(const Request& request);
    // How many requests Perform has been given in this process, whatever
    // became of them.
    static uint64_t GetCountRequests();

    // Whether the text is an http or https address of printable characters.
    static bool IsHttpAddress(const std::string& url);
    // The text percent-encoded for one path segment of an address: every
    // byte but letters, digits and "-._~".
    static std::string EncodePathSegment(const std::string& text);
    // Text from a server made fit for a log line: control characters become
    // '?', and long text is cut.
    static std::string LogSafe(const std::string& text);
};
