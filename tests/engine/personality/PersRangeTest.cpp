/*
 * Tests for a single DMX range. They cover clamping and byte truncation on edits, notifications
 * and their paths, which getters reply, the digest, propagation of the modified flag, and XML
 * reading and writing. The fixture registers a model at index 0 of a test manufacturer. That model
 * holds one colour wheel with a full-span range at offset 2 and one slot with a 10..20 range at
 * offset 1. Macros are handed to the target range directly, so its own place, not the macro path,
 * decides where notifications go.
 */
#include "engine/personality/PersRange.h"

#include "engine/personality/PersModel.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A model at index 0 of a manufacturer with one wheel holding one range,
// and one slot holding another.
class PersRangeTest : public ::testing::Test
{
protected:
    PersRangeTest() : model(&libraries.colours, &libraries.gobos, &maker)
    {
        // This model is the maker's only entry, so its index is 0, matching the second index of
        // the paths below.
        maker.models.push_back(&model);
        wheel = model.AddWheel(ucColourFix, -1, true);
        CDmxFunction value;
        value.Set(cfScroll, 2, 0, 255);
        range = wheel->AddRange(value, true);
        slot = wheel->AddSlot(true, -1, false);
        CDmxFunction slotValue;
        slotValue.Set(cfOn, 1, 10, 20);
        slotRange = slot->AddRange(slotValue, -1, true);
        // Clears the messages recorded during setup, so each test sees only its own.
        maker.Reset();
    }

    // Hands a PersModelRange macro along path 3, 0, 0, 0 straight to the target range, bypassing
    // the model.
    void Send(CPersRange* target, TCmdCommand command, const CValue& first = CValue(),
              const CValue& second = CValue())
    {
        CMacro macro = MakeMessage(TCmdClass::PersModelRange, command, {3, 0, 0, 0});
        macro.SetValue(first);
        macro.SetSecondValue(second);
        target->HandleMacro(macro);
    }

    CPersLibraries libraries;
    CTestManufacturer maker;
    CPersModel model;
    CPersWheel* wheel = nullptr;
    CPersRange* range = nullptr;
    CPersSlot* slot = nullptr;
    CPersRange* slotRange = nullptr;
};
} // namespace

TEST_F(PersRangeTest, SetOffsetClampsAndNotifiesOnce)
{
    // Offsets are clamped to 511, so 600 is stored as 511.
    Send(range, TCmdCommand::ccSetOffset, CValue(600u));
    EXPECT_EQ(511u, range->GetOffset());
    ASSERT_EQ(1u, maker.notified.size());
    const CMacro& note = maker.notified[0];
    EXPECT_EQ(TCmdClass::PersModelRange, note.GetClassId());
    EXPECT_EQ(TCmdCommand::Notify, note.GetCommand());
    EXPECT_EQ(3, note.GetIndex0());
    EXPECT_EQ(0, note.GetIndex1());
    EXPECT_EQ(0, note.GetIndex2()); // wheel
    EXPECT_EQ(0, note.GetIndex3()); // range
    // Levels past the range are -1 for a range on a wheel.
    EXPECT_EQ(-1, note.GetIndex4());
    EXPECT_EQ(156u, note.GetValue().GetUnsigned());
    // Sending the offset it already has sends no second notification.
    Send(range, TCmdCommand::ccSetOffset, CValue(511u));
    EXPECT_EQ(1u, maker.notified.size());
}

TEST_F(PersRangeTest, SetMinTakesTheLowByte)
{
    // Only the low byte is kept: 300 - 256 = 44, and 257 gives 1.
    Send(range, TCmdCommand::ccSetMin, CValue(300u));
    EXPECT_EQ(44, range->GetFrom());
    Send(range, TCmdCommand::ccSetMinMax, CValue(257u), CValue(3u));
    EXPECT_EQ(1, range->GetFrom());
    EXPECT_EQ(3, range->GetTo());
    // The single min edit notifies once, and the min/max pair notifies once for each end.
    EXPECT_EQ((std::vector<uint32_t>{158, 158, 157}), maker.NotifyCodes());
}

TEST_F(PersRangeTest, FlipSwapsAndNotifiesMinThenMax)
{
    Send(range, TCmdCommand::ccFlip);
    EXPECT_EQ(255, range->GetFrom());
    EXPECT_EQ(0, range->GetTo());
    EXPECT_EQ((std::vector<uint32_t>{158, 157}), maker.NotifyCodes());

    model.SetModified(false);
    maker.Reset();
    // A range whose two ends are equal, 7 and 7.
    CPersRange* flat = wheel->AddRange(
        []
        {
            CDmxFunction value;
            value.Set(cfPulse, 0, 7, 7);
            return value;
        }(),
        true);
    // Flipping equal ends changes nothing, so there is no notification and no modified flag.
    Send(flat, TCmdCommand::ccFlip);
    EXPECT_TRUE(maker.notified.empty());
    EXPECT_FALSE(flat->IsModified());
}

