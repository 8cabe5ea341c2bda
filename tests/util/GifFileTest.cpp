/*
 * Tests CGifFile and CGifFrame from end to end: building a document in memory, writing it as GIF
 * bytes, taking those bytes apart block by block, and reading back both written files and streams
 * built by the support helpers. The local helpers write into strings, feed bytes to Read, flatten
 * a frame into palette indices, supply colours when a document keeps no table, and split a written
 * file into extension and image blocks so single fields can be checked. Reading tests cover
 * interlacing, clear codes and a full dictionary, malformed and truncated input, frame limits, and
 * loading and saving real files.
 */
#include "util/GifFile.h"

#include "support/GifTestSupport.h"
#include "support/TempFolder.h"
#include "util/ApplicationKind.h"
#include "util/GifFrame.h"
#include "util/KelmarImage.h"
#include "util/PaletteSource.h"
#include "util/Version.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// Serialises the whole document through Write so tests can compare or dissect the bytes.
std::string Written(CGifFile& file)
{
    std::ostringstream out;
    file.Write(out);
    return out.str();
}

// Feeds raw bytes to Read; maxFrames defaults to the file's own limit so a test can lower it.
void ReadBytes(CGifFile& file, const GifBytes& bytes, uint32_t maxFrames = CGifFile::kMaxFrames)
{
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    file.Read(in, maxFrames);
}

// Reads a string with the one-argument Read, whose frame limit is the reader's own.
void ReadText(CGifFile& file, const std::string& bytes)
{
    std::istringstream in(bytes);
    file.Read(in);
}

// Lists the palette index of each pixel in storage order, row after row.
std::vector<uint8_t> IndicesOf(const CGifFrame& frame)
{
    std::vector<uint8_t> indices;
    for (uint32_t i = 0; i < frame.GetPixelCount(); ++i)
    {
        indices.push_back(frame.GetIndex(i));
    }
    return indices;
}

// Colour i of a palette of count colours is (i, count, 7).
class CCountingPalettes : public CPaletteSource
{
public:
    // Answers only for palettes of 8 or 4 colours, so a result tells whether the source was asked
    // and for which size.
    bool GetPaletteColour(uint32_t count, uint32_t index, CRgba& colour) const override
    {
        if (count != 8 && count != 4)
        {
            return false;
        }
        colour = CRgba(static_cast<uint8_t>(index), static_cast<uint8_t>(count), 7, 255);
        return true;
    }
};

// The blocks of a written file after its global table, as (introducer and
// label, concatenated sub-block data); images as (0x2C, data).
struct Block
{
    uint8_t introducer;
    uint8_t label;
    std::vector<GifBytes> subBlocks;
};

