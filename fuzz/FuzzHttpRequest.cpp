// Feeds arbitrary bytes to the web server's request reader, URL splitter,
// form decoders and path rules, and checks what must always hold of their
// results.

#include "net/WebServer.h"
#include "net/WebSrv.h"
#include "platform/TcpSocket.h"

#include <boost/filesystem/path.hpp>

#include <cctype>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Characters that the encoder may pass through unchanged; an encoded text may also hold '+', '%'
// and the hex digits that follow a '%'.
const char* const kEncodeSafe = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-.,";

// Aborts, so libFuzzer reports the input that broke a rule as a crash.
void Check(bool condition)
{
    if (!condition)
    {
        std::abort();
    }
}

// What the path rules let through never names anything outside the folder.
void CheckPath(const std::string& path)
{
    // A path the rules refuse is never served, so only accepted paths are checked.
    if (!CWebServer::IsSafeRequestPath(path))
    {
        return;
    }
    Check(!path.empty() && path[0] != '/');
    Check(path.find('\\') == std::string::npos && path.find('\0') == std::string::npos);
    // Walks the path one '/'-separated component at a time. An empty component (as in "a//b" or a
    // trailing '/'), "." or ".." fails.
    size_t start = 0;
    for (;;)
    {
        const size_t slash = path.find('/', start);
        const std::string component =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Check(!component.empty() && component != "." && component != "..");
        if (slash == std::string::npos)
        {
            break;
        }
        start = slash + 1;
    }
    const boost::filesystem::path folder("/srv/webserver");
    // Joins the path onto a fixed absolute folder and normalises it. "a/b" becomes
    // "/srv/webserver/a/b".
    const std::string joined = (folder / path).lexically_normal().string();
    // Compares against the folder plus '/', so a sibling such as "/srv/webserver2" fails, and so
    // does the folder itself.
    Check(joined.compare(0, folder.string().size() + 1, folder.string() + "/") == 0);
}

void CheckParams(const WebSrvURL& url)
{
    Check(url.paramCount >= 0);
    Check(url.paramCount == 0 || url.params != nullptr);
    for (int i = 0; i < url.paramCount; ++i)
    {
        const WebSrvParam& param = url.params[i];
        Check(param.valueLength >= 0);
        Check(param.value != nullptr || param.valueLength == 0);
        if (param.value)
        {
            // Each value must be NUL-terminated exactly at its recorded length.
            Check(param.value[param.valueLength] == '\0');
        }
    }
}

void CheckUrl(const WebSrvURL& url)
{
    if (url.file)
    {
        Check(std::strchr(url.file, '/') == nullptr && std::strchr(url.file, '?') == nullptr);
    }
    if (url.directory)
    {
        Check(std::strchr(url.directory, '?') == nullptr);
        Check(url.directory[0] == '\0' || url.directory[0] == '/');
    }
    if (url.host)
    {
        Check(std::strchr(url.host, '/') == nullptr && std::strchr(url.host, ':') == nullptr);
    }
    CheckParams(url);
}

// Decoding an encoded text gives it back, and the encoding holds only
// what it may.
void CheckHexRoundTrip(const std::string& text)
{
    // The encoder's result is freed below with std::free.
    char* encoded = WebSrv_enhex(text.c_str());
    Check(encoded != nullptr);
    for (const char* c = encoded; *c; ++c)
    {
        Check(std::strchr(kEncodeSafe, *c) || *c == '+' || *c == '%' ||
              std::isxdigit(static_cast<unsigned char>(*c)));
    }
    char* decoded = WebSrv_dehex(encoded);
    Check(decoded != nullptr && text == decoded);
    std::free(decoded);
    std::free(encoded);
    char* direct = WebSrv_dehex(text.c_str());
    // Decoding raw text never lengthens it, because '+' and each "%xx" become one byte. This holds
    // whatever the input.
    Check(direct != nullptr && std::strlen(direct) <= text.size());
    std::free(direct);
}

