/*
 * Reads HTTP/1.0 requests from TCP connections and turns each one into a parsed URL, a parameter
 * list and an optional body. A server holds a growing array of heap client records, and each
 * record has its own inbox, line buffer, request and body. Bytes move from the socket into the
 * inbox; Consume splits them into header lines or copies them into the body. HeaderLine records
 * the target, Content-length and Content-type, and EndHeaders and EndBody then produce the
 * parameters through WebSrv_ParseURL, WebSrv_ParseParams and WebSrv_ParseMultipart.
 * WebSrvReadRequest reads one connection until its request ends. WebSrv_Poll and WebSrv_Accept
 * instead hold many connections, read only what is waiting, close the ones that run out of time
 * and hand out one whole request per call.
 */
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
#include <vector>

namespace
{
// WebSrv_enhex copies these characters unchanged; a space becomes "+" and every other byte becomes
// "%XX".
const char* const kEncodeSafe = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-.,";
// Searched for inside each multipart part; the field name runs from here to the next double quote.
const char* const kNameTag = "Content-Disposition: form-data; name=\"";
const char* const kFileNameTag = "; filename=\"";

struct CStatusLine
{
    int code;
    const char* line;
};

// WebSrv_SendHTTPResponse sends a line from this table; a code that is not listed sends nothing
// and returns -1.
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

// Per-request deadlines are measured on the steady clock in milliseconds; unlike ServerNowMs, this
// ignores any clock hook set on the server.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Returns a zero-terminated heap copy, freed with std::free like every string here, or null when
// malloc fails. The bytes may contain zeros, but the terminator always sits at the given length.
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

// A case-sensitive prefix test on a counted text that need not be zero-terminated.
bool StartsWith(const char* text, size_t length, const char* prefix)
{
    const size_t size = std::strlen(prefix);
    return length >= size && std::memcmp(text, prefix, size) == 0;
}

// Ignores ASCII case, so "content-LENGTH: " matches the header prefix as well.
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
    // Returns none for a null or empty range, an empty needle, or a range shorter than the needle.
    if (!begin || begin >= end || needleLength == 0 || static_cast<size_t>(end - begin) < needleLength)
    {
        return nullptr;
    }
    // The last start at which the whole needle still fits: a 10-byte range and a 3-byte needle
    // give begin + 7.
    const char* last = end - needleLength;
    for (const char* at = begin; at <= last; ++at)
    {
        // memchr jumps to the next byte that equals the needle's first byte, without looking past
        // last. When the comparison fails, the loop's ++at resumes the search one byte further on.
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

// Returns -1 for a non-hex character, and WebSrv_dehex then keeps a malformed escape as plain
// text.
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
    // Leading blanks are skipped, so a header value written after extra spaces still parses.
    while (*text == ' ' || *text == '\t')
    {
        ++text;
    }
    // The digit test refuses a sign that strtoul would accept, so "-1" is refused instead of
    // becoming a large value.
    if (!std::isdigit(static_cast<unsigned char>(*text)))
    {
        return false;
    }
    // errno is cleared first so that a stale ERANGE from an earlier call is not taken as this
    // call's overflow.
    errno = 0;
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "0x1F" reads as 31 and "010" as 8. Text after the
    // digits is allowed, so "12abc" gives 12.
    value = std::strtoul(text, &end, 0);
    return errno != ERANGE && end != text;
}

// Grows the params array by one and zeroes the new entry, so its name, fileName and value stay
// null until they are set. When realloc fails, the array and the count are left as they were.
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
    // Example: a deadline of 5000 at a time of 4200 leaves 800. The value is capped at INT_MAX so
    // it fits the int that Receive takes.
    const int64_t left = client->deadlineMs - NowMs();
    if (left <= 0)
    {
        return 0;
    }
    return static_cast<int>(std::min<int64_t>(left, INT_MAX));
}

