/*
 * Steps a model selection through one manufacturer's models. It wraps that manufacturer's count,
 * lookup by position and index lookup in a selection container, which the shared SelectNextIn and
 * SelectPreviousIn steps walk. A null manufacturer leaves the selection unchanged.
 */
#include "proxy/personality/PrxSelectionPersModel.h"

#include "proxy/core/SelectionSteps.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersModel.h"

namespace
{
SSelectionContainer<CPrxPersModel> Models(CPrxPersManufacturer* manufacturer)
{
    return SSelectionContainer<CPrxPersModel>{
        [manufacturer]() { return manufacturer->GetCountModel(); },
        [manufacturer](int64_t position) -> CPrxPersModel*
        {
            // Positions below 0 or above UINT32_MAX give null instead of a truncated index.
            return position >= 0 && position <= UINT32_MAX
                       ? manufacturer->GetModel(static_cast<uint32_t>(position))
                       : nullptr;
        },
        [manufacturer](const CPrxPersModel* model) -> int64_t { return manufacturer->IndexOfModel(model); }};
}
} // namespace

CPrxSelectionPersModel::CPrxSelectionPersModel() = default;

CPrxSelectionPersModel::~CPrxSelectionPersModel() = default;

void CPrxSelectionPersModel::SelectNext(CPrxPersManufacturer* manufacturer)
{
    if (manufacturer)
    {
        SelectNextIn(*this, Models(manufacturer));
    }
}

void CPrxSelectionPersModel::SelectPrevious(CPrxPersManufacturer* manufacturer)
{
    if (manufacturer)
    {
        SelectPreviousIn(*this, Models(manufacturer));
    }
}
