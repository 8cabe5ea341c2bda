#include "ui/AreaTavrik.h"

#include "ui/graphics/Screen.h"

CAreaTavrik::CAreaTavrik(CArea* parent, CProxyTavrik* proxy) : CArea(parent), m_proxy(proxy) {}

CAreaTavrik::~CAreaTavrik() = default;

void CAreaTavrik::Paint()
{
    // Until the main screen stands, the root paints the background only.
    if (m_dirty)
    {
        Screen_FillRect(m_rect, CRgba(0x20, 0x20, 0x28, 0xFF));
        m_dirty = false;
    }
    CArea::Paint();
}
