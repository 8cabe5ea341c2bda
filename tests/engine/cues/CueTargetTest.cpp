/*
 * Tests how a cue target scales, binds and withdraws the values it gives a patched fixture. Each
 * test builds a CCueBench, patches fixtures and adds targets to the bench's list. It then reads
 * back either the source value the fixture's merge holds for the target or the channel level after
 * an engine tick. Use() creates a cue first because the list's attribute set, and with it the
 * primary attribute, comes from the changes of its cues. Holders, level and flash on the list
 * decide how a target's stored value is scaled before it reaches the fixture.
 */
#include "engine/cues/CueTarget.h"

#include "support/CueTestSupport.h"
#include "support/CueValueCheck.h"

namespace
{
// Two distinct holder ids. Which one holds the list decides whether the level scales the output,
// as the end of the first test shows.
const int kFader = 0;
const int kButton = 1;

// Builds a CueTarget message with Index0 fixed at 0 and the target index in Index1. Questions
// carry the empty default CValue.
CMacro TargetMacro(TCmdCommand command, int target, const CValue& value = CValue())
{
    CMacro macro(TCmdClass::CueTarget, command);
    macro.SetIndex0(0);
    macro.SetIndex1(target);
    macro.SetValue(value);
    return macro;
}

// A cue whose stream 0 holds changes of these kinds, so that the list's
// attribute set (and with it the primary attribute) is what a test needs.
void Use(CCueBench& bench, std::initializer_list<UnitType> kinds)
{
    // Only stream 0 gets changes. Passing true makes GetChange create the change, and even an
    // empty change puts its kind into the list's attributes.
    CCue* cue = bench.AddCue();
    for (UnitType kind : kinds)
    {
        cue->GetStream(0)->GetChange(kind, true);
    }
}
} // namespace

TEST(CueTarget, TheLevelScalesOnlyThePrimaryAttribute)
{
    CCueBench bench;
    CFixture* dimmer = bench.Patch("Dimmer");
    dimmer->SetLabel("D1", true);
    CCueTarget* target = bench.list->AddTarget("D1", true);
    Use(bench, {utDimmer, utZoom});
    // Zoom is present too, yet Dimmer is the primary attribute, and only the primary one is scaled
    // by the level.
    ASSERT_EQ(utDimmer, bench.list->GetPrimaryAttribute());
    bench.list->AddHolder(kFader);
    bench.list->SetLevel(0.5f);

    target->SetValue(utDimmer, CValue(0.8f));
    // At level 0.5 the stored 0.8 reaches the merge as 0.4, and after a tick 0.4 × 255 gives 102
    // on the channel.
    EXPECT_TRUE(ValuesNear(CValue(0.4f), CCueBench::SourceValue(dimmer, utDimmer, target)));
    bench.engine.Tick();
    EXPECT_EQ(102, bench.Level(1));
    // Stored as given, so the level can change later.
    EXPECT_TRUE(ValuesNear(CValue(0.8f), target->GetValue(utDimmer)));

    // At level 0 the target gives no source at all (vtUnknown) rather than a zero, and the channel
    // falls to 0.
    bench.list->SetLevel(0.0f);
    EXPECT_EQ(vtUnknown, CCueBench::SourceValue(dimmer, utDimmer, target).GetType());
    bench.engine.Tick();
    EXPECT_EQ(0, bench.Level(1));

    // Flash outputs the stored 0.8 unscaled, whatever the level, and dropping it returns to the
    // level-0 result.
    bench.list->SetFlash(true);
    EXPECT_TRUE(ValuesNear(CValue(0.8f), CCueBench::SourceValue(dimmer, utDimmer, target)));
    bench.list->SetFlash(false);
    EXPECT_EQ(vtUnknown, CCueBench::SourceValue(dimmer, utDimmer, target).GetType());

    // Held only by a button the list plays at full level.
    bench.list->SetLevel(0.25f);
    bench.list->AddHolder(kButton);
    bench.list->RemoveHolder(kFader);
    // The push makes the target output again under the new holder, so the check sees the result of
    // the button holding the list and not the value sent while the fader held it.
    target->PushStored(utParked);
    EXPECT_TRUE(ValuesNear(CValue(0.8f), CCueBench::SourceValue(dimmer, utDimmer, target)));
}

