/*
 * Models one slot of a wheel: a gobo, a prism facet count or a short list of fixed colours, plus
 * the DMX ranges that select it, all owned and deleted by the slot. The slot's own class id
 * chooses the class ids of the colours and ranges it creates and the macro path level where their
 * indexes sit, so the same code serves model, mode and cell wheels. Changes flow upward: the
 * modified flag and the channel-span stale flag are each passed to the wheel once per rise, and
 * GetChannelSpan recounts the span lazily. Edits come in through the setters or through command
 * macros, and the whole slot is stored to and loaded from XML children.
 */
#include "engine/personality/PersSlot.h"

#include "engine/core/NotifyCode.h"
#include "engine/library/ColourManager.h"
#include "engine/library/GoboManager.h"
#include "engine/personality/PersRange.h"
#include "engine/personality/PersSlotColour.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
#include "util/Colour16.h"
#include "util/ItemList.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

namespace
{
const TCmdCommand kClearRanges = static_cast<TCmdCommand>(80);
const TCmdCommand kSplitColour = static_cast<TCmdCommand>(85);
const char* const kUnknownGobo = "UNKNOWN_GOBO";

// Linear search by pointer identity; -1 for an item not in the list, null included.
template <typename T> int IndexIn(const std::vector<T*>& list, const T* item)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i] == item)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <typename T> T* At(const std::vector<T*>& list, int index)
{
    // Out-of-range and negative indexes give null, which lets macro handlers pass raw indexes
    // straight in.
    return (index >= 0 && static_cast<size_t>(index) < list.size()) ? list[index] : nullptr;
}
} // namespace

CPersSlot::CPersSlot(CPersWheel* wheel, CGoboManager* goboManager, CColourManager* colourManager,
                     TCmdClass classId, UnitClass unitClass)
    : CEnginePart(wheel, classId), m_colourManager(colourManager), m_goboManager(goboManager),
      m_unitClass(unitClass), m_wheel(wheel)
{
}

CPersSlot::~CPersSlot()
{
    // Colours and ranges are owned here and deleted with the slot.
    DeleteColours();
    DeleteRanges();
}

void CPersSlot::DeleteColours()
{
    DeleteItems(m_colours);
}

void CPersSlot::DeleteRanges()
{
    DeleteItems(m_ranges);
}

int CPersSlot::GetChildLevel() const
{
    // The path level of a child's index, one deeper than this slot's own level: 4 under a model
    // wheel, 5 under a mode or model-cell wheel, 6 otherwise.
    switch (GetClassId())
    {
    case TCmdClass::PersModelSlot:
        return 4;
    case TCmdClass::PersModeSlot:
    case TCmdClass::PersModelSubSlot:
        return 5;
    default:
        return 6;
    }
}

TCmdClass CPersSlot::GetRangeClassId() const
{
    switch (GetClassId())
    {
    case TCmdClass::PersModelSlot:
        return TCmdClass::PersModelSlotRange;
    case TCmdClass::PersModeSlot:
        return TCmdClass::PersModeSlotRange;
    case TCmdClass::PersModelSubSlot:
        return TCmdClass::PersModelSubSlotRange;
    // The default branch covers mode-cell slots and any other class id.
    default:
        return TCmdClass::PersModeSubSlotRange;
    }
}

