/*
 * Keeps only a group member's label, copied from the mirror.
 */
#include "proxy/clipboard/ClipboardGroupMember.h"

#include "proxy/playback/PrxGroupMember.h"

void CClipboardGroupMember::Set(const CPrxGroupMember& member)
{
    m_label = member.GetLabel();
}
