/*
 * Each filler copies its source's children into a vector by index and hands that snapshot, with
 * the source, to RefillObservedSet; a null set or source returns before the set is touched.
 */
#include "proxy/system/SystemObservedSets.h"

#include "proxy/system/PrxBootItem.h"
#include "proxy/system/PrxBootManager.h"
#include "proxy/system/PrxFile.h"
#include "proxy/system/PrxFileBrowser.h"

#include <vector>

void ObserveBootItems(CObserver* observer, CObservedSet<CPrxBootItem>* set, CPrxBootManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxBootItem*> items;
    // The count is read again on every pass, and the whole snapshot is built before
    // RefillObservedSet sees the set.
    for (uint32_t i = 0; i < manager->GetCountItem(); ++i)
    {
        items.push_back(manager->GetItem(i));
    }
    RefillObservedSet(observer, set, manager, items);
}

void ObserveFiles(CObserver* observer, CObservedSet<CPrxFile>* set, CPrxFileBrowser* browser)
{
    if (!set || !browser)
    {
        return;
    }
    std::vector<CPrxFile*> files;
    for (uint32_t i = 0; i < browser->GetCountFile(); ++i)
    {
        files.push_back(browser->GetFile(i));
    }
    RefillObservedSet(observer, set, browser, files);
}
