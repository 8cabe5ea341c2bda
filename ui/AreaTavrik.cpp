#include "ui/AreaTavrik.h"

#include "ui/graphics/Screen.h"

CAreaTavrik::CAreaTavrik(CArea* parent, CProxyTavrik* proxy) : CArea(parent), m_proxy(proxy)
{
    SetName("CAreaTavrik");
}

CAreaTavrik::~CAreaTavrik() = default;

void CAreaTavrik::Draw()
{
    // Until the main screen stands, the root paints the background only.
    Screen_FillRect(GetScreenRect(), CRgba(0x20, 0x20, 0x28, 0xFF));
}
