/*
 * Tests how CPrxPersModel, the proxy of one fixture model, handles engine traffic and edits. A
 * CPersProxyBench delivers answers and notices to the proxy and records the macro lists it sends.
 * The fixture builds one manufacturer holding one model at path [0, 0]. Its helpers Deliver,
 * AddModes and AddRange feed answers to that path, and each test then checks what the model
 * stores, what it announces to observers and what it sends back. Most edit tests invert a sent
 * list with Undo to read the undo half, and the class-guessing test builds a separate bench for
 * each row.
 */
#include "proxy/personality/PrxPersModel.h"

#include "engine/personality/ChannelFunction.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/personality/ClipboardPersSub.h"
#include "proxy/personality/ClipboardPersWheel.h"
#include "proxy/personality/PrxPersChange.h"
#include "proxy/personality/PrxPersRange.h"
#include "support/PersProxyTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Bench = CPersProxyBench;

// Inverts a copy rather than the argument, so a test can read the undo half of a sent list and
// still inspect the list it received.
CMacroList Undo(const CMacroList& list)
{
    CMacroList undo(list);
    undo.Invert();
    return undo;
}

// Collects each macro's command as an int in list order, so a whole undo or restore sequence can
// be compared in one expectation; an empty list gives an empty vector.
std::vector<int> CommandsOf(const CMacroList& list)
{
    std::vector<int> commands;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        commands.push_back(static_cast<int>(list.GetMacro(i).GetCommand()));
    }
    return commands;
}

// One manufacturer with one model ("Spot", path [0, 0]).
class PrxPersModelTest : public ::testing::Test
{
protected:
    // The model pointer is read from the manager only after AddModels, so it points at the proxy
    // the bench created for [0, 0].
    PrxPersModelTest()
    {
        bench.AddManufacturers({"Acme"});
        bench.AddModels(0, {"Spot"});
        model = bench.Manager().GetManufacturer(0)->GetModel(0);
    }

    // Addresses a PersModel answer to [0, 0]; either value left out is an empty CValue.
    void Deliver(TCmdCommand command, const CValue& value = CValue(), const CValue& second = CValue())
    {
        bench.Deliver(Bench::At(TCmdClass::PersModel, command, {0, 0}, value, second));
    }
    // Modes with these labels.
    void AddModes(const std::vector<std::string>& labels)
    {
        // The count answer comes first, so mode proxies exist at indices 0 to n-1 before each
        // label answer is addressed to [0, 0, i].
        Deliver(TCmdCommand::GetCountMode, CValue(static_cast<uint32_t>(labels.size())));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            bench.Deliver(Bench::At(TCmdClass::PersMode, TCmdCommand::GetLabel, {0, 0, static_cast<int>(i)},
                                    CValue(labels[i])));
        }
        bench.Done();
    }
    // One range at that offset for a wheel of the model (class 8) or of a
    // mode (10), at the wheel's path.
    void AddRange(TCmdClass wheelClass, std::initializer_list<int> wheelPath, uint32_t offset)
    {
        // Announces exactly one range on the wheel, then builds that range's answer by hand with
        // the fixed command 459, the offset as first value and cfControl as second value.
        bench.Deliver(Bench::At(wheelClass, TCmdCommand::ccGetCountRange, wheelPath, CValue(1u)));
        std::vector<int> path(wheelPath);
        path.push_back(0);
        // A model wheel's range is PersModelRange; every other wheel class gets PersModeRange.
        CMacro answer(wheelClass == TCmdClass::PersModelWheel ? TCmdClass::PersModelRange
                                                              : TCmdClass::PersModeRange,
                      static_cast<TCmdCommand>(459));
        // Each path level becomes one index, so the mode wheel {0, 0, 1, 0} gives a range
        // addressed at 0, 0, 1, 0, 0.
        for (size_t l = 0; l < path.size(); ++l)
        {
            answer.SetIndex(static_cast<int>(l), path[l]);
        }
        answer.SetValue(CValue(offset));
        answer.SetSecondValue(CValue(static_cast<uint32_t>(cfControl)));
        bench.Deliver(answer);
        bench.Done();
    }

    Bench bench;
    // Borrowed from the bench's manager, which owns it; it stays null only until the constructor
    // runs.
    CPrxPersModel* model = nullptr;
};
} // namespace