TCmdClass CPersSlot::GetColourClassId() const
{
    switch (GetClassId())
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

CPersSlotColour* CPersSlot::GetColour(int index) const
{
    return At(m_colours, index);
}

CPersRange* CPersSlot::GetRangeObject(int index) const
{
    return At(m_ranges, index);
}

CDmxFunction CPersSlot::GetRange(int index) const
{
    const CPersRange* range = At(m_ranges, index);
    // An index outside the list gives a default CDmxFunction rather than failing.
    return range ? range->ToDmxFunction() : CDmxFunction();
}

uint32_t CPersSlot::CountRanges(ChannelFunction function) const
{
    uint32_t count = 0;
    for (const CPersRange* range : m_ranges)
    {
        count += range->GetFunction() == function ? 1 : 0;
    }
    return count;
}

CDmxFunction CPersSlot::FindRange(ChannelFunction function, int index) const
{
    for (const CPersRange* range : m_ranges)
    {
        // The index counts only ranges of the given function, since the decrement runs only when
        // the function matches; with ranges of functions A, B, A and index 1, the third range is
        // returned.
        if (range->GetFunction() == function && index-- == 0)
        {
            return range->ToDmxFunction();
        }
    }
    return CDmxFunction();
}

bool CPersSlot::UsesOffset(int offset) const
{
    for (const CPersRange* range : m_ranges)
    {
        // Idle and reserved ranges do not claim their channel.
        if (range->GetFunction() != cfIdle && range->GetFunction() != cfReserved &&
            static_cast<int>(range->GetOffset()) == offset)
        {
            return true;
        }
    }
    return false;
}

CValue CPersSlot::GetValue() const
{
    if (m_unitClass == ucPrism)
    {
        // A prism slot's value is its facet count as an unsigned number.
        return CValue(m_facets);
    }
    std::vector<CColour16> colours;
    if (m_unitClass == ucColourFix)
    {
        // A value has room for a few colours only; a split filter of more
        // shows its first ones.
        for (size_t i = 0; i < m_colours.size() && i < static_cast<size_t>(CValue::kColourSlots); ++i)
        {
            colours.push_back(CColour16(m_colours[i]->GetColour()));
        }
    }
    // Slots that are neither prism nor fixed colour give a colour value built from an empty list.
    return MakeColourValue(colours);
}

int CPersSlot::GetIndex() const
{
    return m_wheel ? m_wheel->IndexOfSlot(this) : -1;
}

int CPersSlot::IndexOfRange(const CPersRange* range) const
{
    return IndexIn(m_ranges, range);
}

int CPersSlot::IndexOfColour(const CPersSlotColour* colour) const
{
    return IndexIn(m_colours, colour);
}

bool CPersSlot::IsModified() const
{
    if (m_modified)
    {
        return true;
    }
    if (AnyModified(m_colours))
    {
        return true;
    }
    if (AnyModified(m_ranges))
    {
        return true;
    }
    return false;
}

int CPersSlot::GetChannelSpan()
{
    // The offset set is rebuilt only after MarkChannelsStale; otherwise the cached highest offset
    // is reused.
    if (m_channelsStale)
    {
        m_usedOffsets.clear();
        for (const CPersRange* range : m_ranges)
        {
            m_usedOffsets.insert(static_cast<int>(range->GetOffset()));
        }
        const int highest = m_usedOffsets.empty() ? 0 : *m_usedOffsets.rbegin();
        m_channelsStale = false;
        // The wheel's footprint is marked stale again only when the highest offset actually moved.
        if (highest != m_highestOffset)
        {
            m_highestOffset = highest;
            if (m_wheel)
            {
                m_wheel->MarkFootprintStale();
            }
        }
    }
    // The span is highest offset plus one, so ranges at offsets 0 and 2 span 3 channels and a slot
    // with no ranges still spans 1.
    return m_highestOffset + 1;
}

bool CPersSlot::operator==(const CPersSlot& other) const
{
    // Compares gobo pointer, facets, unit class and rotation only; colours and ranges are not
    // compared.
    return m_gobo == other.m_gobo && m_facets == other.m_facets && m_unitClass == other.m_unitClass &&
           m_rotating == other.m_rotating;
}

void CPersSlot::SetFacets(uint32_t facets, bool silent)
{
    if (facets == m_facets)
    {
        return;
    }
    m_facets = facets;
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyProperty(NOTIFY_ARGUMENT);
}

void CPersSlot::SetGobo(const CGobo* gobo, bool silent)
{
    if (gobo == m_gobo)
    {
        return;
    }
    m_gobo = gobo;
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyProperty(NOTIFY_ARGUMENT);
}

void CPersSlot::SetValue(const CValue& value, bool silent)
{
    if (value.GetType() == vtUnsigned)
    {
        // An unsigned value is taken as a facet count; SetFacets applies its own silent rule
        // before the shared one below.
        SetFacets(value.GetUnsigned(), silent);
    }
    else if (value.GetType() == vtColour && !m_colours.empty())
    {
        // A colour value replaces the first colour only and clears its label, so WriteXml stores
        // it as hex text; a slot without colours ignores a colour value.
        m_colours.front()->SetColour(GetFirstRgbaOf(value));
        m_colours.front()->SetLabel("");
    }
    // When not silent the slot is marked modified and notified whatever the value was, even if
    // nothing changed.
    if (!silent)
    {
        SetModified(true);
        NotifyProperty(NOTIFY_ARGUMENT);
    }
}

CPersSlotColour* CPersSlot::AddColour(const CRgba& colour, const std::string& label, int position,
                                      bool silent)
{
    // A full slot refuses the colour and returns null; callers must check the result.
    if (m_colours.size() >= kMaxColours)
    {
        return nullptr;
    }
    CPersSlotColour* added = new CPersSlotColour(this, GetColourClassId(), colour, label);
    InsertItemAt(m_colours, added, position);
    if (silent)
    {
        Invalidate();
    }
    else
    {
        SetModified(true);
        NotifyProperty(NOTIFY_LIST);
    }
    return added;
}

void CPersSlot::RemoveColour(CPersSlotColour* colour, bool silent)
{
    const int index = IndexIn(m_colours, colour);
    // A colour not held by this slot, null included, is ignored and not deleted.
    if (index < 0)
    {
        return;
    }
    m_colours.erase(m_colours.begin() + index);
    delete colour;
    if (silent)
    {
        Invalidate();
    }
    else
    {
        SetModified(true);
        NotifyProperty(NOTIFY_LIST);
    }
}

CPersRange* CPersSlot::AddRange(const CDmxFunction& value, int position, bool silent)
{
    CPersRange* range = new CPersRange(this, GetRangeClassId(), value);
    InsertItemAt(m_ranges, range, position);
    // The new range's constructor already marks the slot stale; this call is then a no-op unless
    // the flag was cleared in between.
    MarkChannelsStale();
    if (silent)
    {
        Invalidate();
    }
    else
    {
        SetModified(true);
        NotifyProperty(NOTIFY_LIST_RANGE);
    }
    return range;
}

CPersRange* CPersSlot::AddRangeOfFunction(ChannelFunction function, int position, bool silent)
{
    CDmxFunction value;
    // A range of the function covering the full 0 to 255 values at offset 0.
    value.Set(function, 0, 0, 255);
    return AddRange(value, position, silent);
}

void CPersSlot::AddRanges(const std::vector<CDmxFunction>& values, bool silent)
{
    for (const CDmxFunction& value : values)
    {
        // Each range is added silently, so the batch sends at most one list notification.
        AddRange(value, -1, true);
    }
    MarkChannelsStale();
    if (!silent)
    {
        SetModified(true);
        NotifyProperty(NOTIFY_LIST_RANGE);
    }
}

void CPersSlot::RemoveRange(CPersRange* range, bool silent)
{
    const int index = IndexIn(m_ranges, range);
    if (index < 0)
    {
        return;
    }
    m_ranges.erase(m_ranges.begin() + index);
    delete range;
    MarkChannelsStale();
    if (silent)
    {
        Invalidate();
    }
    else
    {
        SetModified(true);
        NotifyProperty(NOTIFY_LIST_RANGE);
    }
}

void CPersSlot::ClearRanges()
{
    // Ranges are deleted and listeners told, but the modified flag is not raised here.
    DeleteRanges();
    MarkChannelsStale();
    NotifyProperty(NOTIFY_LIST_RANGE);
}

void CPersSlot::SplitColour()
{
    // Read before the colours are deleted, to know whether removing them alone counts as a change.
    const bool hadColours = !m_colours.empty();
    DeleteColours();
    if (m_wheel)
    {
        const int index = GetIndex();
        const int count = static_cast<int>(m_wheel->GetCountSlot());
        // The first slot has no previous neighbour; only the last one wraps.
        const CPersSlot* previous = index > 0 ? m_wheel->GetSlot(index - 1) : nullptr;
        // Only the next index wraps: in a wheel of four slots, slot 3 takes slot 2 and slot 0,
        // while slot 0 takes only slot 1. A single slot's next neighbour is itself, whose colours
        // are already gone, so it gains nothing.
        const CPersSlot* next = count > 0 ? m_wheel->GetSlot((index + 1) % count) : nullptr;
        for (const CPersSlot* neighbour : {previous, next})
        {
            if (neighbour && neighbour->GetCountColour() > 0)
            {
                const CPersSlotColour* first = neighbour->GetColour(0);
                // Added non-silently, so each copied colour also marks the slot modified and
                // notifies.
                AddColour(first->GetColour(), first->GetLabel(), -1, false);
            }
        }
    }
    if (hadColours)
    {
        // Removing the old colours alone is a change worth saving.
        SetModified(true);
    }
    NotifyProperty(NOTIFY_LIST);
}

void CPersSlot::SetRangesOffset(uint32_t offset)
{
    for (CPersRange* range : m_ranges)
    {
        // Each range is set non-silently and sends its own offset notification.
        range->SetOffset(offset, false);
    }
}

void CPersSlot::Assign(const CPersSlot& other)
{
    // The wheel and class id stay those of this slot; only content is copied.
    m_goboManager = other.m_goboManager;
    m_gobo = other.m_gobo;
    m_facets = other.m_facets;
    m_rotating = other.m_rotating;
    m_unitClass = other.m_unitClass;
    m_colourManager = other.m_colourManager;
    DeleteColours();
    DeleteRanges();
    // Children are rebuilt silently with this slot's child class ids, and the modified flag is
    // left as it was.
    for (const CPersSlotColour* colour : other.m_colours)
    {
        AddColour(colour->GetColour(), colour->GetLabel(), -1, true);
    }
    for (const CPersRange* range : other.m_ranges)
    {
        AddRange(range->ToDmxFunction(), -1, true);
    }
    MarkChannelsStale();
    Invalidate();
}

void CPersSlot::SetModified(bool modified)
{
    // m_modifiedReported makes the wheel hear of a rise only once: the first SetModified(true)
    // after false tells it, later ones do nothing.
    if (modified != m_modified)
    {
        m_modified = modified;
        m_modifiedReported = false;
    }
    if (!modified)
    {
        // Clearing always cascades to colours and ranges, even when this slot's own flag was
        // already false.
        ClearModified(m_colours);
        ClearModified(m_ranges);
    }
    if (!m_modifiedReported)
    {
        m_modifiedReported = true;
        // A cleared flag is recorded as reported without telling the wheel.
        if (m_modified && m_wheel)
        {
            m_wheel->SetModified(true);
        }
    }
}

void CPersSlot::MarkChannelsStale()
{
    // Only the first mark after a recount tells the wheel; GetChannelSpan clears the flag again.
    if (m_channelsStale)
    {
        return;
    }
    m_channelsStale = true;
    if (m_wheel)
    {
        m_wheel->MarkFootprintStale();
    }
}

int CPersSlot::FillPath(CMacro& macro) const
{
    if (!m_wheel)
    {
        // A slot outside any wheel sets no index and returns level 1.
        return 1;
    }
    const int level = m_wheel->FillPath(macro);
    macro.SetIndex(level, GetIndex());
    return level + 1;
}

void CPersSlot::NotifyProperty(uint32_t code)
{
    if (!m_wheel)
    {
        // A slot outside any wheel sends no notifications.
        return;
    }
    CMacro macro(GetClassId(), TCmdCommand::Notify);
    FillPath(macro);
    macro.SetValue(CValue(code));
    Notify(macro);
}

void CPersSlot::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::PersModelSlot:
    case TCmdClass::PersModeSlot:
    case TCmdClass::PersModelSubSlot:
    case TCmdClass::PersModeSubSlot:
        HandleCommand(macro);
        break;
    case TCmdClass::PersModelSlotRange:
    case TCmdClass::PersModeSlotRange:
    case TCmdClass::PersModelSubSlotRange:
    case TCmdClass::PersModeSubSlotRange:
        // The child's index is read at the level from GetChildLevel; an index with no child drops
        // the macro.
        if (CPersRange* range = At(m_ranges, macro.GetIndex(GetChildLevel())))
        {
            range->HandleMacro(macro);
        }
        break;
    case TCmdClass::PersModelSlotColour:
    case TCmdClass::PersModeSlotColour:
    case TCmdClass::PersModelSubSlotColour:
    case TCmdClass::PersModeSubSlotColour:
        if (CPersSlotColour* colour = At(m_colours, macro.GetIndex(GetChildLevel())))
        {
            colour->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CPersSlot::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    const CValue first = macro.GetValue();
    // The index at the child level doubles as the insertion position for added ranges and colours.
    const int position = macro.GetIndex(GetChildLevel());
    const TCmdCommand command = macro.GetCommand();
    if (command == kClearRanges)
    {
        // These two command numbers have no case label; they are handled here and then fall to the
        // default branch below.
        ClearRanges();
    }
    else if (command == kSplitColour)
    {
        SplitColour();
    }
    switch (command)
    {
    case TCmdCommand::GetCount:
        AddAnswer(answers, macro, CValue(GetCountColour()));
        break;
    case TCmdCommand::ccGetPart:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_unitClass)));
        break;
    case TCmdCommand::ccAddRange:
        if (first.GetType() == vtRange)
        {
            AddRange(GetRangeOf(first), position, false);
        }
        else if (first.GetType() == vtUnsigned)
        {
            AddRangeOfFunction(static_cast<ChannelFunction>(first.GetUnsigned()), position, false);
        }
        break;
    case TCmdCommand::ccRemoveRange:
        // Removal takes the child's index from the value, not from the path; an index with no
        // child does nothing.
        RemoveRange(At(m_ranges, static_cast<int>(first.GetUnsigned())), false);
        break;
    case TCmdCommand::ccAddColour:
        AddColour(GetFirstRgbaOf(first), macro.GetSecondValue().GetString(), position, false);
        break;
    case TCmdCommand::ccRemoveColour:
        RemoveColour(At(m_colours, static_cast<int>(first.GetUnsigned())), false);
        break;
    case TCmdCommand::ccGetCountRange:
        AddAnswer(answers, macro, CValue(GetCountRange()));
        break;
    case TCmdCommand::ccGetGobo:
        AddAnswer(answers, macro, CValue(m_gobo ? m_gobo->GetReference() : std::string()));
        break;
    case TCmdCommand::ccSetGobo:
        // An unknown reference, or a slot without a gobo manager, clears the gobo.
        SetGobo(m_goboManager ? m_goboManager->FindGobo(first.GetString()) : nullptr, false);
        break;
    case TCmdCommand::ccGetFacet:
        // Answers only when the asker's facet count is stale, as the range getters do.
        if (first.GetUnsigned() != m_facets)
        {
            AddAnswer(answers, macro, CValue(m_facets));
        }
        break;
    case TCmdCommand::ccSetFacet:
        SetFacets(first.GetUnsigned(), false);
        break;
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    case TCmdCommand::ccGetRotating:
        AddAnswer(answers, macro, CValue(m_rotating));
        break;
    default:
        break;
    }
    PostAnswers(*this, answers);
}

