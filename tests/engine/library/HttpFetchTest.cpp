/*
 * Tests CHttpFetch::Perform against a loopback HTTP server. The checks cover the outcome, status
 * and body of the result, and the method, user agent and form body the server receives. They also
 * cover the refusals, byte cap, timeout and stop check that end a request early. The fixture's Get
 * builds a request for a path on the server with short timeouts, and each test changes fields
 * before calling Perform. IsOk is true for the 200 answers here and false for 404, 302 and an
 * oversized body. Two plain tests cover the static helpers that percent-encode a path segment and
 * fit remote text into one log line.
 */
#include "engine/library/HttpFetch.h"

#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Requests to the loopback server go straight to it, whatever proxy the
// machine names.
class HttpFetchTest : public ::testing::Test
{
protected:
    // Two seconds to connect and five in all, so a broken server cannot hang the suite.
    CHttpFetch::Request Get(const std::string& path)
    {
        CHttpFetch::Request request;
        request.url = server.Url() + path;
        // The server's record of the request shows this value arriving as given.
        request.userAgent = "libcurl-agent/1.0";
        request.connectTimeoutMs = 2000;
        request.timeoutMs = 5000;
        return request;
    }

    // Declared before the server, so it is set first. The wildcard turns off proxying for every
    // host.
    CScopedEnv noProxy{"no_proxy", "*"};
    CLoopbackHttpServer server;
};
} // namespace

TEST_F(HttpFetchTest, AnAnswerCarriesItsStatusAndTheWholeBody)
{
    ASSERT_TRUE(server.IsRunning());
    CLoopbackHttpServer::Response ok;
    // The length argument takes the text past the embedded zero byte, where the const char*
    // constructor alone would stop. The body must come back whole.
    ok.body = std::string("line one\r\nline two\0with a zero byte", 33);
    server.Serve("/ok.txt", ok);
    const CHttpFetch::Result result = CHttpFetch::Perform(Get("/ok.txt"));
    EXPECT_EQ(CHttpFetch::Outcome::Done, result.outcome);
    EXPECT_EQ(200, result.status);
    EXPECT_EQ(ok.body, result.body);
    EXPECT_TRUE(result.IsOk());

    // Exactly one recorded request, so Perform sent no retry.
    const std::vector<CLoopbackHttpServer::Received> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("/ok.txt", requests[0].path);
    EXPECT_EQ("libcurl-agent/1.0", requests[0].userAgent);
}

TEST_F(HttpFetchTest, APostSendsItsFormBody)
{
    CLoopbackHttpServer::Response ok;
    ok.body = "<status/>";
    server.Serve("/status.xml", ok);
    CHttpFetch::Request request = Get("/status.xml");
    request.post = true;
    // The form body is expected at the server exactly as given.
    request.body = "application=Tavrik&version=0.34.1";
    request.userAgent = "Tavrik";
    EXPECT_TRUE(CHttpFetch::Perform(request).IsOk());
    const std::vector<CLoopbackHttpServer::Received> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("Tavrik", requests[0].userAgent);
    // The form content type is expected on a POST.
    EXPECT_EQ("application/x-www-form-urlencoded", requests[0].contentType);
    EXPECT_EQ("application=Tavrik&version=0.34.1", requests[0].body);
}

TEST_F(HttpFetchTest, AnErrorPageIsAnAnswerButNotOk)
{
    // Nothing is served at this path: the server's own 404 page comes back.
    const CHttpFetch::Result result = CHttpFetch::Perform(Get("/missing.xml"));
    EXPECT_EQ(CHttpFetch::Outcome::Done, result.outcome);
    EXPECT_EQ(404, result.status);
    // The body of an error page is still returned.
    EXPECT_NE(std::string::npos, result.body.find("404 Not Found"));
    EXPECT_FALSE(result.IsOk());
}

