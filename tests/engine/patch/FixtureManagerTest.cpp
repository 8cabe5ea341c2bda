/*
 * Tests CFixtureManager, the patch of fixtures, through a CPatchBench whose patch, universe, log
 * and engine the tests reach. Fixtures are added by personality text: quoted manufacturer, model
 * and mode. Commands are sent as CMacro messages through the bench, and any answers are read back
 * with Outgoing. The cases check free-run address allocation against the universe's occupancy map,
 * the fixture and channel limits, label numbering, removal, reordering and the flat sub list. They
 * also check channel output after deletes and moves, refused addresses, the modified flag and
 * grand master rendering.
 */
#include "engine/patch/FixtureManager.h"

#include "engine/playback/GroupManager.h"
#include "support/PatchTestSupport.h"

#include <tinyxml.h>

namespace
{
// As the tests use them, each pack's footprint equals the number in its model: Pack 16 fixtures
// land 16 channels apart, and a Pack 18 at 49 ends at 66.
const char* const kPack1 = "\"Test\" \"Pack 1\" \"-\"";
const char* const kPack4 = "\"Test\" \"Pack 4\" \"-\"";
const char* const kPack16 = "\"Test\" \"Pack 16\" \"-\"";
const char* const kPack18 = "\"Test\" \"Pack 18\" \"-\"";

// Builds a FixtureManager message. By default index0 is -1 and the value is Unknown, which is the
// form Remove by label uses.
CMacro Command(TCmdCommand command, int32_t index0 = -1, const CValue& value = CValue())
{
    CMacro macro(TCmdClass::FixtureManager, command);
    macro.SetIndex0(index0);
    macro.SetValue(value);
    return macro;
}

// Writing the section also clears the modified flags, as TheModifiedFlagClearsOnlyWhenWritten
// shows. An empty patch prints as "<fixtures />" followed by a newline.
std::string SectionText(CFixtureManager* patch)
{
    TiXmlElement section("fixtures");
    patch->WriteXml(&section);
    TiXmlPrinter printer;
    section.Accept(&printer);
    return printer.CStr();
}
} // namespace

TEST(FixtureManager, AnEmptyPatch)
{
    CPatchBench bench;
    bench.Send(Command(TCmdCommand::GetCount));
    const std::vector<CMacro> answers = bench.Outgoing();
    ASSERT_FALSE(answers.empty());
    // The answer to GetCount is the last message sent out.
    EXPECT_EQ(0u, answers.back().GetValue().GetUnsigned());
    EXPECT_EQ(0u, bench.patch->GetCountFlatSub());
    EXPECT_EQ(nullptr, bench.patch->GetSubByFlatIndex(0));
    CDigestBuilder nothing;
    // An empty patch has the same digest as a builder that was given nothing.
    EXPECT_EQ(nothing.GetDigest(), bench.patch->GetDigest());
    EXPECT_EQ("<fixtures />\n", SectionText(bench.patch));
}

TEST(FixtureManager, NewFixturesTakeTheFirstFreeRun)
{
    CPatchBench bench;
    CFixture* first = bench.Add(kPack16);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->GetAddress().GetChannel());
    CFixture* second = bench.Add(kPack16);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(17, second->GetAddress().GetChannel());
    ASSERT_TRUE(second->SetAddress(CDmxAddress(0, 33), false));
    // A gap of 16 at 17 and room from 49.
    EXPECT_EQ(17, bench.Add(kPack16)->GetAddress().GetChannel());
    EXPECT_EQ(49, bench.Add(kPack18)->GetAddress().GetChannel());
    // Occupancy is indexed from 0: [0] is channel 1, [65] is channel 66 (the end of the Pack 18),
    // and [66] is channel 67, which is free.
    EXPECT_EQ(1, bench.universe->GetOccupancy()[0]);
    EXPECT_EQ(1, bench.universe->GetOccupancy()[65]);
    EXPECT_EQ(0, bench.universe->GetOccupancy()[66]);
}

