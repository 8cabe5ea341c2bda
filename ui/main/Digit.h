#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <map>
#include <string>

// One seven-segment character drawn from a skin picture per character. The
// pictures are scaled to the digit's size once and cached until it is
// resized.
class CDigit : public CArea
{
public:
    explicit CDigit(CArea* parent);

    void SetCharacter(char character);
    char GetCharacter() const { return m_character; }
    // The skin picture's name of a character.
    static std::string PictureName(char character);
    // Pictures scaled so far (tests).
    size_t GetCachedCount() const { return m_cache.size(); }

    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override {}
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override {}
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override {}

private:
    char m_character = '-';
    std::map<char, CKelmarImage> m_cache;
};
