// Cue lists arrive in show files, which operators copy between machines,
// restore from the History folder and edit by hand. Whatever a cuelists
// section holds, reading it must not crash, and the lists it gives must read
// back exactly as they were written.

#include "engine/cues/CueListManager.h"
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

// The "cuelists" sections at the root or one level down (a show file's
// show / cuelists).
void ReadSections(CCueListManager& lists, const TiXmlElement* element, int depth)
{
    if (!element || depth > 1)
    {
        return;
    }
    if (element->ValueStr() == "cuelists")
    {
        lists.ReadXml(element);
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        ReadSections(lists, child, depth + 1);
    }
}

std::string WriteSection(CCueListManager& lists)
{
    TiXmlDocument document;
    TiXmlElement section("cuelists");
    lists.WriteXml(&section);
    document.InsertEndChild(section);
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
    std::string written;
    {
        CCueListManager first(nullptr);
        ReadSections(first, input.RootElement(), 0);
        written = WriteSection(first);
    }

    TiXmlDocument again;
    if (!ParseXmlText(written, again))
    {
        std::fprintf(stderr, "written cue lists do not parse:\n%s\n", written.c_str());
        std::abort();
    }
    std::string rewritten;
    {
        CCueListManager second(nullptr);
        ReadSections(second, again.RootElement(), 0);
        rewritten = WriteSection(second);
    }
    if (rewritten != written)
    {
        std::fprintf(stderr, "cue lists changed on a round trip:\n%s\n---\n%s\n", written.c_str(),
                     rewritten.c_str());
        std::abort();
    }
    return 0;
}
