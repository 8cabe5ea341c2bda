/*
 * Holds the copy of one range, plus the shared helper that builds personality messages addressed
 * by an index path. Apply always sends the offset, but sends the minimum and maximum only when
 * they differ from the payload defaults of 0 and 255. The function is never sent here; the parent
 * slot or wheel sends it with the message that adds the range. The eight wrappers differ only in
 * the range class and in the path length, which runs from four to seven levels.
 */
#include "proxy/personality/ClipboardPersRange.h"

#include "engine/core/Value.h"
#include "proxy/personality/PrxPersRange.h"

CMacro MakePersMacro(TCmdClass classId, TCmdCommand command, const std::vector<int>& path)
{
    CMacro macro(classId, command);
    // Levels past CMacro::kLevels are ignored, so a longer path is cut off instead of rejected.
    for (size_t level = 0; level < path.size() && level < static_cast<size_t>(CMacro::kLevels); ++level)
    {
        macro.SetIndex(static_cast<int>(level), path[level]);
    }
    return macro;
}

void CClipboardPersRange::Set(const CPrxPersRange& range)
{
    m_offset = range.GetOffset();
    // Only the low 8 bits of the minimum and maximum are kept; a value of 256 would become 0.
    m_minimum = static_cast<uint8_t>(range.GetMinimum());
    m_maximum = static_cast<uint8_t>(range.GetMaximum());
    m_function = static_cast<uint32_t>(range.GetFunction());
}

void CClipboardPersRange::Apply(CMacroList& list, TCmdClass classId, const std::vector<int>& path) const
{
    CMacro offset = MakePersMacro(classId, TCmdCommand::ccSetOffset, path);
    offset.SetValue(CValue(m_offset));
    list.Add(offset);
    // For example, a 0..255 range sends only its offset, while a 10..200 range also sends ccSetMin
    // 10 and ccSetMax 200.
    if (m_minimum != 0)
    {
        CMacro minimum = MakePersMacro(classId, TCmdCommand::ccSetMin, path);
        minimum.SetValue(CValue(static_cast<uint32_t>(m_minimum)));
        list.Add(minimum);
    }
    if (m_maximum != 255)
    {
        CMacro maximum = MakePersMacro(classId, TCmdCommand::ccSetMax, path);
        maximum.SetValue(CValue(static_cast<uint32_t>(m_maximum)));
        list.Add(maximum);
    }
}

void CClipboardPersRange::ApplyModel(CMacroList& list, int manufacturer, int model, int wheel,
                                     int range) const
{
    // Paths run in this order: manufacturer, model, mode and cell where present, wheel, slot where
    // present, then range. ApplyModeSubSlot uses all seven levels.
    Apply(list, TCmdClass::PersModelRange, {manufacturer, model, wheel, range});
}

void CClipboardPersRange::ApplyMode(CMacroList& list, int manufacturer, int model, int mode, int wheel,
                                    int range) const
{
    Apply(list, TCmdClass::PersModeRange, {manufacturer, model, mode, wheel, range});
}

void CClipboardPersRange::ApplyModelSub(CMacroList& list, int manufacturer, int model, int cell, int wheel,
                                        int range) const
{
    Apply(list, TCmdClass::PersModelSubRange, {manufacturer, model, cell, wheel, range});
}

void CClipboardPersRange::ApplyModeSub(CMacroList& list, int manufacturer, int model, int mode, int cell,
                                       int wheel, int range) const
{
    Apply(list, TCmdClass::PersModeSubRange, {manufacturer, model, mode, cell, wheel, range});
}

void CClipboardPersRange::ApplyModelSlot(CMacroList& list, int manufacturer, int model, int wheel, int slot,
                                         int range) const
{
    Apply(list, TCmdClass::PersModelSlotRange, {manufacturer, model, wheel, slot, range});
}

void CClipboardPersRange::ApplyModeSlot(CMacroList& list, int manufacturer, int model, int mode, int wheel,
                                        int slot, int range) const
{
    Apply(list, TCmdClass::PersModeSlotRange, {manufacturer, model, mode, wheel, slot, range});
}

void CClipboardPersRange::ApplyModelSubSlot(CMacroList& list, int manufacturer, int model, int cell,
                                            int wheel, int slot, int range) const
{
    Apply(list, TCmdClass::PersModelSubSlotRange, {manufacturer, model, cell, wheel, slot, range});
}

void CClipboardPersRange::ApplyModeSubSlot(CMacroList& list, int manufacturer, int model, int mode, int cell,
                                           int wheel, int slot, int range) const
{
    Apply(list, TCmdClass::PersModeSubSlotRange, {manufacturer, model, mode, cell, wheel, slot, range});
}
