/*
 * Tests CUpdateCheck, which fetches versions.txt from a configured update server and parses its
 * bar-separated entries to find the running program's latest version and download address. Parse
 * returns 0 for an empty text, 1 when the program is absent or not newer, and 2 when a newer
 * version is listed. It keeps the version and address it found for GetLatestVersion and
 * GetDownloadUrl. Check builds a GET request and hands it to a fetcher, which tests can replace
 * with a fake server, and it parses only a 200 answer with a body.
 */
#include "engine/library/UpdateCheck.h"

#include "support/CapturedLog.h"
#include "support/LoopbackHttpServer.h"
#include "support/SyncTestSupport.h"
#include "util/ApplicationKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The running program is Tavrik 1.3.96 for these tests.
class UpdateCheckTest : public ::testing::Test
{
protected:
    // The program identity is global state that CUpdateCheck reads, so each test saves it first
    // and then sets a known kind and version 1.3.96 for the expected results to compare against.
    void SetUp() override
    {
        previousKind = GetProgramKind();
        previousVersion = GetProgramVersion();
        SetProgramIdentity(kApplicationTavrik, CVersion(1, 3, 96));
    }
    // Restoring the saved identity here keeps one test's identity from leaking into the tests that
    // run after it.
    void TearDown() override { SetProgramIdentity(previousKind, previousVersion); }

    ApplicationKind previousKind = kApplicationUnknown;
    CVersion previousVersion;
    // Captures log lines so the tests can check what the update check reported.
    CCapturedLog log;
};

// One parse input with the return code expected from it, the version the check then holds and the
// address it keeps; an empty url means no address was accepted.
struct ParseCase
{
    const char* what;
    std::string text;
    int result;
    CVersion latest;
    std::string url;
};
} // namespace

TEST_F(UpdateCheckTest, TheVersionsTextIsReadAsItsEntriesSay)
{
    const std::vector<ParseCase> cases = {
        {"a newer version", "Tavrik|1|4|2|http://example.org/tavrik-1.4.2.deb|", 2, CVersion(1, 4, 2),
         "http://example.org/tavrik-1.4.2.deb"},
        {"the same version", "Tavrik|1|3|96|https://example.org/t.deb|", 1, CVersion(1, 3, 96),
         "https://example.org/t.deb"},
        {"an older version", "Tavrik|1|3|95|https://example.org/t.deb|", 1, CVersion(1, 3, 95),
         "https://example.org/t.deb"},
        {"a newer major with an older minor", "Tavrik|2|0|0|https://e.org/|", 2, CVersion(2, 0, 0),
         "https://e.org/"},
        {"among other entries",
         "KelmarDMX|9|9|9|http://example.org/k.exe|\nTavrik|1|3|97|http://example.org/"
         "t.deb|\nDorsil|0|1|0|x|",
         2, CVersion(1, 3, 97), "http://example.org/t.deb"},
        {"the first occurrence wins, even inside another kind's name",
         "TavrikLD|5|0|0|http://example.org/ld.deb|\nTavrik|1|3|96|http://example.org/t.deb|", 2,
         CVersion(5, 0, 0), "http://example.org/ld.deb"},
        {"numbers after blanks", "Tavrik|  1|\t4| \n2|http://e.org/a|", 2, CVersion(1, 4, 2),
         "http://e.org/a"},
        {"a field that is no number is 0", "Tavrik|one|4|2|http://e.org/a|", 1, CVersion(0, 4, 2),
         "http://e.org/a"},
        {"an address without its closing bar runs to the end and is refused for its line break",
         "Tavrik|1|4|2|http://e.org/a\n", 2, CVersion(1, 4, 2), ""},
        {"an address without its closing bar at the very end", "Tavrik|1|4|2|http://e.org/a", 2,
         CVersion(1, 4, 2), "http://e.org/a"},
        {"missing bars: the reader stays where it is", "Tavrik", 1, CVersion(0, 0, 0), ""},
        {"only white space", " \n\t ", 1, CVersion(), ""},
        {"an error page", "<html><body>404 Not Found</body></html>", 1, CVersion(), ""},
        {"the search is case-sensitive", "tavrik|9|9|9|http://e.org/|", 1, CVersion(), ""},
        {"an address that is not http", "Tavrik|1|4|2|javascript:alert(1)|", 2, CVersion(1, 4, 2), ""},
        {"an address with control characters", "Tavrik|1|4|2|http://e.org/\x1B[2J|", 2, CVersion(1, 4, 2),
         ""},
        {"an address too long to show", "Tavrik|1|4|2|http://e.org/" + std::string(600, 'a') + "|", 2,
         CVersion(1, 4, 2), ""},
        {"an address of exactly the longest length",
         "Tavrik|1|4|2|http://e.org/" + std::string(512 - 13, 'a') + "|", 2, CVersion(1, 4, 2),
         "http://e.org/" + std::string(512 - 13, 'a')},
    };
    for (const ParseCase& testCase : cases)
    {
        // A fresh check per case, so a version or address kept by an earlier case cannot show
        // through.
        CUpdateCheck check;
        EXPECT_EQ(testCase.result, check.Parse(testCase.text)) << testCase.what;
        EXPECT_EQ(testCase.latest, check.GetLatestVersion()) << testCase.what;
        EXPECT_EQ(testCase.url, check.GetDownloadUrl()) << testCase.what;
    }
}

