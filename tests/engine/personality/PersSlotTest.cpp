/*
 * Tests CPersSlot, one position on a wheel, both by direct calls and by messages that the owning
 * CPersModel routes down to the slot, its ranges or its colours. The fixture builds a model with
 * one colour-fix wheel of four slots. It registers the model with a test manufacturer that records
 * change notices in notified and answers to queries in posted. It then resets that recorder so
 * each test starts with nothing recorded. Later tests read and write slot XML, build digests, copy
 * slots with Assign and resolve colour names through the colour libraries.
 */
#include "engine/personality/PersSlot.h"

#include "engine/library/ColourLibrary.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersRange.h"
#include "engine/personality/PersSlotColour.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class PersSlotTest : public ::testing::Test
{
protected:
    // The model takes the colour and gobo libraries and the recording manufacturer. It is then
    // listed in maker.models before any wheel is added.
    PersSlotTest() : model(&libraries.colours, &libraries.gobos, &maker)
    {
        maker.models.push_back(&model);
        colours = model.AddWheel(ucColourFix, -1, true);
        for (int i = 0; i < 4; ++i)
        {
            colours->AddSlot(true, -1, true);
        }
        // Without this reset the notices from adding the wheel and its four slots would show up in
        // every test's counts.
        maker.Reset();
    }

    // A slot message to slot index of the colour wheel, position in level 4.
    void Send(TCmdClass classId, TCmdCommand command, int slot, int position, const CValue& first = CValue(),
              const CValue& second = CValue())
    {
        // The third index is the wheel index, and 0 is the colours wheel built first. The fourth
        // index picks the slot.
        CMacro macro = MakeMessage(classId, command, {3, 0, 0, slot, position});
        macro.SetValue(first);
        macro.SetSecondValue(second);
        model.HandleMacro(macro);
    }

    CPersLibraries libraries;
    CTestManufacturer maker;
    CPersModel model;
    CPersWheel* colours = nullptr;
};
} // namespace

TEST_F(PersSlotTest, AtMostEightColours)
{
    // Nine adds to one slot: the ninth is refused, so only eight colours and eight notices remain,
    // and the last kept label is "c7".
    for (int i = 0; i < 9; ++i)
    {
        Send(TCmdClass::PersModelSlot, TCmdCommand::ccAddColour, 0, -1,
             MakeColourValue(CRgba(10, 20, i, 255)), CValue(std::string("c") + std::to_string(i)));
    }
    CPersSlot* slot = colours->GetSlot(0);
    EXPECT_EQ(8u, slot->GetCountColour());
    EXPECT_EQ(8u, maker.NotifyCodes().size());
    EXPECT_EQ("c7", slot->GetColour(7)->GetLabel());
}

TEST_F(PersSlotTest, AddColourPositions)
{
    CPersSlot* slot = colours->GetSlot(1);
    // Position -1 appends "a", position 0 puts "b" in front of it, and position 9, past the end,
    // appends "c", giving b, a, c.
    Send(TCmdClass::PersModelSlot, TCmdCommand::ccAddColour, 1, -1, MakeColourValue(CRgba(1, 0, 0, 255)),
         CValue(std::string("a")));
    Send(TCmdClass::PersModelSlot, TCmdCommand::ccAddColour, 1, 0, MakeColourValue(CRgba(2, 0, 0, 255)),
         CValue(std::string("b")));
    Send(TCmdClass::PersModelSlot, TCmdCommand::ccAddColour, 1, 9, MakeColourValue(CRgba(3, 0, 0, 255)),
         CValue(std::string("c")));
    ASSERT_EQ(3u, slot->GetCountColour());
    EXPECT_EQ("b", slot->GetColour(0)->GetLabel());
    EXPECT_EQ("a", slot->GetColour(1)->GetLabel());
    EXPECT_EQ("c", slot->GetColour(2)->GetLabel());
    EXPECT_EQ(CRgba(2, 0, 0, 255), slot->GetColour(0)->GetColour());
    // The last notice is addressed to slot 1 and carries the new colour count, 3.
    const CMacro& note = maker.notified.back();
    EXPECT_EQ(TCmdClass::PersModelSlot, note.GetClassId());
    EXPECT_EQ(1, note.GetIndex3());
    EXPECT_EQ(3u, note.GetValue().GetUnsigned());
}

