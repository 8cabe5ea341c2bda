/*
 * Tests the proxy's fixture mirror. They check how fixture notices turn into requests, how engine
 * answers and attribute reports update the mirror and notify observers, how the digest is built,
 * and how setters send undoable macro lists. Each test first builds a patch through the fixture
 * manager's count answer, then delivers macros and notices through the bench. It reads back what
 * was sent with SentNow and what was raised with a CCodeRecorder. Fixture pointers come from the
 * manager, so Patch must run before Fixture is used.
 */
#include "proxy/patch/PrxFixture.h"

#include "engine/core/Digest.h"
#include "engine/core/NotifyCode.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/patch/PrxSelectionFixtureItem.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// The constructor takes the manager from bench.root, so bench must be initialised first; members
// initialise in declaration order, and bench is declared before patch.
class PrxFixture : public ::testing::Test
{
protected:
    PrxFixture() : patch(bench.root.GetFixtureManager()) {}

    // The patch holds count fixtures, none of them asked for anything yet.
    void Patch(uint32_t count)
    {
        // The count answer makes the manager create the fixtures. Sent takes up whatever that
        // answer caused to be sent, and ForgetRequests clears the bench's record, so each test
        // starts with an empty record.
        bench.Deliver(Bench::Macro(TCmdClass::FixtureManager, TCmdCommand::GetCount, CValue(count)));
        bench.Sent();
        bench.ForgetRequests();
    }
    CPrxFixture* Fixture(uint32_t index) { return patch->GetFixture(index); }
    // Delivers an engine answer for the fixture at index fixture, 0 by default.
    void Answer(TCmdCommand command, const CValue& value, int fixture = 0)
    {
        bench.Deliver(Bench::Macro(TCmdClass::Fixture, command, value, fixture));
    }
    // The unit type travels in the third index, with -1 in the second. The first value is the
    // attribute's own value and the second is the output; an empty CValue as output means no
    // output is reported.
    CMacro Attribute(uint32_t type, const CValue& value, const CValue& output, int fixture = 0)
    {
        CMacro macro = Bench::Macro(TCmdClass::Fixture, TCmdCommand::GetAttribute, value, fixture, -1,
                                    static_cast<int>(type));
        macro.SetSecondValue(output);
        return macro;
    }
    // Flattens every list sent since the last call into one vector of macros, then clears the
    // record so the next call sees only newer traffic.
    std::vector<CMacro> SentNow()
    {
        std::vector<CMacro> sent = Bench::Macros(bench.Sent());
        bench.ForgetRequests();
        return sent;
    }

    Bench bench;
    CPrxFixtureManager* patch;
};

// Reduces macros to their command numbers, in order, so a batch compares against a plain list of
// ints.
std::vector<int> Commands(const std::vector<CMacro>& macros)
{
    std::vector<int> commands;
    for (const CMacro& macro : macros)
    {
        commands.push_back(static_cast<int>(macro.GetCommand()));
    }
    return commands;
}
} // namespace

// These are the values the next tests compare answers against; for example, an address answer of
// 0:1 equals the default and raises nothing.
TEST_F(PrxFixture, StartsWithTheDefaultsOfAnUnansweredFixture)
{
    Patch(1);
    CPrxFixture* fixture = Fixture(0);
    EXPECT_EQ(0, fixture->GetAddress().GetUniverse());
    EXPECT_EQ(1, fixture->GetAddress().GetChannel());
    EXPECT_TRUE(fixture->HasVirtualDimmer());
    EXPECT_FLOAT_EQ(15.0f, fixture->GetLens());
    EXPECT_FALSE(fixture->GetInvertPan() || fixture->GetInvertTilt() || fixture->GetSwapPanTilt());
    EXPECT_EQ(0u, fixture->GetCountSub());
    EXPECT_EQ(nullptr, fixture->GetParent());
    EXPECT_EQ(fixture, fixture->GetFixture());
    EXPECT_EQ(0, fixture->GetIndex());
    EXPECT_EQ(std::string(), fixture->GetOptionsText());
}

