/*
 * Builds the member lists of observed sets by walking the mirror tree from the manager down
 * through manufacturers, models, modes, cells and wheels. Each public function gathers pointers
 * into a local vector in walk order and hands that vector, with the source object, to
 * RefillObservedSet. ForEachModel and AddWheels are the shared walkers: the first skips null
 * manufacturers and models, the second does nothing for a null cell. The order in which a function
 * pushes is the order the refill receives.
 */
#include "proxy/personality/PersonalityObservedSets.h"

#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxPersWheel.h"

#include <vector>

namespace
{
// Every model of the library, manufacturer by manufacturer.
template <typename Visit> void ForEachModel(CPrxPersManager* manager, Visit visit)
{
    for (uint32_t m = 0; m < manager->GetCountManufacturer(); ++m)
    {
        const CPrxPersManufacturer* manufacturer = manager->GetManufacturer(m);
        // A null manufacturer is skipped through the loop condition, so its models are never asked
        // for.
        for (uint32_t i = 0; manufacturer && i < manufacturer->GetCountModel(); ++i)
        {
            // Null models are not visited, so the callbacks below use the model without checking
            // it.
            if (CPrxPersModel* model = manufacturer->GetModel(i))
            {
                visit(model);
            }
        }
    }
}

// Called with models, modes and cells alike, each converting to const CPrxPersSub*; a null one
// adds nothing.
void AddWheels(const CPrxPersSub* sub, std::vector<CPrxPersWheel*>& walked)
{
    for (uint32_t w = 0; sub && w < sub->GetCountWheel(); ++w)
    {
        // Wheels keep the sub's index order.
        walked.push_back(sub->GetWheelByIndex(w));
    }
}
} // namespace

void ObserveManufacturers(CObserver* observer, CObservedSet<CPrxPersManufacturer>* set,
                          CPrxPersManager* manager)
{
    // Both pointers are required; a null manager returns before any refill, keeping the set's
    // current members, unlike ObservePersSubs and ObservePersWheels.
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxPersManufacturer*> walked;
    for (uint32_t m = 0; m < manager->GetCountManufacturer(); ++m)
    {
        walked.push_back(manager->GetManufacturer(m));
    }
    RefillObservedSet(observer, set, manager, walked);
}

void ObserveAllModels(CObserver* observer, CObservedSet<CPrxPersModel>* set, CPrxPersManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxPersModel*> walked;
    // Models arrive manufacturer by manufacturer, each manufacturer's models in index order.
    ForEachModel(manager, [&walked](CPrxPersModel* model) { walked.push_back(model); });
    RefillObservedSet(observer, set, manager, walked);
}

void ObserveModels(CObserver* observer, CObservedSet<CPrxPersModel>* set, CPrxPersManufacturer* manufacturer)
{
    if (!set || !manufacturer)
    {
        return;
    }
    std::vector<CPrxPersModel*> walked;
    for (uint32_t i = 0; i < manufacturer->GetCountModel(); ++i)
    {
        walked.push_back(manufacturer->GetModel(i));
    }
    // Here the manufacturer, not the manager, is the source given to the refill.
    RefillObservedSet(observer, set, manufacturer, walked);
}

void ObserveAllModes(CObserver* observer, CObservedSet<CPrxPersMode>* set, CPrxPersManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxPersMode*> walked;
    ForEachModel(manager,
                 [&walked](CPrxPersModel* model)
                 {
                     // The modes of one model stay together, in the model's own mode order.
                     for (uint32_t i = 0; i < model->GetCountMode(); ++i)
                     {
                         walked.push_back(model->GetMode(i));
                     }
                 });
    RefillObservedSet(observer, set, manager, walked);
}

// Unlike the other per-object fillers, a null model does not return early: the loop adds nothing
// and the set is still refilled, empty, with a null source.
void ObserveModes(CObserver* observer, CObservedSet<CPrxPersMode>* set, CPrxPersModel* model)
{
    if (!set)
    {
        return;
    }
    std::vector<CPrxPersMode*> walked;
    for (uint32_t i = 0; model && i < model->GetCountMode(); ++i)
    {
        walked.push_back(model->GetMode(i));
    }
    RefillObservedSet(observer, set, model, walked);
}

void ObservePersSubs(CObserver* observer, CObservedSet<CPrxPersSub>* set, CPrxPersManager* manager)
{
    if (!set)
    {
        return;
    }
    std::vector<CPrxPersSub*> walked;
    if (manager)
    {
        ForEachModel(manager,
                     [&walked](CPrxPersModel* model)
                     {
                         // The model's own cells are the ones reported for a null mode; they come
                         // before the cells of any of its modes.
                         for (uint32_t c = 0; c < model->GetSubCountForMode(nullptr); ++c)
                         {
                             walked.push_back(model->GetSubForMode(nullptr, c));
                         }
                         for (uint32_t i = 0; i < model->GetCountMode(); ++i)
                         {
                             const CPrxPersMode* mode = model->GetMode(i);
                             // A null mode contributes nothing; the next mode is still walked.
                             for (uint32_t c = 0; mode && c < mode->GetCountSub(); ++c)
                             {
                                 walked.push_back(mode->GetSub(c));
                             }
                         }
                     });
    }
    // With a null manager this refills with an empty list and a null source.
    RefillObservedSet(observer, set, manager, walked);
}

void ObservePersWheels(CObserver* observer, CObservedSet<CPrxPersWheel>* set, CPrxPersManager* manager)
{
    if (!set)
    {
        return;
    }
    std::vector<CPrxPersWheel*> walked;
    if (manager)
    {
        ForEachModel(manager,
                     [&walked](CPrxPersModel* model)
                     {
                         // The model itself passes through AddWheels as a sub, so its own wheels
                         // come first.
                         AddWheels(model, walked);
                         for (uint32_t c = 0; c < model->GetSubCountForMode(nullptr); ++c)
                         {
                             AddWheels(model->GetSubForMode(nullptr, c), walked);
                         }
                         for (uint32_t i = 0; i < model->GetCountMode(); ++i)
                         {
                             const CPrxPersMode* mode = model->GetMode(i);
                             // A mode's own wheels precede its cells' wheels: for a model with two
                             // modes of one cell each, the order is model, model cells, mode 0,
                             // its cell, mode 1, its cell.
                             AddWheels(mode, walked);
                             for (uint32_t c = 0; mode && c < mode->GetCountSub(); ++c)
                             {
                                 AddWheels(mode->GetSub(c), walked);
                             }
                         }
                     });
    }
    RefillObservedSet(observer, set, manager, walked);
}
