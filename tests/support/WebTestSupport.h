#pragma once

// Playbacks that show what the web server did to them, and a small HTTP
// client that talks to a web server on loopback while it keeps the engine's
// side of the server turning.

#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "platform/TcpSocket.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

const uint32_t kWebLoopback = 0x7F000001;

// A button playback with a label and a function of the test's choosing. A go
// lights it green as a cue list that starts would; a release lights it red.
class CWebTestPlayback : public CPlayback
{
public:
    CWebTestPlayback(CPlaybackManager* manager, int32_t index)
        : CPlayback(manager, 1, TCmdClass::PlaybackButton), index(index)
    {
    }
    int32_t GetIndex() const override { return index; }
    std::string GetLabel() const override { return label; }
    uint32_t GetFunction() const override { return function; }
    void Go() override
    {
        ++goes;
        SetColour(CRgba(0, 255, 0, 255), false);
    }
    void Release() override
    {
        ++releases;
        SetColour(CRgba(255, 0, 0, 255), false);
    }

    int32_t index;
    std::string label;
    uint32_t function = pfCueList;
    // Read by the test after the engine side has run.
    std::atomic<int> goes{0};
    std::atomic<int> releases{0};
};

// Sixty-four such buttons, red as stopped cue lists; the indexes in missing
// have no playback.
class CWebTestPlaybacks : public CPlaybackManager
{
public:
    explicit CWebTestPlaybacks(CProgrammer* programmer = nullptr)
        : CPlaybackManager(nullptr, nullptr, nullptr, nullptr, nullptr, programmer)
    {
        for (int32_t i = 0; i < 64; ++i)
        {
            buttons.emplace_back(new CWebTestPlayback(this, i));
            buttons.back()->label = "Button " + std::to_string(i);
            buttons.back()->SetColour(CRgba(255, 0, 0, 255), true);
        }
    }
    CPlayback* GetPlayback(int32_t kind, int32_t index) const override
    {
        if (kind != 1 || index < 0 || index >= static_cast<int32_t>(buttons.size()) ||
            missing.count(index) != 0)
        {
            return nullptr;
        }
        return buttons[static_cast<size_t>(index)].get();
    }
    std::vector<std::unique_ptr<CWebTestPlayback>> buttons;
    std::set<int32_t> missing;
};

// A raw HTTP exchange: sends the request and reads until the server closes,
// calling pump between waits and once after the answer (the engine tick that
// runs the server's commands and copies its snapshot). Empty when nothing
// came back within the time limit.
inline std::string HttpExchange(uint16_t port, const std::string& request, const std::function<void()>& pump,
                                int timeoutMs = 10000)
{
    CTcpSocket socket;
    if (!socket.Connect(kWebLoopback, port, timeoutMs))
    {
        return std::string();
    }
    if (!socket.Send(request.data(), request.size(), timeoutMs, -1))
    {
        return std::string();
    }
    std::string response;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[65536];
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (pump)
        {
            pump();
        }
        const int ready = socket.WaitReadable(5, -1);
        if (ready < 0)
        {
            break;
        }
        if (ready == 0)
        {
            continue;
        }
        const long received = socket.Receive(buffer, sizeof(buffer), 0, -1);
        if (received <= 0)
        {
            break;
        }
        response.append(buffer, static_cast<size_t>(received));
    }
    // A command the request queued runs at the next tick.
    if (pump)
    {
        pump();
    }
    return response;
}

inline std::string HttpGet(uint16_t port, const std::string& target,
                           const std::function<void()>& pump = nullptr)
{
    return HttpExchange(port, "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n", pump);
}

// The part of a response after the empty line that ends its headers.
inline std::string HttpBody(const std::string& response)
{
    const size_t end = response.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : response.substr(end + 4);
}
