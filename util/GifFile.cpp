/*
 * Reads and writes the GIF container around the frames. Read checks the header and takes the
 * canvas and global palette. It then walks the blocks up to the trailer, giving each image to a
 * new CGifFrame and each extension to ReadExtension. A graphic control extension waits in one
 * local CGifControl until the next image takes it, and application blocks set the loop flag and
 * the program's own record. Write emits the header, the palette, both application blocks and the
 * comment, then lets every frame write itself; the file owns its frames through unique_ptr.
 */
#include "util/GifFile.h"

#include "util/ApplicationKind.h"
#include "util/GifBytes.h"
#include "util/GifFrame.h"
#include "util/PaletteSource.h"
#include "util/Version.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace
{
const char kOwnBlockName[] = "KelmarDMX";
const size_t kOwnBlockNameLength = 9;
const char kLoopBlockName[] = "NETSCAPE2.0";
const size_t kLoopBlockNameLength = 11;
const char kCommentStart[] = "Created with TavrikPro ";

uint32_t ClampCanvas(uint32_t side)
{
    return std::min(side, CGifFile::kMaxCanvas);
}
} // namespace

// The canvas size is taken as given here; only the setters and Assign cap it at kMaxCanvas.
CGifFile::CGifFile(const CPaletteSource* colours, uint32_t width, uint32_t height)
    : m_canvasWidth(width), m_canvasHeight(height), m_colours(colours)
{
    // The record's colour field starts opaque black.
    m_record[23] = 0xFF;
    // With the default three colour bits this fills a global palette of 8 entries from the palette
    // source.
    SetHasPalette(true);
}

CGifFile::~CGifFile() = default;

void CGifFile::SetCanvasWidth(uint32_t width)
{
    m_canvasWidth = ClampCanvas(width);
}

void CGifFile::SetCanvasHeight(uint32_t height)
{
    m_canvasHeight = ClampCanvas(height);
}

void CGifFile::SetColourBits(uint32_t bits)
{
    // For example, 0 becomes 1 (2 colours, 6 palette bytes) and 12 becomes 8 (256 colours, 768
    // bytes).
    bits = std::max<uint32_t>(1, std::min<uint32_t>(bits, 8));
    if (bits == m_colourBits)
    {
        return;
    }
    m_colourBits = bits;
    if (HasPalette())
    {
        // Only a file that already has a palette gets one of the new size, and it is zeroed rather
        // than filled from the source.
        m_palette.assign((size_t{1} << m_colourBits) * 3, 0);
    }
}

void CGifFile::SetHasPalette(bool on)
{
    if (!on)
    {
        m_palette.clear();
        return;
    }
    // An existing palette is kept as it is, so turning it on twice does not refill it.
    if (!HasPalette())
    {
        m_palette.assign((size_t{1} << m_colourBits) * 3, 0);
        FillPalette();
    }
}

void CGifFile::FillPalette()
{
    const uint32_t count = static_cast<uint32_t>(m_palette.size() / 3);
    for (uint32_t i = 0; i < count; ++i)
    {
        CRgba colour;
        // Each entry is asked of the source by its index within the palette's colour count;
        // without a source, or when the source declines, the entry takes CRgba's default colour.
        if (!m_colours || !m_colours->GetPaletteColour(count, i, colour))
        {
            colour = CRgba();
        }
        m_palette[i * 3] = colour.GetRed();
        m_palette[i * 3 + 1] = colour.GetGreen();
        m_palette[i * 3 + 2] = colour.GetBlue();
    }
}

CRgba CGifFile::GetPaletteColour(uint32_t index) const
{
    const uint32_t count = 1u << m_colourBits;
    if (index >= count)
    {
        return CRgba();
    }
    if (HasPalette())
    {
        return CRgba(m_palette[index * 3], m_palette[index * 3 + 1], m_palette[index * 3 + 2], 255);
    }
    // Without a global palette the colour comes from the source on every call, as FillPalette
    // would have filled it.
    CRgba colour;
    if (m_colours && m_colours->GetPaletteColour(count, index, colour))
    {
        return colour;
    }
    return CRgba();
}

void CGifFile::SetPaletteColour(uint32_t index, const CRgba& colour)
{
    if (!HasPalette() || index >= (1u << m_colourBits))
    {
        return;
    }
    m_palette[index * 3] = colour.GetRed();
    m_palette[index * 3 + 1] = colour.GetGreen();
    m_palette[index * 3 + 2] = colour.GetBlue();
}

CGifFrame* CGifFile::GetFrame(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_frames.size())
    {
        return nullptr;
    }
    return m_frames[static_cast<size_t>(index)].get();
}