TEST(CueTarget, SubtractiveColourDimsTowardWhite)
{
    CCueBench bench;
    CFixture* par = bench.Patch("CMY Colour Changer");
    ASSERT_NE(nullptr, par);
    par->SetLabel("CMY", true);
    CCueTarget* target = bench.list->AddTarget("CMY", true);
    Use(bench, {utColourCmy});
    ASSERT_EQ(utColourCmy, bench.list->GetPrimaryAttribute());
    bench.list->AddHolder(kFader);
    // A quarter level leaves red three quarters of the way toward white: Interpolate(red, white,
    // 0.75) keeps red full and raises green and blue to about 191 each.
    bench.list->SetLevel(0.25f);
    const CColour16 red(CRgba(255, 0, 0, 255));
    target->SetValue(utColourCmy, CValue(red));
    const CAttributeMerge* merge = par->FindMerge(utColourCmy);
    ASSERT_NE(nullptr, merge);
    // The target is the merge's only source, so its scaled colour is the first queue entry.
    ASSERT_EQ(0, merge->FindSource(target));
    const CColour16 expected = CColour16::Interpolate(red, CColour16(CRgba(255, 255, 255, 255)), 0.75f);
    EXPECT_TRUE(ValuesNear(CValue(expected), merge->GetQueue()[0].GetValue()));
}

TEST(CueTarget, WheelSlotsFollowTheHalfLevelWithoutADimmer)
{
    // The two passes differ only in whether a Dimmer change sits beside the gobo, which changes
    // what the list's primary attribute is.
    for (bool withDimmer : {false, true})
    {
        CCueBench bench;
        CFixture* spot = bench.Patch("Spot", "Standard");
        spot->SetLabel("Spot", true);
        CCueTarget* target = bench.list->AddTarget("Spot", true);
        if (withDimmer)
        {
            Use(bench, {utGobo1, utDimmer});
        }
        else
        {
            Use(bench, {utGobo1});
        }
        bench.list->AddHolder(kFader);
        bench.list->SetLevel(0.5f);
        // A slot index is not scaled, so at level 0.5 the whole index 2 goes out.
        target->SetValue(utGobo1, CValue(2u));
        EXPECT_EQ(CValue(2u), CCueBench::SourceValue(spot, utGobo1, target)) << withDimmer;
        bench.list->SetLevel(0.49f);
        // A level change re-outputs only the primary attribute; the slot
        // follows at its next output.
        target->PushStored(utGobo1);
        // Without a dimmer the slot is withdrawn once the level drops below one half, as 0.49 does
        // here. With a dimmer present the slot keeps its value.
        EXPECT_EQ(withDimmer ? vtUnsigned : vtUnknown,
                  CCueBench::SourceValue(spot, utGobo1, target).GetType())
            << withDimmer;
        // Flash brings the slot back whatever the level.
        bench.list->SetFlash(true);
        EXPECT_EQ(CValue(2u), CCueBench::SourceValue(spot, utGobo1, target)) << withDimmer;
    }
}

TEST(CueTarget, RenamedByMessageTheValuesMoveToTheFixtureOfTheNewName)
{
    CCueBench bench;
    CFixture* first = bench.Patch("Dimmer");
    CFixture* second = bench.Patch("Dimmer");
    first->SetLabel("Left", true);
    second->SetLabel("Right", true);
    CCueTarget* target = bench.list->AddTarget("Left", true);
    // This second, unbound target supplies a name that the rename below tries to take.
    bench.list->AddTarget("Other", true);
    Use(bench, {utDimmer});
    target->SetValue(utDimmer, CValue(1.0f));
    bench.engine.Tick();
    // The full 1.0 reaches the first dimmer's channel as 255.
    ASSERT_EQ(255, bench.Level(1));
    // Clearing the flag lets the rename be seen to set it again.
    bench.list->SetModified(false);

    // Draining the queued output means the notification check sees only what the rename sends.
    bench.Outgoing();
    // The lower-case "right" matches the fixture "Right" in any case. The target rebinds, its 255
    // moves from channel 1 to channel 2, and its label keeps the spelling sent.
    bench.Send(TargetMacro(TCmdCommand::SetLabel, 0, CValue("right")));
    EXPECT_EQ(second, target->GetFixtureSub());
    EXPECT_EQ("right", target->GetLabel());
    EXPECT_EQ(0, bench.Level(1));
    EXPECT_EQ(255, bench.Level(2));
    EXPECT_TRUE(bench.list->IsModified());
    const std::vector<uint32_t> codes = CCueBench::Codes(bench.Notifications(TCmdClass::CueTarget));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), static_cast<uint32_t>(NOTIFY_LABEL)));

    // The name of another target of the list, in any case, is refused: a
    // later bind would drop one of the two and its changes with it.
    bench.Send(TargetMacro(TCmdCommand::SetLabel, 0, CValue("OTHER")));
    EXPECT_EQ("right", target->GetLabel());
    EXPECT_EQ(second, target->GetFixtureSub());
    EXPECT_EQ(255, bench.Level(2));
    // At the next bind a bound target takes its fixture's own spelling.
    bench.list->BindTargets(nullptr, false);
    // Both targets survive the bind, because the refused rename kept their names distinct.
    EXPECT_EQ(2u, bench.list->GetCountTarget());
    EXPECT_EQ("Right", target->GetLabel());

    bench.Outgoing();
    // Three questions are sent, but target index 2 does not exist and gets no answer, hence two
    // answers.
    bench.Send(TargetMacro(TCmdCommand::GetLabel, 0));
    bench.Send(TargetMacro(TCmdCommand::ccDigest, 0));
    bench.Send(TargetMacro(TCmdCommand::GetLabel, 2));
    const std::vector<CMacro> answers = bench.Answers();
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(CValue("Right"), answers[0].GetValue());
    // A target's digest is built from its label alone, so a builder fed only "Right" must match
    // it.
    CDigestBuilder builder;
    builder.AddString("Right");
    EXPECT_EQ(CValue(builder.GetDigest()), answers[1].GetValue());
}

