/*
 * Creates the groups window at 40 by 40, keeping the root proxy.
 */
#include "ui/AreaViewGroup.h"

CAreaViewGroup::CAreaViewGroup(CArea* parent, CProxyTavrik* root) : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CAreaViewGroup");
}
