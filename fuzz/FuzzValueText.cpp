// The typed value's text and XML forms, for every kind. The first byte picks
// the kind, the rest is the text typed or read from a file (valid UTF-8 up
// to the first zero byte, as every text in memory is). Whatever the text,
// the value written reads back: its storage text parses, prints the same
// again, and gives the same value, exactly for the kinds whose storage text
// holds all of the value and after one rounding for the others; the
// "argument" element written to a file reads back as the same value.

#include "ValueChecks.h"

#include "engine/core/Value.h"
#include "util/Utf8.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// The kinds whose storage text rounds: four decimals (Float, Percentage,
// Coordinate), hundredths of a second (Time), whole seconds (Date and Time,
// Weekday and Time), the high byte of each colour channel and no alpha
// (Colour). Their values are compared after the first write and read, when
// the rounding has happened.
bool RoundsInStorage(TValueType kind)
{
    switch (kind)
    {
    case vtFloat:
    case vtPercentage:
    case vtCoordinate:
    case vtTime:
    case vtDateAndTime:
    case vtWeekdayAndTime:
    case vtColour:
        return true;
    default:
        return false;
    }
}

// Writes the value as the "argument" element of a document, prints it as a
// file would hold it, and reads it back into a value of another kind.
CValue WriteAndRead(const CValue& value, std::string& file)
{
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("arguments");
    value.WriteXml(&root);
    document.InsertEndChild(root);
    file = PrintDocument(document);

    TiXmlDocument read;
    std::string error;
    FUZZ_CHECK(ParseXmlText(file, read, &error),
               "written XML does not parse: " + error + "\n" + Quoted(file));
    const TiXmlElement* element = read.RootElement()->FirstChildElement("argument");
    FUZZ_CHECK(element != nullptr, "no argument element in " + Quoted(file));
    CValue back(value.GetType() == vtString ? vtUnsigned : vtString);
    FUZZ_CHECK(back.ReadXml(element), "argument element does not read back: " + Quoted(file));
    FUZZ_CHECK(back.GetType() == value.GetType(), "kind changed: " + Quoted(file));
    return back;
}

void CheckXmlRoundTrip(const CValue& value)
{
    if (value.GetType() == vtUnknown)
    {
        // Unknown names no kind to read: its element changes nothing.
        TiXmlElement root("arguments");
        value.WriteXml(&root);
        CValue other(vtString);
        const CValue before = other;
        FUZZ_CHECK(!other.ReadXml(root.FirstChildElement("argument")) && other == before,
                   "an Unknown element changed a value");
        return;
    }
    std::string file;
    const CValue once = WriteAndRead(value, file);
    // The XML reader drops a text that is nothing but white space, so such a
    // text reads back empty.
    const std::string stored = value.GetStorageText();
    if (!stored.empty() && stored.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
    {
        FUZZ_CHECK(once.GetStorageText().empty(), "a blank text read back as " + Describe(once));
    }
    // The effect parameters of a Shape go into the file by algorithm name
    // and with four decimals: a coarser form than its text, so the value is
    // compared from its first reading on.
    else if (value.GetType() != vtShape)
    {
        FUZZ_CHECK(Same(once, value), "XML round trip changed " + Describe(value) + " into " +
                                          Describe(once) + "\nfile: " + Quoted(file));
    }
    // From the first reading on, saving and loading changes nothing.
    std::string fileAgain;
    const CValue twice = WriteAndRead(once, fileAgain);
    FUZZ_CHECK(Same(twice, once),
               "second XML round trip changed " + Describe(once) + " into " + Describe(twice));
    std::string fileThird;
    WriteAndRead(twice, fileThird);
    FUZZ_CHECK(fileThird == fileAgain, "XML not stable: " + Quoted(fileAgain) + " then " + Quoted(fileThird));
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
    if (size < 1)
    {
        return 0;
    }
    const TValueType kind = static_cast<TValueType>(data[0] % (vtUnknown + 1));
    // Texts come from files and keyboards: no zero bytes, valid UTF-8.
    std::string text = ToValidUtf8(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    text = text.substr(0, text.find('\0'));

    CValue first(kind);
    const CValue fresh(kind);
    if (!first.FromText(text))
    {
        FUZZ_CHECK(Same(first, fresh) && first.GetType() == kind,
                   "a refused text changed the value: " + Quoted(text) + " gave " + Describe(first));
    }
    first.GetDisplayText();

    const std::string stored = first.GetStorageText();
    CValue second(kind);
    FUZZ_CHECK(second.FromText(stored), "storage text does not read back: " + Describe(first));
    const std::string storedAgain = second.GetStorageText();
    FUZZ_CHECK(storedAgain == stored, "storage text not stable for input " + Quoted(text) + ": " +
                                          Quoted(stored) + " then " + Quoted(storedAgain));
    if (!RoundsInStorage(kind))
    {
        FUZZ_CHECK(Same(second, first), "text round trip changed the value of input " + Quoted(text) + ": " +
                                            Describe(first) + " became " + Describe(second));
    }
    CValue third(kind);
    FUZZ_CHECK(third.FromText(storedAgain), "storage text does not read back: " + Describe(second));
    FUZZ_CHECK(Same(third, second), "second text round trip changed " + Describe(second));

    CheckXmlRoundTrip(RoundsInStorage(kind) ? second : first);
    return 0;
}
