/*
 * Tests for the proxy mirrors of a personality wheel: the wheel itself, its slots, the slot
 * colours, the ranges and the model's change-log entries. Each fixture test builds a tree of one
 * manufacturer, one model and one wheel on a CPersProxyBench, then delivers engine answers and
 * notices as macros. It then checks three things: what the proxies ask back through SentNow, which
 * notices they raise through CCodeRecorder, and which edit lists they send along with the inverted
 * undo of those lists. ForgetRequests clears the record, so the next SentNow shows only what later
 * deliveries caused.
 */
#include "proxy/personality/PrxPersWheel.h"

#include "engine/personality/ChannelFunction.h"
#include "engine/personality/DmxFunction.h"
#include "engine/personality/PersValues.h"
#include "proxy/personality/ClipboardPersRange.h"
#include "proxy/personality/PrxPersChange.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersSlotColour.h"
#include "support/PersProxyTestSupport.h"
#include "util/Colour16.h"
#include "util/Date.h"

#include <gtest/gtest.h>

namespace
{
using Bench = CPersProxyBench;

// Inverts a copy, so the sent list stays as it was and can still be checked after its undo is
// built.
CMacroList Undo(const CMacroList& list)
{
    CMacroList undo(list);
    undo.Invert();
    return undo;
}

// Flattens a list to plain command numbers so a whole sequence compares in one EXPECT_EQ against a
// literal vector; an empty list gives an empty vector.
std::vector<int> CommandsOf(const CMacroList& list)
{
    std::vector<int> commands;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        commands.push_back(static_cast<int>(list.GetMacro(i).GetCommand()));
    }
    return commands;
}

// One model ([0, 0]) with one wheel of the given class ([0, 0, 0]).
class PrxPersPartsTest : public ::testing::Test
{
protected:
    // Builds manufacturer 0, model 0 and wheel 0 of the given class, and caches both pointers.
    // With slots above zero it also delivers the slot count and calls bench.Done(); with zero it
    // skips both, so no slots are announced.
    void MakeWheel(uint32_t unitClass, uint32_t slots = 0)
    {
        bench.AddManufacturers({"Acme"});
        bench.AddModels(0, {"Spot"});
        model = bench.Manager().GetManufacturer(0)->GetModel(0);
        bench.AddWheels(TCmdClass::PersModel, {0, 0}, {unitClass});
        wheel = model->GetWheelByIndex(0);
        if (slots > 0)
        {
            Wheel(TCmdCommand::ccGetCountSlot, CValue(slots));
            bench.Done();
        }
    }
    // Delivers a macro as if the engine had sent it to wheel [0, 0, 0]; an unused second value
    // stays an empty CValue.
    void Wheel(TCmdCommand command, const CValue& value = CValue(), const CValue& second = CValue())
    {
        bench.Deliver(Bench::At(TCmdClass::PersModelWheel, command, {0, 0, 0}, value, second));
    }
    // Same as Wheel, but addressed to the slot at [0, 0, 0, slot].
    void Slot(int slot, TCmdCommand command, const CValue& value = CValue(), const CValue& second = CValue())
    {
        bench.Deliver(Bench::At(TCmdClass::PersModelSlot, command, {0, 0, 0, slot}, value, second));
    }
    // A range of the wheel (slot -1) or of a slot with these settings.
    void Range(int slot, int range, uint32_t offset, uint32_t function, uint32_t from = 0, uint32_t to = 255)
    {
        // Only the address matters here; the Unknown command is overwritten before anything is
        // delivered.
        const CMacro at =
            slot < 0 ? Bench::At(TCmdClass::PersModelRange, TCmdCommand::Unknown, {0, 0, 0, range})
                     : Bench::At(TCmdClass::PersModelSlotRange, TCmdCommand::Unknown, {0, 0, 0, slot, range});
        // One copy carries the address for both answers: command 459 with offset and function,
        // then ccGetMinMax with from and to, which default to 0..255.
        CMacro answer(at);
        answer.SetCommand(static_cast<TCmdCommand>(459));
        answer.SetValue(CValue(offset));
        answer.SetSecondValue(CValue(function));
        bench.Deliver(answer);
        answer.SetCommand(TCmdCommand::ccGetMinMax);
        answer.SetValue(CValue(from));
        answer.SetSecondValue(CValue(to));
        bench.Deliver(answer);
    }