CGifFrame* CGifFile::InsertFrame(int position, int copyOf)
{
    // The new frame takes this file's canvas size as its own, with every pixel at index 0.
    std::unique_ptr<CGifFrame> frame(new CGifFrame(this));
    if (const CGifFrame* original = GetFrame(copyOf))
    {
        frame->CopyFrom(*original);
    }
    CGifFrame* inserted = frame.get();
    // For example, position -3 inserts first, and position 99 in a 4-frame file appends the frame
    // as the fifth.
    const size_t at = position < 0 ? 0 : std::min(static_cast<size_t>(position), m_frames.size());
    m_frames.insert(m_frames.begin() + static_cast<std::ptrdiff_t>(at), std::move(frame));
    return inserted;
}

void CGifFile::RemoveFrame(CGifFrame* frame)
{
    // Destroys the frame, so the pointer must not be used afterwards; a pointer this file does not
    // hold changes nothing.
    m_frames.erase(std::remove_if(m_frames.begin(), m_frames.end(),
                                  [frame](const std::unique_ptr<CGifFrame>& held)
                                  { return held.get() == frame; }),
                   m_frames.end());
}

void CGifFile::ClearFrames()
{
    m_frames.clear();
}

float CGifFile::GetTotalDuration() const
{
    float total = 0.0f;
    for (const auto& frame : m_frames)
    {
        total += frame->GetDelay();
    }
    return total;
}

int CGifFile::IndexOfFrame(const CGifFrame* frame) const
{
    for (size_t i = 0; i < m_frames.size(); ++i)
    {
        if (m_frames[i].get() == frame)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CGifFile::Assign(const CGifFile& other)
{
    if (&other == this)
    {
        return;
    }
    // The palette is copied before the frames because each copied frame maps its colours onto this
    // file's palette.
    m_canvasWidth = ClampCanvas(other.m_canvasWidth);
    m_canvasHeight = ClampCanvas(other.m_canvasHeight);
    m_colourBits = other.m_colourBits;
    m_palette = other.m_palette;
    ClearFrames();
    for (const auto& frame : other.m_frames)
    {
        InsertFrame(static_cast<int>(m_frames.size()), -1)->CopyFrom(*frame);
    }
    m_loop = other.m_loop;
    m_record = other.m_record;
}

void CGifFile::Load(const std::string& path, uint32_t maxFrames)
{
    // Cleared first so that a file which cannot be opened leaves no palette and no frames.
    m_palette.clear();
    ClearFrames();
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return;
    }
    Read(in, maxFrames);
}

void CGifFile::Read(std::istream& in, uint32_t maxFrames)
{
    m_palette.clear();
    ClearFrames();
    std::vector<uint8_t> header;
    // Thirteen bytes: the signature and version, the canvas width and height as little-endian
    // words, the packed flags, the background index and the aspect byte.
    if (!GifReadBytes(in, 13, header) || std::memcmp(header.data(), "GIF", 3) != 0)
    {
        return;
    }
    // The version ("87a", "89a") is not looked at: both read the same.
    m_canvasWidth = header[6] | (header[7] << 8);
    m_canvasHeight = header[8] | (header[9] << 8);
    const uint8_t packed = header[10];
    // The low three bits are the colour bits minus one. For example, packed 0xF7 has the palette
    // flag 0x80 and 8 bits, giving 256 colours and 768 palette bytes.
    m_colourBits = (packed & 7u) + 1;
    // An oversized canvas keeps the size that was read but ends the load before the palette and
    // the frames.
    if (m_canvasWidth > kMaxCanvas || m_canvasHeight > kMaxCanvas)
    {
        return;
    }
    if (packed & 0x80)
    {
        if (!GifReadBytes(in, (size_t{1} << m_colourBits) * 3, m_palette))
        {
            m_palette.clear();
            return;
        }
    }
    CGifControl storage;
    CGifControl* pending = nullptr;
    // Stops at maxFrames without reading any later blocks.
    while (m_frames.size() < maxFrames)
    {
        uint8_t introducer = 0;
        if (!GifReadByte(in, introducer) || introducer == 0x3B)
        {
            return;
        }
        // 0x2C starts an image descriptor; a byte that is neither this, an extension nor the
        // trailer is passed over and the next byte is tried.
        if (introducer == 0x2C)
        {
            CGifFrame* frame = InsertFrame(static_cast<int>(m_frames.size()), -1);
            const bool read = frame->Read(in, pending);
            // A control extension applies only to the next image, so it is dropped whether or not
            // that image read fully.
            pending = nullptr;
            if (!read)
            {
                return;
            }
        }
        else if (introducer == 0x21)
        {
            if (!ReadExtension(in, pending, storage))
            {
                return;
            }
        }
    }
}

bool CGifFile::ReadExtension(std::istream& in, CGifControl*& pending, CGifControl& storage)
{
    uint8_t label = 0;
    if (!GifReadByte(in, label))
    {
        return false;
    }
    if (label == 0xF9)
    {
        // A graphic control extension holds a size byte, the packed flags, the delay in hundredths
        // as a word and the transparent index, then the terminating zero.
        std::vector<uint8_t> block;
        uint8_t terminator = 0;
        if (!GifReadBytes(in, 5, block) || !GifReadByte(in, terminator) || terminator != 0)
        {
            return false;
        }
        // The first control extension before an image is the one that
        // counts.
        if (!pending)
        {
            storage.packed = block[1];
            storage.hundredths = static_cast<uint16_t>(block[2] | (block[3] << 8));
            storage.transparentIndex = block[4];
            pending = &storage;
        }
        return true;
    }
    if (label == 0xFF)
    {
        return ReadApplication(in);
    }
    return GifSkipSubBlocks(in);
}

bool CGifFile::ReadApplication(std::istream& in)
{
    // An application block is a name sub-block followed by data sub-blocks. These flags mark the
    // name just seen, so that only the sub-block right after it is taken as its data.
    bool recordFollows = false;
    bool loopFollows = false;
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
        std::vector<uint8_t> block;
        if (!GifReadBytes(in, length, block))
        {
            return false;
        }
        if (recordFollows)
        {
            // A short record is taken as far as it goes; the rest is zero.
            m_record.fill(0);
            std::copy_n(block.begin(), std::min(block.size(), kRecordSize), m_record.begin());
        }
        else if (loopFollows)
        {
            // The loop flag is the first data byte; a length above 0 guarantees that byte exists.
            m_loop = block[0] != 0;
        }
        recordFollows = false;
        loopFollows = false;
        // Only the first nine bytes are compared, so the two version bytes the writer appends
        // after the name may be anything.
        if (block.size() >= kOwnBlockNameLength &&
            std::memcmp(block.data(), kOwnBlockName, kOwnBlockNameLength) == 0)
        {
            // Set on the name alone, even when no record sub-block follows it.
            m_ownRecord = true;
            recordFollows = true;
        }
        else if (block.size() == kLoopBlockNameLength &&
                 std::memcmp(block.data(), kLoopBlockName, kLoopBlockNameLength) == 0)
        {
            loopFollows = true;
        }
    }
}

