/*
 * Declares the clipboard entry that ties every copied payload type together. A caller fills one
 * through a Set builder from a mirror object. A paste reads it back by checking GetKind and then
 * taking the matching Get copy. Since every payload is a by-value member, this header includes
 * each clipboard payload header, while the mirror types stay forward-declared.
 */
#pragma once

#include "proxy/clipboard/ClipboardCue.h"
#include "proxy/clipboard/ClipboardCueChange.h"
#include "proxy/clipboard/ClipboardCueList.h"
#include "proxy/clipboard/ClipboardCueStream.h"
#include "proxy/clipboard/ClipboardFixture.h"
#include "proxy/clipboard/ClipboardGroup.h"
#include "proxy/clipboard/ClipboardGroupMember.h"
#include "proxy/clipboard/ClipboardKind.h"
#include "proxy/clipboard/ClipboardPlayback.h"
#include "proxy/clipboard/ClipboardStack.h"
#include "proxy/clipboard/ClipboardStackItem.h"
#include "proxy/clipboard/ClipboardStackList.h"
#include "proxy/personality/ClipboardPersManufacturer.h"
#include "proxy/personality/ClipboardPersMode.h"
#include "proxy/personality/ClipboardPersModel.h"
#include "proxy/personality/ClipboardPersRange.h"
#include "proxy/personality/ClipboardPersSlot.h"
#include "proxy/personality/ClipboardPersSub.h"
#include "proxy/personality/ClipboardPersWheel.h"

// Only references to these are taken here, so declarations suffice; ClipboardItem.cpp includes
// their headers for the builders.
class CPrxCue;
class CPrxCueChange;
class CPrxCueList;
class CPrxFixture;
class CPrxGroup;
class CPrxGroupMember;
class CPrxPersManufacturer;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersSub;
class CPrxPersWheel;
class CPrxPlayback;
class CPrxProgrammerStream;
class CPrxStack;
class CPrxStackItem;
class CPrxStackList;

// One entry of the clipboard: a kind and one payload per kind, held by
// value. Only the payload the kind names means anything; the builders set
// the kind and fill that payload and leave the others as they were. Copies
// are deep: an item shares nothing with the one it was copied from.
class CClipboardItem
{
public:
    // Starts with m_kind at ckNone, so IsEmpty is true until a builder runs.
    CClipboardItem() = default;

    // Plain copy assignment: the kind and all eighteen payloads are copied, including those the
    // kind does not name.
    void Assign(const CClipboardItem& other) { *this = other; }
    // Returned as int; compare it with the ClipboardKind values, where 1 to 18 name a payload and
    // ckNone (19) means empty.
    int GetKind() const { return m_kind; }
    // Only a default-built item, or one assigned from such an item, is empty, because every
    // builder overwrites the kind.
    bool IsEmpty() const { return m_kind == ckNone; }

    // Each builder returns this item, so a caller can write item.SetFixture(f) and pass the result
    // on in one expression.
    CClipboardItem& SetFixture(const CPrxFixture& fixture);
    CClipboardItem& SetGroup(const CPrxGroup& group);
    CClipboardItem& SetGroupMember(const CPrxGroupMember& member);
    CClipboardItem& SetCueList(const CPrxCueList& list);
    CClipboardItem& SetCue(const CPrxCue& cue);
    // The programmer values of one fixture or cell.
    CClipboardItem& SetCueStream(const CPrxProgrammerStream& stream);
    CClipboardItem& SetCueChange(const CPrxCueChange& change);
    CClipboardItem& SetStack(const CPrxStack& stack);
    CClipboardItem& SetStackItem(const CPrxStackItem& item);
    CClipboardItem& SetStackList(const CPrxStackList& list);
    CClipboardItem& SetPlayback(const CPrxPlayback& playback);
    CClipboardItem& SetPersManufacturer(const CPrxPersManufacturer& manufacturer);
    CClipboardItem& SetPersModel(const CPrxPersModel& model);
    CClipboardItem& SetPersMode(const CPrxPersMode& mode);
    CClipboardItem& SetPersSub(const CPrxPersSub& cell);
    CClipboardItem& SetPersWheel(const CPrxPersWheel& wheel);
    CClipboardItem& SetPersRange(const CPrxPersRange& range);
    CClipboardItem& SetPersSlot(const CPrxPersSlot& slot);

    // Copies of the payloads, whatever the kind: callers test it first.
    CClipboardFixture GetFixture() const { return m_fixture; }
    // Each call copies the whole payload, vectors and strings included; a loop that reads one
    // payload many times should take one copy first.
    CClipboardGroup GetGroup() const { return m_group; }
    CClipboardGroupMember GetGroupMember() const { return m_groupMember; }
    CClipboardCueList GetCueList() const { return m_cueList; }
    CClipboardCue GetCue() const { return m_cue; }
    CClipboardCueStream GetCueStream() const { return m_cueStream; }
    CClipboardCueChange GetCueChange() const { return m_cueChange; }
    CClipboardStack GetStack() const { return m_stack; }
    CClipboardStackItem GetStackItem() const { return m_stackItem; }
    CClipboardStackList GetStackList() const { return m_stackList; }
    CClipboardPlayback GetPlayback() const { return m_playback; }
    CClipboardPersManufacturer GetPersManufacturer() const { return m_persManufacturer; }
    CClipboardPersModel GetPersModel() const { return m_persModel; }
    CClipboardPersMode GetPersMode() const { return m_persMode; }
    CClipboardPersSub GetPersSub() const { return m_persSub; }
    CClipboardPersWheel GetPersWheel() const { return m_persWheel; }
    CClipboardPersRange GetPersRange() const { return m_persRange; }
    CClipboardPersSlot GetPersSlot() const { return m_persSlot; }

private:
    // Held as int, not as ClipboardKind, so it matches what GetKind returns.
    int m_kind = ckNone;
    // The field order follows no kind order, and nothing here depends on it.
    CClipboardPersManufacturer m_persManufacturer;
    CClipboardPersModel m_persModel;
    CClipboardPersMode m_persMode;
    CClipboardPersSub m_persSub;
    CClipboardPersWheel m_persWheel;
    CClipboardPersSlot m_persSlot;
    CClipboardPersRange m_persRange;
    CClipboardFixture m_fixture;
    CClipboardGroup m_group;
    CClipboardGroupMember m_groupMember;
    CClipboardPlayback m_playback;
    CClipboardCueList m_cueList;
    CClipboardCue m_cue;
    CClipboardCueStream m_cueStream;
    CClipboardCueChange m_cueChange;
    CClipboardStackList m_stackList;
    CClipboardStack m_stack;
    CClipboardStackItem m_stackItem;
};