TEST_F(PrxPersModelTest, NoticesAskForWhatTheyName)
{
    struct SCase
    {
        uint32_t code;
        std::vector<int> commands;
    };
    // Each code lists the commands the model must request in reply; the unknown notice asks for
    // the union of the others, while release and an unrecognised code ask for nothing.
    const std::vector<SCase> cases = {
        {NOTIFY_UNKNOWN, {311, 13, 7, 9, 6, 5, 54, 93, 91, 341}},
        {NOTIFY_MODIFIED, {311}},
        {NOTIFY_RELEASE, {}},
        {NOTIFY_LIST_MODE, {7}},
        {96, {54}},
        {NOTIFY_LIST_SUB, {9}},
        {NOTIFY_LIST_WHEEL, {6}},
        {NOTIFY_ALIAS, {93}},
        {NOTIFY_ANGLE, {91}},
        {181, {342}},
        {182, {344}},
        {204, {5}},
        {NOTIFY_LABEL, {13}},
        {12345, {}},
    };
    for (const SCase& row : cases)
    {
        // Requests are cleared after every row, so SentNow holds only what this notice caused.
        bench.Deliver(Bench::NoticeAt(TCmdClass::PersModel, row.code, {0, 0}));
        const std::vector<CMacroList> sent = bench.SentNow();
        EXPECT_EQ(row.commands, Bench::Commands(sent)) << row.code;
        for (const CMacro& macro : Bench::Macros(sent))
        {
            // Every request goes to the model itself: manufacturer 0 and model 0 as the first
            // index, with no second index (-1).
            EXPECT_EQ(TCmdClass::PersModel, macro.GetClassId());
            EXPECT_EQ(0, macro.GetIndex1());
            EXPECT_EQ(-1, macro.GetIndex2());
        }
        bench.ForgetRequests();
    }
    CCodeRecorder recorder;
    // Even with dropOnRelease set, the release code itself must still reach the observer, and
    // exactly once.
    recorder.dropOnRelease = true;
    recorder.Observe(model);
    bench.Deliver(Bench::NoticeAt(TCmdClass::PersModel, NOTIFY_RELEASE, {0, 0}));
    EXPECT_EQ((std::vector<int>{NOTIFY_RELEASE}), recorder.Take());
}

TEST_F(PrxPersModelTest, CountAnswersTrimFromTheBackAndMarkTheModelUnconfirmed)
{
    // Three wheels at indices 0 to 2; the first pointer is kept to show that trimming does not
    // replace surviving proxies.
    bench.AddWheels(TCmdClass::PersModel, {0, 0}, {ucDimmer, ucGobo, ucPrism});
    CPrxPersWheel* first = model->GetWheelByIndex(0);
    // Confirmed, and the channels rebuilt, before the answer.
    bench.Deliver(
        Bench::At(TCmdClass::PersModel, TCmdCommand::ccGetLoop, {0, 0}, CValue(model->GetDigest())));
    // The result is discarded; only the call's effect before the count answer matters here.
    model->GetMaxFootprint();
    bench.Done();
    ASSERT_FALSE(model->IsResyncPending());
    CCodeRecorder recorder;
    recorder.Observe(model);
    // Three wheels down to one: indices 2 and 1 are dropped, and wheel 0 keeps its object.
    Deliver(TCmdCommand::GetCountWheel, CValue(1u));
    ASSERT_EQ(1u, model->GetCountWheel());
    EXPECT_EQ(first, model->GetWheelByIndex(0));
    // Observers hear the wheel list change and then code 1000, in that order.
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST_WHEEL, 1000}), recorder.Take());
    EXPECT_TRUE(model->IsResyncPending());
    // The one remaining request is a digest request to the surviving wheel at second index 0.
    const std::vector<CMacro> asked = Bench::Macros(bench.SentNow());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(TCmdClass::PersModelWheel, asked[0].GetClassId());
    EXPECT_EQ(TCmdCommand::ccDigest, asked[0].GetCommand());
    EXPECT_EQ(0, asked[0].GetIndex2());
    bench.ForgetRequests();

    // The same count: nothing announced, the flag as it was, every wheel
    // still asked.
    bench.Deliver(
        Bench::At(TCmdClass::PersModel, TCmdCommand::ccGetLoop, {0, 0}, CValue(model->GetDigest())));
    bench.Done();
    ASSERT_FALSE(model->IsResyncPending());
    // An unchanged count after re-confirming must leave the pending flag clear, though one digest
    // request still goes to the wheel.
    Deliver(TCmdCommand::GetCountWheel, CValue(1u));
    EXPECT_FALSE(model->IsResyncPending());
    EXPECT_EQ(1u, Bench::Macros(bench.SentNow()).size());

    AddModes({"A", "B", "C"});
    CPrxPersMode* a = model->GetMode(0);
    // Modes are trimmed the same way: going from three to one keeps mode 0's object.
    Deliver(TCmdCommand::GetCountMode, CValue(1u));
    EXPECT_EQ(a, model->GetMode(0));
}

