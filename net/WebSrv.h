#pragma once

// A small HTTP/1.0 server offered as plain functions: one listening port,
// one client answered at a time, the request line, headers and an optional
// body of each request, the URL split into host, port, directory, file and
// parameters, URL-encoded and multipart form bodies decoded, and functions
// that send a status line and formatted text. Every text and array a record
// holds comes from malloc and is freed by WebSrv_FreeURL, WebSrv_CloseClient
// or WebSrv_Close; WebSrv_dehex and WebSrv_enhex return texts the caller
// frees. The functions are meant for one thread; the records take no lock.
//
// Requests are outside input, so reading one is bounded: a line holds at
// most kWebSrvMaxLine bytes, the request line and headers together at most
// kWebSrvMaxHeaders (every received byte counts, line ends and carriage
// returns included), a body at most kWebSrvMaxBody, and the whole request
// must arrive within the server's request time-out from its accept, however
// its bytes come. Every receive and send
// also ends at once when the server's cancel descriptor becomes readable.
//
// A browser opens connections before it has anything to ask, and a phone on
// a weak network sends a request in pieces, so WebSrv_Accept never waits on
// one connection: it holds up to kWebSrvMaxOpen of them open, reads what
// each has sent (at most kWebSrvInboxSize bytes of each a call, so that one
// that never stops sending cannot keep it from the others), and hands out a
// request only once it is whole. A held
// connection that stays silent for the idle time, or whose request is not
// whole within the request time-out, is closed; when a new one comes at the
// bound, the one silent the longest makes room.

#include <cstddef>
#include <cstdint>

class CTcpSocket;

const int kWebSrvMaxLine = 8 * 1024;
const int kWebSrvMaxHeaders = 32 * 1024;
const int kWebSrvMaxBody = 64 * 1024;
const int kWebSrvMaxBoundary = 70;
const int kWebSrvRequestTimeoutMs = 5000;
// A held connection that sends nothing for this long is closed.
const int kWebSrvIdleTimeoutMs = 2000;
// Connections held open while their requests arrive, at most.
const int kWebSrvMaxOpen = 32;
// Received bytes kept ahead of the line reader.
const int kWebSrvInboxSize = 4096;
// WebSrv_ClientSendVString sends at most this many characters.
const int kWebSrvMaxFormatted = 4095;

// Body kinds of a request.
const int kWebSrvBodyNone = 0;
const int kWebSrvBodyUrlEncoded = 1;
const int kWebSrvBodyMultipart = 2;

// Where the request of a client stands.
const int kWebSrvReadingHeaders = 0;
const int kWebSrvReadingBody = 1;
const int kWebSrvRequestWhole = 2;
// Returned to the caller, who answers and closes it.
const int kWebSrvHandedOut = 3;

struct WebSrvParam
{
    char* name;      // the parameter or form-field name
    char* fileName;  // the file name of a multipart upload, or none
    char* value;     // the value (zero-terminated), or none
    int valueLength; // number of value bytes
};

struct WebSrvURL
{
    char* url;       // the request target as written in the request line
    int urlLength;   // its length in bytes (a zero byte inside counts)
    char* host;      // host part, or none
    uint16_t port;   // port part, 0 when absent
    char* directory; // everything before the last "/" of the path
    char* file;      // everything after the last "/", before any "?"
    int bodyKind;    // kWebSrvBody...
    WebSrvParam* params;
    int paramCount;
};

struct WebSrvClient
{
    CTcpSocket* socket; // the accepted connection
    WebSrvURL request;
    char* body;     // the request body (zero-terminated), or none
    int bodyLength; // the Content-length, then the number of body bytes read
    char* boundary; // the multipart boundary, or none
    // Reading state: the last line, received bytes not yet read, and when
    // the request must have arrived (ms; the steady clock for a request read
    // at once, the server's clock for a held connection).
    char* line;
    int lineLength;
    int lineTooLong;
    char* inbox;
    int inboxStart;
    int inboxEnd;
    int64_t deadlineMs;
    int cancelFd;
    int timeoutMs;
    // What the headers read so far have said, for a request that arrives
    // in pieces, and when the last byte came (the server's clock).
    int state; // kWebSrvReading..., kWebSrvRequestWhole, kWebSrvHandedOut
    int post;
    int lengthGiven;
    int refused;
    unsigned long contentLength;
    long headerBytes;
    unsigned long bodyReceived;
    int64_t lastReceiveMs;
};

