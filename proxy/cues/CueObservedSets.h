#pragma once

#include "proxy/core/ObservedSet.h"

class CObserver;
class CPrxCue;
class CPrxCueChange;
class CPrxCueList;
class CPrxCueListManager;
class CPrxCueStream;
class CPrxCueTarget;
class CPrxStack;
class CPrxStackItem;
class CPrxStackList;
class CPrxStackListManager;

// Fillers of the observed sets over the cue-list and stack-list mirrors: each
// stops observing the set's members, empties it and observes the source's
// children (or grandchildren) in index order, outer lists before inner ones.
// A missing set or source changes nothing; a missing observer leaves the set
// empty.
void ObserveCueLists(CObserver* observer, CObservedSet<CPrxCueList>* set, CPrxCueListManager* manager);
void ObserveCues(CObserver* observer, CObservedSet<CPrxCue>* set, CPrxCueList* list);
void ObserveAllCues(CObserver* observer, CObservedSet<CPrxCue>* set, CPrxCueListManager* manager);
void ObserveCueTargets(CObserver* observer, CObservedSet<CPrxCueTarget>* set, CPrxCueList* list);
void ObserveAllCueTargets(CObserver* observer, CObservedSet<CPrxCueTarget>* set, CPrxCueListManager* manager);
void ObserveCueStreams(CObserver* observer, CObservedSet<CPrxCueStream>* set, CPrxCue* cue);
void ObserveCueChanges(CObserver* observer, CObservedSet<CPrxCueChange>* set, CPrxCue* cue);

void ObserveStackLists(CObserver* observer, CObservedSet<CPrxStackList>* set, CPrxStackListManager* manager);
void ObserveAllStacks(CObserver* observer, CObservedSet<CPrxStack>* set, CPrxStackListManager* manager);
void ObserveStacks(CObserver* observer, CObservedSet<CPrxStack>* set, CPrxStackList* list);
void ObserveAllStackItems(CObserver* observer, CObservedSet<CPrxStackItem>* set,
                          CPrxStackListManager* manager);
void ObserveStackItems(CObserver* observer, CObservedSet<CPrxStackItem>* set, CPrxStack* stack);
