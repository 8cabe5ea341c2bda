/*
 * Tests a bounded list of subjects that registers an observer on each member as it is added and
 * can drop those registrations again. Add, Fill and Remove change membership and observation
 * together, while Clear and Fill only unobserve when given an observer. The tests check four
 * things: duplicates and members past the limit are refused, order is kept, null entries are
 * skipped, and a member that ends is removed through the view's reaction to code 6.
 */
#include "proxy/core/ObservedSet.h"

#include "engine/core/Subject.h"

#include <gtest/gtest.h>

namespace
{
// Records every code it is notified with, so a test can tell by the vector's size whether a
// subject still reaches it.
class CCountingObserver : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};
} // namespace

TEST(ObservedSet, ClearUnobservesEverySubjectAndKeepsTheLimit)
{
    CSubject first;
    CSubject second;
    CCountingObserver observer;
    // With a limit of 2, first and second fill the set, the repeated Add of first fails as a
    // duplicate and third fails for lack of room.
    CObservedSet<CSubject> set(2);
    EXPECT_TRUE(set.Add(&first, &observer));
    EXPECT_TRUE(set.Add(&second, &observer));
    EXPECT_FALSE(set.Add(&first, &observer));
    CSubject third;
    EXPECT_FALSE(set.Add(&third, &observer));

    first.Notify(7);
    // A size of 1 shows first is observed exactly once, despite the refused second Add.
    EXPECT_EQ(1u, observer.codes.size());

    set.Clear(&observer);
    EXPECT_EQ(0u, set.GetCount());
    EXPECT_EQ(2u, set.GetMaximumCount());
    EXPECT_FALSE(observer.IsObserving(&first));
    EXPECT_FALSE(observer.IsObserving(&second));
    first.Notify(7);
    second.Notify(7);
    // Still 1: after Clear, neither subject notifies this observer any more.
    EXPECT_EQ(1u, observer.codes.size());
}

TEST(ObservedSet, ClearWithoutObserverOnlyEmpties)
{
    CSubject subject;
    CCountingObserver observer;
    CObservedSet<CSubject> set;
    set.Add(&subject, &observer);
    set.Clear(nullptr);
    EXPECT_EQ(0u, set.GetCount());
    EXPECT_TRUE(observer.IsObserving(&subject));
    // The set forgot the subject without unobserving it, so the registration has to be dropped by
    // hand.
    observer.Unobserve(&subject);
}

TEST(ObservedSet, RemoveForgetsOneMemberAndStopsObservingIt)
{
    CSubject first;
    CSubject second;
    CSubject third;
    CCountingObserver observer;
    CObservedSet<CSubject> set;
    set.Fill({&first, &second, &third}, &observer);
    EXPECT_TRUE(set.Remove(&second, &observer));
    EXPECT_FALSE(set.Remove(&second, &observer));
    EXPECT_EQ(2u, set.GetCount());
    EXPECT_EQ(&first, set.Get(0));
    EXPECT_EQ(&third, set.Get(1));
    EXPECT_FALSE(observer.IsObserving(&second));
    second.Notify(7);
    EXPECT_TRUE(observer.codes.empty());
    // Releases first and third, which are still observed.
    set.Clear(&observer);
}

TEST(ObservedSet, AMemberThatEndsLeavesTheSetThroughItsEndCode)
{
    // What a view does on code 6: no dead pointer stays until the refill.
    class CView : public CObserver
    {
    public:
        void Update(CSubject* subject, int code) override
        {
            if (code == 6)
            {
                set.Remove(subject, this);
            }
        }
        CObservedSet<CSubject> set;
    } view;
    CSubject kept;
    {
        CSubject gone;
        // Both are observed here; when gone leaves this scope, its code 6 reaches Update, and the
        // view removes it from the set.
        view.set.Fill({&kept, &gone}, &view);
    }
    ASSERT_EQ(1u, view.set.GetCount());
    EXPECT_EQ(&kept, view.set.Get(0));
    view.set.Clear(&view);
}

TEST(ObservedSet, FillObservesInWalkOrderUpToTheMaximum)
{
    std::vector<CSubject> subjects(5);
    CCountingObserver observer;
    CObservedSet<CSubject> set(3);
    // Walk with limit 3: subjects[4] is taken, nullptr and the repeated subjects[4] are skipped,
    // subjects[1] and subjects[0] fill the set, and subjects[2] is neither added nor observed.
    set.Fill({&subjects[4], nullptr, &subjects[4], &subjects[1], &subjects[0], &subjects[2]}, &observer);
    ASSERT_EQ(3u, set.GetCount());
    EXPECT_EQ(&subjects[4], set.Get(0));
    EXPECT_EQ(&subjects[1], set.Get(1));
    EXPECT_EQ(&subjects[0], set.Get(2));
    EXPECT_FALSE(observer.IsObserving(&subjects[2]));
    // A refill without observer empties the set and unobserves nothing new.
    set.Fill({&subjects[3]}, nullptr);
    EXPECT_EQ(0u, set.GetCount());
    EXPECT_TRUE(observer.IsObserving(&subjects[4]));
    observer.UnobserveAll();
    // A default-constructed set takes kMaxObserved as its limit.
    EXPECT_EQ(CObservedSet<CSubject>::kMaxObserved, CObservedSet<CSubject>().GetMaximumCount());
}
