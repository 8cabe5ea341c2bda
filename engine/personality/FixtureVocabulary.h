#pragma once

#include <cstdint>
#include <string>

// The kind of a personality model; 18 also means "not set".
enum FixtureClass : uint32_t
{
    fcScanner = 0,
    fcYokeSpot = 1,
    fcColourChanger = 2,
    fcStrobe = 3,
    fcFog = 4,
    fcDimmer = 5,
    fcDimmerChannel = 6,
    fcConventional = 7,
    fcYokeWash = 8,
    fcPanel = 9,
    fcPixel = 10,
    fcFan = 11,
    fcBarrel = 12,
    fcFlower = 13,
    fcLed = 14,
    fcSwitchpack = 15,
    fcSwitchChannel = 16,
    fcLaser = 17,
    fcUnknown = 18,
};

// The order in which the cells of a pixel fixture form a matrix; 9 is "not set".
enum MatrixMapping : uint32_t
{
    mmHlvt = 0,
    mmHrvt = 1,
    mmVbhr = 2,
    mmVbhl = 3,
    mmVthl = 4,
    mmCwtl = 5,
    mmCctl = 6,
    mmCwbr = 7,
    mmCwbl = 8,
    mmUnknown = 9,
};

std::string GetFixtureClassName(FixtureClass fixtureClass);
FixtureClass ParseFixtureClass(const std::string& text);
std::string GetMatrixMappingCode(MatrixMapping mapping);
MatrixMapping ParseMatrixMapping(const std::string& text);
