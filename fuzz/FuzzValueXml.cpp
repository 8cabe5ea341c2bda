// The typed value's "argument" element as a show file or a MIDI map holds
// it, from any bytes. Reading never harms the value: an element that does
// not read leaves it exactly as it was. An element that reads is written
// again and reads back as the same value, and writing that gives the same
// file text.

#include "ValueChecks.h"

#include "engine/core/Value.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
std::string Write(const CValue& value)
{
    TiXmlDocument document;
    TiXmlElement root("arguments");
    value.WriteXml(&root);
    document.InsertEndChild(root);
    return PrintDocument(document);
}

CValue ReadBack(const std::string& file)
{
    TiXmlDocument document;
    std::string error;
    FUZZ_CHECK(ParseXmlText(file, document, &error),
               "written XML does not parse: " + error + "\n" + Quoted(file));
    const TiXmlElement* element = document.RootElement()->FirstChildElement("argument");
    FUZZ_CHECK(element != nullptr, "no argument element in " + Quoted(file));
    CValue value;
    FUZZ_CHECK(value.ReadXml(element), "written argument does not read back: " + Quoted(file));
    return value;
}

void CheckElement(const TiXmlElement* element)
{
    // A value that already holds something of every member, so a partial
    // change would show.
    CValue value(std::string("before"));
    const CValue before = value;
    if (!value.ReadXml(element))
    {
        FUZZ_CHECK(value.GetType() == before.GetType() && Same(value, before),
                   "a refused element changed the value into " + Describe(value));
        return;
    }
    // The first write rounds what the text held more finely than the file
    // keeps; from then on nothing changes.
    const std::string first = Write(value);
    const CValue once = ReadBack(first);
    const std::string second = Write(once);
    const CValue twice = ReadBack(second);
    FUZZ_CHECK(second == Write(twice), "written file not stable: " + Quoted(second));
    FUZZ_CHECK(Same(once, twice), "round trip changed " + Describe(once) + " into " + Describe(twice));
}
} // namespace

// The running program reads every file with white space kept (the file
// manager switches condensing off as the engine starts).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TiXmlBase::SetCondenseWhiteSpace(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!ParseXmlText(std::string(reinterpret_cast<const char*>(data), size), document))
    {
        return 0;
    }
    // Every element of the document as an argument, the root included, as a
    // reader would meet them in a broken file.
    int checked = 0;
    const TiXmlNode* node = document.RootElement();
    while (node && checked < 64)
    {
        if (const TiXmlElement* element = node->ToElement())
        {
            CheckElement(element);
            ++checked;
        }
        if (node->FirstChild())
        {
            node = node->FirstChild();
            continue;
        }
        while (node && !node->NextSibling())
        {
            node = node->Parent();
        }
        node = node ? node->NextSibling() : nullptr;
    }
    return 0;
}