int SendTimeoutMs(const WebSrvClient* client)
{
    // A timeout of zero or less falls back to the default, so each send is always bounded.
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
    // Both indexes are reset before the receive; the callers only refill the inbox once every byte
    // in it has been consumed.
    client->inboxStart = 0;
    client->inboxEnd = 0;
    const int left = RemainingMs(client);
    // With the deadline passed or no socket, it returns -1 without waiting, and the caller ends
    // the request as it would on a failure.
    if (left == 0 || !client->socket)
    {
        return -1;
    }
    // The wait lasts at most the time left and is passed the server's cancel descriptor. The
    // result goes back unchanged: new bytes, 0 for a close, or below 0.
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
    // Only the status line is sent, without headers or a body. The send result does not matter
    // because the client is closed either way. Returning null lets callers return the refusal
    // directly.
    WebSrv_SendHTTPResponse(client, code);
    WebSrv_CloseClient(server, client);
    return nullptr;
}

void SetRequestTarget(WebSrvClient* client, const char* rest, size_t length)
{
    // The target ends at the first space, which drops the protocol version: "/a?x=1 HTTP/1.0"
    // keeps "/a?x=1".
    const char* space = static_cast<const char*>(std::memchr(rest, ' ', length));
    const size_t size = space ? static_cast<size_t>(space - rest) : length;
    // A second request line replaces the first; the body kind that a
    // content type has set stays.
    const int bodyKind = client->request.bodyKind;
    // Frees the earlier URL, its parts and all parsed parameters. Because WebSrv_FreeURL zeroes
    // the whole struct, bodyKind has to be saved and restored around the call.
    WebSrv_FreeURL(&client->request);
    client->request.bodyKind = bodyKind;
    // If the copy fails, the URL stays null and no parameters are parsed.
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
    // Any other content type leaves bodyKind as it was and returns true, so such a POST reads no
    // body.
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
    // The boundary is looked for anywhere after the type name: "multipart/form-data; boundary=xyz"
    // gives "xyz".
    const char* tag = FindText(value + std::strlen(multipart), end, "boundary=");
    if (!tag)
    {
        return true;
    }
    const char* start = tag + std::strlen("boundary=");
    const char* stop = start;
    // The boundary ends at a space, the end of the line or the end of the value.
    while (stop < end && *stop != ' ' && *stop != '\n' && *stop != '\r')
    {
        ++stop;
    }
    const size_t size = static_cast<size_t>(stop - start);
    // The boundary is refused when it is empty, longer than kWebSrvMaxBoundary, or contains a zero
    // byte; a zero byte would cut short the strlen that WebSrv_ParseMultipart applies to it.
    if (size == 0 || size > static_cast<size_t>(kWebSrvMaxBoundary) || std::memchr(start, '\0', size))
    {
        return false;
    }
    // A repeated Content-type header replaces the earlier boundary.
    std::free(client->boundary);
    client->boundary = CopyBytes(start, size);
    if (!client->boundary)
    {
        return false;
    }
    client->request.bodyKind = kWebSrvBodyMultipart;
    return true;
}

// What the bytes read so far make of a request.
enum class TRead
{
    More,      // not whole yet
    Whole,     // ready to be answered
    Refuse400, // refused with "400 Bad Request"
    Refuse500, // refused with "500 Internal Server Error"
    Drop,      // closed without a word
};

int64_t ServerNowMs(const WebSrvServer* server)
{
    // Tests can supply their own clock through this hook and its context; otherwise the steady
    // clock is used.
    return server->clock ? server->clock(server->clockContext) : NowMs();
}

int IdleTimeoutMs(const WebSrvServer* server)
{
    // An idle time-out of zero or less falls back to the default.
    return server->idleTimeoutMs > 0 ? server->idleTimeoutMs : kWebSrvIdleTimeoutMs;
}

