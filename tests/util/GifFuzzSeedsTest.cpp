/*
 * Rebuilds the seed corpora of the GIF reader and LZW decoder fuzz harnesses, then compares each
 * seed byte for byte with its file under fuzz/corpus in the source folder. When
 * TAVRIK_UPDATE_FUZZ_SEEDS is set, it writes the files first. GifSeeds makes most GIF seeds
 * through CGifFile. One is patched afterwards, and one is built by hand from raw blocks and codes.
 * LzwSeeds prefixes each encoded buffer with its code width. The test pins the program identity to
 * version 1.3.0 while the seeds are made. It also reads every GIF seed back before Compare runs.
 */
#include "support/GifTestSupport.h"
#include "util/ApplicationKind.h"
#include "util/GifFile.h"
#include "util/GifFrame.h"
#include "util/LzwCodec.h"
#include "util/Version.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

// The seed corpora of the GIF and LZW fuzz harnesses are what the writers
// make: this test makes them again and compares. After a deliberate change
// of a writer, TAVRIK_UPDATE_FUZZ_SEEDS=1 writes them anew.

namespace
{
// Serialises the whole document into a string, so the exact bytes can be compared or stored as a
// seed.
std::string Written(CGifFile& file)
{
    std::ostringstream out;
    file.Write(out);
    return out.str();
}

// A document of frames of the given size whose indices follow a pattern of
// runs and noise, with a palette of 2^bits shades.
void Fill(CGifFile& file, uint32_t bits, uint32_t frames, uint32_t width, uint32_t height)
{
    file.SetColourBits(bits);
    for (uint32_t i = 0; i < (1u << bits); ++i)
    {
        // Red spreads evenly over the palette: with bits 3, entry 7 gets 7 * 255 / 7 = 255 and
        // entry 1 gets 36. Green is the index itself and blue its complement, so no two entries
        // are equal.
        file.SetPaletteColour(i, CRgba(static_cast<uint8_t>(i * 255 / ((1u << bits) - 1)),
                                       static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 255));
    }
    // One generator state runs through every frame. Each frame's noise therefore differs, and the
    // whole document depends only on the arguments.
    uint32_t state = 39;
    for (uint32_t f = 0; f < frames; ++f)
    {
        // Frames are inserted at index f in turn, so they end up in creation order.
        CGifFrame* frame = file.InsertFrame(static_cast<int>(f), -1);
        frame->SetWidth(width);
        frame->SetHeight(height);
        // Each frame gets its own values: delay 0.1 * (f + 1), disposal cycling 0 to 3,
        // transparency on odd frames and transparent index f. A three-frame document therefore
        // carries several values of each field.
        frame->SetDelay(0.1f * static_cast<float>(f + 1));
        frame->SetDisposal(f % 4);
        frame->SetTransparent(f % 2 == 1);
        frame->SetTransparentIndex(f);
        for (uint32_t i = 0; i < frame->GetPixelCount(); ++i)
        {
            // A linear congruential step on unsigned 32-bit values. Its wrap-around is defined
            // behaviour, so the sequence is the same on every platform.
            state = state * 1103515245u + 12345u;
            // Rows 0, 3, 6 and so on take the top 12 bits of the generator as noise. The other
            // rows take column / 3 + f, which gives runs of three equal indices. Either value is
            // reduced modulo the palette size: column 7 of frame 1 in a 2-bit palette gives (7 / 3
            // + 1) % 4 = 3.
            const uint32_t value = (i / width) % 3 == 0 ? state >> 20 : (i % width) / 3 + f;
            frame->SetIndex(i, static_cast<uint8_t>(value % (1u << bits)));
        }
    }
}

std::map<std::string, std::string> GifSeeds()
{
    std::map<std::string, std::string> seeds;
    {
        // The smallest case: one 7 x 5 frame with a two-entry palette.
        CGifFile file(nullptr, 7, 5);
        Fill(file, 1, 1, 7, 5);
        seeds["two-colours.gif"] = Written(file);
    }
    {
        CGifFile file(nullptr, 12, 10);
        Fill(file, 3, 3, 12, 10);
        // Looping is turned off, and the record gets the bytes 0, 9, 18 and so on. The seed thus
        // carries non-default settings through the writer.
        file.SetLoop(false);
        CGifFile::TRecord record{};
        for (size_t i = 0; i < record.size(); ++i)
        {
            record[i] = static_cast<uint8_t>(i * 9);
        }
        file.SetRecord(record);
        seeds["animation.gif"] = Written(file);
    }
    {
        // Noise enough to fill the dictionary: the writer clears mid-stream.
        CGifFile file(nullptr, 100, 60);
        Fill(file, 8, 1, 100, 60);
        seeds["full-palette.gif"] = Written(file);
    }
    {
        CGifFile file(nullptr, 9, 10);
        Fill(file, 2, 1, 9, 10);
        // The notice of 300 characters is longer than the 255 bytes one GIF data sub-block can
        // hold.
        file.SetNotice(std::string(300, 'n'));
        std::string text = Written(file);
        // The descriptor follows the control extension; its interlace bit
        // makes the reader put the rows in interlaced order.
        const size_t descriptor = text.find(std::string("\x21\xF9\x04", 3)) + 8;
        // Only the flag is set. The pixel data stays in the order the writer stored it.
        text[descriptor + 9] = static_cast<char>(text[descriptor + 9] | 0x40);
        seeds["interlaced-long-comment.gif"] = text;
    }
    {
        // A foreign file: version 87a, a local table, two control
        // extensions, a clear code mid-stream.
        GifBytes file = GifHeader(4, 2, 1, GifBytes(), "87a");
        GifAppendControl(file, (1 << 2) | 1, 20, 3);
        // A second control extension before the same image gives the reader two in a row.
        GifAppendControl(file, 0, 5, 0);
        CGifCodeStream codes(3);
        // The codes are written by hand: a clear, four indices, a clear that resets the dictionary
        // mid-stream, four more indices with a repeat, then the end code.
        codes.Clear();
        for (uint8_t index : {1, 2, 3, 4})
        {
            codes.Code(index);
        }
        codes.Clear();
        for (uint8_t index : {5, 6, 7, 7})
        {
            codes.Code(index);
        }
        codes.End();
        // In a GIF image descriptor's packed field, 0x80 flags a local colour table. The low bits
        // 2 give it 2^(2+1) = 8 entries, enough for the indices up to 7 used above.
        GifAppendImage(file, 4, 2, 0x80 | 2, GifPalette(3), 3, codes.Bytes());
        // 0x3B is the GIF trailer that closes the stream.
        file.push_back(0x3B);
        seeds["foreign-87a.gif"] = std::string(file.begin(), file.end());
    }
    return seeds;
}

std::map<std::string, std::string> LzwSeeds()
{
    std::map<std::string, std::string> seeds;
    // Each LZW seed is one byte holding width - 1, followed by the packed codes. A failed encode
    // marks the test failed without stopping it.
    auto encoded = [](const std::vector<uint8_t>& input, uint32_t width)
    {
        CLzwCodec codec;
        std::vector<uint8_t> packed;
        EXPECT_TRUE(codec.Encode(input, packed, width));
        // The harness takes the width from the first byte.
        return std::string(1, static_cast<char>(width - 1)) + std::string(packed.begin(), packed.end());
    };
    seeds["sevens-16"] = encoded({7, 7, 7, 7}, 16);
    std::vector<uint8_t> text;
    for (int i = 0; i < 400; ++i)
    {
        // The phrase has 33 characters, so i % 33 never reaches the terminating null. The 400
        // bytes give the encoder long repeats to find.
        text.push_back(static_cast<uint8_t>("a lighting desk lights the stage "[i % 33]));
    }
    seeds["text-12"] = encoded(text, 12);
    std::vector<uint8_t> noise;
    uint32_t state = 5;
    for (int i = 0; i < 300; ++i)
    {
        state = state * 1103515245u + 12345u;
        // Only the top byte of each step is kept, where this generator varies most. The input then
        // barely compresses.
        noise.push_back(static_cast<uint8_t>(state >> 24));
    }
    seeds["noise-16"] = encoded(noise, 16);
    return seeds;
}

std::string ReadFile(const boost::filesystem::path& path)
{
    // A missing file reads as an empty string. That fails the comparison below with a message
    // naming the path.
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Compare(const std::string& harness, const std::map<std::string, std::string>& seeds)
{
    const boost::filesystem::path folder =
        boost::filesystem::path(TavrikSourceFolder()) / "fuzz" / "corpus" / harness;
    // Only presence is checked: any value, even 0, turns updating on.
    const bool update = std::getenv("TAVRIK_UPDATE_FUZZ_SEEDS") != nullptr;
    for (const auto& seed : seeds)
    {
        const boost::filesystem::path path = folder / seed.first;
        if (update)
        {
            // In update mode the seed is written just before it is read back, so the comparison
            // then passes. The harness folder is created when it does not yet exist.
            boost::filesystem::create_directories(folder);
            std::ofstream(path.string(), std::ios::binary) << seed.second;
        }
        EXPECT_EQ(seed.second, ReadFile(path))
            << path << " is not what the writer makes: run with TAVRIK_UPDATE_FUZZ_SEEDS=1";
    }
}

// A scoped guard. It keeps the current kind and version, sets version 1.3.0 with the same kind,
// and restores both when it is destroyed. That includes when a fatal assertion ends the test
// early.
class CFixedVersion
{
public:
    CFixedVersion() : m_kind(GetProgramKind()), m_version(GetProgramVersion())
    {
        SetProgramIdentity(m_kind, CVersion(1, 3, 0));
    }
    ~CFixedVersion() { SetProgramIdentity(m_kind, m_version); }

private:
    ApplicationKind m_kind;
    CVersion m_version;
};
} // namespace

TEST(GifFuzzSeeds, AreWhatTheWritersMake)
{
    // Must be constructed before GifSeeds, so that every seed is made under the pinned version.
    CFixedVersion version;
    const std::map<std::string, std::string> gifs = GifSeeds();
    // Each seed reads back whole.
    for (const auto& seed : gifs)
    {
        // Every seed, the hand-built one included, must read into a fresh document with at least
        // one frame.
        CGifFile file(nullptr, 1, 1);
        std::istringstream in(seed.second);
        file.Read(in);
        EXPECT_GE(file.GetFrameCount(), 1u) << seed.first;
    }
    Compare("FuzzGifReader", gifs);
    Compare("FuzzLzwDecoder", LzwSeeds());
}
