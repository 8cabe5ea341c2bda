/*
 * Creates the named cue-list editor window and keeps the root.
 */
#include "ui/ViewCueList.h"

CViewCueList::CViewCueList(CArea* parent, CProxyTavrik* root) : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CViewCueList");
}
