/*
 * Tests CPrxRequestQueue, which merges identical requests added within a frame, hands them out as
 * one batch per sender through TakePending, and then remembers each tracked request as
 * outstanding. A later identical Add is merged rather than queued while its twin is outstanding.
 * The wait ends on a matching OnAnswer, on an answer to a later flush, or after a second of
 * Advance time, and any twin merged meanwhile is queued again. The tests drive the queue frame by
 * frame in the order Add, TakePending, then OnAnswer or Advance.
 */
#include "proxy/core/PrxRequestQueue.h"

#include "engine/core/Value.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Builds a request from its class and command and stores level0 as index 0. Index 0 is part of
// what makes two requests identical, so GetCount on 0 and GetCount on 1 stay apart.
CMacro Request(TCmdClass classId, TCmdCommand command, int level0 = -1)
{
    CMacro macro(classId, command);
    macro.SetIndex0(level0);
    return macro;
}

// Sums the macros over every batch, for tests that care how many requests go out but not how they
// are split between senders.
size_t CountMacros(const std::vector<CMacroList>& batches)
{
    size_t count = 0;
    for (const CMacroList& list : batches)
    {
        count += list.GetCount();
    }
    return count;
}

// Only the addresses of these two constants reach the queue, where they tell the senders apart.
const int kFirst = 1;
const int kSecond = 2;
} // namespace

// Five adds, two merged: the repeated GetCount 0 from kFirst, and GetCount 1 from kFirst, which
// joins kSecond's earlier identical request. That leaves kFirst's batch with GetCount 0 and
// GetLabel 0, kSecond's batch with GetCount 1, and a merged count of 2.
TEST(PrxRequestQueue, IdenticalRequestsOfOneFrameLeaveOnceInOneBatchPerSender)
{
    CPrxRequestQueue queue;
    EXPECT_TRUE(queue.Add(Request(TCmdClass::CueList, TCmdCommand::GetCount, 0), &kFirst));
    EXPECT_FALSE(queue.Add(Request(TCmdClass::CueList, TCmdCommand::GetCount, 0), &kFirst));
    EXPECT_TRUE(queue.Add(Request(TCmdClass::CueList, TCmdCommand::GetLabel, 0), &kFirst));
    EXPECT_TRUE(queue.Add(Request(TCmdClass::CueList, TCmdCommand::GetCount, 1), &kSecond));
    EXPECT_FALSE(queue.Add(Request(TCmdClass::CueList, TCmdCommand::GetCount, 1), &kFirst));
    EXPECT_TRUE(queue.HasPending());
    const std::vector<CMacroList> batches = queue.TakePending();
    ASSERT_EQ(2u, batches.size());
    EXPECT_EQ(2u, batches[0].GetCount());
    EXPECT_EQ(1u, batches[1].GetCount());
    EXPECT_FALSE(batches[0].IsUndoable());
    EXPECT_FALSE(queue.HasPending());
    EXPECT_EQ(2u, queue.GetCountMerged());
}

TEST(PrxRequestQueue, ARequestOnItsWayIsNotSentAgainUntilItsAnswerCame)
{
    CPrxRequestQueue queue;
    // Once flushed, the request is outstanding, so the repeat is merged and nothing new is
    // pending. An answer with the same class, command and index ends the wait, and the next Add is
    // accepted again.
    queue.Add(Request(TCmdClass::Group, TCmdCommand::GetLabel, 3), &kFirst);
    queue.TakePending();
    EXPECT_FALSE(queue.Add(Request(TCmdClass::Group, TCmdCommand::GetLabel, 3), &kFirst));
    EXPECT_FALSE(queue.HasPending());
    CMacro answer = Request(TCmdClass::Group, TCmdCommand::GetLabel, 3);
    answer.SetValue(CValue("label"));
    queue.OnAnswer(answer);
    EXPECT_TRUE(queue.Add(Request(TCmdClass::Group, TCmdCommand::GetLabel, 3), &kFirst));
}

