/*
 * Turns byte sequences into fixed-width LZW codes and back, with one dictionary that both
 * directions grow in the same order. Encode walks the input with FindExtended and AddExtended and
 * collects the codes. Only when every code fits the width does it hand them to PutCode, which
 * packs them least-significant bit first and records in m_pendingBits how much of the last output
 * byte is used. Decode reads the codes back bit by bit, spells each string with AppendString and
 * adds the same entries the encoder added, one code behind. The dictionary and the pending bits
 * last between calls.
 */
#include "util/LzwCodec.h"

#include <algorithm>

CLzwCodec::CLzwCodec()
{
    // The 256 single-byte strings take codes 0..255, so a byte is its own code (Encode sets
    // current = byte). They get no m_extensions key, because a search always starts from an
    // existing code.
    m_entries.reserve(256);
    for (uint32_t byte = 0; byte < 256; ++byte)
    {
        m_entries.push_back(Entry{kNoPrefix, 1, static_cast<uint8_t>(byte), static_cast<uint8_t>(byte)});
    }
}

uint32_t CLzwCodec::FindExtended(uint32_t code, uint8_t byte) const
{
    // The code is below 65,536, so shifting it 8 bits and adding the byte gives a distinct key
    // within 24 bits.
    const auto found = m_extensions.find((code << 8) | byte);
    return found == m_extensions.end() ? kNoPrefix : found->second;
}

void CLzwCodec::AddExtended(uint32_t code, uint8_t byte)
{
    const Entry& prefix = m_entries[code];
    const uint32_t added = static_cast<uint32_t>(m_entries.size());
    // The new code is the next index. Length and first byte come from the prefix entry, so
    // AppendString can size its output and Decode can take a first byte without walking the chain.
    m_entries.push_back(Entry{code, prefix.length + 1, byte, prefix.first});
    // The first of equal strings is the one a search finds.
    m_extensions.emplace((code << 8) | byte, added);
}

void CLzwCodec::PutCode(uint32_t code, std::vector<uint8_t>& output, uint32_t width)
{
    // Example at width 9: code 0x141 writes 0x41 and 0x01 and leaves 1 bit pending. The next code
    // 0x062 takes 0x01 back, giving bits 0xC5 with count 10, and writes 0xC5 and 0x00 with 2 bits
    // pending. This assumes output's last byte is the one this codec left partly filled.
    uint64_t bits = code;
    uint32_t count = width;
    if (m_pendingBits > 0 && !output.empty())
    {
        // The last byte is only partly used: take it back and fill it.
        bits = (bits << m_pendingBits) | (output.back() & ((1u << m_pendingBits) - 1));
        count += m_pendingBits;
        output.pop_back();
    }
    while (count >= 8)
    {
        output.push_back(static_cast<uint8_t>(bits & 0xFF));
        bits >>= 8;
        count -= 8;
    }
    if (count > 0)
    {
        output.push_back(static_cast<uint8_t>(bits & 0xFF));
    }
    m_pendingBits = count;
}

void CLzwCodec::AppendString(uint32_t code, std::vector<uint8_t>& output) const
{
    // The length is stored, so the output is resized once. The prefix chain yields the string last
    // byte first, so it is written from the end backwards: for "ABC" the walk writes C, then B,
    // then A.
    const size_t end = output.size() + m_entries[code].length;
    output.resize(end);
    size_t at = end;
    for (uint32_t c = code; c != kNoPrefix; c = m_entries[c].prefix)
    {
        output[--at] = m_entries[c].byte;
    }
}