CDigest CPersSlot::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddUnsigned(m_facets);
    builder.AddInt(static_cast<int32_t>(m_unitClass));
    // The gobo enters the digest by its reference text, so equal gobos give equal digests;
    // rotation is not included.
    builder.AddString(m_gobo ? m_gobo->GetReference() : std::string());
    builder.AddDigests(m_colours);
    builder.AddDigests(m_ranges);
    return builder.GetDigest();
}

void CPersSlot::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    switch (m_unitClass)
    {
    case ucGobo:
    {
        TiXmlElement gobo("gobo");
        // A slot without a gobo writes the kUnknownGobo text in place of a reference.
        gobo.InsertEndChild(TiXmlText(m_gobo ? m_gobo->GetReference() : std::string(kUnknownGobo)));
        element->InsertEndChild(gobo);
        break;
    }
    case ucPrism:
    {
        TiXmlElement prism("prism");
        prism.InsertEndChild(TiXmlText(std::to_string(m_facets)));
        element->InsertEndChild(prism);
        break;
    }
    case ucColourFix:
        for (const CPersSlotColour* colour : m_colours)
        {
            TiXmlElement child("colour");
            const std::string label = colour->GetLabel();
            // A colour's label is preferred; colours without a label are written as hex text.
            child.InsertEndChild(TiXmlText(label.empty() ? colour->GetColour().GetHexText() : label));
            element->InsertEndChild(child);
        }
        break;
    default:
        // Slots of any other unit class write nothing, their ranges included.
        return;
    }
    for (const CPersRange* range : m_ranges)
    {
        range->ToDmxFunction().WriteXml(element);
    }
}

