/*
 * Frames the programmer view. A screen size index picks a skin picture, the frame takes that
 * picture's size, and the view is placed in a content rectangle chosen by the same index.
 * SetScreenSize loads the picture and relays out, Layout reads GetContentRect, and Draw paints the
 * picture at the origin.
 */
#include "ui/programmer/AreaProgrammer.h"

#include "ui/programmer/AreaViewProgrammer.h"
#include "ui/widgets/SkinPictures.h"

CAreaProgrammer::CAreaProgrammer(CArea* parent, CProxyTavrik* root) : CArea(parent), m_root(root)
{
    SetName("CAreaProgrammer");
    m_view = new CAreaViewProgrammer(this, root);
    AddChild(m_view);
    // Set to 15 first so that SetScreenSize(9) differs from the current index and really loads a
    // background.
    m_screenSize = 15;
    SetScreenSize(9);
}

CAreaProgrammer::~CAreaProgrammer() = default;

void CAreaProgrammer::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    // Counts only real loads; a repeated index returns early without counting.
    ++m_backgroundLoads;
    if (index == 6)
    {
        // Index 6 stretches the XGA picture to kXgaPlusWidth wide and scales its height by
        // kXgaPlusFactor; 4, 5 and 7 use the XGA picture as it is.
        const CKelmarImage picture = SkinPictures::Load("programmer_xga");
        m_background = SkinPictures::ScaledTo(
            picture, kXgaPlusWidth, static_cast<int>(picture.GetHeight() * SkinPictures::kXgaPlusFactor));
    }
    else if (index == 4 || index == 5 || index == 7)
    {
        m_background = SkinPictures::Load("programmer_xga");
    }
    else
    {
        m_background = SkinPictures::Load("programmer");
    }
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    Relayout();
}

CRect CAreaProgrammer::GetContentRect() const
{
    const ApplicationKind kind = SkinPictures::ScreenKind();
    const bool ownKinds = kind == kApplicationTavrik || kind == SkinPictures::kKindDaskin;
    // Indexes 6 and 4, 5, 7 use fixed rectangles that are one pixel smaller each way on the
    // application's own screen kinds. Every other index insets the frame by 5 on each side.
    if (m_screenSize == 6)
    {
        return SkinPictures::Box(4, 2, 514, ownKinds ? 340 : 341);
    }
    if (m_screenSize == 4 || m_screenSize == 5 || m_screenSize == 7)
    {
        return ownKinds ? SkinPictures::Box(4, 2, 446, 306) : SkinPictures::Box(4, 2, 447, 307);
    }
    CRect rect = GetLocalRect();
    rect.Shrink(5);
    return rect;
}

void CAreaProgrammer::Layout()
{
    if (m_view)
    {
        m_view->SetRect(GetContentRect());
    }
}

void CAreaProgrammer::Draw()
{
    m_background.Draw(*this, CPoint(0, 0));
}