    // Shared by every fixture test; each one calls MakeWheel first, so model and wheel are set
    // before use.
    Bench bench;
    CPrxPersModel* model = nullptr;
    CPrxPersWheel* wheel = nullptr;
};
} // namespace

TEST_F(PrxPersPartsTest, AWheelAsksForEverythingItsDigestHolds)
{
    MakeWheel(ucDimmer);
    // A fresh wheel reports time -1 until an answer arrives.
    EXPECT_EQ(-1.0f, wheel->GetTime());
    // An unknown notice makes the wheel ask four things in this order, and the time request
    // carries the wheel's current -1.
    bench.Deliver(Bench::NoticeAt(TCmdClass::PersModelWheel, NOTIFY_UNKNOWN, {0, 0, 0}));
    const std::vector<CMacro> asked = Bench::Macros(bench.SentNow());
    ASSERT_EQ(4u, asked.size());
    EXPECT_EQ(TCmdCommand::ccGetPart, asked[0].GetCommand());
    EXPECT_EQ(TCmdCommand::ccGetCountRange, asked[1].GetCommand());
    EXPECT_EQ(TCmdCommand::GetLabel, asked[2].GetCommand());
    EXPECT_EQ(TCmdCommand::ccGetTime, asked[3].GetCommand());
    EXPECT_EQ(-1.0f, asked[3].GetValue().GetFloat());
    bench.ForgetRequests();
    // Modified, release and an unrecognised code such as 4711 each cause no request.
    for (uint32_t code : std::vector<uint32_t>{NOTIFY_MODIFIED, NOTIFY_RELEASE, 4711u})
    {
        bench.Deliver(Bench::NoticeAt(TCmdClass::PersModelWheel, code, {0, 0, 0}));
        EXPECT_TRUE(bench.SentNow().empty()) << code;
    }
    // A slot-list notice brings exactly one request, command 90.
    bench.Deliver(Bench::NoticeAt(TCmdClass::PersModelWheel, NOTIFY_LIST_SLOT, {0, 0, 0}));
    EXPECT_EQ((std::vector<int>{90}), Bench::Commands(bench.SentNow()));
}

TEST_F(PrxPersPartsTest, ThePartAnswerBringsTheSlotsOfAnyKindOfWheel)
{
    MakeWheel(ucGobo);
    CCodeRecorder recorder;
    recorder.Observe(wheel);
    // The part answer carries the class and a slot count of 3. The wheel grows to three slots,
    // raises one list notice, and asks each new slot for its digest at index3 0, 1 and 2.
    Wheel(TCmdCommand::ccGetPart, CValue(static_cast<uint32_t>(ucGobo)), CValue(3u));
    ASSERT_EQ(3u, wheel->GetCountSlot());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST_SLOT}), recorder.Take());
    std::vector<CMacro> asked = Bench::Macros(bench.SentNow());
    ASSERT_EQ(3u, asked.size());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(TCmdClass::PersModelSlot, asked[i].GetClassId());
        EXPECT_EQ(TCmdCommand::ccDigest, asked[i].GetCommand());
        EXPECT_EQ(i, asked[i].GetIndex3());
    }
    bench.ForgetRequests();
    // The same count: digests, no notice.
    Wheel(TCmdCommand::ccGetCountSlot, CValue(3u));
    EXPECT_EQ(3u, Bench::Macros(bench.SentNow()).size());
    EXPECT_TRUE(recorder.Take().empty());
    bench.ForgetRequests();
    // The wheel now mirrors a dimmer (one before it went): its slots go.
    Wheel(TCmdCommand::ccGetPart, CValue(static_cast<uint32_t>(ucDimmer)), CValue(0u));
    EXPECT_EQ(0u, wheel->GetCountSlot());
    // The notices come in this order: 203, then the slot-list notice.
    EXPECT_EQ((std::vector<int>{203, NOTIFY_LIST_SLOT}), recorder.Take());
}