struct WebSrvServer
{
    CTcpSocket* listener;   // the listening socket, or none
    WebSrvClient** clients; // the open clients, in the order accepted
    int clientCount;
    // Readable when every wait must end (-1: none); copied into each client.
    int cancelFd;
    // The time a request may take to arrive; 0 means kWebSrvRequestTimeoutMs.
    int requestTimeoutMs;
    // The time a held connection may stay silent; 0 means kWebSrvIdleTimeoutMs.
    int idleTimeoutMs;
    // Milliseconds of a steady clock for the time-outs of held connections;
    // none: the system's. Tests step their own.
    int64_t (*clock)(void* context);
    void* clockContext;
};

extern "C"
{
    // A new zero-filled server record (no cancel descriptor), or none.
    WebSrvServer* WebSrv_Create(void);
    // Listens on the port on every local address; the listener, or none when
    // the port cannot be had (errno tells why).
    CTcpSocket* WebSrv_Open(WebSrvServer* server, uint16_t port);
    // Waits until WebSrv_Accept has something to do (a connection waiting,
    // bytes or an end on a held one, a whole request, a held connection
    // whose time is up): 1 then, 0 after the time-out (negative: none), -1
    // on an error or a cancel.
    int WebSrv_Poll(WebSrvServer* server, int timeoutMs);
    // Takes the waiting connections, reads what each held one has sent
    // without waiting (kWebSrvInboxSize bytes of each at most; WebSrv_Poll
    // says when more waits), closes those refused or out of time, and returns the
    // first (in the order accepted) whose request is whole: the caller
    // answers and closes it. None when no request is whole yet.
    WebSrvClient* WebSrv_Accept(WebSrvServer* server);
    // One line without its line end; valid until the next call, or none.
    char* WebSrv_ClientReadLine(WebSrvClient* client);
    // Splits the URL text; 0, or -1 when it holds no "/".
    int WebSrv_ParseURL(WebSrvURL* url);
    // Appends the name=value pairs of a text separated by "&".
    int WebSrv_ParseParams(WebSrvURL* url, const char* text);
    // Appends the form fields of the client's multipart body.
    int WebSrv_ParseMultipart(WebSrvClient* client);
    // A new text with "+" and "%" followed by two hexadecimal digits decoded.
    char* WebSrv_dehex(const char* text);
    // A new percent-encoded text.
    char* WebSrv_enhex(const char* text);
    // Sends the status line of the code; 0, or -1 for an unknown code (nothing
    // sent) or a failed send.
    int WebSrv_SendHTTPResponse(WebSrvClient* client, int code);
    // Formats and sends at most kWebSrvMaxFormatted characters; the number of
    // bytes sent, or -1.
    int WebSrv_ClientSendVString(WebSrvClient* client, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    // Frees every text of the record and zero-fills it; 0.
    int WebSrv_FreeURL(WebSrvURL* url);
    // Closes and removes one client of the server; nothing for an unknown one.
    void WebSrv_CloseClient(WebSrvServer* server, WebSrvClient* client);
    // Closes the listener and every client.
    void WebSrv_Close(WebSrvServer* server);
    // Closes and frees the server record.
    void WebSrv_Destroy(WebSrvServer* server);
}

// Reads the request of a connection that is open already, waiting for its
// bytes up to the request time-out: the server takes the socket, and the
// client, or none when the request could not be read. It is refused and
// read exactly as a held connection's.
WebSrvClient* WebSrvReadRequest(WebSrvServer* server, CTcpSocket* socket);
// Sends bytes as they are, whatever their length; false when they could not
// all be sent.
bool WebSrvSendBytes(WebSrvClient* client, const void* bytes, size_t length);
