/*
 * Tests CPrxFixtureManager on a proxy root bench that has no engine. The test delivers engine
 * answers and notices as macros, reads the batches the mirror sends with Sent, and drops pending
 * requests with ForgetRequests. Patch builds a patch of labelled fixtures that all carry the same
 * unbound Acme reference. The tests cover count answers trimming from the back, which notices ask
 * for the count, messages for missing indexes, name lookup, the flat and total lists, the add
 * limit with its undo, the undo of removes and moves, address freedom and the combined digest.
 */
#include "proxy/patch/PrxFixtureManager.h"

#include "engine/core/Digest.h"
#include "engine/core/NotifyCode.h"
#include "proxy/patch/PrxFixture.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

class PrxFixtureManager : public ::testing::Test
{
protected:
    // bench is declared before patch, so it is constructed first and its root exists when the
    // manager pointer is taken here.
    PrxFixtureManager() : patch(bench.root.GetFixtureManager()) {}

    void Count(uint32_t count)
    {
        // Delivers a count answer as if it came from the engine. The mirror grows or trims its
        // list to match.
        bench.Deliver(Bench::Macro(TCmdClass::FixtureManager, TCmdCommand::GetCount, CValue(count)));
    }
    // The patch holds one fixture per label, none of them asking any more.
    void Patch(const std::vector<std::string>& labels)
    {
        Count(static_cast<uint32_t>(labels.size()));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            bench.Deliver(Bench::Macro(TCmdClass::Fixture, TCmdCommand::GetLabel, CValue(labels[i]),
                                       static_cast<int>(i)));
            bench.Deliver(Bench::Macro(TCmdClass::Fixture, TCmdCommand::ccGetPersonality,
                                       CValue("\"Acme\" \"Spot\" \"-\""), static_cast<int>(i)));
        }
        // The batches caused by these answers are fetched and thrown away, and pending requests
        // are dropped. After this, tests see only their own traffic.
        bench.Sent();
        bench.ForgetRequests();
    }
    std::vector<CMacro> SentNow()
    {
        // Flattens every sent batch into one list of macros and then drops pending requests, so
        // repeated calls do not overlap.
        std::vector<CMacro> sent = Bench::Macros(bench.Sent());
        bench.ForgetRequests();
        return sent;
    }
    // The one batch sent, with its undo part turned to the front.
    static CMacroList Undo(const std::vector<CMacroList>& sent)
    {
        // On an empty list it inverts an empty batch. The test then fails on the count check
        // instead of indexing past the end.
        EXPECT_EQ(1u, sent.size());
        CMacroList inverted = sent.empty() ? CMacroList() : sent[0];
        inverted.Invert();
        return inverted;
    }

    Bench bench;
    CPrxFixtureManager* patch;
};
} // namespace

// Surplus fixtures leave from the back; every fixture, old or new, is asked
// for its digest, and the list code is raised once.
TEST_F(PrxFixtureManager, ACountAnswerTrimsFromTheBackAndAsksEveryDigest)
{
    // Five fixtures are created, and their initial requests are flushed before any observer is
    // attached.
    Count(5);
    bench.Sent();
    bench.ForgetRequests();
    std::vector<CPrxFixture*> before;
    for (uint32_t i = 0; i < 5; ++i)
    {
        before.push_back(patch->GetFixture(i));
    }
    std::vector<CPrxFixture*> ended;
    CCodeRecorder fixtures;
    fixtures.dropOnRelease = true;
    fixtures.onUpdate = [&ended](CSubject* subject, int code)
    {
        if (code == NOTIFY_RELEASE)
        {
            ended.push_back(static_cast<CPrxFixture*>(subject));
        }
    };
    for (CPrxFixture* fixture : before)
    {
        fixtures.Observe(fixture);
    }
    CCodeRecorder recorder;
    recorder.Observe(patch);

    Count(3);
    // Going from five fixtures to three releases index 4 and then index 3. The three kept are the
    // same objects.
    EXPECT_EQ((std::vector<CPrxFixture*>{before[4], before[3]}), ended);
    // The manager raises code 3 exactly once for the trim.
    EXPECT_EQ(std::vector<int>{3}, recorder.Take());
    const std::vector<CMacro> sent = SentNow();
    ASSERT_EQ(3u, sent.size());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(TCmdClass::Fixture, sent[i].GetClassId());
        EXPECT_EQ(TCmdCommand::ccDigest, sent[i].GetCommand());
        EXPECT_EQ(i, sent[i].GetIndex0());
        EXPECT_EQ(before[i], patch->GetFixture(static_cast<uint32_t>(i)));
    }

    // The same count a second time raises no code, yet every fixture is still asked for its
    // digest.
    Count(3);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(3u, SentNow().size());
    recorder.UnobserveAll();
    fixtures.UnobserveAll();
}

