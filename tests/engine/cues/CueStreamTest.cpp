/*
 * Checks cue streams, the per-target parts of a cue, on a CCueBench with patched fixtures or on a
 * bare CCueList without engine. The tests cover how a running stream advances its changes,
 * including the temporary change the first cue makes to bring back to default what later cues
 * alter; how stream and change messages add, remove, set and answer; how XML reading and writing
 * build and reorder the changes; and how modified flags, notifications and digests follow the
 * edits. Indices in messages run list, cue, stream, change in Index0 to Index3.
 */
#include "engine/cues/CueStream.h"

#include "support/CueTestSupport.h"
#include "support/CueValueCheck.h"

namespace
{
// Addresses list 0 with Index1 the cue, Index2 the stream and Index3 the change; stream messages
// keep the default -1.
CMacro StreamMacro(TCmdClass classId, TCmdCommand command, int cue, int stream, int change = -1)
{
    CMacro macro(classId, command);
    macro.SetIndex0(0);
    macro.SetIndex1(cue);
    macro.SetIndex2(stream);
    macro.SetIndex3(change);
    return macro;
}
} // namespace

TEST(CueStream, TheFirstCueBringsWhatLaterCuesChangeBackToItsDefault)
{
    CCueBench bench;
    CFixture* spot = bench.Patch("Spot", "Standard");
    ASSERT_NE(nullptr, spot);
    spot->SetLabel("Spot", true);
    CCueTarget* target = bench.list->AddTarget("Spot", true);
    ASSERT_EQ(spot, target->GetFixtureSub());
    // The first number is the cue's delay, as the 2 s effective delay of a change in a cue made
    // with AddCue(2, 1, 1) bears out; these cues have none.
    CCue* first = bench.AddCue(0, 1, 1);
    CCue* second = bench.AddCue(0, 1, 1);
    first->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    second->GetStream(0)->GetChange(utZoom, true)->SetArgument(CValue(1.0f));

    // The second cue is not the first: it changes Zoom and brings nothing
    // back, though the first cue uses Dimmer and it does not.
    bench.Run(second, 2);
    EXPECT_EQ(0u, second->GetStream(0)->GetCountTemporary());
    bench.Run(second, 60);
    ASSERT_EQ(csFinished, second->GetState());
    EXPECT_TRUE(ValuesNear(CValue(1.0f), spot->GetAttributeValue(utZoom)));

    // The first cue fades Zoom back to the default 0.5 with its own times,
    // through one temporary change that is made once and goes when done.
    bench.Outgoing();
    bench.Tick(first);
    CCueStream* stream = first->GetStream(0);
    EXPECT_EQ(1u, stream->GetCountTemporary());
    bool announced = false;
    for (const CMacro& macro : bench.Notifications(TCmdClass::CueChange))
    {
        // The temporary change is announced under cue 0 and stream 0 with Index3 -1, since it has
        // no index among the stored changes.
        announced |= macro.GetValue().GetUnsigned() == NOTIFY_ARGUMENT && macro.GetIndex3() == -1 &&
                     macro.GetIndex2() == 0 && macro.GetIndex1() == 0;
    }
    EXPECT_TRUE(announced);
    for (int tick = 1; tick < 20; ++tick)
    {
        bench.Tick(first);
        ASSERT_EQ(1u, stream->GetCountTemporary()) << tick;
    }
    // Falling from 1.0 over the 1 s fade-out: the last position handed on
    // was 0.475 s.
    EXPECT_TRUE(ValuesNear(CValue(1.0f - 0.5f * 0.475f), target->GetValue(utZoom)));
    // 22 more ticks hand on 0.5 s up to 1.025 s, past the end of the 1 s fade-out, after which the
    // temporary change is gone.
    bench.Run(first, 22);
    EXPECT_EQ(0u, stream->GetCountTemporary());
    EXPECT_EQ(csFinished, first->GetState());
    EXPECT_TRUE(ValuesNear(CValue(0.5f), target->GetValue(utZoom)));
    EXPECT_TRUE(ValuesNear(CValue(0.5f), spot->GetAttributeValue(utZoom)));
    // Only stored changes are ever listed.
    EXPECT_EQ(1u, stream->GetCountChange());
}