bool CLzwCodec::Encode(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, uint32_t width)
{
    if (width < 1 || width > kMaxWidth)
    {
        return false;
    }
    if (input.empty())
    {
        return true;
    }
    // Codes are gathered first: an input that needs a code the width cannot
    // hold is refused before anything is written, and the dictionary is
    // put back as it was.
    const size_t countBefore = m_entries.size();
    // A code must be below 2^width. Below width 8 even single bytes can fail: at width 7 the byte
    // 0x80 is code 128, which is not below 128.
    const uint64_t limit = uint64_t{1} << width;
    std::vector<uint32_t> codes;
    bool fits = true;
    // Greedy longest match, e.g. "ABAB" at width 9. AB is unknown, so 65 is emitted and 256 = AB
    // added. BA is unknown, so 66 is emitted and 257 = BA added. AB is then found as 256 and the
    // input ends, giving codes 65, 66, 256.
    uint32_t current = input[0];
    for (size_t i = 1; i < input.size() && fits; ++i)
    {
        const uint8_t byte = input[i];
        const uint32_t extended = FindExtended(current, byte);
        if (extended != kNoPrefix)
        {
            current = extended;
            continue;
        }
        codes.push_back(current);
        // A dictionary of 65,536 entries cannot take the new one, so such an input is refused at
        // any width.
        if (m_entries.size() >= kMaxCodes)
        {
            fits = false;
            break;
        }
        AddExtended(current, byte);
        current = byte;
    }
    codes.push_back(current);
    for (uint32_t code : codes)
    {
        fits = fits && code < limit;
    }
    if (!fits)
    {
        // Undoes the newest entries first. A key is erased only when it points at the entry being
        // removed, so keys from earlier calls stay.
        for (size_t i = m_entries.size(); i > countBefore; --i)
        {
            const Entry& entry = m_entries[i - 1];
            const auto found = m_extensions.find((entry.prefix << 8) | entry.byte);
            if (found != m_extensions.end() && found->second == i - 1)
            {
                m_extensions.erase(found);
            }
        }
        m_entries.resize(countBefore);
        return false;
    }
    // Nothing is written until every code has passed, so a refused input leaves output and
    // m_pendingBits as they were.
    for (uint32_t code : codes)
    {
        PutCode(code, output, width);
    }
    return true;
}

bool CLzwCodec::Decode(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, uint32_t width,
                       size_t maxBytes)
{
    if (width < 1 || width > kMaxWidth)
    {
        return false;
    }
    const uint64_t totalBits = static_cast<uint64_t>(input.size()) * 8;
    // At width w only codes below 2^w can be read; the count is capped at 65,536.
    const uint32_t reachable =
        width >= 32 ? kMaxCodes : static_cast<uint32_t>(std::min<uint64_t>(kMaxCodes, uint64_t{1} << width));
    const size_t start = output.size();
    uint64_t position = 0;
    uint32_t previous = kNoPrefix;
    // Reads while a whole code remains; a shorter tail of bits is ignored.
    while (position + width <= totalBits)
    {
        uint32_t code = 0;
        for (uint32_t bit = 0; bit < width; ++bit, ++position)
        {
            // Bit `bit` of the code is bit position % 8 of byte position / 8, matching PutCode's
            // least-significant-first packing.
            code |= static_cast<uint32_t>((input[position / 8] >> (position % 8)) & 1u) << bit;
        }
        const uint32_t known = static_cast<uint32_t>(m_entries.size());
        // Only the code being defined right now may be unknown; the very
        // first code defines nothing.
        if (code > known || (code == known && previous == kNoPrefix))
        {
            return false;
        }
        // code == known is a code the encoder used right after defining it; its string is previous
        // plus previous's first byte. For "AAA" the codes are 65 and 256. Reading 256 while known
        // is 256 gives "A" + 'A' = "AA", so the total is "AAA".
        const uint32_t length = code < known ? m_entries[code].length : m_entries[previous].length + 1;
        // Counts only bytes appended by this call and is checked before writing, so a refusal
        // keeps the strings already decoded.
        if (output.size() - start + length > maxBytes)
        {
            return false;
        }
        const size_t written = output.size();
        if (code < known)
        {
            AppendString(code, output);
        }
        else
        {
            AppendString(previous, output);
            output.push_back(m_entries[previous].first);
        }
        // Codes beyond the width can never be read, so the dictionary stops
        // growing there.
        if (previous != kNoPrefix && known < reachable)
        {
            // Recreates the entry the encoder made when it emitted previous: previous's string
            // plus the first byte just written. In the code == known case this is exactly the
            // string just output, at index known.
            AddExtended(previous, output[written]);
        }
        previous = code;
    }
    return true;
}
