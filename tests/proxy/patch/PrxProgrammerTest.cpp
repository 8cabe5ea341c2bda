/*
 * Tests the programmer mirror and the streams and changes beneath it. Notices request one property
 * or the whole set, and LED and button answers store a change and raise a code. Value setters send
 * by selection position, live controls are sent without comparing, and the flag setter sends an
 * undoable list. Streams come from count answers on the programmer, and changes from count answers
 * on a stream. Patch gives the fixtures that stream names resolve against. Each test reads traffic
 * through SentNow and observer codes through a CCodeRecorder it detaches at the end.
 */
#include "proxy/patch/PrxProgrammer.h"

#include "engine/core/Digest.h"
#include "engine/core/NotifyCode.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// The fifteen commands that notices 0 and 4 request, in this order.
const std::vector<int> kRequestAll = {1,   365, 347, 349, 348, 350, 351, 352,
                                      353, 355, 354, 356, 357, 358, 367};

class PrxProgrammer : public ::testing::Test
{
protected:
    PrxProgrammer() : programmer(bench.root.GetProgrammer()) {}

    std::vector<CMacro> SentNow()
    {
        std::vector<CMacro> sent = Bench::Macros(bench.Sent());
        bench.ForgetRequests();
        return sent;
    }
    // Takes the command as a raw int and casts it, so numbered commands can be answered directly.
    void Answer(int command, const CValue& value)
    {
        bench.Deliver(Bench::Macro(TCmdClass::Programmer, static_cast<TCmdCommand>(command), value));
    }
    // A count answer on the programmer itself sets the number of streams; the requests it causes
    // are dropped.
    void Streams(uint32_t count)
    {
        bench.Deliver(Bench::Macro(TCmdClass::Programmer, TCmdCommand::GetCount, CValue(count)));
        SentNow();
    }
    // Creates one fixture per label and answers each label at its index, so stream fixture names
    // can resolve.
    void Patch(const std::vector<std::string>& labels)
    {
        bench.Deliver(Bench::Macro(TCmdClass::FixtureManager, TCmdCommand::GetCount,
                                   CValue(static_cast<uint32_t>(labels.size()))));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            bench.Deliver(Bench::Macro(TCmdClass::Fixture, TCmdCommand::GetLabel, CValue(labels[i]),
                                       static_cast<int>(i)));
        }
        SentNow();
    }

    Bench bench;
    CPrxProgrammer* programmer;
};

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

TEST_F(PrxProgrammer, NoticesAskForTheirPropertyAndTheRestForEverything)
{
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // Codes 0 and 4 ask for all fifteen, 3 asks only for the count (1), and 6 asks for nothing.
    // Each of the other codes asks for one property command.
    const SRow rows[] = {
        {0, kRequestAll}, {4, kRequestAll}, {3, {1}},     {171, {365}}, {199, {367}}, {304, {358}},
        {305, {353}},     {306, {357}},     {307, {354}}, {308, {356}}, {309, {355}}, {310, {352}},
        {311, {347}},     {312, {351}},     {313, {348}}, {314, {350}}, {315, {349}}, {6, {}},
    };
    for (const SRow& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::Programmer, row.code));
        EXPECT_EQ(row.requests, Commands(SentNow())) << "code " << row.code;
    }
    // Code 6 asks for nothing, yet it is passed on to observers.
    CCodeRecorder recorder;
    recorder.Observe(programmer);
    bench.Deliver(Bench::Notice(TCmdClass::Programmer, 6));
    EXPECT_EQ(std::vector<int>{6}, recorder.Take()) << "the engine's programmer is going";
    recorder.UnobserveAll();
}

