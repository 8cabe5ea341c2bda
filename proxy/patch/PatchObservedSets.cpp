/*
 * Each filler reads its source through counts and getters into a vector in walk order, then hands
 * that vector to RefillObservedSet. It also passes the source object the set is tied to: the
 * patch, the selection or the programmer. A null set or a null source returns before anything is
 * read. The vector is built in full before the set is touched, so the set gets one refill per
 * call.
 */
#include "proxy/patch/PatchObservedSets.h"

#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"

#include <vector>

void ObserveFixtures(CObserver* observer, CObservedSet<CPrxFixtureSub>* set, CPrxFixtureManager* patch)
{
    if (!set || !patch)
    {
        return;
    }
    std::vector<CPrxFixtureSub*> walked;
    for (uint32_t i = 0; i < patch->GetCountFixture(); ++i)
    {
        walked.push_back(patch->GetFixture(i));
    }
    // Only fixtures are walked here, not their cells.
    RefillObservedSet(observer, set, patch, walked);
}

void ObserveSelectedFixtures(CObserver* observer, CObservedSet<CPrxFixtureSub>* set,
                             CPrxSelectionFixture* selection)
{
    if (!set || !selection)
    {
        return;
    }
    std::vector<CPrxFixtureSub*> walked;
    for (uint32_t i = 0; i < selection->GetCount(); ++i)
    {
        // Entries that resolve to no fixture or cell give null and are skipped, so the set can
        // hold fewer members than the selection has entries.
        if (CPrxFixtureSub* fixture = selection->GetFixtureSub(i))
        {
            walked.push_back(fixture);
        }
    }
    RefillObservedSet(observer, set, selection, walked);
}

void ObserveAllSubs(CObserver* observer, CObservedSet<CPrxFixtureSub>* set, CPrxFixtureManager* patch)
{
    if (!set || !patch)
    {
        return;
    }
    std::vector<CPrxFixtureSub*> walked;
    for (uint32_t i = 0; i < patch->GetCountFixture(); ++i)
    {
        const CPrxFixture* fixture = patch->GetFixture(i);
        // Only the cells are collected; the fixtures themselves stay out of the set.
        for (uint32_t c = 0; c < fixture->GetCountSub(); ++c)
        {
            walked.push_back(fixture->GetSub(c));
        }
    }
    RefillObservedSet(observer, set, patch, walked);
}

void ObserveFixturesAndSubs(CObserver* observer, CObservedSet<CPrxFixtureSub>* set, CPrxFixtureManager* patch)
{
    if (!set || !patch)
    {
        return;
    }
    std::vector<CPrxFixtureSub*> walked;
    for (uint32_t i = 0; i < patch->GetCountFixture(); ++i)
    {
        CPrxFixture* fixture = patch->GetFixture(i);
        // The fixture comes before its cells. Two fixtures with two and zero cells give F1, its
        // two cells, then F2.
        walked.push_back(fixture);
        for (uint32_t c = 0; c < fixture->GetCountSub(); ++c)
        {
            walked.push_back(fixture->GetSub(c));
        }
    }
    RefillObservedSet(observer, set, patch, walked);
}

void ObserveProgrammerStreams(CObserver* observer, CObservedSet<CPrxProgrammerStream>* set,
                              CPrxProgrammer* programmer)
{
    if (!set || !programmer)
    {
        return;
    }
    std::vector<CPrxProgrammerStream*> walked;
    for (uint32_t i = 0; i < programmer->GetCountStream(); ++i)
    {
        walked.push_back(programmer->GetStream(i));
    }
    RefillObservedSet(observer, set, programmer, walked);
}

void ObserveSelectionProgrammerChanges(CObserver* observer, CObservedSet<CPrxProgrammerChange>* set,
                                       CPrxProgrammer* programmer, CPrxSelectionFixture* selection)
{
    if (!set || !programmer || !selection)
    {
        return;
    }
    std::vector<CPrxProgrammerChange*> walked;
    for (uint32_t i = 0; i < selection->GetCount(); ++i)
    {
        // An entry that names nothing the mirror holds has no stream of its
        // own (a search for none would find another unresolved stream).
        const CPrxFixtureSub* fixture = selection->GetFixtureSub(i);
        const CPrxProgrammerStream* stream = fixture ? programmer->FindStream(fixture) : nullptr;
        // The stream check in the loop condition makes an entry without a stream add nothing.
        // Example: three entries where the second has no stream give the first entry's changes,
        // then the third's.
        for (uint32_t c = 0; stream && c < stream->GetCountChange(); ++c)
        {
            walked.push_back(stream->GetChange(c));
        }
    }
    // The set is tied to the programmer, not to the selection, though the selection decides the
    // order.
    RefillObservedSet(observer, set, programmer, walked);
}
