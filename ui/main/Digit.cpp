/*
 * Draws one segment-display character from a skin picture chosen by PictureName and scaled to the
 * digit's current size. Each character's scaled picture stays in a map so later draws reuse it,
 * and Layout empties the map so the next draw rescales at the new size.
 */
#include "ui/main/Digit.h"

#include "ui/widgets/SkinPictures.h"

CDigit::CDigit(CArea* parent) : CArea(parent, 22, 28)
{
    SetName("CDigit");
}

void CDigit::SetCharacter(char character)
{
    // An unchanged character requests no repaint.
    if (character == m_character)
    {
        return;
    }
    m_character = character;
    Invalidate();
}

std::string CDigit::PictureName(char character)
{
    switch (character)
    {
    case ':':
        return "segment_colon";
    case ' ':
        return "segment_off";
    case 'a':
        return "segment_am";
    case 'p':
        return "segment_pm";
    default:
        // Any other character, digits and '-' included, is appended to "segment", so '7' gives
        // "segment7".
        return std::string("segment") + character;
    }
}

void CDigit::Layout()
{
    m_cache.clear();
}

void CDigit::Draw()
{
    auto it = m_cache.find(m_character);
    if (it == m_cache.end())
    {
        const CKelmarImage picture = SkinPictures::Load(PictureName(m_character));
        it = m_cache.emplace(m_character, SkinPictures::ScaledTo(picture, GetWidth(), GetHeight())).first;
    }
    DrawImage(CPoint(0, 0), it->second);
}

void CDigit::OnMouseMove(const CPoint& point)
{
    PassMouseMoveToParent(point);
}
