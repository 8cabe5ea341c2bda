/*
 * Checks a configured data server for newer factory library files and downloads them into the
 * local Factory folders. Check lists local files with their revisions in m_local, fetches and
 * parses the server's status.xml into m_server, and Compare turns each server entry that is
 * missing locally or has a higher revision into a heap-allocated CSyncChange in m_changes. Update,
 * which uses that list, downloads each change within one overall deadline, and SaveFile validates,
 * re-encodes and writes each file through a temporary file. State and list changes are announced
 * by Notify macros posted to the engine; HandleMessage answers queries and routes those addressed
 * to a change by index.
 */
#include "engine/library/SyncClient.h"

#include "engine/core/EngineServices.h"
#include "engine/core/MacroList.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "platform/Folders.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/TextScan.h"
#include "util/XmlFile.h"
#include "util/XmlNesting.h"

#include <boost/filesystem/operations.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
const char* const kSource = "SyncClient";
// The server expects the same form with every request; it names the
// protocol the server speaks, not the running program's version.
const char* const kRequestBody = "application=Tavrik&version=0.34.1";
const char* const kUserAgent = "Tavrik";
// A hostile list could otherwise fill the log with one line per entry.
const size_t kMaxSkipLines = 16;

// A steady clock, so the update deadline is unaffected by changes to the wall clock; it is reached
// through m_nowMs, so every deadline reading goes through that one function pointer.
int64_t SteadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A decimal number read as a signed 32-bit one (out of range saturates) and
// kept as unsigned; missing or unreadable text is 0.
uint32_t ReadRevision(const char* text)
{
    double value = 0.0;
    if (!text || ScanText(text, "%d", &value, 1) != 1)
    {
        return 0;
    }
    // The cast through int32_t turns a negative revision into a large one: -1 becomes 4294967295,
    // which Compare treats as higher than any positive revision.
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

// A file that does not read or parse, or has no show element or revision attribute, counts as
// revision 0, so any server revision above 0 replaces it.
uint32_t ReadLocalRevision(const fs::path& path)
{
    TiXmlDocument document;
    if (!ReadXmlFile(path, document))
    {
        return 0;
    }
    const TiXmlElement* show = document.FirstChildElement("show");
    return show ? ReadRevision(show->Attribute("revision")) : 0;
}

bool EndsWithXml(const std::string& name)
{
    // Compares the last four bytes without regard to case, so "a.XML" passes; a name of three
    // bytes or fewer fails.
    return name.size() >= 4 && CompareNoCase(name.substr(name.size() - 4), ".xml") == 0;
}

// The file a download replaces: the one the check compared it with, which
// may differ from the server's name in letter case; else a new file.
fs::path FindDestination(const fs::path& folder, const std::string& name)
{
    // Without a folder, the bare name is returned; SaveFile then refuses it because its parent
    // path is empty.
    if (folder.empty())
    {
        return fs::path(name);
    }
    std::vector<fs::path> files;
    ListDirectory(folder, "*.xml", files, true);
    // An exact match comes first: with "Mix.xml" and "mix.xml" both present, a server name
    // "mix.xml" replaces "mix.xml". Only after that is a match without regard to case tried.
    for (const fs::path& file : files)
    {
        const std::string existing = file.filename().string();
        if (existing == name)
        {
            return file;
        }
    }
    for (const fs::path& file : files)
    {
        const std::string existing = file.filename().string();
        if (existing.size() == name.size() && CompareNoCase(existing, name) == 0)
        {
            return file;
        }
    }
    // No match gives a new file under the folder, with the server's spelling.
    return folder / name;
}

bool WriteReplacing(const fs::path& target, const std::string& text)
{
    // Written beside the target and renamed over it, so a failure at any
    // point leaves the previous file as it was.
    const fs::path temporary = target.string() + ".tmp";
    // The target is touched only by the rename; on any failure the temporary file is removed and
    // false is returned.
    bool written = false;
    {
        std::ofstream out(temporary.string(), std::ios::binary | std::ios::trunc);
        if (out)
        {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.close();
            // close flushes the buffer, so fail() also catches errors that appear only when the
            // data is written out.
            written = !out.fail();
        }
    }
    boost::system::error_code error;
    if (written)
    {
        fs::rename(temporary, target, error);
        written = !error;
    }
    if (!written)
    {
        fs::remove(temporary, error);
    }
    return written;
}
} // namespace

