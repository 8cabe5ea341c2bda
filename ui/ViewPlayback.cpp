/*
 * Creates the named playback settings window and keeps the root.
 */
#include "ui/ViewPlayback.h"

CViewPlayback::CViewPlayback(CArea* parent, CProxyTavrik* root) : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CViewPlayback");
}