bool IsReading(const WebSrvClient* client)
{
    // Only clients in these two states are read from. Clients holding a whole request, or already
    // handed out, are not.
    return client->state == kWebSrvReadingHeaders || client->state == kWebSrvReadingBody;
}

// When a held connection is out of time: silent too long, or its request
// not whole within the request time-out.
int64_t ExpiryMs(const WebSrvServer* server, const WebSrvClient* client)
{
    // Example: a deadline of 10000 and a last receive at 7000 with an idle time-out of 2000 give
    // 9000, the earlier of the two.
    return std::min(client->deadlineMs, client->lastReceiveMs + IdleTimeoutMs(server));
}

// A new client on the socket, appended to the server's clients; none (and
// the socket closed) when there is no memory for it.
WebSrvClient* AddClient(WebSrvServer* server, CTcpSocket* socket)
{
    // Each allocation is tried only if the one before it succeeded, so the single check on grown
    // covers all of them. The function takes ownership of the socket whether it succeeds or not.
    WebSrvClient* client = static_cast<WebSrvClient*>(std::calloc(1, sizeof(WebSrvClient)));
    char* inbox = client ? static_cast<char*>(std::malloc(kWebSrvInboxSize)) : nullptr;
    // The line buffer has one extra byte so that HeaderLine can terminate a line of exactly
    // kWebSrvMaxLine bytes.
    char* line = inbox ? static_cast<char*>(std::malloc(kWebSrvMaxLine + 1)) : nullptr;
    WebSrvClient** grown =
        line ? static_cast<WebSrvClient**>(std::realloc(
                   server->clients, sizeof(WebSrvClient*) * static_cast<size_t>(server->clientCount + 1)))
             : nullptr;
    if (!grown)
    {
        std::free(line);
        std::free(inbox);
        std::free(client);
        delete socket;
        return nullptr;
    }
    server->clients = grown;
    // Clients are kept in arrival order, and WebSrv_Accept hands out the first whole request in
    // that order.
    server->clients[server->clientCount++] = client;
    client->socket = socket;
    client->inbox = inbox;
    client->line = line;
    client->line[0] = '\0';
    client->cancelFd = server->cancelFd;
    // The client's fields start at zero from calloc, so the request, body and counters are empty
    // until the time fields are set by the caller.
    client->timeoutMs = server->requestTimeoutMs > 0 ? server->requestTimeoutMs : kWebSrvRequestTimeoutMs;
    client->state = kWebSrvReadingHeaders;
    return client;
}

// The form fields of the body that arrived, whole or cut short.
TRead EndBody(WebSrvClient* client)
{
    // bodyLength is set to what actually arrived, so a body cut short is parsed as far as it got.
    client->bodyLength = static_cast<int>(client->bodyReceived);
    if (client->request.bodyKind == kWebSrvBodyUrlEncoded)
    {
        // The body has a zero byte after contentLength, so it can be read as a string. Its
        // parameters are appended to any parameters from the query.
        WebSrv_ParseParams(&client->request, client->body);
    }
    else if (client->request.bodyKind == kWebSrvBodyMultipart && client->boundary)
    {
        WebSrv_ParseMultipart(client);
    }
    return TRead::Whole;
}

// At the empty line: whether a body follows, and whether it may.
TRead EndHeaders(WebSrvClient* client)
{
    // A bad Content-length or boundary only refuses the request here, after every header line has
    // been read.
    if (client->refused)
    {
        return TRead::Refuse400;
    }
    // A GET and a POST without a recognised form type are whole without a body: GET marks its
    // request url-encoded but never sets the post flag.
    if (!client->post || client->request.bodyKind == kWebSrvBodyNone)
    {
        return TRead::Whole;
    }
    // A form POST must state its length; without Content-length the request is refused.
    if (!client->lengthGiven)
    {
        return TRead::Refuse400;
    }
    client->bodyLength = static_cast<int>(client->contentLength);
    if (client->contentLength == 0)
    {
        return TRead::Whole;
    }
    // One byte more than the length keeps the body zero-terminated for WebSrv_ParseParams.
    client->body = static_cast<char*>(std::calloc(client->contentLength + 1, 1));
    if (!client->body)
    {
        return TRead::Refuse500;
    }
    client->bodyReceived = 0;
    // From here on, Consume copies the inbox into the body instead of splitting it into lines.
    client->state = kWebSrvReadingBody;
    return TRead::More;
}

