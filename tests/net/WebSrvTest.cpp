/*
 * Exercises the web server's C interface: URL splitting, percent decoding and encoding, status
 * lines and formatted sends, request parsing with its size bounds, multipart forms, the client
 * list, and connections the server holds across passes. CPairServer runs one request per socket
 * pair. A writer thread fills the far end while the blocking WebSrvReadRequest reads the near end,
 * and the test then reads the server's reply back from the far end. CHeldServer listens on
 * loopback and swaps the server's clock for one the test steps by hand. It then drives WebSrv_Poll
 * and WebSrv_Accept, so idle timeouts, request timeouts and the open-connection bound are checked
 * without real waiting.
 */
#include "net/WebSrv.h"

#include "platform/LoopWaker.h"
#include "platform/TcpSocket.h"
#include "support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
struct CFreeText
{
    // Strings from WebSrv_dehex and WebSrv_enhex are released with free, so this deleter lets a
    // unique_ptr own them.
    void operator()(char* text) const { std::free(text); }
};
typedef std::unique_ptr<char, CFreeText> CText;

std::string Decode(const std::string& text)
{
    CText decoded(WebSrv_dehex(text.c_str()));
    return decoded ? std::string(decoded.get()) : std::string("<none>");
}

std::string Encode(const std::string& text)
{
    CText encoded(WebSrv_enhex(text.c_str()));
    return encoded ? std::string(encoded.get()) : std::string("<none>");
}

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string("<none>");
}

// "name=value" of each parameter, "name" alone without a value.
std::vector<std::string> Params(const WebSrvURL& url)
{
    std::vector<std::string> params;
    for (int i = 0; i < url.paramCount; ++i)
    {
        const WebSrvParam& param = url.params[i];
        std::string entry = Text(param.name);
        // A null value means the parameter had no "=" at all. A present value is copied by
        // valueLength, so zero bytes inside it survive.
        if (param.value)
        {
            entry += "=" + std::string(param.value, static_cast<size_t>(param.valueLength));
        }
        params.push_back(entry);
    }
    return params;
}

// A server record with connections that are socket pairs: the test writes a
// request into its end and reads what the server answered.
class CPairServer
{
public:
    CPairServer() : server(WebSrv_Create()) {}
    // Destroys the server first, then closes the test's end of every pair that Read made.
    ~CPairServer()
    {
        WebSrv_Destroy(server);
        for (int fd : peers)
        {
            close(fd);
        }
    }

    // Reads a request that the peer sends in full and then stops sending.
    WebSrvClient* Read(const std::string& request, bool endAfter = true)
    {
        int fds[2];
        // A failed socketpair yields nullptr, just as a refused request does; callers assert on
        // it.
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        {
            return nullptr;
        }
        // The test keeps fds[1], so Answer can read the server's reply there and the destructor
        // can close it.
        peers.push_back(fds[1]);
        const int peer = fds[1];
        // Sending runs on its own thread because WebSrvReadRequest blocks on the other end. A
        // request larger than the pair's buffer, such as the header case of about 35 KB, would
        // otherwise stall in a send that nobody reads.
        std::thread writer(
            [peer, request, endAfter]()
            {
                size_t sent = 0;
                while (sent < request.size())
                {
                    // MSG_NOSIGNAL turns a send to a closed end into an error return instead of
                    // SIGPIPE, and the loop stops at the first failure.
                    const ssize_t n = send(peer, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                    {
                        break;
                    }
                    sent += static_cast<size_t>(n);
                }
                // Shutting the write side lets the server see end of stream. With endAfter false,
                // the sending side stays open after the bytes, so the server sees only silence.
                if (endAfter)
                {
                    shutdown(peer, SHUT_WR);
                }
            });
        // The server reads fds[0] through this socket object, which is handed to
        // WebSrvReadRequest.
        CTcpSocket* socket = new CTcpSocket;
        socket->Adopt(fds[0]);
        WebSrvClient* client = WebSrvReadRequest(server, socket);
        // The thread must be joined before it leaves scope. A refused request can make the read
        // return while sending is still under way.
        writer.join();
        return client;
    }

    // What the server sent on the last connection, up to its end or a pause.
    std::string Answer()
    {
        std::string answer;
        char buffer[4096];
        CTcpSocket reader;
        // Reads through a duplicate descriptor, leaving the one in peers for the destructor to
        // close.
        reader.Adopt(dup(peers.back()));
        for (;;)
        {
            // A 200 ms wait per receive ends the loop on a pause as well as on end of stream or an
            // error. An answer on a connection the server leaves open still returns.
            const long n = reader.Receive(buffer, sizeof(buffer), 200, -1);
            if (n <= 0)
            {
                break;
            }
            answer.append(buffer, static_cast<size_t>(n));
        }
        return answer;
    }

    WebSrvServer* server;
    std::vector<int> peers;
};

// Each header passed in must already end with CRLF; this adds the blank line that ends the
// headers, then the body.
std::string Post(const std::string& headers, const std::string& body)
{
    return "POST /form HTTP/1.0\r\n" + headers + "\r\n" + body;
}
} // namespace

