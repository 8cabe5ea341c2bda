#pragma once

#include "tools/resgen/Canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Everything the resource generator writes beside the program, in one table:
// the glyph pages, the base skin, the gobo libraries, the sounds, the fonts
// and their licences. The resource tests read the same table, so a name the
// screens ask for and the file that answers it cannot drift apart.

// One picture, written once at one size as "<name, spaces as '_'>-<width>.png".
struct CPicture
{
    // Folder relative to the program's folder: "glyphs/display", "skin", ...
    std::string folder;
    // The glyph name the screens ask for.
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(CCanvas&)> draw;

    std::string FileName() const;
};

// One gobo image of a gobo library, written as "<name>.bmp" (32 bits).
struct CGoboPicture
{
    std::string folder;
    std::string name;
    std::function<void(CCanvas&)> draw;
};

// A small text file the generator writes as it is (the gobo libraries'
// "library.txt").
struct CTextFile
{
    std::string path;
    std::string text;
};

// One sound: 16-bit, 44100 Hz stereo WAV named "<name>.wav".
struct CSound
{
    std::string name;
    std::function<std::vector<int16_t>()> synthesise;
};

// A font or licence file copied unchanged from a Debian package.
struct CCopiedFile
{
    std::string package;
    // The file's name in the package ("LiberationSans-Regular.ttf", "copyright").
    std::string source;
    // Where it goes, relative to the program's folder.
    std::string target;
};

struct CInventory
{
    std::vector<CPicture> pictures;
    std::vector<CGoboPicture> gobos;
    std::vector<CTextFile> texts;
    std::vector<CSound> sounds;
    std::vector<CCopiedFile> fonts;
    std::vector<CCopiedFile> licences;
    // The folders the generator owns: emptied and rewritten at every run.
    std::vector<std::string> folders;

    // Null when no picture of that folder has the name.
    const CPicture* Find(const std::string& folder, const std::string& name) const;
};

// The sample rate and channel count of every sound.
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

// The whole inventory; the language page holds one badge per stem.
CInventory BuildInventory(const std::vector<std::string>& languageStems);

// The glyph pages the interface loads (sub-folders of "glyphs").
std::vector<std::string> GlyphPageNames();
