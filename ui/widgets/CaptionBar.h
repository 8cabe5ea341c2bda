#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <cstdint>
#include <string>

// The title strip down the side of every dialog and of several views: a bar
// with shaped corners tinted in the foreground colour, the title written
// along it in the background colour (turned by 270 degrees on a vertical
// bar), or a picture instead of the title, and an optional icon near the
// top. 50 x 200, font size 18.
class CCaptionBar : public CArea
{
public:
    CCaptionBar(CArea* parent, bool flipped = false);

    // As the label's SetText; a new caption lays the bar out again.
    void SetCaption(const std::string& text, bool translate = false, bool upperCase = false);
    const std::string& GetCaption() const { return m_caption; }
    void SetPicture(const CKelmarImage& picture);
    void SetIcon(const CKelmarImage& icon);
    void SetShowPicture(bool show);
    void SetShowIcon(bool show);
    // 0 vertical (the default), anything else horizontal; the bar picture
    // follows at the next layout.
    void SetHorizontal(int32_t horizontal);
    int32_t GetHorizontal() const { return m_horizontal; }
    // The caption as the bar draws it, shortened in the middle to its room.
    std::string GetShownCaption() const;

    // The foreground colour tints the bar; it does not reach the children.
    void SetForegroundColour(const CRgba& colour) override;
    // The background colour is also the text colour.
    void SetBackgroundColour(const CRgba& colour) override;
    // The text always takes the background colour.
    void SetTextColour(const CRgba& colour) override {}
    void Layout() override;
    void Draw() override;

private:
    std::string m_caption;
    CKelmarImage m_picture;
    CKelmarImage m_barImage;
    CKelmarImage m_icon;
    bool m_showPicture = false;
    bool m_showIcon = false;
    int32_t m_horizontal = 0;
    bool m_flipped;
};
