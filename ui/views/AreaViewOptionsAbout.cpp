/*
 * Draws the About page: a caption bar on the left and a fixed list of text lines, each at its own
 * y. GetLines builds the lines afresh on every Draw, from the program kind, its version and the
 * support address.
 */
#include "ui/views/AreaViewOptionsAbout.h"

#include "ui/widgets/SkinPictures.h"

#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/WidgetText.h"
#include "util/ApplicationKind.h"
#include "util/Log.h"
#include "util/Version.h"

#include <cstdio>

#ifndef TAVRIK_SUPPORT_ADDRESS
// Used when the build defines no support address of its own.
#define TAVRIK_SUPPORT_ADDRESS "tavrik.invalid"
#endif

namespace
{
const char* const kSource = "CAreaViewOptionsAbout";
const int32_t kTextX = 60;
} // namespace

const char* CAreaViewOptionsAbout::GetSupportAddress()
{
    return TAVRIK_SUPPORT_ADDRESS;
}

CAreaViewOptionsAbout::CAreaViewOptionsAbout(CArea* parent) : CArea(parent, 600, 400)
{
    SetName("CAreaViewOptionsAbout");
    // Construction and destruction are logged, so each build and teardown of the page shows in the
    // log.
    LogMessage(kSource, "Open", 1);
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("About", true, true);
    AddChild(m_caption);
}

CAreaViewOptionsAbout::~CAreaViewOptionsAbout()
{
    LogMessage(kSource, "Close", 1);
}

std::vector<std::pair<int32_t, std::string>> CAreaViewOptionsAbout::GetLines() const
{
    const CVersion version = GetProgramVersion();
    char first[128];
    // A name and version longer than the buffer are cut to 127 characters by snprintf.
    std::snprintf(first, sizeof(first), "%s Version %u.%u.%u", GetProgramKindName().c_str(),
                  version.GetMajor(), version.GetMinor(), version.GetBuild());
    std::vector<std::pair<int32_t, std::string>> lines = {
        {20, first},
        {40, "For " + OperatingSystemToText(kOperatingSystemLinux)},
        {80, "For product support and software updates,"},
        {100, std::string("please visit ") + GetSupportAddress()},
        {180, "This program is protected by copyright law"},
        {200, "and international treaties. Copying or passing on"},
        {220, "this program, or any part of it, without"},
        {240, "permission is not allowed."},
    };
    for (auto& line : lines)
    {
        // Every line, the program name included, is upper-cased after it is built.
        line.second = UpperCaseText(line.second);
    }
    return lines;
}

void CAreaViewOptionsAbout::Layout()
{
    if (m_caption)
    {
        // The caption is 40 wide on pages under 800 wide and 50 otherwise.
        m_caption->SetRect(SkinPictures::Box(0, 0, GetWidth() < 800 ? 40 : 50, GetHeight()));
    }
}

void CAreaViewOptionsAbout::Draw()
{
    CArea::Draw();
    for (const auto& line : GetLines())
    {
        // Text starts at x 60, to the right of the caption, which is at most 50 wide.
        DrawText(line.second, CPoint(kTextX, line.first), 0, 0, true);
    }
}
