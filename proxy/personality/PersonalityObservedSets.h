#pragma once

#include "proxy/core/ObservedSet.h"

class CObserver;
class CPrxPersManager;
class CPrxPersManufacturer;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CPrxPersWheel;

// Fillers of the observed sets over the personality mirror: each stops
// observing the set's members, empties it and observes the source's objects
// in walk order, up to the set's maximum; from then on a member that is
// destroyed leaves the set at once. A missing set changes nothing; a
// missing source changes nothing either, except for the modes, cells and
// wheels, whose sets are then left empty.

// Every manufacturer, user ones first.
void ObserveManufacturers(CObserver* observer, CObservedSet<CPrxPersManufacturer>* set,
                          CPrxPersManager* manager);
// Every model of every manufacturer.
void ObserveAllModels(CObserver* observer, CObservedSet<CPrxPersModel>* set, CPrxPersManager* manager);
// The models of one manufacturer.
void ObserveModels(CObserver* observer, CObservedSet<CPrxPersModel>* set, CPrxPersManufacturer* manufacturer);
// Every mode of every model of every manufacturer.
void ObserveAllModes(CObserver* observer, CObservedSet<CPrxPersMode>* set, CPrxPersManager* manager);
// The modes of one model.
void ObserveModes(CObserver* observer, CObservedSet<CPrxPersMode>* set, CPrxPersModel* model);
// Every model's own cells, then the cells of each of its modes.
void ObservePersSubs(CObserver* observer, CObservedSet<CPrxPersSub>* set, CPrxPersManager* manager);
// Every model's own wheels, then the wheels of its own cells, then for each
// mode the mode's wheels followed by the wheels of the mode's cells.
void ObservePersWheels(CObserver* observer, CObservedSet<CPrxPersWheel>* set, CPrxPersManager* manager);
