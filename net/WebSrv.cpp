#include "net/WebSrv.h"

#include "platform/TcpSocket.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const char* const kEncodeSafe = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-.,";
const char* const kNameTag = "Content-Disposition: form-data; name=\"";
const char* const kFileNameTag = "; filename=\"";

struct CStatusLine
{
    int code;
    const char* line;
};

const CStatusLine kStatusLines[] = {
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

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

char* CopyBytes(const char* bytes, size_t length)
{
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy)
    {
        return nullptr;
    }
    if (length > 0)
    {
        std::memcpy(copy, bytes, length);
    }
    copy[length] = '\0';
    return copy;
}

bool StartsWith(const char* text, size_t length, const char* prefix)
{
    const size_t size = std::strlen(prefix);
    return length >= size && std::memcmp(text, prefix, size) == 0;
}

bool StartsWithNoCase(const char* text, size_t length, const char* prefix)
{
    const size_t size = std::strlen(prefix);
    if (length < size)
    {
        return false;
    }
    for (size_t i = 0; i < size; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
        {
            return false;
        }
    }
    return true;
}

// The first occurrence of the needle within [begin, end), or none.
const char* FindBytes(const char* begin, const char* end, const char* needle, size_t needleLength)
{
    if (!begin || begin >= end || needleLength == 0 || static_cast<size_t>(end - begin) < needleLength)
    {
        return nullptr;
    }
    const char* last = end - needleLength;
    for (const char* at = begin; at <= last; ++at)
    {
        at = static_cast<const char*>(std::memchr(at, needle[0], static_cast<size_t>(last - at) + 1));
        if (!at)
        {
            return nullptr;
        }
        if (std::memcmp(at, needle, needleLength) == 0)
        {
            return at;
        }
    }
    return nullptr;
}

