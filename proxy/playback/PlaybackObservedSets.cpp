/*
 * Collects the mirror nodes an observed set should track, taken from a group manager, a single
 * group or the playback manager. It puts them into a vector in walk order and passes that vector,
 * with the observer, to the set's Fill. Each function returns at once if its set or its source is
 * null.
 */
#include "proxy/playback/PlaybackObservedSets.h"

#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"

#include <vector>

void ObserveGroups(CObserver* observer, CObservedSet<CPrxGroup>* set, CPrxGroupManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxGroup*> groups;
    // The group count is read again on each pass, and each group is pushed exactly as GetGroup
    // returns it.
    for (uint32_t i = 0; i < manager->GetCountGroup(); ++i)
    {
        groups.push_back(manager->GetGroup(i));
    }
    set->Fill(groups, observer);
}

void ObserveAllGroupMembers(CObserver* observer, CObservedSet<CPrxGroupMember>* set,
                            CPrxGroupManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxGroupMember*> members;
    for (uint32_t g = 0; g < manager->GetCountGroup(); ++g)
    {
        const CPrxGroup* group = manager->GetGroup(g);
        // A null group adds no members and is never dereferenced; the walk goes on with the next
        // group.
        for (uint32_t m = 0; group && m < group->GetCountMember(); ++m)
        {
            members.push_back(group->GetMember(m));
        }
    }
    set->Fill(members, observer);
}

void ObserveGroupMembers(CObserver* observer, CObservedSet<CPrxGroupMember>* set, CPrxGroup* group)
{
    if (!set || !group)
    {
        return;
    }
    std::vector<CPrxGroupMember*> members;
    for (uint32_t m = 0; m < group->GetCountMember(); ++m)
    {
        members.push_back(group->GetMember(m));
    }
    set->Fill(members, observer);
}

void ObservePlaybacks(CObserver* observer, CObservedSet<CPrxPlayback>* set, CPrxPlaybackManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxPlayback*> playbacks;
    for (int kind : {CPrxPlayback::kFader, CPrxPlayback::kButton})
    {
        // There is a fixed 64 slots per kind rather than the manager's count, so the list always
        // holds 128 entries, including anything GetPlayback returns for an empty slot.
        for (uint32_t i = 0; i < 64; ++i)
        {
            playbacks.push_back(manager->GetPlayback(kind, i));
        }
    }
    set->Fill(playbacks, observer);
}
