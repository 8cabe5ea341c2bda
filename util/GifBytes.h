#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

// Byte helpers of the GIF codec. Every read says whether the bytes were
// there: the end of the file ends a load wherever it falls.

inline bool GifReadByte(std::istream& in, uint8_t& byte)
{
    const int c = in.get();
    if (c == std::char_traits<char>::eof())
    {
        return false;
    }
    byte = static_cast<uint8_t>(c);
    return true;
}

// Exactly count bytes appended to the buffer, or false (with what came).
inline bool GifReadBytes(std::istream& in, size_t count, std::vector<uint8_t>& bytes)
{
    const size_t start = bytes.size();
    bytes.resize(start + count);
    in.read(reinterpret_cast<char*>(bytes.data() + start), static_cast<std::streamsize>(count));
    const size_t got = static_cast<size_t>(in.gcount());
    bytes.resize(start + got);
    return got == count;
}

inline bool GifSkipBytes(std::istream& in, size_t count)
{
    in.ignore(static_cast<std::streamsize>(count));
    return static_cast<size_t>(in.gcount()) == count;
}

// Little-endian, as every number in the format.
inline bool GifReadWord(std::istream& in, uint16_t& word)
{
    uint8_t low = 0;
    uint8_t high = 0;
    if (!GifReadByte(in, low) || !GifReadByte(in, high))
    {
        return false;
    }
    word = static_cast<uint16_t>(low | (high << 8));
    return true;
}

inline void GifWriteByte(std::ostream& out, uint32_t byte)
{
    out.put(static_cast<char>(byte & 0xFF));
}

inline void GifWriteWord(std::ostream& out, uint32_t word)
{
    GifWriteByte(out, word);
    GifWriteByte(out, word >> 8);
}

inline void GifWriteBytes(std::ostream& out, const uint8_t* bytes, size_t count)
{
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

// Sub-blocks of at most 255 bytes and the terminating 0.
inline void GifWriteSubBlocks(std::ostream& out, const uint8_t* bytes, size_t count)
{
    for (size_t at = 0; at < count; at += 255)
    {
        const size_t length = count - at < 255 ? count - at : 255;
        GifWriteByte(out, static_cast<uint32_t>(length));
        GifWriteBytes(out, bytes + at, length);
    }
    GifWriteByte(out, 0);
}

// Skips sub-blocks up to and including the terminating 0; false at the end
// of the file.
inline bool GifSkipSubBlocks(std::istream& in)
{
    for (;;)
    {
        uint8_t length = 0;
        if (!GifReadByte(in, length))
        {
            return false;
        }
        if (length == 0)
        {
            return true;
        }
        if (!GifSkipBytes(in, length))
        {
            return false;
        }
    }
}