TEST_F(PrxPersModelTest, PropertyAnswersAndWhatMarksTheModelUnconfirmed)
{
    bench.Deliver(
        Bench::At(TCmdClass::PersModel, TCmdCommand::ccGetLoop, {0, 0}, CValue(model->GetDigest())));
    bench.Done();
    // These values hold before any angle or class answer has arrived.
    EXPECT_EQ(CPrxPersModel::kDefaultPan, model->GetPanAngle());
    EXPECT_EQ(CPrxPersModel::kDefaultTilt, model->GetTiltAngle());
    // The same stored value that the guessing rows in the next test use for an unset class.
    EXPECT_EQ(18u, model->GetClass());
    CCodeRecorder recorder;
    recorder.Observe(model);
    // A changed tilt stores both angles and announces them once.
    Deliver(TCmdCommand::ccGetAngle, CValue(180.0f), CValue(270.0f));
    // Pan stays 180, so only tilt changed; that single change still marks the model unconfirmed.
    EXPECT_EQ(270.0f, model->GetTiltAngle());
    EXPECT_EQ((std::vector<int>{NOTIFY_ANGLE}), recorder.Take());
    EXPECT_TRUE(model->IsResyncPending());
    bench.Deliver(
        Bench::At(TCmdClass::PersModel, TCmdCommand::ccGetLoop, {0, 0}, CValue(model->GetDigest())));
    // Re-confirming with the new digest records 69 and sends one request with command 445.
    EXPECT_EQ((std::vector<int>{69}), recorder.Take());
    EXPECT_EQ((std::vector<int>{445}), Bench::Commands(bench.SentNow()));
    bench.ForgetRequests();
    // The matrix is not part of the confirmed digest.
    Deliver(TCmdCommand::ccGetMatrix, CValue(3u), CValue(4u));
    EXPECT_EQ((std::vector<int>{181, 182}), recorder.Take());
    // Only the first value differs from the previous answer, so only 181 is recorded; the test
    // expects the second value to map to 182.
    Deliver(TCmdCommand::ccGetMatrix, CValue(4u), CValue(4u));
    EXPECT_EQ((std::vector<int>{181}), recorder.Take());
    EXPECT_FALSE(model->IsResyncPending());
    // A modified flag of false neither marks the model unconfirmed nor is recorded, whereas the
    // label answer below does both.
    Deliver(TCmdCommand::ccGetModified, CValue(false));
    EXPECT_FALSE(model->IsResyncPending());
    Deliver(TCmdCommand::GetLabel, CValue("Spot 2"));
    EXPECT_TRUE(model->IsResyncPending());
    EXPECT_EQ((std::vector<int>{NOTIFY_MODIFIED, NOTIFY_LABEL}), recorder.Take());
    Deliver(TCmdCommand::ccGetAlias, CValue("sp"));
    Deliver(TCmdCommand::GetClass, CValue(5u));
    EXPECT_EQ("sp", model->GetAlias());
    EXPECT_EQ(5u, model->GetFixtureClass());
    // A differing digest asks for everything again.
    Deliver(TCmdCommand::ccDigest, CValue(CDigest()));
    // Ten requests: the same count that the unknown notice produces.
    EXPECT_EQ(10u, Bench::Macros(bench.SentNow()).size());
}