// The fetcher and the clock are function pointers set to the real HTTP call and the steady clock;
// SetState notifies only if m_state differs from ssUnchecked at this point.
CSyncClient::CSyncClient(CEngineServices* engine, COptions* options)
    : m_engine(engine), m_options(options), m_fetcher(&CHttpFetch::Perform), m_nowMs(&SteadyNowMs)
{
    SetState(ssUnchecked);
}

CSyncClient::~CSyncClient()
{
    DeleteChanges();
}

void CSyncClient::DeleteChanges()
{
    // m_changes owns its entries through raw pointers; Compare and the destructor both free them
    // here.
    for (CSyncChange* change : m_changes)
    {
        delete change;
    }
    m_changes.clear();
}

// ---------------------------------------------------------------------------
// Messages

void CSyncClient::Answer(const CMacro& request, const CValue& value)
{
    // Without an engine nothing is posted, and the query goes unanswered.
    if (!m_engine)
    {
        return;
    }
    CMacro answer(request);
    answer.SetValue(value);
    CMacroList list;
    list.Add(answer);
    m_engine->Post(list);
}

void CSyncClient::Notify(uint32_t code)
{
    if (!m_engine)
    {
        return;
    }
    CMacro macro(TCmdClass::SyncClient, TCmdCommand::Notify);
    macro.SetValue(CValue(code));
    CMacroList list;
    list.Add(macro);
    m_engine->Post(list);
}

void CSyncClient::HandleMessage(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::SyncChange)
    {
        const int32_t index = macro.GetIndex0();
        // An index outside the current list is dropped without an answer, for example after
        // Compare has shortened the list.
        if (index >= 0 && static_cast<size_t>(index) < m_changes.size())
        {
            m_changes[static_cast<size_t>(index)]->HandleMessage(macro);
        }
        return;
    }
    if (macro.GetClassId() != TCmdClass::SyncClient)
    {
        return;
    }
    // Only the count and the state are answered here; other commands are ignored.
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        Answer(macro, CValue(GetCountChange()));
        break;
    case TCmdCommand::ccGetStatus:
        Answer(macro, CValue(static_cast<uint32_t>(m_state)));
        break;
    default:
        break;
    }
}

void CSyncClient::SetState(SyncState state)
{
    // An unchanged state posts nothing, so repeated failed checks notify once.
    if (m_state == state)
    {
        return;
    }
    m_state = state;
    Notify(NOTIFY_STATUS);
}

CSyncChange* CSyncClient::GetChange(unsigned int index) const
{
    // The index is unsigned, so a negative int passed by a caller becomes huge and gives null.
    return index < m_changes.size() ? m_changes[index] : nullptr;
}

int CSyncClient::IndexOfChange(const CSyncChange* change) const
{
    return IndexOfItem(m_changes, change);
}

// ---------------------------------------------------------------------------
// Names and folders

bool CSyncClient::IsAcceptableFileName(const std::string& name)
{
    // Names go into URLs and file paths, so only plain names pass: "Stage (2).xml" passes, while
    // "../a.xml" fails on its leading dot and "a/b.xml" fails on the slash. Any byte outside ASCII
    // also fails.
    if (name.empty() || name.size() > kMaxFileNameBytes || name[0] == '.' || !EndsWithXml(name))
    {
        return false;
    }
    for (char c : name)
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != ' ' && c != '.' && c != '_' && c != '(' && c != ')' && c != '+' &&
            c != '-')
        {
            return false;
        }
    }
    return true;
}

fs::path CSyncClient::GetFactoryFolder(uint32_t category)
{
    // Each library reads its factory files from its own data folder: the MIDI
    // maps from the application's, the rest from the brand's common one.
    const fs::path base = category == catMidimaps ? DataDirectory() : CommonDataDirectory();
    // catUnknown and any value past it give an empty path, as does an unknown base folder; callers
    // treat an empty path as no folder.
    if (category >= catUnknown || base.empty())
    {
        return fs::path();
    }
    return base / GetSyncCategoryName(category) / "Factory";
}

std::string CSyncClient::GetRootElementName(uint32_t category)
{
    // SaveFile refuses a download whose root element differs from this name.
    return category == catPersonalities ? "personalities" : "show";
}

std::string CSyncClient::GetServerAddress() const
{
    // Without options the address is empty, and Check fails without contacting anything.
    return m_options ? m_options->GetDataServerUrl() : std::string();
}

// ---------------------------------------------------------------------------
// The check