TEST_F(HttpFetchTest, ARedirectIsNotFollowed)
{
    CLoopbackHttpServer::Response redirect;
    redirect.status = 302;
    // Location points at a path the server does serve, so following it would show up as a second
    // request.
    redirect.extraHeaders = "Location: " + server.Url() + "/elsewhere.txt\r\n";
    server.Serve("/moved.txt", redirect);
    CLoopbackHttpServer::Response elsewhere;
    elsewhere.body = "followed";
    server.Serve("/elsewhere.txt", elsewhere);
    const CHttpFetch::Result result = CHttpFetch::Perform(Get("/moved.txt"));
    EXPECT_EQ(302, result.status);
    EXPECT_FALSE(result.IsOk());
    // Only the first request reached the server.
    EXPECT_EQ(1u, server.Requests().size());
}

TEST_F(HttpFetchTest, ABodyPastTheCapEndsTheTransferAndIsDropped)
{
    CLoopbackHttpServer::Response big;
    // 256 KiB, four times the 64 KiB cap set below.
    big.body = std::string(256 * 1024, 'x');
    server.Serve("/announced.bin", big);
    // The streamed path serves the same body with no announced length, so the cap has to be found
    // while reading rather than from a header.
    big.withLength = false;
    server.Serve("/streamed.bin", big);
    for (const char* path : {"/announced.bin", "/streamed.bin"})
    {
        CHttpFetch::Request request = Get(path);
        request.maxBytes = 64 * 1024;
        const CHttpFetch::Result result = CHttpFetch::Perform(request);
        EXPECT_EQ(CHttpFetch::Outcome::TooLarge, result.outcome) << path;
        // Whatever arrived before the cap was passed is discarded.
        EXPECT_TRUE(result.body.empty()) << path;
        EXPECT_FALSE(result.IsOk()) << path;
    }
    // A body of exactly the cap is whole.
    CLoopbackHttpServer::Response exact;
    // Exactly 64 KiB with no announced length: reaching the cap without passing it is accepted.
    exact.body = std::string(64 * 1024, 'y');
    exact.withLength = false;
    server.Serve("/exact.bin", exact);
    CHttpFetch::Request request = Get("/exact.bin");
    request.maxBytes = 64 * 1024;
    EXPECT_TRUE(CHttpFetch::Perform(request).IsOk());
}

TEST_F(HttpFetchTest, OnlyHttpAndHttpsAddressesAreFetched)
{
    CTempFolder folder;
    folder.Write("secret.txt", "secret");
    // Other schemes, a missing scheme and an empty string are refused. So are server addresses
    // containing a space, a CR LF pair or a non-ASCII byte.
    const std::vector<std::string> refused = {"file://" + folder.String() + "/secret.txt",
                                              "ftp://127.0.0.1/x",
                                              "gopher://127.0.0.1/",
                                              "dict://127.0.0.1/",
                                              "127.0.0.1/status.xml",
                                              "",
                                              server.Url() + "/a b.xml",
                                              server.Url() + "/a\r\nX-Injected: 1",
                                              server.Url() + "/caf\xC3\xA9.xml"};
    for (const std::string& url : refused)
    {
        CHttpFetch::Request request = Get("/");
        request.url = url;
        const CHttpFetch::Result result = CHttpFetch::Perform(request);
        EXPECT_EQ(CHttpFetch::Outcome::Refused, result.outcome) << url;
        EXPECT_TRUE(result.body.empty()) << url;
    }
    // No refused address reached the server, so refusal happens before sending.
    EXPECT_TRUE(server.Requests().empty());
    // The scheme check ignores case.
    EXPECT_TRUE(CHttpFetch::IsHttpAddress("HTTPS://example.org/versions/versions.txt"));
}

