/*
 * Builds clipboard items from mirror objects, one builder per kind. Each builder stamps the kind,
 * lets the matching payload copy what it needs out of the mirror object, and returns the item so
 * calls can chain or the item can be passed straight on. No builder clears or touches the other
 * payloads, so an item reused across kinds still carries old data in them; readers go by GetKind
 * alone to decide which payload means anything.
 */
#include "proxy/clipboard/ClipboardItem.h"

#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxPersWheel.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxPlayback.h"

CClipboardItem& CClipboardItem::SetFixture(const CPrxFixture& source)
{
    m_kind = ckFixture;
    m_fixture.Set(source);
    return *this;
}

// The group payload clears its member list before copying, so setting a second group replaces the
// first one's members rather than appending to them.
CClipboardItem& CClipboardItem::SetGroup(const CPrxGroup& source)
{
    m_kind = ckGroup;
    m_group.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetGroupMember(const CPrxGroupMember& source)
{
    m_kind = ckGroupMember;
    m_groupMember.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetCueList(const CPrxCueList& source)
{
    m_kind = ckCueList;
    m_cueList.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetCue(const CPrxCue& source)
{
    m_kind = ckCue;
    m_cue.Set(source);
    return *this;
}

// A programmer stream, not a cue stream, fills this payload, so the programmer overload of the
// stream's Set runs and every copied change arrives with zero times.
CClipboardItem& CClipboardItem::SetCueStream(const CPrxProgrammerStream& source)
{
    m_kind = ckCueStream;
    m_cueStream.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetCueChange(const CPrxCueChange& source)
{
    m_kind = ckCueChange;
    m_cueChange.Set(source);
    return *this;
}

// The stack payload copies every item the stack returns as non-null into its own vector, so later
// edits to the mirror's stack do not reach the clipboard.
CClipboardItem& CClipboardItem::SetStack(const CPrxStack& source)
{
    m_kind = ckStack;
    m_stack.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetStackItem(const CPrxStackItem& source)
{
    m_kind = ckStackItem;
    m_stackItem.Set(source);
    return *this;
}

// The stack list payload copies each stack, together with its items, and the loop flag; it never
// reads a speed from the mirror.
CClipboardItem& CClipboardItem::SetStackList(const CPrxStackList& source)
{
    m_kind = ckStackList;
    m_stackList.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetPlayback(const CPrxPlayback& source)
{
    m_kind = ckPlayback;
    m_playback.Set(source);
    return *this;
}

// The personality builders follow the same pattern, delegating all copying to the payload's own
// Set.
CClipboardItem& CClipboardItem::SetPersManufacturer(const CPrxPersManufacturer& source)
{
    m_kind = ckPersManufacturer;
    m_persManufacturer.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetPersModel(const CPrxPersModel& source)
{
    m_kind = ckPersModel;
    m_persModel.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetPersMode(const CPrxPersMode& source)
{
    m_kind = ckPersMode;
    m_persMode.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetPersSub(const CPrxPersSub& source)
{
    m_kind = ckPersSub;
    m_persSub.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetPersWheel(const CPrxPersWheel& source)
{
    m_kind = ckPersWheel;
    m_persWheel.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetPersRange(const CPrxPersRange& source)
{
    m_kind = ckPersRange;
    m_persRange.Set(source);
    return *this;
}

CClipboardItem& CClipboardItem::SetPersSlot(const CPrxPersSlot& source)
{
    m_kind = ckPersSlot;
    m_persSlot.Set(source);
    return *this;
}
