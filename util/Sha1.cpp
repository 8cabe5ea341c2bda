/*
 * Computes a SHA-1 digest over bytes fed in through any number of Input calls. Input gathers bytes
 * into the 64-byte m_block and counts the message length in bits across m_lengthLow and
 * m_lengthHigh. Each full block goes through ProcessBlock, which folds it into the five m_hash
 * words. Result pads the tail once and then reads m_hash; any later non-empty Input marks the
 * object corrupted, so the digest cannot silently change.
 */
#include "util/Sha1.h"

namespace
{
// Holds for bits 1 to 31; the callers use 1, 5 and 30.
uint32_t RotateLeft(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}
} // namespace

SHA1::SHA1() : m_hash{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}, m_block{} {}

void SHA1::Input(const uint8_t* bytes, size_t length)
{
    // An empty input returns before the state check, so it never marks the object corrupted, even
    // after Result.
    if (length == 0)
    {
        return;
    }
    if (m_computed || m_corrupted)
    {
        m_corrupted = true;
        return;
    }
    for (size_t i = 0; i < length && !m_corrupted; ++i)
    {
        m_block[m_blockIndex++] = bytes[i];
        // The length is kept in bits, 8 per byte. A wrap of the low half carries into the high
        // half, and a wrap of the high half means 2^64 bits, which sets m_corrupted and stops the
        // loop.
        m_lengthLow += 8;
        if (m_lengthLow == 0)
        {
            ++m_lengthHigh;
            if (m_lengthHigh == 0)
            {
                m_corrupted = true;
            }
        }
        if (m_blockIndex == 64)
        {
            ProcessBlock();
        }
    }
}

bool SHA1::Result(uint32_t words[5])
{
    if (m_corrupted)
    {
        return false;
    }
    // m_computed keeps Pad from running twice, which would hash a second padding block into the
    // result.
    if (!m_computed)
    {
        Pad();
        m_computed = true;
    }
    for (int i = 0; i < 5; ++i)
    {
        words[i] = m_hash[i];
    }
    return true;
}

void SHA1::ProcessBlock()
{
    static const uint32_t constants[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
    {
        w[t] = (static_cast<uint32_t>(m_block[t * 4]) << 24) |
               (static_cast<uint32_t>(m_block[t * 4 + 1]) << 16) |
               (static_cast<uint32_t>(m_block[t * 4 + 2]) << 8) | static_cast<uint32_t>(m_block[t * 4 + 3]);
    }
    for (int t = 16; t < 80; ++t)
    {
        w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
    uint32_t a = m_hash[0];
    uint32_t b = m_hash[1];
    uint32_t c = m_hash[2];
    uint32_t d = m_hash[3];
    uint32_t e = m_hash[4];
    for (int t = 0; t < 80; ++t)
    {
        uint32_t f = 0;
        if (t < 20)
        {
            f = (b & c) | (~b & d);
        }
        else if (t < 40 || t >= 60)
        {
            f = b ^ c ^ d;
        }
        else
        {
            f = (b & c) | (b & d) | (c & d);
        }
        const uint32_t temp = RotateLeft(a, 5) + f + e + w[t] + constants[t / 20];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = temp;
    }
    m_hash[0] += a;
    m_hash[1] += b;
    m_hash[2] += c;
    m_hash[3] += d;
    m_hash[4] += e;
    // Emptying the block here lets Input and Pad refill it from the start.
    m_blockIndex = 0;
}

void SHA1::Pad()
{
    // One 0x80 byte, zeros up to 56 bytes of the last block (a further block
    // when fewer than 9 bytes remain), then the bit length big-endian.
    m_block[m_blockIndex++] = 0x80;
    if (m_blockIndex > 56)
    {
        while (m_blockIndex < 64)
        {
            m_block[m_blockIndex++] = 0;
        }
        ProcessBlock();
    }
    while (m_blockIndex < 56)
    {
        m_block[m_blockIndex++] = 0;
    }
    // The high half goes first, each half big-endian, filling bytes 56 to 63.
    const uint32_t halves[2] = {m_lengthHigh, m_lengthLow};
    for (int h = 0; h < 2; ++h)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            m_block[m_blockIndex++] = static_cast<uint8_t>(halves[h] >> shift);
        }
    }
    ProcessBlock();
}