TEST_F(PrxProgrammer, AnswersStoreAChangeAndRaiseItsCode)
{
    CCodeRecorder recorder;
    recorder.Observe(programmer);
    struct SRow
    {
        int command;
        int code;
        std::function<bool()> read;
    };
    // Each row gives the answer command, the code it raises and the getter that reads it. Every
    // flag starts false, so a false answer is no change and raises nothing, while true raises
    // once.
    const SRow rows[] = {
        {347, 311, [this]() { return programmer->GetLedRecord(); }},
        {348, 313, [this]() { return programmer->GetLedLoad(); }},
        {349, 315, [this]() { return programmer->GetLedDelete(); }},
        {350, 314, [this]() { return programmer->GetLedClear(); }},
        {351, 312, [this]() { return programmer->GetLedRelease(); }},
        {352, 310, [this]() { return programmer->GetLedStack(); }},
        {353, 305, [this]() { return programmer->GetButtonRecord(); }},
        {354, 307, [this]() { return programmer->GetButtonLoad(); }},
        {355, 309, [this]() { return programmer->GetButtonDelete(); }},
        {356, 308, [this]() { return programmer->GetButtonClear(); }},
        {357, 306, [this]() { return programmer->GetButtonRelease(); }},
        {358, 304, [this]() { return programmer->GetButtonStack(); }},
        {367, 199, [this]() { return programmer->GetFlag367(); }},
    };
    for (const SRow& row : rows)
    {
        EXPECT_FALSE(row.read()) << row.command;
        Answer(row.command, CValue(false));
        EXPECT_TRUE(recorder.Take().empty()) << row.command;
        Answer(row.command, CValue(true));
        EXPECT_TRUE(row.read()) << row.command;
        EXPECT_EQ(std::vector<int>{row.code}, recorder.Take()) << row.command;
    }
    // The page starts at 0; 3 differs, so it is stored and raises 171.
    Answer(365, CValue(0u));
    EXPECT_TRUE(recorder.Take().empty()) << "a page equal to the mirror";
    Answer(365, CValue(3u));
    EXPECT_EQ(3u, programmer->GetPage());
    EXPECT_EQ(std::vector<int>{171}, recorder.Take());
    recorder.UnobserveAll();
}

// The digest is the engine programmer's: thirteen flags, then the streams;
// the page is no part of it.
TEST_F(PrxProgrammer, TheDigestIsTheEnginesFieldForField)
{
    Answer(349, CValue(true));
    Answer(357, CValue(true));
    Answer(365, CValue(5u));
    CDigestBuilder builder;
    // Flags go in command order, 347 to 358 and then 367, so 349 lands third and 357 eleventh.
    // With no streams nothing follows, and page 5 adds nothing.
    for (int flag : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0})
    {
        builder.AddInt(flag);
    }
    EXPECT_EQ(builder.GetDigest().ToText(), programmer->GetDigest().ToText());
}

TEST_F(PrxProgrammer, ValuesGoToTheSelectionByPosition)
{
    // One SetValue at index -1, carrying the unit type as its first value and the value as its
    // second.
    programmer->SetValue(utDimmer, CValue(0.5f));
    std::vector<CMacro> sent = SentNow();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdCommand::SetValue, sent[0].GetCommand());
    EXPECT_EQ(-1, sent[0].GetIndex0()) << "every selected entry";
    EXPECT_EQ(static_cast<uint32_t>(utDimmer), sent[0].GetValue().GetUnsigned());
    EXPECT_FLOAT_EQ(0.5f, sent[0].GetSecondValue().GetFloat());

    // One macro per value, in one batch: 0.1, 0.2 and 0.3 go to indices 0, 1 and 2.
    programmer->SetValues(utFocus, {CValue(0.1f), CValue(0.2f), CValue(0.3f)});
    const std::vector<CMacroList> batches = bench.Sent();
    bench.ForgetRequests();
    ASSERT_EQ(1u, batches.size()) << "one batch";
    sent = Bench::Macros(batches);
    ASSERT_EQ(3u, sent.size());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(i, sent[i].GetIndex0());
        EXPECT_EQ(static_cast<uint32_t>(utFocus), sent[i].GetValue().GetUnsigned());
        EXPECT_FLOAT_EQ(0.1f * static_cast<float>(i + 1), sent[i].GetSecondValue().GetFloat());
    }
    programmer->SetValues(utFocus, {});
    EXPECT_TRUE(SentNow().empty());

    // With the delete LED on the list is not used: the type leaves.
    Answer(349, CValue(true));
    for (size_t count : {0u, 2u})
    {
        programmer->SetValues(utFocus, std::vector<CValue>(count, CValue(1.0f)));
        sent = SentNow();
        ASSERT_EQ(2u, sent.size());
        EXPECT_EQ(455, static_cast<int>(sent[0].GetCommand()));
        EXPECT_EQ(static_cast<uint32_t>(utFocus), sent[0].GetValue().GetUnsigned());
        EXPECT_EQ(456, static_cast<int>(sent[1].GetCommand()));
        EXPECT_EQ(vtBool, sent[1].GetValue().GetType());
        EXPECT_FALSE(sent[1].GetValue().GetBool());
    }
    EXPECT_FALSE(bench.root.CanUndo());
}

