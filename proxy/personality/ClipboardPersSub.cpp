/*
 * Copies a cell, which holds only wheels, and replays it as messages that add and fill each wheel
 * under a cell just added to a model or a mode. The two public wrappers choose the path shape. The
 * private Apply chooses the cell and wheel classes from the ofMode flag.
 */
#include "proxy/personality/ClipboardPersSub.h"

#include "engine/core/Value.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxPersWheel.h"

void CClipboardPersSub::Set(const CPrxPersSub& sub)
{
    m_wheels.clear();
    for (uint32_t i = 0; i < sub.GetCountWheel(); ++i)
    {
        CClipboardPersWheel wheel;
        wheel.Set(*sub.GetWheelByIndex(i));
        m_wheels.push_back(wheel);
    }
}

CClipboardPersWheel CClipboardPersSub::GetWheel(uint32_t index) const
{
    return index < m_wheels.size() ? m_wheels[index] : CClipboardPersWheel();
}

void CClipboardPersSub::Apply(CMacroList& list, bool ofMode, const std::vector<int>& path) const
{
    // Example: with ofMode true, wheels are added through PersModeSub messages and filled through
    // PersModeSubWheel messages.
    const TCmdClass cellClass = ofMode ? TCmdClass::PersModeSub : TCmdClass::PersModelSub;
    const TCmdClass wheelClass = ofMode ? TCmdClass::PersModeSubWheel : TCmdClass::PersModelSubWheel;
    for (size_t i = 0; i < m_wheels.size(); ++i)
    {
        // The level below the cell stays -1: the wheel is appended.
        CMacro add = MakePersMacro(cellClass, TCmdCommand::ccAddWheel, path);
        add.SetValue(CValue(m_wheels[i].GetType()));
        list.Add(add);
        // The wheel is filled at the cell path plus i, which matches the appended wheel only if
        // the cell started with no wheels.
        std::vector<int> wheelPath(path);
        wheelPath.push_back(static_cast<int>(i));
        m_wheels[i].Apply(list, wheelClass, wheelPath);
    }
}

void CClipboardPersSub::ApplyModel(CMacroList& list, int manufacturer, int model, int cell) const
{
    Apply(list, false, {manufacturer, model, cell});
}

void CClipboardPersSub::ApplyMode(CMacroList& list, int manufacturer, int model, int mode, int cell) const
{
    Apply(list, true, {manufacturer, model, mode, cell});
}
