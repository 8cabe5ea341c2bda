/*
 * Mirrors one slot of a personality wheel and keeps its parts in step with the engine: unit class,
 * gobo identifier, facet count, colours and value ranges. Engine notices become requests through
 * the notice table and OnNotice, answers come back through HandleMacro and TakeAnswer, and a
 * changed unit class asks again for what belongs to the new class. The edits here change no member
 * themselves; each builds a macro list with its undo, and structural ones send the change they
 * expect in a child count. Range offsets are cached behind a stale flag, and the wheel is told
 * whenever they may have changed so it can recompute its channels.
 */
#include "proxy/personality/PrxPersSlot.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/PersValues.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/personality/ClipboardPersRange.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlotColour.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "proxy/personality/PrxPersWheel.h"
#include "util/Colour16.h"

namespace
{
const uint32_t kColourFix = 8;
const uint32_t kGobo = 10;
const uint32_t kPrism = 11;

// Any slot class other than the three named maps to the mode cell variant; ColourClassOf follows
// the same rule.
TCmdClass RangeClassOf(TCmdClass slotClass)
{
    switch (slotClass)
    {
    case TCmdClass::PersModelSlot:
        return TCmdClass::PersModelSlotRange;
    case TCmdClass::PersModeSlot:
        return TCmdClass::PersModeSlotRange;
    case TCmdClass::PersModelSubSlot:
        return TCmdClass::PersModelSubSlotRange;
    default:
        return TCmdClass::PersModeSubSlotRange;
    }
}

TCmdClass ColourClassOf(TCmdClass slotClass)
{
    switch (slotClass)
    {
    case TCmdClass::PersModelSlot:
        return TCmdClass::PersModelSlotColour;
    case TCmdClass::PersModeSlot:
        return TCmdClass::PersModeSlotColour;
    case TCmdClass::PersModelSubSlot:
        return TCmdClass::PersModelSubSlotColour;
    default:
        return TCmdClass::PersModeSubSlotColour;
    }
}
} // namespace

// The factories read the slot's class when each child is made, not the constructor argument.
// Ranges are counted with ccGetCountRange and reported under the range list code; colours use the
// list's default count command.
CPrxPersSlot::CPrxPersSlot(CPrxPersWheel* wheel, uint32_t unitClass, TCmdClass classId)
    : CPrxNode(wheel, classId), m_wheel(wheel),
      m_ranges(AddChildList<CPrxPersRange>(
                   RangeClassOf(classId),
                   [this]() { return new CPrxPersRange(this, RangeClassOf(GetClassId())); },
                   TCmdCommand::ccGetCountRange)
                   .SetListCode(NOTIFY_LIST_RANGE)),
      m_colours(AddChildList<CPrxPersSlotColour>(
          ColourClassOf(classId),
          [this]() { return new CPrxPersSlotColour(this, ColourClassOf(GetClassId())); })),
      m_unitClass(unitClass)
{
}

