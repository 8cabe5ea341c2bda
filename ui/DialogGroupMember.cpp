#include "ui/DialogGroupMember.h"

CDialogGroupMember::CDialogGroupMember(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CDialogGroupMember");
}
