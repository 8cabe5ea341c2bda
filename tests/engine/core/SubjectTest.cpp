/*
 * Tests CSubject, CObserver and CSubjectThreaded against one shared Journal, so the order of calls
 * across several objects can be asserted. A plain CSubject calls Update on its observers at once,
 * last attached first, and then calls its own Invalidate once. Observers may detach during a
 * notification, and destroying either side unlinks it from the other, with a destroyed subject
 * sending code 6. CSubject also caches its digest until the next Notify. CSubjectThreaded only
 * queues codes in Notify, dropping one already pending, and Deliver passes them on in queue order
 * on the thread that calls it.
 */
#include "engine/core/Observer.h"
#include "engine/core/Subject.h"
#include "engine/core/SubjectThreaded.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Every call lands in one shared journal so the order across observers and
// the subject's own Invalidate can be checked.
struct Journal
{
    std::vector<std::string> entries;
};

class CRecordingObserver : public CObserver
{
public:
    // Keeps a reference to the journal, so the journal must outlive the observer; every test
    // declares its journal before its observers.
    CRecordingObserver(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

    // Logs "name:code" and keeps the subject pointer and calling thread for later checks; with
    // m_detachOnUpdate set it unobserves from inside the notification, which tests that the
    // subject copes with removal while it is iterating.
    void Update(CSubject* subject, int code) override
    {
        m_journal.entries.push_back(m_name + ":" + std::to_string(code));
        m_subjects.push_back(subject);
        m_threads.push_back(std::this_thread::get_id());
        if (m_detachOnUpdate)
        {
            Unobserve(subject);
        }
    }

    // Public so tests can check which subject and which thread each Update came from.
    std::vector<CSubject*> m_subjects;
    std::vector<std::thread::id> m_threads;
    bool m_detachOnUpdate = false;

private:
    Journal& m_journal;
    std::string m_name;
};

class CRecordingSubject : public CSubject
{
public:
    explicit CRecordingSubject(Journal& journal) : m_journal(journal) {}
    // Logs before calling the base, so the journal shows where Invalidate falls relative to the
    // observer updates.
    void Invalidate() override
    {
        m_journal.entries.push_back("invalidate");
        CSubject::Invalidate();
    }

private:
    Journal& m_journal;
};

class CThrowingDetachSubject : public CSubject
{
public:
    // Removes the observer first and then throws, so the test can check that Unobserve swallows
    // the exception and still forgets the subject.
    void Detach(CObserver* observer) override
    {
        CSubject::Detach(observer);
        throw std::runtime_error("detach failed");
    }
};
} // namespace

TEST(Subject, LastAttachedIsNotifiedFirstThenInvalidateOnce)
{
    Journal journal;
    CRecordingSubject subject(journal);
    CRecordingObserver o1(journal, "O1"), o2(journal, "O2"), o3(journal, "O3");
    o1.Observe(&subject);
    o2.Observe(&subject);
    o3.Observe(&subject);

    // Attached O1, O2, O3, the observers are updated as O3, O2, O1; "invalidate" follows all
    // updates and appears only once.
    subject.Notify(3);

    EXPECT_EQ((std::vector<std::string>{"O3:3", "O2:3", "O1:3", "invalidate"}), journal.entries);
    ASSERT_EQ(1u, o1.m_subjects.size());
    EXPECT_EQ(&subject, o1.m_subjects[0]);
}

TEST(Subject, ObserverDetachingItselfDoesNotStopEarlierOnes)
{
    Journal journal;
    CSubject subject;
    CRecordingObserver o1(journal, "O1"), o2(journal, "O2"), o3(journal, "O3");
    o1.Observe(&subject);
    o2.Observe(&subject);
    o3.Observe(&subject);
    // O2 removes itself during the first Notify; O1 was attached before O2 and is updated after
    // it, so it must still be reached.
    o2.m_detachOnUpdate = true;

    subject.Notify(0);
    EXPECT_EQ((std::vector<std::string>{"O3:0", "O2:0", "O1:0"}), journal.entries);
    EXPECT_FALSE(o2.IsObserving(&subject));
    // Only O2 was removed, so the count drops from 3 to 2 and the next Notify skips O2.
    EXPECT_EQ(2u, subject.GetCountObserver());

    journal.entries.clear();
    subject.Notify(1);
    EXPECT_EQ((std::vector<std::string>{"O3:1", "O1:1"}), journal.entries);
}

