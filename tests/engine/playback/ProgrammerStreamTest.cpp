/*
 * Checks the programmer's per-fixture streams and their changes: how messages add, set, query and
 * remove changes, how emptied streams leave, how values reach a fixture's attribute merge, how
 * digests are built, and how lamp and reset commands are sent. The tests patch fixtures into a
 * CProgrammerBench, set values directly or by message, then look at the streams, the messages the
 * programmer sent, and the channel levels after ticks. A change's value reaches the fixture at the
 * next tick, while removing a change hands the attribute back at once; emptied streams are only
 * dropped at the next tick.
 */
#include "engine/playback/ProgrammerStream.h"

#include "engine/patch/AttributeMerge.h"
#include "engine/playback/ProgrammerChange.h"
#include "support/ProgrammerTestSupport.h"

namespace
{
// Shorthand that wraps a float in a CValue.
CValue Float(float value)
{
    return CValue(value);
}

// The one answer or notification of a class the last message produced.
std::vector<CMacro> OfClass(const std::vector<CMacro>& macros, TCmdClass classId)
{
    // Keeps the messages in their order of sending and drops those of other classes.
    std::vector<CMacro> found;
    for (const CMacro& macro : macros)
    {
        if (macro.GetClassId() == classId)
        {
            found.push_back(macro);
        }
    }
    return found;
}
} // namespace