TEST_F(PrxPersPartsTest, WheelQueries)
{
    // One slot; before any range is known the span is 1.
    MakeWheel(ucDimmer, 1);
    EXPECT_EQ(1u, wheel->GetChannelSpan());
    // Wheel ranges sit at offsets 0 and 1, and slot 0's single range sits at offset 4.
    Wheel(TCmdCommand::ccGetCountRange, CValue(2u));
    Range(-1, 0, 0, cfControl);
    Range(-1, 1, 1, cfControlLsb);
    bench.Deliver(
        Bench::At(TCmdClass::PersModelSlot, TCmdCommand::ccGetCountRange, {0, 0, 0, 0}, CValue(1u)));
    Range(0, 0, 4, cfNone15);
    bench.Done();
    EXPECT_EQ("Dimmer", wheel->GetChannelLabel(0));
    EXPECT_EQ("Dimmer Lsb", wheel->GetChannelLabel(1));
    // Offset 7 has no range and reads the same label as offset 0.
    EXPECT_EQ("Dimmer", wheel->GetChannelLabel(7));
    // The span counts slot ranges too: highest offset 4 + 1 = 5.
    EXPECT_EQ(5u, wheel->GetChannelSpan());
    // Offset 4 belongs to the slot's range; offset 2 belongs to no range.
    EXPECT_TRUE(wheel->UsesOffset(4));
    EXPECT_FALSE(wheel->UsesOffset(2));
    // Function 15 turns the wheel's own ranges, not a slot's.
    EXPECT_FALSE(wheel->HasRotation());
    // A second answer to the same range index replaces its function, so range 1 now holds function
    // 15 and only range 0 is still cfControl.
    Range(-1, 1, 1, cfNone15);
    EXPECT_TRUE(wheel->HasRotation());
    EXPECT_EQ(1u, wheel->CountRanges(cfControl));
    // The model's maximum footprint here is 5, the same as the wheel's span.
    EXPECT_EQ(2u, model->GetMaxFootprint() - 3u);
}

// One root at a time: a bench of its own.
TEST(PrxPersParts, AParkedWheelNamesItsChannelByItsValue)
{
    Bench parked;
    parked.AddManufacturers({"Acme"});
    parked.AddModels(0, {"P"});
    // A parked wheel with one range whose minimum is 128.
    parked.AddWheels(TCmdClass::PersModel, {0, 0}, {ucParked});
    parked.Deliver(Bench::At(TCmdClass::PersModelWheel, TCmdCommand::ccGetCountRange, {0, 0, 0}, CValue(1u)));
    parked.Deliver(Bench::At(TCmdClass::PersModelRange, TCmdCommand::ccGetMinMax, {0, 0, 0, 0}, CValue(128u),
                             CValue(255u)));
    const CPrxPersWheel* park = parked.Manager().GetManufacturer(0)->GetModel(0)->GetWheelByIndex(0);
    // The label joins the model's label with the range's minimum.
    EXPECT_EQ("P @ 128", park->GetChannelLabel(0));
    // A channel past the range gives an empty label.
    EXPECT_EQ("", park->GetChannelLabel(1));
}