TEST(FixtureManager, AFullUniverseRefusesWithALogLine)
{
    CPatchBench bench;
    // 32 × 16 = 512 channels fill the universe, so the last fixture starts at 1 + 31 × 16 = 497.
    for (int i = 0; i < 32; ++i)
    {
        ASSERT_NE(nullptr, bench.Add(kPack16)) << i;
    }
    EXPECT_EQ(497, bench.patch->GetFixture(31)->GetAddress().GetChannel());
    EXPECT_EQ(nullptr, bench.Add(kPack1));
    EXPECT_EQ(32u, bench.patch->GetCountFixture());
    EXPECT_TRUE(bench.log.Texts().back().find("fit in no universe") != std::string::npos);

    // A run that would pass channel 512 does not fit either.
    bench.patch->DeleteFixture(bench.patch->GetFixture(31));
    // 497-512 are free again, but 18 channels from 497 would end at 514.
    EXPECT_EQ(nullptr, bench.Add(kPack18));
    EXPECT_EQ(497, bench.Add(kPack16)->GetAddress().GetChannel());

    // Searching from a given start in a full universe leaves the fixture.
    CFixture* fixture = bench.patch->GetFixture(0);
    CMacro next(TCmdClass::FixtureManager, TCmdCommand::SetNextFreeAddress);
    next.SetIndex0(0);
    next.SetValue(CValue(CDmxAddress(0, 100)));
    bench.Send(next);
    EXPECT_EQ(1, fixture->GetAddress().GetChannel());
}

TEST(FixtureManager, SetNextFreeAddressSearchesFromTheGivenStart)
{
    CPatchBench bench;
    bench.Add(kPack4);
    CFixture* moving = bench.Add(kPack4);
    CMacro next(TCmdClass::FixtureManager, TCmdCommand::SetNextFreeAddress);
    next.SetIndex0(1);
    next.SetValue(CValue(CDmxAddress(0, 100)));
    bench.Send(next);
    EXPECT_EQ(100, moving->GetAddress().GetChannel());
}

TEST(FixtureManager, ThePatchHoldsAtMost48Fixtures)
{
    CPatchBench bench;
    // 48 one-channel fixtures use only 48 channels, so it is the count limit that refuses the
    // 49th, and a delete frees a place.
    for (int i = 0; i < 48; ++i)
    {
        ASSERT_NE(nullptr, bench.Add(kPack1));
    }
    EXPECT_EQ(nullptr, bench.Add(kPack1));
    bench.patch->DeleteFixture(bench.patch->GetFixture(5));
    EXPECT_NE(nullptr, bench.Add(kPack1));
    EXPECT_EQ(48u, bench.patch->GetCountFixture());
}

TEST(FixtureManager, LabelsAreUniqueAndReused)
{
    CPatchBench bench;
    CFixture* first = bench.Add(kPack1);
    EXPECT_EQ("Pack01", first->GetName());
    EXPECT_EQ("Pack02", bench.Add(kPack1)->GetName());
    bench.patch->DeleteFixture(first);
    // The label is the model without its space plus a two-digit number, and the lowest free number
    // is reused.
    EXPECT_EQ("Pack01", bench.Add(kPack1)->GetName());

    // Renaming to its own label takes the copy rule: the search counts it.
    CMacro rename(TCmdClass::FixtureManager, TCmdCommand::SetNextFreeLabel);
    rename.SetIndex0(0);
    rename.SetValue(CValue(std::string("pack02")));
    bench.Send(rename);
    EXPECT_EQ("pack02 - Copy", bench.patch->GetFixture(0)->GetName());
    bench.Send(rename);
    EXPECT_EQ("pack02", bench.patch->GetFixture(0)->GetName());
}

TEST(FixtureManager, RemoveByIndexOrLabelInAnyCase)
{
    CPatchBench bench;
    bench.Add(kPack1);
    bench.Add(kPack1);
    bench.Add(kPack1);
    // Labels match regardless of case: PACK02 removes Pack02.
    bench.Send(Command(TCmdCommand::Remove, -1, CValue(std::string("PACK02"))));
    ASSERT_EQ(2u, bench.patch->GetCountFixture());
    EXPECT_EQ(nullptr, bench.patch->FindFixtureByLabel("Pack02"));
    // Index 7 is past the two fixtures, so nothing is removed.
    bench.Send(Command(TCmdCommand::Remove, -1, CValue(7u)));
    EXPECT_EQ(2u, bench.patch->GetCountFixture());
    bench.Send(Command(TCmdCommand::Remove, -1, CValue(0u)));
    ASSERT_EQ(1u, bench.patch->GetCountFixture());
    // Removing index 0 takes Pack01, leaving Pack03.
    EXPECT_EQ("Pack03", bench.patch->GetFixture(0)->GetName());
}