TEST(ProgrammerStream, MessagesAddChangeAndAnswer)
{
    CProgrammerBench bench;
    CFixture* spot = bench.Patch(kGenericSpot);
    bench.programmer->SetSubValue(spot, utDimmer, Float(0.5f));
    CProgrammerStream* stream = bench.programmer->GetStream(0);
    ASSERT_NE(nullptr, stream);
    // Drains the messages of the first SetSubValue, so the next reads only show the Add below.
    bench.ProgrammerMessages();

    // Path {0, 6} names stream 0 and the kind to add; the message value is the change's value.
    bench.SendProgrammer(TCmdClass::ProgrammerStream, TCmdCommand::Add, {0, 6}, Float(0.4f));
    ASSERT_EQ(2u, stream->GetCountChange());
    std::vector<CMacro> messages = bench.ProgrammerMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(TCmdClass::ProgrammerStream, messages[0].GetClassId());
    EXPECT_EQ(TCmdCommand::Add, messages[0].GetCommand());
    EXPECT_EQ(0, messages[0].GetIndex(0));
    // The answer echoes the kind as its value and the change's value as the second value.
    EXPECT_EQ(CValue(6u), messages[0].GetValue());
    EXPECT_EQ(Float(0.4f), messages[0].GetSecondValue());

    // One change per kind; a value tells only when it changes.
    bench.SendProgrammer(TCmdClass::ProgrammerStream, TCmdCommand::Add, {0, 6}, Float(0.4f));
    EXPECT_TRUE(bench.ProgrammerMessages().empty());
    // An Add of a kind already held sets its value instead of adding, and the notice comes from
    // the change at index 1.
    bench.SendProgrammer(TCmdClass::ProgrammerStream, TCmdCommand::Add, {0, 6}, Float(0.45f));
    EXPECT_EQ(2u, stream->GetCountChange());
    messages = bench.ProgrammerMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(TCmdClass::ProgrammerChange, messages[0].GetClassId());
    EXPECT_EQ(TCmdCommand::GetValue, messages[0].GetCommand());
    EXPECT_EQ(0, messages[0].GetIndex(0));
    EXPECT_EQ(1, messages[0].GetIndex(1));
    EXPECT_EQ(Float(0.45f), messages[0].GetValue());

    // Kinds past the last and paths past the lists are ignored.
    bench.SendProgrammer(TCmdClass::ProgrammerStream, TCmdCommand::Add, {0, 60}, Float(1.0f));
    bench.SendProgrammer(TCmdClass::ProgrammerStream, TCmdCommand::Add, {1, 6}, Float(1.0f));
    bench.SendProgrammer(TCmdClass::ProgrammerChange, TCmdCommand::SetValue, {0, 2}, Float(1.0f));
    bench.SendProgrammer(TCmdClass::ProgrammerChange, TCmdCommand::SetValue, {-1, 0}, Float(1.0f));
    // A Remove of a kind the stream does not hold changes nothing and sends nothing.
    bench.SendProgrammer(TCmdClass::ProgrammerStream, TCmdCommand::Remove, {0}, CValue(4000u));
    EXPECT_EQ(2u, stream->GetCountChange());
    EXPECT_TRUE(bench.ProgrammerMessages().empty());

    // Each query names a class, a command and a path; the answer must be the request with its
    // values replaced by the expected one.
    const struct
    {
        TCmdClass classId;
        TCmdCommand command;
        std::vector<int32_t> path;
        CValue answer;
    } queries[] = {
        {TCmdClass::ProgrammerStream, TCmdCommand::GetCount, {0}, CValue(2u)},
        {TCmdClass::ProgrammerStream, TCmdCommand::GetFixture, {0}, CValue(spot->GetName())},
        {TCmdClass::ProgrammerStream, TCmdCommand::ccDigest, {0}, CValue(stream->GetDigest())},
        {TCmdClass::ProgrammerChange, TCmdCommand::GetAttribute, {0, 1}, CValue(6u)},
        {TCmdClass::ProgrammerChange, TCmdCommand::GetValue, {0, 1}, Float(0.45f)},
        {TCmdClass::ProgrammerChange,
         TCmdCommand::ccDigest,
         {0, 0},
         CValue(stream->GetChange(0)->GetDigest())},
    };
    for (const auto& query : queries)
    {
        SCOPED_TRACE(static_cast<int>(query.command));
        CMacro request(query.classId, query.command);
        for (size_t i = 0; i < query.path.size(); ++i)
        {
            request.SetIndex(static_cast<int>(i), query.path[i]);
        }
        // A value of 7 is put into the request so the check below proves the answer clears it
        // rather than keeping it.
        request.SetValue(CValue(7u));
        bench.Send(request);
        messages = bench.ProgrammerMessages();
        ASSERT_EQ(1u, messages.size());
        CMacro expected(request);
        expected.ClearValues();
        expected.SetValue(query.answer);
        EXPECT_EQ(expected, messages[0]);
    }

    // A change set by message, then its kind removed.
    bench.SendProgrammer(TCmdClass::ProgrammerChange, TCmdCommand::SetValue, {0, 1}, Float(0.45f));
    // Setting the value the change already has sends no message.
    EXPECT_TRUE(bench.ProgrammerMessages().empty());
    bench.SendProgrammer(TCmdClass::ProgrammerChange, TCmdCommand::SetValue, {0, 1}, Float(0.6f));
    EXPECT_EQ(1u, bench.ProgrammerMessages().size());
    // 0.6 of 255 gives level 153 on that channel of the spot.
    EXPECT_EQ(153, bench.Level(spot->GetAddress().GetChannel() + 15));
    bench.SendProgrammer(TCmdClass::ProgrammerStream, TCmdCommand::Remove, {0}, CValue(6u));
    messages = bench.ProgrammerMessages();
    ASSERT_EQ(1u, messages.size());
    // Removing the change sends a new change count of 1, with 0 as the second value.
    EXPECT_EQ(TCmdCommand::GetCount, messages[0].GetCommand());
    EXPECT_EQ(CValue(1u), messages[0].GetValue());
    EXPECT_EQ(CValue(0u), messages[0].GetSecondValue());
    // The dimmer change still remains, so the stream is not emptied.
    EXPECT_FALSE(stream->IsEmptied());
}

