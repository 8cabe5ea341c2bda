/*
 * Creates the programmer view as a plain area, not a window, keeping the root proxy.
 */
#include "ui/AreaViewProgrammer.h"

CAreaViewProgrammer::CAreaViewProgrammer(CArea* parent, CProxyTavrik* root) : CArea(parent), m_root(root)
{
    SetName("CAreaViewProgrammer");
}