TEST(FixtureManager, MoveStopsAtEitherEnd)
{
    const struct
    {
        int32_t fixture;
        float places;
        const char* order;
    } cases[] = {{0, -3.0f, "Pack01 Pack02 Pack03"},
                 {0, 5.0f, "Pack02 Pack03 Pack01"},
                 {2, -1.9f, "Pack01 Pack03 Pack02"},
                 {1, 0.5f, "Pack01 Pack02 Pack03"}};
    for (const auto& item : cases)
    {
        CPatchBench bench;
        for (int i = 0; i < 3; ++i)
        {
            bench.Add(kPack1);
        }
        // Cleared so that the check below sees only what Move did; a move that changes nothing
        // leaves the flag clear.
        bench.patch->SetModified(false);
        bench.Send(Command(TCmdCommand::Move, item.fixture, CValue(item.places)));
        std::string order;
        for (uint32_t i = 0; i < 3; ++i)
        {
            order += (i ? " " : "") + bench.patch->GetFixture(static_cast<int>(i))->GetName();
        }
        EXPECT_EQ(item.order, order) << item.places;
        EXPECT_EQ(order != "Pack01 Pack02 Pack03", bench.patch->IsModified());
    }
}

TEST(FixtureManager, AddByMessageAndTheFlatList)
{
    CPatchBench bench;
    CMacro add(TCmdClass::FixtureManager, TCmdCommand::Add);
    add.SetValue(CValue(std::string("\"Generic\" \"LED Bar\" \"16 Channel\"")));
    add.SetIndex0(-1);
    bench.Send(add);
    ASSERT_EQ(1u, bench.patch->GetCountFixture());
    CFixture* bar = bench.patch->GetFixture(0);
    ASSERT_GT(bar->GetCountSub(), 1u);
    // The flat list has one entry more than the bar's subs, and sub 1 sits at flat index 2.
    EXPECT_EQ(1 + bar->GetCountSub(), bench.patch->GetCountFlatSub());
    EXPECT_EQ(bar->GetSub(1), bench.patch->GetSubByFlatIndex(2));
    EXPECT_EQ(2, bench.patch->FlatIndexOf(bar->GetSub(1)));
    // A sub's name is the fixture's name plus its two-digit number counted from 1, so sub 1 is
    // "[02]".
    EXPECT_EQ(bar->GetName() + " - [02]", bar->GetSub(1)->GetName());
    EXPECT_EQ(bar->GetSub(1), bench.patch->FindSubByName(bar->GetName() + " - [02]"));
    EXPECT_TRUE(bench.patch->IsModified());

    // An unknown personality is refused with a log line.
    add.SetValue(CValue(std::string("\"Nobody\" \"Nothing\" \"-\"")));
    bench.Send(add);
    EXPECT_EQ(1u, bench.patch->GetCountFixture());
}

TEST(FixtureManager, DeletingZeroesTheFootprintAndRendersTheFixturesStillOnIt)
{
    CPatchBench bench;
    CFixture* a = bench.Add(kPack4);
    CFixture* b = bench.Add(kPack4);
    // A covers 1-4 and B covers 3-6, so channels 3 and 4 have two owners, which occupancy[2]
    // shows.
    ASSERT_TRUE(b->SetAddress(CDmxAddress(0, 3), false));
    EXPECT_EQ(2, bench.universe->GetOccupancy()[2]);
    for (uint32_t channel = 0; channel < 8; ++channel)
    {
        // Every channel starts at 200, so each channel the delete zeroes or renders shows a
        // change.
        bench.universe->SetChannel(channel, 200);
    }
    // 0.5 of 255 is 127.5, which is written as 127.
    b->SetDimmerLevel(0.5f);
    bench.patch->DeleteFixture(a);
    // B's dimmer on 3 and its custom channel on 6 show B again; 4 was A's
    // and nobody writes it now; 5, 7 and 8 lie outside A.
    const uint8_t expected[] = {0, 0, 127, 0, 200, 0, 200, 200};
    for (uint32_t channel = 0; channel < 8; ++channel)
    {
        EXPECT_EQ(expected[channel], bench.universe->GetChannel(channel)) << channel;
    }
    EXPECT_EQ(0, bench.universe->GetOccupancy()[0]);
    EXPECT_EQ(1, bench.universe->GetOccupancy()[2]);
}