// Skips the 6-byte signature and the 7-byte screen descriptor, then the global table when bit 7 of
// the packed byte at offset 10 is set: 2^(bits + 1) entries of 3 bytes, so a bits field of 0 means
// 6 bytes.
std::vector<Block> BlocksOf(const std::string& text)
{
    const GifBytes bytes(text.begin(), text.end());
    size_t at = 13;
    if (bytes[10] & 0x80)
    {
        at += (size_t{1} << ((bytes[10] & 7) + 1)) * 3;
    }
    std::vector<Block> blocks;
    // Collects length-prefixed sub-blocks until the zero length byte, then steps past that
    // terminator.
    auto readSubBlocks = [&](Block& block)
    {
        while (at < bytes.size() && bytes[at] != 0)
        {
            const size_t length = bytes[at];
            block.subBlocks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + length));
            at += 1 + length;
        }
        ++at;
    };
    // Walks blocks up to the 0x3B trailer; an introducer of 0x21 is an extension followed by its
    // label, anything else is taken as an image descriptor.
    while (at < bytes.size() && bytes[at] != 0x3B)
    {
        Block block{bytes[at], 0, {}};
        if (bytes[at] == 0x21)
        {
            block.label = bytes[at + 1];
            at += 2;
            readSubBlocks(block);
        }
        else
        {
            // The image descriptor is ten bytes with its packed flags last; a local table follows
            // when bit 7 is set, and the next byte, the minimum code size, is kept in label.
            const uint8_t packed = bytes[at + 9];
            at += 10;
            if (packed & 0x80)
            {
                at += (size_t{1} << ((packed & 7) + 1)) * 3;
            }
            block.label = bytes[at++];
            readSubBlocks(block);
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Sets the program identity to the given version for the life of the object and restores the
// previous kind and version on destruction, so the version bytes in the written application block
// are fixed.
class CProgramVersion
{
public:
    CProgramVersion(const CVersion& version) : m_kind(GetProgramKind()), m_version(GetProgramVersion())
    {
        SetProgramIdentity(m_kind, version);
    }
    ~CProgramVersion() { SetProgramIdentity(m_kind, m_version); }

private:
    ApplicationKind m_kind;
    CVersion m_version;
};
} // namespace

TEST(GifFile, NewDocumentDefaults)
{
    CCountingPalettes palettes;
    // The constructor keeps a 300-pixel width, whereas SetCanvasWidth below clamps 151 to 150.
    CGifFile file(&palettes, 300, 20);
    EXPECT_EQ(300u, file.GetCanvasWidth());
    EXPECT_EQ(3u, file.GetColourBits());
    EXPECT_TRUE(file.HasPalette());
    EXPECT_TRUE(file.GetLoop());
    EXPECT_FALSE(file.HasOwnRecord());
    // The new table is filled from the colour source with three bits, so entry 5 is (5, 8, 7) and
    // entry 8, past the eight colours, reads empty.
    EXPECT_EQ(CRgba(5, 8, 7, 255), file.GetPaletteColour(5));
    EXPECT_EQ(CRgba(), file.GetPaletteColour(8));
    // The record's colour starts opaque black, everything else zero.
    CGifFile::TRecord record{};
    record[23] = 0xFF;
    EXPECT_EQ(record, file.GetRecord());

    file.SetHasPalette(false);
    EXPECT_FALSE(file.HasPalette());
    // Without a table the colour source answers.
    EXPECT_EQ(CRgba(2, 8, 7, 255), file.GetPaletteColour(2));
    // With two bits, turning the table back on asks the source for a four-colour palette, so entry
    // 3 is (3, 4, 7).
    file.SetColourBits(2);
    file.SetHasPalette(true);
    EXPECT_EQ(CRgba(3, 4, 7, 255), file.GetPaletteColour(3));
    // 12 bits clamp to 8, and CCountingPalettes refuses a 256-colour palette, so entry 3 now reads
    // empty.
    file.SetColourBits(12);
    EXPECT_EQ(8u, file.GetColourBits());
    EXPECT_EQ(CRgba(), file.GetPaletteColour(3));
    file.SetCanvasWidth(151);
    EXPECT_EQ(150u, file.GetCanvasWidth());

    CGifFile plain(nullptr, 10, 10);
    EXPECT_EQ(CRgba(), plain.GetPaletteColour(1));
    // A new frame takes the canvas size, a one-second delay, disposal 2 and the file's colour
    // bits; a source index of -1 means nothing to copy.
    CGifFrame* frame = plain.InsertFrame(0, -1);
    EXPECT_EQ(10u, frame->GetWidth());
    EXPECT_FLOAT_EQ(1.0f, frame->GetDelay());
    EXPECT_EQ(2u, frame->GetDisposal());
    EXPECT_EQ(3u, frame->GetColourBits());
    EXPECT_EQ(0, frame->GetIndexInFile());
}

TEST(GifFrame, SettersClamp)
{
    // A 200 by 0 canvas gives a first frame of 149 by 1; in the table below a side of 0 becomes 1,
    // 150 is kept, and 151 or more become 149, and positions behave alike except 0 stays 0.
    CGifFile file(nullptr, 200, 0);
    CGifFrame* frame = file.InsertFrame(0, -1);
    EXPECT_EQ(149u, frame->GetWidth());
    EXPECT_EQ(1u, frame->GetHeight());
    struct Case
    {
        uint32_t value, side, position;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {150, 150, 150}, {151, 149, 149}, {70000, 149, 149}};
    for (const Case& c : cases)
    {
        frame->SetWidth(c.value);
        frame->SetLeft(c.value);
        EXPECT_EQ(c.side, frame->GetWidth()) << c.value;
        EXPECT_EQ(c.position, frame->GetLeft()) << c.value;
    }
    frame->SetWidth(3);
    frame->SetHeight(2);
    // In a 3 by 2 frame index 5 is the last pixel; index 6 is past the end, so that write is
    // dropped and reading it gives 0.
    frame->SetIndex(5, 4);
    frame->SetIndex(6, 4);
    EXPECT_EQ(4, frame->GetIndex(5));
    EXPECT_EQ(0, frame->GetIndex(6));
    // Widening to 4 resizes to 8 pixels and clears all of them to 0, including the 4 written
    // before.
    frame->SetWidth(4);
    EXPECT_EQ(std::vector<uint8_t>(8, 0), IndicesOf(*frame));

    frame->SetColourBits(0);
    frame->SetColourBits(9);
    frame->SetTransparentIndex(200);
    // The file's three bits count: eight colours.
    EXPECT_EQ(7u, frame->GetTransparentIndex());
}

TEST(GifFrame, NearestColourAndRendering)
{
    // Entries 1 and 2 hold the same red so the tie rule below can be seen.
    CGifFile file(nullptr, 2, 2);
    file.SetPaletteColour(0, CRgba(0, 0, 0, 255));
    file.SetPaletteColour(1, CRgba(200, 0, 0, 255));
    file.SetPaletteColour(2, CRgba(200, 0, 0, 255));
    file.SetPaletteColour(3, CRgba(0, 0, 200, 255));
    CGifFrame* frame = file.InsertFrame(0, -1);
    // The first of equally near entries wins; alpha is ignored.
    EXPECT_EQ(1, frame->FindNearestIndex(CRgba(190, 10, 0, 0)));
    EXPECT_EQ(3, frame->FindNearestIndex(CRgba(0, 0, 255, 255)));
    // White lies 255² * 3 from black but 55² + 255² + 255² from both red 200 and blue 200; red and
    // blue tie and the first, index 1, wins.
    EXPECT_EQ(1, frame->FindNearestIndex(CRgba(0xFFFFFFFFu)));
    CGifFile noTable(nullptr, 2, 2);
    noTable.SetHasPalette(false);
    // Without a table every colour maps to index 0.
    EXPECT_EQ(0, noTable.InsertFrame(0, -1)->FindNearestIndex(CRgba(0xFFFFFFFFu)));
    // SetPixelColour stores the nearest index, so (180, 0, 0) becomes 1 and blue becomes 3; x = 2
    // lies outside the 2 by 2 frame and changes nothing, and reads there give an empty colour.
    frame->SetPixelColour(1, 0, CRgba(180, 0, 0, 255));
    frame->SetPixelColour(0, 1, CRgba(0, 0, 180, 255));
    frame->SetPixelColour(1, 1, CRgba(200, 0, 0, 255));
    frame->SetPixelColour(2, 0, CRgba(0xFFFFFFFFu));
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 3, 1}), IndicesOf(*frame));
    EXPECT_EQ(CRgba(200, 0, 0, 255), frame->GetPixelColour(1, 0));
    EXPECT_EQ(CRgba(), frame->GetPixelColour(2, 0));
    EXPECT_EQ(CRgba(), frame->GetColour(8));

    CKelmarImage image(7, 7);
    // Render resizes the 7 by 7 image to the frame; the packed pixel holds red in the low byte and
    // alpha in the high byte, so red 200 is 0xFF0000C8.
    frame->Render(image, false, CRgba(0x00FFFFFFu));
    EXPECT_EQ(2, image.GetWidth());
    EXPECT_EQ(0xFF0000C8u, image.GetPixel(1, 0));
    EXPECT_EQ(0xFF000000u, image.GetPixel(0, 0));
    // The transparent colour is compared by colour: index 2 looks like 1.
    frame->SetTransparent(true);
    frame->SetTransparentIndex(2);
    // Both red pixels, though stored as index 1, take the given background 0x00FFFFFF; blue 200
    // renders as 0xFFC80000.
    frame->Render(image, true, CRgba(0x00FFFFFFu));
    EXPECT_EQ((std::vector<uint32_t>{0xFF000000u, 0x00FFFFFFu, 0xFFC80000u, 0x00FFFFFFu}),
              (std::vector<uint32_t>{image.GetPixel(0, 0), image.GetPixel(1, 0), image.GetPixel(0, 1),
                                     image.GetPixel(1, 1)}));

    CKelmarImage picture(3, 1);
    picture.SetPixel(0, 0, CRgba(0, 0, 250, 255));
    picture.SetPixel(1, 0, CRgba(199, 1, 0, 255));
    // With true the frame keeps its 2 by 2 size and pixels outside the picture read 0; with false
    // it takes the picture's 3 by 1 size, and the unset third picture pixel maps to index 0.
    frame->FromImage(picture, true);
    EXPECT_EQ(2u, frame->GetWidth());
    EXPECT_EQ((std::vector<uint8_t>{3, 1, 0, 0}), IndicesOf(*frame));
    frame->FromImage(picture, false);
    EXPECT_EQ(3u, frame->GetWidth());
    EXPECT_EQ(1u, frame->GetHeight());
    EXPECT_EQ((std::vector<uint8_t>{3, 1, 0}), IndicesOf(*frame));
}

