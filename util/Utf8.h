#pragma once

#include <string>

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// The bytes as valid UTF-8: every well-formed UTF-8 sequence is kept, every
// other byte is taken as Latin-1 and converted. Valid text comes back
// unchanged, so converting twice changes nothing.
std::string ToValidUtf8(const std::string& bytes);

// Cutting text on character boundaries. Widgets shorten and wrap texts by
// bytes; a cut inside a multi-byte character leaves a broken sequence that
// the font renderer reads past. These move every cut to a boundary; on
// ASCII text they cut exactly where a byte cut would.

// The nearest character boundary at or before the offset (a byte that is
// not a continuation byte, or the end of the text).
size_t Utf8BoundaryBefore(const std::string& text, size_t offset);
// The nearest character boundary at or after the offset.
size_t Utf8BoundaryAfter(const std::string& text, size_t offset);
// At most that many bytes, cut at a boundary.
std::string Utf8Truncate(const std::string& text, size_t maxBytes);
// Removes the last character (all of its bytes); nothing for an empty text.
void Utf8PopBack(std::string& text);
// One step of middle shortening: the five bytes from length / 2 - 2 are
// replaced by "...", the cut widened to whole characters. Texts of 6 bytes
// or fewer stay unchanged. Each step shortens the text by at least 2 bytes.
void Utf8ShortenMiddleStep(std::string& text);