TEST_F(PrxFixtureManager, NoticesAskTheCountOnceExceptItsOwnChangeFlagAndEnd)
{
    for (uint32_t code : {4u, 6u})
    {
        bench.Deliver(Bench::Notice(TCmdClass::FixtureManager, code));
        EXPECT_TRUE(SentNow().empty()) << code;
    }
    // Each of these codes, delivered twice, yields a single GetCount, so requests already waiting
    // are not sent twice.
    for (uint32_t code : {0u, 3u, 41u})
    {
        bench.Deliver(Bench::Notice(TCmdClass::FixtureManager, code));
        bench.Deliver(Bench::Notice(TCmdClass::FixtureManager, code));
        const std::vector<CMacro> sent = SentNow();
        ASSERT_EQ(1u, sent.size()) << code;
        EXPECT_EQ(TCmdCommand::GetCount, sent[0].GetCommand());
    }
}

TEST_F(PrxFixtureManager, MessagesForAFixtureThatIsNotThereAreDropped)
{
    Patch({"A"});
    // In a patch of one fixture, indexes -1, 1 and 7 do not exist, so neither the fixture notices
    // nor the cell notices may cause any request.
    for (int index : {-1, 1, 7})
    {
        bench.Deliver(Bench::Notice(TCmdClass::Fixture, 0, index));
        bench.Deliver(Bench::Notice(TCmdClass::FixtureSub, 0, index, 0));
    }
    // Fixture 0 exists but has no cells, because its reference is unbound, so a notice for its
    // cell 0 is dropped too.
    bench.Deliver(Bench::Notice(TCmdClass::FixtureSub, 0, 0, 0));
    EXPECT_TRUE(SentNow().empty());
}

TEST_F(PrxFixtureManager, NamesAreFoundIgnoringTheCaseOfAsciiLettersOnly)
{
    // The literal is split after the escapes so that the following letter is not read as part of a
    // hex escape. The bytes outside ASCII must then match exactly, while the letters around them
    // fold.
    Patch({"Par", "Wash",
           "Stra\xc3\x9f"
           "e"});
    EXPECT_EQ(patch->GetFixture(0), patch->FindSubByName("PAR"));
    EXPECT_EQ(patch->GetFixture(1), patch->FindSubByName("wash"));
    EXPECT_EQ(patch->GetFixture(1), patch->FindFixture("wASH"));
    // The match is whole-name and exact apart from case: a trailing space or a prefix finds
    // nothing.
    EXPECT_EQ(nullptr, patch->FindSubByName("Wash "));
    EXPECT_EQ(nullptr, patch->FindSubByName("Wa"));
    EXPECT_EQ(patch->GetFixture(2), patch->FindSubByName("STRA\xc3\x9f"
                                                         "E"));
    EXPECT_EQ(nullptr, patch->FindSubByName(""));
    EXPECT_EQ(nullptr, patch->FindFixture("nothing"));
}

TEST_F(PrxFixtureManager, FlatAndTotalListsWithoutCells)
{
    Patch({"A", "B"});
    // Without cells, the flat list is just the fixtures and the total list is empty.
    EXPECT_EQ(2u, patch->GetCountFlatSub());
    EXPECT_EQ(0u, patch->GetCountTotalSub());
    EXPECT_EQ(patch->GetFixture(1), patch->GetSubByFlatIndex(1));
    EXPECT_EQ(nullptr, patch->GetSubByFlatIndex(2));
    EXPECT_EQ(1, patch->IndexOfFlatSub(patch->GetFixture(1)));
    EXPECT_EQ(-1, patch->IndexOfFlatSub(nullptr));
    EXPECT_EQ(nullptr, patch->GetSubByTotalIndex(0));
    EXPECT_EQ(-1, patch->IndexOfTotalSub(patch->GetFixture(0)));
    EXPECT_EQ(-1, patch->IndexOf(nullptr));
}