TEST_F(PersSlotTest, RangeCommandsIgnoreIndexesPastTheEnd)
{
    CPersSlot* slot = colours->GetSlot(2);
    // Removing at an index equal to the range count (1) is ignored and sends no notice.
    Send(TCmdClass::PersModelSlot, TCmdCommand::ccRemoveRange, 2, -1, CValue(slot->GetCountRange()));
    EXPECT_EQ(1u, slot->GetCountRange());
    EXPECT_TRUE(maker.notified.empty());
    Send(TCmdClass::PersModelSlot, TCmdCommand::ccAddRange, 2, -1, CValue(static_cast<uint32_t>(cfShake)));
    EXPECT_EQ(2u, slot->GetCountRange());
    EXPECT_EQ(155u, maker.NotifyCodes().back());
    EXPECT_TRUE(colours->HasShake());
    // Removing index 0 drops the slot's original range, so the Shake range added last moves to the
    // front.
    Send(TCmdClass::PersModelSlot, TCmdCommand::ccRemoveRange, 2, -1, CValue(0u));
    EXPECT_EQ(cfShake, slot->GetRange(0).GetFunction());
    // The raw command 80 leaves the slot with no ranges.
    Send(TCmdClass::PersModelSlot, static_cast<TCmdCommand>(80), 2, -1);
    EXPECT_EQ(0u, slot->GetCountRange());
}

TEST_F(PersSlotTest, MessagesReachRangesAndColoursOfTheSlot)
{
    CPersSlot* slot = colours->GetSlot(3);
    slot->AddColour(CRgba(0, 255, 0, 255), "Green", -1, true);
    // Position 0 addresses range 0 for a range message and colour 0 for a colour message.
    Send(TCmdClass::PersModelSlotRange, TCmdCommand::ccSetMax, 3, 0, CValue(99u));
    EXPECT_EQ(99, slot->GetRange(0).GetTo());
    Send(TCmdClass::PersModelSlotColour, TCmdCommand::Set, 3, 0, MakeColourValue(CRgba(0, 0, 255, 255)),
         CValue(std::string("Blue")));
    EXPECT_EQ("Blue", slot->GetColour(0)->GetLabel());
    EXPECT_EQ((std::vector<uint32_t>{157, 517, 289}), maker.NotifyCodes());
    // Colour 1 does not exist, so only the query for colour 0 is answered.
    Send(TCmdClass::PersModelSlotColour, TCmdCommand::GetValue, 3, 0);
    Send(TCmdClass::PersModelSlotColour, TCmdCommand::GetValue, 3, 1);
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(CRgba(0, 0, 255, 255), GetFirstRgbaOf(maker.posted[0].GetValue()));
    EXPECT_EQ("Blue", maker.posted[0].GetSecondValue().GetString());
    // These three queries are answered with 1, 8 and true, in the order sent.
    Send(TCmdClass::PersModelSlot, TCmdCommand::GetCount, 3, -1);
    Send(TCmdClass::PersModelSlot, TCmdCommand::ccGetPart, 3, -1);
    Send(TCmdClass::PersModelSlot, TCmdCommand::ccGetRotating, 3, -1);
    ASSERT_EQ(4u, maker.posted.size());
    EXPECT_EQ(1u, maker.posted[1].GetValue().GetUnsigned());
    EXPECT_EQ(8u, maker.posted[2].GetValue().GetUnsigned());
    EXPECT_TRUE(maker.posted[3].GetValue().GetBool());
}

TEST_F(PersSlotTest, SplitColourTakesTheNeighboursFirstColours)
{
    const char* const names[] = {"One", "Two", "Three", "Four"};
    for (int i = 0; i < 4; ++i)
    {
        // Each slot gets one colour: slot 0 "One" up to slot 3 "Four".
        colours->GetSlot(i)->AddColour(CRgba(static_cast<uint8_t>(i * 60), 0, 0, 255), names[i], -1, true);
    }
    // After the raw command 85 to slot 3, its own colour is gone. It holds "Three" from slot 2 and
    // then "One" from slot 0, the neighbour after the last slot.
    Send(TCmdClass::PersModelSlot, static_cast<TCmdCommand>(85), 3, -1);
    CPersSlot* last = colours->GetSlot(3);
    ASSERT_EQ(2u, last->GetCountColour());
    EXPECT_EQ("Three", last->GetColour(0)->GetLabel());
    EXPECT_EQ("One", last->GetColour(1)->GetLabel());
    EXPECT_EQ(3u, maker.NotifyCodes().back());
    // The first slot has no previous neighbour.
    colours->GetSlot(0)->SplitColour();
    ASSERT_EQ(1u, colours->GetSlot(0)->GetCountColour());
    EXPECT_EQ("Two", colours->GetSlot(0)->GetColour(0)->GetLabel());
}