TEST(WebSrv, UrlsSplitIntoHostPortDirectoryFileAndParameters)
{
    struct Case
    {
        const char* url;
        int result;
        const char* host;
        uint16_t port;
        const char* directory;
        const char* file;
        std::vector<std::string> params;
    };
    // A result of -1 leaves host, directory and file null. Host and port are filled only for a
    // target not starting with "/". The port is read with hexadecimal and octal prefixes (0x1F is
    // 31, 010 is 8) and cut to 16 bits, so 70000 becomes 4464. "/x?&" gives two empty names with
    // no values.
    const Case cases[] = {
        {"/", 0, "<none>", 0, "", "", {}},
        {"/a/b.html?x=1&y", 0, "<none>", 0, "/a", "b.html", {"x=1", "y"}},
        {"/index.html", 0, "<none>", 0, "", "index.html", {}},
        {"/a/b/", 0, "<none>", 0, "/a/b", "", {}},
        // An absolute URL keeps its //host:port inside the directory.
        {"http://desk:8080/dir/f.txt", 0, "<none>", 0, "//desk:8080/dir", "f.txt", {}},
        {"desk:8080/x", 0, "desk", 8080, "", "x", {}},
        {"desk:0x1F/x", 0, "desk", 31, "", "x", {}},
        {"desk:010/x", 0, "desk", 8, "", "x", {}},
        {"desk:70000/x", 0, "desk", 70000 & 0xFFFF, "", "x", {}},
        {"desk:/x", 0, "desk", 0, "", "x", {}},
        {"example.org/p", 0, "example.org", 0, "", "p", {}},
        {"noslash", -1, "<none>", 0, "<none>", "<none>", {}},
        {"", -1, "<none>", 0, "<none>", "<none>", {}},
        // The path is not decoded; the parameters are.
        {"/a%2Fb?n=%41+b&m=%4", 0, "<none>", 0, "", "a%2Fb", {"n=A b", "m=%4"}},
        {"/x?a=b=c", 0, "<none>", 0, "", "x", {"a=b=c"}},
        {"/x?=v", 0, "<none>", 0, "", "x", {"=v"}},
        {"/x?&", 0, "<none>", 0, "", "x", {"", ""}},
        {"/x?", 0, "<none>", 0, "", "x", {""}},
        {"/d?q/z", 0, "<none>", 0, "", "d", {"q/z"}},
    };
    for (const Case& c : cases)
    {
        WebSrvURL url;
        // Zeroing first makes every pointer the parser does not set read as null.
        std::memset(&url, 0, sizeof(url));
        // The parser works on a heap copy. WebSrv_FreeURL must then leave url null and paramCount
        // zero, as the checks after it require.
        url.url = strdup(c.url);
        EXPECT_EQ(c.result, WebSrv_ParseURL(&url)) << c.url;
        EXPECT_EQ(c.host, Text(url.host)) << c.url;
        EXPECT_EQ(c.port, url.port) << c.url;
        EXPECT_EQ(c.directory, Text(url.directory)) << c.url;
        EXPECT_EQ(c.file, Text(url.file)) << c.url;
        EXPECT_EQ(c.params, Params(url)) << c.url;
        EXPECT_EQ(0, WebSrv_FreeURL(&url));
        EXPECT_EQ(nullptr, url.url);
        EXPECT_EQ(0, url.paramCount);
    }
}

TEST(WebSrv, DecodesOnlyWholePercentSequences)
{
    struct Case
    {
        const char* text;
        const char* decoded;
    };
    // Only a percent followed by two hex digits decodes, and decoding is done once. "%%41" keeps
    // the first percent and turns %41 into A. "%2541" gives "%41", which is not decoded again.
    const Case cases[] = {
        {"%41", "A"},     {"a+b", "a b"},         {"%2b", "+"},   {"%2541", "%41"}, {"%", "%"},
        {"%4", "%4"},     {"a%2", "a%2"},         {"%zz", "%zz"}, {"%4g", "%4g"},   {"%g4", "%g4"},
        {"100%", "100%"}, {"%C3%A9", "\xC3\xA9"}, {"", ""},       {"%%41", "%A"},   {"++", "  "},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.decoded, Decode(c.text)) << c.text;
    }
    // A null input gives a null result rather than an empty string.
    EXPECT_EQ(nullptr, WebSrv_dehex(nullptr));
}

TEST(WebSrv, EncodesEverythingButTheSafeCharacters)
{
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    // Letters, digits and "_-.," pass unchanged. A space becomes "+", and every other byte becomes
    // a percent with two upper-case hex digits.
    const Case cases[] = {
        {"a b/c", "a+b%2Fc"},   {"AZaz09_-.,", "AZaz09_-.,"}, {"+&=%?#", "%2B%26%3D%25%3F%23"},
        {"\xC3\xA9", "%C3%A9"}, {"<\"'>", "%3C%22%27%3E"},    {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.encoded, Encode(c.text)) << c.text;
    }
    // Whatever goes in comes back out of a decode.
    std::string hostile;
    // Byte zero is left out because the codec takes C strings, which would end there.
    for (int byte = 1; byte < 256; ++byte)
    {
        hostile += static_cast<char>(byte);
    }
    // A long run of percents, each tripled by encoding, checks that a long output still
    // round-trips whole.
    hostile += std::string(10000, '%') + "+ &<>\"'";
    EXPECT_EQ(hostile, Decode(Encode(hostile)));
}

TEST(WebSrv, StatusLinesOfTheTableAndNothingForOtherCodes)
{
    // Each listed code yields exactly its status line and CRLF, with no headers after it.
    const std::pair<int, const char*> lines[] = {
        {200, "HTTP/1.0 200 OK"},
        {201, "HTTP/1.0 201 Created"},
        {202, "HTTP/1.0 202 Accepted"},
        {204, "HTTP/1.0 204 No Content"},
        {300, "HTTP/1.0 300 Multiple Choices"},
        {301, "HTTP/1.0 301 Moved Permanently"},
        {302, "HTTP/1.0 302 Moved Temporarily"},
        {304, "HTTP/1.0 304 Not Modified"},
        {400, "HTTP/1.0 400 Bad Request"},
        {401, "HTTP/1.0 401 Unauthorized"},
        {403, "HTTP/1.0 403 Forbidden"},
        {404, "HTTP/1.0 404 Not Found"},
        {500, "HTTP/1.0 500 Internal Server Error"},
        {501, "HTTP/1.0 501 Not Implemented"},
        {503, "HTTP/1.0 503 Service Unavailable"},
    };
    for (const auto& line : lines)
    {
        CPairServer pair;
        // The peer keeps its sending side open, so the connection is still usable when the
        // response is written.
        WebSrvClient* client = pair.Read("GET / HTTP/1.0\r\n\r\n", false);
        ASSERT_NE(nullptr, client);
        EXPECT_EQ(0, WebSrv_SendHTTPResponse(client, line.first));
        // Closing the client ends the connection, so Answer reads the status line and then stops.
        WebSrv_CloseClient(pair.server, client);
        EXPECT_EQ(std::string(line.second) + "\r\n", pair.Answer());
    }
    CPairServer pair;
    WebSrvClient* client = pair.Read("GET / HTTP/1.0\r\n\r\n", false);
    ASSERT_NE(nullptr, client);
    // A code outside the table returns -1 and writes nothing to the connection.
    EXPECT_EQ(-1, WebSrv_SendHTTPResponse(client, 418));
    WebSrv_CloseClient(pair.server, client);
    EXPECT_EQ("", pair.Answer());
}

