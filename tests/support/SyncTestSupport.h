#pragma once

// What the data-file sync tests share: temporary data folders in place of
// the process-wide ones, a stand-in data server that answers from a table,
// and a stepped engine whose outbox the test reads.

#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/Options.h"
#include "engine/library/HttpFetch.h"
#include "engine/library/SyncVocabulary.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// Points the data folder and the common data folder at fresh temporary
// folders for one scope; the Factory folders of the four libraries exist.
class CScopedDataFolders
{
public:
    CScopedDataFolders() : m_previousData(DataDirectory()), m_previousCommon(CommonDataDirectory())
    {
        DataDirectory() = m_data.Path();
        CommonDataDirectory() = m_common.Path();
        for (uint32_t category = catMidimaps; category < catUnknown; ++category)
        {
            boost::filesystem::create_directories(Factory(category));
        }
    }
    ~CScopedDataFolders()
    {
        DataDirectory() = m_previousData;
        CommonDataDirectory() = m_previousCommon;
    }
    CScopedDataFolders(const CScopedDataFolders&) = delete;
    CScopedDataFolders& operator=(const CScopedDataFolders&) = delete;

    // Where the category's library reads its factory files.
    boost::filesystem::path Factory(uint32_t category) const
    {
        const boost::filesystem::path& base = category == catMidimaps ? m_data.Path() : m_common.Path();
        return base / GetSyncCategoryName(category) / "Factory";
    }
    // The same folder under the other data folder, where the library does
    // not look.
    boost::filesystem::path OtherFactory(uint32_t category) const
    {
        const boost::filesystem::path& base = category == catMidimaps ? m_common.Path() : m_data.Path();
        return base / GetSyncCategoryName(category) / "Factory";
    }

    void WriteFile(const boost::filesystem::path& path, const std::string& bytes) const
    {
        boost::filesystem::create_directories(path.parent_path());
        std::ofstream(path.string(), std::ios::binary) << bytes;
    }
    void WriteFactory(uint32_t category, const std::string& name, const std::string& bytes) const
    {
        WriteFile(Factory(category) / name, bytes);
    }
    static std::string ReadFile(const boost::filesystem::path& path)
    {
        std::ifstream in(path.string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string ReadFactory(uint32_t category, const std::string& name) const
    {
        return ReadFile(Factory(category) / name);
    }
    std::vector<std::string> FactoryNames(uint32_t category) const
    {
        std::vector<std::string> names;
        boost::system::error_code error;
        for (boost::filesystem::directory_iterator it(Factory(category), error), end; !error && it != end;
             it.increment(error))
        {
            names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    CTempFolder m_data;
    CTempFolder m_common;
    boost::filesystem::path m_previousData;
    boost::filesystem::path m_previousCommon;
};

// A data server that answers from a table of addresses and records what it
// was asked; an address not in the table cannot be reached.
class CFakeDataServer
{
public:
    static CHttpFetch::Result Answer(long status, const std::string& body)
    {
        CHttpFetch::Result result;
        result.outcome = CHttpFetch::Outcome::Done;
        result.status = status;
        result.body = body;
        return result;
    }
    static CHttpFetch::Result Failure(CHttpFetch::Outcome outcome, const std::string& error)
    {
        CHttpFetch::Result result;
        result.outcome = outcome;
        result.error = error;
        return result;
    }

    CHttpFetch::Result operator()(const CHttpFetch::Request& request)
    {
        requests.push_back(request);
        if (onRequest)
        {
            onRequest(request);
        }
        const auto found = answers.find(request.url);
        return found != answers.end() ? found->second
                                      : Failure(CHttpFetch::Outcome::TransferFailed, "Could not connect");
    }
    CHttpFetch::Fetcher Fetcher()
    {
        return [this](const CHttpFetch::Request& request) { return (*this)(request); };
    }
    std::vector<std::string> Urls() const
    {
        std::vector<std::string> urls;
        for (const CHttpFetch::Request& request : requests)
        {
            urls.push_back(request.url);
        }
        return urls;
    }

    std::map<std::string, CHttpFetch::Result> answers;
    std::vector<CHttpFetch::Request> requests;
    std::function<void(const CHttpFetch::Request&)> onRequest;
};

// Collects what the engine sends to the interface.
class CCollectingReceiver : public CEngineReceiver
{
public:
    void Dispatch(const CMacroList& list) override { received.push_back(list); }
    std::vector<CMacroList> received;
};

// Names a data server in the settings, as the settings file would.
inline void NameDataServer(COptions* options, const std::string& url)
{
    TiXmlElement element("options");
    TiXmlElement* key = new TiXmlElement("url_sync_server");
    key->LinkEndChild(new TiXmlText(url));
    element.LinkEndChild(key);
    options->ParseXml(&element);
}

// A status file listing the given files of each category label.
inline std::string
StatusText(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>& groups)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<status>\n";
    for (const auto& group : groups)
    {
        text += "  <category label=\"" + group.first + "\">\n";
        for (const auto& file : group.second)
        {
            text += "    <file label=\"" + file.first + "\" revision=\"" + std::to_string(file.second) +
                    "\" />\n";
        }
        text += "  </category>\n";
    }
    return text + "</status>\n";
}

// A library file of the kind the categories hold.
inline std::string ShowFile(int revision, const std::string& body = "<colours />")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<show application=\"Tavrik\" "
           "version=\"1.3.96\" revision=\"" +
           std::to_string(revision) + "\">" + body + "</show>\n";
}