void CSyncClient::Check()
{
    LogMessage(kSource, "Check() begin");
    const std::string server = GetServerAddress();
    if (server.empty())
    {
        // Nothing is contacted unless the operator names a server.
        LogMessage(kSource, "No data server configured; data files not updated");
        SetState(ssFailed);
        LogMessage(kSource, "Check() end");
        return;
    }
    LogMessage(kSource, "Checking for new data files");
    // The local list is rebuilt and the server list emptied on each check, so nothing from an
    // earlier check is compared.
    CreateLocalList();
    m_server.clear();
    std::string text;
    if (DownloadFile(server + "/status.xml", text, kMaxStatusBytes))
    {
        // Parse returns ssChecked only when the list held at least one file entry.
        SetState(Parse(text));
    }
    else
    {
        SetState(ssFailed);
        LogMessage(kSource, "Could not retrieve information from server");
    }
    // After a failure, m_changes keeps the previous check's changes, because only Compare replaces
    // them.
    if (m_state != ssFailed)
    {
        Compare();
    }
    LogMessage(kSource, "Check() end");
}

bool CSyncClient::DownloadFile(const std::string& address, std::string& text, size_t maxBytes)
{
    LogMessage(kSource, "DownloadFile() begin");
    // Cleared first, so text is empty whenever false is returned.
    text.clear();
    CHttpFetch::Request request;
    request.url = address;
    // Each request, whether for the status list or a data file, is a POST with the same form body.
    request.post = true;
    request.body = kRequestBody;
    request.userAgent = kUserAgent;
    request.connectTimeoutMs = kRequestTimeoutMs;
    request.timeoutMs = kRequestTimeoutMs;
    request.maxBytes = maxBytes;
    request.stop = m_stop;
    bool ok = false;
    // A negative m_deadlineMs means no deadline; in this file only Update sets one.
    if (m_deadlineMs >= 0 && m_nowMs() >= m_deadlineMs)
    {
        LogMessage(kSource, "No time left for " + CHttpFetch::LogSafe(address));
    }
    else
    {
        if (m_deadlineMs >= 0)
        {
            // No request outlasts the update step.
            const int64_t left = m_deadlineMs - m_nowMs();
            // With 300 ms left, the request timeout becomes 300 and the connect timeout at most
            // 300. If the deadline passed between the check above and here, left is 0 or less, and
            // the timeout becomes 1 ms.
            request.timeoutMs =
                static_cast<uint32_t>(std::min<int64_t>(kRequestTimeoutMs, std::max<int64_t>(1, left)));
            request.connectTimeoutMs = std::min(request.connectTimeoutMs, request.timeoutMs);
        }
        const CHttpFetch::Result result = m_fetcher ? m_fetcher(request) : CHttpFetch::Result();
        if (result.outcome == CHttpFetch::Outcome::InitFailed)
        {
            LogMessage(kSource, "Could not initialize Curl library");
        }
        else if (result.outcome != CHttpFetch::Outcome::Done)
        {
            LogMessage(kSource, "Could not download " + CHttpFetch::LogSafe(address) + ": " +
                                    CHttpFetch::LogSafe(result.error));
        }
        else if (result.status != 200)
        {
            // An error page is not the file asked for.
            LogMessage(kSource, "Server answered " + std::to_string(result.status) + " for " +
                                    CHttpFetch::LogSafe(address));
        }
        else if (result.body.size() > maxBytes)
        {
            LogMessage(kSource, "Answer too large for " + CHttpFetch::LogSafe(address));
        }
        else if (!result.body.empty())
        {
            text = result.body;
            ok = true;
        }
    }
    LogMessage(kSource, "DownloadFile() end");
    return ok;
}

void CSyncClient::CreateLocalList()
{
    LogMessage(kSource, "CreateLocalList() begin");
    m_local.clear();
    // Personality files are never listed: their revisions live elsewhere.
    for (const SyncCategory category : {catLanguages, catMidimaps, catColours})
    {
        const fs::path folder = GetFactoryFolder(category);
        if (folder.empty())
        {
            continue;
        }
        std::vector<fs::path> files;
        ListDirectory(folder, "*.xml", files, true);
        for (const fs::path& file : files)
        {
            // These entries are outside m_changes, so they are never addressed by the interface.
            CSyncChange entry(this);
            entry.SetName(file.filename().string());
            entry.SetCategory(category);
            entry.SetRevision(ReadLocalRevision(file));
            m_local.push_back(entry);
        }
    }
    LogMessage(kSource, "CreateLocalList() end");
}