// One root at a time: each case has a bench of its own.
TEST(PrxPersModel, TheFixtureClassIsGuessedWhenUnset)
{
    struct SCase
    {
        const char* name;
        std::vector<uint32_t> ownWheels;
        std::vector<uint32_t> modeWheels;
        float pan;
        float tilt;
        uint32_t stored;
        uint32_t expected;
    };
    const std::vector<SCase> cases = {
        {"stored class wins", {ucPosition, ucGobo}, {}, 540.0f, 270.0f, fcDimmer, fcDimmer},
        {"yoke spot by a mode's gobo", {ucPosition}, {ucGobo}, 540.0f, 270.0f, 18, fcYokeSpot},
        {"pan not above 300", {ucPosition}, {ucGobo}, 300.0f, 270.0f, 18, fcScanner},
        {"tilt not above 150", {ucPosition}, {}, 540.0f, 150.0f, 18, fcScanner},
        {"yoke wash", {ucPosition, ucDimmer}, {}, 540.0f, 270.0f, 18, fcYokeWash},
        {"barrel first", {ucBarrel, ucPosition}, {}, 540.0f, 270.0f, 18, fcBarrel},
        {"fog", {ucFog, ucDimmer}, {}, 180.0f, 90.0f, 18, fcFog},
        {"colour wheel", {ucColourFix, ucDimmer}, {}, 180.0f, 90.0f, 18, fcColourChanger},
        {"dimmer", {ucDimmer}, {}, 180.0f, 90.0f, 18, fcDimmer},
        // A shutter wheel serves the linear strobe: that rule comes first.
        {"strobe", {ucShutter}, {}, 180.0f, 90.0f, 18, fcStrobe},
        {"nothing known", {ucLamp}, {}, 180.0f, 90.0f, 18, fcUnknown},
    };
    for (const SCase& row : cases)
    {
        // A fresh bench per row means no wheel, mode or class from an earlier row can sway the
        // guess.
        Bench own;
        own.AddManufacturers({"Acme"});
        own.AddModels(0, {"M"});
        CPrxPersModel* m = own.Manager().GetManufacturer(0)->GetModel(0);
        own.AddWheels(TCmdClass::PersModel, {0, 0}, row.ownWheels);
        // The single mode is created only for rows with mode wheels; its wheels then sit at [0, 0,
        // 0].
        if (!row.modeWheels.empty())
        {
            own.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetCountMode, {0, 0}, CValue(1u)));
            own.AddWheels(TCmdClass::PersMode, {0, 0, 0}, row.modeWheels);
        }
        own.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::ccGetAngle, {0, 0}, CValue(row.pan),
                              CValue(row.tilt)));
        // The class is answered last, after the wheels and angles that the guess reads.
        own.Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetClass, {0, 0}, CValue(row.stored)));
        own.Done();
        // A stored class other than the unset value is kept as it is, which is what the first row
        // checks.
        EXPECT_EQ(row.expected, m->GetFixtureClass()) << row.name;
    }
}

TEST_F(PrxPersModelTest, FootprintsCountTheHighestOffsetUsed)
{
    // Nothing at all: one channel.
    EXPECT_EQ(1u, model->GetMinFootprint());
    EXPECT_EQ(1u, model->GetMaxFootprint());
    // A null mode means the model's own wheels only.
    EXPECT_EQ(1u, model->GetFootprint(nullptr));
    bench.AddWheels(TCmdClass::PersModel, {0, 0}, {ucDimmer, ucShutter});
    AddRange(TCmdClass::PersModelWheel, {0, 0, 0}, 0);
    AddRange(TCmdClass::PersModelWheel, {0, 0, 1}, 15);
    // Offsets 0 and 15 are in use, so the footprint is 15 + 1 = 16.
    EXPECT_EQ(16u, model->GetFootprint(nullptr));
    EXPECT_EQ(16u, model->GetMaxFootprint());
    AddModes({"16ch", "24ch"});
    bench.AddWheels(TCmdClass::PersMode, {0, 0, 1}, {ucFocus});
    // Path {0, 0, 1, 0} is wheel 0 of mode 1, the "24ch" mode; its range at offset 23 gives 23 + 1
    // = 24 for that mode.
    AddRange(TCmdClass::PersModeWheel, {0, 0, 1, 0}, 23);
    // Mode 0 has no wheels of its own, so the smallest footprint is the model's 16.
    EXPECT_EQ(16u, model->GetMinFootprint());
    EXPECT_GE(model->GetMaxFootprint(), 24u);
    EXPECT_EQ(24u, model->GetFootprint(model->GetMode(1)));
    // The set for a mode joins the model's offsets with the mode's own, with no duplicates.
    EXPECT_EQ((std::set<uint32_t>{0, 15, 23}), model->GetAllOffsets(model->GetMode(1)));
    EXPECT_EQ((std::set<uint32_t>{0, 15}), model->GetWheelOffsets(nullptr));
    EXPECT_EQ((std::set<uint32_t>{0, 15, 23}), model->GetWheelOffsets(model->GetMode(1)));
}