void CPersSlot::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    CDmxFunction value;
    // Children are appended to what the slot already holds; nothing is cleared before reading.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string name = child->ValueStr();
        const char* text = child->GetText();
        if (IsSameNameIgnoringCase(name, "range"))
        {
            value.ReadXml(child);
            AddRange(value, -1, true);
        }
        else if (!text)
        {
            // A colour, gobo or prism without text says nothing; the slot stays as it is.
            continue;
        }
        else if (IsSameNameIgnoringCase(name, "colour"))
        {
            // Each colour, gobo or prism element sets the unit class, so the last such element
            // decides it.
            m_unitClass = ucColourFix;
            CRgba colour;
            if (m_colourManager)
            {
                colour = m_colourManager->FindColour(text);
            }
            else
            {
                colour.Parse(text);
            }
            // The element text becomes the colour's label, so it is written back in the same form.
            AddColour(colour, text, -1, true);
        }
        else if (IsSameNameIgnoringCase(name, "gobo"))
        {
            m_unitClass = ucGobo;
            m_gobo = m_goboManager ? m_goboManager->FindGobo(text) : nullptr;
        }
        else if (IsSameNameIgnoringCase(name, "prism"))
        {
            m_unitClass = ucPrism;
            unsigned int facets = 0;
            // A leading minus is refused because %u would accept it and wrap the number;
            // unreadable text keeps the current facet count.
            if (text[0] != '-' && std::sscanf(text, "%u", &facets) == 1)
            {
                m_facets = facets;
            }
        }
    }
    // Everything above was loaded silently; only the digest is dropped, and the modified flag is
    // left untouched.
    Invalidate();
}
