/*
 * Holds one GIF image as a width × height array of palette indices and converts it to and from the
 * file format and pictures. Read parses the image descriptor, the optional local palette and the
 * LZW data sub-blocks. DecodeImageData turns that data into indices, and ReorderInterlaced puts
 * interlaced rows into display order. Write does the reverse through EncodeImageData, never
 * interlaced. Colours resolve through the local palette when there is one and otherwise through
 * the owning file's global palette; Render draws nothing without an owning file.
 */
#include "util/GifFrame.h"

#include "util/GifBytes.h"
#include "util/GifFile.h"

#include <algorithm>
#include <unordered_map>

namespace
{
const uint32_t kDictionarySize = 4096;
const uint32_t kMaxCodeWidth = 12;

uint32_t ClampSide(uint32_t side)
{
    // A side of 0 becomes 1, so the pixel array is never empty; a side above kMaxSide becomes
    // kMaxSide - 1.
    if (side == 0)
    {
        return 1;
    }
    return side > CGifFrame::kMaxSide ? CGifFrame::kMaxSide - 1 : side;
}

uint32_t ClampPosition(uint32_t position)
{
    return position > CGifFrame::kMaxSide ? CGifFrame::kMaxSide - 1 : position;
}

// Codes least-significant bit first from a byte buffer.
class CCodeReader
{
public:
    CCodeReader(const std::vector<uint8_t>& data) : m_data(data) {}