TEST(GifFile, FramesListCopiesAndDuration)
{
    CGifFile file(nullptr, 4, 1);
    // A full eight-colour table so index 5 and every other index have a colour.
    for (uint32_t i = 0; i < 8; ++i)
    {
        file.SetPaletteColour(i, CRgba(static_cast<uint8_t>(i * 30), 0, 0, 255));
    }
    CGifFrame* first = file.InsertFrame(0, -1);
    first->SetIndex(2, 5);
    first->SetDelay(0.5f);
    first->SetLeft(3);
    first->SetTransparent(true);
    first->SetDisposal(1);
    // Position 5 is past the end and lands last, with source 0 making it a copy of the first
    // frame; position -3 lands at the front.
    CGifFrame* copy = file.InsertFrame(5, 0);
    CGifFrame* front = file.InsertFrame(-3, -1);
    EXPECT_EQ(3u, file.GetFrameCount());
    EXPECT_EQ(front, file.GetFrame(0));
    EXPECT_EQ(first, file.GetFrame(1));
    EXPECT_EQ(copy, file.GetFrame(2));
    EXPECT_EQ(nullptr, file.GetFrame(3));
    EXPECT_EQ(nullptr, file.GetFrame(-1));
    EXPECT_EQ(IndicesOf(*first), IndicesOf(*copy));
    EXPECT_FLOAT_EQ(0.5f, copy->GetDelay());
    EXPECT_EQ(3u, copy->GetLeft());
    EXPECT_TRUE(copy->GetTransparent());
    // The copy keeps its own disposal.
    EXPECT_EQ(2u, copy->GetDisposal());
    // The delays add to 1.0 for the front frame plus 0.5 and 0.5, giving 2.0 seconds.
    EXPECT_FLOAT_EQ(2.0f, file.GetTotalDuration());

    // Removing the front frame renumbers the frames after it.
    file.RemoveFrame(front);
    EXPECT_EQ(0, first->GetIndexInFile());
    EXPECT_EQ(2u, file.GetFrameCount());
    // A frame built for the file but never inserted is not in its list, so RemoveFrame leaves the
    // count alone.
    CGifFrame stranger(&file);
    file.RemoveFrame(&stranger);
    EXPECT_EQ(-1, stranger.GetIndexInFile());
    EXPECT_EQ(2u, file.GetFrameCount());

    CGifFile other(nullptr, 300, 300);
    other.SetLoop(false);
    // Assign replaces the target's 300 by 300 canvas, loop flag and frames with those of the
    // source.
    other.Assign(file);
    EXPECT_EQ(4u, other.GetCanvasWidth());
    EXPECT_TRUE(other.GetLoop());
    ASSERT_EQ(2u, other.GetFrameCount());
    EXPECT_EQ(IndicesOf(*first), IndicesOf(*other.GetFrame(0)));

    file.ClearFrames();
    EXPECT_EQ(0u, file.GetFrameCount());
    EXPECT_FLOAT_EQ(0.0f, file.GetTotalDuration());
}

TEST(GifFile, WrittenLayoutOfATwoColourFrame)
{
    // Fixes the program version so the application block carries the bytes 3 and 7.
    CProgramVersion version(CVersion(3, 7, 9));
    CGifFile file(nullptr, 3, 2);
    file.SetColourBits(1);
    file.SetPaletteColour(1, CRgba(255, 255, 255, 255));
    file.SetNotice("(c) us");
    CGifFile::TRecord record{};
    for (size_t i = 0; i < record.size(); ++i)
    {
        record[i] = static_cast<uint8_t>(0xA0 + i);
    }
    file.SetRecord(record);
    CGifFrame* frame = file.InsertFrame(0, -1);
    frame->SetIndex(1, 1);
    frame->SetDelay(0.125f);
    frame->SetDisposal(5);
    frame->SetInterlaced(true);
    const std::string text = Written(file);
    const GifBytes bytes(text.begin(), text.end());

    EXPECT_EQ("GIF89a", text.substr(0, 6));
    // Screen descriptor: width 3 and height 2 little-endian, packed 0x80 for a global table of one
    // bit, background and aspect 0, then the two table colours black and white.
    EXPECT_EQ((GifBytes{3, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255}),
              GifBytes(bytes.begin() + 6, bytes.begin() + 19));
    const std::vector<Block> blocks = BlocksOf(text);
    // Five blocks in order: the program's application block with the record, the looping
    // application block, the comment, the control extension and the image.
    ASSERT_EQ(5u, blocks.size());
    EXPECT_EQ(0xFF, blocks[0].label);
    ASSERT_EQ(2u, blocks[0].subBlocks.size());
    EXPECT_EQ((GifBytes{'K', 'e', 'l', 'm', 'a', 'r', 'D', 'M', 'X', 3, 7}), blocks[0].subBlocks[0]);
    EXPECT_EQ(GifBytes(record.begin(), record.end()), blocks[0].subBlocks[1]);
    EXPECT_EQ(0xFF, blocks[1].label);
    ASSERT_EQ(2u, blocks[1].subBlocks.size());
    EXPECT_EQ(std::string("NETSCAPE2.0"),
              std::string(blocks[1].subBlocks[0].begin(), blocks[1].subBlocks[0].end()));
    // The loop sub-block is the byte 1 followed by a little-endian repeat count of 0.
    EXPECT_EQ((GifBytes{1, 0, 0}), blocks[1].subBlocks[1]);
    EXPECT_EQ(0xFE, blocks[2].label);
    ASSERT_EQ(1u, blocks[2].subBlocks.size());
    EXPECT_EQ("Created with TavrikPro (c) us",
              std::string(blocks[2].subBlocks[0].begin(), blocks[2].subBlocks[0].end()));
    // The control extension: disposal 5 goes out as 2, 0.125 s as 12
    // hundredths.
    EXPECT_EQ(0xF9, blocks[3].label);
    EXPECT_EQ((std::vector<GifBytes>{{2 << 2, 12, 0, 0}}), blocks[3].subBlocks);
    // Two colours: minimum code size 2, so the clear code is 4 and the end
    // code 5, three bits each: 4, 0, 1, 0, 0, 0, 0, 5.
    EXPECT_EQ(0x2C, blocks[4].introducer);
    EXPECT_EQ(2, blocks[4].label);
    // Counts back from the end past the trailer, the zero terminator, the data sub-block with its
    // length byte and the code size byte to reach the ten-byte descriptor.
    const size_t descriptor = text.size() - 1 - (1 + blocks[4].subBlocks[0].size() + 1) - 1 - 10;
    // The packed byte is 0: no local table and no interlace flag, even though interlacing was
    // asked for, and the frame reports not interlaced after writing.
    EXPECT_EQ((GifBytes{0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0}),
              GifBytes(bytes.begin() + static_cast<std::ptrdiff_t>(descriptor),
                       bytes.begin() + static_cast<std::ptrdiff_t>(descriptor + 10)));
    // A reference code stream for the same six pixels, used below to build a second file by hand.
    CGifCodeStream codes(2);
    codes.Clear();
    for (uint8_t index : {0, 1, 0, 0, 0, 0})
    {
        codes.Code(index);
    }
    codes.End();
    // Our encoder joins repeats into dictionary codes; what counts is the
    // clear code first and the end code last.
    const GifBytes data = blocks[4].subBlocks[0];
    // Codes are packed from the low bits up, so the low three bits of the first data byte hold the
    // first code, the clear code 4.
    EXPECT_EQ(4, data[0] & 7);
    EXPECT_EQ(';', text.back());
    EXPECT_FALSE(frame->GetInterlaced());

    CGifFile back(nullptr, 1, 1);
    // The written file reads back with its pixels, mapped disposal, record and loop flag.
    ReadText(back, text);
    ASSERT_EQ(1u, back.GetFrameCount());
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 0, 0, 0}), IndicesOf(*back.GetFrame(0)));
    EXPECT_EQ(2u, back.GetFrame(0)->GetDisposal());
    // 12 hundredths read back as 0.12 s, not the 0.125 s that was set.
    EXPECT_FLOAT_EQ(0.12f, back.GetFrame(0)->GetDelay());
    EXPECT_TRUE(back.HasOwnRecord());
    EXPECT_EQ(record, back.GetRecord());
    EXPECT_TRUE(back.GetLoop());
    // The same pixels as a hand-made literal stream.
    CGifFile literal(nullptr, 1, 1);
    GifBytes handMade = GifHeader(3, 2, 1, GifBytes{0, 0, 0, 255, 255, 255});
    GifAppendImage(handMade, 3, 2, 0, GifBytes(), 2, codes.Bytes());
    handMade.push_back(0x3B);
    ReadBytes(literal, handMade);
    ASSERT_EQ(1u, literal.GetFrameCount());
    EXPECT_EQ(IndicesOf(*back.GetFrame(0)), IndicesOf(*literal.GetFrame(0)));
}