TEST_F(PrxProgrammer, ModeButtonsPageAndFlipAreLiveControls)
{
    struct SRow
    {
        std::function<void()> call;
        int command;
    };
    const SRow rows[] = {
        {[this]() { programmer->SetButtonRecord(true); }, 359},
        {[this]() { programmer->SetButtonLoad(true); }, 360},
        {[this]() { programmer->SetButtonDelete(true); }, 361},
        {[this]() { programmer->SetButtonClear(true); }, 362},
        {[this]() { programmer->SetButtonRelease(true); }, 363},
        {[this]() { programmer->SetButtonStack(true); }, 364},
        {[this]() { programmer->SetPage(6); }, 366},
        {[this]() { programmer->Flip(); }, 100},
        {[this]() { programmer->RemoveAttribute(utIris); }, 455},
    };
    // Each call is made twice and sends twice, because these controls are not compared with the
    // mirror; none of them makes an undo step.
    for (const SRow& row : rows)
    {
        row.call();
        row.call();
        const std::vector<CMacro> sent = SentNow();
        EXPECT_EQ((std::vector<int>{row.command, row.command}), Commands(sent)) << "no comparison";
        EXPECT_EQ(TCmdClass::Programmer, sent[0].GetClassId());
    }
    EXPECT_FALSE(bench.root.CanUndo());
}

TEST_F(PrxProgrammer, DeleteModeAndTheFineFlagSendOnlyAChange)
{
    // SetDeleteMode compares with the delete LED. False equals the default off and sends nothing,
    // and true sends 456. Once the LED answers on, true sends nothing.
    programmer->SetDeleteMode(false);
    EXPECT_TRUE(SentNow().empty());
    programmer->SetDeleteMode(true);
    EXPECT_EQ(std::vector<int>{456}, Commands(SentNow()));
    Answer(349, CValue(true));
    programmer->SetDeleteMode(true);
    EXPECT_TRUE(SentNow().empty()) << "the LED is on already";
    EXPECT_FALSE(bench.root.CanUndo());

    // SetFlag367 compares with flag 367. A change sends 368 in an undoable list whose inverse
    // sends false.
    programmer->SetFlag367(false);
    EXPECT_TRUE(SentNow().empty());
    programmer->SetFlag367(true);
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(368, static_cast<int>(sent[0].GetMacro(0).GetCommand()));
    EXPECT_TRUE(sent[0].GetMacro(0).GetValue().GetBool());
    ASSERT_TRUE(sent[0].IsUndoable());
    CMacroList undo = sent[0];
    undo.Invert();
    EXPECT_FALSE(undo.GetMacro(0).GetValue().GetBool());
    EXPECT_TRUE(bench.root.CanUndo());
}

// The engine announces a new stream with Add and a list code, and nothing
// counts it; one count answers everything of a frame.
TEST_F(PrxProgrammer, NewStreamsOfAFrameCostOneCount)
{
    // Each of the 48 rounds answers 16 and delivers codes 3 and 314, yet count 1 and 350 are asked
    // for only once each.
    for (int i = 0; i < 48; ++i)
    {
        Answer(16, CValue("Fixture " + std::to_string(i)));
        bench.Deliver(Bench::Notice(TCmdClass::Programmer, 3));
        bench.Deliver(Bench::Notice(TCmdClass::Programmer, 314));
    }
    EXPECT_EQ((std::vector<int>{1, 350}), Commands(SentNow()));
}