    // False when fewer bits than one code remain.
    bool Read(uint32_t width, uint32_t& code)
    {
        if (m_position + width > static_cast<uint64_t>(m_data.size()) * 8)
        {
            return false;
        }
        code = 0;
        for (uint32_t bit = 0; bit < width; ++bit, ++m_position)
        {
            // Bit m_position % 8 of byte m_position / 8 becomes bit number bit of the code; for
            // example, byte 0x05 read with width 3 gives code 5.
            code |= static_cast<uint32_t>((m_data[m_position / 8] >> (m_position % 8)) & 1u) << bit;
        }
        return true;
    }

private:
    const std::vector<uint8_t>& m_data;
    uint64_t m_position = 0;
};

// The GIF variant of LZW: a clear code resets the dictionary and the code
// width, an end code ends the data, and the width grows up to 12 bits as the
// dictionary fills. Decodes into at most out.size() bytes. A code the
// dictionary cannot know yet (above the next free code, or anything but a
// literal right after a clear) ends the data: what was decoded stays.
void DecodeImageData(const std::vector<uint8_t>& data, uint32_t minCodeSize, std::vector<uint8_t>& out)
{
    // For minCodeSize 2, the literals are 0..3, clear is 4, end is 5 and the first new entry is 6.
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    // Each entry is the string of its prefix code followed by its suffix byte. The first and
    // length arrays cache its first byte and its length, so a string can be written back to front
    // and its first byte found without walking the chain.
    uint16_t prefix[kDictionarySize];
    uint8_t suffix[kDictionarySize];
    uint8_t first[kDictionarySize];
    uint16_t length[kDictionarySize];
    // Only the literal entries are set up here; every later entry is filled when it is added,
    // before any code can name it.
    for (uint32_t code = 0; code < clear; ++code)
    {
        prefix[code] = 0;
        suffix[code] = static_cast<uint8_t>(code);
        first[code] = static_cast<uint8_t>(code);
        length[code] = 1;
    }
    uint32_t width = minCodeSize + 1;
    uint32_t next = clear + 2;
    bool afterClear = true;
    uint32_t previous = 0;
    size_t written = 0;
    CCodeReader reader(data);
    uint32_t code = 0;
    // Spells the string of a code at the write position; bytes beyond the
    // picture are dropped.
    auto emit = [&](uint32_t c)
    {
        const size_t count = length[c];
        // Walks from the last byte to the first through the prefixes, so each byte lands in its
        // place without a temporary buffer; written still advances by the full length, even past
        // the end.
        for (size_t i = count; i-- > 0;)
        {
            if (written + i < out.size())
            {
                out[written + i] = suffix[c];
            }
            c = prefix[c];
        }
        written += count;
    };
    // Stops when the picture is full or the data runs out, with no end code needed; pixels not
    // reached keep their previous indices.
    while (written < out.size() && reader.Read(width, code))
    {
        if (code == clear)
        {
            // Entries added so far stay in the arrays but become unreachable, since next starts
            // over.
            width = minCodeSize + 1;
            next = clear + 2;
            afterClear = true;
            continue;
        }
        if (code == end)
        {
            return;
        }
        if (afterClear)
        {
            if (code > clear)
            {
                return;
            }
            emit(code);
            previous = code;
            afterClear = false;
            continue;
        }
        // Codes up to next are known. Next itself means the previous string plus its own first
        // byte, and it is accepted only while there is room to add it.
        if (code > next || (code == next && next >= kDictionarySize))
        {
            return;
        }
        const uint8_t firstByte = code < next ? first[code] : first[previous];
        if (code < next)
        {
            emit(code);
        }
        else
        {
            // For example, when previous spells ab, a code equal to next spells aba.
            emit(previous);
            if (written < out.size())
            {
                out[written] = firstByte;
            }
            ++written;
        }
        // Once 4096 entries exist, no more are added and the width stays at 12 bits until a clear
        // code.
        if (next < kDictionarySize)
        {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = firstByte;
            first[next] = first[previous];
            length[next] = static_cast<uint16_t>(length[previous] + 1);
            ++next;
            // With minCodeSize 2, the width goes from 3 to 4 bits when entry 7 is added and next
            // reaches 8.
            if (next == (1u << width) && width < kMaxCodeWidth)
            {
                ++width;
            }
        }
        previous = code;
    }
}

// Codes least-significant bit first into a byte buffer.
class CCodeWriter
{
public:
    void Write(uint32_t code, uint32_t width)
    {
        // New bits gather above those still pending and whole bytes leave from the low end, so at
        // most 7 bits wait between calls.
        m_bits |= static_cast<uint64_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8)
        {
            bytes.push_back(static_cast<uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void Flush()
    {
        if (m_count > 0)
        {
            bytes.push_back(static_cast<uint8_t>(m_bits & 0xFF));
        }
        m_bits = 0;
        m_count = 0;
    }

    std::vector<uint8_t> bytes;

private:
    uint64_t m_bits = 0;
    uint32_t m_count = 0;
};

// The GIF variant of LZW over the pixels, starting with a clear code and
// clearing again whenever the dictionary is full.
std::vector<uint8_t> EncodeImageData(const std::vector<uint8_t>& pixels, uint32_t minCodeSize)
{
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    const uint8_t highest = static_cast<uint8_t>(clear - 1);
    uint32_t width = minCodeSize + 1;
    uint32_t next = clear + 2;
    // (code << 8 | pixel) to the code of that string.
    std::unordered_map<uint32_t, uint32_t> dictionary;
    CCodeWriter writer;
    writer.Write(clear, width);
    if (pixels.empty())
    {
        writer.Write(end, width);
        writer.Flush();
        return writer.bytes;
    }
    // An index beyond the palette would collide with the control codes: it
    // is written as the last colour.
    auto literal = [highest](uint8_t pixel) { return std::min(pixel, highest); };
    uint32_t current = literal(pixels[0]);
    for (size_t i = 1; i < pixels.size(); ++i)
    {
        const uint8_t pixel = literal(pixels[i]);
        // Extends the current string while the dictionary holds it. When it does not, the current
        // code is written and the extended string becomes a new entry.
        const auto found = dictionary.find((current << 8) | pixel);
        if (found != dictionary.end())
        {
            current = found->second;
            continue;
        }
        writer.Write(current, width);
        dictionary.emplace((current << 8) | pixel, next);
        ++next;
        current = pixel;
        if (next == kDictionarySize)
        {
            // On a full dictionary, a clear code written at the 12-bit width tells the decoder to
            // start over at minCodeSize + 1 bits.
            writer.Write(clear, width);
            dictionary.clear();
            width = minCodeSize + 1;
            next = clear + 2;
        }
        else if (next > (1u << width))
        {
            // The width grows one entry later than in DecodeImageData, because the decoder adds
            // each entry one code after the encoder does. For minCodeSize 2, adding entry 8 makes
            // next 9 and the width 4.
            ++width;
        }
    }
    writer.Write(current, width);
    writer.Write(end, width);
    writer.Flush();
    return writer.bytes;
}
} // namespace

CGifFrame::CGifFrame(CGifFile* file) : m_file(file)
{
    const uint32_t width = file ? file->GetCanvasWidth() : 1;
    const uint32_t height = file ? file->GetCanvasHeight() : 1;
    m_width = ClampSide(width);
    m_height = ClampSide(height);
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0);
}

void CGifFrame::SetWidth(uint32_t width)
{
    width = ClampSide(width);
    if (width != m_width)
    {
        m_width = width;
        // A new size discards the pixels rather than resampling them: every index becomes 0.
        m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0);
    }
}