TEST_F(PersSlotTest, GoboAndFacetCommands)
{
    CPersWheel* gobos = model.AddWheel(ucGobo, -1, true);
    CPersSlot* slot = gobos->AddSlot(true, -1, false);
    // Indexes {3, 0, 1, 0} reach slot 0 of the gobo wheel, which is wheel 1 because it was added
    // after the colours.
    CMacro set = MakeMessage(TCmdClass::PersModelSlot, TCmdCommand::ccSetGobo, {3, 0, 1, 0});
    set.SetValue(CValue(std::string("rosco_stars")));
    model.HandleMacro(set);
    // Gobo names are looked up without regard to case.
    EXPECT_EQ(libraries.gobos.FindGobo("ROSCO_STARS"), slot->GetGobo());
    set.SetValue(CValue(std::string("NOT_THERE")));
    model.HandleMacro(set);
    // An unknown name clears the gobo instead of keeping the old one; both changes send a notice.
    EXPECT_EQ(nullptr, slot->GetGobo());
    EXPECT_EQ((std::vector<uint32_t>{56, 56}), maker.NotifyCodes());

    CMacro facet = MakeMessage(TCmdClass::PersModelSlot, TCmdCommand::ccGetFacet, {3, 0, 1, 0});
    // A facet query carrying 1 gets no answer, while one carrying 2 is answered with 1.
    facet.SetValue(CValue(1u));
    model.HandleMacro(facet);
    EXPECT_TRUE(maker.posted.empty());
    facet.SetValue(CValue(2u));
    model.HandleMacro(facet);
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(1u, maker.posted[0].GetValue().GetUnsigned());
}

TEST_F(PersSlotTest, ValueOfASlot)
{
    CPersSlot* slot = colours->GetSlot(0);
    slot->AddColour(CRgba(255, 0, 0, 255), "", -1, true);
    slot->AddColour(CRgba(0, 0, 255, 255), "", -1, true);
    // The value of a colour slot lists every colour as CColour16, in slot order.
    EXPECT_EQ(MakeColourValue(
                  std::vector<CColour16>{CColour16(CRgba(255, 0, 0, 255)), CColour16(CRgba(0, 0, 255, 255))}),
              slot->GetValue());
    EXPECT_EQ(slot, colours->FindSlotByValue(slot->GetValue()));
    // Setting a single colour value leaves that colour first in the slot.
    slot->SetValue(MakeColourValue(CRgba(9, 9, 9, 255)), false);
    EXPECT_EQ(CRgba(9, 9, 9, 255), slot->GetColour(0)->GetColour());

    CPersWheel* prism = model.AddWheel(ucPrism, -1, true);
    CPersSlot* facets = prism->AddSlot(true, -1, false);
    // For a prism slot the value is the facet count.
    facets->SetValue(CValue(6u), true);
    EXPECT_EQ(CValue(6u), facets->GetValue());
}

TEST_F(PersSlotTest, SlotElementsRoundTrip)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // The cases show how reading handles each element. A colour given as hex keeps that text as
    // its label. An unknown gobo name is kept as written. The element name is matched without
    // regard to case, and a library gobo is written in the library's spelling. Prism text that is
    // not a number gives 1, and empty prism and colour elements add nothing. When a slot has both
    // colour and gobo, only the gobo is written back. A range without a function is written as
    // Unknown, and one without an offset takes the previous range's offset, 3.
    const Case cases[] = {
        // A colour written by its hexadecimal text comes back with that text as label.
        {"<slot><colour>0x102030</colour><range function=\"On\" offset=\"0\">0,9</range></slot>",
         "<slot>\n    <colour>0x102030</colour>\n    <range function=\"On\" "
         "offset=\"0\">0,9</range>\n</slot>\n"},
        {"<slot><gobo>UNKNOWN_GOBO</gobo></slot>", "<slot>\n    <gobo>UNKNOWN_GOBO</gobo>\n</slot>\n"},
        {"<slot><GOBO>rosco_stars</GOBO></slot>", "<slot>\n    <gobo>ROSCO_STARS</gobo>\n</slot>\n"},
        {"<slot><prism>5</prism></slot>", "<slot>\n    <prism>5</prism>\n</slot>\n"},
        {"<slot><prism>many</prism><prism/><colour/></slot>", "<slot>\n    <prism>1</prism>\n</slot>\n"},
        {"<slot><colour>Red</colour><gobo>NO_01</gobo><range "
         "offset=\"3\">1,2</range><range>4,5</range></slot>",
         "<slot>\n    <gobo>NO_01</gobo>\n    <range function=\"Unknown\" offset=\"3\">1,2</range>\n    "
         "<range "
         "function=\"Unknown\" offset=\"3\">4,5</range>\n</slot>\n"},
    };
    for (const Case& c : cases)
    {
        CPersModel local(&libraries.colours, &libraries.gobos);
        CPersSlot* slot = local.AddWheel(ucCustom, -1, true)->AddSlot(true, -1, false);
        const TiXmlElement in = ParseXml(c.in);
        slot->ReadXml(&in);
        TiXmlElement out("slot");
        slot->WriteXml(&out);
        EXPECT_EQ(c.out, PrintXml(out)) << c.in;
        // Reading a slot from XML must not mark it modified.
        EXPECT_FALSE(slot->IsModified()) << c.in;
    }
    CPersModel local(&libraries.colours, &libraries.gobos);
    CPersSlot* colour = local.AddWheel(ucColourFix, -1, true)->AddSlot(true, -1, false);
    // A colour added with an empty label and written out comes back labelled with its hex text.
    colour->AddColour(CRgba(0x10, 0x20, 0x30, 255), "", -1, true);
    TiXmlElement out("slot");
    colour->WriteXml(&out);
    CPersSlot* back = local.AddWheel(ucColourFix, -1, true)->AddSlot(true, -1, false);
    back->ReadXml(&out);
    EXPECT_EQ(CRgba(0x10, 0x20, 0x30, 255), back->GetColour(0)->GetColour());
    EXPECT_EQ("0x102030", back->GetColour(0)->GetLabel());
}

