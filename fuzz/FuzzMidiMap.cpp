// MIDI maps are files that operators copy between machines, download and
// edit by hand. Whatever a map file holds, loading it and applying its maps
// must not crash; every element below "midimaps" is one map with the label
// the element bears; and the action lists a map gives read back exactly as
// they are written.

#include "engine/actions/ActionListManager.h"
#include "engine/actions/MidiManager.h"
#include "engine/actions/MidiMap.h"
#include "util/Log.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <boost/filesystem.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CQuietSink : public CLogSink
{
public:
    void Log(const std::string&, const std::string&, TLogLevel) override {}
};

void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

CActionListManager* NewLists()
{
    return new CActionListManager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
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

// The labels of the maps the loader must find, read from the same parse:
// every element child of every "midimaps" of the first "show".
std::vector<std::string> ExpectedLabels(const TiXmlDocument& document)
{
    std::vector<std::string> labels;
    const TiXmlElement* show = document.FirstChildElement("show");
    for (const TiXmlElement* maps = show ? show->FirstChildElement("midimaps") : nullptr; maps;
         maps = maps->NextSiblingElement("midimaps"))
    {
        for (const TiXmlElement* map = maps->FirstChildElement(); map; map = map->NextSiblingElement())
        {
            const char* label = map->Attribute("label");
            labels.push_back(label ? label : "");
        }
    }
    return labels;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietSink sink;
    static const boost::filesystem::path file = []()
    {
        // As the program reads its files: white space in texts is kept.
        TiXmlBase::SetCondenseWhiteSpace(false);
        SetLogSink(&sink);
        return boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("tavrik-fuzz-midimap-%%%%-%%%%.xml");
    }();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file.string(), std::ios::binary | std::ios::trunc) << bytes;
    TiXmlDocument parsed;
    const bool parses = ParseXmlText(bytes, parsed);

    std::unique_ptr<CMidiManager> manager(
        new CMidiManager(nullptr, nullptr, file.parent_path(), boost::filesystem::path()));
    manager->LoadFile(file, true);
    const std::vector<std::string> labels = parses ? ExpectedLabels(parsed) : std::vector<std::string>();
    if (manager->GetCountMap() != labels.size())
    {
        Fail("wrong number of maps", std::to_string(manager->GetCountMap()) + " for " +
                                         std::to_string(labels.size()) + " map elements");
    }
    for (uint32_t i = 0; i < manager->GetCountMap(); ++i)
    {
        const CMidiMap* map = manager->GetMap(static_cast<int>(i));
        if (map->GetName() != "[USER]" + labels[i])
        {
            Fail("map name differs from its label", map->GetName() + " / " + labels[i]);
        }

        std::unique_ptr<CActionListManager> lists(NewLists());
        if (!map->Apply(*lists))
        {
            Fail("a map that loaded does not apply", map->GetName());
        }
        const std::string written = WriteLists(*lists);
        TiXmlDocument again;
        if (!ParseXmlText(written, again))
        {
            Fail("written action lists do not parse:", written);
        }
        std::unique_ptr<CActionListManager> reread(NewLists());
        for (const TiXmlElement* list =
                 again.RootElement() ? again.RootElement()->FirstChildElement("actionlist") : nullptr;
             list; list = list->NextSiblingElement("actionlist"))
        {
            reread->ReadXml(list);
        }
        if (WriteLists(*reread) != written)
        {
            Fail("the lists of a map changed on a round trip:", written);
        }
    }
    return 0;
}
