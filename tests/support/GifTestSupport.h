#pragma once

// Builds GIF byte streams by hand, block by block, for the tests of the
// reader: what a foreign or broken writer could produce.

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> GifBytes;

// Codes packed least-significant bit first, with the code width a decoder
// follows: min + 1 bits after a clear, one more each time the next free
// code reaches the next power of two, at most 12.
class CGifCodeStream
{
public:
    explicit CGifCodeStream(uint32_t minCodeSize) : m_min(minCodeSize) { Reset(); }

    void Clear()
    {
        Put(1u << m_min);
        Reset();
    }
    // A data code; every code but the first after a clear defines an entry.
    void Code(uint32_t code)
    {
        Put(code);
        if (m_first)
        {
            m_first = false;
            return;
        }
        if (m_next < 4096)
        {
            ++m_next;
            if (m_next == (1u << m_width) && m_width < 12)
            {
                ++m_width;
            }
        }
    }
    void End() { Put((1u << m_min) + 1); }
    // Any value at the current width, changing nothing else.
    void Raw(uint32_t code) { Put(code); }

    uint32_t Width() const { return m_width; }
    uint32_t Next() const { return m_next; }
    GifBytes Bytes() const
    {
        GifBytes bytes = m_bytes;
        if (m_count > 0)
        {
            bytes.push_back(static_cast<uint8_t>(m_bits));
        }
        return bytes;
    }

private:
    void Reset()
    {
        m_width = m_min + 1;
        m_next = (1u << m_min) + 2;
        m_first = true;
    }
    void Put(uint32_t code)
    {
        m_bits |= static_cast<uint64_t>(code) << m_count;
        m_count += m_width;
        while (m_count >= 8)
        {
            m_bytes.push_back(static_cast<uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    uint32_t m_min;
    uint32_t m_width = 0;
    uint32_t m_next = 0;
    bool m_first = true;
    uint64_t m_bits = 0;
    uint32_t m_count = 0;
    GifBytes m_bytes;
};

inline void GifAppend(GifBytes& file, const GifBytes& bytes)
{
    file.insert(file.end(), bytes.begin(), bytes.end());
}

inline void GifAppendWord(GifBytes& file, uint32_t word)
{
    file.push_back(static_cast<uint8_t>(word & 0xFF));
    file.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
}

// Header and logical screen descriptor; a global table of 2^bits entries
// when palette is not empty (entry i is palette[3i..3i+2]).
inline GifBytes GifHeader(uint32_t width, uint32_t height, uint32_t bits, const GifBytes& palette,
                          const std::string& version = "89a")
{
    const std::string signature = "GIF" + version;
    GifBytes file(signature.begin(), signature.end());
    GifAppendWord(file, width);
    GifAppendWord(file, height);
    file.push_back(static_cast<uint8_t>((palette.empty() ? 0 : 0x80) | (bits - 1)));
    file.push_back(0);
    file.push_back(0);
    GifAppend(file, palette);
    return file;
}

// A palette of 2^bits entries, entry i = (i * 16 + 1, i * 8 + 2, 255 - i).
inline GifBytes GifPalette(uint32_t bits)
{
    GifBytes palette;
    for (uint32_t i = 0; i < (1u << bits); ++i)
    {
        palette.push_back(static_cast<uint8_t>(i * 16 + 1));
        palette.push_back(static_cast<uint8_t>(i * 8 + 2));
        palette.push_back(static_cast<uint8_t>(255 - i));
    }
    return palette;
}

inline void GifAppendControl(GifBytes& file, uint8_t packed, uint32_t hundredths, uint8_t transparentIndex)
{
    GifAppend(file, GifBytes{0x21, 0xF9, 0x04, packed});
    GifAppendWord(file, hundredths);
    file.push_back(transparentIndex);
    file.push_back(0);
}

// Data cut into sub-blocks of at most 255 bytes, then the terminator.
inline void GifAppendSubBlocks(GifBytes& file, const GifBytes& data)
{
    for (size_t at = 0; at < data.size(); at += 255)
    {
        const size_t length = data.size() - at < 255 ? data.size() - at : 255;
        file.push_back(static_cast<uint8_t>(length));
        file.insert(file.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    data.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    file.push_back(0);
}

// An image: descriptor (packed as given), local table, minimum code size and
// the data in sub-blocks.
inline void GifAppendImage(GifBytes& file, uint32_t width, uint32_t height, uint8_t packed,
                           const GifBytes& localPalette, uint8_t minCodeSize, const GifBytes& data)
{
    file.push_back(0x2C);
    GifAppendWord(file, 0);
    GifAppendWord(file, 0);
    GifAppendWord(file, width);
    GifAppendWord(file, height);
    file.push_back(packed);
    GifAppend(file, localPalette);
    file.push_back(minCodeSize);
    GifAppendSubBlocks(file, data);
}

// Literal codes for every index, between a clear and an end code.
inline GifBytes GifLiteralData(uint32_t minCodeSize, const GifBytes& indices)
{
    CGifCodeStream codes(minCodeSize);
    codes.Clear();
    for (uint8_t index : indices)
    {
        codes.Code(index);
    }
    codes.End();
    return codes.Bytes();
}