const char* FindText(const char* begin, const char* end, const char* needle)
{
    return FindBytes(begin, end, needle, std::strlen(needle));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// A number written in decimal, in hexadecimal after "0x" or in octal after a
// leading 0, as the C library reads it; false when the text does not begin
// with a digit (a sign included), or the number is too large.
bool ParseUnsigned(const char* text, unsigned long& value)
{
    while (*text == ' ' || *text == '\t')
    {
        ++text;
    }
    if (!std::isdigit(static_cast<unsigned char>(*text)))
    {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoul(text, &end, 0);
    return errno != ERANGE && end != text;
}

WebSrvParam* AppendParam(WebSrvURL* url)
{
    WebSrvParam* grown = static_cast<WebSrvParam*>(
        std::realloc(url->params, sizeof(WebSrvParam) * static_cast<size_t>(url->paramCount + 1)));
    if (!grown)
    {
        return nullptr;
    }
    url->params = grown;
    WebSrvParam* param = &grown[url->paramCount++];
    std::memset(param, 0, sizeof(*param));
    return param;
}

// The time left for the request to arrive; 0 when it is over.
int RemainingMs(const WebSrvClient* client)
{
    const int64_t left = client->deadlineMs - NowMs();
    if (left <= 0)
    {
        return 0;
    }
    return static_cast<int>(std::min<int64_t>(left, INT_MAX));
}

int SendTimeoutMs(const WebSrvClient* client)
{
    return client->timeoutMs > 0 ? client->timeoutMs : kWebSrvRequestTimeoutMs;
}

// Fills the inbox from the socket: the number of new bytes, 0 when the peer
// closed, -1 on a failure or when the request took too long.
long FillInbox(WebSrvClient* client)
{
    if (!client->inbox)
    {
        client->inbox = static_cast<char*>(std::malloc(kWebSrvInboxSize));
        if (!client->inbox)
        {
            return -1;
        }
    }
    client->inboxStart = 0;
    client->inboxEnd = 0;
    const int left = RemainingMs(client);
    if (left == 0 || !client->socket)
    {
        return -1;
    }
    const long received = client->socket->Receive(client->inbox, kWebSrvInboxSize, left, client->cancelFd);
    if (received > 0)
    {
        client->inboxEnd = static_cast<int>(received);
    }
    return received;
}

// Sends the status line and closes the client, for a request refused while
// it is read.
WebSrvClient* Refuse(WebSrvServer* server, WebSrvClient* client, int code)
{
    WebSrv_SendHTTPResponse(client, code);
    WebSrv_CloseClient(server, client);
    return nullptr;
}

void SetRequestTarget(WebSrvClient* client, const char* rest, size_t length)
{
    const char* space = static_cast<const char*>(std::memchr(rest, ' ', length));
    const size_t size = space ? static_cast<size_t>(space - rest) : length;
    // A second request line replaces the first; the body kind that a
    // content type has set stays.
    const int bodyKind = client->request.bodyKind;
    WebSrv_FreeURL(&client->request);
    client->request.bodyKind = bodyKind;
    client->request.url = CopyBytes(rest, size);
    if (client->request.url)
    {
        client->request.urlLength = static_cast<int>(size);
        WebSrv_ParseURL(&client->request);
    }
}

// Reads a Content-type line's value; false when its boundary is refused.
bool ReadContentType(WebSrvClient* client, const char* value, size_t length)
{
    const char* multipart = "multipart/form-data";
    if (StartsWithNoCase(value, length, "application/x-www-form-urlencoded"))
    {
        client->request.bodyKind = kWebSrvBodyUrlEncoded;
        return true;
    }
    if (!StartsWithNoCase(value, length, multipart))
    {
        return true;
    }
    const char* end = value + length;
    const char* tag = FindText(value + std::strlen(multipart), end, "boundary=");
    if (!tag)
    {
        return true;
    }
    const char* start = tag + std::strlen("boundary=");
    const char* stop = start;
    while (stop < end && *stop != ' ' && *stop != '\n' && *stop != '\r')
    {
        ++stop;
    }
    const size_t size = static_cast<size_t>(stop - start);
    if (size == 0 || size > static_cast<size_t>(kWebSrvMaxBoundary) || std::memchr(start, '\0', size))
    {
        return false;
    }
    std::free(client->boundary);
    client->boundary = CopyBytes(start, size);
    if (!client->boundary)
    {
        return false;
    }
    client->request.bodyKind = kWebSrvBodyMultipart;
    return true;
}

// Reads the body of the given length: what arrives before the peer closes
// or a receive fails.
bool ReadBody(WebSrvClient* client, unsigned long length)
{
    client->body = static_cast<char*>(std::calloc(length + 1, 1));
    if (!client->body)
    {
        return false;
    }
    unsigned long received = 0;
    while (received < length)
    {
        if (client->inboxStart >= client->inboxEnd && FillInbox(client) <= 0)
        {
            break;
        }
        const unsigned long available = static_cast<unsigned long>(client->inboxEnd - client->inboxStart);
        const unsigned long take = std::min(available, length - received);
        std::memcpy(client->body + received, client->inbox + client->inboxStart, take);
        client->inboxStart += static_cast<int>(take);
        received += take;
    }
    client->bodyLength = static_cast<int>(received);
    return true;
}
} // namespace

extern "C"
{

    WebSrvServer* WebSrv_Create(void)
    {
        WebSrvServer* server = static_cast<WebSrvServer*>(std::calloc(1, sizeof(WebSrvServer)));
        if (server)
        {
            server->cancelFd = -1;
        }
        return server;
    }

    CTcpSocket* WebSrv_Open(WebSrvServer* server, uint16_t port)
    {
        if (!server)
        {
            return nullptr;
        }
        CTcpSocket* listener = new CTcpSocket;
        if (!listener->Listen(port))
        {
            const int failure = errno;
            delete listener;
            errno = failure;
            return nullptr;
        }
        delete server->listener;
        server->listener = listener;
        return listener;
    }

    int WebSrv_Poll(WebSrvServer* server, int timeoutMs)
    {
        if (!server || !server->listener)
        {
            return -1;
        }
        return server->listener->WaitReadable(timeoutMs, server->cancelFd);
    }

    WebSrvClient* WebSrv_Accept(WebSrvServer* server)
    {
        if (!server || !server->listener)
        {
            return nullptr;
        }
        CTcpSocket* connection = new CTcpSocket;
        if (!server->listener->Accept(*connection))
        {
            delete connection;
            return nullptr;
        }
        return WebSrvReadRequest(server, connection);
    }

    char* WebSrv_ClientReadLine(WebSrvClient* client)
    {
        if (!client)
        {
            return nullptr;
        }
        std::free(client->line);
        client->line = nullptr;
        client->lineLength = 0;
        client->lineTooLong = 0;
        char* line = static_cast<char*>(std::malloc(kWebSrvMaxLine + 1));
        if (!line)
        {
            return nullptr;
        }
        int length = 0;
        for (;;)
        {
            if (client->inboxStart >= client->inboxEnd)
            {
                const long received = FillInbox(client);
                if (received == 0 && length > 0)
                {
                    break;
                }
                if (received <= 0)
                {
                    std::free(line);
                    return nullptr;
                }
            }
            const char c = client->inbox[client->inboxStart++];
            if (c == '\n')
            {
                break;
            }
            if (c == '\r')
            {
                continue;
            }
            if (length == kWebSrvMaxLine)
            {
                client->lineTooLong = 1;
                std::free(line);
                return nullptr;
            }
            line[length++] = c;
        }
        line[length] = '\0';
        client->line = line;
        client->lineLength = length;
        return line;
    }

    int WebSrv_ParseURL(WebSrvURL* url)
    {
        if (!url || !url->url)
        {
            return -1;
        }
        std::free(url->host);
        std::free(url->directory);
        std::free(url->file);
        url->host = nullptr;
        url->directory = nullptr;
        url->file = nullptr;
        url->port = 0;
        const char* text = url->url;
        if (std::strncmp(text, "http:", 5) == 0)
        {
            text += 5;
        }
        const char* slash = std::strchr(text, '/');
        if (!slash)
        {
            return -1;
        }
        if (slash != text)
        {
            const char* colon =
                static_cast<const char*>(std::memchr(text, ':', static_cast<size_t>(slash - text)));
            url->host = CopyBytes(text, static_cast<size_t>((colon ? colon : slash) - text));
            if (colon)
            {
                unsigned long port = 0;
                if (ParseUnsigned(colon + 1, port))
                {
                    url->port = static_cast<uint16_t>(port);
                }
            }
        }
        const char* query = std::strchr(slash, '?');
        const char* pathEnd = query ? query : slash + std::strlen(slash);
        const char* last = slash;
        for (const char* at = slash; at < pathEnd; ++at)
        {
            if (*at == '/')
            {
                last = at;
            }
        }
        url->directory = CopyBytes(slash, static_cast<size_t>(last - slash));
        url->file = CopyBytes(last + 1, static_cast<size_t>(pathEnd - last - 1));
        if (query)
        {
            WebSrv_ParseParams(url, query + 1);
        }
        return 0;
    }

    int WebSrv_ParseParams(WebSrvURL* url, const char* text)
    {
        if (!url || !text)
        {
            return -1;
        }
        const char* piece = text;
        for (;;)
        {
            const char* amp = std::strchr(piece, '&');
            const size_t length = amp ? static_cast<size_t>(amp - piece) : std::strlen(piece);
            WebSrvParam* param = AppendParam(url);
            if (!param)
            {
                return -1;
            }
            char* copy = CopyBytes(piece, length);
            if (copy)
            {
                char* equals = std::strchr(copy, '=');
                if (equals)
                {
                    *equals = '\0';
                    param->name = WebSrv_dehex(copy);
                    param->value = WebSrv_dehex(equals + 1);
                    param->valueLength = param->value ? static_cast<int>(std::strlen(param->value)) : 0;
                }
                else
                {
                    param->name = WebSrv_dehex(copy);
                }
                std::free(copy);
            }
            if (!amp)
            {
                break;
            }
            piece = amp + 1;
        }
        return 0;
    }

    int WebSrv_ParseMultipart(WebSrvClient* client)
    {
        if (!client || !client->body || !client->boundary || client->bodyLength <= 0)
        {
            return -1;
        }
        const char* boundary = client->boundary;
        const size_t boundaryLength = std::strlen(boundary);
        const char* body = client->body;
        const char* end = body + client->bodyLength;
        if (boundaryLength == 0 || static_cast<size_t>(client->bodyLength) < 2 + boundaryLength ||
            std::memcmp(body, "--", 2) != 0 || std::memcmp(body + 2, boundary, boundaryLength) != 0)
        {
            return -1;
        }
        const char* at = body + 2 + boundaryLength;
        for (;;)
        {
            while (at < end && (*at == '\r' || *at == '\n'))
            {
                ++at;
            }
            const char* next = FindBytes(at, end, boundary, boundaryLength);
            if (!next)
            {
                break;
            }
            // The part ends at the line end and "--" before the boundary.
            const char* partEnd = next - 4 > at ? next - 4 : at;
            const char* nameTag = FindText(at, partEnd, kNameTag);
            if (nameTag)
            {
                const char* nameStart = nameTag + std::strlen(kNameTag);
                const char* nameEnd = static_cast<const char*>(
                    std::memchr(nameStart, '"', static_cast<size_t>(partEnd - nameStart)));
                WebSrvParam* param = nameEnd ? AppendParam(&client->request) : nullptr;
                if (param)
                {
                    param->name = CopyBytes(nameStart, static_cast<size_t>(nameEnd - nameStart));
                    const char* fileTag = FindText(nameEnd, partEnd, kFileNameTag);
                    if (fileTag)
                    {
                        const char* fileStart = fileTag + std::strlen(kFileNameTag);
                        const char* lineEnd = FindText(fileStart, partEnd, "\r\n");
                        const char* fileStop = lineEnd ? lineEnd : partEnd;
                        const char* quote = nullptr;
                        for (const char* c = fileStart; c < fileStop; ++c)
                        {
                            if (*c == '"')
                            {
                                quote = c;
                            }
                        }
                        if (quote)
                        {
                            param->fileName = CopyBytes(fileStart, static_cast<size_t>(quote - fileStart));
                        }
                    }
                    const char* blank = FindText(at, partEnd, "\r\n\r\n");
                    if (blank && blank + 4 < partEnd)
                    {
                        const size_t size = static_cast<size_t>(partEnd - (blank + 4));
                        param->value = CopyBytes(blank + 4, size);
                        param->valueLength = param->value ? static_cast<int>(size) : 0;
                    }
                }
            }
            at = next + boundaryLength;
            if (at < end && *at == '-')
            {
                break;
            }
        }
        return 0;
    }

    char* WebSrv_dehex(const char* text)
    {
        if (!text)
        {
            return nullptr;
        }
        const size_t length = std::strlen(text);
        char* decoded = static_cast<char*>(std::malloc(length + 1));
        if (!decoded)
        {
            return nullptr;
        }
        size_t out = 0;
        for (size_t i = 0; i < length; ++i)
        {
            const char c = text[i];
            if (c == '+')
            {
                decoded[out++] = ' ';
            }
            else if (c == '%' && i + 2 < length && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0)
            {
                decoded[out++] = static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
                i += 2;
            }
            else
            {
                decoded[out++] = c;
            }
        }
        decoded[out] = '\0';
        char* fitted = static_cast<char*>(std::realloc(decoded, out + 1));
        return fitted ? fitted : decoded;
    }

    char* WebSrv_enhex(const char* text)
    {
        if (!text)
        {
            return nullptr;
        }
        const size_t length = std::strlen(text);
        char* encoded = static_cast<char*>(std::malloc(length * 3 + 1));
        if (!encoded)
        {
            return nullptr;
        }
        size_t out = 0;
        for (size_t i = 0; i < length; ++i)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == ' ')
            {
                encoded[out++] = '+';
            }
            else if (std::strchr(kEncodeSafe, c))
            {
                encoded[out++] = static_cast<char>(c);
            }
            else
            {
                std::snprintf(encoded + out, 4, "%%%02X", c);
                out += 3;
            }
        }
        encoded[out] = '\0';
        char* fitted = static_cast<char*>(std::realloc(encoded, out + 1));
        return fitted ? fitted : encoded;
    }

    int WebSrv_SendHTTPResponse(WebSrvClient* client, int code)
    {
        for (const CStatusLine& status : kStatusLines)
        {
            if (status.code == code)
            {
                char line[64];
                const int length = std::snprintf(line, sizeof(line), "%s\r\n", status.line);
                return WebSrvSendBytes(client, line, static_cast<size_t>(length)) ? 0 : -1;
            }
        }
        return -1;
    }

    int WebSrv_ClientSendVString(WebSrvClient* client, const char* format, ...)
    {
        if (!client || !format)
        {
            return -1;
        }
        char text[kWebSrvMaxFormatted + 1];
        va_list arguments;
        va_start(arguments, format);
        const int wanted = std::vsnprintf(text, sizeof(text), format, arguments);
        va_end(arguments);
        if (wanted < 0)
        {
            return -1;
        }
        const size_t length = std::min(static_cast<size_t>(wanted), static_cast<size_t>(kWebSrvMaxFormatted));
        return WebSrvSendBytes(client, text, length) ? static_cast<int>(length) : -1;
    }

    int WebSrv_FreeURL(WebSrvURL* url)
    {
        if (!url)
        {
            return 0;
        }
        std::free(url->url);
        std::free(url->host);
        std::free(url->directory);
        std::free(url->file);
        for (int i = 0; i < url->paramCount; ++i)
        {
            std::free(url->params[i].name);
            std::free(url->params[i].fileName);
            std::free(url->params[i].value);
        }
        std::free(url->params);
        std::memset(url, 0, sizeof(*url));
        return 0;
    }

    void WebSrv_CloseClient(WebSrvServer* server, WebSrvClient* client)
    {
        if (!server || !client)
        {
            return;
        }
        int index = -1;
        for (int i = 0; i < server->clientCount; ++i)
        {
            if (server->clients[i] == client)
            {
                index = i;
                break;
            }
        }
        if (index < 0)
        {
            return;
        }
        delete client->socket;
        WebSrv_FreeURL(&client->request);
        std::free(client->body);
        std::free(client->boundary);
        std::free(client->line);
        std::free(client->inbox);
        std::free(client);
        std::memmove(&server->clients[index], &server->clients[index + 1],
                     sizeof(WebSrvClient*) * static_cast<size_t>(server->clientCount - index - 1));
        --server->clientCount;
        if (server->clientCount == 0)
        {
            std::free(server->clients);
            server->clients = nullptr;
            return;
        }
        WebSrvClient** shrunk = static_cast<WebSrvClient**>(
            std::realloc(server->clients, sizeof(WebSrvClient*) * static_cast<size_t>(server->clientCount)));
        if (shrunk)
        {
            server->clients = shrunk;
        }
    }

    void WebSrv_Close(WebSrvServer* server)
    {
        if (!server)
        {
            return;
        }
        delete server->listener;
        server->listener = nullptr;
        while (server->clientCount > 0)
        {
            WebSrv_CloseClient(server, server->clients[0]);
        }
        server->clientCount = 0;
    }

    void WebSrv_Destroy(WebSrvServer* server)
    {
        if (!server)
        {
            return;
        }
        WebSrv_Close(server);
        std::free(server);
    }

} // extern "C"

