/*
 * Copies a whole personality model from the proxy: its modes, its own wheels and cells, its change
 * log, its label, and its angles, class and matrix settings. Apply replays it as one batch. Modes
 * go first, each added with its label and then filled. Cells, wheels and change entries follow,
 * then the scalar settings. Each child is filled at the index its add is expected to produce, so
 * the target model must start without modes, cells or wheels.
 */
#include "proxy/personality/ClipboardPersModel.h"

#include "engine/core/Value.h"
#include "proxy/personality/PrxPersChange.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "proxy/personality/PrxPersWheel.h"

void CClipboardPersModel::Set(const CPrxPersModel& model)
{
    // Every list is cleared before it is refilled, so calling Set again replaces the copy instead
    // of growing it.
    m_modes.clear();
    for (uint32_t i = 0; i < model.GetCountMode(); ++i)
    {
        CClipboardPersMode mode;
        mode.Set(*model.GetMode(i));
        m_modes.push_back(mode);
    }
    m_wheels.clear();
    for (uint32_t i = 0; i < model.GetCountWheel(); ++i)
    {
        CClipboardPersWheel wheel;
        wheel.Set(*model.GetWheelByIndex(i));
        m_wheels.push_back(wheel);
    }
    m_cells.clear();
    for (uint32_t i = 0; i < model.GetCountSub(); ++i)
    {
        CClipboardPersSub cell;
        cell.Set(*model.GetSub(i));
        m_cells.push_back(cell);
    }
    m_changes.clear();
    for (uint32_t i = 0; i < model.GetCountChange(); ++i)
    {
        CClipboardPersChange change;
        change.Set(*model.GetChange(i));
        m_changes.push_back(change);
    }
    m_label = model.GetLabel();
    m_pan = model.GetPanAngle();
    m_tilt = model.GetTiltAngle();
    m_fixtureClass = model.GetClass();
    m_matrixWidth = static_cast<uint32_t>(model.GetMatrixWidth());
    m_matrixMapping = static_cast<uint32_t>(model.GetMatrixMapping());
}

CClipboardPersMode CClipboardPersModel::GetMode(uint32_t index) const
{
    // An index past the end returns a default mode: no cells or wheels, and the default matrix
    // settings.
    return index < m_modes.size() ? m_modes[index] : CClipboardPersMode();
}

CClipboardPersChange CClipboardPersModel::GetChange(uint32_t index) const
{
    // An index past the log returns an entry with empty user and notes and a default date and
    // time.
    return index < m_changes.size() ? m_changes[index] : CClipboardPersChange();
}

void CClipboardPersModel::Apply(CMacroList& list, int manufacturer, int model) const
{
    const std::vector<int> path = {manufacturer, model};
    for (size_t i = 0; i < m_modes.size(); ++i)
    {
        CMacro add = MakePersMacro(TCmdClass::PersModel, TCmdCommand::ccAddMode, path);
        // The mode's label goes with its adding message, because CClipboardPersMode::Apply does
        // not send a label.
        add.SetValue(CValue(m_modes[i].GetLabel()));
        list.Add(add);
        m_modes[i].Apply(list, manufacturer, model, static_cast<int>(i));
    }
    for (size_t i = 0; i < m_cells.size(); ++i)
    {
        list.Add(MakePersMacro(TCmdClass::PersModel, TCmdCommand::AddSub, path));
        m_cells[i].ApplyModel(list, manufacturer, model, static_cast<int>(i));
    }
    for (size_t i = 0; i < m_wheels.size(); ++i)
    {
        CMacro add = MakePersMacro(TCmdClass::PersModel, TCmdCommand::ccAddWheel, path);
        add.SetValue(CValue(m_wheels[i].GetType()));
        list.Add(add);
        m_wheels[i].ApplyModel(list, manufacturer, model, static_cast<int>(i));
    }
    // The model that the adding message creates already holds one entry
    // ("Initial version"): the copy's first entry takes it over, and a copy
    // without entries removes it, so the log reads as the copied one.
    for (size_t i = 0; i < m_changes.size(); ++i)
    {
        // Entry 0 is never added, because it reuses the entry the model already has. For example,
        // three copied entries produce two ccAddChange messages and three rounds of field setters,
        // at indices 0, 1 and 2.
        if (i > 0)
        {
            list.Add(MakePersMacro(TCmdClass::PersModel, TCmdCommand::ccAddChange, path));
        }
        m_changes[i].Apply(list, manufacturer, model, static_cast<int>(i));
    }
    if (m_changes.empty())
    {
        CMacro remove = MakePersMacro(TCmdClass::PersModel, PrxPers::kRemoveChange, path);
        // Index 0 names the single initial entry that the new model came with.
        remove.SetValue(CValue(0u));
        list.Add(remove);
    }
    CMacro angles = MakePersMacro(TCmdClass::PersModel, TCmdCommand::ccSetAngle, path);
    // Pan and tilt travel in one message, as its first and second value.
    angles.SetValue(CValue(m_pan));
    angles.SetSecondValue(CValue(m_tilt));
    list.Add(angles);
    CMacro fixtureClass = MakePersMacro(TCmdClass::PersModel, TCmdCommand::ccSetClass, path);
    fixtureClass.SetValue(CValue(m_fixtureClass));
    list.Add(fixtureClass);
    CMacro width = MakePersMacro(TCmdClass::PersModel, PrxPers::kSetMatrixWidth, path);
    width.SetValue(CValue(m_matrixWidth));
    list.Add(width);
    CMacro mapping = MakePersMacro(TCmdClass::PersModel, PrxPers::kSetMatrixMapping, path);
    mapping.SetValue(CValue(m_matrixMapping));
    list.Add(mapping);
}
