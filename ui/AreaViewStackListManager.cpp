/*
 * Creates the stack-list manager window at 40 by 40, keeping the root proxy.
 */
#include "ui/AreaViewStackListManager.h"

CAreaViewStackListManager::CAreaViewStackListManager(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CAreaViewStackListManager");
}