TEST_F(PrxPersPartsTest, WheelEditsKeepTheOtherSlotsAndRangesInPlace)
{
    MakeWheel(ucColourFix, 4);
    // Both values match what the wheel already holds, so nothing is sent.
    wheel->SetTime(-1.0f);
    wheel->SetLabel("");
    EXPECT_TRUE(bench.SentNow().empty());
    // One list carries both removals, in the order given: 3, then 1.
    wheel->RemoveSlots({wheel->GetSlot(3), wheel->GetSlot(1)});
    std::vector<CMacroList> sent = bench.SentNow();
    ASSERT_EQ(2u, sent[0].GetCount());
    EXPECT_EQ(3u, sent[0].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(1u, sent[0].GetMacro(1).GetValue().GetUnsigned());
    CMacroList undo = Undo(sent[0]);
    // The inverted list runs in ascending order, slot 1 before slot 3, so each slot comes back at
    // its old index without shifting the other.
    EXPECT_EQ((std::vector<int>{77, 77}), CommandsOf(undo));
    EXPECT_EQ(1, undo.GetMacro(0).GetIndex3());
    EXPECT_EQ(3, undo.GetMacro(1).GetIndex3());
    EXPECT_FALSE(undo.GetMacro(0).GetValue().GetBool());

    // Ranges come back at the end, with their settings, and move home.
    Wheel(TCmdCommand::ccGetCountRange, CValue(3u));
    // Three wheel ranges at offsets 5, 6 and 7 with distinct limits, so the restore can be traced.
    Range(-1, 0, 5, cfScroll, 128, 255);
    Range(-1, 1, 6, cfRandom, 10, 20);
    Range(-1, 2, 7, cfControl);
    bench.Done();
    wheel->RemoveRanges({wheel->GetRange(0)});
    sent = bench.SentNow();
    EXPECT_EQ((std::vector<int>{82}), CommandsOf(sent[0]));
    undo = Undo(sent[0]);
    // The restore is five macros. The first (81) carries the removed range's function. The second
    // (245) is addressed to index 2, the end of the two remaining ranges. The third (239) carries
    // the old minimum of 128, and the last (46) holds -2 and 2.
    EXPECT_EQ((std::vector<int>{81, 245, 239, 241, 46}), CommandsOf(undo));
    EXPECT_EQ(static_cast<uint32_t>(cfScroll), undo.GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(TCmdClass::PersModelRange, undo.GetMacro(1).GetClassId());
    EXPECT_EQ(2, undo.GetMacro(1).GetIndex3());
    EXPECT_EQ(128u, undo.GetMacro(2).GetValue().GetUnsigned());
    EXPECT_EQ(-2.0f, undo.GetMacro(4).GetValue().GetFloat());
    EXPECT_EQ(2.0f, undo.GetMacro(4).GetSecondValue().GetFloat());

    wheel->FlipRanges({wheel->GetRange(1)});
    sent = bench.SentNow();
    EXPECT_EQ(TCmdCommand::ccFlip, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(1, sent[0].GetMacro(0).GetIndex3());
    // A flip undoes itself, so the inverted macro equals the sent one.
    EXPECT_EQ(sent[0].GetMacro(0), Undo(sent[0]).GetMacro(0));

    wheel->AddRanges({cfOn, cfOff});
    sent = bench.SentNow();
    EXPECT_EQ((std::vector<int>{81, 81}), CommandsOf(sent[0]));
    EXPECT_EQ(3u, Undo(sent[0]).GetMacro(1).GetValue().GetUnsigned());
    // Setting every offset at once sends command 373 in a list that cannot be undone.
    wheel->SetRangeOffsets(600);
    sent = bench.SentNow();
    EXPECT_EQ(373, static_cast<int>(sent[0].GetMacro(0).GetCommand()));
    EXPECT_FALSE(sent[0].IsUndoable());

    CClipboardPersRange range;
    range.Set(*wheel->GetRange(1));
    wheel->PasteRange(range);
    sent = bench.SentNow();
    // Pasting sends the restore sequence without its closing 46, addressed at index 3.
    EXPECT_EQ((std::vector<int>{81, 245, 239, 241}), CommandsOf(sent[0]));
    EXPECT_EQ(3, sent[0].GetMacro(1).GetIndex3());
}

TEST_F(PrxPersPartsTest, SlotsAskForEverythingAndStandForTheirValue)
{
    MakeWheel(ucPrism, 1);
    CPrxPersSlot* slot = wheel->GetSlot(0);
    // A slot takes its unit class from its wheel.
    EXPECT_EQ(static_cast<uint32_t>(ucPrism), slot->GetUnitClass());
    // A notice makes the slot ask five things; the last asks for the facet and carries 1.
    Slot(0, TCmdCommand::Notify, CValue(0u));
    const std::vector<CMacro> asked = Bench::Macros(bench.SentNow());
    ASSERT_EQ(5u, asked.size());
    EXPECT_EQ(TCmdCommand::ccGetFacet, asked[4].GetCommand());
    EXPECT_EQ(1u, asked[4].GetValue().GetUnsigned());
    bench.ForgetRequests();
    // The class as it was: nothing more is asked.
    Slot(0, TCmdCommand::ccGetPart, CValue(static_cast<uint32_t>(ucPrism)));
    EXPECT_TRUE(bench.SentNow().empty());
    // For a prism slot the value is the facet itself, as an unsigned number.
    Slot(0, TCmdCommand::ccGetFacet, CValue(3u));
    EXPECT_EQ(vtUnsigned, slot->GetValue().GetType());
    EXPECT_EQ(3u, slot->GetValue().GetUnsigned());

    // A colour slot holds its first colours, as many as a value has places.
    Slot(0, TCmdCommand::ccGetPart, CValue(static_cast<uint32_t>(ucColourFix)));
    // Switching the slot to colour fix brings one request, command 1.
    EXPECT_EQ((std::vector<int>{1}), Bench::Commands(bench.SentNow()));
    bench.ForgetRequests();
    Slot(0, TCmdCommand::GetCount, CValue(5u));
    // Colour c has red c * 10 + 10: 10, 20, 30, 40, 50.
    for (int c = 0; c < 5; ++c)
    {
        CValue colour(vtColour);
        colour.AddColour(CColour16(CRgba(static_cast<uint8_t>(c * 10 + 10), 0, 0, 255)));
        bench.Deliver(Bench::At(TCmdClass::PersModelSlotColour, TCmdCommand::GetValue, {0, 0, 0, 0, c},
                                colour, CValue("c" + std::to_string(c))));
    }
    bench.Done();
    const CValue value = slot->GetValue();
    EXPECT_EQ(vtColour, value.GetType());
    // Only kColourSlots colours are kept, so the last kept place, kColourSlots - 1, has red
    // (kColourSlots - 1) * 10 + 10 = kColourSlots * 10.
    EXPECT_EQ(CValue::kColourSlots, value.GetColourCount());
    EXPECT_EQ(CRgba(static_cast<uint8_t>(CValue::kColourSlots * 10), 0, 0, 255),
              CRgba(value.GetColourAt(CValue::kColourSlots - 1)));
    // An index past the five colours reads as opaque black.
    EXPECT_EQ(CRgba(0, 0, 0, 255), slot->GetColour(9));

    // A gobo slot keeps the text the engine sent, found or not.
    Slot(0, TCmdCommand::ccGetPart, CValue(static_cast<uint32_t>(ucGobo)));
    bench.Done();
    // After the class changes, the value stays colour-typed until a gobo answer arrives.
    EXPECT_EQ(vtColour, slot->GetValue().GetType());
    Slot(0, TCmdCommand::ccGetGobo, CValue("NOWHERE_STAR"));
    EXPECT_EQ("NOWHERE_STAR", slot->GetGoboId());
    // No gobo matches the text, yet the text is kept both as the id and as the value.
    EXPECT_EQ(nullptr, slot->GetGobo());
    EXPECT_EQ("NOWHERE_STAR", slot->GetValue().GetString());
    CDigestBuilder builder;
    // The digest hashes the facet (the 3 delivered above), then the class, the gobo text and the
    // five colour digests in order.
    builder.AddUnsigned(3);
    builder.AddInt(ucGobo);
    builder.AddString("NOWHERE_STAR");
    for (uint32_t c = 0; c < 5; ++c)
    {
        builder.AddDigest(slot->GetColourItem(c)->GetDigest());
    }
    EXPECT_EQ(builder.GetDigest(), slot->GetDigest());
}

TEST_F(PrxPersPartsTest, SlotListsAndEdits)
{
    MakeWheel(ucColourFix, 1);
    CPrxPersSlot* slot = wheel->GetSlot(0);
    CCodeRecorder recorder;
    recorder.Observe(slot);
    Slot(0, TCmdCommand::GetCount, CValue(2u));
    // After Done, a repeated count of 2 asks both colours again but raises no notice.
    bench.Done();
    Slot(0, TCmdCommand::GetCount, CValue(2u));
    EXPECT_EQ(2u, Bench::Macros(bench.SentNow()).size());
    bench.ForgetRequests();
    Slot(0, TCmdCommand::GetCount, CValue(0u));
    // One list notice for 2 and one for 0; the repeated 2 raises none.
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST, NOTIFY_LIST}), recorder.Take());

    // A slot with facets 1 and no gobo restores nothing of them.
    CMacroList restore;
    slot->AppendRestore(restore);
    EXPECT_EQ(0u, Undo(restore).GetCount());

    Slot(0, TCmdCommand::GetCount, CValue(2u));
    CValue blue(vtColour);
    blue.AddColour(CColour16(CRgba(0, 0, 255, 255)));
    bench.Deliver(Bench::At(TCmdClass::PersModelSlotColour, TCmdCommand::GetValue, {0, 0, 0, 0, 0}, blue,
                            CValue("Blue")));
    bench.Done();
    // A colour goes back where it was.
    slot->RemoveColour(0);
    std::vector<CMacroList> sent = bench.SentNow();
    EXPECT_EQ(TCmdCommand::ccRemoveColour, sent[0].GetMacro(0).GetCommand());
    CMacroList undo = Undo(sent[0]);
    EXPECT_EQ(TCmdCommand::ccAddColour, undo.GetMacro(0).GetCommand());
    EXPECT_EQ(0, undo.GetMacro(0).GetIndex4());
    EXPECT_EQ("Blue", undo.GetMacro(0).GetSecondValue().GetString());
    // An index with no colour, a null gobo and facet 1 each match the present state, so nothing is
    // sent.
    slot->RemoveColour(7);
    slot->SetGobo(nullptr);
    slot->SetFacet(1);
    EXPECT_TRUE(bench.SentNow().empty());

    // Pasted ranges take the channel of the slot's first range.
    slot->AddRange(MakeRangeValue(CDmxFunction(cfOn)));
    bench.Done();
    bench.Deliver(
        Bench::At(TCmdClass::PersModelSlot, TCmdCommand::ccGetCountRange, {0, 0, 0, 0}, CValue(1u)));
    // The slot's first range is at offset 6, with limits 0..31.
    Range(0, 0, 6, cfOn, 0, 31);
    bench.Done();
    CClipboardPersRange payload;
    payload.Set(*slot->GetRange(0));
    CDmxFunction other;
    other.Set(cfShake, 9, 40, 50);
    slot->PasteRanges({payload, payload});
    sent = bench.SentNow();
    // Command 80 comes first, then one 81 per pasted range; each pasted range takes offset 6 from
    // the slot's first range.
    EXPECT_EQ((std::vector<int>{80, 81, 81}), CommandsOf(sent[0]));
    EXPECT_EQ(6u, GetRangeOf(sent[0].GetMacro(1).GetValue()).GetOffset());
    undo = Undo(sent[0]);
    // The undo has two macros, and its second carries the original range up to 31.
    EXPECT_EQ((std::vector<int>{80, 81}), CommandsOf(undo));
    EXPECT_EQ(31u, GetRangeOf(undo.GetMacro(1).GetValue()).GetTo());
}