void CGifFrame::SetHeight(uint32_t height)
{
    height = ClampSide(height);
    if (height != m_height)
    {
        m_height = height;
        m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0);
    }
}

void CGifFrame::SetLeft(uint32_t left)
{
    m_left = ClampPosition(left);
}

void CGifFrame::SetTop(uint32_t top)
{
    m_top = ClampPosition(top);
}

uint32_t CGifFrame::GetColourBits() const
{
    // Without a local palette the file's colour bits govern, so m_colourBits only matters once a
    // local palette exists.
    if (!HasLocalPalette() && m_file)
    {
        return m_file->GetColourBits();
    }
    return m_colourBits;
}

void CGifFrame::SetColourBits(uint32_t bits)
{
    if (bits >= 1 && bits <= 8)
    {
        m_colourBits = bits;
    }
}

void CGifFrame::SetTransparentIndex(uint32_t index)
{
    const uint32_t count = 1u << GetColourBits();
    // With 3 colour bits, index 10 becomes 7, the last of 8 colours.
    m_transparentIndex = index >= count ? count - 1 : index;
}

uint8_t CGifFrame::GetIndex(uint32_t pixel) const
{
    return pixel < m_pixels.size() ? m_pixels[pixel] : 0;
}

void CGifFrame::SetIndex(uint32_t pixel, uint8_t index)
{
    if (pixel < m_pixels.size())
    {
        m_pixels[pixel] = index;
    }
}

const std::vector<uint8_t>& CGifFrame::GetPalette() const
{
    // A frame with neither palette refers to this empty vector, so every colour is the default and
    // every nearest index is 0.
    static const std::vector<uint8_t> none;
    if (HasLocalPalette())
    {
        return m_palette;
    }
    return m_file ? m_file->GetPalette() : none;
}

CRgba CGifFrame::GetColour(uint32_t index) const
{
    const std::vector<uint8_t>& palette = GetPalette();
    // An index whose triple reaches past the end of the palette gets CRgba's default colour.
    if (static_cast<size_t>(index) * 3 + 2 >= palette.size())
    {
        return CRgba();
    }
    return CRgba(palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255);
}

CRgba CGifFrame::GetPixelColour(uint32_t x, uint32_t y) const
{
    if (x >= m_width || y >= m_height)
    {
        return CRgba();
    }
    return GetColour(m_pixels[static_cast<size_t>(y) * m_width + x]);
}

uint8_t CGifFrame::FindNearestIndex(const CRgba& colour) const
{
    const std::vector<uint8_t>& palette = GetPalette();
    const uint32_t count = static_cast<uint32_t>(palette.size() / 3);
    // Only entries closer than 500 by CRgba::Distance can win. An equal distance keeps the earlier
    // index, and when no entry is close enough the result is 0.
    float best = 500.0f;
    uint8_t index = 0;
    for (uint32_t i = 0; i < count && i < 256; ++i)
    {
        const float distance = colour.Distance(GetColour(i));
        if (distance < best)
        {
            best = distance;
            index = static_cast<uint8_t>(i);
        }
    }
    return index;
}

void CGifFrame::SetPixelColour(uint32_t x, uint32_t y, const CRgba& colour)
{
    if (x < m_width && y < m_height)
    {
        m_pixels[static_cast<size_t>(y) * m_width + x] = FindNearestIndex(colour);
    }
}