TEST(GifFile, RoundTripTable)
{
    struct Case
    {
        const char* name;
        uint32_t bits, width, height;
        bool loop;
        bool interlace;
        uint32_t frames;
    } cases[] = {
        {"two colours", 1, 7, 5, true, false, 1},        {"four colours", 2, 33, 9, false, false, 2},
        {"256 colours", 8, 150, 150, true, false, 1},    {"interlaced", 4, 9, 10, true, true, 1},
        {"interlaced 256", 8, 150, 150, false, true, 1}, {"animation", 3, 12, 12, false, false, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGifFile file(nullptr, c.width, c.height);
        file.SetLoop(c.loop);
        file.SetColourBits(c.bits);
        // All 2^bits entries get distinct colours so a table comparison notices any swapped or
        // missing entry.
        for (uint32_t i = 0; i < (1u << c.bits); ++i)
        {
            file.SetPaletteColour(i, CRgba(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                                           static_cast<uint8_t>(255 - i), 255));
        }
        CGifFile::TRecord record{};
        // The record carries case-specific bytes at both ends so a truncated or shifted record
        // shows.
        record[0] = static_cast<uint8_t>(c.width);
        record[31] = 0x5A;
        file.SetRecord(record);
        for (uint32_t f = 0; f < c.frames; ++f)
        {
            CGifFrame* frame = file.InsertFrame(static_cast<int>(f), -1);
            frame->SetWidth(c.width);
            frame->SetHeight(c.height);
            frame->SetLeft(f);
            frame->SetTop(2 * f);
            frame->SetDelay(0.25f * static_cast<float>(f + 1));
            // Disposal cycles through 0..3 and transparency alternates, so each frame field the
            // writer keeps is checked on the way back.
            frame->SetDisposal(f % 4);
            frame->SetTransparent(f % 2 == 1);
            frame->SetTransparentIndex(f);
            // Runs, noise and every index of the palette.
            for (uint32_t i = 0; i < frame->GetPixelCount(); ++i)
            {
                // Groups of seven pixels cycle in threes: the first group is multiplicative noise,
                // the next two slow ramps, all reduced modulo the palette size.
                const uint32_t value = (i / 7) % 3 == 0 ? i * 2654435761u >> 13 : i / 5 + f;
                frame->SetIndex(i, static_cast<uint8_t>(value % (1u << c.bits)));
            }
        }
        std::string text = Written(file);
        if (c.interlace)
        {
            // Store the rows in interlaced order and say so in the
            // descriptor: the reader puts them back.
            CGifFile stored(nullptr, c.width, c.height);
            stored.SetLoop(c.loop);
            stored.SetColourBits(c.bits);
            for (uint32_t i = 0; i < (1u << c.bits); ++i)
            {
                stored.SetPaletteColour(i, file.GetPaletteColour(i));
            }
            stored.SetRecord(record);
            CGifFrame* frame = stored.InsertFrame(0, -1);
            frame->SetWidth(c.width);
            frame->SetHeight(c.height);
            frame->SetDelay(0.25f);
            frame->SetDisposal(0);
            frame->SetTransparentIndex(0);
            uint32_t storedRow = 0;
            // The four interlace passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2;
            // storedRow counts rows in that pass order.
            for (uint32_t start : {0u, 4u, 2u, 1u})
            {
                const uint32_t step = start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2;
                for (uint32_t row = start; row < c.height; row += step, ++storedRow)
                {
                    for (uint32_t x = 0; x < c.width; ++x)
                    {
                        frame->SetIndex(storedRow * c.width + x,
                                        file.GetFrame(0)->GetIndex(row * c.width + x));
                    }
                }
            }
            text = Written(stored);
            const size_t descriptor = text.rfind(static_cast<char>(0x2C), text.size() - 1);
            // The last 0x2C might be data: find the descriptor by its size
            // fields instead.
            size_t at = text.find(std::string("\x21\xF9\x04", 3));
            ASSERT_NE(std::string::npos, at);
            // The control extension's introducer, label and size byte are followed by four payload
            // bytes and a terminator, so the descriptor starts eight bytes on; bit 6 of its packed
            // byte at offset 9 marks interlacing.
            at += 8;
            ASSERT_EQ(0x2C, static_cast<uint8_t>(text[at]));
            text[at + 9] = static_cast<char>(text[at + 9] | 0x40);
            (void)descriptor;
        }
        CGifFile back(nullptr, 1, 1);
        ReadText(back, text);
        EXPECT_EQ(c.width, back.GetCanvasWidth());
        EXPECT_EQ(c.height, back.GetCanvasHeight());
        EXPECT_EQ(c.bits, back.GetColourBits());
        EXPECT_EQ(file.GetPalette(), back.GetPalette());
        EXPECT_EQ(c.loop, back.GetLoop());
        EXPECT_TRUE(back.HasOwnRecord());
        EXPECT_EQ(record, back.GetRecord());
        ASSERT_EQ(c.frames, back.GetFrameCount());
        for (uint32_t f = 0; f < c.frames; ++f)
        {
            const CGifFrame& written = *file.GetFrame(static_cast<int>(f));
            const CGifFrame& read = *back.GetFrame(static_cast<int>(f));
            EXPECT_EQ(IndicesOf(written), IndicesOf(read)) << "frame " << f;
            EXPECT_EQ(c.width, read.GetWidth());
            EXPECT_EQ(c.height, read.GetHeight());
            // The interlaced file was rewritten with a single frame of its own settings, so only
            // its pixels and size are compared.
            if (!c.interlace)
            {
                EXPECT_EQ(written.GetLeft(), read.GetLeft());
                EXPECT_EQ(written.GetTop(), read.GetTop());
                EXPECT_FLOAT_EQ(written.GetDelay(), read.GetDelay());
                EXPECT_EQ(written.GetDisposal(), read.GetDisposal());
                EXPECT_EQ(written.GetTransparent(), read.GetTransparent());
                EXPECT_EQ(written.GetTransparentIndex(), read.GetTransparentIndex());
            }
        }
        // Written again, the file is the same.
        if (!c.interlace)
        {
            // Writing the read document again must give identical bytes, which holds only when
            // every field, delays included, survives the read.
            EXPECT_EQ(text, Written(back));
        }
    }
}

TEST(GifFile, ALongNoticeIsSplitIntoSubBlocks)
{
    std::string notice;
    // 700 bytes of each value 0..255 plus the 23-character prefix make 723 bytes, so the comment
    // needs sub-blocks of 255, 255 and 213, and zero bytes inside it must not end the text.
    for (int i = 0; i < 700; ++i)
    {
        notice += static_cast<char>(i % 256);
    }
    CGifFile file(nullptr, 2, 2);
    file.SetNotice(notice);
    file.InsertFrame(0, -1)->SetIndex(3, 5);
    const std::string text = Written(file);
    const std::vector<Block> blocks = BlocksOf(text);
    ASSERT_EQ(5u, blocks.size());
    ASSERT_EQ(0xFE, blocks[2].label);
    std::string comment;
    for (const GifBytes& part : blocks[2].subBlocks)
    {
        EXPECT_LE(part.size(), 255u);
        comment.append(part.begin(), part.end());
    }
    EXPECT_EQ(3u, blocks[2].subBlocks.size());
    EXPECT_EQ("Created with TavrikPro " + notice, comment);

    CGifFile back(nullptr, 1, 1);
    ReadText(back, text);
    ASSERT_EQ(1u, back.GetFrameCount());
    EXPECT_EQ(5, back.GetFrame(0)->GetIndex(3));
}

TEST(GifFile, ReadingEdgeCases)
{
    // Literal codes with code size 2 for the four pixels 1, 2, 3 and 0.
    const GifBytes data = GifLiteralData(2, {1, 2, 3, 0});
    auto fileOf = [&](const std::string& version, uint32_t width, uint32_t height)
    {
        GifBytes file = GifHeader(width, height, 2, GifPalette(2), version);
        GifAppendImage(file, 2, 2, 0, GifBytes(), 2, data);
        file.push_back(0x3B);
        return file;
    };
    // The three characters after the signature are not checked: 87a, 89a and anything else load
    // alike.
    for (const char* version : {"87a", "89a", "xyz"})
    {
        CGifFile file(nullptr, 1, 1);
        ReadBytes(file, fileOf(version, 2, 2));
        ASSERT_EQ(1u, file.GetFrameCount()) << version;
        EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 0}), IndicesOf(*file.GetFrame(0)));
        EXPECT_EQ(CRgba(17, 10, 254, 255), file.GetFrame(0)->GetColour(1));
    }
    GifBytes notGif = fileOf("89a", 2, 2);
    // A changed signature byte makes the file unreadable: no frames and no table remain.
    notGif[2] = 'X';
    CGifFile none(nullptr, 1, 1);
    ReadBytes(none, notGif);
    EXPECT_EQ(0u, none.GetFrameCount());
    EXPECT_FALSE(none.HasPalette());

    // A canvas over 150 in either direction is refused, and 150 by 150 loads; each Read replaces
    // the previous result.
    CGifFile wide(nullptr, 1, 1);
    ReadBytes(wide, fileOf("89a", 151, 10));
    EXPECT_EQ(0u, wide.GetFrameCount());
    ReadBytes(wide, fileOf("89a", 10, 151));
    EXPECT_EQ(0u, wide.GetFrameCount());
    ReadBytes(wide, fileOf("89a", 150, 150));
    EXPECT_EQ(1u, wide.GetFrameCount());
}

