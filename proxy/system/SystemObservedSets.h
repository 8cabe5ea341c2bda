#pragma once

#include "proxy/core/ObservedSet.h"

class CObserver;
class CPrxBootItem;
class CPrxBootManager;
class CPrxFile;
class CPrxFileBrowser;

// Fillers of the observed sets over the system mirrors: each stops
// observing the set's members, empties it and observes the source's
// children in order. A missing set or source changes nothing.
void ObserveBootItems(CObserver* observer, CObservedSet<CPrxBootItem>* set, CPrxBootManager* manager);
void ObserveFiles(CObserver* observer, CObservedSet<CPrxFile>* set, CPrxFileBrowser* browser);