// Each notice asks for exactly what it names, in one batch at the frame's end.
TEST_F(PrxFixture, NoticesAskForWhatTheyName)
{
    // Two fixtures, so the notices can address index 1 and every request must carry 1 rather than
    // 0.
    Patch(2);
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // Each row pairs a notice code with the commands it must request, in order. Code 0 asks for
    // the full eight, and the last five codes ask for nothing.
    const SRow rows[] = {
        {0, {346, 13, 40, 256, 258, 260, 261, 157}},
        {24, {256, 258, 260}},
        {20, {40}},
        {32, {346}},
        {21, {346}},
        {206, {261}},
        {289, {13}},
        {503, {48}},
        {4, {}},
        {6, {}},
        {3, {}},
        {41, {}},
        {560, {}},
    };
    for (const SRow& row : rows)
    {
        // SentNow after each notice clears the record, so each row sees only its own requests.
        bench.Deliver(Bench::Notice(TCmdClass::Fixture, row.code, 1));
        const std::vector<CMacro> sent = SentNow();
        EXPECT_EQ(row.requests, Commands(sent)) << "code " << row.code;
        for (const CMacro& macro : sent)
        {
            EXPECT_EQ(TCmdClass::Fixture, macro.GetClassId());
            EXPECT_EQ(1, macro.GetIndex0());
            // A request carries no value; the value comes back in the engine's answer.
            EXPECT_EQ(vtUnknown, macro.GetValue().GetType());
        }
        // For code 503 the single request also carries 3 in its third index.
        if (row.code == 503)
        {
            EXPECT_EQ(3, sent[0].GetIndex2());
        }
    }
    // The same notice many times in one frame asks once.
    for (int i = 0; i < 10; ++i)
    {
        // Ten notices of 500 for fixture 0 come down to one request, which carries 0 in its third
        // index, where 503 carried 3.
        bench.Deliver(Bench::Notice(TCmdClass::Fixture, 500, 0));
    }
    const std::vector<CMacro> sent = SentNow();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0, sent[0].GetIndex2());
}

TEST_F(PrxFixture, AttributeReportsStoreValueAndOutputAndNotifyEachTime)
{
    Patch(1);
    CPrxFixture* fixture = Fixture(0);
    // The recorder collects the notify codes the fixture raises. UnobserveAll at the end detaches
    // it before the bench goes away.
    CCodeRecorder recorder;
    recorder.Observe(fixture);
    EXPECT_EQ(vtUnknown, fixture->GetValue(utDimmer).GetType()) << "never reported, though the output is 0";
    // -1 from FindAttribute means there is no stored entry of that type.
    EXPECT_EQ(-1, fixture->FindAttribute(utDimmer));

    // Two equal reports both raise 503: unlike the answers tested further down, attribute reports
    // notify without comparing, yet they keep a single entry per type.
    bench.Deliver(Attribute(utDimmer, CValue(0.5f), CValue(0.25f)));
    bench.Deliver(Attribute(utDimmer, CValue(0.5f), CValue(0.25f)));
    EXPECT_EQ((std::vector<int>{503, 503}), recorder.Take());
    EXPECT_EQ(1u, fixture->GetCountAttribute());
    EXPECT_FLOAT_EQ(0.5f, fixture->GetAttribute(utDimmer).GetFloat());
    EXPECT_FLOAT_EQ(0.25f, fixture->GetValue(utDimmer).GetFloat()) << "the view shows the output";

    // A report without a second value keeps the output.
    bench.Deliver(Attribute(utDimmer, CValue(0.75f), CValue()));
    // The attribute takes 0.75 while the dimmer output stays at 0.25 from the earlier report.
    EXPECT_FLOAT_EQ(0.75f, fixture->GetAttribute(utDimmer).GetFloat());
    EXPECT_FLOAT_EQ(0.25f, fixture->GetOutputDimmer());

    // Every other type shows its mirrored value.
    bench.Deliver(Attribute(utFocus, CValue(0.3f), CValue(0.9f)));
    EXPECT_FLOAT_EQ(0.3f, fixture->GetValue(utFocus).GetFloat());
    // Indices follow arrival order: dimmer came first, so it is 0, and focus is 1.
    EXPECT_EQ(0, fixture->FindAttribute(utDimmer));
    EXPECT_EQ(1, fixture->FindAttribute(utFocus));

    CCoordinate position(0.25f, 0.75f);
    bench.Deliver(Attribute(utPosition, CValue(CCoordinate(0.5f, 0.5f)), CValue(position)));
    // Position and colour are compared through display text, which covers every part of the
    // coordinate or colour at once.
    EXPECT_EQ(CValue(position).GetDisplayText(), fixture->GetValue(utPosition).GetDisplayText());
    bench.Deliver(Attribute(utIris, CValue(1.0f), CValue(0.125f)));
    // Iris, like dimmer, shows its output of 0.125 rather than its value of 1.0, unlike focus
    // above.
    EXPECT_FLOAT_EQ(0.125f, fixture->GetValue(utIris).GetFloat());
    CColour16 red;
    red.SetBytes(255, 0, 0, 255);
    bench.Deliver(Attribute(utColourRgb, CValue(CColour16()), CValue(red)));
    EXPECT_EQ(CValue(red).GetDisplayText(), fixture->GetValue(utColourRgb).GetDisplayText());
    // The RGB output is also kept as the fixture's output colour.
    EXPECT_EQ(red, fixture->GetOutputColour());
    recorder.UnobserveAll();
}