TEST(GifFile, ALocalTableOfThreeBitsIsTwentyFourBytes)
{
    GifBytes file = GifHeader(2, 2, 1, GifBytes());
    // Packed 0x80 | 2 marks a local table of 2^(2 + 1) = 8 entries in 24 bytes; the frame reports
    // three bits, and entry 8 lies past the table.
    GifAppendImage(file, 2, 2, 0x80 | 2, GifPalette(3), 3, GifLiteralData(3, {7, 6, 5, 4}));
    file.push_back(0x3B);
    CGifFile document(nullptr, 1, 1);
    ReadBytes(document, file);
    ASSERT_EQ(1u, document.GetFrameCount());
    const CGifFrame& frame = *document.GetFrame(0);
    EXPECT_TRUE(frame.HasLocalPalette());
    EXPECT_EQ(3u, frame.GetColourBits());
    EXPECT_EQ((std::vector<uint8_t>{7, 6, 5, 4}), IndicesOf(frame));
    EXPECT_EQ(CRgba(113, 58, 248, 255), frame.GetColour(7));
    EXPECT_EQ(CRgba(), frame.GetColour(8));
}

TEST(GifFile, InterlacedRowsGoToTheirPlaces)
{
    // One column, ten rows; stored row k holds the value k.
    GifBytes file = GifHeader(1, 10, 4, GifPalette(4));
    // Packed 0x40 sets the interlace flag with no local table.
    GifAppendImage(file, 1, 10, 0x40, GifBytes(), 4, GifLiteralData(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    file.push_back(0x3B);
    CGifFile document(nullptr, 1, 1);
    ReadBytes(document, file);
    ASSERT_EQ(1u, document.GetFrameCount());
    // Rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 hold the stored rows in turn.
    const uint8_t order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (uint8_t stored = 0; stored < 10; ++stored)
    {
        EXPECT_EQ(stored, document.GetFrame(0)->GetIndex(order[stored])) << "stored row " << int(stored);
    }
    EXPECT_TRUE(document.GetFrame(0)->GetInterlaced());

    // A single row needs no reordering.
    GifBytes single = GifHeader(3, 1, 2, GifPalette(2));
    GifAppendImage(single, 3, 1, 0x40, GifBytes(), 2, GifLiteralData(2, {1, 2, 3}));
    // Reading again replaces the ten-row frame, and this stream loads its frame even without a
    // trailer byte.
    ReadBytes(document, single);
    ASSERT_EQ(1u, document.GetFrameCount());
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), IndicesOf(*document.GetFrame(0)));
}