const CPrxNoticeTable& CPrxPersSlot::GetNoticeTable() const
{
    // Maps each notice code to the requests it triggers; modified and release notices cause no
    // request.
    static const CPrxNoticeTable table(
        {TCmdCommand::ccGetPart, TCmdCommand::ccGetCountRange},
        {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
         CPrxNoticeTable::Asks(NOTIFY_LIST_RANGE, {TCmdCommand::ccGetCountRange}),
         CPrxNoticeTable::Asks(PrxPers::kCodePart, {TCmdCommand::ccGetPart}),
         CPrxNoticeTable::Ignores(NOTIFY_MODIFIED), CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

bool CPrxPersSlot::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code == NOTIFY_UNKNOWN)
    {
        // Everything the digest holds, whatever the class: a slot that
        // mirrors another slot after a removal before it may hold colours,
        // a gobo or facets its new class would never ask for.
        Request(TCmdCommand::ccGetPart);
        Request(TCmdCommand::ccGetCountRange);
        Request(TCmdCommand::GetCount);
        Request(TCmdCommand::ccGetGobo);
        CMacro facets = MakeMacro(TCmdCommand::ccGetFacet);
        // The facet request carries the currently mirrored facet count as its value.
        facets.SetValue(CValue(m_facets));
        Request(facets);
        return true;
    }
    if (code != NOTIFY_ARGUMENT)
    {
        return false;
    }
    // An argument notice asks for the gobo on a gobo slot and for the facets on every other class,
    // colour-fix slots included.
    if (m_unitClass == kGobo)
    {
        Request(TCmdCommand::ccGetGobo);
    }
    else
    {
        CMacro facets = MakeMacro(TCmdCommand::ccGetFacet);
        facets.SetValue(CValue(m_facets));
        Request(facets);
    }
    return true;
}

void CPrxPersSlot::RequestByClass()
{
    // Colour-fix slots ask for their colour count, gobo slots for the gobo, and every other class
    // for the facets.
    switch (m_unitClass)
    {
    case kColourFix:
        Request(TCmdCommand::GetCount);
        break;
    case kGobo:
        Request(TCmdCommand::ccGetGobo);
        break;
    default:
    {
        CMacro facets = MakeMacro(TCmdCommand::ccGetFacet);
        facets.SetValue(CValue(m_facets));
        Request(facets);
        break;
    }
    }
}

void CPrxPersSlot::HandleMacro(const CMacro& macro)
{
    if (macro.GetCommand() == TCmdCommand::ccGetCountRange)
    {
        // The range list is reconciled to the engine's count; channels are marked stale only when
        // the count changed, since the used offsets come from the ranges.
        const size_t before = m_ranges.GetCount();
        m_ranges.Reconcile(macro.GetValue().GetUnsigned());
        if (m_ranges.GetCount() != before)
        {
            MarkChannelsStale();
        }
        return;
    }
    // Every other command, including the plain list counts, goes to the base node.
    CPrxNode::HandleMacro(macro);
}

void CPrxPersSlot::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::ccGetPart:
        // The full refresh asked for everything already; a new class asks
        // for what belongs to it once more.
        if (Take(m_unitClass, value.GetUnsigned(), PrxPers::kCodePart))
        {
            RequestByClass();
        }
        break;
    case TCmdCommand::ccGetGobo:
        Take(m_gobo, value.GetString(), NOTIFY_ARGUMENT);
        break;
    case TCmdCommand::ccGetFacet:
        Take(m_facets, value.GetUnsigned(), NOTIFY_ARGUMENT);
        break;
    default:
        break;
    }
}

CPrxGobo* CPrxPersSlot::GetGobo() const
{
    // The gobo is resolved by identifier through the wheel's gobo manager; null without a wheel, a
    // manager, an identifier or a match.
    const CPrxGoboManager* gobos = m_wheel ? m_wheel->GetGoboManager() : nullptr;
    return gobos && !m_gobo.empty() ? gobos->FindGobo(m_gobo) : nullptr;
}

uint32_t CPrxPersSlot::GetCountRange() const
{
    return static_cast<uint32_t>(m_ranges.GetCount());
}

CPrxPersRange* CPrxPersSlot::GetRange(uint32_t index) const
{
    return m_ranges.Get(index);
}

int CPrxPersSlot::IndexOfRange(const CPrxPersRange* range) const
{
    return m_ranges.IndexOf(range);
}

uint32_t CPrxPersSlot::GetCountColour() const
{
    return static_cast<uint32_t>(m_colours.GetCount());
}

CPrxPersSlotColour* CPrxPersSlot::GetColourItem(uint32_t index) const
{
    return m_colours.Get(index);
}

int CPrxPersSlot::IndexOfColour(const CPrxPersSlotColour* colour) const
{
    return m_colours.IndexOf(colour);
}

CRgba CPrxPersSlot::GetColour(uint32_t index) const
{
    const CPrxPersSlotColour* colour = m_colours.Get(index);
    // An index with no colour gives opaque black.
    return colour ? colour->GetColour() : CRgba(0, 0, 0, 255);
}

uint32_t CPrxPersSlot::CountRanges(ChannelFunction function) const
{
    uint32_t count = 0;
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        count += m_ranges.Get(i)->GetFunction() == function ? 1 : 0;
    }
    return count;
}

CPrxPersRange* CPrxPersSlot::FindRange(ChannelFunction function, uint32_t n) const
{
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        CPrxPersRange* range = m_ranges.Get(i);
        // n counts down over matching ranges only, so n of 1 returns the second range with that
        // function and null when there are fewer.
        if (range->GetFunction() == function && n-- == 0)
        {
            return range;
        }
    }
    return nullptr;
}