// A unit type outside the vocabulary would notify a code of another meaning:
// -494 is 6, which tells every observer that the fixture is gone.
TEST_F(PrxFixture, AnAttributeOutsideTheVocabularyIsDropped)
{
    Patch(1);
    CPrxFixture* fixture = Fixture(0);
    CCodeRecorder recorder;
    recorder.Observe(fixture);
    // Types below 0 and from 60 up are dropped, while 59 is accepted below.
    for (int type : {-494, -1, 60, 61, 1000})
    {
        // The macro is built with type 0, then its third index is overwritten so the raw int
        // reaches the fixture unchanged.
        CMacro macro = Attribute(0, CValue(1.0f), CValue(1.0f));
        macro.SetIndex2(type);
        bench.Deliver(macro);
    }
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(0u, fixture->GetCountAttribute());
    // The code raised is 500 plus the type: 59 gives 559, just as -494 would give 6.
    bench.Deliver(Attribute(59, CValue(1.0f), CValue()));
    EXPECT_EQ(std::vector<int>{559}, recorder.Take());
    recorder.UnobserveAll();
}

TEST_F(PrxFixture, AnswersChangeTheMirrorOnlyWhenTheyDiffer)
{
    Patch(1);
    CPrxFixture* fixture = Fixture(0);
    CCodeRecorder recorder;
    recorder.Observe(fixture);

    // 0:1 equals the default address, so nothing is raised. 1:1 changes the universe and raises
    // 20.
    Answer(TCmdCommand::GetAddress, CValue(CDmxAddress(0, 1)));
    EXPECT_TRUE(recorder.Take().empty()) << "equal to the mirror";
    Answer(TCmdCommand::GetAddress, CValue(CDmxAddress(1, 1)));
    EXPECT_EQ(std::vector<int>{20}, recorder.Take());
    EXPECT_EQ(1, fixture->GetAddress().GetUniverse());

    // Pan true twice raises once, swap true raises again, and tilt false equals the default,
    // giving two 24s in all; pan and swap share code 24.
    Answer(TCmdCommand::ccGetInvertPan, CValue(true));
    Answer(TCmdCommand::ccGetInvertPan, CValue(true));
    Answer(TCmdCommand::ccGetSwapPanTilt, CValue(true));
    Answer(TCmdCommand::ccGetInvertTilt, CValue(false));
    EXPECT_EQ((std::vector<int>{24, 24}), recorder.Take());
    EXPECT_TRUE(fixture->GetInvertPan());
    EXPECT_TRUE(fixture->GetSwapPanTilt());

    // 261 is sent as a raw command. False differs from the default of on, so it raises 206.
    Answer(static_cast<TCmdCommand>(261), CValue(false));
    EXPECT_EQ(std::vector<int>{206}, recorder.Take());
    EXPECT_FALSE(fixture->HasVirtualDimmer());

    // Labels compare case-sensitively: Wash then Wash raises once, and WASH raises again.
    Answer(TCmdCommand::GetLabel, CValue("Wash"));
    Answer(TCmdCommand::GetLabel, CValue("Wash"));
    Answer(TCmdCommand::GetLabel, CValue("WASH"));
    EXPECT_EQ((std::vector<int>{289, 289}), recorder.Take()) << "letter case counts";
    EXPECT_EQ("WASH", fixture->GetLabel());
    recorder.UnobserveAll();
}