// One root at a time: each row has its own.
TEST(PrxFixtureManagerAdd, SendsOnlyWhatThePatchTakesAndUndoesExactlyThat)
{
    struct SRow
    {
        uint32_t before;
        uint32_t count;
        uint32_t sent;
    };
    // With a limit of 48 fixtures: 45 + 10 sends 3, 48 + 1 sends none and 47 + 1 sends 1. Adding 0
    // sends nothing and leaves no undo.
    for (const SRow& row : {SRow{10, 3, 3}, SRow{0, 0, 0}, SRow{45, 10, 3}, SRow{48, 1, 0}, SRow{47, 1, 1}})
    {
        Bench local;
        local.Deliver(Bench::Macro(TCmdClass::FixtureManager, TCmdCommand::GetCount, CValue(row.before)));
        local.Sent();
        local.ForgetRequests();
        CPrxPersRef reference;
        // A null manager leaves the reference unbound, parsed in the user group, as each Add's
        // index1 shows below.
        reference.SetFromText("\"Acme\" \"Spot\" \"-\"", nullptr, true);
        local.root.GetFixtureManager()->AddFixtures(reference, row.count);
        const std::vector<CMacroList> sent = local.Sent();
        if (row.sent == 0)
        {
            EXPECT_TRUE(sent.empty()) << row.before << " + " << row.count;
            EXPECT_FALSE(local.root.CanUndo());
            continue;
        }
        ASSERT_EQ(1u, sent.size());
        ASSERT_EQ(row.sent, sent[0].GetCount()) << row.before << " + " << row.count;
        for (unsigned int i = 0; i < sent[0].GetCount(); ++i)
        {
            const CMacro add = sent[0].GetMacro(i);
            EXPECT_EQ(TCmdClass::FixtureManager, add.GetClassId());
            EXPECT_EQ(TCmdCommand::Add, add.GetCommand());
            EXPECT_EQ(-1, add.GetIndex0());
            EXPECT_EQ(1, add.GetIndex1()) << "an unbound reference keeps the user group it was parsed in";
            EXPECT_EQ(reference.GetText(), add.GetValue().GetText());
        }
        CMacroList undo = sent[0];
        undo.Invert();
        ASSERT_EQ(row.sent, undo.GetCount());
        for (unsigned int i = 0; i < undo.GetCount(); ++i)
        {
            EXPECT_EQ(TCmdCommand::Remove, undo.GetMacro(i).GetCommand());
            EXPECT_EQ(vtUnsigned, undo.GetMacro(i).GetValue().GetType());
            // Every Remove names the old count. For 10 + 3, the fixtures land at 10, 11 and 12,
            // and removing index 10 three times takes all three out as the rest shift down.
            EXPECT_EQ(row.before, undo.GetMacro(i).GetValue().GetUnsigned());
        }
        EXPECT_TRUE(local.root.CanUndo());
        // The log line appears only when the count had to be clipped.
        EXPECT_EQ(row.count != row.sent, local.log.Mentions("Proxy", "the patch takes 48 fixtures"));
    }
}

// Fixtures go by label in the order picked; the undo adds them back from the
// lowest index up, so that each lands at its old index, and restores each.
TEST_F(PrxFixtureManager, RemoveFixturesUndoesFromTheLowestIndexUp)
{
    Patch({"A", "B", "C", "D"});
    // C gets an address so that its undo has a non-default address to restore.
    bench.Deliver(Bench::Macro(TCmdClass::Fixture, TCmdCommand::GetAddress, CValue(CDmxAddress(0, 9)), 2));
    SentNow();
    // The null entry and the repeated C are dropped, and the rest keep the order given: C, then A.
    patch->RemoveFixtures({patch->GetFixture(2), nullptr, patch->GetFixture(0), patch->GetFixture(2)});
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    ASSERT_EQ(2u, sent[0].GetCount());
    EXPECT_EQ("C", sent[0].GetMacro(0).GetValue().GetText());
    EXPECT_EQ("A", sent[0].GetMacro(1).GetValue().GetText());
    EXPECT_EQ(TCmdCommand::Remove, sent[0].GetMacro(0).GetCommand());

    const CMacroList undo = Undo(sent);
    // Seven macros restore each fixture, with A's starting at 0 and C's at 7. Adding A back at 0
    // first shifts B to 1, so C lands at its old index 2.
    ASSERT_EQ(14u, undo.GetCount());
    const CMacro first = undo.GetMacro(0);
    EXPECT_EQ(TCmdCommand::Add, first.GetCommand());
    EXPECT_EQ(0, first.GetIndex0());
    EXPECT_EQ(0, first.GetIndex1());
    EXPECT_EQ("\"Acme\" \"Spot\" \"-\"", first.GetValue().GetText());
    EXPECT_EQ("A", undo.GetMacro(1).GetValue().GetText());
    EXPECT_EQ(0, undo.GetMacro(1).GetIndex0());
    const CMacro second = undo.GetMacro(7);
    EXPECT_EQ(TCmdCommand::Add, second.GetCommand());
    EXPECT_EQ(2, second.GetIndex0());
    EXPECT_EQ("C", undo.GetMacro(8).GetValue().GetText());
    // C's address comes back as part of its restore.
    EXPECT_EQ("1:9", undo.GetMacro(9).GetValue().GetDisplayText());
    EXPECT_TRUE(bench.root.CanUndo());
}