CValue CPrxPersSlot::GetValue() const
{
    // A gobo slot with no gobo falls through to a colour value; prism slots give their facet
    // count.
    if (m_unitClass == kGobo && !m_gobo.empty())
    {
        return CValue(m_gobo);
    }
    if (m_unitClass == kPrism)
    {
        return CValue(m_facets);
    }
    // Every class besides colour-fix gets this colour value empty.
    CValue value(vtColour);
    if (m_unitClass == kColourFix)
    {
        // AddColour fills the value's four places and ignores the rest.
        for (size_t i = 0; i < m_colours.GetCount(); ++i)
        {
            value.AddColour(CColour16(m_colours.Get(i)->GetColour()));
        }
    }
    return value;
}

std::set<uint32_t> CPrxPersSlot::GetUsedOffsets()
{
    // Offsets are rebuilt only when stale, and the wheel is told only when the set really differs;
    // the caller receives a copy.
    if (m_offsetsStale)
    {
        m_offsetsStale = false;
        std::set<uint32_t> offsets;
        for (size_t i = 0; i < m_ranges.GetCount(); ++i)
        {
            offsets.insert(m_ranges.Get(i)->GetOffset());
        }
        if (offsets != m_usedOffsets)
        {
            m_usedOffsets.swap(offsets);
            if (m_wheel)
            {
                m_wheel->MarkChannelsStale();
            }
        }
    }
    return m_usedOffsets;
}

void CPrxPersSlot::MarkChannelsStale()
{
    // Once stale, later calls neither repeat the flag nor notify the wheel again until
    // GetUsedOffsets recomputes.
    if (m_offsetsStale)
    {
        return;
    }
    m_offsetsStale = true;
    if (m_wheel)
    {
        m_wheel->MarkChannelsStale();
    }
}

void CPrxPersSlot::ObserveRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const
{
    if (!observer || !set)
    {
        return;
    }
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        set->Add(m_ranges.Get(i), observer);
    }
}

CMacro CPrxPersSlot::MakeChildMacro(TCmdCommand command, int childIndex) const
{
    CMacro macro = MakeMacro(command);
    // The index sits at the level below the slot, so the engine inserts the child at that
    // position.
    macro.SetIndex(GetLevel() + 1, childIndex);
    return macro;
}

// ---------------------------------------------------------------------------
// Edits

void CPrxPersSlot::SetGobo(const CPrxGobo* gobo)
{
    // A null gobo is ignored; unlike SetFacet the edit is sent even when the gobo is unchanged.
    if (!gobo)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccSetGobo);
    forward.SetValue(CValue(gobo->GetId()));
    // Without a gobo before, the empty identifier names none, which leaves
    // the slot without one again.
    CMacro back = MakeMacro(TCmdCommand::ccSetGobo);
    back.SetValue(CValue(m_gobo));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxPersSlot::SetFacet(uint32_t facets)
{
    if (facets == m_facets)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccSetFacet);
    forward.SetValue(CValue(facets));
    CMacro back = MakeMacro(TCmdCommand::ccSetFacet);
    back.SetValue(CValue(m_facets));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxPersSlot::AddColour(const CRgba& colour, const std::string& label)
{
    CMacro forward = MakeMacro(TCmdCommand::ccAddColour);
    forward.SetValue(CValue(colour));
    forward.SetSecondValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::ccRemoveColour);
    // The undo removes the colour at the count before the add: with 3 colours it removes index 3,
    // the new last one.
    back.SetValue(CValue(GetCountColour()));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    // The colour count is expected to grow by one.
    SendStructural(list, {ExpectCount(m_colours, 1)});
}

void CPrxPersSlot::RemoveColour(uint32_t index)
{
    const CPrxPersSlotColour* colour = m_colours.Get(index);
    if (!colour)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccRemoveColour);
    forward.SetValue(CValue(index));
    // Put back where it was: the engine inserts a colour at the position the
    // message names.
    CMacro back = MakeChildMacro(TCmdCommand::ccAddColour, static_cast<int>(index));
    back.SetValue(CValue(colour->GetColour()));
    back.SetSecondValue(CValue(colour->GetLabel()));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_colours, -1)});
}

void CPrxPersSlot::ClearColours()
{
    CMacroList list;
    list.Add(MakeMacro(PrxPers::kClearColours));
    // This list carries no undo and states no expected count change.
    SendStructural(list, {});
}