// One whole line of the request line and headers, in the line buffer.
TRead HeaderLine(WebSrvClient* client)
{
    const char* line = client->line;
    const size_t size = static_cast<size_t>(client->lineLength);
    client->line[size] = '\0';
    // The length is reset before parsing so the next line starts empty, whatever this line turns
    // out to be.
    client->lineLength = 0;
    if (size == 0)
    {
        return EndHeaders(client);
    }
    if (StartsWith(line, size, "GET "))
    {
        // The target follows "GET "; bodyKind is set after SetRequestTarget, which otherwise keeps
        // the kind that was there before.
        SetRequestTarget(client, line + 4, size - 4);
        client->request.bodyKind = kWebSrvBodyUrlEncoded;
    }
    else if (StartsWith(line, size, "POST "))
    {
        SetRequestTarget(client, line + 5, size - 5);
        client->post = 1;
    }
    else if (StartsWithNoCase(line, size, "Content-length: "))
    {
        const char* value = line + std::strlen("Content-length: ");
        // lengthGiven is set even when the value is refused, so a bad length ends as a 400 through
        // the refused flag.
        client->lengthGiven = 1;
        // A zero byte inside the line would cut short the text that strtoul reads, so such a line
        // is refused.
        if (std::memchr(line, '\0', size) || !ParseUnsigned(value, client->contentLength) ||
            client->contentLength > static_cast<unsigned long>(kWebSrvMaxBody))
        {
            client->refused = 1;
        }
    }
    else if (StartsWithNoCase(line, size, "Content-type: "))
    {
        const size_t prefix = std::strlen("Content-type: ");
        if (!ReadContentType(client, line + prefix, size - prefix))
        {
            client->refused = 1;
        }
    }
    // Header lines of any other kind are ignored.
    return TRead::More;
}

// Takes the received bytes that wait in the inbox; bytes after a whole
// request are left there, unread.
TRead Consume(WebSrvClient* client)
{
    // There is no line buffer when WebSrv_ClientReadLine failed to allocate one; such a client is
    // dropped.
    if (!client->line)
    {
        return TRead::Drop;
    }
    while (client->inboxStart < client->inboxEnd)
    {
        if (client->state == kWebSrvReadingBody)
        {
            const unsigned long available = static_cast<unsigned long>(client->inboxEnd - client->inboxStart);
            // No more is taken than the body still lacks, so bytes after the body stay in the
            // inbox. Example: with 100 bytes waiting, a length of 40 and 10 already received, 30
            // are taken and 70 stay.
            const unsigned long take = std::min(available, client->contentLength - client->bodyReceived);
            std::memcpy(client->body + client->bodyReceived, client->inbox + client->inboxStart, take);
            client->inboxStart += static_cast<int>(take);
            client->bodyReceived += take;
            if (client->bodyReceived == client->contentLength)
            {
                return EndBody(client);
            }
            continue;
        }
        const char c = client->inbox[client->inboxStart++];
        // Every byte counts, line ends and the carriage returns that are
        // dropped included: a stream of them is as long as any header.
        if (++client->headerBytes > kWebSrvMaxHeaders)
        {
            return TRead::Refuse400;
        }
        // Carriage returns are dropped, so both CRLF and LF end a line.
        if (c == '\r')
        {
            continue;
        }
        if (c != '\n')
        {
            // One line longer than kWebSrvMaxLine refuses the whole request.
            if (client->lineLength == kWebSrvMaxLine)
            {
                client->lineTooLong = 1;
                return TRead::Refuse400;
            }
            client->line[client->lineLength++] = c;
            continue;
        }
        const TRead read = HeaderLine(client);
        if (read != TRead::More)
        {
            return read;
        }
    }
    return TRead::More;
}

