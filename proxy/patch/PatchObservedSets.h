#pragma once

#include "proxy/core/ObservedSet.h"

class CObserver;
class CPrxFixtureManager;
class CPrxFixtureSub;
class CPrxProgrammer;
class CPrxProgrammerChange;
class CPrxProgrammerStream;
class CPrxSelectionFixture;

// Fillers of the observed sets over the patch, the fixture selection and
// the programmer: each stops observing the set's members, empties it and
// observes the source's children in walk order, up to the set's maximum;
// from then on a member that is destroyed leaves the set at once. A missing
// set or source changes nothing.

// Every fixture.
void ObserveFixtures(CObserver* observer, CObservedSet<CPrxFixtureSub>* set, CPrxFixtureManager* patch);
// The fixture or cell of every resolved entry of the selection.
void ObserveSelectedFixtures(CObserver* observer, CObservedSet<CPrxFixtureSub>* set,
                             CPrxSelectionFixture* selection);
// Every cell of every fixture.
void ObserveAllSubs(CObserver* observer, CObservedSet<CPrxFixtureSub>* set, CPrxFixtureManager* patch);
// Each fixture immediately followed by its cells.
void ObserveFixturesAndSubs(CObserver* observer, CObservedSet<CPrxFixtureSub>* set,
                            CPrxFixtureManager* patch);
// Every programmer stream.
void ObserveProgrammerStreams(CObserver* observer, CObservedSet<CPrxProgrammerStream>* set,
                              CPrxProgrammer* programmer);
// For each resolved selected entry in order, the changes of the
// programmer's stream of its fixture or cell, when it has one.
void ObserveSelectionProgrammerChanges(CObserver* observer, CObservedSet<CPrxProgrammerChange>* set,
                                       CPrxProgrammer* programmer, CPrxSelectionFixture* selection);