TEST_F(UpdateCheckTest, ParsingLogsWhatItFound)
{
    CUpdateCheck check;
    // Empty text returns 0, while text without the program's entry returns 1, and each case writes
    // its own log line.
    EXPECT_EQ(0, check.Parse(""));
    EXPECT_TRUE(log.Contains("UpdateCheck", "Empty file"));
    EXPECT_EQ(1, check.Parse("nothing here"));
    EXPECT_TRUE(log.Contains("UpdateCheck", "Application not found in file"));
    EXPECT_EQ(2, check.Parse("Tavrik|1|4|2|http://example.org/t.deb|"));
    EXPECT_TRUE(log.Contains("UpdateCheck", "Latest version is 1.4.2"));
    EXPECT_TRUE(log.Contains("UpdateCheck", "Download URL is http://example.org/t.deb"));
    // The refused address is logged with its line break shown as a question mark, so the log entry
    // stays on one line.
    EXPECT_EQ(2, check.Parse("Tavrik|1|4|3|http://e.org/\nforged line|"));
    EXPECT_TRUE(log.Contains("UpdateCheck", "Download URL refused: http://e.org/?forged line"));
}

TEST_F(UpdateCheckTest, WithoutANamedServerNothingIsAsked)
{
    // The global request count must stay the same, which shows that Check returned 0 before any
    // fetch was made.
    const uint64_t before = CHttpFetch::GetCountRequests();
    CUpdateCheck check;
    EXPECT_EQ(0, check.Check());
    EXPECT_EQ(before, CHttpFetch::GetCountRequests());
    EXPECT_TRUE(log.Contains("UpdateCheck", "No update server configured; not checked"));
}

