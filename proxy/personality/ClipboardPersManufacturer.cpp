/*
 * Copies a manufacturer's label and models from the proxy, then replays the models under one
 * manufacturer index, adding each one and then filling it.
 */
#include "proxy/personality/ClipboardPersManufacturer.h"

#include "engine/core/Value.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersModel.h"

void CClipboardPersManufacturer::Set(const CPrxPersManufacturer& manufacturer)
{
    m_models.clear();
    for (uint32_t i = 0; i < manufacturer.GetCountModel(); ++i)
    {
        CClipboardPersModel model;
        model.Set(*manufacturer.GetModel(i));
        m_models.push_back(model);
    }
    m_label = manufacturer.GetLabel();
}

CClipboardPersModel CClipboardPersManufacturer::GetModel(uint32_t index) const
{
    // An index past the end returns a default model with no modes, wheels, cells or change
    // entries.
    return index < m_models.size() ? m_models[index] : CClipboardPersModel();
}

void CClipboardPersManufacturer::Apply(CMacroList& list, int manufacturer) const
{
    for (size_t i = 0; i < m_models.size(); ++i)
    {
        // A model level of -1 makes the message append. The next call fills the new model as index
        // i, which matches only if the manufacturer held no models before.
        CMacro add = MakePersMacro(TCmdClass::PersManufacturer, TCmdCommand::Add, {manufacturer, -1});
        add.SetValue(CValue(m_models[i].GetLabel()));
        list.Add(add);
        m_models[i].Apply(list, manufacturer, static_cast<int>(i));
    }
}
