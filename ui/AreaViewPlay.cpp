/*
 * Creates the play window at 40 by 40, keeping the root proxy.
 */
#include "ui/AreaViewPlay.h"

CAreaViewPlay::CAreaViewPlay(CArea* parent, CProxyTavrik* root) : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CAreaViewPlay");
}
