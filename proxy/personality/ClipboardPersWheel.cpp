/*
 * Copies a wheel, with its slots, ranges, label, unit class and time, and replays it into a wheel
 * just added at one of four places: a model, a mode, a model's cell or a mode's cell. Apply sends
 * the time, then the label when it is not empty, then adds and fills each slot and then each
 * range. SlotClass and RangeClass map the wheel class to the child classes, so a wheel under a
 * mode's cell produces mode-cell slot and range messages. The wheel's type is not sent here; the
 * parent sends it with the adding message.
 */
#include "proxy/personality/ClipboardPersWheel.h"

#include "engine/core/Value.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersWheel.h"

namespace
{
// Any class other than the first three maps to the mode-cell slot class, so callers must pass one
// of the four wheel classes.
TCmdClass SlotClass(TCmdClass wheelClass)
{
    switch (wheelClass)
    {
    case TCmdClass::PersModelWheel:
        return TCmdClass::PersModelSlot;
    case TCmdClass::PersModeWheel:
        return TCmdClass::PersModeSlot;
    case TCmdClass::PersModelSubWheel:
        return TCmdClass::PersModelSubSlot;
    default:
        return TCmdClass::PersModeSubSlot;
    }
}

TCmdClass RangeClass(TCmdClass wheelClass)
{
    switch (wheelClass)
    {
    case TCmdClass::PersModelWheel:
        return TCmdClass::PersModelRange;
    case TCmdClass::PersModeWheel:
        return TCmdClass::PersModeRange;
    case TCmdClass::PersModelSubWheel:
        return TCmdClass::PersModelSubRange;
    default:
        return TCmdClass::PersModeSubRange;
    }
}
} // namespace

void CClipboardPersWheel::Set(const CPrxPersWheel& wheel)
{
    // Slots and ranges are cleared before they are refilled, so Set replaces an earlier copy.
    m_slots.clear();
    for (uint32_t i = 0; i < wheel.GetCountSlot(); ++i)
    {
        CClipboardPersSlot slot;
        slot.Set(*wheel.GetSlot(i));
        m_slots.push_back(slot);
    }
    m_ranges.clear();
    for (uint32_t i = 0; i < wheel.GetCountRange(); ++i)
    {
        CClipboardPersRange range;
        range.Set(*wheel.GetRange(i));
        m_ranges.push_back(range);
    }
    m_label = wheel.GetLabel();
    m_unitClass = static_cast<uint32_t>(wheel.GetUnitClass());
    m_time = wheel.GetTime();
}

CClipboardPersSlot CClipboardPersWheel::GetSlot(uint32_t index) const
{
    // An index past the end returns a default slot: one facet, no gobo, and no ranges or colours.
    return index < m_slots.size() ? m_slots[index] : CClipboardPersSlot();
}

CClipboardPersRange CClipboardPersWheel::GetRange(uint32_t index) const
{
    return index < m_ranges.size() ? m_ranges[index] : CClipboardPersRange();
}

void CClipboardPersWheel::Apply(CMacroList& list, TCmdClass classId, const std::vector<int>& path) const
{
    // The time is always sent, but the label only when it is not empty.
    CMacro time = MakePersMacro(classId, TCmdCommand::ccSetTime, path);
    time.SetValue(CValue(m_time));
    list.Add(time);
    if (!m_label.empty())
    {
        CMacro label = MakePersMacro(classId, TCmdCommand::SetLabel, path);
        label.SetValue(CValue(m_label));
        list.Add(label);
    }
    for (size_t i = 0; i < m_slots.size(); ++i)
    {
        CMacro add = MakePersMacro(classId, TCmdCommand::ccAddSlot, path);
        add.SetValue(CValue(false));
        list.Add(add);
        // Example: a model wheel at {2, 5, 1} fills its slot 0 with PersModelSlot messages at {2,
        // 5, 1, 0} and its range 0 with PersModelRange messages at that same path.
        std::vector<int> slotPath(path);
        slotPath.push_back(static_cast<int>(i));
        m_slots[i].Apply(list, SlotClass(classId), slotPath);
    }
    for (size_t i = 0; i < m_ranges.size(); ++i)
    {
        CMacro add = MakePersMacro(classId, TCmdCommand::ccAddRange, path);
        add.SetValue(CValue(m_ranges[i].GetFunction()));
        list.Add(add);
        std::vector<int> rangePath(path);
        rangePath.push_back(static_cast<int>(i));
        m_ranges[i].Apply(list, RangeClass(classId), rangePath);
    }
}

void CClipboardPersWheel::ApplyModel(CMacroList& list, int manufacturer, int model, int wheel) const
{
    // The wrappers fix the wheel class and the path: manufacturer, model, then mode and cell where
    // they apply, then wheel.
    Apply(list, TCmdClass::PersModelWheel, {manufacturer, model, wheel});
}

void CClipboardPersWheel::ApplyMode(CMacroList& list, int manufacturer, int model, int mode, int wheel) const
{
    Apply(list, TCmdClass::PersModeWheel, {manufacturer, model, mode, wheel});
}

void CClipboardPersWheel::ApplyModelSub(CMacroList& list, int manufacturer, int model, int cell,
                                        int wheel) const
{
    Apply(list, TCmdClass::PersModelSubWheel, {manufacturer, model, cell, wheel});
}

void CClipboardPersWheel::ApplyModeSub(CMacroList& list, int manufacturer, int model, int mode, int cell,
                                       int wheel) const
{
    Apply(list, TCmdClass::PersModeSubWheel, {manufacturer, model, mode, cell, wheel});
}
