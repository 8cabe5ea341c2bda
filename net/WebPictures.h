#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

typedef struct gdImageStruct* gdImagePtr;

// The patch list's pictures: a DIP switch set to a fixture's address and a
// seven-segment display of it. Both are pasted together from small images
// ("dipswitch", "dip_on", "dip_off" and "segment0" to "segment9") that are
// read once from a folder and never changed afterwards, so one thread may
// draw while another owns the server.
class CWebPictures
{
public:
    // Canvas of the seven-segment picture, the place of each character, and
    // the size the picture is scaled to.
    static constexpr int kSegmentCanvasWidth = 165;
    static constexpr int kSegmentCanvasHeight = 69;
    static constexpr int kSegmentStep = 55;
    static constexpr int kSegmentWidth = 94;
    static constexpr int kSegmentHeight = 42;
    // The ten switches sit this far from the right and bottom edges of the
    // DIP-switch canvas, one every kSwitchStep pixels.
    static constexpr int kSwitchRight = 114;
    static constexpr int kSwitchBottom = 30;
    static constexpr int kSwitchStep = 11;

    CWebPictures();
    ~CWebPictures();
    CWebPictures(const CWebPictures&) = delete;
    CWebPictures& operator=(const CWebPictures&) = delete;

    // Reads the images from the folder; a missing or broken one is logged
    // and the pictures that need it are not drawn. False when any is missing.
    bool Load(const boost::filesystem::path& folder);

    // PNG bytes of the DIP switch showing the number's low ten bits (switch
    // 1 is bit 0); empty when the images are missing.
    std::vector<uint8_t> DrawDipSwitch(uint32_t number) const;
    // PNG bytes of up to three characters on a seven-segment display; a
    // character without an image stays dark. Empty when it cannot be drawn.
    std::vector<uint8_t> DrawSegments(const std::string& characters) const;

    // "dipswitch" followed by one to four digits and ".png": true with the
    // number.
    static bool ParseDipSwitchName(const std::string& name, uint32_t& number);
    // "segment" followed by exactly three digits and ".png": true with them.
    static bool ParseSegmentName(const std::string& name, std::string& digits);

private:
    gdImagePtr m_dipSwitch = nullptr;
    gdImagePtr m_dipOn = nullptr;
    gdImagePtr m_dipOff = nullptr;
    gdImagePtr m_segments[10] = {};
};
