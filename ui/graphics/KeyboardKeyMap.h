#pragma once

#include <cstdint>

// Where the keys of the on-screen keyboard lie on its two pictures, "keyboard"
// (large) and "keyboard_xga". The widget hit-tests and lights keys with this
// table and the resource generator cuts the see-through key areas from it, so
// the picture and the touch areas cannot drift apart. Plain data: no SDL.
namespace KeyboardKeyMap
{
// Every key of a layout has the same height.
constexpr int kLargeKeyHeight = 62;
constexpr int kXgaKeyHeight = 48;
// The table covers the SDL key codes 8 to 304.
constexpr int kFirstCode = 8;
constexpr int kLastCode = 304;

struct Key
{
    // The SDL key code a touch produces, and the code of the shifted
    // character that shares the key (0 for none).
    int code;
    int shiftedCode;
    // Left x, top y and width on the large and on the XGA picture.
    int largeX;
    int largeY;
    int largeWidth;
    int xgaX;
    int xgaY;
    int xgaWidth;
    // What the picture prints on the key.
    const char* legend;
};

constexpr Key kKeys[] = {
    {27, 0, 44, 21, 61, 36, 18, 48, "Esc"},          {49, 33, 108, 21, 61, 88, 18, 48, "1"},
    {50, 64, 172, 21, 61, 139, 18, 48, "2"},         {51, 35, 236, 21, 61, 192, 18, 48, "3"},
    {52, 36, 300, 21, 61, 245, 18, 48, "4"},         {53, 37, 364, 21, 61, 295, 18, 48, "5"},
    {54, 94, 428, 21, 61, 341, 18, 48, "6"},         {55, 38, 492, 21, 61, 396, 18, 48, "7"},
    {56, 42, 556, 21, 61, 449, 18, 48, "8"},         {57, 40, 620, 21, 61, 498, 18, 48, "9"},
    {48, 41, 684, 21, 61, 548, 18, 48, "0"},         {45, 95, 748, 21, 61, 600, 18, 48, "-"},
    {61, 43, 812, 21, 61, 650, 18, 48, "="},         {8, 0, 876, 21, 100, 703, 18, 79, "Back"},
    {9, 0, 44, 85, 92, 36, 70, 73, "Tab"},           {113, 0, 139, 85, 61, 111, 70, 48, "Q"},
    {119, 0, 203, 85, 61, 164, 70, 48, "W"},         {101, 0, 267, 85, 61, 215, 70, 48, "E"},
    {114, 0, 331, 85, 61, 266, 70, 48, "R"},         {116, 0, 395, 85, 61, 317, 70, 48, "T"},
    {121, 0, 459, 85, 61, 368, 70, 48, "Y"},         {117, 0, 523, 85, 61, 420, 70, 48, "U"},
    {105, 0, 587, 85, 61, 471, 70, 48, "I"},         {111, 0, 651, 85, 61, 521, 70, 48, "O"},
    {112, 0, 715, 85, 61, 573, 70, 48, "P"},         {91, 123, 779, 85, 61, 625, 70, 48, "["},
    {93, 125, 843, 85, 61, 676, 70, 48, "]"},        {92, 124, 907, 85, 69, 727, 70, 53, "\\"},
    {301, 0, 44, 149, 109, 37, 120, 88, "Caps"},     {97, 0, 156, 149, 61, 125, 120, 48, "A"},
    {115, 0, 220, 149, 61, 178, 120, 48, "S"},       {100, 0, 284, 149, 61, 229, 120, 48, "D"},
    {102, 0, 348, 149, 61, 280, 120, 48, "F"},       {103, 0, 412, 149, 61, 330, 120, 48, "G"},
    {104, 0, 476, 149, 61, 381, 120, 48, "H"},       {106, 0, 540, 149, 61, 432, 120, 48, "J"},
    {107, 0, 604, 149, 61, 484, 120, 48, "K"},       {108, 0, 668, 149, 61, 535, 120, 48, "L"},
    {59, 58, 732, 149, 61, 588, 120, 48, ";"},       {39, 34, 796, 149, 61, 639, 120, 48, "'"},
    {13, 0, 860, 149, 116, 689, 120, 92, "Enter"},   {304, 0, 44, 213, 141, 37, 171, 111, "Shift"},
    {122, 0, 188, 213, 61, 151, 171, 48, "Z"},       {120, 0, 252, 213, 61, 202, 171, 48, "X"},
    {99, 0, 316, 213, 61, 253, 171, 48, "C"},        {118, 0, 380, 213, 61, 305, 171, 48, "V"},
    {98, 0, 444, 213, 61, 356, 171, 48, "B"},        {110, 0, 508, 213, 61, 407, 171, 48, "N"},
    {109, 0, 572, 213, 61, 459, 171, 48, "M"},       {44, 60, 636, 213, 61, 510, 171, 48, ","},
    {46, 62, 700, 213, 61, 561, 171, 48, "."},       {47, 63, 764, 213, 61, 612, 171, 48, "/"},
    {303, 0, 828, 213, 148, 663, 171, 118, "Shift"}, {32, 0, 285, 277, 450, 231, 222, 355, ""},
};

constexpr int kKeyCount = static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]));

// The key a code stands for, shifted characters included; null for none.
constexpr const Key* FindKey(int code)
{
    if (code < kFirstCode || code > kLastCode)
    {
        return nullptr;
    }
    for (const Key& key : kKeys)
    {
        if (key.code == code || (key.shiftedCode != 0 && key.shiftedCode == code))
        {
            return &key;
        }
    }
    return nullptr;
}

// A key's rectangle on one layout: from (x, y) to (x + width, y + height),
// both corners inside, so it spans width + 1 by height + 1 pixels.
struct KeyRect
{
    int x;
    int y;
    int width;
    int height;
};

constexpr KeyRect GetKeyRect(const Key& key, bool large)
{
    return large ? KeyRect{key.largeX, key.largeY, key.largeWidth, kLargeKeyHeight}
                 : KeyRect{key.xgaX, key.xgaY, key.xgaWidth, kXgaKeyHeight};
}
} // namespace KeyboardKeyMap