TEST(Subject, ObservingTwiceDeliversTwiceAndOneUnobserveRemovesBoth)
{
    Journal journal;
    CSubject subject;
    CRecordingObserver observer(journal, "O");
    observer.Observe(&subject);
    // Observing twice adds two entries to the subject, so one Notify produces two updates.
    observer.Observe(&subject);

    subject.Notify(5);
    EXPECT_EQ((std::vector<std::string>{"O:5", "O:5"}), journal.entries);

    // One Unobserve removes both entries, leaving the count at zero.
    observer.Unobserve(&subject);
    journal.entries.clear();
    subject.Notify(5);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(0u, subject.GetCountObserver());
}

TEST(Subject, NullObserverAndNullSubjectAreIgnored)
{
    Journal journal;
    CSubject subject;
    // Null pointers are no-ops for Attach, Detach and Observe, and never count as observed.
    subject.Attach(nullptr);
    subject.Detach(nullptr);
    EXPECT_EQ(0u, subject.GetCountObserver());

    CRecordingObserver observer(journal, "O");
    observer.Observe(nullptr);
    EXPECT_FALSE(observer.IsObserving(nullptr));
    subject.Notify(0);
    EXPECT_TRUE(journal.entries.empty());
}

TEST(Subject, DestroyingSubjectSendsReleaseAndClearsEveryObserver)
{
    Journal journal;
    CRecordingObserver o1(journal, "O1"), o2(journal, "O2");
    {
        CSubject subject;
        o1.Observe(&subject);
        o2.Observe(&subject);
        EXPECT_TRUE(o1.IsObserving(&subject));
    }
    // Leaving the scope destroyed the subject, which sent code 6 to each observer, last attached
    // first.
    EXPECT_EQ((std::vector<std::string>{"O2:6", "O1:6"}), journal.entries);
    // Observers must hold no pointer to the dead subject; their destructors
    // below would otherwise detach from freed memory.
    ASSERT_EQ(1u, o1.m_subjects.size());
    EXPECT_FALSE(o1.IsObserving(o1.m_subjects[0]));
    EXPECT_FALSE(o2.IsObserving(o2.m_subjects[0]));
}

TEST(Subject, DestroyingObserverDetachesItFromEverySubject)
{
    Journal journal;
    CSubject a, b;
    CRecordingObserver keeper(journal, "K");
    keeper.Observe(&a);
    {
        CRecordingObserver leaver(journal, "L");
        leaver.Observe(&a);
        leaver.Observe(&b);
        EXPECT_EQ(2u, a.GetCountObserver());
    }
    EXPECT_EQ(1u, a.GetCountObserver());
    EXPECT_EQ(0u, b.GetCountObserver());
    a.Notify(2);
    b.Notify(2);
    EXPECT_EQ((std::vector<std::string>{"K:2"}), journal.entries);
}

TEST(Subject, ExceptionFromDetachIsSwallowedAndSubjectForgotten)
{
    Journal journal;
    CThrowingDetachSubject subject;
    auto observer = std::make_unique<CRecordingObserver>(journal, "O");
    observer->Observe(&subject);
    // The exception thrown by Detach must not escape Unobserve, and the observer must drop the
    // subject anyway.
    EXPECT_NO_THROW(observer->Unobserve(&subject));
    EXPECT_FALSE(observer->IsObserving(&subject));
    EXPECT_EQ(0u, subject.GetCountObserver());
}

TEST(Subject, CopyHasNoObserversAndAssignmentKeepsTargetsOwn)
{
    Journal journal;
    CSubject source, target;
    CRecordingObserver onSource(journal, "S"), onTarget(journal, "T");
    onSource.Observe(&source);
    onTarget.Observe(&target);

    // Copy construction carries no observers over from the source.
    CSubject copy(source);
    EXPECT_EQ(0u, copy.GetCountObserver());
    target = source;
    EXPECT_EQ(1u, target.GetCountObserver());
    // Only onTarget is notified, so copy assignment kept the target's own observer list and did
    // not take onSource.
    target.Notify(1);
    EXPECT_EQ((std::vector<std::string>{"T:1"}), journal.entries);
}

TEST(Subject, DigestIsCachedUntilNotify)
{
    struct CCountingSubject : CSubject
    {
        int computed = 0;
        // Builds the digest from a counter, so each recomputation yields a different digest and is
        // counted.
        CDigest ComputeDigest() override
        {
            ++computed;
            CDigestBuilder builder;
            builder.AddInt(computed);
            return builder.GetDigest();
        }
    } subject;

    CDigest first = subject.GetDigest();
    // The second GetDigest is served from the cache, so computed stays 1.
    EXPECT_EQ(first, subject.GetDigest());
    EXPECT_EQ(1, subject.computed);
    // Notify marks the digest stale, so the next GetDigest recomputes it and computed becomes 2.
    subject.Notify(0);
    EXPECT_TRUE(subject.IsDigestStale());
    EXPECT_NE(first, subject.GetDigest());
    EXPECT_EQ(2, subject.computed);
}

