#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

// Numbers in the attributes of show-file elements. A hand-edited or damaged
// file must neither throw nor smuggle a number that is not finite into a
// running show: an unreadable attribute keeps the value it would replace and
// leaves a log line, under the given source, naming the attribute and the
// element. Each reader is true with the value set when the attribute is
// there and readable.

// A finite decimal number ("1", "-0.5", "2.5e-1"); "nan" and "inf" are no
// numbers here.
bool ReadXmlFloat(const TiXmlElement* element, const char* name, float& value, const char* source);
// A decimal integer within 32 bits, with an optional sign.
bool ReadXmlInt(const TiXmlElement* element, const char* name, int32_t& value, const char* source);
// A decimal integer from 0 to 4294967295.
bool ReadXmlUnsigned(const TiXmlElement* element, const char* name, uint32_t& value, const char* source);

// The file's form of a number: "%f", six decimals.
std::string FormatXmlFloat(float value);
