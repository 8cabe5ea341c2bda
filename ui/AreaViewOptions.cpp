/*
 * Creates the options window at 40 by 40, keeping the root proxy.
 */
#include "ui/AreaViewOptions.h"

CAreaViewOptions::CAreaViewOptions(CArea* parent, CProxyTavrik* root) : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CAreaViewOptions");
}