TEST_F(PersSlotTest, DigestOrderAndAssign)
{
    CPersSlot* slot = colours->GetSlot(0);
    slot->AddColour(CRgba(255, 0, 0, 255), "Red", -1, true);
    // The slot digest is built in this order: an unsigned 1, the wheel class, the label, each
    // colour digest, then each range digest. The slot's range 0 was created when the slot was
    // added.
    CDigestBuilder builder;
    builder.AddUnsigned(1);
    builder.AddInt(ucColourFix);
    builder.AddString("");
    builder.AddDigest(slot->GetColour(0)->GetDigest());
    builder.AddDigest(slot->GetRangeObject(0)->GetDigest());
    EXPECT_EQ(builder.GetDigest(), slot->GetDigest());

    CDigestBuilder colourDigest;
    // A colour's digest is its RGBA followed by its label.
    colourDigest.AddRgba(CRgba(255, 0, 0, 255));
    colourDigest.AddString("Red");
    EXPECT_EQ(colourDigest.GetDigest(), slot->GetColour(0)->GetDigest());

    CPersSlot* copy = colours->GetSlot(1);
    // Assign copies enough that the digest and equality both match the source.
    copy->Assign(*slot);
    EXPECT_EQ(slot->GetDigest(), copy->GetDigest());
    EXPECT_TRUE(*slot == *copy);
}

TEST_F(PersSlotTest, AColourNamedByALibraryLabelTakesTheLibrarysColour)
{
    const CRgba steel(0x4F, 0x8F, 0xBF, 255);
    const CRgba fire(0xFF, 0x40, 0x00, 255);
    const CRgba lookalike(0x12, 0x34, 0x56, 255);
    // The first library has "Steel Blue" and "Fire". The second has "FIRE", which repeats a label
    // of the first with another colour, and a label that reads like hex text.
    CColourLibrary* first = libraries.colours.AddLibrary();
    first->AddItem("Steel Blue", steel, true);
    first->AddItem("Fire", fire, true);
    CColourLibrary* second = libraries.colours.AddLibrary();
    second->AddItem("FIRE", CRgba(1, 2, 3, 255), true);
    second->AddItem("#00FF00", lookalike, true);
    struct Case
    {
        const char* text;
        CRgba colour;
    };
    // Labels match without regard to case. The first library holding a label wins, so "Fire" takes
    // the first library's colour. A label is tried before colour text, so "#00FF00" gives the
    // lookalike entry. Hex text in 0x or # form is parsed. "Steel" matches nothing and gives
    // opaque black.
    const Case cases[] = {
        {"Steel Blue", steel},
        {"steel BLUE", steel},
        // The first family that has the label decides.
        {"Fire", fire},
        // A label wins over the colour text it looks like.
        {"#00FF00", lookalike},
        {"0x102030", CRgba(0x10, 0x20, 0x30, 255)},
        {"#0000ff", CRgba(0, 0, 255, 255)},
        {"Steel", CRgba(0, 0, 0, 255)},
    };
    for (const Case& c : cases)
    {
        CPersModel local(&libraries.colours, &libraries.gobos);
        CPersSlot* slot = local.AddWheel(ucCustom, -1, true)->AddSlot(true, -1, false);
        const std::string element = std::string("<colour>") + c.text + "</colour>";
        const TiXmlElement in = ParseXml("<slot>" + element + "</slot>");
        slot->ReadXml(&in);
        // Reading a colour turns even a custom wheel's slot into the colour-fix class.
        EXPECT_EQ(ucColourFix, slot->GetUnitClass()) << c.text;
        ASSERT_EQ(1u, slot->GetCountColour()) << c.text;
        EXPECT_EQ(c.colour, slot->GetColour(0)->GetColour()) << c.text;
        // The name is kept as written, so a save keeps naming the library
        // colour instead of freezing today's value.
        EXPECT_EQ(c.text, slot->GetColour(0)->GetLabel());
        TiXmlElement out("slot");
        slot->WriteXml(&out);
        EXPECT_EQ("<slot>\n    " + element + "\n</slot>\n", PrintXml(out));
    }
}
