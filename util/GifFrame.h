#pragma once

#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

class CGifFile;

// The control values of a graphic control extension, waiting for the image
// they belong to.
struct CGifControl
{
    uint8_t packed = 0;
    uint16_t hundredths = 0;
    uint8_t transparentIndex = 0;
};

// One image of a GIF file: palette indices with their timing and place on
// the canvas. Its palette is its own local one when it has one, else the
// file's global one.
class CGifFrame
{
public:
    static constexpr uint32_t kMaxSide = 150;
    // The data of one frame is collected up to this size; a picture of at
    // most 150 x 150 pixels never needs more.
    static constexpr size_t kMaxData = 1024 * 1024;

    explicit CGifFrame(CGifFile* file);
    CGifFrame(const CGifFrame&) = delete;
    CGifFrame& operator=(const CGifFrame&) = delete;

    CGifFile* GetFile() const { return m_file; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    // 0 becomes 1 and a value above 150 becomes 149; a new size clears the
    // pixels to index 0.
    void SetWidth(uint32_t width);
    void SetHeight(uint32_t height);
    uint32_t GetLeft() const { return m_left; }
    uint32_t GetTop() const { return m_top; }
    void SetLeft(uint32_t left);
    void SetTop(uint32_t top);
    // The local palette's when there is one, else the file's.
    uint32_t GetColourBits() const;
    // 1..8; other values are ignored.
    void SetColourBits(uint32_t bits);
    bool HasLocalPalette() const { return !m_palette.empty(); }
    uint32_t GetTransparentIndex() const { return m_transparentIndex; }
    void SetTransparentIndex(uint32_t index);
    float GetDelay() const { return m_delay; }
    void SetDelay(float seconds) { m_delay = seconds; }
    bool GetTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool GetInterlaced() const { return m_interlaced; }
    void SetInterlaced(bool interlaced) { m_interlaced = interlaced; }
    // 0 none, 1 keep, 2 restore to background, 3 restore to previous.
    uint32_t GetDisposal() const { return m_disposal; }
    void SetDisposal(uint32_t disposal) { m_disposal = disposal; }

    uint32_t GetPixelCount() const { return static_cast<uint32_t>(m_pixels.size()); }
    // Index 0 outside; writes outside are ignored.
    uint8_t GetIndex(uint32_t pixel) const;
    void SetIndex(uint32_t pixel, uint8_t index);
    // Opaque; opaque black outside the palette (and without any palette).
    CRgba GetColour(uint32_t index) const;
    CRgba GetTransparentColour() const { return GetColour(m_transparentIndex); }
    CRgba GetPixelColour(uint32_t x, uint32_t y) const;
    // The first palette entry nearest in red, green and blue.
    uint8_t FindNearestIndex(const CRgba& colour) const;
    void SetPixelColour(uint32_t x, uint32_t y, const CRgba& colour);

    // The frame's colours into the image, at the frame's size; with
    // useTransparency (and the frame transparent) pixels of the transparent
    // colour become the background.
    void Render(CKelmarImage& image, bool useTransparency, const CRgba& background) const;
    // The image's pixels through the palette; unless keepSize the frame
    // takes the image's size first.
    void FromImage(const CKelmarImage& image, bool keepSize);
    // The other frame's picture through this frame's palette, with its
    // timing, place and flags; this frame's palette and disposal stay.
    void CopyFrom(const CGifFrame& other);
    // -1 when the file does not hold it.
    int GetIndexInFile() const;

    // One image from the byte after its 0x2C, with the control values read
    // before it. False when the file is broken or ends inside the image; the
    // pixels decoded so far are kept.
    bool Read(std::istream& in, const CGifControl* control);
    // Frames are always written without interlacing.
    void Write(std::ostream& out);

private:
    const std::vector<uint8_t>& GetPalette() const;
    void ReorderInterlaced();

    std::vector<uint8_t> m_pixels;
    // RGB triples.
    std::vector<uint8_t> m_palette;
    CGifFile* m_file;
    float m_delay = 1.0f;
    uint32_t m_width = 1;
    uint32_t m_height = 1;
    uint32_t m_left = 0;
    uint32_t m_top = 0;
    uint32_t m_transparentIndex = 0;
    uint32_t m_colourBits = 4;
    bool m_transparent = false;
    bool m_interlaced = false;
    uint32_t m_disposal = 2;
};