// No more bytes will come: the peer closed, a receive failed, or the time
// is up. A last line without its line end still counts when the peer
// closed; a body cut short is taken as it is.
TRead EndOfInput(WebSrvClient* client, bool peerClosed)
{
    // A body cut short is taken as it is, whether the peer closed, the receive failed or the time
    // ran out.
    if (client->state == kWebSrvReadingBody)
    {
        return EndBody(client);
    }
    if (peerClosed && client->lineLength > 0)
    {
        const TRead read = HeaderLine(client);
        if (read != TRead::More)
        {
            return read;
        }
    }
    return TRead::Drop;
}

// The client when its request is whole or still arriving; none when it was
// refused or dropped, and closed.
WebSrvClient* Settle(WebSrvServer* server, WebSrvClient* client, TRead read)
{
    switch (read)
    {
    case TRead::More:
        // More keeps the client held so its next bytes can be read on a later pass.
        return client;
    case TRead::Whole:
        // The RequestWhole state is what WebSrv_Poll and WebSrv_Accept look for.
        client->state = kWebSrvRequestWhole;
        return client;
    case TRead::Refuse400:
        return Refuse(server, client, 400);
    case TRead::Refuse500:
        return Refuse(server, client, 500);
    case TRead::Drop:
        break;
    }
    WebSrv_CloseClient(server, client);
    return nullptr;
}

// Takes what a held connection has sent without waiting, one inbox at most,
// so that a connection that sends as fast as it can keeps the others (and a
// whole request already held) waiting for no longer than that; the rest is
// read at the next pass. The client, or none when it was closed.
WebSrvClient* ReadWaiting(WebSrvServer* server, WebSrvClient* client, int64_t nowMs)
{
    // Bytes left in the inbox by an earlier pass are consumed first, before anything new is
    // received.
    TRead read = Consume(client);
    int taken = 0;
    // taken limits the bytes received in one pass to a single inbox: each receive asks only for
    // what is left of that amount.
    while (read == TRead::More && taken < kWebSrvInboxSize)
    {
        client->inboxStart = 0;
        client->inboxEnd = 0;
        const long received =
            client->socket->ReceiveWaiting(client->inbox, static_cast<size_t>(kWebSrvInboxSize - taken));
        // Nothing is readable right now, so the connection stays held and reading continues later.
        if (received == CTcpSocket::kNothingWaiting)
        {
            break;
        }
        if (received <= 0)
        {
            // A receive result of 0 means the peer closed; a negative result is a failure. Either
            // way, no more bytes will come.
            read = EndOfInput(client, received == 0);
            break;
        }
        taken += static_cast<int>(received);
        client->inboxEnd = static_cast<int>(received);
        // lastReceiveMs only moves when bytes arrive. The idle expiry and MakeRoom's choice of
        // which connection to close both depend on it.
        client->lastReceiveMs = nowMs;
        read = Consume(client);
    }
    client = Settle(server, client, read);
    // A client still reading after its expiry is ended now: a partial body is taken as it is, and
    // anything else is dropped.
    if (client && IsReading(client) && nowMs >= ExpiryMs(server, client))
    {
        client = Settle(server, client, EndOfInput(client, false));
    }
    return client;
}

