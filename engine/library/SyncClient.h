#pragma once

#include "engine/core/Macro.h"
#include "engine/library/HttpFetch.h"
#include "engine/library/SyncChange.h"
#include "engine/library/SyncVocabulary.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEngineServices;
class COptions;

// Keeps the factory library files up to date from the data server named in
// the settings ("url_sync_server"): fetches the server's list of files with
// their revisions, compares it with the local Factory folders and downloads
// what is new or newer. The engine's boot drives it, once a day at most;
// without a named server it contacts nothing. An engine object of class
// SyncClient, but no engine part: it posts straight to the engine.
class CSyncClient
{
public:
    // Bounds on what a server can make the sync do.
    static constexpr size_t kMaxStatusBytes = 1024 * 1024;
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxChanges = 256;
    static constexpr size_t kMaxXmlDepth = 256;
    static constexpr size_t kMaxFileNameBytes = 255;
    static constexpr uint32_t kRequestTimeoutMs = 5000;
    // The whole update step, every download together.
    static constexpr int64_t kUpdateDeadlineMs = 60000;

    CSyncClient(CEngineServices* engine, COptions* options);
    ~CSyncClient();
    CSyncClient(const CSyncClient&) = delete;
    CSyncClient& operator=(const CSyncClient&) = delete;

    void HandleMessage(const CMacro& macro);
    void Notify(uint32_t code);
    CEngineServices* GetEngine() const { return m_engine; }

    SyncState GetState() const { return m_state; }
    void SetState(SyncState state);
    unsigned int GetCountChange() const { return static_cast<unsigned int>(m_changes.size()); }
    CSyncChange* GetChange(unsigned int index) const;
    // The position of a change in the change list, -1 when it is not there.
    int IndexOfChange(const CSyncChange* change) const;
    const std::vector<CSyncChange>& GetServerList() const { return m_server; }
    const std::vector<CSyncChange>& GetLocalList() const { return m_local; }

    // The two steps the boot drives.
    void Check();
    void Update();
    // The parts of a check.
    void CreateLocalList();
    SyncState Parse(const std::string& text);
    void Compare();
    // One request to the server; true with the body when the server
    // answered 200 with a body of at most maxBytes.
    bool DownloadFile(const std::string& address, std::string& text, size_t maxBytes);
    // Writes a downloaded file over the path, but only when it reads as XML
    // whose root element is the given one; false, with a log line, else.
    bool SaveFile(const boost::filesystem::path& path, const std::string& text,
                  const std::string& rootElement);

    // What a server may name: a plain file name of letters, digits, space
    // and "._()+-", not starting with ".", ending ".xml".
    static bool IsAcceptableFileName(const std::string& name);
    // The Factory folder the category's own library reads; empty for
    // Unknown and when the data folders are not set.
    static boost::filesystem::path GetFactoryFolder(uint32_t category);
    // The root element of the category's files.
    static std::string GetRootElementName(uint32_t category);

    // Seams: how requests are made, what ends them early, and the clock of
    // the update's deadline.
    void SetFetcher(const CHttpFetch::Fetcher& fetcher) { m_fetcher = fetcher; }
    void SetStopCheck(const std::function<bool()>& stop) { m_stop = stop; }
    void SetClock(const std::function<int64_t()>& nowMs) { m_nowMs = nowMs; }

private:
    void Answer(const CMacro& request, const CValue& value);
    void DeleteChanges();
    bool IsStopRequested() const { return m_stop && m_stop(); }
    std::string GetServerAddress() const;

    SyncState m_state = ssCreated;
    std::vector<CSyncChange*> m_changes;
    std::vector<CSyncChange> m_server;
    std::vector<CSyncChange> m_local;
    CEngineServices* m_engine;
    COptions* m_options;
    CHttpFetch::Fetcher m_fetcher;
    std::function<bool()> m_stop;
    std::function<int64_t()> m_nowMs;
    // While an update runs: when it must end, so no request outlasts it.
    int64_t m_deadlineMs = -1;
};
