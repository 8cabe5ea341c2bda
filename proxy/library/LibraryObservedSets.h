#pragma once

#include "proxy/core/ObservedSet.h"

class CObserver;
class CPrxColourItem;
class CPrxColourLibrary;
class CPrxColourManager;

// Fillers of the observed sets over the colour mirror, for areas that
// redraw on any change of the families: each stops observing the set's
// members, empties it and observes the source's objects in order. A missing
// set or manager changes nothing.
void ObserveColourLibraries(CObserver* observer, CObservedSet<CPrxColourLibrary>* set,
                            CPrxColourManager* manager);
// Every colour of every family, family by family.
void ObserveAllColours(CObserver* observer, CObservedSet<CPrxColourItem>* set, CPrxColourManager* manager);