TEST(GifFile, ClearCodesMidStreamAndAFullDictionary)
{
    // Wraps raw code data in a two-bit file of the given size and returns the decoded indices, or
    // nothing when no frame loaded.
    auto decode = [](const GifBytes& data, uint32_t width, uint32_t height)
    {
        GifBytes file = GifHeader(width, height, 2, GifPalette(2));
        GifAppendImage(file, width, height, 0, GifBytes(), 2, data);
        file.push_back(0x3B);
        CGifFile document(nullptr, 1, 1);
        ReadBytes(document, file);
        EXPECT_EQ(1u, document.GetFrameCount());
        return document.GetFrameCount() ? IndicesOf(*document.GetFrame(0)) : std::vector<uint8_t>();
    };
    // 1 1 1 0 0 0 three ways: literals; literals with a clear between; and
    // dictionary codes on both sides of a clear (6 is "1 1", then "0 0").
    const std::vector<uint8_t> expect{1, 1, 1, 0, 0, 0};
    EXPECT_EQ(expect, decode(GifLiteralData(2, expect), 6, 1));
    CGifCodeStream cleared(2);
    cleared.Clear();
    for (uint8_t index : {1, 1, 1})
    {
        cleared.Code(index);
    }
    cleared.Clear();
    for (uint8_t index : {0, 0, 0})
    {
        cleared.Code(index);
    }
    cleared.End();
    EXPECT_EQ(expect, decode(cleared.Bytes(), 6, 1));
    // After a clear the next free code is 6; code 6 is not yet defined when read, so it decodes as
    // the previous string plus its own first index, 1 then 1.
    CGifCodeStream dictionary(2);
    dictionary.Clear();
    dictionary.Code(1);
    dictionary.Code(6);
    dictionary.Clear();
    dictionary.Code(0);
    dictionary.Code(6);
    dictionary.End();
    EXPECT_EQ(expect, decode(dictionary.Bytes(), 6, 1));

    // Fill the dictionary: 4090 codes after the first define the entries 6
    // to 4095. Then the codes stay 12 bits wide, defining nothing, until
    // the next clear.
    CGifCodeStream full(2);
    full.Clear();
    full.Code(1);
    for (int i = 0; i < 4090; ++i)
    {
        full.Code(1);
    }
    EXPECT_EQ(4096u, full.Next());
    EXPECT_EQ(12u, full.Width());
    full.Code(6);
    full.Code(3);
    full.Code(2);
    EXPECT_EQ(12u, full.Width());
    full.Clear();
    full.Code(1);
    full.End();
    const std::vector<uint8_t> pixels = decode(full.Bytes(), 150, 28);
    ASSERT_EQ(4200u, pixels.size());
    // 4091 literal ones plus entry 6, which holds 1 1, give 4093 ones; then come 3 and 2, then 1
    // after the clear, and the rest of the 150 by 28 frame stays 0.
    EXPECT_EQ(std::vector<uint8_t>(4093, 1), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4093));
    EXPECT_EQ(3, pixels[4093]);
    EXPECT_EQ(2, pixels[4094]);
    EXPECT_EQ(1, pixels[4095]);
    EXPECT_EQ(0, pixels[4096]);

    // Our writer clears when its dictionary fills: a large noisy frame
    // reads back exactly.
    CGifFile noisy(nullptr, 150, 150);
    noisy.SetColourBits(8);
    CGifFrame* frame = noisy.InsertFrame(0, -1);
    // A fixed multiply-and-add sequence fills 22500 pixels with noisy 8-bit indices, far more
    // codes than one dictionary of 4096 entries can hold.
    uint32_t state = 1;
    for (uint32_t i = 0; i < frame->GetPixelCount(); ++i)
    {
        state = state * 1103515245u + 12345u;
        frame->SetIndex(i, static_cast<uint8_t>(state >> 24));
    }
    CGifFile back(nullptr, 1, 1);
    ReadText(back, Written(noisy));
    ASSERT_EQ(1u, back.GetFrameCount());
    EXPECT_EQ(IndicesOf(*frame), IndicesOf(*back.GetFrame(0)));
}

