#pragma once

#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

// One button playback as the web pages show it.
struct CWebButton
{
    bool exists = false;
    uint32_t function = 3;
    std::string label;
    CRgba colour;
};

// One fixture of the patch list.
struct CWebFixture
{
    uint32_t channel = 0;
    std::string personality;
};

// What the web server's pages show, copied by the engine thread so that the
// server's thread never reads a live engine object.
struct CWebSnapshot
{
    // The button playbacks by index; the banks show the first 64.
    std::vector<CWebButton> buttons;
    bool releaseMode = false;
    std::vector<CWebFixture> fixtures;
};