TEST(CueStream, AStreamWithoutTargetOrChangesFinishesAtOnce)
{
    // Without engine or manager the list still builds cues and streams, enough for streams that
    // drive no fixture.
    CCueList list(nullptr, nullptr);
    list.AddTarget("A", true);
    CCue* first = list.InsertCue(-1, false, true);
    CCue* second = list.InsertCue(-1, false, true);
    // A stream past the list's targets has no target at all.
    CCueStream* orphan = second->AddStream(true);
    orphan->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    // kDone comes back even though the stream holds a change, because no target exists for it to
    // drive.
    EXPECT_EQ(CCueStream::kDone, orphan->Advance(0.0f, nullptr));
    // A cue that is not the first and holds no changes finishes on the tick
    // its position reaches 0.
    second->Advance(0.025f);
    EXPECT_EQ(csFinished, second->GetState());
    // The first cue's empty stream finishes too: no other cue uses anything.
    first->Advance(0.025f);
    EXPECT_EQ(csFinished, first->GetState());
}

TEST(CueStream, ChangesRemovedOrClearedWhileTheCueRunsAreNoLongerAdvanced)
{
    // Both ways of emptying a running stream are checked, each on a fresh bench.
    for (bool clear : {false, true})
    {
        CCueBench bench;
        CFixture* dimmer = bench.Patch("Dimmer");
        dimmer->SetLabel("D1", true);
        CCueTarget* target = bench.list->AddTarget("D1", true);
        CCue* cue = bench.AddCue(0, 2, 2);
        CCueStream* stream = cue->GetStream(0);
        stream->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
        stream->GetChange(utZoom, true)->SetArgument(CValue(1.0f));
        // 40 ticks hand on positions 0 to 0.975 s; 0.975 of the 2 s fade-in is 0.4875, which is
        // 124 of 255 on channel 1.
        bench.Run(cue, 40); // halfway up
        const CValue reached = target->GetValue(utDimmer);
        ASSERT_TRUE(ValuesNear(CValue(0.4875f), reached));
        if (clear)
        {
            stream->Clear();
        }
        else
        {
            stream->RemoveAttribute(utDimmer);
            stream->RemoveAttribute(utZoom);
        }
        EXPECT_EQ(0u, stream->GetCountChange());
        // With no changes left the next tick finishes the cue, and the dimmer stays where it stood
        // rather than fading on or resetting.
        bench.Tick(cue);
        EXPECT_EQ(csFinished, cue->GetState()) << clear;
        bench.Run(cue, 60);
        EXPECT_TRUE(ValuesNear(reached, target->GetValue(utDimmer))) << clear;
        EXPECT_EQ(124, bench.Level(1)) << clear;
    }
}

