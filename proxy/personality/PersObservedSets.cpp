/*
 * Refills observed sets from a single model or manufacturer. Each function returns at once on a
 * null set, otherwise clears the set for the observer and lets the source add its own members
 * through its Observe call. Clearing first means a set reused for another model drops the previous
 * model's members, and a null source leaves it empty rather than untouched.
 */
#include "proxy/personality/PersObservedSets.h"

#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersWheel.h"

void ObserveModelSubs(CObserver* observer, CObservedSet<CPrxPersSub>* set, const CPrxPersModel* model)
{
    if (!set)
    {
        return;
    }
    set->Clear(observer);
    if (model)
    {
        model->ObserveSubs(observer, set);
    }
}

void ObserveModelWheels(CObserver* observer, CObservedSet<CPrxPersWheel>* set, const CPrxPersModel* model)
{
    if (!set)
    {
        return;
    }
    set->Clear(observer);
    if (model)
    {
        model->ObserveWheels(observer, set);
    }
}

void ObserveModelSlots(CObserver* observer, CObservedSet<CPrxPersSlot>* set, const CPrxPersModel* model)
{
    if (!set)
    {
        return;
    }
    set->Clear(observer);
    if (model)
    {
        model->ObserveSlots(observer, set);
    }
}

void ObserveModelRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set, const CPrxPersModel* model)
{
    if (!set)
    {
        return;
    }
    set->Clear(observer);
    if (model)
    {
        model->ObserveRanges(observer, set);
    }
}

// Same order as the model fillers: clear, then let the manufacturer add its ranges.
void ObserveManufacturerRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set,
                               const CPrxPersManufacturer* manufacturer)
{
    if (!set)
    {
        return;
    }
    set->Clear(observer);
    if (manufacturer)
    {
        manufacturer->ObserveRanges(observer, set);
    }
}
