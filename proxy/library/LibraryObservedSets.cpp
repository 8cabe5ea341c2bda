/*
 * Gathers proxies from the colour manager into a vector and hands it, with the observer, to the
 * set's Fill. One function takes the families; the other takes each family's colours in family
 * order.
 */
#include "proxy/library/LibraryObservedSets.h"

#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourLibrary.h"
#include "proxy/library/PrxColourManager.h"

#include <vector>

void ObserveColourLibraries(CObserver* observer, CObservedSet<CPrxColourLibrary>* set,
                            CPrxColourManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxColourLibrary*> libraries;
    for (uint32_t i = 0; i < manager->GetCountLibrary(); ++i)
    {
        libraries.push_back(manager->GetLibrary(i));
    }
    set->Fill(libraries, observer);
}

void ObserveAllColours(CObserver* observer, CObservedSet<CPrxColourItem>* set, CPrxColourManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    // The colours are collected family by family, so one family's colours stay together and in
    // their order.
    std::vector<CPrxColourItem*> colours;
    for (uint32_t i = 0; i < manager->GetCountLibrary(); ++i)
    {
        const CPrxColourLibrary* library = manager->GetLibrary(i);
        for (uint32_t j = 0; j < library->GetCountColour(); ++j)
        {
            colours.push_back(library->GetColour(j));
        }
    }
    set->Fill(colours, observer);
}
