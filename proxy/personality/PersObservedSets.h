#pragma once

#include "proxy/core/ObservedSet.h"

class CObserver;
class CPrxPersManufacturer;
class CPrxPersModel;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersSub;
class CPrxPersWheel;

// Fillers of the observed sets over the personality mirror: each stops
// observing the set's members, empties it, then observes the objects of the
// model or manufacturer given (none leaves the set empty). A missing set
// changes nothing.
void ObserveModelSubs(CObserver* observer, CObservedSet<CPrxPersSub>* set, const CPrxPersModel* model);
void ObserveModelWheels(CObserver* observer, CObservedSet<CPrxPersWheel>* set, const CPrxPersModel* model);
void ObserveModelSlots(CObserver* observer, CObservedSet<CPrxPersSlot>* set, const CPrxPersModel* model);
void ObserveModelRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set, const CPrxPersModel* model);
void ObserveManufacturerRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set,
                               const CPrxPersManufacturer* manufacturer);
