/*
 * Shows one digit of a bank number over a skin background. The constructor and SetValue set the
 * digit's character through Refresh. SetScreenSize swaps the background picture and the digit's
 * box, then resizes the area to fit that picture.
 */
#include "ui/main/AreaSegment.h"

#include "ui/main/Digit.h"
#include "ui/widgets/SkinPictures.h"

#include <string>

CAreaSegment::CAreaSegment(CArea* parent, bool drawBackground)
    : CArea(parent), m_drawBackground(drawBackground)
{
    SetName("CAreaSegment");
    m_digit = new CDigit(this);
    AddChild(m_digit);
    SetScreenSize(9);
    Refresh();
}

void CAreaSegment::SetValue(uint32_t value)
{
    if (value == m_value)
    {
        return;
    }
    m_value = value;
    Refresh();
}

void CAreaSegment::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    // Indices 4 and 5 use the "segment_xga" picture and 6 its XGA-plus load; every other index
    // uses "segment_sxga" with a larger digit box.
    if (index == 4 || index == 5)
    {
        m_background = SkinPictures::Load("segment_xga");
        m_digit->SetRect(SkinPictures::Box(7, 12, 45, 56));
    }
    else if (index == 6)
    {
        m_background = SkinPictures::LoadXgaPlus("segment_xga");
        m_digit->SetRect(SkinPictures::Box(7, 13, 50, 62));
    }
    else
    {
        m_background = SkinPictures::Load("segment_sxga");
        m_digit->SetRect(SkinPictures::Box(10, 15, 55, 69));
    }
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    Invalidate();
}

void CAreaSegment::Refresh()
{
    // A bank above 8 shows only its first figure.
    m_digit->SetCharacter(std::to_string(m_value + 1)[0]);
}

void CAreaSegment::Draw()
{
    if (m_drawBackground)
    {
        DrawImage(CPoint(0, 0), m_background);
    }
}