SyncState CSyncClient::Parse(const std::string& text)
{
    LogMessage(kSource, "Parse() begin");
    // Stays ssFailed for empty, too deep or unparseable text, for a document with no status
    // element, and for a status list with no file entries.
    SyncState result = ssFailed;
    TiXmlDocument document;
    std::string error;
    if (text.empty())
    {
        LogMessage(kSource, "Empty file");
    }
    else if (MeasureXmlNesting(text, kMaxXmlDepth) > kMaxXmlDepth)
    {
        LogMessage(kSource, "Status file refused: nested deeper than " + std::to_string(kMaxXmlDepth));
    }
    else if (!ParseXmlText(text, document, &error))
    {
        LogMessage(kSource, "Status file refused: " + CHttpFetch::LogSafe(error));
    }
    else if (const TiXmlElement* status = document.FirstChildElement("status"))
    {
        size_t skipped = 0;
        // Logs at most kMaxSkipLines skip lines but counts all of them; the total is logged once
        // at the end when it exceeds that limit.
        auto skip = [&skipped](const std::string& line)
        {
            if (++skipped <= kMaxSkipLines)
            {
                LogMessage(kSource, line);
            }
        };
        for (const TiXmlElement* group = status->FirstChildElement(); group;
             group = group->NextSiblingElement())
        {
            const char* label = group->Attribute("label");
            const SyncCategory category = ParseSyncCategory(label ? label : "");
            for (const TiXmlElement* file = group->FirstChildElement(); file;
                 file = file->NextSiblingElement())
            {
                // The server answered with a list: even when nothing in it
                // is taken, the check itself succeeded.
                result = ssChecked;
                const char* fileLabel = file->Attribute("label");
                const std::string name = fileLabel ? fileLabel : "";
                // Entries of an unknown category still make the check succeed but are never added.
                if (category == catUnknown)
                {
                    skip("Skipped " + CHttpFetch::LogSafe(name) + ": unknown category " +
                         CHttpFetch::LogSafe(label ? label : ""));
                    continue;
                }
                if (!IsAcceptableFileName(name))
                {
                    skip("Skipped file name \"" + CHttpFetch::LogSafe(name) +
                         "\": not a plain XML file name");
                    continue;
                }
                CSyncChange entry(this);
                entry.SetName(name);
                entry.SetCategory(category);
                entry.SetRevision(ReadRevision(file->Attribute("revision")));
                m_server.push_back(entry);
            }
        }
        if (skipped > kMaxSkipLines)
        {
            LogMessage(kSource, "Skipped " + std::to_string(skipped) + " entries in all");
        }
    }
    LogMessage(kSource, "Parse() end");
    return result;
}

void CSyncClient::Compare()
{
    LogMessage(kSource, "Compare() begin");
    // Remembered so that a list that was empty and stays empty posts no NOTIFY_LIST.
    const bool wasEmpty = m_changes.empty();
    DeleteChanges();
    for (const CSyncChange& entry : m_server)
    {
        // Matches category, then name without regard to case with equal size first. A server
        // "Rig.xml" at revision 5 is skipped against a local "rig.xml" at revision 5 and becomes
        // saUpdate against revision 4.
        const auto local = std::find_if(m_local.begin(), m_local.end(),
                                        [&entry](const CSyncChange& candidate)
                                        {
                                            return candidate.GetCategory() == entry.GetCategory() &&
                                                   candidate.GetName().size() == entry.GetName().size() &&
                                                   CompareNoCase(candidate.GetName(), entry.GetName()) == 0;
                                        });
        SyncAction action = saAdd;
        if (local != m_local.end())
        {
            if (local->GetRevision() >= entry.GetRevision())
            {
                continue;
            }
            action = saUpdate;
        }
        // The cap is tested only when a change would be added, so entries that are already up to
        // date never trigger the log line.
        if (m_changes.size() >= kMaxChanges)
        {
            LogMessage(kSource,
                       "More than " + std::to_string(kMaxChanges) + " changes; the rest are left out");
            break;
        }
        // Copies the server entry and points it at this client, which owns it until DeleteChanges.
        CSyncChange* change = new CSyncChange(entry);
        change->SetClient(this);
        change->SetAction(action);
        m_changes.push_back(change);
    }
    if (!(wasEmpty && m_changes.empty()))
    {
        Notify(NOTIFY_LIST);
    }
    if (m_changes.empty())
    {
        LogMessage(kSource, "No changes");
    }
    LogMessage(kSource, "Compare() end");
}