bool CGifFile::Save(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        return false;
    }
    Write(out);
    // Closing before testing the stream makes a failed final flush count as a failed save.
    out.close();
    return static_cast<bool>(out);
}

void CGifFile::Write(std::ostream& out)
{
    GifWriteBytes(out, reinterpret_cast<const uint8_t*>("GIF89a"), 6);
    GifWriteWord(out, m_canvasWidth);
    GifWriteWord(out, m_canvasHeight);
    // The packed flags are the palette flag 0x80 and the colour bits minus one; the two zero bytes
    // that follow are the background index and the aspect ratio.
    GifWriteByte(out, (HasPalette() ? 0x80 : 0) | (m_colourBits - 1));
    GifWriteByte(out, 0);
    GifWriteByte(out, 0);
    if (HasPalette())
    {
        GifWriteBytes(out, m_palette.data(), m_palette.size());
    }

    const CVersion version = GetProgramVersion();
    // The extension introducer, the application label and an 11-byte name block: the nine name
    // bytes plus the program's major and minor version.
    GifWriteBytes(out, reinterpret_cast<const uint8_t*>("\x21\xFF\x0B"), 3);
    GifWriteBytes(out, reinterpret_cast<const uint8_t*>(kOwnBlockName), kOwnBlockNameLength);
    GifWriteByte(out, version.GetMajor());
    GifWriteByte(out, version.GetMinor());
    GifWriteByte(out, kRecordSize);
    GifWriteBytes(out, m_record.data(), m_record.size());
    GifWriteByte(out, 0);

    GifWriteBytes(out, reinterpret_cast<const uint8_t*>("\x21\xFF\x0B"), 3);
    GifWriteBytes(out, reinterpret_cast<const uint8_t*>(kLoopBlockName), kLoopBlockNameLength);
    // A 3-byte sub-block whose first byte is the loop flag ReadApplication reads back, then two
    // zero bytes and the terminator.
    const uint8_t loop[] = {0x03, static_cast<uint8_t>(m_loop ? 1 : 0), 0x00, 0x00, 0x00};
    GifWriteBytes(out, loop, sizeof(loop));

    // A long notice spreads over several sub-blocks: one sub-block holds at
    // most 255 bytes.
    const std::string comment = kCommentStart + m_notice;
    GifWriteBytes(out, reinterpret_cast<const uint8_t*>("\x21\xFE"), 2);
    GifWriteSubBlocks(out, reinterpret_cast<const uint8_t*>(comment.data()), comment.size());

    for (const auto& frame : m_frames)
    {
        frame->Write(out);
    }
    GifWriteByte(out, 0x3B);
}
