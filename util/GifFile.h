#pragma once

#include "util/Rgba.h"

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CGifFrame;
struct CGifControl;
class CPaletteSource;

// A GIF document: the canvas, the global palette and the frames, read and
// written by the program's own codec. Canvases are small: a file whose
// canvas is wider or taller than 150 pixels loads no frame. Written files
// carry the program's own application block (a 32-byte record nothing in
// the codec interprets), a looping block and a comment naming the program.
class CGifFile
{
public:
    static constexpr uint32_t kMaxCanvas = 150;
    // A file holding more frames than this is read up to here.
    static constexpr uint32_t kMaxFrames = 1024;
    static constexpr size_t kRecordSize = 32;
    typedef std::array<uint8_t, kRecordSize> TRecord;

    // A global palette of 8 colours taken from the source (none: black).
    CGifFile(const CPaletteSource* colours, uint32_t width, uint32_t height);
    ~CGifFile();
    CGifFile(const CGifFile&) = delete;
    CGifFile& operator=(const CGifFile&) = delete;

    // Replaces the palette and frames by the file's; what is read before a
    // broken part stays. At most maxFrames frames are read.
    void Load(const std::string& path, uint32_t maxFrames = kMaxFrames);
    void Read(std::istream& in, uint32_t maxFrames = kMaxFrames);
    // False when the file cannot be written.
    bool Save(const std::string& path);
    void Write(std::ostream& out);

    uint32_t GetCanvasWidth() const { return m_canvasWidth; }
    uint32_t GetCanvasHeight() const { return m_canvasHeight; }
    // Above 150 becomes 150.
    void SetCanvasWidth(uint32_t width);
    void SetCanvasHeight(uint32_t height);
    uint32_t GetColourBits() const { return m_colourBits; }
    // Above 8 becomes 8 (0 counts as 1); a new size turns the palette black.
    void SetColourBits(uint32_t bits);
    bool HasPalette() const { return !m_palette.empty(); }
    void SetHasPalette(bool on);
    // Opaque; black beyond the palette's size.
    CRgba GetPaletteColour(uint32_t index) const;
    void SetPaletteColour(uint32_t index, const CRgba& colour);
    // RGB triples; empty without a global palette.
    const std::vector<uint8_t>& GetPalette() const { return m_palette; }
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool HasOwnRecord() const { return m_ownRecord; }
    const TRecord& GetRecord() const { return m_record; }
    void SetRecord(const TRecord& record) { m_record = record; }
    // Follows "Created with TavrikPro " in the comment of a written file.
    void SetNotice(const std::string& notice) { m_notice = notice; }

    uint32_t GetFrameCount() const { return static_cast<uint32_t>(m_frames.size()); }
    // None out of range.
    CGifFrame* GetFrame(int index) const;
    // Before position (first below 0, last at the count or above); a copy of
    // the frame copyOf when that names one.
    CGifFrame* InsertFrame(int position, int copyOf);
    void RemoveFrame(CGifFrame* frame);
    void ClearFrames();
    float GetTotalDuration() const;
    int IndexOfFrame(const CGifFrame* frame) const;
    void Assign(const CGifFile& other);

private:
    void FillPalette();
    bool ReadExtension(std::istream& in, CGifControl*& pending, CGifControl& storage);
    bool ReadApplication(std::istream& in);

    std::vector<uint8_t> m_palette;
    bool m_ownRecord = false;
    bool m_loop = true;
    TRecord m_record{};
    uint32_t m_canvasWidth;
    uint32_t m_canvasHeight;
    uint32_t m_colourBits = 3;
    const CPaletteSource* m_colours;
    std::string m_notice;
    std::vector<std::unique_ptr<CGifFrame>> m_frames;
};