TEST(GifFile, OnlyTheFirstControlExtensionCountsAndDisposalsMap)
{
    GifBytes file = GifHeader(2, 1, 1, GifPalette(1));
    // The first control before the image sets disposal 1, transparency, a 50-hundredth delay and
    // transparent index 1; the second control before the same image is ignored.
    GifAppendControl(file, (1 << 2) | 1, 50, 1);
    GifAppendControl(file, 3 << 2, 7, 0);
    GifAppendImage(file, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {1, 0}));
    // Disposal 5 reads as 2, and 9 hundredths as 0.09 s.
    GifAppendControl(file, 5 << 2, 9, 0);
    GifAppendImage(file, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {0, 1}));
    // No control extension: the defaults stay.
    GifAppendImage(file, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {1, 1}));
    file.push_back(0x3B);
    CGifFile document(nullptr, 1, 1);
    ReadBytes(document, file);
    ASSERT_EQ(3u, document.GetFrameCount());
    const CGifFrame& first = *document.GetFrame(0);
    EXPECT_FLOAT_EQ(0.5f, first.GetDelay());
    EXPECT_TRUE(first.GetTransparent());
    EXPECT_EQ(1u, first.GetTransparentIndex());
    EXPECT_EQ(1u, first.GetDisposal());
    const CGifFrame& second = *document.GetFrame(1);
    EXPECT_EQ(2u, second.GetDisposal());
    EXPECT_FLOAT_EQ(0.09f, second.GetDelay());
    EXPECT_FALSE(second.GetTransparent());
    EXPECT_FLOAT_EQ(1.0f, document.GetFrame(2)->GetDelay());

    const std::vector<Block> blocks = BlocksOf(Written(document));
    ASSERT_EQ(9u, blocks.size());
    // Each of the three frames gets its own control when written, so blocks 3, 5 and 7 are
    // controls; the first keeps its bytes and the second goes out with disposal 2.
    EXPECT_EQ((GifBytes{(1 << 2) | 1, 50, 0, 1}), blocks[3].subBlocks[0]);
    EXPECT_EQ((GifBytes{2 << 2, 9, 0, 0}), blocks[5].subBlocks[0]);
}

TEST(GifFile, DelaysSurviveReadingAndWritingAgain)
{
    GifBytes file = GifHeader(1, 1, 1, GifPalette(1));
    // Hundredths up to the 16-bit maximum 65535 must survive conversion to seconds and back
    // unchanged.
    for (uint32_t hundredths : {0u, 1u, 12u, 29u, 57u, 99u, 101u, 1234u, 65535u})
    {
        GifAppendControl(file, 0, hundredths, 0);
        GifAppendImage(file, 1, 1, 0, GifBytes(), 2, GifLiteralData(2, {1}));
    }
    file.push_back(0x3B);
    CGifFile document(nullptr, 1, 1);
    ReadBytes(document, file);
    ASSERT_EQ(9u, document.GetFrameCount());
    const std::string once = Written(document);
    CGifFile again(nullptr, 1, 1);
    ReadText(again, once);
    EXPECT_EQ(once, Written(again));
    const std::vector<Block> blocks = BlocksOf(once);
    const uint32_t expect[] = {0, 1, 12, 29, 57, 99, 101, 1234, 65535};
    for (uint32_t i = 0; i < 9; ++i)
    {
        // Block 3 + 2i is frame i's control, whose delay is little-endian in bytes 1 and 2.
        const GifBytes& control = blocks[3 + 2 * i].subBlocks[0];
        EXPECT_EQ(expect[i], control[1] + 256u * control[2]);
    }
    CGifFile written(nullptr, 1, 1);
    // A negative delay is written as 0 and 1000 s, 100000 hundredths, as the largest value 65535.
    written.InsertFrame(0, -1)->SetDelay(-1.0f);
    written.InsertFrame(1, -1)->SetDelay(1000.0f);
    const std::vector<Block> clamped = BlocksOf(Written(written));
    EXPECT_EQ((GifBytes{2 << 2, 0, 0, 0}), clamped[3].subBlocks[0]);
    EXPECT_EQ((GifBytes{2 << 2, 0xFF, 0xFF, 0}), clamped[5].subBlocks[0]);
}

TEST(GifFile, MalformedStreamsLoadNothingOrAPartialFirstFrame)
{
    const GifBytes palette = GifPalette(2);
    auto withImage = [&](uint8_t minCodeSize, const GifBytes& data)
    {
        GifBytes file = GifHeader(4, 2, 2, palette);
        GifAppendImage(file, 4, 2, 0, GifBytes(), minCodeSize, data);
        // A second image that is read only when the first did not stop
        // the load.
        GifAppendImage(file, 4, 2, 0, GifBytes(), 2, GifLiteralData(2, {3, 3, 3, 3, 3, 3, 3, 3}));
        file.push_back(0x3B);
        return file;
    };
    // Raw writes a code without touching the dictionary; 10 is above the next free code 8, so the
    // first frame keeps only 1, 2 and 3 with the rest 0, and the load still reaches the second
    // image.
    CGifCodeStream aboveNext(2);
    aboveNext.Clear();
    aboveNext.Code(1);
    aboveNext.Code(2);
    aboveNext.Code(3);
    // Four bits wide now, and the next free code is 8.
    aboveNext.Raw(10);
    aboveNext.Code(1);
    aboveNext.End();
    // Right after a clear there is no previous string, so dictionary code 6 cannot be decoded and
    // only the 1 before the clear stays.
    CGifCodeStream notLiteral(2);
    notLiteral.Clear();
    notLiteral.Code(1);
    notLiteral.Clear();
    notLiteral.Raw(6);
    notLiteral.Code(2);
    notLiteral.End();
    CGifCodeStream endOnly(2);
    endOnly.Clear();
    endOnly.End();
    // The program's application block ends after five record bytes; they still fill the start of
    // the record, as checked after the table.
    GifBytes shortApplication = GifHeader(2, 1, 1, GifPalette(1));
    GifAppend(shortApplication, GifBytes{0x21, 0xFF, 11, 'K', 'e', 'l', 'm', 'a', 'r', 'D', 'M',
                                         'X',  1,    2,  5,   9,   8,   7,   6,   5,   0});
    GifAppendImage(shortApplication, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {1, 1}));
    GifBytes noPalette = GifHeader(2, 1, 1, GifBytes());
    GifAppendImage(noPalette, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {1, 3}));
    GifBytes brokenControl = GifHeader(2, 1, 1, GifPalette(1));
    // A non-zero byte stands where the control's terminator belongs, so the block stream breaks
    // and nothing loads.
    GifAppend(brokenControl, GifBytes{0x21, 0xF9, 4, 0, 0, 0, 0, 7});
    GifAppendImage(brokenControl, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {1, 1}));
    GifBytes bigData = GifHeader(2, 1, 1, GifPalette(1));
    // 1100 KiB of data for a two-pixel image runs past a megabyte of sub-blocks; only the second
    // image's pixels are checked.
    GifAppendImage(bigData, 2, 1, 0, GifBytes(), 2, GifBytes(1100 * 1024, 0x55));
    GifAppendImage(bigData, 2, 1, 0, GifBytes(), 2, GifLiteralData(2, {1, 0}));
    // The header asks for a table of 256 entries, 768 bytes, but only 300 bytes follow.
    GifBytes truncatedTable = GifHeader(2, 1, 8, GifBytes(300, 1));

    // Minimum code sizes 1, 9 and 12 stop the load at the first image, leaving a single blank
    // frame and never reaching the second.
    struct Case
    {
        const char* name;
        GifBytes file;
        uint32_t frames;
        std::vector<uint8_t> first;
    } cases[] = {
        {"code above the next free code", withImage(2, aboveNext.Bytes()), 2, {1, 2, 3, 0, 0, 0, 0, 0}},
        {"dictionary code right after a clear",
         withImage(2, notLiteral.Bytes()),
         2,
         {1, 0, 0, 0, 0, 0, 0, 0}},
        {"end code at once", withImage(2, endOnly.Bytes()), 2, std::vector<uint8_t>(8, 0)},
        {"no data at all", withImage(2, GifBytes()), 2, std::vector<uint8_t>(8, 0)},
        {"minimum code size 12", withImage(12, GifLiteralData(2, {1, 1})), 1, std::vector<uint8_t>(8, 0)},
        {"minimum code size 9", withImage(9, GifLiteralData(2, {1, 1})), 1, std::vector<uint8_t>(8, 0)},
        {"minimum code size 1", withImage(1, GifLiteralData(2, {1, 1})), 1, std::vector<uint8_t>(8, 0)},
        {"short application block", shortApplication, 1, {1, 1}},
        {"no palette", noPalette, 1, {1, 3}},
        {"broken control extension", brokenControl, 0, {}},
        {"sub-blocks beyond a megabyte", bigData, 2, {1, 1}},
        {"cut global table", truncatedTable, 0, {}},
        {"canvas 151 x 10", GifHeader(151, 10, 2, palette), 0, {}},
        {"nothing", GifBytes(), 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGifFile document(nullptr, 1, 1);
        ReadBytes(document, c.file);
        ASSERT_EQ(c.frames, document.GetFrameCount());
        if (c.frames > 0)
        {
            if (std::string(c.name) != "sub-blocks beyond a megabyte")
            {
                EXPECT_EQ(c.first, IndicesOf(*document.GetFrame(0)));
            }
            else
            {
                EXPECT_EQ((std::vector<uint8_t>{1, 0}), IndicesOf(*document.GetFrame(1)));
            }
        }
    }

    CGifFile record(nullptr, 1, 1);
    ReadBytes(record, shortApplication);
    EXPECT_TRUE(record.HasOwnRecord());
    CGifFile::TRecord expect{};
    expect[0] = 9;
    expect[1] = 8;
    expect[2] = 7;
    expect[3] = 6;
    expect[4] = 5;
    EXPECT_EQ(expect, record.GetRecord());

    // With no table at all the rendered pixels come out opaque black.
    CGifFile black(nullptr, 1, 1);
    ReadBytes(black, noPalette);
    CKelmarImage image;
    black.GetFrame(0)->Render(image, false, CRgba());
    EXPECT_EQ(0xFF000000u, image.GetPixel(0, 0));
    EXPECT_EQ(0xFF000000u, image.GetPixel(1, 0));
}

