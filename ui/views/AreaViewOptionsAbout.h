#pragma once

#include "ui/graphics/Area.h"

#include <string>
#include <vector>

class CCaptionBar;

// The "About" options page: which program and version runs on which
// system, where support is found, and a legal notice, all in capitals.
class CAreaViewOptionsAbout : public CArea
{
public:
    // The support address shown: one constant of the build.
    static const char* GetSupportAddress();

    explicit CAreaViewOptionsAbout(CArea* parent);
    ~CAreaViewOptionsAbout() override;

    // The lines drawn, with their y, as they appear on the page.
    std::vector<std::pair<int32_t, std::string>> GetLines() const;

    void Layout() override;
    void Draw() override;

private:
    CCaptionBar* m_caption = nullptr;
};
