/*
 * Copies one wheel slot: its ranges, colours, facet count, unit class and gobo identifier. It
 * replays them into a slot that was just added. Apply sends the gobo only when it is not empty and
 * the facets only when they are not 1. It then adds each colour with its label. Last, it adds each
 * range by its function and fills it under the matching range class. SlotRangeClass maps each of
 * the four slot classes to its range class.
 */
#include "proxy/personality/ClipboardPersSlot.h"

#include "engine/core/Value.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersSlotColour.h"

namespace
{
// Any class other than the three named here falls through to the mode-cell slot range class, so
// only the four slot classes give a meaningful result.
TCmdClass SlotRangeClass(TCmdClass slotClass)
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
} // namespace

void CClipboardPersSlot::Set(const CPrxPersSlot& slot)
{
    // Both lists are cleared before they are refilled, so Set replaces a previously copied slot.
    m_ranges.clear();
    for (uint32_t i = 0; i < slot.GetCountRange(); ++i)
    {
        CClipboardPersRange range;
        range.Set(*slot.GetRange(i));
        m_ranges.push_back(range);
    }
    m_colours.clear();
    for (uint32_t i = 0; i < slot.GetCountColour(); ++i)
    {
        CClipboardPersSlotColour colour;
        colour.Set(*slot.GetColourItem(i));
        m_colours.push_back(colour);
    }
    m_facets = slot.GetFacet();
    m_unitClass = static_cast<int32_t>(slot.GetUnitClass());
    m_gobo = slot.GetGoboId();
}

CClipboardPersRange CClipboardPersSlot::GetRange(uint32_t index) const
{
    return index < m_ranges.size() ? m_ranges[index] : CClipboardPersRange();
}

CClipboardPersSlotColour CClipboardPersSlot::GetColour(uint32_t index) const
{
    return index < m_colours.size() ? m_colours[index] : CClipboardPersSlotColour();
}

void CClipboardPersSlot::Apply(CMacroList& list, TCmdClass classId, const std::vector<int>& path) const
{
    // An empty identifier means the slot has no gobo, so no gobo message is sent.
    if (!m_gobo.empty())
    {
        CMacro gobo = MakePersMacro(classId, TCmdCommand::ccSetGobo, path);
        gobo.SetValue(CValue(m_gobo));
        list.Add(gobo);
    }
    if (m_facets != 1)
    {
        CMacro facets = MakePersMacro(classId, TCmdCommand::ccSetFacet, path);
        facets.SetValue(CValue(m_facets));
        list.Add(facets);
    }
    for (const CClipboardPersSlotColour& colour : m_colours)
    {
        // The colour and its label travel in one message, as first and second value, so colours
        // are recreated in the order they were copied.
        CMacro add = MakePersMacro(classId, TCmdCommand::ccAddColour, path);
        add.SetValue(CValue(colour.GetColour()));
        add.SetSecondValue(CValue(colour.GetLabel()));
        list.Add(add);
    }
    for (size_t i = 0; i < m_ranges.size(); ++i)
    {
        CMacro add = MakePersMacro(classId, TCmdCommand::ccAddRange, path);
        add.SetValue(CValue(m_ranges[i].GetFunction()));
        list.Add(add);
        // Each range's path is the slot path plus i. It points at the appended range only if the
        // slot had no ranges before.
        std::vector<int> rangePath(path);
        rangePath.push_back(static_cast<int>(i));
        m_ranges[i].Apply(list, SlotRangeClass(classId), rangePath);
    }
}

void CClipboardPersSlot::ApplyModel(CMacroList& list, int manufacturer, int model, int wheel, int slot) const
{
    // The four wrappers fix the slot class and the path: manufacturer, model, then mode and cell
    // where they apply, then wheel and slot.
    Apply(list, TCmdClass::PersModelSlot, {manufacturer, model, wheel, slot});
}

void CClipboardPersSlot::ApplyMode(CMacroList& list, int manufacturer, int model, int mode, int wheel,
                                   int slot) const
{
    Apply(list, TCmdClass::PersModeSlot, {manufacturer, model, mode, wheel, slot});
}

void CClipboardPersSlot::ApplyModelSub(CMacroList& list, int manufacturer, int model, int cell, int wheel,
                                       int slot) const
{
    Apply(list, TCmdClass::PersModelSubSlot, {manufacturer, model, cell, wheel, slot});
}

void CClipboardPersSlot::ApplyModeSub(CMacroList& list, int manufacturer, int model, int mode, int cell,
                                      int wheel, int slot) const
{
    Apply(list, TCmdClass::PersModeSubSlot, {manufacturer, model, mode, cell, wheel, slot});
}