TEST(CueTarget, TheTargetFollowsItsFixture)
{
    CCueBench bench;
    // Not yet patched: the values are kept and go out once it is.
    CCueTarget* target = bench.list->AddTarget("Late", true);
    Use(bench, {utDimmer});
    target->SetValue(utDimmer, CValue(1.0f));
    EXPECT_EQ(nullptr, target->GetFixtureSub());
    CFixture* dimmer = bench.Patch("Dimmer");
    // This label differs from the target's only in case. The next tick binds the target to the
    // fixture.
    dimmer->SetLabel("late", false);
    bench.engine.Tick();
    ASSERT_EQ(dimmer, target->GetFixtureSub());
    EXPECT_EQ(255, bench.Level(1));
    EXPECT_EQ("Late", target->GetLabel());

    // A new label of the fixture becomes the target's at the next bind.
    dimmer->SetLabel("Renamed", false);
    EXPECT_EQ("Renamed", target->GetLabel());

    // Deleting the fixture leaves an unbound target that still holds its
    // value, and a new fixture of the name gets it.
    bench.patch->DeleteFixture(dimmer);
    EXPECT_EQ(nullptr, target->GetFixtureSub());
    EXPECT_TRUE(ValuesNear(CValue(1.0f), target->GetValue(utDimmer)));
    // A new fixture given the kept name is bound at the next tick and outputs the kept 1.0 at once
    // as 255.
    CFixture* again = bench.Patch("Dimmer");
    again->SetLabel("Renamed", false);
    bench.engine.Tick();
    EXPECT_EQ(again, target->GetFixtureSub());
    EXPECT_EQ(255, bench.Level(1));
}

TEST(CueTarget, ReleasingAndClearingWithdrawOnlyItsOwnSource)
{
    CCueBench bench;
    CFixture* spot = bench.Patch("Spot", "Standard");
    spot->SetLabel("Spot", true);
    CCueTarget* target = bench.list->AddTarget("Spot", true);
    // A second list adds a target on the same fixture, so the fixture's merges hold sources from
    // two lists plus the programmer.
    CCueList* other = bench.engine.GetCueListManager()->AddCueList("Other", -1, true);
    CCueTarget* neighbour = other->AddTarget("Spot", true);
    // A source is keyed by an address, so a local int serves as the programmer.
    const int programmer = 0;
    for (CCueTarget* each : {target, neighbour})
    {
        each->SetValue(utZoom, CValue(0.25f));
        each->SetValue(utFocus, CValue(0.75f));
    }
    // The pushed Iris value stays pending on its merge. It is checked after Clear to show that
    // Clear leaves other sources' values alone.
    spot->PushSourceValue(&programmer, utIris, CValue(0.5f));
    spot->SetSourceValue(&programmer, utZoom, CValue(0.1f));

    // Only this target's Zoom source goes. Its Focus, the neighbour's Zoom and the programmer's
    // Zoom all remain.
    target->ReleaseAttribute(utZoom);
    EXPECT_EQ(vtUnknown, CCueBench::SourceValue(spot, utZoom, target).GetType());
    EXPECT_TRUE(ValuesNear(CValue(0.75f), CCueBench::SourceValue(spot, utFocus, target)));
    EXPECT_TRUE(ValuesNear(CValue(0.25f), CCueBench::SourceValue(spot, utZoom, neighbour)));
    EXPECT_TRUE(ValuesNear(CValue(0.1f), CCueBench::SourceValue(spot, utZoom, &programmer)));
    // No-attribute releases nothing: to the fixture it would mean every kind.
    target->ReleaseAttribute(utParked);
    EXPECT_TRUE(ValuesNear(CValue(0.75f), CCueBench::SourceValue(spot, utFocus, target)));

    // Clear empties the target's stored values and withdraws its sources from the fixture, but it
    // does not touch the neighbour's sources.
    target->Clear();
    EXPECT_EQ(0u, target->GetCountStored());
    EXPECT_EQ(vtUnknown, CCueBench::SourceValue(spot, utFocus, target).GetType());
    EXPECT_TRUE(ValuesNear(CValue(0.75f), CCueBench::SourceValue(spot, utFocus, neighbour)));
    EXPECT_NE(nullptr, spot->FindMerge(utIris)->GetPending());

    // Removing a target withdraws what it gave.
    other->RemoveTarget(neighbour);
    // FindSource returns -1 once a source is gone from the merge.
    EXPECT_EQ(-1, spot->FindMerge(utFocus)->FindSource(neighbour));
    EXPECT_TRUE(ValuesNear(CValue(0.1f), CCueBench::SourceValue(spot, utZoom, &programmer)));
}