TEST_F(PrxPersModelTest, CellsCountOwnFirstThenTheModes)
{
    Deliver(TCmdCommand::GetCountSub, CValue(2u));
    AddModes({"Standard", "extended"});
    bench.Deliver(Bench::At(TCmdClass::PersMode, TCmdCommand::GetCountSub, {0, 0, 0}, CValue(3u)));
    bench.Done();
    const CPrxPersMode* mode = model->GetMode(0);
    // The model's two cells plus mode 0's three; a null mode counts the model's own only.
    EXPECT_EQ(5u, model->GetSubCountForMode(mode));
    EXPECT_EQ(2u, model->GetSubCountForMode(nullptr));
    // Indices below the model's count reach its own cells; from 2 on, index i maps to mode cell i
    // - 2, so index 4 gives mode cell 2, and 5 is past the end.
    EXPECT_EQ(model->GetSub(1), model->GetSubForMode(mode, 1));
    EXPECT_EQ(mode->GetSub(0), model->GetSubForMode(mode, 2));
    EXPECT_EQ(mode->GetSub(2), model->GetSubForMode(mode, 4));
    EXPECT_EQ(nullptr, model->GetSubForMode(mode, 5));
    // With no mode, index 2 is already beyond the two own cells.
    EXPECT_EQ(nullptr, model->GetSubForMode(nullptr, 2));
    // The label match ignores case but must cover the whole label, so the prefix "ext" finds
    // nothing.
    EXPECT_EQ(model->GetMode(1), model->FindMode("EXTENDED"));
    EXPECT_EQ(nullptr, model->FindMode("ext"));
    EXPECT_EQ(2u, model->GetMatrixColumns());
    EXPECT_EQ(2u, model->GetMatrixRows(mode));
    EXPECT_EQ(1, model->GetSub(1)->GetIndex());
    EXPECT_EQ(TCmdClass::PersModeSub, mode->GetSub(0)->GetClassId());
}

