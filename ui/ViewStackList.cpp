/*
 * Creates the named stack-list editor window and keeps the root.
 */
#include "ui/ViewStackList.h"

CViewStackList::CViewStackList(CArea* parent, CProxyTavrik* root) : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CViewStackList");
}