TEST_F(PrxFixtureManager, RemovingNothingWholeSendsNothing)
{
    Patch({"A"});
    patch->RemoveFixtures({});
    patch->RemoveFixtures({nullptr});
    patch->RemoveFixture(nullptr);
    EXPECT_TRUE(bench.Sent().empty());
    patch->RemoveAllFixtures();
    // RemoveAllFixtures sends one macro for the whole patch, even though the calls above sent
    // nothing.
    EXPECT_EQ(1u, Bench::Macros(bench.Sent()).size());
}

// The engine stops a move at the ends; the undo must name where the fixture
// really went.
TEST_F(PrxFixtureManager, AMoveStaysWithinThePatchSoItsUndoFindsTheFixture)
{
    Patch({"A", "B", "C", "D", "E"});
    struct SRow
    {
        int from;
        int distance;
        int moved;
    };
    // In a patch of five: 3 by 5 is clipped to 1, ending at 4, and 1 by -9 is clipped to -1,
    // ending at 0. Moves from the ends outward, and a distance of 0, send nothing.
    for (const SRow& row : {SRow{1, 2, 2}, SRow{3, -2, -2}, SRow{3, 5, 1}, SRow{1, -9, -1}, SRow{0, -1, 0},
                            SRow{4, 0, 0}, SRow{4, 1, 0}})
    {
        patch->MoveFixture(patch->GetFixture(static_cast<uint32_t>(row.from)), row.distance);
        const std::vector<CMacroList> sent = bench.Sent();
        if (row.moved == 0)
        {
            EXPECT_TRUE(sent.empty()) << row.from << " by " << row.distance;
            continue;
        }
        ASSERT_EQ(1u, sent.size());
        const CMacro forward = sent[0].GetMacro(0);
        EXPECT_EQ(TCmdCommand::Move, forward.GetCommand());
        EXPECT_EQ(row.from, forward.GetIndex0());
        EXPECT_FLOAT_EQ(static_cast<float>(row.moved), forward.GetValue().GetFloat());
        const CMacro back = Undo(sent).GetMacro(0);
        // The undo moves from the index where the fixture ended up, by the negated distance
        // actually moved.
        EXPECT_EQ(row.from + row.moved, back.GetIndex0());
        EXPECT_FLOAT_EQ(static_cast<float>(-row.moved), back.GetValue().GetFloat());
    }
    patch->MoveFixture(nullptr, 1);
    EXPECT_TRUE(bench.Sent().empty());
}

// A fixture without a bound personality occupies no channel; one at
// channel 0 sits nowhere a fixture can be.
TEST_F(PrxFixtureManager, AStartChannelBelowOneIsNeverFree)
{
    Patch({"A", "B"});
    // An unbound fixture occupies no channels, so at its default address it counts as free.
    EXPECT_TRUE(patch->IsAddressFree(patch->GetFixture(0)));
    bench.Deliver(Bench::Macro(TCmdClass::Fixture, TCmdCommand::GetAddress, CValue(CDmxAddress(0, 0)), 1));
    EXPECT_FALSE(patch->IsAddressFree(patch->GetFixture(1)));
    EXPECT_FALSE(patch->IsAddressFree(nullptr));
}

TEST_F(PrxFixtureManager, TheDigestIsTheFixturesDigestsInOrder)
{
    Patch({"A", "B"});
    CDigestBuilder builder;
    // The fixtures' digests are fed in index order, so swapping two fixtures would change the
    // manager's digest.
    builder.AddDigest(patch->GetFixture(0)->GetDigest());
    builder.AddDigest(patch->GetFixture(1)->GetDigest());
    EXPECT_EQ(builder.GetDigest().ToText(), patch->GetDigest().ToText());
}