TEST_F(UpdateCheckTest, ACheckGetsTheVersionsTextAndTakesOnlyAWholeGoodAnswer)
{
    struct Answer
    {
        const char* what;
        CHttpFetch::Result answer;
        int result;
    };
    const std::string versions = "Tavrik|1|4|2|http://example.org/t.deb|";
    const std::vector<Answer> answers = {
        {"a newer version", CFakeDataServer::Answer(200, versions), 2},
        {"up to date", CFakeDataServer::Answer(200, "Tavrik|1|3|96|http://example.org/t.deb|"), 1},
        {"an error page with a version in it", CFakeDataServer::Answer(404, versions), 0},
        {"a server error", CFakeDataServer::Answer(500, "Internal Server Error"), 0},
        {"an empty answer", CFakeDataServer::Answer(200, ""), 0},
        {"no connection", CFakeDataServer::Failure(CHttpFetch::Outcome::TransferFailed, "Could not connect"),
         0},
        {"a cut transfer", CFakeDataServer::Failure(CHttpFetch::Outcome::TooLarge, "too large"), 0},
        {"libcurl not set up", CFakeDataServer::Failure(CHttpFetch::Outcome::InitFailed, "init"), 0},
    };
    for (const Answer& answer : answers)
    {
        CFakeDataServer server;
        // The fake server answers only the address formed from the base plus
        // /versions/versions.txt.
        server.answers["http://updates.example/versions/versions.txt"] = answer.answer;
        CUpdateCheck check("http://updates.example");
        check.SetFetcher(server.Fetcher());
        // Any status other than 200, an empty body or a failed transfer gives 0, even a 404 whose
        // body would parse as newer.
        EXPECT_EQ(answer.result, check.Check()) << answer.what;
        // Every answer, failing or not, comes from exactly one GET with the same agent, 5000 ms
        // connect and total timeouts, and the byte cap kMaxVersionsBytes.
        ASSERT_EQ(1u, server.requests.size()) << answer.what;
        const CHttpFetch::Request& request = server.requests[0];
        EXPECT_FALSE(request.post) << answer.what;
        EXPECT_EQ("libcurl-agent/1.0", request.userAgent);
        EXPECT_EQ(5000u, request.connectTimeoutMs);
        EXPECT_EQ(5000u, request.timeoutMs);
        EXPECT_EQ(CUpdateCheck::kMaxVersionsBytes, request.maxBytes);
    }
    // The InitFailed outcome is logged as a failed library setup, and a 404 is logged with its
    // status and the full address.
    EXPECT_TRUE(log.Contains("UpdateCheck", "Could not initialize Curl library"));
    EXPECT_TRUE(
        log.Contains("UpdateCheck", "Server answered 404 for http://updates.example/versions/versions.txt"));
}

TEST_F(UpdateCheckTest, ARealServerOnLoopbackIsAsked)
{
    // Setting no_proxy to * keeps libcurl from sending the loopback request through a proxy taken
    // from the environment.
    CScopedEnv noProxy("no_proxy", "*");
    CLoopbackHttpServer http;
    ASSERT_TRUE(http.IsRunning());
    CLoopbackHttpServer::Response versions;
    versions.body = "Tavrik|1|4|2|http://example.org/t.deb|";
    http.Serve("/versions/versions.txt", versions);

    // Without SetFetcher, Check uses the real HTTP fetch, so this sends a true GET to the loopback
    // server.
    CUpdateCheck check(http.Url());
    EXPECT_EQ(2, check.Check());
    EXPECT_EQ(CVersion(1, 4, 2), check.GetLatestVersion());
    EXPECT_EQ("http://example.org/t.deb", check.GetDownloadUrl());
    const std::vector<CLoopbackHttpServer::Received> requests = http.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("/versions/versions.txt", requests[0].path);
    EXPECT_EQ("libcurl-agent/1.0", requests[0].userAgent);

    // A versions text larger than any real one is not read.
    versions.body =
        "Tavrik|1|4|2|http://example.org/t.deb|" + std::string(CUpdateCheck::kMaxVersionsBytes, ' ');
    http.Serve("/versions/versions.txt", versions);
    CUpdateCheck large(http.Url());
    // The body is longer than kMaxVersionsBytes, so Check gives 0 instead of parsing the valid
    // entry at its start.
    EXPECT_EQ(0, large.Check());

    // A missing file is the server's 404 page, not "no new version".
    CUpdateCheck missing(http.Url() + "/nothing-here");
    // The extra base path changes the requested address to one the loopback server does not serve,
    // so its 404 answer leads to 0.
    EXPECT_EQ(0, missing.Check());
}