TEST(CueStream, MessagesAddValuesAndAnswer)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    CCue* cue = bench.AddCue();
    CCueStream* stream = cue->GetStream(0);
    bench.Outgoing();

    // Add carries the kind as an unsigned value and the argument as the second value; NOTIFY_LIST
    // is raised only when a change is created.
    CMacro add = StreamMacro(TCmdClass::CueStream, TCmdCommand::Add, 0, 0);
    add.SetValue(CValue(static_cast<uint32_t>(utDimmer)));
    add.SetSecondValue(CValue(0.5f));
    bench.Send(add);
    ASSERT_EQ(1u, stream->GetCountChange());
    EXPECT_EQ(CValue(0.5f), stream->GetChangeAt(0)->GetArgument());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST}),
              CCueBench::Codes(bench.Notifications(TCmdClass::CueStream)));

    // A kind that is there only takes the value.
    add.SetSecondValue(CValue(0.7f));
    bench.Send(add);
    EXPECT_EQ(1u, stream->GetCountChange());
    EXPECT_EQ(CValue(0.7f), stream->GetChangeAt(0)->GetArgument());
    EXPECT_TRUE(bench.Notifications(TCmdClass::CueStream).empty());

    // No-attribute and anything past it is refused.
    for (uint32_t kind : {60u, 61u, 1000u, 0xFFFFFFFFu})
    {
        add.SetValue(CValue(kind));
        bench.Send(add);
    }
    EXPECT_EQ(1u, stream->GetCountChange());

    bench.Outgoing();
    bench.Send(StreamMacro(TCmdClass::CueStream, TCmdCommand::GetCount, 0, 0));
    bench.Send(StreamMacro(TCmdClass::CueStream, TCmdCommand::ccDigest, 0, 0));
    bench.Send(StreamMacro(TCmdClass::CueChange, TCmdCommand::GetArgument, 0, 0, 0));
    bench.Send(StreamMacro(TCmdClass::CueChange, TCmdCommand::GetAttribute, 0, 0, 0));
    bench.Send(StreamMacro(TCmdClass::CueChange, TCmdCommand::GetArgument, 0, 0, 1)); // no such change
    bench.Send(StreamMacro(TCmdClass::CueStream, TCmdCommand::GetCount, 0, 5));       // no such stream
    bench.Send(StreamMacro(TCmdClass::CueStream, TCmdCommand::GetCount, 3, 0));       // no such cue
    // Only the four queries that reach an existing part are answered; the three aimed at a missing
    // change, stream or cue send nothing back.
    const std::vector<CMacro> answers = bench.Answers();
    ASSERT_EQ(4u, answers.size());
    EXPECT_EQ(CValue(1u), answers[0].GetValue());
    EXPECT_EQ(CValue(stream->GetDigest()), answers[1].GetValue());
    EXPECT_EQ(CValue(0.7f), answers[2].GetValue());
    // The argument reply comes under the change class with the change's own index in Index3.
    EXPECT_EQ(TCmdClass::CueChange, answers[2].GetClassId());
    EXPECT_EQ(0, answers[2].GetIndex3());
    EXPECT_EQ(CValue(static_cast<uint32_t>(utDimmer)), answers[3].GetValue());
}

TEST(CueStream, ChangeTimesByMessage)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    CCue* cue = bench.AddCue(2, 1, 1);
    CCueChange* change = cue->GetStream(0)->GetChange(utDimmer, true);
    // Each row pairs a set and a get message with the notification code the set raises on the
    // change.
    const struct
    {
        TCmdCommand set;
        TCmdCommand get;
        uint32_t code;
    } times[] = {{TCmdCommand::SetDelay, TCmdCommand::GetDelay, NOTIFY_DELAY},
                 {TCmdCommand::SetFadeIn, TCmdCommand::GetFadeIn, NOTIFY_FADE_IN},
                 {TCmdCommand::SetFadeOut, TCmdCommand::GetFadeOut, NOTIFY_FADE_OUT}};
    CTimeValue broken = Secs(3);
    broken.SetMinutes(75);
    for (const auto& item : times)
    {
        bench.Outgoing();
        CMacro set = StreamMacro(TCmdClass::CueChange, item.set, 0, 0, 0);
        set.SetValue(CValue(Secs(3)));
        bench.Send(set);
        bench.Send(set); // the same time again changes nothing
        EXPECT_EQ((std::vector<uint32_t>{item.code}),
                  CCueBench::Codes(bench.Notifications(TCmdClass::CueChange)));
        set.SetValue(CValue(Secs(-2)));
        bench.Send(set);
        set.SetValue(CValue(broken));
        bench.Send(set);
        // After the negative and the 75-minute times the change's own time reads 0, not the 3 s
        // set first.
        bench.Outgoing();
        // The own time is answered, not the cue's that the change follows.
        bench.Send(StreamMacro(TCmdClass::CueChange, item.get, 0, 0, 0));
        const std::vector<CMacro> answers = bench.Answers();
        ASSERT_EQ(1u, answers.size());
        EXPECT_EQ(CValue(Secs(0)), answers[0].GetValue());
    }
    // The change follows the cue's delay again, so its effective delay is the 2 s given to AddCue.
    EXPECT_TRUE(change->GetGlobalDelay());
    EXPECT_EQ(Secs(2), change->GetEffectiveDelay());
    // An own time is saved with the change, so its edit counts as one.
    bench.list->SetModified(false);
    change->SetFadeIn(Secs(4));
    EXPECT_TRUE(change->IsModified());
    EXPECT_TRUE(bench.list->IsModified());
}