// ---------------------------------------------------------------------------
// The update

void CSyncClient::Update()
{
    LogMessage(kSource, "Update() begin");
    const std::string server = GetServerAddress();
    // One deadline covers the whole update, and DownloadFile trims each request's timeout to what
    // remains of it.
    m_deadlineMs = m_nowMs() + kUpdateDeadlineMs;
    for (size_t index = 0; index < m_changes.size(); ++index)
    {
        // Stopping at index 2 of 5 reports 3 files not fetched.
        const size_t left = m_changes.size() - index;
        if (IsStopRequested())
        {
            LogMessage(kSource, "Update stopped; " + std::to_string(left) + " file(s) not fetched");
            break;
        }
        if (m_nowMs() >= m_deadlineMs)
        {
            LogMessage(kSource, "Update ran out of time; " + std::to_string(left) + " file(s) not fetched");
            break;
        }
        const CSyncChange& change = *m_changes[index];
        const SyncAction action = change.GetAction();
        const SyncCategory category = change.GetCategory();
        const bool fetch = action == saAdd || action == saUpdate;
        // Each name is checked again before it goes into a URL and a path; a change whose action
        // is neither saAdd nor saUpdate is only logged.
        if (fetch && !server.empty() && category < catUnknown && IsAcceptableFileName(change.GetName()))
        {
            const std::string address = server + "/" + GetSyncCategoryName(category) + "/" +
                                        CHttpFetch::EncodePathSegment(change.GetName());
            std::string text;
            if (DownloadFile(address, text, kMaxFileBytes))
            {
                // A failed download or save is logged by those calls, and the loop goes on to the
                // next change.
                SaveFile(FindDestination(GetFactoryFolder(category), change.GetName()), text,
                         GetRootElementName(category));
            }
        }
        // Logged for each change reached, whether or not its download and save succeeded.
        std::string line = GetSyncCategoryName(category) + " " + CHttpFetch::LogSafe(change.GetName()) + " " +
                           GetSyncActionName(action);
        if (fetch)
        {
            line += " to revision " + std::to_string(change.GetRevision());
        }
        LogMessage(kSource, line);
    }
    // Clearing the deadline gives downloads in a later Check the full request timeout again.
    m_deadlineMs = -1;
    // Set even when the loop stopped early or files failed.
    SetState(ssUpdated);
    LogMessage(kSource, "Update() end");
}

bool CSyncClient::SaveFile(const fs::path& path, const std::string& text, const std::string& rootElement)
{
    if (text.empty())
    {
        return false;
    }
    const std::string fileName = CHttpFetch::LogSafe(path.filename().string());
    TiXmlDocument document;
    std::string error;
    if (MeasureXmlNesting(text, kMaxXmlDepth) > kMaxXmlDepth)
    {
        LogMessage(kSource,
                   "Refused \"" + fileName + "\": nested deeper than " + std::to_string(kMaxXmlDepth));
        return false;
    }
    if (!ParseXmlText(text, document, &error))
    {
        LogMessage(kSource, "Refused \"" + fileName + "\": " + CHttpFetch::LogSafe(error));
        return false;
    }
    if (document.RootElement()->ValueStr() != rootElement)
    {
        LogMessage(kSource, "Refused \"" + fileName + "\": its root element is not " + rootElement);
        return false;
    }
    // The text is UTF-8 now, whatever the download declared.
    TiXmlNode* first = document.FirstChild();
    // Only an existing declaration is rewritten, keeping its version and standalone values; a
    // document without one is saved without one.
    if (first && first->ToDeclaration())
    {
        const TiXmlDeclaration* declared = first->ToDeclaration();
        TiXmlDeclaration declaration(declared->Version(), "UTF-8", declared->Standalone());
        document.ReplaceChild(first, declaration);
    }
    TiXmlPrinter printer;
    // The saved file is TinyXML's printed form with four-space indents, not the downloaded bytes.
    printer.SetIndent("    ");
    document.Accept(&printer);
    // Missing Factory folders are not created: the library makes them.
    boost::system::error_code folderError;
    const fs::path folder = path.parent_path();
    // The parent must already be a directory; an is_directory error counts as the folder being
    // absent.
    if (folder.empty() || !fs::is_directory(folder, folderError) || !WriteReplacing(path, printer.Str()))
    {
        LogMessage(kSource, "Could not save \"" + fileName + "\"");
        return false;
    }
    return true;
}