TEST_F(PersRangeTest, GettersAnswerOnlyWhenTheSenderDiffers)
{
    struct Case
    {
        TCmdCommand command;
        CValue first;
        CValue second;
        bool answered;
    };
    // For offset, type, min/max and command 459, a reply goes out only when the value sent differs
    // from the stored one. For example, offset 2 matches and is not answered, while 5 is. The
    // range never answers GetLabel.
    const Case cases[] = {
        {TCmdCommand::ccGetOffset, CValue(2u), CValue(), false},
        {TCmdCommand::ccGetOffset, CValue(5u), CValue(), true},
        {TCmdCommand::ccGetMin, CValue(0u), CValue(), true},
        {TCmdCommand::ccGetMax, CValue(255u), CValue(), true},
        {TCmdCommand::ccGetType, CValue(42u), CValue(), false},
        {TCmdCommand::ccGetType, CValue(0u), CValue(), true},
        {TCmdCommand::ccGetMinMax, CValue(256u), CValue(255u), false},
        {TCmdCommand::ccGetMinMax, CValue(0u), CValue(254u), true},
        {static_cast<TCmdCommand>(459), CValue(2u), CValue(42u), false},
        {static_cast<TCmdCommand>(459), CValue(2u), CValue(43u), true},
        {TCmdCommand::ccDigest, CValue(), CValue(), true},
        {TCmdCommand::GetLabel, CValue(), CValue(), false},
    };
    for (const Case& c : cases)
    {
        maker.Reset();
        Send(range, c.command, c.first, c.second);
        ASSERT_EQ(c.answered ? 1u : 0u, maker.posted.size()) << static_cast<int>(c.command);
        if (c.answered)
        {
            EXPECT_EQ(c.command, maker.posted[0].GetCommand());
            EXPECT_EQ(3, maker.posted[0].GetIndex0());
        }
    }
    maker.Reset();
    // Command 459 replies with the offset and the function value as a pair.
    Send(range, static_cast<TCmdCommand>(459), CValue(0u), CValue(0u));
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(2u, maker.posted[0].GetValue().GetUnsigned());
    EXPECT_EQ(42u, maker.posted[0].GetSecondValue().GetUnsigned());
    maker.Reset();
    Send(range, TCmdCommand::ccDigest);
    EXPECT_EQ(range->GetDigest(), GetDigestOf(maker.posted.at(0).GetValue()));
}

TEST_F(PersRangeTest, DigestFeedsOffsetFromToFunction)
{
    // The digest takes the offset as unsigned, then from, to and the function value as ints, in
    // that order.
    CDigestBuilder builder;
    builder.AddUnsigned(2);
    builder.AddInt(0);
    builder.AddInt(255);
    builder.AddInt(42);
    EXPECT_EQ(builder.GetDigest(), range->GetDigest());
    range->SetTo(9);
    EXPECT_NE(builder.GetDigest(), range->GetDigest());
}

TEST_F(PersRangeTest, EditsReachSlotWheelModelAndMakerOnce)
{
    EXPECT_FALSE(model.IsModified());
    // A single edit marks the range and each owner up to the model.
    Send(slotRange, TCmdCommand::ccSetMax, CValue(30u));
    EXPECT_TRUE(slotRange->IsModified());
    EXPECT_TRUE(slot->IsModified());
    EXPECT_TRUE(wheel->IsModified());
    EXPECT_TRUE(model.IsModified());
    // The maker hears only the first change of the model's flag, so a second edit adds no call.
    EXPECT_EQ(std::vector<bool>{true}, maker.modifiedCalls);
    Send(slotRange, TCmdCommand::ccSetMax, CValue(31u));
    EXPECT_EQ(std::vector<bool>{true}, maker.modifiedCalls);
    // The slot's range notifies with the slot in its path.
    const CMacro& note = maker.notified.back();
    EXPECT_EQ(TCmdClass::PersModelSlotRange, note.GetClassId());
    EXPECT_EQ(0, note.GetIndex2());
    EXPECT_EQ(0, note.GetIndex3());
    EXPECT_EQ(0, note.GetIndex4());

    // Clearing the model's flag also clears it on the range, so the next edit reports to the maker
    // again.
    model.SetModified(false);
    EXPECT_FALSE(slotRange->IsModified());
    EXPECT_FALSE(model.IsModified());
    Send(slotRange, TCmdCommand::ccSetMax, CValue(32u));
    EXPECT_EQ((std::vector<bool>{true, true}), maker.modifiedCalls);
}

TEST_F(PersRangeTest, ReadXmlAppliesAndRejectsWhatDoesNotFit)
{
    CCapturedLogger log;
    // The function comes from its name, the offset from its attribute, and from and to from the
    // comma-separated text.
    const TiXmlElement good = ParseXml("<range function=\"Red MSB\" offset=\"9\">5,6</range>");
    range->SetModified(true);
    range->ReadXml(&good);
    EXPECT_EQ(cfRed, range->GetFunction());
    EXPECT_EQ(9u, range->GetOffset());
    EXPECT_EQ(5, range->GetFrom());
    EXPECT_EQ(6, range->GetTo());
    // Reading leaves the range unmodified and sends no notification.
    EXPECT_FALSE(range->IsModified());
    EXPECT_TRUE(maker.notified.empty());

    const TiXmlElement bad = ParseXml("<range function=\"nonsense\" offset=\"600\">300,6</range>");
    // The unknown function, the offset over 511 and the from value over 255 are all refused,
    // leaving earlier values. Two log lines result.
    range->ReadXml(&bad);
    EXPECT_EQ(cfRed, range->GetFunction());
    EXPECT_EQ(9u, range->GetOffset());
    EXPECT_EQ(5, range->GetFrom());
    EXPECT_EQ(2u, log.Texts().size());
}

TEST_F(PersRangeTest, WriteXmlUsesTheRangeElementAndClearsModified)
{
    range->SetFunction(cfColdWhite);
    TiXmlElement part("part");
    range->WriteXml(&part);
    EXPECT_FALSE(range->IsModified());
    // cfColdWhite is written under the name "White".
    EXPECT_EQ("<range function=\"White\" offset=\"2\">0,255</range>\n", PrintXml(*part.FirstChildElement()));
    // Each index counts within the range's own parent, so the wheel range and the slot range both
    // report 0.
    EXPECT_EQ(0, range->GetIndex());
    EXPECT_EQ(0, slotRange->GetIndex());
}