TEST(WebSrv, FormattedTextIsCutAfter4095Characters)
{
    CPairServer pair;
    WebSrvClient* client = pair.Read("GET / HTTP/1.0\r\n\r\n", false);
    ASSERT_NE(nullptr, client);
    const std::string text(5000, 'x');
    // The formatted send reports the 4095 characters it wrote out of 5000. The raw send that
    // follows writes all 5000, so the answer holds 9095 x's.
    EXPECT_EQ(4095, WebSrv_ClientSendVString(client, "%s", text.c_str()));
    // Bytes sent as they are have no such limit.
    EXPECT_TRUE(WebSrvSendBytes(client, text.data(), text.size()));
    WebSrv_CloseClient(pair.server, client);
    EXPECT_EQ(std::string(4095, 'x') + text, pair.Answer());
}

TEST(WebSrv, RequestLinesHeadersAndBodies)
{
    struct Case
    {
        const char* name;
        std::string request;
        bool accepted;
        const char* url;
        int bodyKind;
        std::vector<std::string> params;
        const char* answer; // what a refused request was told
    };
    // "GET /" and " HTTP/1.0" around it make a line of exactly the limit.
    const std::string longTarget(kWebSrvMaxLine - 14, 'a');
    // Five filler headers of about 7 KB each push the header block past 32 KiB, while no single
    // line passes the line limit.
    std::string bigHeaders = "GET /x HTTP/1.0\r\n";
    for (int i = 0; i < 5; ++i)
    {
        bigHeaders += "X-Filler: " + std::string(7000, 'v') + "\r\n";
    }
    bigHeaders += "\r\n";
    // sizeof - 1 drops the array's terminating zero, leaving one zero byte inside the target.
    const char zeroTarget[] = "GET /index.html\0.png HTTP/1.0\r\n\r\n";
    // bodyKind is 1 for a recognised GET line or a urlencoded post, and 0 when no request line was
    // recognised or a post has no form type. In "form post", only the 7 bytes "a=1&b=%" of the 9
    // sent are read, and the lone % stays undecoded. The octal length 010 reads 8 bytes, all of
    // "abc=1234". A url of nullptr skips the URL check. Header names match in any case.
    const Case cases[] = {
        {"plain get",
         "GET /a/b.html?x=1&y HTTP/1.0\r\nHost: desk\r\n\r\n",
         true,
         "/a/b.html?x=1&y",
         1,
         {"x=1", "y"},
         ""},
        {"line ends without carriage returns", "GET /x HTTP/1.0\nHost: desk\n\n", true, "/x", 1, {}, ""},
        {"target without version", "GET /x\r\n\r\n", true, "/x", 1, {}, ""},
        {"lower-case method is no request line", "get /x HTTP/1.0\r\n\r\n", true, "<none>", 0, {}, ""},
        {"form post",
         Post("Content-Type: application/x-www-form-urlencoded\r\ncontent-LENGTH: 7\r\n", "a=1&b=%41"),
         true,
         "/form",
         1,
         {"a=1", "b=%"},
         ""},
        {"hexadecimal length",
         Post("Content-type: application/x-www-form-urlencoded\r\nContent-length: 0x3\r\n", "a=1"),
         true,
         "/form",
         1,
         {"a=1"},
         ""},
        {"octal length",
         Post("Content-type: application/x-www-form-urlencoded\r\nContent-length: 010\r\n", "abc=1234"),
         true,
         "/form",
         1,
         {"abc=1234"},
         ""},
        {"zero length",
         Post("Content-type: application/x-www-form-urlencoded\r\nContent-length: 0\r\n", ""),
         true,
         "/form",
         1,
         {},
         ""},
        {"body cut short by the peer",
         Post("Content-type: application/x-www-form-urlencoded\r\nContent-length: 40\r\n", "a=1"),
         true,
         "/form",
         1,
         {"a=1"},
         ""},
        {"post without a form body needs no length", Post("", "whatever"), true, "/form", 0, {}, ""},
        {"length without the space is not read",
         Post("Content-type: application/x-www-form-urlencoded\r\nContent-length:3\r\n", "a=1"),
         false,
         "",
         0,
         {},
         "HTTP/1.0 400 Bad Request\r\n"},
        {"form post without length",
         Post("Content-type: application/x-www-form-urlencoded\r\n", "a=1"),
         false,
         "",
         0,
         {},
         "HTTP/1.0 400 Bad Request\r\n"},
        {"negative length",
         Post("Content-type: application/x-www-form-urlencoded\r\nContent-length: -1\r\n", "a=1"),
         false,
         "",
         0,
         {},
         "HTTP/1.0 400 Bad Request\r\n"},
        {"length above 64 KiB",
         Post("Content-type: application/x-www-form-urlencoded\r\nContent-length: 65537\r\n", "a=1"),
         false,
         "",
         0,
         {},
         "HTTP/1.0 400 Bad Request\r\n"},
        {"length that overflows",
         Post(
             "Content-type: application/x-www-form-urlencoded\r\nContent-length: 99999999999999999999999\r\n",
             ""),
         false,
         "",
         0,
         {},
         "HTTP/1.0 400 Bad Request\r\n"},
        {"length that is no number",
         "GET /x HTTP/1.0\r\nContent-length: many\r\n\r\n",
         false,
         "",
         0,
         {},
         "HTTP/1.0 400 Bad Request\r\n"},
        {"longest line", "GET /" + longTarget + " HTTP/1.0\r\n\r\n", true, nullptr, 1, {}, ""},
        {"line above 8 KiB",
         "GET /" + longTarget + "b HTTP/1.0\r\n\r\n",
         false,
         "",
         0,
         {},
         "HTTP/1.0 400 Bad Request\r\n"},
        {"headers above 32 KiB", bigHeaders, false, "", 0, {}, "HTTP/1.0 400 Bad Request\r\n"},
        {"peer closes before the empty line", "GET /x HTTP/1.0\r\nHost: desk\r\n", false, "", 0, {}, ""},
        {"peer sends nothing", "", false, "", 0, {}, ""},
        {"second request line replaces the first",
         "GET /a?p=1 HTTP/1.0\r\nGET /b?q=2 HTTP/1.0\r\n\r\n",
         true,
         "/b?q=2",
         1,
         {"q=2"},
         ""},
        {"zero byte in the target is kept",
         std::string(zeroTarget, sizeof(zeroTarget) - 1),
         true,
         nullptr,
         1,
         {},
         ""},
    };
    for (const Case& c : cases)
    {
        CPairServer pair;
        WebSrvClient* client = pair.Read(c.request);
        // A refused or abandoned request must not stay in the server's client list.
        if (!c.accepted)
        {
            EXPECT_EQ(nullptr, client) << c.name;
            EXPECT_EQ(0, pair.server->clientCount) << c.name;
            EXPECT_EQ(c.answer, pair.Answer()) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, client) << c.name;
        EXPECT_EQ(1, pair.server->clientCount) << c.name;
        // Text would stop at a zero byte or print a huge target, so those cases leave url null and
        // skip this check.
        if (c.url)
        {
            EXPECT_EQ(c.url, Text(client->request.url)) << c.name;
        }
        EXPECT_EQ(c.bodyKind, client->request.bodyKind) << c.name;
        EXPECT_EQ(c.params, Params(client->request)) << c.name;
    }
}