// A stream left with no changes is only marked emptied and stays in the list until the next tick
// takes it out.
TEST(ProgrammerStream, EmptiedStreamsGoAtTheNextTick)
{
    CProgrammerBench bench;
    CFixture* a = bench.Patch(kGenericSpot);
    CFixture* b = bench.Patch(kGenericSpot);
    bench.programmer->SetSubValue(a, utDimmer, Float(0.5f));
    bench.programmer->SetSubValue(b, utDimmer, Float(0.5f));
    bench.programmer->SetSubValue(b, utIris, Float(0.5f));
    CProgrammerStream* first = bench.programmer->GetStream(0);
    CProgrammerStream* second = bench.programmer->GetStream(1);

    // A kind the stream does not hold: only the flag is worked out again.
    first->RemoveChange(utZoom);
    EXPECT_FALSE(first->IsEmptied());
    first->RemoveChange(utDimmer);
    EXPECT_TRUE(first->IsEmptied());
    // Still two streams: removal waits for the tick.
    EXPECT_EQ(2u, bench.programmer->GetCountStream());
    bench.ProgrammerMessages();
    bench.Ticks(1);
    ASSERT_EQ(1u, bench.programmer->GetCountStream());
    // The second stream moves up to index 0 once the first is gone.
    EXPECT_EQ(second, bench.programmer->GetStream(0));
    const std::vector<CMacro> messages = bench.ProgrammerMessages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ(TCmdCommand::GetCount, messages[0].GetCommand());
    EXPECT_EQ(CValue(1u), messages[0].GetValue());
    EXPECT_EQ(CValue(3u), messages[1].GetValue());

    // Cleared by message: emptied too, so it goes at the next tick.
    bench.SendProgrammer(TCmdClass::ProgrammerStream, TCmdCommand::Clear, {0});
    const std::vector<CMacro> cleared = OfClass(bench.Outgoing(), TCmdClass::ProgrammerStream);
    ASSERT_EQ(1u, cleared.size());
    EXPECT_EQ(CValue(3u), cleared[0].GetValue());
    // The message was handled inside a tick, which also dropped the cleared stream, so none are
    // left.
    EXPECT_EQ(0u, bench.programmer->GetCountStream()) << "the tick that handled the message took it";
    EXPECT_FALSE(bench.programmer->HoldsValues());

    // A value set after a removal and before the tick stays.
    bench.programmer->SetSubValue(a, utDimmer, Float(0.5f));
    bench.Select({a});
    bench.programmer->RemoveKindFromSelection(utDimmer);
    // The dimmer removal emptied a's stream, but the iris value set before the tick fills it
    // again, so it is kept.
    bench.programmer->SetSubValue(a, utIris, Float(0.25f));
    bench.Ticks(1);
    ASSERT_EQ(1u, bench.programmer->GetCountStream());
    EXPECT_EQ(Float(0.25f), bench.Value(a, utIris));
    // 0.25 of 255 is 63.75, which shows up as level 63.
    EXPECT_EQ(63, bench.Level(a->GetAddress().GetChannel() + 15));
}

TEST(ProgrammerStream, ValuesReachTheFixtureAtTheNextTickAndLeaveAtOnce)
{
    CProgrammerBench bench;
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    const int cueTarget = 0;
    // Gives the dimmer a value of 1.0 from a second source, so that when the programmer lets go
    // the level falls back to it.
    dimmer->SetSourceValue(&cueTarget, utDimmer, Float(1.0f));
    bench.programmer->SetSubValue(dimmer, utDimmer, Float(0.2f));
    bench.Ticks(1);
    // 0.2 of 255 gives level 51.
    EXPECT_EQ(51, bench.Level(1));

    CProgrammerChange* change = bench.Change(dimmer, utDimmer);
    ASSERT_NE(nullptr, change);
    const CAttributeMerge* merge = dimmer->FindMerge(utDimmer);
    ASSERT_NE(nullptr, merge);
    change->SetValue(Float(0.4f));
    ASSERT_NE(nullptr, merge->GetPending());
    // The merge still holds the old 0.2 until a tick passes it the new value.
    EXPECT_EQ(Float(0.2f), merge->GetPending()->GetValue()) << "the value waits for the tick";
    bench.Ticks(1);
    // 0.4 of 255 gives level 102 after the tick.
    EXPECT_EQ(102, bench.Level(1));

    bench.programmer->FindStreamBySub(dimmer)->RemoveChange(utDimmer);
    // Removal clears the merge's pending value without waiting for a tick.
    EXPECT_EQ(nullptr, merge->GetPending()) << "the cue list has it back at once";
    bench.Ticks(1);
    // With the programmer gone, the other source's 1.0 gives the full 255.
    EXPECT_EQ(255, bench.Level(1));
}