// The expected digest is seven strings in a fixed order: personality text, label, address, the
// three pan/tilt flags, then lens.
TEST_F(PrxFixture, TheDigestFeedsTheEngineFieldsInTheirOrder)
{
    Patch(1);
    CPrxFixture* fixture = Fixture(0);
    Answer(TCmdCommand::ccGetPersonality, CValue("\"Acme\" \"Spot\" \"16ch\""));
    Answer(TCmdCommand::GetLabel, CValue("Spot 1"));
    Answer(TCmdCommand::GetAddress, CValue(CDmxAddress(1, 17)));
    Answer(TCmdCommand::ccGetInvertTilt, CValue(true));
    CDigestBuilder builder;
    builder.AddString(fixture->PeekPersRef().GetText());
    builder.AddString("Spot 1");
    // The address is written the way users see it, with the universe counted from 1, so
    // CDmxAddress(1, 17) becomes 2:17.
    builder.AddString("2:17");
    // Flags go in the order invert pan, invert tilt, swap; only tilt was answered true.
    builder.AddString("0");
    builder.AddString("1");
    builder.AddString("0");
    // Lens is written with six decimals; 15 is the default.
    builder.AddString("15.000000");
    EXPECT_EQ(builder.GetDigest().ToText(), fixture->GetDigest().ToText());
    // The virtual dimmer is no part of it.
    const CDigest before = fixture->GetDigest();
    Answer(static_cast<TCmdCommand>(261), CValue(false));
    EXPECT_FALSE(before != fixture->GetDigest());
}

TEST_F(PrxFixture, ADigestThatDiffersAsksForEverything)
{
    Patch(1);
    CDigestBuilder other;
    other.AddString("something else");
    Answer(TCmdCommand::ccDigest, CValue(other.GetDigest()));
    EXPECT_EQ((std::vector<int>{346, 13, 40, 256, 258, 260, 261, 157}), Commands(SentNow()));
    Answer(TCmdCommand::ccDigest, CValue(Fixture(0)->GetDigest()));
    EXPECT_TRUE(SentNow().empty());
}

// The full request asked for the attributes with everything else: the
// first label, personality and virtual-dimmer answers ask for nothing more.
// A later change of any of them means other attributes, asked for once.
TEST_F(PrxFixture, OnlyALaterLabelPersonalityOrDimmerChangeAsksTheAttributesAgain)
{
    Patch(1);
    // This answer starts the full request of eight, which includes 157.
    Answer(TCmdCommand::ccDigest, CValue(CDigest()));
    ASSERT_EQ(8u, SentNow().size());
    Answer(TCmdCommand::ccGetPersonality, CValue("\"Acme\" \"Spot\" \"16ch\""));
    Answer(TCmdCommand::GetLabel, CValue("Spot 1"));
    Answer(static_cast<TCmdCommand>(261), CValue(false));
    EXPECT_TRUE(SentNow().empty()) << "the answers to the full request";

    struct SCase
    {
        const char* what;
        TCmdCommand command;
        CValue value;
    };
    const SCase cases[] = {
        {"another label", TCmdCommand::GetLabel, CValue("Spot 2")},
        {"another personality", TCmdCommand::ccGetPersonality, CValue("\"Acme\" \"Wash\" \"8ch\"")},
        {"the dimmer back on", static_cast<TCmdCommand>(261), CValue(true)},
    };
    // Each change asks once for 157; answering the same value again equals the mirror and asks
    // nothing.
    for (const SCase& c : cases)
    {
        Answer(c.command, c.value);
        EXPECT_EQ(std::vector<int>{157}, Commands(SentNow())) << c.what;
        Answer(c.command, c.value);
        EXPECT_TRUE(SentNow().empty()) << c.what << ", answered again";
    }
}