TEST(SubjectThreaded, NotifyQueuesAndDeliverDropsDuplicates)
{
    Journal journal;
    CSubjectThreaded subject;
    CRecordingObserver observer(journal, "O");
    observer.Observe(&subject);

    // Notify only queues here; the second 0 is dropped while the first is still pending, so 0, 3,
    // 0 leaves two pending codes and no updates.
    subject.Notify(0);
    subject.Notify(3);
    subject.Notify(0);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(2u, subject.GetCountPending());

    subject.Deliver();
    EXPECT_EQ((std::vector<std::string>{"O:0", "O:3"}), journal.entries);
    EXPECT_EQ(0u, subject.GetCountPending());

    // With the queue empty, a second Deliver adds nothing.
    subject.Deliver();
    EXPECT_EQ(2u, journal.entries.size());
}

TEST(SubjectThreaded, CodesFromSecondThreadReachObserversOnDeliveringThread)
{
    Journal journal;
    CSubjectThreaded subject;
    CRecordingObserver observer(journal, "O");
    observer.Observe(&subject);

    // The producer queues 200 codes, but with nothing delivered until join, the duplicates
    // collapse to 0 and 7.
    std::thread producer(
        [&subject]
        {
            for (int round = 0; round < 100; ++round)
            {
                subject.Notify(0);
                subject.Notify(7);
            }
        });
    producer.join();

    subject.Deliver();
    EXPECT_EQ((std::vector<std::string>{"O:0", "O:7"}), journal.entries);
    // Every Update ran on the thread that called Deliver, not on the producer.
    for (const std::thread::id& id : observer.m_threads)
    {
        EXPECT_EQ(std::this_thread::get_id(), id);
    }
}

TEST(SubjectThreaded, ConcurrentNotifyAndDeliverLoseNoCode)
{
    // Each code is queued once by another thread while this thread keeps
    // delivering; whatever the interleaving, every code arrives exactly once.
    Journal journal;
    // The codes are all distinct, so duplicate dropping never removes one, and each must arrive
    // once and in queue order.
    CSubjectThreaded subject;
    CRecordingObserver observer(journal, "O");
    observer.Observe(&subject);

    const int kCodes = 2000;
    std::thread producer(
        [&subject]
        {
            for (int code = 0; code < kCodes; ++code)
            {
                subject.Notify(code);
            }
        });
    // Only this thread's Deliver writes the journal; each pass drains what has been queued so far,
    // and yield gives the producer time to queue more.
    while (journal.entries.size() < static_cast<size_t>(kCodes))
    {
        subject.Deliver();
        if (journal.entries.size() < static_cast<size_t>(kCodes))
        {
            std::this_thread::yield();
        }
    }
    producer.join();
    // After join nothing is left to queue, so this Deliver shows that no code arrives a second
    // time.
    subject.Deliver();
    ASSERT_EQ(static_cast<size_t>(kCodes), journal.entries.size());
    for (int code = 0; code < kCodes; ++code)
    {
        EXPECT_EQ("O:" + std::to_string(code), journal.entries[code]);
    }
}

TEST(SubjectThreaded, CodeQueuedDuringDeliveryArrivesInSamePass)
{
    Journal journal;
    CSubjectThreaded subject;
    struct CChaining : CRecordingObserver
    {
        using CRecordingObserver::CRecordingObserver;
        // On code 1 it queues code 2 from inside Deliver; the test expects that same Deliver pass
        // to hand it over and leave nothing pending.
        void Update(CSubject* s, int code) override
        {
            CRecordingObserver::Update(s, code);
            if (code == 1)
            {
                // The cast relies on this observer only ever watching the CSubjectThreaded of this
                // test.
                static_cast<CSubjectThreaded*>(s)->Notify(2);
            }
        }
    } observer(journal, "O");
    observer.Observe(&subject);

    subject.Notify(1);
    subject.Deliver();
    EXPECT_EQ((std::vector<std::string>{"O:1", "O:2"}), journal.entries);
    EXPECT_EQ(0u, subject.GetCountPending());
}

TEST(SubjectThreaded, DestructionSendsReleaseTwiceAndDropsQueue)
{
    Journal journal;
    CRecordingObserver observer(journal, "O");
    {
        CSubjectThreaded subject;
        observer.Observe(&subject);
        subject.Notify(4);
    }
    // The queued 4 never reaches the observer; destruction drops it and sends code 6 twice.
    EXPECT_EQ((std::vector<std::string>{"O:6", "O:6"}), journal.entries);
    EXPECT_FALSE(observer.IsObserving(observer.m_subjects[0]));
}