TEST(CueTarget, RenewingMakesTheListsValuesTheNewest)
{
    CCueBench bench;
    CFixture* spot = bench.Patch("Spot", "Standard");
    spot->SetLabel("Spot", true);
    CCueTarget* target = bench.list->AddTarget("Spot", true);
    const int group = 0;
    target->SetValue(utZoom, CValue(0.25f));
    // The later source goes to the front of the Zoom queue, which pushes the target to index 1.
    spot->SetSourceValue(&group, utZoom, CValue(0.9f));
    ASSERT_EQ(1, spot->FindMerge(utZoom)->FindSource(target));
    // Renewing moves the target back to index 0. After a tick the fixture's Zoom is the target's
    // 0.25, not the group's 0.9.
    target->RenewSources();
    EXPECT_EQ(0, spot->FindMerge(utZoom)->FindSource(target));
    bench.engine.Tick();
    EXPECT_TRUE(ValuesNear(CValue(0.25f), spot->GetAttributeValue(utZoom)));
}

TEST(CueTarget, TheElementGivesTheLabelByAttributeOrText)
{
    // Each case reads one element into a target first labelled "kept", so "kept" as the expected
    // label means the read left the label alone. A label attribute wins over the element text,
    // even when it is empty.
    const struct
    {
        const char* text;
        const char* label;
    } cases[] = {{"<target label=\"Spot 1\" />", "Spot 1"},
                 {"<target>Spot 1</target>", "Spot 1"},
                 {"<target label=\"Attribute\">Text</target>", "Attribute"},
                 {"<target />", "kept"},
                 {"<target label=\"\">Text</target>", ""},
                 // White space alone cannot survive as the element's text.
                 {"<target label=\" \">Text</target>", ""},
                 {"<target>\t </target>", "kept"}};
    for (const auto& item : cases)
    {
        // A list built with two null arguments is enough for reading XML.
        CCueList list(nullptr, nullptr);
        CCueTarget* target = list.AddTarget("kept", true);
        TiXmlDocument document;
        target->ReadXml(ParseRoot(document, item.text));
        EXPECT_EQ(item.label, target->GetLabel()) << item.text;
    }
    CCueList list(nullptr, nullptr);
    CCueTarget* target = list.AddTarget("kept", true);
    TiXmlDocument document;
    // The root's first child is a comment, not an element, and reading it, like reading null,
    // leaves the label unchanged.
    ParseXmlText("<targets><!-- a comment --></targets>", document);
    target->ReadXml(document.RootElement()->FirstChild());
    EXPECT_EQ("kept", target->GetLabel());
    target->ReadXml(nullptr);
    EXPECT_EQ("kept", target->GetLabel());
}

TEST(CueTarget, AFixtureRenamedToAnotherTargetsNameKeepsBothTargets)
{
    CCueBench bench;
    CFixture* wash = bench.Patch("Dimmer");
    wash->SetLabel("Wash", true);
    CCueTarget* first = bench.list->AddTarget("Wash", true);
    CCueTarget* second = bench.list->AddTarget("SPOT2", true);
    CCue* cue = bench.AddCue();
    // Each target has its own stream with a Dimmer change, so losing the second target to a bind
    // would also lose the change in stream 1.
    cue->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(0.5f));
    cue->GetStream(1)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    ASSERT_EQ(wash, first->GetFixtureSub());
    ASSERT_EQ(nullptr, second->GetFixtureSub());

    // The fixture now carries the second target's name: the first target
    // may not take it, or the bind would drop it with its changes.
    wash->SetLabel("SPOT2", false);
    // Both targets remain, and the first target's stream still holds its one change.
    EXPECT_EQ(2u, bench.list->GetCountTarget());
    EXPECT_EQ("Wash", first->GetLabel());
    // The fixture now binds to the target that already bore its new name.
    EXPECT_EQ(wash, second->GetFixtureSub());
    EXPECT_EQ(1u, cue->GetStream(0)->GetCountChange());
    bool logged = false;
    // The refusal is logged with the name the first target keeps.
    for (const std::string& line : bench.log.Texts())
    {
        logged |= line.find("keeps its name \"Wash\"") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}
