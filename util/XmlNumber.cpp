/*
 * Reads numeric attributes through one template. When text is present but negative for an unsigned
 * type, not fully convertible, or not finite, the template logs it and leaves the caller's value
 * untouched. Floats are written in fixed "%f" form.
 */
#include "util/XmlNumber.h"

#include "util/Log.h"

#include <tinyxml.h>

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <cstdio>
#include <type_traits>

namespace
{
void LogUnreadable(const TiXmlElement* element, const char* name, const char* text, const char* source)
{
    LogMessage(source, std::string("Unreadable number \"") + text + "\" in attribute " + name + " of a " +
                           element->ValueStr() + " element; the value is kept");
}

template <typename T>
bool ReadNumber(const TiXmlElement* element, const char* name, T& value, const char* source)
{
    // A null element counts as a missing attribute: the result is false and nothing is logged.
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
    {
        return false;
    }
    // The number is converted into a local, so the caller's value changes only on success.
    T read{};
    // The converter takes "-7" for an unsigned number as its wrapped value.
    if (std::is_unsigned<T>::value && std::string(text).find('-') != std::string::npos)
    {
        LogUnreadable(element, name, text, source);
        return false;
    }
    try
    {
        // lexical_cast throws when any text is left over, such as in "1x", or when the number does
        // not fit in T.
        read = boost::lexical_cast<T>(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        LogUnreadable(element, name, text, source);
        return false;
    }
    // The cast can accept "nan" or "inf" as floats, so only finite results are taken.
    if constexpr (std::is_floating_point<T>::value)
    {
        if (!std::isfinite(read))
        {
            LogUnreadable(element, name, text, source);
            return false;
        }
    }
    value = read;
    return true;
}
} // namespace

bool ReadXmlFloat(const TiXmlElement* element, const char* name, float& value, const char* source)
{
    return ReadNumber(element, name, value, source);
}

bool ReadXmlInt(const TiXmlElement* element, const char* name, int32_t& value, const char* source)
{
    return ReadNumber(element, name, value, source);
}

bool ReadXmlUnsigned(const TiXmlElement* element, const char* name, uint32_t& value, const char* source)
{
    return ReadNumber(element, name, value, source);
}

std::string FormatXmlFloat(float value)
{
    // Room for the widest float in "%f": 39 digits, sign, point and six decimals.
    char buffer[64];
    // For example, 0.5f is written as "0.500000".
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    return buffer;
}
