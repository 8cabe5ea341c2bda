#pragma once

#include <cstddef>
#include <cstdint>

// SHA-1 as FIPS 180-1 defines it.
class SHA1
{
public:
    SHA1();
    virtual ~SHA1() = default;

    void Input(const uint8_t* bytes, size_t length);
    // False, writing nothing, when the input was refused (input after the
    // result was taken, or a message of 2^64 bits or more).
    bool Result(uint32_t words[5]);

private:
    void ProcessBlock();
    void Pad();

    uint32_t m_hash[5];
    uint32_t m_lengthLow = 0;
    uint32_t m_lengthHigh = 0;
    uint8_t m_block[64];
    int m_blockIndex = 0;
    bool m_computed = false;
    bool m_corrupted = false;
};