TEST(WebSrv, BodyLengthCountsWhatArrived)
{
    CPairServer pair;
    // Content-length says 40, but only 7 bytes arrive before the peer ends. bodyLength and body
    // reflect the 7.
    WebSrvClient* client = pair.Read(
        Post("Content-type: application/x-www-form-urlencoded\r\nContent-length: 40\r\n", "a=1&b=2"));
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(7, client->bodyLength);
    EXPECT_EQ("a=1&b=2", Text(client->body));
}

TEST(WebSrv, TargetKeepsItsLengthPastAZeroByte)
{
    CPairServer pair;
    const char request[] = "GET /index.html\0.png HTTP/1.0\r\n\r\n";
    WebSrvClient* client = pair.Read(std::string(request, sizeof(request) - 1));
    ASSERT_NE(nullptr, client);
    // urlLength keeps the bytes after the zero, 16 in all, which a C-string view would lose.
    EXPECT_EQ(std::string("/index.html\0.png", 16),
              std::string(client->request.url, client->request.urlLength));
}

TEST(WebSrv, MultipartFormsGiveTheirFields)
{
    // Eight bytes holding a zero and 0xFF. They are compared through valueLength because Text
    // would stop at the zero.
    const std::string binary("<a>\0\xFF</a>", 8);
    // Four parts: the quoted filename keeps its inner quotes, and the empty field ends up with no
    // value. The last part has no name and yields no parameter, so three are expected.
    const std::string body = "--XyZ\r\n"
                             "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
                             "Show & \"tell\"\r\n"
                             "--XyZ\r\n"
                             "Content-Disposition: form-data; name=\"file\"; filename=\"a \"b\".xml\"\r\n"
                             "Content-Type: text/xml\r\n\r\n" +
                             binary +
                             "\r\n"
                             "--XyZ\r\n"
                             "Content-Disposition: form-data; name=\"empty\"\r\n\r\n"
                             "\r\n"
                             "--XyZ\r\n"
                             "Content-Type: text/plain\r\n\r\n"
                             "no name\r\n"
                             "--XyZ--\r\n";
    CPairServer pair;
    WebSrvClient* client =
        pair.Read(Post("Content-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n",
                       body));
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(2, client->request.bodyKind);
    EXPECT_EQ("XyZ", Text(client->boundary));
    ASSERT_EQ(3, client->request.paramCount);
    const WebSrvParam* params = client->request.params;
    EXPECT_EQ("title", Text(params[0].name));
    EXPECT_EQ("<none>", Text(params[0].fileName));
    EXPECT_EQ("Show & \"tell\"", std::string(params[0].value, static_cast<size_t>(params[0].valueLength)));
    EXPECT_EQ("file", Text(params[1].name));
    EXPECT_EQ("a \"b\".xml", Text(params[1].fileName));
    EXPECT_EQ(binary, std::string(params[1].value, static_cast<size_t>(params[1].valueLength)));
    EXPECT_EQ("empty", Text(params[2].name));
    EXPECT_EQ(nullptr, params[2].value);
    EXPECT_EQ(0, params[2].valueLength);
}

TEST(WebSrv, MultipartBoundariesAreCheckedAndSearchesStayInTheBody)
{
    struct Case
    {
        const char* name;
        std::string contentType;
        std::string body;
        bool accepted;
        int fields;
    };
    // A boundary of exactly kWebSrvMaxBoundary characters is accepted. One more character, an
    // empty boundary, or a space right after "boundary=" is refused with 400.
    const std::string longest(kWebSrvMaxBoundary, 'b');
    const std::string part = "\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nv\r\n";
    // Bodies that are malformed but within bounds are still accepted, just with no fields. The
    // second content type is sent as a continuation inside the same header value, and its boundary
    // B is the one used.
    const Case cases[] = {
        {"longest boundary", "multipart/form-data; boundary=" + longest,
         "--" + longest + part + "--" + longest + "--", true, 1},
        {"boundary too long", "multipart/form-data; boundary=" + longest + "b", "--x", false, 0},
        {"empty boundary", "multipart/form-data; boundary=", "----", false, 0},
        {"empty boundary before a space", "multipart/form-data; boundary= x", "----", false, 0},
        {"no boundary at all", "multipart/form-data", "--x", true, 0},
        {"body not starting with the boundary", "multipart/form-data; boundary=B", "xx--B" + part + "--B--",
         true, 0},
        {"no closing boundary", "multipart/form-data; boundary=B", "--B" + part, true, 0},
        {"boundary right after the first", "multipart/form-data; boundary=B", "--BB", true, 0},
        {"name without closing quote", "multipart/form-data; boundary=B",
         "--B\r\nContent-Disposition: form-data; name=\"f\r\n--B--", true, 0},
        {"second content type replaces the first",
         "multipart/form-data; boundary=A\r\nContent-Type: "
         "multipart/form-data; boundary=B",
         "--B" + part + "--B--", true, 1},
    };
    for (const Case& c : cases)
    {
        CPairServer pair;
        WebSrvClient* client = pair.Read(Post("Content-Type: " + c.contentType + "\r\nContent-Length: " +
                                                  std::to_string(c.body.size()) + "\r\n",
                                              c.body));
        if (!c.accepted)
        {
            EXPECT_EQ(nullptr, client) << c.name;
            EXPECT_EQ("HTTP/1.0 400 Bad Request\r\n", pair.Answer()) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, client) << c.name;
        EXPECT_EQ(c.fields, client->request.paramCount) << c.name;
    }
}