WebSrvClient* WebSrvReadRequest(WebSrvServer* server, CTcpSocket* socket)
{
    if (!server || !socket)
    {
        delete socket;
        return nullptr;
    }
    WebSrvClient* client = static_cast<WebSrvClient*>(std::calloc(1, sizeof(WebSrvClient)));
    WebSrvClient** grown =
        client ? static_cast<WebSrvClient**>(std::realloc(
                     server->clients, sizeof(WebSrvClient*) * static_cast<size_t>(server->clientCount + 1)))
               : nullptr;
    if (!grown)
    {
        std::free(client);
        delete socket;
        return nullptr;
    }
    server->clients = grown;
    server->clients[server->clientCount++] = client;
    client->socket = socket;
    client->cancelFd = server->cancelFd;
    client->timeoutMs = server->requestTimeoutMs > 0 ? server->requestTimeoutMs : kWebSrvRequestTimeoutMs;
    client->deadlineMs = NowMs() + client->timeoutMs;

    bool post = false;
    bool lengthGiven = false;
    bool refused = false;
    unsigned long length = 0;
    long headerBytes = 0;
    for (;;)
    {
        const char* line = WebSrv_ClientReadLine(client);
        if (!line)
        {
            if (client->lineTooLong)
            {
                return Refuse(server, client, 400);
            }
            WebSrv_CloseClient(server, client);
            return nullptr;
        }
        const size_t size = static_cast<size_t>(client->lineLength);
        headerBytes += static_cast<long>(size) + 1;
        if (headerBytes > kWebSrvMaxHeaders)
        {
            return Refuse(server, client, 400);
        }
        if (size == 0)
        {
            break;
        }
        if (StartsWith(line, size, "GET "))
        {
            SetRequestTarget(client, line + 4, size - 4);
            client->request.bodyKind = kWebSrvBodyUrlEncoded;
        }
        else if (StartsWith(line, size, "POST "))
        {
            SetRequestTarget(client, line + 5, size - 5);
            post = true;
        }
        else if (StartsWithNoCase(line, size, "Content-length: "))
        {
            const char* value = line + std::strlen("Content-length: ");
            lengthGiven = true;
            if (std::memchr(line, '\0', size) || !ParseUnsigned(value, length) ||
                length > static_cast<unsigned long>(kWebSrvMaxBody))
            {
                refused = true;
            }
        }
        else if (StartsWithNoCase(line, size, "Content-type: "))
        {
            const size_t prefix = std::strlen("Content-type: ");
            if (!ReadContentType(client, line + prefix, size - prefix))
            {
                refused = true;
            }
        }
    }
    if (refused)
    {
        return Refuse(server, client, 400);
    }
    if (post && client->request.bodyKind != kWebSrvBodyNone)
    {
        if (!lengthGiven)
        {
            return Refuse(server, client, 400);
        }
        client->bodyLength = static_cast<int>(length);
        if (length == 0)
        {
            return client;
        }
        if (!ReadBody(client, length))
        {
            return Refuse(server, client, 500);
        }
        if (client->request.bodyKind == kWebSrvBodyUrlEncoded)
        {
            WebSrv_ParseParams(&client->request, client->body);
        }
        else if (client->request.bodyKind == kWebSrvBodyMultipart && client->boundary)
        {
            WebSrv_ParseMultipart(client);
        }
    }
    return client;
}

bool WebSrvSendBytes(WebSrvClient* client, const void* bytes, size_t length)
{
    if (!client || !client->socket)
    {
        return false;
    }
    return client->socket->Send(bytes, length, SendTimeoutMs(client), client->cancelFd);
}