TEST_F(HttpFetchTest, ASilentServerTimesOut)
{
    CLoopbackHttpServer::Response silent;
    silent.silent = true;
    server.Serve("/slow.txt", silent);
    CHttpFetch::Request request = Get("/slow.txt");
    // A 300 ms total timeout against a server that never answers.
    request.timeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    const CHttpFetch::Result result = CHttpFetch::Perform(request);
    EXPECT_EQ(CHttpFetch::Outcome::TransferFailed, result.outcome);
    EXPECT_FALSE(result.error.empty());
    // The four-second bound is below the fixture's five-second timeout, so the request's own 300
    // ms must have ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(HttpFetchTest, TheStopCheckEndsARunningTransfer)
{
    CLoopbackHttpServer::Response silent;
    silent.silent = true;
    server.Serve("/slow.txt", silent);
    CHttpFetch::Request request = Get("/slow.txt");
    // Ten seconds, so within the five-second bound below only the stop check can end the request.
    request.timeoutMs = 10000;
    std::atomic<int> asked{0};
    // Asked before the request and while it runs; the second question ends it.
    request.stop = [&asked]() { return ++asked >= 2; };
    const auto start = std::chrono::steady_clock::now();
    const CHttpFetch::Result result = CHttpFetch::Perform(request);
    EXPECT_EQ(CHttpFetch::Outcome::Stopped, result.outcome);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Already stopped: nothing is sent.
    const size_t before = server.Requests().size();
    // True at once, so the check made before the request already stops it.
    request.stop = []() { return true; };
    EXPECT_EQ(CHttpFetch::Outcome::Stopped, CHttpFetch::Perform(request).outcome);
    EXPECT_EQ(before, server.Requests().size());
}

TEST_F(HttpFetchTest, NoServerListeningIsATransferFailure)
{
    CHttpFetch::Request request;
    {
        // A port that was free a moment ago and is closed now.
        CLoopbackHttpServer closed;
        // Only the URL is kept; the server is destroyed at the closing brace, and its port no
        // longer listens.
        request.url = closed.Url() + "/status.xml";
    }
    request.connectTimeoutMs = 2000;
    request.timeoutMs = 2000;
    const CHttpFetch::Result result = CHttpFetch::Perform(request);
    EXPECT_EQ(CHttpFetch::Outcome::TransferFailed, result.outcome);
    // No answer arrived, so the status stays 0.
    EXPECT_EQ(0, result.status);
    EXPECT_FALSE(result.error.empty());
}

TEST(HttpFetchText, PathSegmentsArePercentEncoded)
{
    // Unreserved characters stay as they are. Space, brackets, plus, slash, question mark, hash,
    // percent, ampersand and equals become %XX in capital hex, and each UTF-8 byte is encoded on
    // its own.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"english.xml", "english.xml"},       {"Deutsch (DE).xml", "Deutsch%20%28DE%29.xml"},
        {"Lee+Rosco.xml", "Lee%2BRosco.xml"}, {"a/b?c#d%e&f=g", "a%2Fb%3Fc%23d%25e%26f%3Dg"},
        {"caf\xC3\xA9", "caf%C3%A9"},         {"~_-.", "~_-."},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(testCase.second, CHttpFetch::EncodePathSegment(testCase.first)) << testCase.first;
    }
}

TEST(HttpFetchText, RemoteTextIsMadeFitForALogLine)
{
    EXPECT_EQ("plain text", CHttpFetch::LogSafe("plain text"));
    // Newline, return, tab, bell and escape each become a question mark; the printable rest of an
    // escape sequence stays.
    EXPECT_EQ("two?lines?and a tab?", CHttpFetch::LogSafe("two\nlines\rand a tab\t"));
    EXPECT_EQ("bell?escape?[31m", CHttpFetch::LogSafe("bell\aescape\x1B[31m"));
    // A lone byte that is not valid UTF-8 is expected back as a two-byte UTF-8 sequence.
    EXPECT_EQ("Caf\xC3\xA9", CHttpFetch::LogSafe("Caf\xE9"));
    const std::string cut = CHttpFetch::LogSafe(std::string(10000, 'x'));
    // Long text is cut to under 300 bytes and ends in three dots.
    EXPECT_LT(cut.size(), 300u);
    EXPECT_EQ("...", cut.substr(cut.size() - 3));
    // A cut never splits a character.
    std::string accents;
    for (int i = 0; i < 300; ++i)
    {
        accents += "\xC3\xA9";
    }
    const std::string cutAccents = CHttpFetch::LogSafe(accents);
    // Each accented character is two bytes, so an even length before the dots shows that no
    // character was split.
    EXPECT_EQ(0u, (cutAccents.size() - 3) % 2);
}