TEST_F(PrxPersPartsTest, SlotColoursAnnounceColourBeforeLabel)
{
    MakeWheel(ucColourFix, 1);
    Slot(0, TCmdCommand::GetCount, CValue(1u));
    bench.Done();
    CPrxPersSlotColour* colour = wheel->GetSlot(0)->GetColourItem(0);
    // A colour item reads opaque black until its value arrives.
    EXPECT_EQ(CRgba(0, 0, 0, 255), colour->GetColour());
    CCodeRecorder recorder;
    recorder.Observe(colour);
    CValue red(vtColour);
    red.AddColour(CColour16(CRgba(255, 0, 0, 255)));
    bench.Deliver(Bench::At(TCmdClass::PersModelSlotColour, TCmdCommand::GetValue, {0, 0, 0, 0, 0}, red,
                            CValue("Red")));
    // The colour notice, 517, comes before the label notice.
    EXPECT_EQ((std::vector<int>{517, NOTIFY_LABEL}), recorder.Take());
    // An unknown notice asks for the value with one request, command 111.
    bench.Deliver(Bench::NoticeAt(TCmdClass::PersModelSlotColour, NOTIFY_UNKNOWN, {0, 0, 0, 0, 0}));
    EXPECT_EQ((std::vector<int>{111}), Bench::Commands(bench.SentNow()));
    bench.ForgetRequests();
    // Equal colour and label send nothing; only a new label sends Set, whose undo carries the old
    // label "Red".
    colour->Set(CRgba(255, 0, 0, 255), "Red");
    EXPECT_TRUE(bench.SentNow().empty());
    colour->Set(CRgba(255, 0, 0, 255), "Scarlet");
    const std::vector<CMacroList> sent = bench.SentNow();
    EXPECT_EQ(TCmdCommand::Set, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ("Red", Undo(sent[0]).GetMacro(0).GetSecondValue().GetString());
}

TEST_F(PrxPersPartsTest, RangesAskWithTheValuesTheyHold)
{
    MakeWheel(ucDimmer, 1);
    Wheel(TCmdCommand::ccGetCountRange, CValue(1u));
    bench.Deliver(
        Bench::At(TCmdClass::PersModelSlot, TCmdCommand::ccGetCountRange, {0, 0, 0, 0}, CValue(1u)));
    // Only counts are given, so the ranges hold what they have after Done: cfControl for the wheel
    // range, cfOn for the slot range and a maximum of 255.
    bench.Done();
    CPrxPersRange* range = wheel->GetRange(0);
    EXPECT_EQ(cfControl, range->GetFunction());
    EXPECT_EQ(cfOn, wheel->GetSlot(0)->GetRange(0)->GetFunction());
    EXPECT_EQ(255u, range->GetMaximum());
    // A digest that does not match makes the range ask again, and each request carries the
    // function and limits the range now holds.
    bench.Deliver(
        Bench::At(TCmdClass::PersModelRange, TCmdCommand::ccDigest, {0, 0, 0, 0}, CValue(CDigest())));
    const std::vector<CMacro> asked = Bench::Macros(bench.SentNow());
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(459, static_cast<int>(asked[0].GetCommand()));
    EXPECT_EQ(static_cast<uint32_t>(cfControl), asked[0].GetSecondValue().GetUnsigned());
    EXPECT_EQ(TCmdCommand::ccGetMinMax, asked[1].GetCommand());
    EXPECT_EQ(255u, asked[1].GetSecondValue().GetUnsigned());
    bench.ForgetRequests();

    // The span is read before the offset changes, so the check below shows it follows the new
    // offset.
    wheel->GetChannelSpan();
    CCodeRecorder recorder;
    recorder.Observe(range);
    Range(-1, 0, 2, cfControl);
    EXPECT_EQ((std::vector<int>{NOTIFY_OFFSET}), recorder.Take());
    // Offset 2 gives a span of 2 + 1 = 3.
    EXPECT_EQ(3u, wheel->GetChannelSpan());

    range->SetMinMax(0, 200);
    std::vector<CMacroList> sent = bench.SentNow();
    ASSERT_EQ(1u, sent[0].GetCount());
    EXPECT_EQ(TCmdCommand::ccSetMinMax, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(0u, sent[0].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(200u, sent[0].GetMacro(0).GetSecondValue().GetUnsigned());
    // The undo restores the earlier maximum of 255.
    EXPECT_EQ(255u, Undo(sent[0]).GetMacro(0).GetSecondValue().GetUnsigned());
    // No answer has come, so the proxy still holds 0..255 and offset 2; setting those again sends
    // nothing.
    range->SetMinMax(0, 255);
    range->SetOffset(2);
    EXPECT_TRUE(bench.SentNow().empty());
    range->Flip();
    sent = bench.SentNow();
    EXPECT_EQ(sent[0].GetMacro(0), Undo(sent[0]).GetMacro(0));
    CMacroList restore;
    range->AppendRestore(restore);
    // Inverted, the restore is the three setting commands 245, 239 and 241.
    EXPECT_EQ((std::vector<int>{245, 239, 241}), CommandsOf(Undo(restore)));
}

TEST_F(PrxPersPartsTest, ChangeLogEntries)
{
    MakeWheel(ucDimmer);
    bench.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::ccGetCountChange, {0, 0}, CValue(1u)));
    bench.Done();
    CPrxPersChange* change = model->GetChange(0);
    // Before any answer the change entry reports date -2.
    EXPECT_EQ(-2, change->GetDate());
    // The digest of an unanswered entry: two empty strings, a fixed date and an empty time.
    // Delivering that same digest asks nothing.
    CDigestBuilder empty;
    empty.AddString("");
    empty.AddString("");
    empty.AddDate(CDate(2007, 1, 1));
    empty.AddTime(CTimeValue());
    EXPECT_EQ(empty.GetDigest(), change->GetDigest());
    bench.Deliver(
        Bench::At(TCmdClass::PersChange, TCmdCommand::ccDigest, {0, 0, 0}, CValue(empty.GetDigest())));
    EXPECT_TRUE(bench.SentNow().empty());

    struct SCase
    {
        uint32_t code;
        std::vector<int> commands;
    };
    // Each notice code maps to the requests it causes; modified and release cause none.
    const std::vector<SCase> cases = {{NOTIFY_UNKNOWN, {141, 142, 458}},
                                      {105, {184}},
                                      {NOTIFY_NOTES, {142}},
                                      {NOTIFY_TIME, {338}},
                                      {NOTIFY_USER, {141}},
                                      {NOTIFY_MODIFIED, {}},
                                      {NOTIFY_RELEASE, {}}};
    for (const SCase& row : cases)
    {
        bench.Deliver(Bench::NoticeAt(TCmdClass::PersChange, row.code, {0, 0, 0}));
        EXPECT_EQ(row.commands, Bench::Commands(bench.SentNow())) << row.code;
        bench.ForgetRequests();
    }
    CCodeRecorder recorder;
    recorder.Observe(change);
    // Answer 142 sets the notes and raises the label notice.
    bench.Deliver(
        Bench::At(TCmdClass::PersChange, static_cast<TCmdCommand>(142), {0, 0, 0}, CValue("fixed")));
    EXPECT_EQ((std::vector<int>{NOTIFY_LABEL}), recorder.Take());
    CTimeValue noon;
    // 12 × 3600 × 1,000,000 = 43,200,000,000, which is noon counted in microseconds.
    noon.SetFromTimeOfDay(12LL * 3600 * 1000000);
    bench.Deliver(Bench::At(TCmdClass::PersChange, static_cast<TCmdCommand>(458), {0, 0, 0},
                            CValue(CDate(2007, 1, 1)), CValue(noon)));
    // Only the last notice is checked, and it must be the time notice.
    EXPECT_EQ((std::vector<int>{NOTIFY_LABEL, NOTIFY_TIME}).back(), recorder.Take().back());
    // The stored date is the day number of the date delivered.
    EXPECT_EQ(CDate(2007, 1, 1).GetDayNumber(), change->GetDate());
    EXPECT_EQ("fixed", change->GetNotes());
}
