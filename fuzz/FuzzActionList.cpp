// Action lists arrive from MIDI map files, which operators copy between
// machines and edit by hand. Whatever such a file holds, reading it must not
// crash, and the lists it gives must read back exactly as they were written.

#include "engine/actions/ActionListManager.h"
#include "util/Log.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
class CQuietSink : public CLogSink
{
public:
    void Log(const std::string&, const std::string&, TLogLevel) override {}
};

CActionListManager* NewManager()
{
    return new CActionListManager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
}

// The "actionlist" elements at the root, below it, or one level further
// down (a map file's show / midimaps / midimap).
void ReadLists(CActionListManager& lists, const TiXmlElement* element, int depth)
{
    if (!element || depth > 3)
    {
        return;
    }
    if (element->ValueStr() == "actionlist")
    {
        lists.ReadXml(element);
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        ReadLists(lists, child, depth + 1);
    }
}

std::string WriteLists(CActionListManager& lists)
{
    TiXmlDocument document;
    TiXmlElement map("midimap");
    lists.WriteXml(&map);
    document.InsertEndChild(map);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietSink sink;
    static const bool prepared = []()
    {
        // As the program reads its files: white space in texts is kept.
        TiXmlBase::SetCondenseWhiteSpace(false);
        SetLogSink(&sink);
        return true;
    }();
    (void)prepared;

    TiXmlDocument input;
    if (!ParseXmlText(std::string(reinterpret_cast<const char*>(data), size), input))
    {
        return 0;
    }
    CActionListManager* first = NewManager();
    ReadLists(*first, input.RootElement(), 0);
    const std::string written = WriteLists(*first);
    delete first;

    TiXmlDocument again;
    if (!ParseXmlText(written, again))
    {
        std::fprintf(stderr, "written action lists do not parse:\n%s\n", written.c_str());
        std::abort();
    }
    CActionListManager* second = NewManager();
    ReadLists(*second, again.RootElement(), 0);
    const std::string rewritten = WriteLists(*second);
    delete second;
    if (rewritten != written)
    {
        std::fprintf(stderr, "action lists changed on a round trip:\n%s\n---\n%s\n", written.c_str(),
                     rewritten.c_str());
        std::abort();
    }
    return 0;
}
