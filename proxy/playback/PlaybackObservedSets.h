#pragma once

#include "proxy/core/ObservedSet.h"

class CObserver;
class CPrxGroup;
class CPrxGroupManager;
class CPrxGroupMember;
class CPrxPlayback;
class CPrxPlaybackManager;

// Fillers of the observed sets over the group and playback mirrors: each
// stops observing the set's members, empties it and observes the source's
// children in walk order. A missing set or source changes nothing.
void ObserveGroups(CObserver* observer, CObservedSet<CPrxGroup>* set, CPrxGroupManager* manager);
// Every group's members, group by group.
void ObserveAllGroupMembers(CObserver* observer, CObservedSet<CPrxGroupMember>* set,
                            CPrxGroupManager* manager);
void ObserveGroupMembers(CObserver* observer, CObservedSet<CPrxGroupMember>* set, CPrxGroup* group);
// The 64 faders, then the 64 buttons; never the globals.
void ObservePlaybacks(CObserver* observer, CObservedSet<CPrxPlayback>* set, CPrxPlaybackManager* manager);