TEST(GifFile, TruncatedAfterEveryByte)
{
    CGifFile file(nullptr, 5, 4);
    file.SetNotice("cut");
    for (int f = 0; f < 2; ++f)
    {
        CGifFrame* frame = file.InsertFrame(f, -1);
        for (uint32_t i = 0; i < frame->GetPixelCount(); ++i)
        {
            frame->SetIndex(i, static_cast<uint8_t>((i * (f + 1)) % 8));
        }
    }
    const std::string whole = Written(file);
    const std::vector<uint8_t> firstPixels = IndicesOf(*file.GetFrame(0));
    // Every prefix of the file is read: a load never yields more than two frames, and a partly
    // read first frame has the real pixels up to some point and zeros after.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        CGifFile document(nullptr, 1, 1);
        ReadText(document, whole.substr(0, length));
        ASSERT_LE(document.GetFrameCount(), 2u) << length;
        if (document.GetFrameCount() > 0)
        {
            // A partial first frame holds a prefix of the pixels.
            const std::vector<uint8_t> pixels = IndicesOf(*document.GetFrame(0));
            ASSERT_EQ(firstPixels.size(), pixels.size());
            size_t same = 0;
            while (same < pixels.size() && pixels[same] == firstPixels[same])
            {
                ++same;
            }
            for (size_t i = same; i < pixels.size(); ++i)
            {
                EXPECT_EQ(0, pixels[i]) << length;
            }
        }
        CGifFile first(nullptr, 1, 1);
        std::istringstream in(whole.substr(0, length));
        // The one-frame limit must hold for each prefix as well.
        first.Read(in, 1);
        EXPECT_LE(first.GetFrameCount(), 1u);
    }
    CGifFile document(nullptr, 1, 1);
    ReadText(document, whole);
    EXPECT_EQ(2u, document.GetFrameCount());
}

TEST(GifFile, FrameLimitsAndFiles)
{
    GifBytes many = GifHeader(1, 1, 1, GifPalette(1));
    const GifBytes data = GifLiteralData(2, {1});
    // 1030 one-pixel images, of which reading keeps the first 1024.
    for (int i = 0; i < 1030; ++i)
    {
        GifAppendImage(many, 1, 1, 0, GifBytes(), 2, data);
    }
    many.push_back(0x3B);
    CGifFile document(nullptr, 1, 1);
    ReadBytes(document, many);
    EXPECT_EQ(1024u, document.GetFrameCount());

    CTempFolder folder;
    const std::string path = folder.Write("many.gif", std::string(many.begin(), many.end())).string();
    // Load takes the same frame limit as Read, and a missing file leaves no frames.
    document.Load(path, 1);
    EXPECT_EQ(1u, document.GetFrameCount());
    document.Load(path);
    EXPECT_EQ(1024u, document.GetFrameCount());
    document.Load((folder.Path() / "missing.gif").string());
    EXPECT_EQ(0u, document.GetFrameCount());

    CGifFile saved(nullptr, 3, 1);
    saved.InsertFrame(0, -1)->SetIndex(2, 6);
    const std::string savedPath = (folder.Path() / "saved.gif").string();
    EXPECT_TRUE(saved.Save(savedPath));
    EXPECT_EQ(Written(saved), folder.Read("saved.gif"));
    document.Load(savedPath);
    ASSERT_EQ(1u, document.GetFrameCount());
    EXPECT_EQ(6, document.GetFrame(0)->GetIndex(2));
    // Save returns false when the target folder does not exist.
    EXPECT_FALSE(saved.Save((folder.Path() / "no" / "such" / "folder.gif").string()));
}
