#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

// Numbers of stack lists and their items in the show file. A hand-edited or
// damaged file must not throw or smuggle a number that is not finite into a
// running list: an unreadable attribute keeps the value it would replace and
// leaves a log line naming the element.

// A finite decimal number ("1", "-0.5", "2.5e-1"); "nan" and "inf" are no
// numbers here. True with the value set when the attribute is there and
// readable.
bool ReadStackFloat(const TiXmlElement* element, const char* name, float& value);

// A decimal integer within 32 bits, with an optional sign.
bool ReadStackInt(const TiXmlElement* element, const char* name, int32_t& value);

// The file's form of a number: "%f", six decimals.
std::string FormatStackFloat(float value);
