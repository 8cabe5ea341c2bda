#include "proxy/core/ObservedSet.h"

#include "engine/core/Subject.h"

#include <gtest/gtest.h>

namespace
{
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
    CObservedSet<CSubject> set(2);
    EXPECT_TRUE(set.Add(&first, &observer));
    EXPECT_TRUE(set.Add(&second, &observer));
    EXPECT_FALSE(set.Add(&first, &observer));
    CSubject third;
    EXPECT_FALSE(set.Add(&third, &observer));

    first.Notify(7);
    EXPECT_EQ(1u, observer.codes.size());

    set.Clear(&observer);
    EXPECT_EQ(0u, set.GetCount());
    EXPECT_EQ(2u, set.GetMaximumCount());
    EXPECT_FALSE(observer.IsObserving(&first));
    EXPECT_FALSE(observer.IsObserving(&second));
    first.Notify(7);
    second.Notify(7);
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
    observer.Unobserve(&subject);
}