TEST(PrxRequestQueue, AnUntrackedRequestIsMergedOnlyWithinItsFrame)
{
    CPrxRequestQueue queue;
    // The third argument false leaves the request untracked after sending, so after TakePending an
    // identical request is accepted again without any answer.
    EXPECT_TRUE(queue.Add(Request(TCmdClass::Universe, TCmdCommand::GetValue, 0), &kFirst, false));
    EXPECT_FALSE(queue.Add(Request(TCmdClass::Universe, TCmdCommand::GetValue, 0), &kFirst, false));
    queue.TakePending();
    EXPECT_TRUE(queue.Add(Request(TCmdClass::Universe, TCmdCommand::GetValue, 0), &kFirst, false));
}

TEST(PrxRequestQueue, RequestsWithValuesMergeOnlyWhenIdentical)
{
    CPrxRequestQueue queue;
    CMacro first = Request(TCmdClass::PersManager, TCmdCommand::ccGetInitialInfo);
    first.SetValue(CValue(2u));
    CMacro second = first;
    second.SetValue(CValue(3u));
    // The value takes part in the comparison: the same class and command with values 2 and 3 make
    // two requests, while the exact repeat of the first is merged.
    EXPECT_TRUE(queue.Add(first, &kFirst));
    EXPECT_FALSE(queue.Add(first, &kFirst));
    EXPECT_TRUE(queue.Add(second, &kFirst));
    EXPECT_EQ(2u, CountMacros(queue.TakePending()));
    // Never tracked: the next frame may ask again.
    EXPECT_TRUE(queue.Add(first, &kFirst));
}

TEST(PrxRequestQueue, AnAnswerToALaterFlushEndsTheWaitForEarlierUnansweredOnes)
{
    CPrxRequestQueue queue;
    // Asked of an object the engine no longer has: never answered.
    queue.Add(Request(TCmdClass::Cue, TCmdCommand::ccDigest, 4), &kFirst);
    queue.TakePending();
    // Asked again meanwhile: merged, but remembered.
    EXPECT_FALSE(queue.Add(Request(TCmdClass::Cue, TCmdCommand::ccDigest, 4), &kFirst));
    queue.Add(Request(TCmdClass::Cue, TCmdCommand::GetCount, 0), &kSecond);
    queue.TakePending();
    // Two requests now wait: the unanswered ccDigest from the first flush and the GetCount from
    // the second.
    EXPECT_EQ(2u, queue.GetCountOutstanding());
    // The engine answered the later flush: the earlier request will never
    // be answered, and its merged twin goes out with the next flush.
    CMacro answer = Request(TCmdClass::Cue, TCmdCommand::GetCount, 0);
    answer.SetValue(CValue(5u));
    queue.OnAnswer(answer);
    EXPECT_EQ(0u, queue.GetCountOutstanding());
    const std::vector<CMacroList> again = queue.TakePending();
    ASSERT_EQ(1u, CountMacros(again));
    EXPECT_EQ(TCmdCommand::ccDigest, again[0].GetMacro(0).GetCommand());
}

TEST(PrxRequestQueue, AnUnansweredRequestExpiresAfterASecond)
{
    CPrxRequestQueue queue;
    queue.Add(Request(TCmdClass::Device, static_cast<TCmdCommand>(255), 0), &kFirst);
    queue.TakePending();
    // Advance counts seconds. At 0.5 s the request still waits, so the repeat is merged. The
    // second 0.5 s brings the total to a full second, which expires the request and queues the
    // merged twin.
    queue.Advance(0.5f);
    EXPECT_FALSE(queue.Add(Request(TCmdClass::Device, static_cast<TCmdCommand>(255), 0), &kFirst));
    EXPECT_FALSE(queue.HasPending());
    queue.Advance(0.5f);
    // Expired, and the twin merged meanwhile is asked again.
    EXPECT_EQ(0u, queue.GetCountOutstanding());
    EXPECT_TRUE(queue.HasPending());
    // Without a merged twin nothing is asked again.
    queue.TakePending();
    // A further second passes with no twin merged, so expiry finds nothing to send again.
    queue.Advance(1.0f);
    EXPECT_FALSE(queue.HasPending());
}
