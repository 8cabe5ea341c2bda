#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A small LZW compressor for byte sequences with codes of one fixed width,
// packed least-significant bit first. The dictionary starts with the 256
// single bytes, only grows, and has no clear or end code: one codec encodes
// or decodes one stream.
class CLzwCodec
{
public:
    // Codes are 16-bit dictionary indices.
    static constexpr uint32_t kMaxCodes = 65536;
    static constexpr uint32_t kMaxWidth = 16;
    // Each code can stand for a string one byte longer than the last, so a
    // small input can ask for gigabytes; decoding stops here unless the
    // caller allows more.
    static constexpr size_t kMaxDecodedBytes = 64u * 1024u * 1024u;

    CLzwCodec();

    // Appends the codes of the whole input to the output. False, changing
    // nothing, for a width outside 1..16 or an input that needs a code the
    // width cannot hold (at most 65,536 codes at width 16).
    bool Encode(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, uint32_t width);
    // Appends the decoded bytes to the output. Decoding ends when fewer bits
    // than one code remain (the spare bits of the last byte are no code). A
    // code the dictionary cannot know yet, or more than maxBytes of output,
    // ends it early with false, keeping what was decoded before.
    bool Decode(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, uint32_t width,
                size_t maxBytes = kMaxDecodedBytes);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_entries.size()); }

private:
    // Every string is an earlier string plus one byte, so an entry keeps that
    // code and byte, and the string is spelled by walking back.
    struct Entry
    {
        uint32_t prefix;
        uint32_t length;
        uint8_t byte;
        uint8_t first;
    };
    static constexpr uint32_t kNoPrefix = 0xFFFFFFFFu;

    // The code of string(code) + byte, or kNoPrefix.
    uint32_t FindExtended(uint32_t code, uint8_t byte) const;
    void AddExtended(uint32_t code, uint8_t byte);
    void PutCode(uint32_t code, std::vector<uint8_t>& output, uint32_t width);
    void AppendString(uint32_t code, std::vector<uint8_t>& output) const;

    std::vector<Entry> m_entries;
    // (code << 8 | byte) to the code of that extension: the encoder's
    // question "is current + byte known?" in one look-up.
    std::unordered_map<uint32_t, uint32_t> m_extensions;
    // Bits already used in the last output byte.
    uint32_t m_pendingBits = 0;
};