TEST(CueStream, ReadingTakesEveryElementAsAChangeAndSkipsComments)
{
    CCueList list(nullptr, nullptr);
    list.AddTarget("A", true);
    CCue* cue = list.InsertCue(-1, false, true);
    CCueStream* stream = cue->GetStream(0);
    TiXmlDocument document;
    const TiXmlElement* element =
        ParseRoot(document, "<stream>"
                            "<change attribute=\"Dimmer\"><argument type=\"Float\">0.2</argument></change>"
                            "<!-- a note -->"
                            "<change attribute=\"dimmer\"><argument type=\"Float\">0.4</argument></change>"
                            "<change><argument type=\"Float\">0.1</argument></change>"
                            "<anything><argument type=\"Float\">0.3</argument></anything>"
                            "<change attribute=\"Zoom\" />"
                            "</stream>");
    // Every child element is read as a change whatever its tag, comments are skipped, kind names
    // match regardless of case, and an element without attribute becomes a utParked change whose
    // argument the later one overwrites, 0.3 replacing 0.1.
    stream->ReadXml(element);
    // Two Dimmer changes; the two without attribute are one change, read
    // twice; the comment is nothing.
    ASSERT_EQ(4u, stream->GetCountChange());
    // Lookup by kind returns the first Dimmer read, 0.2, and GetChange finds it instead of
    // creating another.
    EXPECT_EQ(CValue(0.2f), stream->FindChange(utDimmer)->GetArgument());
    EXPECT_EQ(stream->GetChangeAt(0), stream->GetChange(utDimmer, true));
    EXPECT_EQ(CValue(0.3f), stream->FindChange(utParked)->GetArgument());
    // A change element without argument leaves an empty value.
    EXPECT_EQ(CValue(), stream->FindChange(utZoom)->GetArgument());
    // The parked kind is not counted among the stream's kinds though it reads at index 2; cue and
    // list see only Dimmer and Zoom.
    EXPECT_EQ(2u, stream->GetCountAttribute());
    EXPECT_EQ(utDimmer, stream->GetAttribute(0));
    EXPECT_EQ(utZoom, stream->GetAttribute(1));
    EXPECT_EQ(utParked, stream->GetAttribute(2));
    EXPECT_EQ(2u, cue->GetCountAttribute());
    EXPECT_TRUE(list.HasAttribute(utZoom));
}

TEST(CueStream, WritingSortsTheChangesByKindAndKeepsThatOrder)
{
    CCueList list(nullptr, nullptr);
    list.AddTarget("A", true);
    CCue* cue = list.InsertCue(-1, false, true);
    CCueStream* stream = cue->GetStream(0);
    CCueChange* dimmer = stream->GetChange(utDimmer, true);
    CCueChange* position = stream->GetChange(utPosition, true);
    dimmer->SetArgument(CValue(1.0f));
    position->SetArgument(CValue(CCoordinate(0.5f, -0.25f)));
    TiXmlElement element("stream");
    // Writing sorts the stored changes by kind, Position before Dimmer, prints arguments to four
    // decimals and leaves the written changes unmodified.
    stream->WriteXml(&element);
    EXPECT_EQ("<stream>\n"
              "    <change attribute=\"Position\">\n"
              "        <argument type=\"Coordinate\">0.5000 -0.2500</argument>\n"
              "    </change>\n"
              "    <change attribute=\"Dimmer\">\n"
              "        <argument type=\"Float\">1.0000</argument>\n"
              "    </change>\n"
              "</stream>\n",
              PrintXml(element));
    EXPECT_EQ(position, stream->GetChangeAt(0));
    EXPECT_EQ(dimmer, stream->GetChangeAt(1));
    EXPECT_FALSE(dimmer->IsModified());
}