// Surplus streams leave from the back; the streams that stay refresh
// themselves by the local refresh, asking their count and fixture.
TEST_F(PrxProgrammer, ACountAnswerTrimsFromTheBackAndRefreshesEveryStream)
{
    Streams(3);
    CPrxProgrammerStream* first = programmer->GetStream(0);
    CCodeRecorder recorder;
    recorder.Observe(programmer);
    // Trimming to one keeps the first stream object and raises 3 once. The survivor is refreshed
    // with 1 and 113 on the stream class at index 0.
    bench.Deliver(Bench::Macro(TCmdClass::Programmer, TCmdCommand::GetCount, CValue(1u)));
    EXPECT_EQ(1u, programmer->GetCountStream());
    EXPECT_EQ(first, programmer->GetStream(0));
    EXPECT_EQ(std::vector<int>{3}, recorder.Take());
    const std::vector<CMacro> sent = SentNow();
    EXPECT_EQ((std::vector<int>{1, 113}), Commands(sent));
    EXPECT_EQ(TCmdClass::ProgrammerStream, sent[0].GetClassId());
    EXPECT_EQ(0, sent[0].GetIndex0());
    recorder.UnobserveAll();
}

TEST_F(PrxProgrammer, StreamNoticesAndAnswers)
{
    Patch({"Par"});
    Streams(1);
    CPrxProgrammerStream* stream = programmer->GetStream(0);
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // On a stream, 3 asks for the change count, 6 asks for nothing, and 15 and 0 both ask for the
    // count and 113.
    for (const SRow& row : {SRow{3, {1}}, SRow{6, {}}, SRow{15, {1, 113}}, SRow{0, {1, 113}}})
    {
        bench.Deliver(Bench::Notice(TCmdClass::ProgrammerStream, row.code, 0));
        EXPECT_EQ(row.requests, Commands(SentNow())) << row.code;
    }
    // A new change of the stream is announced with Add alone.
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerStream, TCmdCommand::Add, CValue(3u), 0));
    EXPECT_EQ(std::vector<int>{1}, Commands(SentNow()));

    CCodeRecorder recorder;
    recorder.Observe(stream);
    CPrxFixture* par = bench.root.GetFixtureManager()->GetFixture(0);
    // PAR resolves to Par, so name matching ignores case, and the stream keeps the fixture's own
    // label. A second answer naming the same fixture raises nothing.
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerStream, TCmdCommand::GetFixture, CValue("PAR"), 0));
    EXPECT_EQ(par, stream->GetFixtureSub());
    EXPECT_EQ("Par", stream->GetFixtureName());
    EXPECT_EQ(std::vector<int>{15}, recorder.Take());
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerStream, TCmdCommand::GetFixture, CValue("par"), 0));
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(stream, programmer->FindStream(par));
    EXPECT_EQ(0, programmer->IndexOfStream(par));
    EXPECT_EQ(nullptr, programmer->FindStream(nullptr)) << "no stream is unresolved";

    // The cleaner's hook: the stream stays, without its fixture, and asks
    // for the fixture's name again.
    programmer->OnFixtureSubRemoved(par);
    EXPECT_EQ(nullptr, stream->GetFixtureSub());
    EXPECT_EQ(std::string(), stream->GetFixtureName());
    // Losing its fixture raises 15, and the stream asks for 113 again.
    EXPECT_EQ(std::vector<int>{15}, recorder.Take());
    EXPECT_EQ(1u, programmer->GetCountStream());
    EXPECT_EQ(stream, programmer->FindStream(nullptr));
    EXPECT_EQ(std::vector<int>{113}, Commands(SentNow()));
    CDigestBuilder builder;
    // The stream's digest is then that of an empty name.
    builder.AddString("");
    EXPECT_EQ(builder.GetDigest().ToText(), stream->GetDigest().ToText());

    // An unknown name leaves the stream unresolved and raises nothing.
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerStream, TCmdCommand::GetFixture, CValue("nobody"), 0));
    EXPECT_TRUE(recorder.Take().empty()) << "still none";
    recorder.UnobserveAll();
}