TEST(FixtureManager, ASharedChannelShowsItsRemainingOwnerAfterADeleteOrMove)
{
    // Two 16-bit dimmers, A on 1-2 and B on 2-3 (each pack runs on to a
    // custom channel at its 18th).
    for (bool move : {false, true})
    {
        CPatchBench bench;
        CFixture* a = bench.Add(kPack18);
        CFixture* b = bench.Add(kPack18);
        ASSERT_TRUE(b->SetAddress(CDmxAddress(0, 2), false));
        a->SetDimmerLevel(0.5f);
        b->SetDimmerLevel(0.25f);
        EXPECT_EQ(127, bench.Level(1));
        EXPECT_EQ(63, bench.Level(2));
        // As 16-bit values, 0.5 gives 32767: 127 on A's channel 1. 0.25 gives 16383: coarse 63 on
        // channel 2 and fine 255 on channel 3. B's bytes cover A's fine byte on 2.
        EXPECT_EQ(255, bench.Level(3));
        if (move)
        {
            ASSERT_TRUE(b->SetAddress(CDmxAddress(0, 101), false));
            EXPECT_EQ(63, bench.Level(101));
            EXPECT_EQ(255, bench.Level(102));
        }
        else
        {
            bench.patch->DeleteFixture(b);
        }
        EXPECT_EQ(127, bench.Level(1)) << move;
        EXPECT_EQ(255, bench.Level(2)) << "A's fine byte; " << move;
        for (uint32_t channel = 3; channel <= 19; ++channel)
        {
            // A's own channels 3-18 render 0, and 19 was B's alone.
            EXPECT_EQ(0, bench.Level(channel)) << channel << " " << move;
        }
    }
}

TEST(FixtureManager, AddressesOutsideTheUniversesAreRefused)
{
    CPatchBench bench;
    CFixture* fixture = bench.Add(kPack4);
    // Universes 1 and 255 are refused here, as are channel 0 and channel 513. Each refusal leaves
    // the fixture at 1 and adds exactly one log line.
    const CDmxAddress refused[] = {CDmxAddress(1, 1), CDmxAddress(255, 10), CDmxAddress(0, 0), CDmxAddress(0, 513)};
    for (const CDmxAddress& address : refused)
    {
        const size_t lines = bench.log.Texts().size();
        EXPECT_FALSE(fixture->SetAddress(address, false));
        EXPECT_EQ(1, fixture->GetAddress().GetChannel());
        EXPECT_EQ(lines + 1, bench.log.Texts().size());
    }
    // The last channels are allowed; the writes past 512 are dropped.
    EXPECT_TRUE(fixture->SetAddress(CDmxAddress(0, 510), false));
    // A Pack 4 at 510 would run to 513; it is accepted, and occupancy[511], channel 512, is
    // marked.
    EXPECT_EQ(1, bench.universe->GetOccupancy()[511]);
}

TEST(FixtureManager, TheModifiedFlagClearsOnlyWhenWritten)
{
    CPatchBench bench;
    EXPECT_FALSE(bench.patch->IsModified());
    bench.Add(kPack1);
    EXPECT_TRUE(bench.patch->IsModified());
    bench.patch->GetFixture(0)->SetLabel("Front", false);
    SectionText(bench.patch);
    // Writing clears the flag on both the patch and the fixture.
    EXPECT_FALSE(bench.patch->IsModified());
    EXPECT_FALSE(bench.patch->GetFixture(0)->IsModified());
    bench.patch->SetModified(true);
    EXPECT_TRUE(bench.patch->IsModified());
}

TEST(FixtureManager, TheGrandMasterReRendersEveryDimmer)
{
    CPatchBench bench;
    CFixture* fixture = bench.Add(kPack1);
    fixture->SetDimmerLevel(1.0f);
    EXPECT_EQ(255, bench.Level(1));
    bench.engine.GetGroupManager()->SetMasterLevel(0.5f);
    // Full scaled by a master of 0.5 gives 127.
    EXPECT_EQ(127, bench.Level(1));
    bench.engine.GetGroupManager()->SetBlackout(true);
    EXPECT_EQ(0, bench.Level(1));
    fixture->SetHighlight(true);
    // Highlight brings the dimmer back to full despite blackout.
    EXPECT_EQ(255, bench.Level(1));
}
