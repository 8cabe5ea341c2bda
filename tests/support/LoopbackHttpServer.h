/*
 * The constructor binds a listener on the loopback address with a system-chosen port and starts a
 * thread running Serve. That thread polls the listener and hands each accepted connection to
 * Answer, which reads the head and body, records a Received, and looks up a Response by exact
 * path. The test thread fills the table with Serve(path, response) and reads Requests(); both
 * sides meet under m_mutex. The destructor raises m_stop, which every wait and the send loop
 * check, so the thread ends and is joined.
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 and a free port, for tests of the real
// HTTP client. It answers one connection at a time from a table of paths,
// records every request, and never waits longer than its bounds.

#include "platform/ThreadName.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CLoopbackHttpServer
{
public:
    // What to send for one path; a path with no entry gets a 404 with a small HTML body.
    struct Response
    {
        int status = 200;
        std::string body;
        // Without a length the body ends when the connection closes.
        bool withLength = true;
        std::string extraHeaders;
        // Holds the connection without answering, until the client gives up
        // or the server stops.
        bool silent = false;
    };

    // One request as read: method and path from the request line, two header values, and the body
    // as far as Content-Length asked for it.
    struct Received
    {
        std::string method;
        std::string path;
        std::string userAgent;
        std::string contentType;
        std::string body;
    };

    CLoopbackHttpServer()
    {
        // Port 0 below lets the system pick a free port, read back by getsockname.
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_listener, 8) != 0)
        {
            // On failure m_port stays 0, so IsRunning is false and no thread starts; the
            // destructor still closes a listener that was opened.
            return;
        }
        socklen_t length = sizeof(address);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this]() { Serve(); });
    }

    ~CLoopbackHttpServer()
    {
        // The flag is set before joining, and the listener is closed only after the thread has
        // stopped polling it.
        m_stop.store(true);
        if (m_thread.joinable())
        {
            m_thread.join();
        }
        if (m_listener >= 0)
        {
            close(m_listener);
        }
    }

    CLoopbackHttpServer(const CLoopbackHttpServer&) = delete;
    CLoopbackHttpServer& operator=(const CLoopbackHttpServer&) = delete;

    bool IsRunning() const { return m_port != 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Replaces any earlier response for the same path; the path is matched exactly, query string
    // included. It may be called while the thread runs, as both sides take m_mutex.
    void Serve(const std::string& path, const Response& response)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_responses[path] = response;
    }

    // A copy taken under the lock, in the order the requests arrived.
    std::vector<Received> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    static std::string Header(const std::string& head, const std::string& name)
    {
        // The key starts with CRLF, so the request line never matches, and ends with a colon, so a
        // longer header name sharing the prefix does not either; the name is compared ignoring
        // case.
        const std::string key = "\r\n" + name + ":";
        size_t at = 0;
        while ((at = head.find("\r\n", at)) != std::string::npos)
        {
            if (head.size() >= at + key.size() &&
                strncasecmp(head.c_str() + at, key.c_str(), key.size()) == 0)
            {
                size_t start = at + key.size();
                while (start < head.size() && head[start] == ' ')
                {
                    ++start;
                }
                // Leading spaces are skipped: for "\r\nContent-Length: 12\r\n" this returns "12".
                // A missing header gives an empty string.
                return head.substr(start, head.find("\r\n", start) - start);
            }
            at += 2;
        }
        return std::string();
    }

    bool WaitReadable(int fd, int timeoutMs) const
    {
        // Polls in 20 ms slices until data arrives, the deadline passes or the server is stopping,
        // so a stop is seen within one slice.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!m_stop.load() && std::chrono::steady_clock::now() < until)
        {
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, 20) > 0)
            {
                return true;
            }
        }
        return false;
    }

    void Serve()
    {
        SetCurrentThreadName("test-http");
        while (!m_stop.load())
        {
            // The 100 ms wait bounds how long the loop takes to notice m_stop.
            if (!WaitReadable(m_listener, 100))
            {
                continue;
            }
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection >= 0)
            {
                Answer(connection);
                close(connection);
            }
        }
    }

    void Answer(int connection)
    {
        std::string data;
        char chunk[4096];
        size_t headEnd = std::string::npos;
        // Reads until the blank line that ends the head, giving up after 2 s without data or once
        // 64 KiB have come; a closed or failing connection is dropped unanswered and unrecorded.
        while (headEnd == std::string::npos && data.size() < 65536 && WaitReadable(connection, 2000))
        {
            const ssize_t count = recv(connection, chunk, sizeof(chunk), 0);
            if (count <= 0)
            {
                return;
            }
            data.append(chunk, static_cast<size_t>(count));
            headEnd = data.find("\r\n\r\n");
        }
        if (headEnd == std::string::npos)
        {
            return;
        }
        // The head keeps the CRLF of its last line, so Header finds the end of that line's value
        // too.
        const std::string head = data.substr(0, headEnd + 2);
        // A missing Content-Length reads as 0, so the body is just whatever came along with the
        // head.
        const size_t bodyLength = static_cast<size_t>(std::atol(Header(head, "Content-Length").c_str()));
        std::string body = data.substr(headEnd + 4);
        while (body.size() < bodyLength && WaitReadable(connection, 2000))
        {
            const ssize_t count = recv(connection, chunk, sizeof(chunk), 0);
            if (count <= 0)
            {
                break;
            }
            body.append(chunk, static_cast<size_t>(count));
        }
        Received received;
        // For "GET /a HTTP/1.1" the method is GET and the path /a.
        const size_t firstSpace = head.find(' ');
        const size_t secondSpace = head.find(' ', firstSpace + 1);
        received.method = head.substr(0, firstSpace);
        received.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        received.userAgent = Header(head, "User-Agent");
        received.contentType = Header(head, "Content-Type");
        received.body = body;
        Response response;
        response.status = 404;
        response.body = "<html><body><h1>404 Not Found</h1></body></html>";
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(received);
            const auto found = m_responses.find(received.path);
            if (found != m_responses.end())
            {
                response = found->second;
            }
        }
        // A silent response has still been recorded above, so a test can see the request that was
        // never answered.
        if (response.silent)
        {
            // Until the client hangs up or the test ends.
            while (WaitReadable(connection, 10000) && recv(connection, chunk, sizeof(chunk), 0) > 0)
            {
            }
            return;
        }
        // The reason phrase is always "Status". Connection: close makes the close done by Serve
        // the end of the reply, which a body without a length depends on.
        std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " Status\r\n";
        if (response.withLength)
        {
            reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        }
        reply += response.extraHeaders + "Connection: close\r\n\r\n" + response.body;
        size_t sent = 0;
        while (sent < reply.size() && !m_stop.load())
        {
            // MSG_NOSIGNAL keeps a client that has hung up from raising SIGPIPE; a short send is
            // continued from where it stopped.
            const ssize_t count = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
            {
                break;
            }
            sent += static_cast<size_t>(count);
        }
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    // Written by the destructor, read by the server thread.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Mutable so the const Requests can lock it; it guards m_responses and m_requests.
    mutable std::mutex m_mutex;
    std::map<std::string, Response> m_responses;
    std::vector<Received> m_requests;
};
