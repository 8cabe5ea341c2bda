/*
 * Checks, repairs and cuts UTF-8 text. SequenceLength is the only decoder: IsValidUtf8 walks the
 * bytes with it, and ToValidUtf8 keeps each sequence it accepts and re-encodes each rejected byte
 * as Latin-1. The boundary functions only look for continuation bytes (10xxxxxx) and step over at
 * most three of them, and the truncating and shortening helpers cut at the offsets they return.
 */
#include "util/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace
{
// The length of the well-formed UTF-8 sequence at the position, or 0.
size_t SequenceLength(const std::string& bytes, size_t at)
{
    const size_t size = bytes.size();
    const uint8_t lead = static_cast<uint8_t>(bytes[at]);
    if (lead < 0x80)
    {
        return 1;
    }
    size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    // 0xC0 and 0xC1 are left out because any two-byte sequence they lead is overlong. Leads from
    // 0xF5 up, and continuation bytes used as leads, fall to the last branch and give 0.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
        {
            low = 0xA0; // no overlong forms
        }
        else if (lead == 0xED)
        {
            high = 0x9F; // no surrogates
        }
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
        {
            low = 0x90;
        }
        else if (lead == 0xF4)
        {
            high = 0x8F; // nothing above U+10FFFF
        }
    }
    else
    {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed.
    if (at + length > size)
    {
        return 0;
    }
    for (size_t i = 1; i < length; ++i)
    {
        const uint8_t next = static_cast<uint8_t>(bytes[at + i]);
        // Only the second byte has the narrowed range, so E0 9F 80 is rejected as overlong while
        // E0 A0 80 is accepted.
        const uint8_t from = i == 1 ? low : 0x80;
        const uint8_t to = i == 1 ? high : 0xBF;
        if (next < from || next > to)
        {
            return 0;
        }
    }
    return length;
}
} // namespace

bool IsValidUtf8(const std::string& bytes)
{
    // An empty text is valid.
    for (size_t at = 0; at < bytes.size();)
    {
        const size_t length = SequenceLength(bytes, at);
        if (length == 0)
        {
            return false;
        }
        at += length;
    }
    return true;
}

std::string ToValidUtf8(const std::string& bytes)
{
    if (IsValidUtf8(bytes))
    {
        return bytes;
    }
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    for (size_t at = 0; at < bytes.size();)
    {
        const size_t length = SequenceLength(bytes, at);
        if (length > 0)
        {
            text.append(bytes, at, length);
            at += length;
            continue;
        }
        // A Latin-1 byte from 0x80 up is two bytes of UTF-8.
        const uint8_t latin1 = static_cast<uint8_t>(bytes[at]);
        // Example: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        text += static_cast<char>(0xC0 | (latin1 >> 6));
        text += static_cast<char>(0x80 | (latin1 & 0x3F));
        ++at;
    }
    return text;
}

namespace
{
bool IsContinuation(char byte)
{
    return (static_cast<uint8_t>(byte) & 0xC0) == 0x80;
}
} // namespace

size_t Utf8BoundaryBefore(const std::string& text, size_t offset)
{
    if (offset >= text.size())
    {
        return text.size();
    }
    // A character is at most 4 bytes; a longer run of continuation bytes is
    // no character at all, and any of its bytes will do.
    size_t at = offset;
    for (int step = 0; step < 3 && at > 0 && IsContinuation(text[at]); ++step)
    {
        --at;
    }
    // Still landing on a continuation byte means four or more in a row, or a text that starts with
    // one; the offset then comes back unchanged.
    return IsContinuation(text[at]) ? offset : at;
}

size_t Utf8BoundaryAfter(const std::string& text, size_t offset)
{
    size_t at = offset;
    for (int step = 0; step < 3 && at < text.size() && IsContinuation(text[at]); ++step)
    {
        ++at;
    }
    if (at < text.size() && IsContinuation(text[at]))
    {
        return offset;
    }
    return at > text.size() ? text.size() : at;
}

std::string Utf8Truncate(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
    {
        return text;
    }
    return text.substr(0, Utf8BoundaryBefore(text, maxBytes));
}

void Utf8PopBack(std::string& text)
{
    if (text.empty())
    {
        return;
    }
    // The boundary before the last byte is where the last character starts, so all of its bytes
    // are erased.
    text.erase(Utf8BoundaryBefore(text, text.size() - 1));
}

void Utf8ShortenMiddleStep(std::string& text)
{
    const size_t length = text.size();
    if (length <= 6)
    {
        return;
    }
    const size_t half = length / 2;
    // Example with 10 ASCII bytes: half is 5 and the cut runs from 3 to 8, so bytes 0-2, "..." and
    // bytes 8-9 leave 8 bytes.
    const size_t start = Utf8BoundaryBefore(text, half - 2);
    const size_t end = Utf8BoundaryAfter(text, half + 3);
    text = text.substr(0, start) + "..." + text.substr(end);
}