// Makes room for one more held connection by closing the one silent the
// longest; false when every held connection has a whole request waiting.
bool MakeRoom(WebSrvServer* server)
{
    int held = 0;
    WebSrvClient* longest = nullptr;
    for (int i = 0; i < server->clientCount; ++i)
    {
        WebSrvClient* client = server->clients[i];
        // Handed-out clients are not counted against the bound on held connections.
        if (client->state == kWebSrvHandedOut)
        {
            continue;
        }
        ++held;
        // Only clients that are still reading may be closed; a client whose whole request is
        // waiting is kept.
        if (IsReading(client) && (!longest || client->lastReceiveMs < longest->lastReceiveMs))
        {
            longest = client;
        }
    }
    if (held < kWebSrvMaxOpen)
    {
        return true;
    }
    if (!longest)
    {
        return false;
    }
    WebSrv_CloseClient(server, longest);
    return true;
}
} // namespace

extern "C"
{

    WebSrvServer* WebSrv_Create(void)
    {
        // calloc leaves the server with no listener, no clients and a zero clock hook; cancelFd -1
        // stands for no cancel descriptor.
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
            // errno is saved around the delete so that the caller sees the error from Listen.
            const int failure = errno;
            delete listener;
            errno = failure;
            return nullptr;
        }
        // A new listener replaces the earlier one, and held clients stay open.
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
        const int64_t now = ServerNowMs(server);
        // The listener always comes first in the list of sockets to watch, followed by every
        // client that is still reading.
        std::vector<const CTcpSocket*> sockets(1, server->listener);
        int64_t soonest = INT64_MAX;
        for (int i = 0; i < server->clientCount; ++i)
        {
            const WebSrvClient* client = server->clients[i];
            if (client->state == kWebSrvRequestWhole)
            {
                // A whole request that is already held means there is work to do, so it returns 1
                // without waiting.
                return 1;
            }
            if (IsReading(client))
            {
                sockets.push_back(client->socket);
                soonest = std::min(soonest, ExpiryMs(server, client));
            }
        }
        // A connection that has already expired also returns 1, so that WebSrv_Accept can end it.
        if (soonest <= now)
        {
            return 1;
        }
        int wait = timeoutMs;
        // The wait is cut to the soonest expiry when that comes sooner than the timeout, or when
        // the timeout is negative. Example: a timeout of 1000 with an expiry 300 away waits 300.
        const bool untilExpiry = soonest != INT64_MAX && (wait < 0 || soonest - now < wait);
        if (untilExpiry)
        {
            wait = static_cast<int>(std::min<int64_t>(soonest - now, INT_MAX));
        }
        const int ready = CTcpSocket::WaitAnyReadable(sockets.data(), sockets.size(), wait, server->cancelFd);
        // A wait that timed out because an expiry came due reports 1, as if a socket were
        // readable.
        if (ready == 0 && untilExpiry && ServerNowMs(server) >= soonest)
        {
            return 1;
        }
        return ready;
    }

    WebSrvClient* WebSrv_Accept(WebSrvServer* server)
    {
        if (!server || !server->listener)
        {
            return nullptr;
        }
        const int64_t now = ServerNowMs(server);
        // Reads the waiting bytes of every held client. When a client is closed, the index is not
        // advanced, because WebSrv_CloseClient shifts the later clients down into its place.
        for (int i = 0; i < server->clientCount;)
        {
            WebSrvClient* client = server->clients[i];
            // A closed client's place goes to the next one.
            if (IsReading(client) && !ReadWaiting(server, client, now))
            {
                continue;
            }
            ++i;
        }
        // A flood of connections is taken a bound at a time, so a whole
        // request already held is never kept waiting by it.
        for (int taken = 0; taken < kWebSrvMaxOpen; ++taken)
        {
            CTcpSocket* connection = new CTcpSocket;
            // The loop stops as soon as the listener yields no more connections.
            if (!server->listener->Accept(*connection))
            {
                delete connection;
                break;
            }
            // When every held connection has a whole request waiting, the new connection is closed
            // at once.
            if (!MakeRoom(server))
            {
                delete connection;
                continue;
            }
            WebSrvClient* client = AddClient(server, connection);
            if (!client)
            {
                continue;
            }
            // The new client's deadline and idle time start now, and anything that has already
            // arrived is read immediately.
            client->deadlineMs = now + client->timeoutMs;
            client->lastReceiveMs = now;
            ReadWaiting(server, client, now);
        }
        for (int i = 0; i < server->clientCount; ++i)
        {
            WebSrvClient* client = server->clients[i];
            if (client->state == kWebSrvRequestWhole)
            {
                // A handed-out client is no longer read, counted or returned; the caller closes it
                // with WebSrv_CloseClient.
                client->state = kWebSrvHandedOut;
                return client;
            }
        }
        return nullptr;
    }

    char* WebSrv_ClientReadLine(WebSrvClient* client)
    {
        if (!client)
        {
            return nullptr;
        }
        // The previous line is freed first. After a failure client->line stays null, and Consume
        // will then drop the client.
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
        // Received bytes of the line: the carriage returns that are dropped
        // count too, so a stream of them ends at the bound of all headers.
        int lineBytes = 0;
        for (;;)
        {
            // The inbox is refilled only once it is empty, and each refill waits within the
            // request's deadline.
            if (client->inboxStart >= client->inboxEnd)
            {
                const long received = FillInbox(client);
                // If the peer closes after part of a line, the line ends there; if it closes with
                // nothing read, the call fails.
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
            if (++lineBytes > kWebSrvMaxHeaders)
            {
                client->lineTooLong = 1;
                std::free(line);
                return nullptr;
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
        // The returned line belongs to the client and is freed by the next call or by
        // WebSrv_CloseClient.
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
        // The parts are freed first so that a URL can be parsed again. Existing parameters are
        // kept, and query parameters are appended after them.
        std::free(url->host);
        std::free(url->directory);
        std::free(url->file);
        url->host = nullptr;
        url->directory = nullptr;
        url->file = nullptr;
        url->port = 0;
        const char* text = url->url;
        // Example: "/a/b.html?x=1" gives the directory "/a", the file "b.html" and the parameter
        // x=1. "/" gives an empty directory and an empty file.
        if (std::strncmp(text, "http:", 5) == 0)
        {
            text += 5;
        }
        const char* slash = std::strchr(text, '/');
        if (!slash)
        {
            // Text without a slash returns -1 and leaves the directory and file null.
            return -1;
        }
        if (slash != text)
        {
            // The host is everything before the first slash and before any colon: "host:81/x"
            // gives host "host", port 81 and file "x". If the port does not parse, it stays 0.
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
        // The last slash before the query separates the directory from the file.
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
        // Every piece between ampersands becomes a parameter, even an empty one. "a=1&&b" gives
        // a=1, a parameter with an empty name, and b with no value.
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
            // If the copy fails, a parameter with a null name stays in the list.
            if (copy)
            {
                char* equals = std::strchr(copy, '=');
                // The text splits at the first "=", so "k=a=b" gives the value "a=b". Name and
                // value are decoded separately, so an encoded "%3D" stays inside the value.
                if (equals)
                {
                    *equals = '\0';
                    param->name = WebSrv_dehex(copy);
                    param->value = WebSrv_dehex(equals + 1);
                    param->valueLength = param->value ? static_cast<int>(std::strlen(param->value)) : 0;
                }
                else
                {
                    // Without "=", the value stays null and valueLength stays 0.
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
        // The body must begin with "--" followed by the boundary; otherwise it returns -1 and adds
        // no parameters.
        if (boundaryLength == 0 || static_cast<size_t>(client->bodyLength) < 2 + boundaryLength ||
            std::memcmp(body, "--", 2) != 0 || std::memcmp(body + 2, boundary, boundaryLength) != 0)
        {
            return -1;
        }
        const char* at = body + 2 + boundaryLength;
        for (;;)
        {
            // The line ends after a boundary are skipped so that the next part starts at its first
            // header.
            while (at < end && (*at == '\r' || *at == '\n'))
            {
                ++at;
            }
            // The next boundary is searched for without its leading "--", which partEnd then steps
            // back over.
            const char* next = FindBytes(at, end, boundary, boundaryLength);
            if (!next)
            {
                break;
            }
            // The part ends at the line end and "--" before the boundary.
            const char* partEnd = next - 4 > at ? next - 4 : at;
            // A part without a name is skipped, and the loop moves on to the next boundary.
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
                        // The file name ends at the last quote before the line end:
                        // filename="a.txt" gives "a.txt".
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
                    // The value starts after the part's first blank line and runs to partEnd. An
                    // empty value leaves value null.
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
            // A "-" straight after the boundary is the closing "--" marker, so the loop ends
            // there.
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
        // The buffer is shrunk to fit. If realloc fails, the larger block is still valid and is
        // returned instead.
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
        // Three output bytes per input byte is the longest possible result, reached when every
        // byte needs an escape.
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
                // snprintf writes three characters and a zero within its limit of 4, and the next
                // character overwrites that zero. Example: "/" becomes "%2F".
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
                // Only the status line and its CRLF are sent; any headers and the blank line after
                // them are the caller's to send.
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
        // The buffer is on the stack. Longer output is cut to kWebSrvMaxFormatted bytes, and the
        // return value is the number of bytes actually sent.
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
        // Zeroing the struct also clears bodyKind and paramCount, so calling this again later
        // frees nothing twice.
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
        // A client that is not in this server's list is left untouched.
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
        // The later pointers move down one place and keep their order, which is what the loop in
        // WebSrv_Accept relies on.
        std::memmove(&server->clients[index], &server->clients[index + 1],
                     sizeof(WebSrvClient*) * static_cast<size_t>(server->clientCount - index - 1));
        --server->clientCount;
        if (server->clientCount == 0)
        {
            std::free(server->clients);
            server->clients = nullptr;
            return;
        }
        // If the shrink fails, the larger array is kept, and it is still valid.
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
        // The server can be opened again with WebSrv_Open after this.
        delete server->listener;
        server->listener = nullptr;
        while (server->clientCount > 0)
        {
            // Always closing the first client empties the list, since each close shifts the others
            // down.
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
        // Closes the listener and every client before freeing the server itself.
        std::free(server);
    }

} // extern "C"

// A blocking read of one connection: it reads until the request is whole, refused or dropped, and
// serves no other connection meanwhile.
WebSrvClient* WebSrvReadRequest(WebSrvServer* server, CTcpSocket* socket)
{
    if (!server || !socket)
    {
        // The socket is deleted here too, so ownership of the socket passes in every case.
        delete socket;
        return nullptr;
    }
    WebSrvClient* client = AddClient(server, socket);
    if (!client)
    {
        return nullptr;
    }
    // The deadline uses the steady clock, not the server's clock hook; FillInbox measures the time
    // left on the same clock.
    client->deadlineMs = NowMs() + client->timeoutMs;
    TRead read = TRead::More;
    while (read == TRead::More)
    {
        // The inbox starts out empty, so the first Consume returns More and the first FillInbox
        // does the waiting.
        read = Consume(client);
        if (read != TRead::More)
        {
            break;
        }
        const long received = FillInbox(client);
        if (received <= 0)
        {
            read = EndOfInput(client, received == 0);
        }
    }
    client = Settle(server, client, read);
    if (client)
    {
        // Marking it handed out keeps WebSrv_Poll and WebSrv_Accept from reading or returning it.
        // It stays in the server's list until WebSrv_CloseClient.
        client->state = kWebSrvHandedOut;
    }
    return client;
}

bool WebSrvSendBytes(WebSrvClient* client, const void* bytes, size_t length)
{
    if (!client || !client->socket)
    {
        return false;
    }
    // Every send is bounded by the client's time-out and can be ended through the server's cancel
    // descriptor.
    return client->socket->Send(bytes, length, SendTimeoutMs(client), client->cancelFd);
}