TEST_F(PrxFixture, SettersSendOnlyAChangeAndItsUndo)
{
    // Fixture 1, so every sent macro and its undo must carry index 1.
    Patch(2);
    CPrxFixture* fixture = Fixture(1);
    Answer(TCmdCommand::GetLabel, CValue("Par"), 1);
    SentNow();

    // Par matches the label answered above and the rest match the defaults, so nothing is sent and
    // no undo step is made.
    fixture->SetLabel("Par");
    fixture->SetAddress(CDmxAddress(0, 1));
    fixture->SetInvertPan(false);
    fixture->SetInvertTilt(false);
    fixture->SetSwapPanTilt(false);
    fixture->SetVirtualDimmer(true);
    EXPECT_TRUE(SentNow().empty()) << "every value equals the mirror";
    EXPECT_FALSE(bench.root.CanUndo());

    struct SRow
    {
        std::function<void()> set;
        int command;
        std::string forward;
        std::string back;
    };
    // Each row gives the setter, the command it must send, the display text sent, and the text
    // sent by the inverted list, which is the mirror's value before the call.
    const SRow rows[] = {
        {[fixture]() { fixture->SetLabel("par"); }, 14, "par", "Par"},
        {[fixture]() { fixture->SetAddress(CDmxAddress(2, 100)); }, 41, "3:100", "1:1"},
        {[fixture]() { fixture->SetInvertPan(true); }, 257, "On", "Off"},
        {[fixture]() { fixture->SetInvertTilt(true); }, 259, "On", "Off"},
        {[fixture]() { fixture->SetSwapPanTilt(true); }, 263, "On", "Off"},
        {[fixture]() { fixture->SetVirtualDimmer(false); }, 262, "Off", "On"},
    };
    for (const SRow& row : rows)
    {
        // Each setter sends one undoable list holding one macro; inverting a copy of it yields the
        // undo.
        row.set();
        const std::vector<CMacroList> sent = bench.Sent();
        ASSERT_EQ(1u, sent.size()) << row.command;
        ASSERT_EQ(1u, sent[0].GetCount());
        const CMacro forward = sent[0].GetMacro(0);
        EXPECT_EQ(row.command, static_cast<int>(forward.GetCommand()));
        EXPECT_EQ(1, forward.GetIndex0());
        EXPECT_EQ(row.forward, forward.GetValue().GetDisplayText()) << row.command;
        ASSERT_TRUE(sent[0].IsUndoable());
        CMacroList inverted = sent[0];
        inverted.Invert();
        EXPECT_EQ(row.back, inverted.GetMacro(0).GetValue().GetDisplayText()) << row.command;
        EXPECT_EQ(1, inverted.GetMacro(0).GetIndex0());
    }
    EXPECT_TRUE(bench.root.CanUndo());
    EXPECT_EQ("Par", fixture->GetLabel()) << "the mirror waits for the engine";
}