TEST_F(PrxPersModelTest, SettersSendOnlyWhatChanges)
{
    // Each value equals what the model already holds, so none of these sends anything.
    model->SetLabel("Spot");
    model->SetAlias("");
    model->SetClass(18);
    model->SetPanAngle(180.0f);
    EXPECT_TRUE(bench.SentNow().empty());
    // The matrix setters always send, the undo equal to the do part.
    model->SetMatrixWidth(0);
    std::vector<CMacroList> sent = bench.SentNow();
    ASSERT_EQ(1u, sent.size());
    // One macro, whose undo is identical to itself.
    EXPECT_EQ(345, static_cast<int>(sent[0].GetMacro(0).GetCommand()));
    EXPECT_EQ(sent[0].GetMacro(0), Undo(sent[0]).GetMacro(0));
    model->SetMatrixMapping(2);
    sent = bench.SentNow();
    EXPECT_EQ(343, static_cast<int>(sent[0].GetMacro(0).GetCommand()));
    // The undo carries 9 back to the engine.
    EXPECT_EQ(9u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());
    // A new pan goes with the current tilt, and back to both.
    model->SetPanAngle(540.0f);
    sent = bench.SentNow();
    EXPECT_EQ(TCmdCommand::ccSetAngle, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(540.0f, sent[0].GetMacro(0).GetValue().GetFloat());
    // 90 is the current tilt, sent unchanged next to the new pan.
    EXPECT_EQ(90.0f, sent[0].GetMacro(0).GetSecondValue().GetFloat());
    EXPECT_EQ(180.0f, Undo(sent[0]).GetMacro(0).GetValue().GetFloat());
    model->SetTiltAngle(270.0f);
    sent = bench.SentNow();
    // Pan is still 180: the setter above only sent a request, and the stored angle changes only
    // when the engine answers.
    EXPECT_EQ(180.0f, sent[0].GetMacro(0).GetValue().GetFloat());
    EXPECT_EQ(270.0f, sent[0].GetMacro(0).GetSecondValue().GetFloat());
    model->SetLabel("Spot <\"&'> 2");
    sent = bench.SentNow();
    // The quote and markup characters travel unescaped, and the undo restores the previous label.
    EXPECT_EQ("Spot <\"&'> 2", sent[0].GetMacro(0).GetValue().GetString());
    EXPECT_EQ("Spot", Undo(sent[0]).GetMacro(0).GetValue().GetString());
    model->AddChange("ann", "notes");
    sent = bench.SentNow();
    EXPECT_EQ(TCmdCommand::ccAddChange, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ("notes", sent[0].GetMacro(0).GetSecondValue().GetString());
    // The undo of an added change uses command 136 with value 0.
    EXPECT_EQ(136, static_cast<int>(Undo(sent[0]).GetMacro(0).GetCommand()));
    EXPECT_EQ(0u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());
}

TEST_F(PrxPersModelTest, WheelEditsRemoveFromTheTopAndRestoreFromTheBottom)
{
    bench.AddWheels(TCmdClass::PersModel, {0, 0}, {ucDimmer, ucGobo, ucPrism, ucColourFix});
    // Given wheels 3 and 1 in either order: 3 goes first, 1 comes back first.
    model->RemoveWheels({model->GetWheelByIndex(1), model->GetWheelByIndex(3), model->GetWheelByIndex(1)});
    std::vector<CMacroList> sent = bench.SentNow();
    ASSERT_EQ(1u, sent.size());
    ASSERT_EQ(2u, sent[0].GetCount());
    EXPECT_EQ(3u, sent[0].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(1u, sent[0].GetMacro(1).GetValue().GetUnsigned());
    CMacroList undo = Undo(sent[0]);
    // Inverted, the undo adds wheel 1 back first, carrying its usage (ucGobo) and false as second
    // value.
    EXPECT_EQ(TCmdCommand::ccAddWheel, undo.GetMacro(0).GetCommand());
    EXPECT_EQ(1, undo.GetMacro(0).GetIndex2());
    EXPECT_EQ(static_cast<uint32_t>(ucGobo), undo.GetMacro(0).GetValue().GetUnsigned());
    EXPECT_FALSE(undo.GetMacro(0).GetSecondValue().GetBool());
    // The wheel's restore: its label and time, addressed to wheel 1.
    EXPECT_EQ(TCmdClass::PersModelWheel, undo.GetMacro(1).GetClassId());
    EXPECT_EQ(1, undo.GetMacro(1).GetIndex2());
    // Wheel 1's add and its two restore macros fill places 0 to 2, so wheel 3's add is macro 3.
    EXPECT_EQ(TCmdCommand::ccAddWheel, undo.GetMacro(3).GetCommand());
    EXPECT_EQ(3, undo.GetMacro(3).GetIndex2());
    // An empty removal and a null wheel to move both send nothing.
    model->RemoveWheels({});
    model->MoveWheel(nullptr, 1);
    EXPECT_TRUE(bench.SentNow().empty());

    // Two payloads on four wheels fill wheels 4 and 5; the undo removes at
    // place 4 twice.
    CClipboardPersWheel payload;
    payload.Set(*model->GetWheelByIndex(0));
    // Four wheels already exist, so the pasted wheels fill 4 and 5.
    model->PasteWheels({payload, payload});
    sent = bench.SentNow();
    std::vector<int> filled;
    for (unsigned int i = 0; i < sent[0].GetCount(); ++i)
    {
        const CMacro macro = sent[0].GetMacro(i);
        if (macro.GetClassId() == TCmdClass::PersModelWheel)
        {
            filled.push_back(macro.GetIndex2());
        }
    }
    EXPECT_EQ((std::vector<int>{4, 5}), filled);
    undo = Undo(sent[0]);
    // Removing at 4 twice clears both pasted wheels, since 5 shifts down to 4 after the first
    // removal.
    ASSERT_EQ(2u, undo.GetCount());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(TCmdCommand::ccRemoveWheel, undo.GetMacro(i).GetCommand());
        EXPECT_EQ(4u, undo.GetMacro(i).GetValue().GetUnsigned());
    }

    model->MoveWheel(model->GetWheelByIndex(1), 2);
    sent = bench.SentNow();
    // Moving wheel 1 to place 2 sends 2 and 1; the undo sends -2 and 3.
    EXPECT_EQ(2.0f, sent[0].GetMacro(0).GetValue().GetFloat());
    EXPECT_EQ(1.0f, sent[0].GetMacro(0).GetSecondValue().GetFloat());
    EXPECT_EQ(-2.0f, Undo(sent[0]).GetMacro(0).GetValue().GetFloat());
    EXPECT_EQ(3.0f, Undo(sent[0]).GetMacro(0).GetSecondValue().GetFloat());
    model->AddWheel(ucCustom, true);
    sent = bench.SentNow();
    EXPECT_EQ(TCmdCommand::ccAddWheel, sent[0].GetMacro(0).GetCommand());
    EXPECT_TRUE(sent[0].GetMacro(0).GetSecondValue().GetBool());
    // The count is still four, because neither the paste nor the move has been answered, so the
    // undo removes at 4.
    EXPECT_EQ(4u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());
}

TEST_F(PrxPersModelTest, ModeAndCellEdits)
{
    AddModes({"Basic", "Extended"});
    bench.AddWheels(TCmdClass::PersMode, {0, 0, 1}, {ucDimmer});
    // Modes are named by label in the sent list, in the given order: Extended, then Basic.
    model->RemoveModes({model->GetMode(1), model->GetMode(0)});
    std::vector<CMacroList> sent = bench.SentNow();
    ASSERT_EQ(2u, sent[0].GetCount());
    EXPECT_EQ("Extended", sent[0].GetMacro(0).GetValue().GetString());
    EXPECT_EQ("Basic", sent[0].GetMacro(1).GetValue().GetString());
    CMacroList undo = Undo(sent[0]);
    EXPECT_EQ(TCmdCommand::ccAddMode, undo.GetMacro(0).GetCommand());
    EXPECT_EQ(0, undo.GetMacro(0).GetIndex2());
    EXPECT_EQ("Basic", undo.GetMacro(0).GetValue().GetString());
    // The mode's restore follows: label, 343, 345 at mode 0.
    EXPECT_EQ(TCmdClass::PersMode, undo.GetMacro(1).GetClassId());
    // Mode 0's add and restore come first, then mode 1's (macro 4 is at second index 1), then the
    // restore of mode 1's one wheel.
    EXPECT_EQ((std::vector<int>{30, 14, 343, 345, 30, 14, 343, 345, 26, 14, 339}), CommandsOf(undo));
    EXPECT_EQ(1, undo.GetMacro(4).GetIndex2());

    // The restore of the whole model: its fields, then each mode.
    CMacroList restore;
    // The restore is built into the list and then inverted, so the model's own six fields come
    // before each mode's sequence.
    model->AppendRestore(restore);
    restore.Invert();
    EXPECT_EQ((std::vector<int>{14, 343, 345, 92, 94, 55, 30, 14, 343, 345, 30, 14, 343, 345, 26, 14, 339}),
              CommandsOf(restore));

    model->AddMode();
    sent = bench.SentNow();
    EXPECT_EQ(TCmdCommand::ccAddMode, sent[0].GetMacro(0).GetCommand());
    // Two modes are still known, because the removal was not answered, so the undo removes at 2.
    EXPECT_EQ(2u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());

    // Cells: three added, three removed again by the undo.
    model->AddSub(3);
    sent = bench.SentNow();
    EXPECT_EQ(3u, sent[0].GetMacro(0).GetValue().GetUnsigned());
    undo = Undo(sent[0]);
    ASSERT_EQ(3u, undo.GetCount());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(TCmdCommand::ccRemoveSub, undo.GetMacro(i).GetCommand());
        // The model has no cells yet, so the three new cells begin at 0, and removing at 0 three
        // times clears them all.
        EXPECT_EQ(0u, undo.GetMacro(i).GetValue().GetUnsigned());
    }
    Deliver(TCmdCommand::GetCountSub, CValue(3u));
    // Cell 2 gets one wheel, so its restore shows up in the undo below.
    bench.AddWheels(TCmdClass::PersModelSub, {0, 0, 2}, {ucDimmer});
    bench.Done();
    // Removing cells 2 and 0: 2 first; they come back in place, 0 first.
    model->RemoveSubs({model->GetSub(0), model->GetSub(2)});
    sent = bench.SentNow();
    EXPECT_EQ(2u, sent[0].GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(0u, sent[0].GetMacro(1).GetValue().GetUnsigned());
    undo = Undo(sent[0]);
    EXPECT_EQ((std::vector<int>{17, 17, 26, 14, 339}), CommandsOf(undo));
    EXPECT_EQ(0, undo.GetMacro(0).GetIndex2());
    EXPECT_EQ(2, undo.GetMacro(1).GetIndex2());
    EXPECT_EQ(TCmdClass::PersModelSub, undo.GetMacro(2).GetClassId());
    EXPECT_EQ(2, undo.GetMacro(2).GetIndex2());

    // A cell pasted: added, then filled through the model-cell classes.
    CClipboardPersSub cell;
    cell.Set(*model->GetSub(2));
    // The model holds three cells, so the pasted cell becomes cell 3, and its undo removes at 3.
    model->PasteSub(cell);
    sent = bench.SentNow();
    EXPECT_EQ(TCmdCommand::AddSub, sent[0].GetMacro(0).GetCommand());
    EXPECT_EQ(TCmdClass::PersModelSub, sent[0].GetMacro(1).GetClassId());
    EXPECT_EQ(3, sent[0].GetMacro(1).GetIndex2());
    EXPECT_EQ(3u, Undo(sent[0]).GetMacro(0).GetValue().GetUnsigned());

    // The engine cannot move a model's cell: nothing leaves.
    EXPECT_FALSE(model->MoveSub(model->GetSub(1), 1));
    EXPECT_TRUE(bench.SentNow().empty());
    EXPECT_TRUE(bench.log.Contains("Proxy", "the cells of a model cannot be moved"));
}

TEST_F(PrxPersModelTest, ModeEditsSendTheirTables)
{
    AddModes({"Basic"});
    CPrxPersMode* mode = model->GetMode(0);
    // A mode's label is sent even when it is the same.
    mode->SetLabel("Basic");
    std::vector<CMacroList> sent = bench.SentNow();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdClass::PersMode, sent[0].GetMacro(0).GetClassId());
    EXPECT_EQ(0, sent[0].GetMacro(0).GetIndex2());
    // This macro is addressed to the mode rather than to a cell (third index -1), and its undo is
    // a single macro.
    mode->AddSub(0);
    sent = bench.SentNow();
    EXPECT_EQ(-1, sent[0].GetMacro(0).GetIndex3());
    EXPECT_EQ(1u, Undo(sent[0]).GetCount());
    bench.Deliver(Bench::At(TCmdClass::PersMode, TCmdCommand::GetCountSub, {0, 0, 0}, CValue(2u)));
    bench.AddWheels(TCmdClass::PersModeSub, {0, 0, 0, 1}, {ucDimmer});
    CClipboardPersSub cell;
    cell.Set(*mode->GetSub(1));
    // Two cells already exist, so the pasted copies fill 2 and 3, each added and then filled.
    mode->PasteSubs({cell, cell});
    sent = bench.SentNow();
    // Each cell added, then filled through the mode-cell classes at 2 and 3.
    std::vector<int> cells;
    for (unsigned int i = 0; i < sent[0].GetCount(); ++i)
    {
        if (sent[0].GetMacro(i).GetClassId() == TCmdClass::PersModeSub)
        {
            cells.push_back(sent[0].GetMacro(i).GetIndex3());
        }
    }
    EXPECT_EQ((std::vector<int>{2, 3}), cells);
    const CMacroList undo = Undo(sent[0]);
    // One undo macro per pasted cell; the second carries 2, the place where the pasted cells
    // begin.
    ASSERT_EQ(2u, undo.GetCount());
    EXPECT_EQ(2u, undo.GetMacro(1).GetValue().GetUnsigned());
    // The restore of a mode: label, matrix, each cell, each own wheel.
    CMacroList restore;
    mode->AppendRestore(restore);
    // The mode's label and matrix values come first, then both cells, then the restore of cell 1's
    // wheel.
    EXPECT_EQ((std::vector<int>{14, 343, 345, 17, 17, 26, 14, 339}), CommandsOf(Undo(restore)));
}
