#pragma once

#include <string>

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// The bytes as valid UTF-8: every well-formed UTF-8 sequence is kept, every
// other byte is taken as Latin-1 and converted. Valid text comes back
// unchanged, so converting twice changes nothing.
std::string ToValidUtf8(const std::string& bytes);