TEST(CueStream, EditsInsideAStreamMarkTheCueWithoutAnnouncingIt)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    CCue* cue = bench.AddCue();
    CCueStream* stream = cue->GetStream(0);
    CCueChange* change = stream->GetChange(utDimmer, true);
    bench.list->SetModified(false);
    ASSERT_FALSE(cue->IsModified());
    ASSERT_FALSE(change->IsModified());
    bench.Outgoing();
    // The modified flag climbs from change to list with no notification under the cue class; a
    // single NOTIFY_MODIFIED comes only when the cue's flag is cleared.
    change->SetArgument(CValue(0.5f));
    EXPECT_TRUE(change->IsModified());
    EXPECT_TRUE(stream->IsModified());
    EXPECT_TRUE(cue->IsModified());
    EXPECT_TRUE(bench.list->IsModified());
    EXPECT_TRUE(bench.Notifications(TCmdClass::Cue).empty());
    // Clearing from above clears all the way down.
    cue->SetModified(false);
    EXPECT_FALSE(change->IsModified());
    EXPECT_FALSE(stream->IsModified());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED}),
              CCueBench::Codes(bench.Notifications(TCmdClass::Cue)));
}

TEST(CueStream, DigestIsTheChangesDigestsInOrder)
{
    CCueList list(nullptr, nullptr);
    list.AddTarget("A", true);
    CCueStream* stream = list.InsertCue(-1, false, true)->GetStream(0);
    CDigestBuilder empty;
    // An empty stream's digest equals that of a builder fed nothing.
    EXPECT_EQ(empty.GetDigest(), stream->GetDigest());
    CCueChange* a = stream->GetChange(utDimmer, true);
    CCueChange* b = stream->GetChange(utZoom, true);
    b->SetArgument(CValue(0.5f));
    // The changes' digests go in stored order, Dimmer then Zoom, so a change without argument
    // still counts.
    CDigestBuilder builder;
    builder.AddDigest(a->GetDigest());
    builder.AddDigest(b->GetDigest());
    EXPECT_EQ(builder.GetDigest(), stream->GetDigest());
}

TEST(CueStream, AnEmptyStreamOfTheFirstCueMakesItsDefaultsOncePerRun)
{
    CCueBench bench;
    CFixture* dimmer = bench.Patch("Dimmer");
    dimmer->SetLabel("D1", true);
    CCueTarget* target = bench.list->AddTarget("D1", true);
    CCue* first = bench.AddCue(0, 1, 1);
    // Zero times let the second cue reach full within two ticks.
    CCue* second = bench.AddCue(0, 0, 0);
    second->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    bench.Run(second, 2);
    ASSERT_EQ(255, bench.Level(1));

    // The first cue holds nothing for the dimmer: one temporary change
    // brings it down, however long its run lasts.
    CCueStream* stream = first->GetStream(0);
    bench.Outgoing();
    // With the 1 s fade-out, 40 ticks cover positions 0 to 0.975 s, all served by one temporary
    // change announced once; the 41st tick, at 1 s, finishes the cue and drops it.
    for (int tick = 0; tick < 40; ++tick)
    {
        bench.Tick(first);
        ASSERT_EQ(1u, stream->GetCountTemporary()) << tick;
    }
    int announced = 0;
    for (const CMacro& macro : bench.Notifications(TCmdClass::CueChange))
    {
        announced += macro.GetValue().GetUnsigned() == NOTIFY_ARGUMENT ? 1 : 0;
    }
    EXPECT_EQ(1, announced);
    bench.Tick(first);
    EXPECT_EQ(0u, stream->GetCountTemporary());
    EXPECT_EQ(csFinished, first->GetState());
    EXPECT_EQ(0, bench.Level(1));
    EXPECT_TRUE(ValuesNear(CValue(0.0f), target->GetValue(utDimmer)));
    // A new run makes it again.
    first->Reset();
    bench.Tick(first);
    EXPECT_EQ(1u, stream->GetCountTemporary());
}

