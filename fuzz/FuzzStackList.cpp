// Stack lists arrive in show files, which operators copy between machines
// and edit by hand. Whatever the stacklists section holds, reading it must
// not crash, and the lists it gives must read back exactly as they were
// written.

#include "engine/cues/CueListManager.h"
#include "engine/cues/StackListManager.h"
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

// The "stacklists" element at the root or one level down (a show file's
// show / stacklists).
const TiXmlElement* FindSection(const TiXmlElement* root)
{
    if (!root)
    {
        return nullptr;
    }
    if (root->ValueStr() == "stacklists")
    {
        return root;
    }
    return root->FirstChildElement("stacklists");
}

// Cue lists for the items to find, so both resolved and unresolved items
// are written; the stack lists go before the cue lists they borrow.
struct CShow
{
    CShow() : cueLists(nullptr), stackLists(nullptr, &cueLists)
    {
        for (const char* label : {"Intro", "Verse", "Chorus", "__global_fog__"})
        {
            cueLists.AddCueList(label, -1, true);
        }
    }
    ~CShow() { stackLists.Shutdown(); }

    CCueListManager cueLists;
    CStackListManager stackLists;
};

std::string Write(CStackListManager& stackLists)
{
    TiXmlDocument document;
    TiXmlElement section("stacklists");
    stackLists.WriteXml(&section);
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
        // As the program reads its show files: white space in texts is kept.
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
    const TiXmlElement* section = FindSection(input.RootElement());
    if (!section)
    {
        return 0;
    }
    std::string written;
    {
        CShow first;
        first.stackLists.ReadXml(section);
        written = Write(first.stackLists);
    }

    TiXmlDocument again;
    if (!ParseXmlText(written, again))
    {
        std::fprintf(stderr, "written stack lists do not parse:\n%s\n", written.c_str());
        std::abort();
    }
    std::string rewritten;
    {
        CShow second;
        second.stackLists.ReadXml(FindSection(again.RootElement()));
        rewritten = Write(second.stackLists);
    }
    if (rewritten != written)
    {
        std::fprintf(stderr, "stack lists changed on a round trip:\n%s\n---\n%s\n", written.c_str(),
                     rewritten.c_str());
        std::abort();
    }
    return 0;
}
