/*
 * Copies one mode of a model: its cells, its wheels, its label and its matrix width and mapping.
 * It then replays them as messages that add and fill each cell and wheel under a mode that already
 * exists. Cells come first, then wheels, then the two matrix settings. The label is not sent here;
 * CClipboardPersModel::Apply reads it and sends it with the message that adds the mode.
 */
#include "proxy/personality/ClipboardPersMode.h"

#include "engine/core/Value.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "proxy/personality/PrxPersWheel.h"

void CClipboardPersMode::Set(const CPrxPersMode& mode)
{
    // Each list is cleared before it is refilled, so calling Set on a used payload replaces its
    // contents instead of appending to them.
    m_cells.clear();
    for (uint32_t i = 0; i < mode.GetCountSub(); ++i)
    {
        CClipboardPersSub cell;
        cell.Set(*mode.GetSub(i));
        m_cells.push_back(cell);
    }
    m_wheels.clear();
    for (uint32_t i = 0; i < mode.GetCountWheel(); ++i)
    {
        CClipboardPersWheel wheel;
        wheel.Set(*mode.GetWheelByIndex(i));
        m_wheels.push_back(wheel);
    }
    m_label = mode.GetLabel();
    // The proxy's width and mapping are cast to uint32_t, the type in which Apply sends them.
    m_matrixWidth = static_cast<uint32_t>(mode.GetMatrixWidth());
    m_matrixMapping = static_cast<uint32_t>(mode.GetMatrixMapping());
}

CClipboardPersSub CClipboardPersMode::GetSub(uint32_t index) const
{
    // An index past the end returns a default cell that holds no wheels.
    return index < m_cells.size() ? m_cells[index] : CClipboardPersSub();
}

CClipboardPersWheel CClipboardPersMode::GetWheel(uint32_t index) const
{
    // An index past the end returns a default wheel with no slots or ranges.
    return index < m_wheels.size() ? m_wheels[index] : CClipboardPersWheel();
}

void CClipboardPersMode::Apply(CMacroList& list, int manufacturer, int model, int mode) const
{
    const std::vector<int> path = {manufacturer, model, mode};
    for (size_t i = 0; i < m_cells.size(); ++i)
    {
        // AddSub carries no value. The new cell is filled as index i, which matches only if the
        // mode had no cells before.
        list.Add(MakePersMacro(TCmdClass::PersMode, TCmdCommand::AddSub, path));
        m_cells[i].ApplyMode(list, manufacturer, model, mode, static_cast<int>(i));
    }
    for (size_t i = 0; i < m_wheels.size(); ++i)
    {
        // The wheel's type goes with the message that adds it, because CClipboardPersWheel::Apply
        // never sends the type.
        CMacro add = MakePersMacro(TCmdClass::PersMode, TCmdCommand::ccAddWheel, path);
        add.SetValue(CValue(m_wheels[i].GetType()));
        add.SetSecondValue(CValue(false));
        list.Add(add);
        m_wheels[i].ApplyMode(list, manufacturer, model, mode, static_cast<int>(i));
    }
    CMacro width = MakePersMacro(TCmdClass::PersMode, PrxPers::kSetMatrixWidth, path);
    width.SetValue(CValue(m_matrixWidth));
    list.Add(width);
    CMacro mapping = MakePersMacro(TCmdClass::PersMode, PrxPers::kSetMatrixMapping, path);
    mapping.SetValue(CValue(m_matrixMapping));
    list.Add(mapping);
}