TEST(ProgrammerStream, DigestFollowsTheChanges)
{
    CProgrammerBench bench;
    CFixture* spot = bench.Patch(kGenericSpot);
    bench.programmer->SetSubValue(spot, utDimmer, Float(0.5f));
    CProgrammerStream* stream = bench.programmer->GetStream(0);
    // A stream's digest is built from its changes, so changing a value or adding a kind must
    // change it.
    const CDigest before = stream->GetDigest();
    stream->FindChange(utDimmer)->SetValue(Float(0.75f));
    const CDigest after = stream->GetDigest();
    EXPECT_NE(before, after);
    stream->SetChangeValue(utIris, Float(0.1f));
    EXPECT_NE(after, stream->GetDigest());

    // The label, then each change's digest: kind, then the value's text.
    CDigestBuilder change;
    change.AddInt(3);
    change.AddValue(Float(0.75f));
    // A change's digest is its kind as an integer, then its value.
    EXPECT_EQ(change.GetDigest(), stream->GetChange(0)->GetDigest());
    CDigestBuilder iris;
    iris.AddInt(6);
    iris.AddValue(Float(0.1f));
    CDigestBuilder whole;
    whole.AddString(spot->GetName());
    whole.AddDigest(change.GetDigest());
    whole.AddDigest(iris.GetDigest());
    // The stream digest is the fixture's name, then the digest of each change in order, dimmer
    // before iris.
    EXPECT_EQ(whole.GetDigest(), stream->GetDigest());
}

// Setting lamp on, lamp off or reset through the selection must put the command on the spot's
// control channel for one pulse, and holding the setting must not send it again.
TEST(ProgrammerStream, ALampOrResetCommandIsHandedOverOncePerSetting)
{
    const struct
    {
        UnitType type;
        uint8_t low;
        uint8_t high;
        // Ticks the command stays on the channel before it ends.
        int pulseTicks;
    } cases[] = {
        // The factory Spot resets for 5 s plus one, and its lamp takes 10 s plus one.
        {utReset, 200, 209, 240},
        {utLampOn, 100, 109, 440},
        {utLampOff, 110, 119, 440},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GetUnitTypeName(c.type));
        CProgrammerBench bench;
        CFixture* spot = bench.Patch(kGenericSpot);
        const uint32_t control = spot->GetAddress().GetChannel() + 18;
        bench.Select({spot});
        // True while the control channel's level lies in the case's command band, low to high.
        const auto commanding = [&]()
        { return bench.Level(control) >= c.low && bench.Level(control) <= c.high; };

        // Path -1 aims at the selection; the value is the kind and the second value turns the
        // command on.
        bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(uint32_t(c.type)),
                             CValue(true));
        EXPECT_TRUE(commanding());
        bench.Ticks(c.pulseTicks + 2);
        EXPECT_FALSE(commanding());
        // Held in the programmer, the command is not given again.
        for (int i = 0; i < 3 * c.pulseTicks && !commanding(); ++i)
        {
            bench.Ticks(1);
        }
        EXPECT_FALSE(commanding());
        // The held setting stays as one stream for the spot.
        EXPECT_EQ(1u, bench.programmer->GetCountStream());

        // Setting it again gives it again, once.
        bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(uint32_t(c.type)),
                             CValue(true));
        EXPECT_TRUE(commanding());
        bench.Ticks(c.pulseTicks + 2);
        EXPECT_FALSE(commanding());
        // After the second pulse ends the command stays off, so each setting gives exactly one
        // pulse.
        bench.Ticks(c.pulseTicks + 2);
        EXPECT_FALSE(commanding());
    }
}