// A manufacturer the mirror has not bound is never read; the user flag is
// the group the reference was parsed in, so a user personality stays one.
TEST_F(PrxFixture, APersonalityChangeSendsTheReferenceTextAndItsUndo)
{
    Patch(1);
    CPrxFixture* fixture = Fixture(0);
    Answer(TCmdCommand::ccGetPersonality, CValue("\"Acme\" \"Spot\" \"16ch\""));
    SentNow();
    CPrxPersRef same;
    // This parses the same text the engine answered, so setting it is no change and sends nothing.
    same.SetFromText("\"Acme\" \"Spot\" \"16ch\"", nullptr, false);
    fixture->SetPersonality(same);
    EXPECT_TRUE(SentNow().empty());

    CPrxPersRef wash;
    // The third argument, true here, is the user flag. It travels as the forward macro's bool
    // second value, while the undo carries the mirror's reference with false.
    wash.SetFromText("\"Acme\" \"Wash\" \"-\"", nullptr, true);
    fixture->SetPersonality(wash);
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    const CMacro forward = sent[0].GetMacro(0);
    EXPECT_EQ(TCmdCommand::ccSetReload, forward.GetCommand());
    EXPECT_EQ(wash.GetText(), forward.GetValue().GetText());
    EXPECT_EQ(vtBool, forward.GetSecondValue().GetType());
    EXPECT_TRUE(forward.GetSecondValue().GetBool());
    CMacroList inverted = sent[0];
    inverted.Invert();
    EXPECT_EQ(fixture->PeekPersRef().GetText(), inverted.GetMacro(0).GetValue().GetText());
    EXPECT_FALSE(inverted.GetMacro(0).GetSecondValue().GetBool());
}

TEST_F(PrxFixture, AppendRestoreGivesBackEverySettingAtTheFixturesIndex)
{
    Patch(3);
    CPrxFixture* fixture = Fixture(2);
    // The quotes, ampersand and angle brackets check that the label comes back exactly as given.
    Answer(TCmdCommand::GetLabel, CValue("Back <\"&'>"), 2);
    Answer(TCmdCommand::GetAddress, CValue(CDmxAddress(0, 40)), 2);
    Answer(TCmdCommand::ccGetSwapPanTilt, CValue(true), 2);
    CMacroList list;
    // AppendRestore adds only undo macros, so the forward count is 0 and Invert brings them
    // forward.
    fixture->AppendRestore(list);
    EXPECT_EQ(0u, list.GetCount()) << "the undo part only";
    list.Invert();
    ASSERT_EQ(6u, list.GetCount());
    // There are six restores, in the order label, address, invert pan, invert tilt, swap, virtual
    // dimmer. Address 0:40 displays as 1:40.
    const std::vector<int> commands = {14, 41, 257, 259, 263, 262};
    const std::vector<std::string> values = {"Back <\"&'>", "1:40", "Off", "Off", "On", "On"};
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        const CMacro macro = list.GetMacro(i);
        EXPECT_EQ(TCmdClass::Fixture, macro.GetClassId());
        EXPECT_EQ(2, macro.GetIndex0());
        EXPECT_EQ(commands[i], static_cast<int>(macro.GetCommand()));
        EXPECT_EQ(values[i], macro.GetValue().GetDisplayText());
    }
}

TEST_F(PrxFixture, TheOptionsTextNeedsWhatEachLetterActsOn)
{
    Patch(1);
    CPrxFixture* fixture = Fixture(0);
    Answer(TCmdCommand::ccGetInvertPan, CValue(true));
    Answer(TCmdCommand::ccGetInvertTilt, CValue(true));
    Answer(TCmdCommand::ccGetSwapPanTilt, CValue(true));
    // No personality bound: no position to invert, no colour mix to dim.
    EXPECT_TRUE(fixture->HasVirtualDimmer());
    // All three flags are on, yet the text stays empty.
    EXPECT_EQ(std::string(), fixture->GetOptionsText());
}

// A new label can make a selection entry resolve that named the fixture
// before its label arrived.
TEST_F(PrxFixture, ANewLabelResolvesTheSelectionAgain)
{
    Patch(1);
    // A selection of one entry named spot arrives while the fixture has no label, so the entry
    // cannot resolve.
    bench.Deliver(Bench::Macro(TCmdClass::SelectionFixture, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::SelectionFixtureItem, TCmdCommand::GetLabel, CValue("spot"), 0));
    CPrxSelectionFixture* selection = bench.root.GetSelectionFixture();
    EXPECT_EQ(nullptr, selection->GetFixtureSub(0));
    Answer(TCmdCommand::GetLabel, CValue("Spot"));
    // Spot resolves the entry named spot, so selection matching ignores case, unlike the mirror's
    // label comparison.
    EXPECT_EQ(Fixture(0), selection->GetFixtureSub(0));
}