TEST(WebSrv, ClosingAClientKeepsTheOthersInOrder)
{
    CPairServer pair;
    WebSrvClient* first = pair.Read("GET /1 HTTP/1.0\r\n\r\n");
    WebSrvClient* second = pair.Read("GET /2 HTTP/1.0\r\n\r\n");
    WebSrvClient* third = pair.Read("GET /3 HTTP/1.0\r\n\r\n");
    ASSERT_EQ(3, pair.server->clientCount);
    // Removing the middle client shifts the third into slot 1, so the order of the rest is kept.
    WebSrv_CloseClient(pair.server, second);
    ASSERT_EQ(2, pair.server->clientCount);
    EXPECT_EQ(first, pair.server->clients[0]);
    EXPECT_EQ(third, pair.server->clients[1]);
    // A client the server does not hold, or none, changes nothing.
    WebSrv_CloseClient(pair.server, nullptr);
    CPairServer other;
    WebSrvClient* stranger = other.Read("GET /4 HTTP/1.0\r\n\r\n");
    // A client of another server is left alone in both lists, as the two counts below show.
    WebSrv_CloseClient(pair.server, stranger);
    EXPECT_EQ(2, pair.server->clientCount);
    EXPECT_EQ(1, other.server->clientCount);

    // WebSrv_Close empties the client list and drops the listener but keeps the server record,
    // which the pair's destructor still destroys.
    WebSrv_Close(pair.server);
    EXPECT_EQ(0, pair.server->clientCount);
    EXPECT_EQ(nullptr, pair.server->clients);
    EXPECT_EQ(nullptr, pair.server->listener);
}