TEST_F(PrxProgrammer, ChangesMirrorTheirTypeAndValue)
{
    Patch({"Par"});
    Streams(1);
    CPrxProgrammerStream* stream = programmer->GetStream(0);
    CCodeRecorder list;
    list.Observe(stream);
    // Count 2 makes two changes and raises 3. Each new change asks for 48 and 111, carrying the
    // stream index and its own index.
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerStream, TCmdCommand::GetCount, CValue(2u), 0));
    EXPECT_EQ(std::vector<int>{3}, list.Take());
    ASSERT_EQ(2u, stream->GetCountChange());
    const std::vector<CMacro> sent = SentNow();
    EXPECT_EQ((std::vector<int>{48, 111, 48, 111}), Commands(sent));
    EXPECT_EQ(TCmdClass::ProgrammerChange, sent[2].GetClassId());
    EXPECT_EQ(0, sent[2].GetIndex0());
    EXPECT_EQ(1, sent[2].GetIndex1());

    CPrxProgrammerChange* change = stream->GetChange(1);
    // An unanswered change reports type 60 and no value.
    EXPECT_EQ(60u, change->GetAttribute());
    EXPECT_EQ(vtUnknown, change->GetValue().GetType());
    CCodeRecorder recorder;
    recorder.Observe(change);
    // Equal answers repeated raise once each: type 3 raises 500 and value 0.5 raises 56.
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerChange, TCmdCommand::GetAttribute, CValue(3u), 0, 1));
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerChange, TCmdCommand::GetAttribute, CValue(3u), 0, 1));
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerChange, TCmdCommand::GetValue, CValue(0.5f), 0, 1));
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerChange, TCmdCommand::GetValue, CValue(0.5f), 0, 1));
    EXPECT_EQ((std::vector<int>{500, 56}), recorder.Take());
    // Type 3 is found at change index 1 as utDimmer; focus is absent.
    EXPECT_EQ(1, stream->IndexOfAttribute(utDimmer));
    EXPECT_EQ(-1, stream->IndexOfAttribute(utFocus));
    // A change's digest is its type as an int, then its value.
    CDigestBuilder builder;
    builder.AddInt(3);
    builder.AddValue(CValue(0.5f));
    EXPECT_EQ(builder.GetDigest().ToText(), change->GetDigest().ToText());

    // On a change, 56 asks for 111, 500 asks for 48, 6 asks for nothing, and 0 and 41 ask for
    // both.
    for (const auto& row : std::vector<std::pair<uint32_t, std::vector<int>>>{
             {56, {111}}, {500, {48}}, {6, {}}, {0, {48, 111}}, {41, {48, 111}}})
    {
        bench.Deliver(Bench::Notice(TCmdClass::ProgrammerChange, row.first, 0, 1));
        EXPECT_EQ(row.second, Commands(SentNow())) << row.first;
    }

    // Which fixtures hold which types, for the programmer screen's pages.
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerStream, TCmdCommand::GetFixture, CValue("Par"), 0));
    CPrxFixtureSub* par = bench.root.GetFixtureManager()->GetFixture(0);
    // True when a stream for one of the listed fixtures holds the type; an empty fixture list or
    // type list gives false.
    EXPECT_TRUE(programmer->HasAttribute(utDimmer, {nullptr, par}));
    EXPECT_FALSE(programmer->HasAttribute(utFocus, {par}));
    EXPECT_FALSE(programmer->HasAttribute(utDimmer, {}));
    EXPECT_TRUE(programmer->HasAnyAttribute({utFocus, utDimmer}, {par}));
    EXPECT_FALSE(programmer->HasAnyAttribute({}, {par}));

    // A count of 0 deletes every change, each announcing its end, and the
    // list code once.
    list.Take();
    CCodeRecorder changes;
    // dropOnRelease is set on the recorders watching changes, since the count of 0 below deletes
    // those changes.
    changes.dropOnRelease = true;
    changes.Observe(stream->GetChange(0));
    recorder.dropOnRelease = true;
    bench.Deliver(Bench::Macro(TCmdClass::ProgrammerStream, TCmdCommand::GetCount, CValue(0u), 0));
    // Each change raises 6 as it goes, while the stream raises 3 only once.
    EXPECT_EQ(std::vector<int>{6}, recorder.Take());
    EXPECT_EQ(std::vector<int>{6}, changes.Take());
    EXPECT_EQ(std::vector<int>{3}, list.Take());
    list.UnobserveAll();
}
