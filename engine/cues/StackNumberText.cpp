/*
 * Binds the stack-list number readers and the formatter to the shared XML number helpers, passing
 * the source name that their log lines carry.
 */
#include "engine/cues/StackNumberText.h"

#include "util/XmlNumber.h"

namespace
{
const char* const kSource = "StackList";
} // namespace

bool ReadStackFloat(const TiXmlElement* element, const char* name, float& value)
{
    return ReadXmlFloat(element, name, value, kSource);
}

bool ReadStackInt(const TiXmlElement* element, const char* name, int32_t& value)
{
    return ReadXmlInt(element, name, value, kSource);
}

std::string FormatStackFloat(float value)
{
    return FormatXmlFloat(value);
}