void CGifFrame::Render(CKelmarImage& image, bool useTransparency, const CRgba& background) const
{
    if (!m_file)
    {
        return;
    }
    // The image takes the frame's own size; the frame's left and top offsets are not applied.
    image.Resize(m_width, m_height, true);
    const bool transparent = useTransparency && m_transparent;
    const CRgba transparentColour = GetTransparentColour();
    // The palette's colours once, not once per pixel.
    CRgba colours[256];
    for (uint32_t i = 0; i < 256; ++i)
    {
        colours[i] = GetColour(i);
    }
    for (uint32_t y = 0; y < m_height; ++y)
    {
        for (uint32_t x = 0; x < m_width; ++x)
        {
            const CRgba colour = colours[m_pixels[static_cast<size_t>(y) * m_width + x]];
            // Transparency compares colours, not indices, so any index whose colour equals the
            // transparent one is also drawn as the background.
            image.SetPixel(x, y, transparent && colour == transparentColour ? background : colour);
        }
    }
}

void CGifFrame::FromImage(const CKelmarImage& image, bool keepSize)
{
    if (!keepSize)
    {
        SetWidth(image.GetWidth());
        SetHeight(image.GetHeight());
    }
    // Pictures repeat colours: each one is looked up once.
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (uint32_t y = 0; y < m_height; ++y)
    {
        for (uint32_t x = 0; x < m_width; ++x)
        {
            const uint32_t pixel = image.GetPixel(x, y);
            auto found = nearest.find(pixel);
            if (found == nearest.end())
            {
                found = nearest.emplace(pixel, FindNearestIndex(CRgba(pixel))).first;
            }
            m_pixels[static_cast<size_t>(y) * m_width + x] = found->second;
        }
    }
}

void CGifFrame::CopyFrom(const CGifFrame& other)
{
    if (&other == this)
    {
        return;
    }
    // The copy goes through a rendered picture, so indices are remapped to the nearest colours in
    // this frame's palette. Equal colours at different indices end up at the earliest one, and a
    // different palette changes the indices.
    CKelmarImage picture;
    other.Render(picture, false, CRgba());
    FromImage(picture, false);
    m_delay = other.m_delay;
    m_left = other.m_left;
    m_top = other.m_top;
    m_colourBits = other.m_colourBits;
    m_transparentIndex = other.m_transparentIndex;
    m_transparent = other.m_transparent;
    m_interlaced = other.m_interlaced;
}

int CGifFrame::GetIndexInFile() const
{
    return m_file ? m_file->IndexOfFrame(this) : -1;
}

bool CGifFrame::Read(std::istream& in, const CGifControl* control)
{
    std::vector<uint8_t> descriptor;
    if (!GifReadBytes(in, 9, descriptor))
    {
        return false;
    }
    // The descriptor holds left, top, width and height as little-endian words, then the packed
    // flags: 0x80 for a local palette, 0x40 for interlacing, and the palette size in the low three
    // bits.
    SetLeft(descriptor[0] | (descriptor[1] << 8));
    SetTop(descriptor[2] | (descriptor[3] << 8));
    SetWidth(descriptor[4] | (descriptor[5] << 8));
    SetHeight(descriptor[6] | (descriptor[7] << 8));
    const uint8_t packed = descriptor[8];
    // Set even without a local palette, in which case GetColourBits reports the file's bits
    // instead.
    m_colourBits = (packed & 7u) + 1;
    m_interlaced = (packed & 0x40) != 0;
    m_palette.clear();
    if (control)
    {
        // For example, 250 hundredths give a delay of 2.5 seconds. Without a control extension,
        // the delay, transparency and disposal keep their earlier values.
        m_delay = static_cast<float>(control->hundredths) / 100.0f;
        m_transparent = (control->packed & 1) != 0;
        const uint32_t disposal = (control->packed >> 2) & 7u;
        // Disposal values 0, 1 and 3 are kept; every other value becomes 2.
        m_disposal = disposal <= 1 || disposal == 3 ? disposal : 2;
    }
    if (packed & 0x80)
    {
        if (!GifReadBytes(in, (size_t{1} << m_colourBits) * 3, m_palette))
        {
            m_palette.clear();
            return false;
        }
    }
    // After the palette, which decides how many indices there are.
    if (control)
    {
        SetTransparentIndex(control->transparentIndex);
    }
    uint8_t minCodeSize = 0;
    if (!GifReadByte(in, minCodeSize))
    {
        return false;
    }
    // 2..8: every index of a palette of up to 256 colours, and room for the
    // clear and end codes in a 4096-entry dictionary.
    if (minCodeSize < 2 || minCodeSize > 8)
    {
        return false;
    }
    std::vector<uint8_t> data;
    bool whole = true;
    for (;;)
    {
        uint8_t length = 0;
        if (!GifReadByte(in, length))
        {
            whole = false;
            break;
        }
        if (length == 0)
        {
            break;
        }
        // Data beyond kMaxData is skipped rather than stored, so the stream still ends up past the
        // terminator.
        if (data.size() + length <= kMaxData)
        {
            if (!GifReadBytes(in, length, data))
            {
                whole = false;
                break;
            }
        }
        else if (!GifSkipBytes(in, length))
        {
            whole = false;
            break;
        }
    }
    // Decoded even when the sub-blocks broke off, so a truncated image keeps what it holds; the
    // return value still reports the break.
    DecodeImageData(data, minCodeSize, m_pixels);
    if (m_interlaced)
    {
        ReorderInterlaced();
    }
    return whole;
}

