// The data server's status file is read from outside the program: whatever
// it holds, reading it must end, keep only plain file names of known
// libraries, and never descend deeper than the nesting measure allowed.

#include "engine/library/SyncClient.h"
#include "util/Log.h"
#include "util/XmlFile.h"
#include "util/XmlNesting.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
class CQuietSink : public CLogSink
{
public:
    void Log(const std::string&, const std::string&, TLogLevel) override {}
};

void Require(bool condition)
{
    if (!condition)
    {
        std::abort();
    }
}

size_t DocumentDepth(const TiXmlDocument& document)
{
    size_t deepest = 0;
    std::vector<std::pair<const TiXmlElement*, size_t>> pending;
    for (const TiXmlElement* top = document.FirstChildElement(); top; top = top->NextSiblingElement())
    {
        pending.push_back({top, 1});
    }
    while (!pending.empty())
    {
        const std::pair<const TiXmlElement*, size_t> node = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, node.second);
        for (const TiXmlElement* child = node.first->FirstChildElement(); child;
             child = child->NextSiblingElement())
        {
            pending.push_back({child, node.second + 1});
        }
    }
    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietSink sink;
    static CLogSink* const previous = SetLogSink(&sink);
    (void)previous;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t limit = CSyncClient::kMaxXmlDepth;

    // The measure never says less than the reader descends.
    const size_t depth = MeasureXmlNesting(text, limit);
    Require(depth <= limit + 1);
    if (depth <= limit)
    {
        TiXmlDocument document;
        if (ParseXmlText(text, document))
        {
            Require(DocumentDepth(document) <= depth);
        }
    }

    // Only plain names of known libraries are kept, each as the server
    // listed it and untouched by any action.
    CSyncClient client(nullptr, nullptr);
    const SyncState state = client.Parse(text);
    Require(state == ssFailed || state == ssChecked);
    const std::vector<CSyncChange>& entries = client.GetServerList();
    if (state == ssFailed || depth > limit)
    {
        Require(entries.empty());
    }
    for (const CSyncChange& entry : entries)
    {
        Require(CSyncClient::IsAcceptableFileName(entry.GetName()));
        Require(entry.GetName().find('/') == std::string::npos);
        Require(entry.GetCategory() < catUnknown);
        Require(entry.GetAction() == saNothing);
        Require(entry.GetCheck());
    }

    // Reading is repeatable.
    CSyncClient again(nullptr, nullptr);
    Require(again.Parse(text) == state);
    Require(again.GetServerList().size() == entries.size());

    // Against an empty local list every entry is new, up to the cap.
    client.Compare();
    Require(client.GetCountChange() == std::min(entries.size(), CSyncClient::kMaxChanges));
    for (unsigned int i = 0; i < client.GetCountChange(); ++i)
    {
        Require(client.GetChange(i)->GetAction() == saAdd);
        Require(client.IndexOfChange(client.GetChange(i)) == static_cast<int>(i));
    }
    return 0;
}
