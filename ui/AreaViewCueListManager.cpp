/*
 * Creates the cue-list manager window at 40 by 40, keeping the root proxy.
 */
#include "ui/AreaViewCueListManager.h"

CAreaViewCueListManager::CAreaViewCueListManager(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CAreaViewCueListManager");
}