TEST(WebSrv, SilentPeerEndsAtTheRequestTimeOut)
{
    CPairServer pair;
    // With 100 ms, the read gives up on headers that never end. The 4 s bound only shows that it
    // did not wait the default 5 s.
    pair.server->requestTimeoutMs = 100;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(nullptr, pair.Read("GET /x HTTP/1.0\r\n", false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
        << "well before the default 5 s";
    EXPECT_EQ("", pair.Answer());
}

TEST(WebSrv, CancelEndsEveryWaitAtOnce)
{
    CPairServer pair;
    CLoopWaker stop;
    // The waker is signalled before the read starts, so its descriptor is ready at once and the
    // read must stop despite the 60 s request timeout.
    stop.Wake();
    pair.server->cancelFd = stop.GetDescriptor();
    pair.server->requestTimeoutMs = 60000;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(nullptr, pair.Read("GET /x HTTP/1.0\r\n", false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(WebSrv, DefaultRequestTimeOutIsFiveSeconds)
{
    CPairServer pair;
    WebSrvClient* client = pair.Read("GET / HTTP/1.0\r\n\r\n");
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(5000, client->timeoutMs);
}

TEST(WebSrv, ListensPollsAndAcceptsOnLoopback)
{
    WebSrvServer* server = WebSrv_Create();
    ASSERT_NE(nullptr, server);
    // Port 0 lets the system pick a free port, read back through the listener.
    CTcpSocket* listener = WebSrv_Open(server, 0);
    ASSERT_NE(nullptr, listener);
    const uint16_t port = listener->GetLocalPort();
    ASSERT_NE(0, port);
    // A zero wait returns 0 when neither a connection nor data is waiting, and Accept then has
    // nothing to hand out.
    EXPECT_EQ(0, WebSrv_Poll(server, 0));
    EXPECT_EQ(nullptr, WebSrv_Accept(server)) << "nobody is waiting";

    CTcpSocket browser;
    ASSERT_TRUE(browser.Connect(kWebLoopback, port, 5000));
    const std::string request = "GET /pbButtonsData.xml HTTP/1.0\r\n\r\n";
    ASSERT_TRUE(browser.Send(request.data(), request.size(), 5000, -1));
    // Poll reports 1 once the connection and its request can be read. Accept then reads and hands
    // out the client.
    EXPECT_EQ(1, WebSrv_Poll(server, 5000));
    WebSrvClient* client = WebSrv_Accept(server);
    ASSERT_NE(nullptr, client);
    EXPECT_EQ("pbButtonsData.xml", Text(client->request.file));
    EXPECT_EQ(1, server->clientCount);

    // A second server cannot have the same port.
    WebSrvServer* other = WebSrv_Create();
    // Opening fails while the first server holds the port, and the second server is still
    // destroyed.
    EXPECT_EQ(nullptr, WebSrv_Open(other, port));
    WebSrv_Destroy(other);
    WebSrv_Destroy(server);
}

namespace
{
// A server listening on loopback whose held connections are timed by a
// clock the test steps.
class CHeldServer
{
public:
    CHeldServer() : server(WebSrv_Create())
    {
        // The clock is installed before listening, so every connection is timed by nowMs. A failed
        // listen leaves port 0.
        server->clock = &CHeldServer::Clock;
        server->clockContext = this;
        CTcpSocket* listener = WebSrv_Open(server, 0);
        port = listener ? listener->GetLocalPort() : 0;
    }
    ~CHeldServer() { WebSrv_Destroy(server); }
    CHeldServer(const CHeldServer&) = delete;
    CHeldServer& operator=(const CHeldServer&) = delete;

    // A connection that has sent the bytes (perhaps none), not yet taken.
    CTcpSocket& Connect(const std::string& bytes)
    {
        // Sockets are kept by pointer, so the references returned to tests stay valid as the
        // vector grows.
        peers.emplace_back(new CTcpSocket);
        CTcpSocket& peer = *peers.back();
        EXPECT_TRUE(peer.Connect(kWebLoopback, port, 5000));
        Send(peer, bytes);
        return peer;
    }
    // The same, taken and read by the server, which has nothing to hand out.
    CTcpSocket& Open(const std::string& bytes)
    {
        CTcpSocket& peer = Connect(bytes);
        // The server must take the connection and read what came without completing a request.
        EXPECT_EQ(nullptr, Take());
        return peer;
    }
    // Waits for something to do, then lets the server read all that waits
    // (an inbox of each connection a pass) at the same time on its clock:
    // the request handed out, or none.
    WebSrvClient* Take()
    {
        // Each Accept reads at most an inbox from each connection, so zero-wait polls let it
        // continue while data remains. The 64 passes bound the loop.
        EXPECT_EQ(1, WebSrv_Poll(server, 5000));
        for (int pass = 0; pass < 64; ++pass)
        {
            if (WebSrvClient* client = WebSrv_Accept(server))
            {
                return client;
            }
            if (WebSrv_Poll(server, 0) != 1)
            {
                break;
            }
        }
        return nullptr;
    }
    static void Send(CTcpSocket& peer, const std::string& bytes)
    {
        // Empty bytes are allowed, for connections meant to stay silent.
        EXPECT_TRUE(bytes.empty() || peer.Send(bytes.data(), bytes.size(), 5000, -1));
    }
    // The next request the server hands out, waiting for it within a bound.
    WebSrvClient* Next()
    {
        // Real time bounds the wait, because the test clock does not move here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (WebSrvClient* client = WebSrv_Accept(server))
            {
                return client;
            }
            // Poll's result is ignored; the loop relies on Accept and the deadline.
            WebSrv_Poll(server, 50);
        }
        return nullptr;
    }
    // Steps the clock and lets the server do what is due.
    WebSrvClient* Step(int64_t ms)
    {
        // Timeouts are judged only against nowMs, so stepping it and calling Accept ends whatever
        // is due without real waiting.
        nowMs += ms;
        return WebSrv_Accept(server);
    }

    // Static so it fits the server's plain function pointer; clockContext brings back the
    // instance.
    static int64_t Clock(void* self) { return static_cast<CHeldServer*>(self)->nowMs; }

    WebSrvServer* server;
    uint16_t port = 0;
    int64_t nowMs = 1000000;
    std::vector<std::unique_ptr<CTcpSocket>> peers;
};

bool StillOpen(CTcpSocket& peer)
{
    // The connection counts as open when a wait with no delay finds nothing to read. A close by
    // the server would show up as readable end of stream.
    return peer.WaitReadable(0, -1) == 0;
}

// What the server sent before it closed the connection; "<open>" when it
// has not closed it within a bound.
std::string UntilClosed(CTcpSocket& peer)
{
    std::string answer;
    char buffer[4096];
    for (;;)
    {
        // Receive returns 0 at end of stream. A negative result, from a 5 s wait with nothing or
        // an error, is reported as "<open>".
        const long n = peer.Receive(buffer, sizeof(buffer), 5000, -1);
        if (n == 0)
        {
            return answer;
        }
        if (n < 0)
        {
            return "<open>";
        }
        answer.append(buffer, static_cast<size_t>(n));
    }
}

std::string FormPost(const std::string& length, const std::string& body)
{
    // A urlencoded POST whose Content-length is given as text, so tests can state lengths that
    // disagree with the body.
    return Post("Content-type: application/x-www-form-urlencoded\r\nContent-length: " + length + "\r\n",
                body);
}
} // namespace

TEST(WebSrvHeld, SilentAndHalfSentConnectionsDoNotHoldAWholeRequest)
{
    CHeldServer held;
    ASSERT_NE(0, held.port);
    // Ten silent and ten half-sent connections are taken first. The whole request behind them must
    // still be handed out, and all twenty stay open.
    for (int i = 0; i < 10; ++i)
    {
        held.Open("");
        held.Open("GET /late HTTP/1.0\r\nHost: de");
    }
    CTcpSocket& ready = held.Connect("GET /ready.html HTTP/1.0\r\n\r\n");
    WebSrvClient* client = held.Next();
    ASSERT_NE(nullptr, client);
    EXPECT_EQ("ready.html", Text(client->request.file));
    // Twenty held connections plus the one handed out.
    EXPECT_EQ(21, held.server->clientCount) << "the twenty are still held";
    for (size_t i = 0; i < 20; ++i)
    {
        EXPECT_TRUE(StillOpen(*held.peers[i])) << i;
    }
    EXPECT_EQ(0, WebSrv_SendHTTPResponse(client, 200));
    WebSrv_CloseClient(held.server, client);
    EXPECT_EQ("HTTP/1.0 200 OK\r\n", UntilClosed(ready));
}

TEST(WebSrvHeld, AHalfSentRequestIsHandedOutWhenTheRestArrives)
{
    struct Case
    {
        const char* name;
        std::string first;
        std::string rest;
        const char* file;
        std::vector<std::string> params;
    };
    // Each request is split at a different point, including between CR and LF, to show the parser
    // resumes wherever the first piece stopped.
    const Case cases[] = {
        {"inside the request line", "GE", "T /late.html?x=1 HTTP/1.0\r\n\r\n", "late.html", {"x=1"}},
        {"inside a header", "GET /late.html HTTP/1.0\r\nHo", "st: desk\r\n\r\n", "late.html", {}},
        {"between the carriage return and the line feed",
         "GET /late.html HTTP/1.0\r\n\r",
         "\n",
         "late.html",
         {}},
        {"inside the body", FormPost("7", "a=1&"), "b=2", "form", {"a=1", "b=2"}},
    };
    for (const Case& c : cases)
    {
        CHeldServer held;
        // The late connection is read in part. Another connection's full request is then handed
        // out, which shows the partial one is held rather than blocking the server.
        CTcpSocket& late = held.Open(c.first);
        held.Connect("GET /first.html HTTP/1.0\r\n\r\n");
        WebSrvClient* first = held.Next();
        ASSERT_NE(nullptr, first) << c.name;
        EXPECT_EQ("first.html", Text(first->request.file)) << c.name;
        WebSrv_CloseClient(held.server, first);

        // Sending the rest completes the held request, and Next hands it out.
        CHeldServer::Send(late, c.rest);
        WebSrvClient* client = held.Next();
        ASSERT_NE(nullptr, client) << c.name;
        EXPECT_EQ(c.file, Text(client->request.file)) << c.name;
        EXPECT_EQ(c.params, Params(client->request)) << c.name;
        EXPECT_EQ(0, WebSrv_SendHTTPResponse(client, 200));
        WebSrv_CloseClient(held.server, client);
        EXPECT_EQ("HTTP/1.0 200 OK\r\n", UntilClosed(late)) << c.name;
    }
}

// A held connection ends as a request read at once would: refused as soon
// as it is refused, handed out with the body that came when the peer ends or
// the idle time passes, closed without a word otherwise.
TEST(WebSrvHeld, ConnectionsEndAtTheIdleTimeOrWhenThePeerEnds)
{
    enum TEnd
    {
        kHeld,    // nothing happens before the idle time
        kClosed,  // closed without an answer
        kRefused, // answered "400 Bad Request" and closed
        kHanded,  // handed out with the body that came
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        bool peerEnds;
        TEnd atOnce;
        TEnd atIdleTime;
    };
    // Refused at its last byte, so nothing it sent is left unread.
    const std::string longLine = "GET /" + std::string(kWebSrvMaxLine - 4, 'a');
    // longLine is 5 + kWebSrvMaxLine - 4 bytes, one over the line limit, with no line end yet.
    // kHeld cases are then stepped to the idle time to learn their outcome.
    const Case cases[] = {
        {"silent", "", false, kHeld, kClosed},
        {"half a header", "GET /x HTTP/1.0\r\nHo", false, kHeld, kClosed},
        {"body shorter than its length", FormPost("40", "a=1"), false, kHeld, kHanded},
        {"peer ends inside the headers", "GET /x HTTP/1.0\r\nHost: d", true, kClosed, kClosed},
        {"peer ends before a byte", "", true, kClosed, kClosed},
        {"peer ends inside the body", FormPost("40", "a=1"), true, kHanded, kHanded},
        {"line too long, not yet ended", longLine, false, kRefused, kRefused},
        {"form post without length", Post("Content-type: application/x-www-form-urlencoded\r\n", ""), false,
         kRefused, kRefused},
        {"length above 64 KiB", FormPost("65537", ""), false, kRefused, kRefused},
    };
    for (const Case& c : cases)
    {
        CHeldServer held;
        CTcpSocket& peer = held.Connect(c.bytes);
        if (c.peerEnds)
        {
            // Shutting down before Take lets the server see end of stream in the same pass that
            // reads the bytes.
            peer.ShutdownSend();
        }
        WebSrvClient* client = held.Take();
        TEnd end = c.atOnce;
        // One ms short of the idle time, nothing is due and the connection stays. The last ms
        // makes Poll report work with no socket activity, and Accept then closes or hands out the
        // connection.
        if (c.atOnce == kHeld)
        {
            EXPECT_EQ(nullptr, client) << c.name;
            EXPECT_EQ(0, WebSrv_Poll(held.server, 0)) << c.name;
            EXPECT_EQ(nullptr, held.Step(kWebSrvIdleTimeoutMs - 1)) << c.name;
            EXPECT_TRUE(StillOpen(peer)) << c.name;
            EXPECT_EQ(1, held.server->clientCount) << c.name;
            held.nowMs += 1;
            EXPECT_EQ(1, WebSrv_Poll(held.server, 0)) << c.name << ": its time is up";
            client = WebSrv_Accept(held.server);
            end = c.atIdleTime;
        }
        if (end == kHanded)
        {
            ASSERT_NE(nullptr, client) << c.name;
            // Content-length 40 with only 3 bytes: the client is handed out with what came, as a
            // read done at once would be.
            EXPECT_EQ(3, client->bodyLength) << c.name;
            EXPECT_EQ("a=1", Text(client->body)) << c.name;
            EXPECT_EQ(std::vector<std::string>{"a=1"}, Params(client->request)) << c.name;
            WebSrv_CloseClient(held.server, client);
            EXPECT_EQ("", UntilClosed(peer)) << c.name;
            continue;
        }
        EXPECT_EQ(nullptr, client) << c.name;
        EXPECT_EQ(0, held.server->clientCount) << c.name;
        // Only a refused connection is told anything; a closed one ends without a word.
        EXPECT_EQ(end == kRefused ? "HTTP/1.0 400 Bad Request\r\n" : "", UntilClosed(peer)) << c.name;
    }
}

TEST(WebSrvHeld, ARequestThatTricklesEndsAtTheRequestTimeOut)
{
    CHeldServer held;
    CTcpSocket& peer = held.Open("G");
    // Each byte arrives 500 ms inside the idle time, so only the request timeout can end the
    // connection. Four steps must reach it, which the assert after the loop checks.
    const int64_t step = kWebSrvIdleTimeoutMs - 500;
    int64_t elapsed = 0;
    for (const char* more : {"E", "T", " ", "/"})
    {
        held.nowMs += step;
        elapsed += step;
        CHeldServer::Send(peer, more);
        EXPECT_EQ(nullptr, held.Take());
        // Before the request timeout, each new byte keeps the connection open.
        if (elapsed < kWebSrvRequestTimeoutMs)
        {
            EXPECT_TRUE(StillOpen(peer)) << elapsed << " ms: each byte came within the idle time";
        }
    }
    ASSERT_GE(elapsed, kWebSrvRequestTimeoutMs);
    EXPECT_EQ("", UntilClosed(peer)) << "the whole request took too long";
}

TEST(WebSrvHeld, TheBoundClosesTheConnectionSilentTheLongest)
{
    CHeldServer held;
    // Connections open 10 ms apart on the test clock, so their silences differ in length.
    for (int i = 0; i < kWebSrvMaxOpen; ++i)
    {
        held.nowMs += 10;
        held.Open("");
    }
    ASSERT_EQ(kWebSrvMaxOpen, held.server->clientCount);
    // The first one speaks, so the second is now the one silent the longest.
    held.nowMs += 10;
    // Sending resets peer 0's silence, leaving peer 1 the longest silent.
    CHeldServer::Send(*held.peers[0], "GET /slow");
    EXPECT_EQ(nullptr, held.Take());

    held.nowMs += 10;
    // One over the bound: the server closes peer 1, the longest silent, and the count stays at
    // kWebSrvMaxOpen.
    held.Open("");
    EXPECT_EQ(kWebSrvMaxOpen, held.server->clientCount);
    EXPECT_EQ("", UntilClosed(*held.peers[1]));
    // The last index is the connection just opened.
    for (size_t i : {size_t(0), size_t(2), held.peers.size() - 1})
    {
        EXPECT_TRUE(StillOpen(*held.peers[i])) << i;
    }

    // A whole request at the bound takes the next one's place.
    held.nowMs += 10;
    // The whole request also takes a place at the bound, so peer 2, now the longest silent, is
    // closed.
    held.Connect("GET /ready.html HTTP/1.0\r\n\r\n");
    WebSrvClient* client = held.Next();
    ASSERT_NE(nullptr, client);
    EXPECT_EQ("ready.html", Text(client->request.file));
    EXPECT_EQ(kWebSrvMaxOpen, held.server->clientCount);
    EXPECT_EQ("", UntilClosed(*held.peers[2]));
    EXPECT_TRUE(StillOpen(*held.peers[0]));
    EXPECT_TRUE(StillOpen(*held.peers[3]));
}

namespace
{
// Polls and accepts until the first held connection is handed out or
// closed: the client, or none when it was closed (or nothing happened
// within a bound).
WebSrvClient* Settled(CHeldServer& held)
{
    // Real time bounds the loop. It also stops once no client is left, meaning the connection was
    // closed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do
    {
        WebSrv_Poll(held.server, 50);
        if (WebSrvClient* client = WebSrv_Accept(held.server))
        {
            return client;
        }
    } while (std::chrono::steady_clock::now() < deadline && held.server->clientCount > 0);
    return nullptr;
}

// Lines of one space (ignored header lines) of the given bytes in all.
std::string Padding(size_t bytes)
{
    // Leftover bytes become leading spaces on the first line. Padding(7) gives one space followed
    // by two " \r\n" lines, 7 bytes in all.
    std::string padding(bytes % 3, ' ');
    for (size_t i = 0; i < bytes / 3; ++i)
    {
        padding += " \r\n";
    }
    return padding;
}
} // namespace

// Every byte of the request line and headers counts toward their bound,
// the carriage returns that the lines drop and the line ends included: a
// stream of carriage returns or of empty padding is refused like any
// oversize header, and a request just within the bound is read.
TEST(WebSrvHeld, CarriageReturnsAndLineEndsCountTowardTheHeaderBound)
{
    const std::string requestLine = "GET /pbButtonsData.xml HTTP/1.0\r\n";
    // fill is what remains of kWebSrvMaxHeaders after the request line, CRLF included.
    const size_t fill = static_cast<size_t>(kWebSrvMaxHeaders) - requestLine.size();
    struct Case
    {
        const char* name;
        std::string bytes;
        bool refused;
    };
    // "Host: " is six bytes, so fill - 6 + 1 carriage returns again go one over. In the last case,
    // fill - 1 carriage returns and a line feed make exactly kWebSrvMaxHeaders bytes, and the
    // dropped carriage returns leave an empty line that ends the headers.
    const Case cases[] = {
        // Refused at its last byte, so nothing it sent is left unread.
        {"carriage returns, one over the bound", requestLine + std::string(fill + 1, '\r'), true},
        {"carriage returns inside a header, one over the bound",
         requestLine + "Host: " + std::string(fill - 6 + 1, '\r'), true},
        {"padding lines, one over the bound", requestLine + Padding(fill + 1), true},
        {"carriage returns, then the end at the bound", requestLine + std::string(fill - 1, '\r') + "\n",
         false},
    };
    for (const Case& c : cases)
    {
        CHeldServer held;
        CTcpSocket& peer = held.Connect(c.bytes);
        // Settled is used because refusal comes only once every byte is read, which can take
        // several passes.
        WebSrvClient* client = Settled(held);
        if (c.refused)
        {
            EXPECT_EQ(nullptr, client) << c.name;
            EXPECT_EQ(0, held.server->clientCount) << c.name;
            EXPECT_EQ("HTTP/1.0 400 Bad Request\r\n", UntilClosed(peer)) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, client) << c.name;
        EXPECT_EQ("pbButtonsData.xml", Text(client->request.file)) << c.name;
        WebSrv_CloseClient(held.server, client);
    }
}

// A connection with much to read gives up one inbox a pass: the request
// that waits whole behind it is handed out at once, and the long one is
// read on at the next passes.
TEST(WebSrvHeld, APassReadsAtMostAnInboxOfAConnection)
{
    CHeldServer held;
    std::string headers = "GET /long.html HTTP/1.0\r\n";
    // At least three inboxes of headers, with no ending blank line, so the long connection cannot
    // finish in one pass.
    while (headers.size() < 3 * static_cast<size_t>(kWebSrvInboxSize))
    {
        headers += "X-Padding: " + std::string(1000, 'p') + "\r\n";
    }
    CTcpSocket& longPeer = held.Connect(headers);
    held.Connect("GET /ready.html HTTP/1.0\r\n\r\n");
    WebSrvClient* ready = nullptr;
    long passes = 0;
    while (!ready && passes < 100)
    {
        WebSrv_Poll(held.server, 50);
        ready = WebSrv_Accept(held.server);
        ++passes;
    }
    ASSERT_NE(nullptr, ready);
    EXPECT_EQ("ready.html", Text(ready->request.file));
    ASSERT_EQ(2, held.server->clientCount);
    // Opened first, the long connection is in slot 0 and is still reading headers.
    const WebSrvClient* longClient = held.server->clients[0];
    EXPECT_EQ(kWebSrvReadingHeaders, longClient->state);
    // Having read at most an inbox a pass, it cannot exceed passes times kWebSrvInboxSize.
    EXPECT_LE(longClient->headerBytes, passes * kWebSrvInboxSize) << passes << " passes";
    WebSrv_CloseClient(held.server, ready);

    // The blank line completes its headers, so the long request is handed out.
    CHeldServer::Send(longPeer, "\r\n");
    WebSrvClient* client = Settled(held);
    ASSERT_NE(nullptr, client);
    EXPECT_EQ("long.html", Text(client->request.file));
    WebSrv_CloseClient(held.server, client);
}
