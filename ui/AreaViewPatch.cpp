/*
 * Creates the patch window at 40 by 40, keeping the root proxy.
 */
#include "ui/AreaViewPatch.h"

CAreaViewPatch::CAreaViewPatch(CArea* parent, CProxyTavrik* root) : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CAreaViewPatch");
}
