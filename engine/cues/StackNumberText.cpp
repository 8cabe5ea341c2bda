#include "engine/cues/StackNumberText.h"

#include "util/Log.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>

namespace
{
const char* const kSource = "StackList";

void LogUnreadable(const TiXmlElement* element, const char* name, const char* text)
{
    LogMessage(kSource, std::string("Unreadable number \"") + text + "\" in attribute " + name +
                            " of element " + element->ValueStr() + "; the value is kept");
}
} // namespace

bool ReadStackFloat(const TiXmlElement* element, const char* name, float& value)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
    {
        return false;
    }
    float read = 0.0f;
    try
    {
        read = boost::lexical_cast<float>(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        LogUnreadable(element, name, text);
        return false;
    }
    if (!std::isfinite(read))
    {
        LogUnreadable(element, name, text);
        return false;
    }
    value = read;
    return true;
}

bool ReadStackInt(const TiXmlElement* element, const char* name, int32_t& value)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
    {
        return false;
    }
    try
    {
        value = boost::lexical_cast<int32_t>(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        LogUnreadable(element, name, text);
        return false;
    }
    return true;
}

std::string FormatStackFloat(float value)
{
    // Room for the widest float in "%f": 39 digits, sign, point and six decimals.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    return buffer;
}
