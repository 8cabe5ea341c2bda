#include "util/XmlFile.h"

#include "util/Utf8.h"

#include <tinyxml.h>

#include <fstream>
#include <sstream>

namespace
{
// Zero bytes after the text: the parser may look a few bytes ahead of a
// multi-byte lead byte before it sees the end.
const size_t kTrailingZeros = 8;

void SetError(std::string* error, const std::string& text)
{
    if (error)
    {
        *error = text;
    }
}
} // namespace

bool ParseXmlText(const std::string& bytes, TiXmlDocument& document, std::string* error)
{
    document.Clear();
    std::string buffer = ToValidUtf8(bytes);
    buffer.append(kTrailingZeros, '\0');
    document.Parse(buffer.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error())
    {
        std::ostringstream reason;
        reason << document.ErrorDesc() << " (line " << document.ErrorRow() << ", column " << document.ErrorCol()
               << ")";
        SetError(error, reason.str());
        document.Clear();
        return false;
    }
    if (!document.RootElement())
    {
        SetError(error, "no root element");
        document.Clear();
        return false;
    }
    return true;
}

bool ReadXmlFile(const boost::filesystem::path& path, TiXmlDocument& document, std::string* error)
{
    document.Clear();
    std::ifstream in(path.string(), std::ios::binary);
    if (!in)
    {
        SetError(error, "cannot open the file");
        return false;
    }
    std::string bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0)
    {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (bytes.size() > kMaxXmlFileBytes)
        {
            SetError(error, "the file is too large");
            return false;
        }
    }
    if (in.bad())
    {
        SetError(error, "cannot read the file");
        return false;
    }
    if (!ParseXmlText(bytes, document, error))
    {
        return false;
    }
    document.SetValue(path.string());
    return true;
}