// Writing reorders the changes; whoever mirrors them by index hears it, and
// the kinds' order of first use follows.
TEST(CueStream, WritingThatReordersAnnouncesTheListAndRenewsTheKinds)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    CCue* cue = bench.AddCue();
    CCueStream* stream = cue->GetStream(0);
    stream->GetChange(utIris, true)->SetArgument(CValue(0.5f));
    stream->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    // Iris, added first, leads the list's kinds before writing.
    ASSERT_EQ(utIris, bench.list->GetAttribute(0));
    const CDigest before = stream->GetDigest();
    bench.Outgoing();
    TiXmlElement element("stream");
    // Writing sorts Dimmer ahead of Iris, and the stream, cue and list all renew their first kind
    // while the digest follows the new order.
    stream->WriteXml(&element);
    EXPECT_EQ(utDimmer, stream->GetAttribute(0));
    EXPECT_EQ(utDimmer, cue->GetAttribute(0));
    EXPECT_EQ(utDimmer, bench.list->GetAttribute(0));
    EXPECT_NE(before.ToText(), stream->GetDigest().ToText()) << "the digest is not kept stale";
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST}),
              CCueBench::Codes(bench.Notifications(TCmdClass::CueStream)));
    // Written again in the same order: nothing to announce.
    TiXmlElement again("stream");
    stream->WriteXml(&again);
    EXPECT_TRUE(bench.Notifications(TCmdClass::CueStream).empty());
}

TEST(CueStream, ARemoveMessageEmptiesOneCellAndTheTargetLetsGoWhenNoCueDrivesIt)
{
    CCueBench bench;
    CFixture* dimmer = bench.Patch("Dimmer");
    dimmer->SetLabel("D1", true);
    CCueTarget* target = bench.list->AddTarget("D1", true);
    // The second target gives each cue a stream 1 whose target no patched fixture carries.
    bench.list->AddTarget("Elsewhere", true);
    CCue* first = bench.AddCue(0, 0, 0);
    CCue* second = bench.AddCue(0, 0, 0);
    for (CCue* cue : {first, second})
    {
        for (int stream = 0; stream < 2; ++stream)
        {
            cue->GetStream(stream)->GetChange(utDimmer, true)->SetArgument(CValue(0.6f));
        }
    }
    // Zoom keeps stream 0 of the first cue non-empty once Dimmer leaves it.
    first->GetStream(0)->GetChange(utZoom, true)->SetArgument(CValue(0.3f));
    bench.Run(first, 2);
    ASSERT_TRUE(ValuesNear(CValue(0.6f), CCueBench::SourceValue(dimmer, utDimmer, target)));
    bench.Outgoing();

    CMacro remove = StreamMacro(TCmdClass::CueStream, TCmdCommand::RemoveAttribute, 0, 0);
    // No-attribute would mean every kind; kinds past it are none; a kind the
    // stream lacks leaves it as it is.
    for (uint32_t kind : {60u, 61u, 0xFFFFFFFFu, static_cast<uint32_t>(utIris)})
    {
        remove.SetValue(CValue(kind));
        bench.Send(remove);
    }
    // Stream 0 of the first cue still holds both its changes, Dimmer and Zoom.
    EXPECT_EQ(2u, first->GetStream(0)->GetCountChange());
    EXPECT_TRUE(bench.Notifications(TCmdClass::CueStream).empty());

    // Only the one stream of the one cue loses the kind; the second cue
    // still drives Dimmer on the target, so the target keeps it.
    remove.SetValue(CValue(static_cast<uint32_t>(utDimmer)));
    bench.Send(remove);
    EXPECT_FALSE(first->HasChange(utDimmer, 0));
    EXPECT_TRUE(first->HasChange(utZoom, 0));
    EXPECT_TRUE(first->HasChange(utDimmer, 1));
    EXPECT_TRUE(second->HasChange(utDimmer, 0));
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST}),
              CCueBench::Codes(bench.Notifications(TCmdClass::CueStream)));
    EXPECT_TRUE(ValuesNear(CValue(0.6f), CCueBench::SourceValue(dimmer, utDimmer, target)));

    // The last cue driving it there lets it go.
    remove.SetIndex1(1);
    bench.Send(remove);
    EXPECT_FALSE(second->HasChange(utDimmer, 0));
    EXPECT_EQ(vtUnknown, CCueBench::SourceValue(dimmer, utDimmer, target).GetType());
    // A stream or cue that is not there is ignored.
    remove.SetIndex2(7);
    bench.Send(remove);
    remove.SetIndex1(9);
    bench.Send(remove);
    // The first cue's stream 1 kept its Dimmer through every send aimed at other cells.
    EXPECT_TRUE(first->HasChange(utDimmer, 1));
}