void CPrxPersSlot::AddRange(const CValue& range)
{
    CMacro forward = MakeMacro(TCmdCommand::ccAddRange);
    forward.SetValue(range);
    CMacro back = MakeMacro(TCmdCommand::ccRemoveRange);
    // Same pattern as AddColour: with 2 ranges the undo removes range 2.
    back.SetValue(CValue(GetCountRange()));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_ranges, 1)});
}

void CPrxPersSlot::RemoveRange(uint32_t index)
{
    const CPrxPersRange* range = m_ranges.Get(index);
    if (!range)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccRemoveRange);
    forward.SetValue(CValue(index));
    CMacroList list;
    list.Add(forward);
    CMacro back = MakeChildMacro(TCmdCommand::ccAddRange, static_cast<int>(index));
    // The undo adds back a range of the same function at its old index, and the range's own
    // restore macros then set its offset and values.
    back.SetValue(CValue(static_cast<uint32_t>(range->GetFunction())));
    list.AddUndo(back);
    range->AppendRestore(list);
    SendStructural(list, {ExpectCount(m_ranges, -1)});
}

void CPrxPersSlot::PasteRanges(const std::vector<CClipboardPersRange>& ranges)
{
    CMacroList list;
    list.Add(MakeMacro(PrxPers::kClearRanges));
    const bool hadRanges = m_ranges.GetCount() > 0;
    // When the slot already has ranges, every pasted range takes the first existing range's
    // offset; otherwise each keeps its clipboard offset. Minimum and maximum are cut to 8 bits.
    const uint32_t firstOffset = hadRanges ? m_ranges.Get(0)->GetOffset() : 0;
    for (const CClipboardPersRange& payload : ranges)
    {
        CDmxFunction value;
        value.Set(static_cast<ChannelFunction>(payload.GetFunction()),
                  hadRanges ? firstOffset : payload.GetOffset(), static_cast<uint8_t>(payload.GetMin()),
                  static_cast<uint8_t>(payload.GetMax()));
        CMacro add = MakeMacro(TCmdCommand::ccAddRange);
        add.SetValue(MakeRangeValue(value));
        list.Add(add);
    }
    // The undo empties the slot again and adds back the ranges it had, each
    // whole, in their order.
    list.AddUndo(MakeMacro(PrxPers::kClearRanges));
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        CMacro add = MakeMacro(TCmdCommand::ccAddRange);
        add.SetValue(MakeRangeValue(m_ranges.Get(i)->ToDmxFunction()));
        list.AddUndo(add);
    }
    // The expected change is the pasted count minus the current count: pasting 2 over 5 ranges
    // expects -3.
    SendStructural(list, {ExpectCount(m_ranges, static_cast<int64_t>(ranges.size()) -
                                                    static_cast<int64_t>(m_ranges.GetCount()))});
}

void CPrxPersSlot::AppendRestore(CMacroList& list) const
{
    // Only what differs from a new slot is restored: the gobo when set and the facets when not 1,
    // then every colour and every range in order.
    if (!m_gobo.empty())
    {
        CMacro gobo = MakeMacro(TCmdCommand::ccSetGobo);
        gobo.SetValue(CValue(m_gobo));
        list.AddUndo(gobo);
    }
    if (m_facets != 1)
    {
        CMacro facets = MakeMacro(TCmdCommand::ccSetFacet);
        facets.SetValue(CValue(m_facets));
        list.AddUndo(facets);
    }
    for (size_t i = 0; i < m_colours.GetCount(); ++i)
    {
        const CPrxPersSlotColour* colour = m_colours.Get(i);
        CMacro add = MakeMacro(TCmdCommand::ccAddColour);
        add.SetValue(CValue(colour->GetColour()));
        add.SetSecondValue(CValue(colour->GetLabel()));
        list.AddUndo(add);
    }
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        const CPrxPersRange* range = m_ranges.Get(i);
        CMacro add = MakeMacro(TCmdCommand::ccAddRange);
        add.SetValue(CValue(static_cast<uint32_t>(range->GetFunction())));
        list.AddUndo(add);
        range->AppendRestore(list);
    }
}

CDigest CPrxPersSlot::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest takes facets, class, gobo, colours and ranges in this fixed order.
    builder.AddUnsigned(m_facets);
    builder.AddInt(static_cast<int32_t>(m_unitClass));
    builder.AddString(m_gobo);
    m_colours.AddDigests(builder);
    m_ranges.AddDigests(builder);
    return builder.GetDigest();
}