void CGifFrame::ReorderInterlaced()
{
    if (m_height <= 1)
    {
        return;
    }
    // Stored rows come in four passes: every 8th row from 0, every 8th from
    // 4, every 4th from 2, every 2nd from 1.
    static const uint32_t kPasses[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    // For height 5, the stored rows 0..4 go to rows 0, 4, 2, 1 and 3.
    std::vector<uint8_t> ordered(m_pixels.size(), 0);
    uint32_t stored = 0;
    for (const auto& pass : kPasses)
    {
        for (uint32_t row = pass[0]; row < m_height; row += pass[1], ++stored)
        {
            std::copy_n(m_pixels.begin() + static_cast<size_t>(stored) * m_width, m_width,
                        ordered.begin() + static_cast<size_t>(row) * m_width);
        }
    }
    m_pixels.swap(ordered);
}

void CGifFrame::Write(std::ostream& out)
{
    // Rows are always written in display order, so the flag is reset to match what is written.
    m_interlaced = false;
    const uint32_t disposal = m_disposal <= 3 ? m_disposal : 2;
    // Hundredths, truncated; the tiny margin keeps a delay that was read as
    // n / 100 at n (0.29 is 28.999998 hundredths as a float), so reading and
    // writing a file again never shortens its frames.
    const double hundredths = static_cast<double>(m_delay) * 100.0 * (1.0 + 1e-6);
    const uint32_t delay = hundredths > 0.0 ? static_cast<uint32_t>(std::min(hundredths, 65535.0)) : 0;
    const uint8_t control[] = {0x21, 0xF9, 0x04,
                               static_cast<uint8_t>((disposal << 2) | (m_transparent ? 1 : 0))};
    GifWriteBytes(out, control, sizeof(control));
    GifWriteWord(out, delay);
    // The index is written even when transparency is off; the flag bit in the packed byte decides
    // whether it counts.
    GifWriteByte(out, m_transparentIndex);
    GifWriteByte(out, 0);

    GifWriteByte(out, 0x2C);
    GifWriteWord(out, m_left);
    GifWriteWord(out, m_top);
    GifWriteWord(out, m_width);
    GifWriteWord(out, m_height);
    GifWriteByte(out, HasLocalPalette() ? 0x80 | (m_colourBits - 1) : 0);
    if (HasLocalPalette())
    {
        GifWriteBytes(out, m_palette.data(), m_palette.size());
    }
    // At least 2, so 1-bit colour still gets literals 0..3 and clear code 4.
    const uint32_t minCodeSize = std::max<uint32_t>(2, GetColourBits());
    GifWriteByte(out, minCodeSize);
    const std::vector<uint8_t> data = EncodeImageData(m_pixels, minCodeSize);
    GifWriteSubBlocks(out, data.data(), data.size());
}