void CheckRequest(const uint8_t* data, size_t size)
{
    int fds[2];
    // Without a socket pair there is nothing to feed the reader, so the check is skipped for this
    // input.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
    {
        return;
    }
    // Enlarged buffers let most inputs fit before the reader starts. A non-blocking send stops at
    // a full buffer instead of hanging this single thread.
    const int buffer = 1 << 20;
    setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    size_t sent = 0;
    while (sent < size)
    {
        const ssize_t n = send(fds[1], data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
        {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    // Closing the write side gives the reader end-of-stream rather than leaving it waiting. The
    // 1000 ms timeout also bounds the wait.
    shutdown(fds[1], SHUT_WR);
    WebSrvServer* server = WebSrv_Create();
    server->requestTimeoutMs = 1000;
    CTcpSocket* socket = new CTcpSocket;
    socket->Adopt(fds[0]);
    WebSrvClient* client = WebSrvReadRequest(server, socket);
    if (client)
    {
        // A returned client must be the server's one registered client.
        Check(server->clientCount == 1 && server->clients[0] == client);
        const WebSrvURL& request = client->request;
        if (request.url)
        {
            // The URL may hold a NUL, so strlen can be shorter than urlLength but never longer.
            Check(request.urlLength >= 0 &&
                  std::strlen(request.url) <= static_cast<size_t>(request.urlLength));
            Check(std::memchr(request.url, ' ', static_cast<size_t>(request.urlLength)) == nullptr);
            if (request.urlLength > 0)
            {
                // Drops the first byte and checks the rest as a path relative to the served
                // folder.
                CheckPath(std::string(request.url + 1, static_cast<size_t>(request.urlLength - 1)));
            }
        }
        CheckUrl(request);
        Check(client->bodyLength >= 0 && client->bodyLength <= kWebSrvMaxBody);
        if (client->body)
        {
            Check(client->body[client->bodyLength] == '\0');
        }
        if (client->boundary)
        {
            const size_t length = std::strlen(client->boundary);
            Check(length > 0 && length <= static_cast<size_t>(kWebSrvMaxBoundary));
        }
    }
    else
    {
        // A refused request must leave no client behind.
        Check(server->clientCount == 0);
    }
    WebSrv_Destroy(server);
    close(fds[1]);
}

void CheckMultipart(const uint8_t* data, size_t size)
{
    // The first line is the boundary, the rest the body.
    const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
    if (!newline)
    {
        return;
    }
    // For "--b\nbody", the boundary is "--b" with length 3, and bodyLength is 8 - 3 - 1 = 4.
    const size_t boundaryLength = static_cast<size_t>(newline - data);
    WebSrvClient client;
    // Zeroing the client means the request starts with no parameters before parsing.
    std::memset(&client, 0, sizeof(client));
    // calloc with one extra byte leaves both copies NUL-terminated.
    client.boundary = static_cast<char*>(std::calloc(boundaryLength + 1, 1));
    std::memcpy(client.boundary, data, boundaryLength);
    const size_t bodyLength = size - boundaryLength - 1;
    client.body = static_cast<char*>(std::calloc(bodyLength + 1, 1));
    std::memcpy(client.body, newline + 1, bodyLength);
    client.bodyLength = static_cast<int>(bodyLength);
    WebSrv_ParseMultipart(&client);
    CheckParams(client.request);
    for (int i = 0; i < client.request.paramCount; ++i)
    {
        Check(client.request.params[i].name != nullptr);
        // No part's value can be longer than the body it was cut from.
        Check(client.request.params[i].valueLength <= client.bodyLength);
    }
    WebSrv_FreeURL(&client.request);
    std::free(client.boundary);
    std::free(client.body);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Skips inputs longer than twice the header and body limits together.
    if (size > 2 * static_cast<size_t>(kWebSrvMaxHeaders + kWebSrvMaxBody))
    {
        return 0;
    }
    CheckRequest(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckPath(text);
    // Truncates at the first NUL, because the encoder and URL parser take C strings. "ab\0cd"
    // becomes "ab".
    const std::string cText = text.c_str();
    CheckHexRoundTrip(cText);
    WebSrvURL url;
    std::memset(&url, 0, sizeof(url));
    url.url = strdup(cText.c_str());
    // Only a URL the parser accepts (returns 0) is checked, but it is freed either way.
    if (WebSrv_ParseURL(&url) == 0)
    {
        CheckUrl(url);
    }
    WebSrv_FreeURL(&url);
    CheckMultipart(data, size);
    return 0;
}
