/*
 * Tests the playback manager through a CPlaybackBench. The areas covered are reading and writing
 * the playbacks section against a golden file and inline XML, bank arithmetic, the command
 * messages it answers and notifies, modified flags, digests and remote client records. Helpers
 * turn a manager into printed XML and back, build command macros, and filter the bench's outgoing
 * macros into answers or notification codes. Tests act through messages or setters and then
 * inspect what the bench collected. Outgoing() drains everything sent so far, so tests call it
 * before an action to isolate that action's messages.
 */
#include "engine/playback/PlaybackManager.h"

#include "engine/core/ClientMessage.h"
#include "engine/core/ClientMessageSink.h"
#include "engine/core/Options.h"
#include "engine/playback/Playback.h"
#include "engine/playback/Programmer.h"
#include "platform/Folders.h"
#include "support/PlaybackTestSupport.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Command numbers without a named TCmdCommand enumerator, cast from raw values and used in these
// tests only under these names.
const TCmdCommand kHasTarget = static_cast<TCmdCommand>(231);
const TCmdCommand kGetBundle = static_cast<TCmdCommand>(234);
const TCmdCommand kSetBundle = static_cast<TCmdCommand>(235);
const TCmdCommand kSetBackground = static_cast<TCmdCommand>(237);
const TCmdCommand kGetFaderStart = static_cast<TCmdCommand>(246);
const TCmdCommand kSetFaderStart = static_cast<TCmdCommand>(247);
const TCmdCommand kSetBankFader = static_cast<TCmdCommand>(265);
const TCmdCommand kSetBankButton = static_cast<TCmdCommand>(267);
const TCmdCommand kBankUp = static_cast<TCmdCommand>(268);
const TCmdCommand kBankDown = static_cast<TCmdCommand>(269);
const TCmdCommand kSwapButtons = static_cast<TCmdCommand>(308);

// Opens in binary so line endings stay as stored for the byte-for-byte golden comparison. A
// missing file reads as an empty string, which the golden test rejects with ASSERT_FALSE before
// going on.
std::string ReadGolden(const std::string& name)
{
    std::ifstream file(std::string(TAVRIK_TEST_DATA) + "/playbacks/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The playbacks section the manager writes, as the show file prints it.
std::string Written(CPlaybackManager& manager)
{
    TiXmlElement section("playbacks");
    manager.WriteXml(&section);
    return PrintXml(section);
}

// Reads a playbacks section from text the way the show file is read.
void Read(CPlaybackManager& manager, const std::string& text)
{
    TiXmlDocument document;
    manager.ReadXml(ParseRoot(document, text));
}

// Collects every message the manager broadcasts to remote clients so tests can count and inspect
// them. Tests detach it with SetClientMessageSink(nullptr) before it goes out of scope, since the
// manager only holds the pointer.
struct SRecords : public CClientMessageSink
{
    void Broadcast(const CClientMessage& message) override { sent.push_back(message); }
    std::vector<CClientMessage> sent;
};

// A negative index leaves index 0 unset, which is how manager-wide commands are sent. The value
// defaults to an empty CValue for queries that carry nothing.
CMacro Message(TCmdClass classId, TCmdCommand command, int32_t index = -1, const CValue& value = CValue())
{
    CMacro macro(classId, command);
    if (index >= 0)
    {
        macro.SetIndex(0, index);
    }
    macro.SetValue(value);
    return macro;
}

// The answers (not notifications) of the playback classes among the messages.
std::vector<CMacro> Answers(const std::vector<CMacro>& macros)
{
    std::vector<CMacro> found;
    for (const CMacro& macro : macros)
    {
        const int classId = static_cast<int>(macro.GetClassId());
        // Notifications sent alongside an answer are dropped here, so they cannot shift the answer
        // positions the tests index into.
        if ((classId == 59 || (classId >= 61 && classId <= 63)) && macro.GetCommand() != TCmdCommand::Notify)
        {
            found.push_back(macro);
        }
    }
    return found;
}

// Codes come back in the order sent. A negative index accepts every index; otherwise only macros
// whose first index matches are taken.
std::vector<uint32_t> Codes(const std::vector<CMacro>& macros, TCmdClass classId, int32_t index = -1)
{
    std::vector<uint32_t> codes;
    for (const CMacro& macro : macros)
    {
        if (macro.GetClassId() == classId && macro.GetCommand() == TCmdCommand::Notify &&
            (index < 0 || macro.GetIndex(0) == index))
        {
            codes.push_back(macro.GetValue().GetUnsigned());
        }
    }
    return codes;
}
} // namespace

// Reading and then writing must reproduce the golden text byte for byte. The file covers escaped
// label characters, a 300-character label and a button at the last index, 63. Loading must also
// leave the manager unmodified.
TEST(PlaybackManagerFile, ThePlaybacksSectionRoundTripsItsGoldenFile)
{
    CPlaybackBench bench;
    const std::string golden = ReadGolden("playbacks.xml");
    ASSERT_FALSE(golden.empty());
    Read(*bench.playbacks, golden);
    CPlayback* fader = bench.Fader(0);
    EXPECT_EQ(static_cast<uint32_t>(pfCueList), fader->GetFunction());
    EXPECT_EQ("Caf\xc3\xa9 & <Friends> \"quoted\" 'single'", fader->GetLabel());
    EXPECT_FLOAT_EQ(0.75f, fader->GetLevel());
    EXPECT_FLOAT_EQ(0.25f, fader->GetSpeed());
    EXPECT_FLOAT_EQ(1.0f, fader->GetAttack());
    EXPECT_FLOAT_EQ(-0.5f, fader->GetParameter3());
    EXPECT_TRUE(fader->GetFaderStart());
    EXPECT_TRUE(fader->GetBackground());
    EXPECT_EQ(3u, fader->GetBundle());
    EXPECT_EQ(std::string(300, 'L'), bench.Fader(1)->GetLabel());
    EXPECT_EQ(static_cast<uint32_t>(pfGroup), bench.Fader(1)->GetFunction());
    EXPECT_EQ(static_cast<uint32_t>(pfStackList), bench.Button(63)->GetFunction());
    EXPECT_EQ("\xe2\x98\x83 snow", bench.Button(63)->GetLabel());
    EXPECT_FALSE(bench.playbacks->IsModified()) << "a loaded show is unchanged";
    EXPECT_EQ(golden, Written(*bench.playbacks));
}

// Label bytes that are not valid UTF-8 are read as Latin-1. Each one comes back in its two-byte
// UTF-8 form, is written that way, and reading the written text again leaves it unchanged.
TEST(PlaybackManagerFile, ALatinOneLabelIsReadAndWrittenAsUtf8)
{
    CPlaybackBench bench;
    Read(*bench.playbacks, "<playbacks><buttons><playback function=\"Group\">Caf\xe9 \xbd</playback>"
                           "</buttons></playbacks>");
    EXPECT_EQ("Caf\xc3\xa9 \xc2\xbd", bench.Button(0)->GetLabel());
    const std::string written = Written(*bench.playbacks);
    EXPECT_NE(std::string::npos, written.find(">Caf\xc3\xa9 \xc2\xbd</playback>"));
    Read(*bench.playbacks, written);
    EXPECT_EQ("Caf\xc3\xa9 \xc2\xbd", bench.Button(0)->GetLabel());
}

// A playback at its defaults writes only its index. Once assigned, it adds the function name and
// puts the label in the element text rather than in an attribute.
TEST(PlaybackManagerFile, ADefaultPlaybackWritesOnlyItsIndexAndLabel)
{
    CPlaybackBench bench;
    TiXmlElement element("playback");
    bench.Fader(12)->WriteXml(&element);
    EXPECT_EQ("<playback index=\"12\"></playback>\n", PrintXml(element));
    CPlaybackBench::Assign(bench.Button(3), pfCueList, "Nothing yet");
    TiXmlElement assigned("playback");
    bench.Button(3)->WriteXml(&assigned);
    EXPECT_EQ("<playback index=\"3\" function=\"Cuelist\">Nothing yet</playback>\n", PrintXml(assigned));
}

// parameter0, parameter1 and parameter2 land in level, speed and attack, and a label attribute
// beats the element text. The second element shows the strict rules: an unknown function name
// becomes none, a flag is set only by lowercase true, an unparsable number is logged and the old
// value kept, and out-of-range numbers are clamped (speed 7 to 1, parameter3 -3 to -1). In the
// third element parameter0 0.6 replaces level 0.3. The section named Faders does not match, so
// fader 3 stays empty.
TEST(PlaybackManagerFile, ReadingTakesOlderNamesAndExactFlags)
{
    CPlaybackBench bench;
    Read(*bench.playbacks, "<playbacks><faders>"
                           "<playback function=\"STACKLIST\" parameter0=\"0.4\" parameter1=\"0.9\" "
                           "parameter2=\"0.1\" label=\"Attribute wins\">Text loses</playback>"
                           "<playback function=\"Chaser\" fader_start=\"True\" background=\"true\" "
                           "level=\"nan\" speed=\"7\" parameter3=\"-3\" bundle=\"12\">Odd</playback>"
                           "<playback level=\"0.3\" parameter0=\"0.6\">Later wins</playback>"
                           "</faders><Faders><playback level=\"1\">Ignored</playback></Faders></playbacks>");
    CPlayback* first = bench.Fader(0);
    EXPECT_EQ(static_cast<uint32_t>(pfStackList), first->GetFunction());
    EXPECT_EQ("Attribute wins", first->GetLabel());
    EXPECT_FLOAT_EQ(0.4f, first->GetLevel());
    EXPECT_FLOAT_EQ(0.9f, first->GetSpeed());
    EXPECT_FLOAT_EQ(0.1f, first->GetAttack());
    CPlayback* second = bench.Fader(1);
    EXPECT_EQ(static_cast<uint32_t>(pfNone), second->GetFunction()) << "an unknown function is none";
    EXPECT_FALSE(second->GetFaderStart()) << "only exactly \"true\"";
    EXPECT_TRUE(second->GetBackground());
    EXPECT_FLOAT_EQ(0.0f, second->GetLevel()) << "a level that is no number is left";
    const std::vector<std::string> lines = bench.log.Texts();
    EXPECT_NE(lines.end(),
              std::find(lines.begin(), lines.end(),
                        "Playback: Unreadable number \"nan\" in attribute level of a playback element; "
                        "the value is kept"));
    EXPECT_FLOAT_EQ(1.0f, second->GetSpeed()) << "clamped";
    EXPECT_FLOAT_EQ(-1.0f, second->GetParameter3());
    EXPECT_EQ(12u, second->GetBundle());
    EXPECT_FLOAT_EQ(0.6f, bench.Fader(2)->GetLevel());
    EXPECT_EQ("", bench.Fader(3)->GetLabel()) << "a section of another name is ignored";
    EXPECT_FLOAT_EQ(0.0f, bench.Fader(3)->GetLevel());
}

// Seventy fader elements give 64 faders and a log line counting 6 skipped. The two button elements
// around a comment fill buttons 0 and 1, and the rest are topped up empty. Outgoing() is drained
// first so the NOTIFY_LIST check sees only what the read sent.
TEST(PlaybackManagerFile, SectionsAreToppedUpToAndCutAtSixtyFour)
{
    CPlaybackBench bench;
    std::string text = "<playbacks><faders>";
    for (int i = 0; i < 70; ++i)
    {
        text += "<playback>F" + std::to_string(i) + "</playback>";
    }
    text += "</faders><buttons><playback>B0</playback><!-- a note "
            "--><playback>B1</playback></buttons></playbacks>";
    bench.Outgoing();
    Read(*bench.playbacks, text);
    EXPECT_EQ(64u, bench.playbacks->GetCountPlayback(0));
    EXPECT_EQ("F63", bench.Fader(63)->GetLabel());
    EXPECT_EQ(64u, bench.playbacks->GetCountPlayback(1));
    EXPECT_EQ("B1", bench.Button(1)->GetLabel()) << "a comment is no playback";
    EXPECT_EQ("", bench.Button(2)->GetLabel());
    EXPECT_EQ(3u, bench.playbacks->GetCountPlayback(2)) << "the globals stay";
    bool logged = false;
    for (const std::string& line : bench.log.Texts())
    {
        logged =
            logged || (line.find("PlaybackManager: ") == 0 && line.find("6 skipped") != std::string::npos);
    }
    EXPECT_TRUE(logged);
    const std::vector<CMacro> out = bench.Outgoing();
    const std::vector<uint32_t> codes = Codes(out, TCmdClass::PlaybackManager);
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), static_cast<uint32_t>(NOTIFY_LIST)));
    // GetCount without an index answers with the size of a section, 64 here.
    bench.Send(Message(TCmdClass::PlaybackManager, TCmdCommand::GetCount));
    const std::vector<CMacro> answers = Answers(bench.Outgoing());
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(64u, answers[0].GetValue().GetUnsigned());

    // Without a section every fader and button is new.
    bench.playbacks->ReadXml(nullptr);
    EXPECT_EQ("", bench.Fader(5)->GetLabel());
    EXPECT_EQ(64u, bench.playbacks->GetCountPlayback(0));
}

// Binding copies the list's attack (0.2) into the button, and setting the button's attack (0.5)
// writes through to the list. The written text has no attack attribute. Reading still leaves the
// button at 0.5, and binding carries 0.5 into the list even though the list was reset to 0 before
// the read.
TEST(PlaybackManagerFile, AnAttackOfOneHalfSurvivesSaveAndLoad)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    CCueList* list = bench.LevelList("A", {"D1"});
    list->SetAttack(0.2f);
    CPlayback* button = CPlaybackBench::Assign(bench.Button(0), pfCueList, "A");
    EXPECT_FLOAT_EQ(0.2f, button->GetAttack()) << "binding takes the list's attack";
    button->SetAttack(0.5f, false);
    EXPECT_FLOAT_EQ(0.5f, list->GetAttack());
    const std::string written = Written(*bench.playbacks);
    EXPECT_EQ(std::string::npos, written.find("attack=")) << "0.5 is not written";
    // The list's own attack is not stored with it: a fresh show has 0.
    list->SetAttack(0.0f);
    Read(*bench.playbacks, written);
    EXPECT_FLOAT_EQ(0.5f, bench.Button(0)->GetAttack());
    EXPECT_FLOAT_EQ(0.5f, list->GetAttack());
}

// A group whose label is empty must not match a playback assigned with an empty label, neither
// through BindTargets nor through RebindGroup. With nothing bound, the fader's level never reaches
// the group.
TEST(PlaybackManager, AnEmptyLabelNeverBinds)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    CGroup* group = bench.Group("Blank", {"D1"});
    group->SetLabel("");
    CPlayback* fader = CPlaybackBench::Assign(bench.Fader(0), pfGroup, "");
    bench.playbacks->BindTargets();
    bench.playbacks->RebindGroup(nullptr);
    EXPECT_EQ(nullptr, fader->GetGroup());
    fader->SetLevel(1.0f, false);
    EXPECT_FLOAT_EQ(0.0f, group->GetLevel());
}

// Clear resets function, label, target, bundle and both flags on faders and buttons but keeps
// their levels. Global 0 keeps its bound fog list and its fader start.
TEST(PlaybackManager, ClearEmptiesFadersAndButtonsAndLeavesTheGlobals)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    bench.Named("Fog Machine", "Fog");
    bench.LevelList("A", {"D1"});
    for (CPlayback* playback : {bench.Fader(4), bench.Button(4)})
    {
        CPlaybackBench::Assign(playback, pfCueList, "A");
        playback->SetBundle(2);
        playback->SetFaderStart(true);
        playback->SetBackground(true);
        playback->SetLevel(0.5f, false);
    }
    bench.playbacks->Clear();
    for (CPlayback* playback : {bench.Fader(4), bench.Button(4)})
    {
        EXPECT_EQ(static_cast<uint32_t>(pfNone), playback->GetFunction());
        EXPECT_EQ("", playback->GetLabel());
        EXPECT_EQ(nullptr, playback->GetCueList());
        EXPECT_EQ(0u, playback->GetBundle());
        EXPECT_FALSE(playback->GetFaderStart()) << "a new show starts without fader start";
        EXPECT_FALSE(playback->GetBackground());
        EXPECT_FLOAT_EQ(0.5f, playback->GetLevel()) << "levels stay";
    }
    EXPECT_NE(nullptr, bench.Global(0)->GetCueList());
    EXPECT_TRUE(bench.Global(0)->GetFaderStart());
}

// Banks from the settings are taken modulo 64: 100 gives 36 and 0xFFFFFFF0 gives 48. Bank 36 shows
// the same eight faders as bank 4, starting at fader 32 (36 mod 8 is 4, times 8 is 32).
// PreviousBank first folds into 0 to 7, so 36 steps to 3, and it writes the new bank back to the
// options. Only the options are given to the manager, which is enough for this arithmetic.
TEST(PlaybackManager, BanksStartFromTheSettingsModuloSixtyFour)
{
    CPlaybackBench bench;
    COptions* options = bench.engine.GetOptions();
    options->SetBankFader(100);
    options->SetBankButton(0xFFFFFFF0u);
    CPlaybackManager manager(nullptr, nullptr, nullptr, nullptr, options, nullptr);
    EXPECT_EQ(36, manager.GetBank(0));
    EXPECT_EQ(48, manager.GetBank(1));
    EXPECT_EQ(manager.GetPlayback(0, 32), manager.GetPlaybackInBank(0, 0));
    manager.PreviousBank(0);
    EXPECT_EQ(3, manager.GetBank(0));
    EXPECT_EQ(3u, options->GetBankFader());
}

// Points the data directory at a temporary folder holding an options file with banks 100 and 13,
// then starts a stepped engine, which begins on 36 and 13. The inner scope destroys the engine
// before the previous data directory is restored.
TEST(PlaybackManager, TheEngineStartsOnTheBanksOfItsSettingsFile)
{
    CTempFolder data;
    const boost::filesystem::path previous = DataDirectory();
    DataDirectory() = data.Path();
    SetProgramIdentity(kApplicationTavrik, CVersion(1, 3, 96));
    std::ofstream((data.Path() / "options.xml").string())
        << "<?xml version=\"1.0\" ?>\n<kelmar application=\"Tavrik\" version=\"1.3.96\">\n<options>\n"
           "<bank_fader>100</bank_fader>\n<bank_button>13</bank_button>\n</options>\n</kelmar>\n";
    {
        CEngine engine{CEngine::Stepped()};
        EXPECT_EQ(36, engine.GetPlaybackManager()->GetBank(0));
        EXPECT_EQ(13, engine.GetPlaybackManager()->GetBank(1));
    }
    DataDirectory() = previous;
}

TEST(PlaybackManager, BankMessagesAnswerChangeAndNotify)
{
    CPlaybackBench bench;
    // Fader bank 5 and button bank 66 (which folds to 2) each raise one manager notification, 298
    // and 299 in that order.
    bench.Send(Message(TCmdClass::PlaybackManager, kSetBankFader, -1, CValue(5u)));
    bench.Send(Message(TCmdClass::PlaybackManager, kSetBankButton, -1, CValue(66u)));
    std::vector<CMacro> out = bench.Outgoing();
    EXPECT_EQ((std::vector<uint32_t>{298, 299}), Codes(out, TCmdClass::PlaybackManager));
    // The faders of the new bank, three banks' worth, are refreshed.
    std::vector<int32_t> refreshed;
    for (const CMacro& macro : out)
    {
        if (macro.GetClassId() == TCmdClass::PlaybackFader &&
            macro.GetValue().GetUnsigned() == NOTIFY_UNKNOWN)
        {
            refreshed.push_back(macro.GetIndex(0));
        }
    }
    // Bank 5 starts at fader 40 (5 times 8). Three banks of eight make 24 refreshed indices, 40
    // through 63.
    ASSERT_EQ(24u, refreshed.size());
    EXPECT_EQ(40, refreshed.front());
    EXPECT_EQ(63, refreshed.back());
    // BankUp on faders takes 5 to 6; the two BankDowns on buttons take 2 to 1 and then to 0.
    bench.Send(Message(TCmdClass::PlaybackManager, kBankUp, -1, CValue(0u)));
    bench.Send(Message(TCmdClass::PlaybackManager, kBankDown, -1, CValue(1u)));
    bench.Send(Message(TCmdClass::PlaybackManager, kBankDown, -1, CValue(1u)));
    EXPECT_EQ(6, bench.playbacks->GetBank(0));
    EXPECT_EQ(0, bench.playbacks->GetBank(1));
    bench.Outgoing();
    // 64 folds to 0, the bank already set, so no manager notification follows.
    bench.Send(Message(TCmdClass::PlaybackManager, kSetBankButton, -1, CValue(64u)));
    EXPECT_TRUE(Codes(bench.Outgoing(), TCmdClass::PlaybackManager).empty()) << "the same bank again";
    bench.Send(Message(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankFader));
    bench.Send(Message(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankButton));
    const std::vector<CMacro> answers = Answers(bench.Outgoing());
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(6u, answers[0].GetValue().GetUnsigned());
    EXPECT_EQ(0u, answers[1].GetValue().GetUnsigned());
}

TEST(PlaybackManager, PlaybackMessagesSetAndAnswer)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    bench.LevelList("A", {"D1"});
    const TCmdClass fader = TCmdClass::PlaybackFader;
    // The lowercase label a binds list A. That is why the label answer below has the list's
    // spelling and GetCount answers the list's cue count.
    bench.Send(Message(fader, TCmdCommand::SetFunction, 7, CValue(0u)));
    bench.Send(Message(fader, TCmdCommand::SetLabel, 7, CValue("a")));
    // The answers below read these primary and tertiary levels back as 1 and 0.
    bench.Send(Message(fader, TCmdCommand::ccSetLevelPri, 7, CValue(1.5f)));
    bench.Send(Message(fader, TCmdCommand::ccSetLevelSec, 7, CValue(0.25f)));
    bench.Send(Message(fader, TCmdCommand::ccSetLevelTer, 7, CValue(-1.0f)));
    bench.Send(Message(fader, kSetBundle, 7, CValue(4u)));
    bench.Send(Message(fader, kSetBackground, 7, CValue(true)));
    bench.Send(Message(fader, kSetFaderStart, 7, CValue(true)));
    bench.Send(Message(fader, TCmdCommand::ccSetButtonPri, 7, CValue(true)));
    bench.Outgoing();
    const TCmdCommand queries[] = {TCmdCommand::GetFunction,
                                   TCmdCommand::GetLabel,
                                   TCmdCommand::ccGetLevelPri,
                                   TCmdCommand::ccGetLevelSec,
                                   TCmdCommand::ccGetLevelTer,
                                   kGetBundle,
                                   kGetFaderStart,
                                   kHasTarget,
                                   TCmdCommand::ccGetButtonPri,
                                   TCmdCommand::GetCount};
    for (TCmdCommand query : queries)
    {
        bench.Send(Message(fader, query, 7));
    }
    // Index 64 is past the last fader, so this query gets no answer and the ten answers line up
    // with the ten queries in order.
    bench.Send(Message(fader, TCmdCommand::GetLabel, 64));
    const std::vector<CMacro> answers = Answers(bench.Outgoing());
    ASSERT_EQ(10u, answers.size()) << "nothing for a fader that does not exist";
    EXPECT_EQ(0u, answers[0].GetValue().GetUnsigned());
    EXPECT_EQ("A", answers[1].GetValue().GetString()) << "the list's spelling";
    EXPECT_FLOAT_EQ(1.0f, answers[2].GetValue().GetFloat());
    EXPECT_FLOAT_EQ(0.25f, answers[3].GetValue().GetFloat());
    EXPECT_FLOAT_EQ(0.0f, answers[4].GetValue().GetFloat());
    EXPECT_EQ(4u, answers[5].GetValue().GetUnsigned());
    EXPECT_TRUE(answers[6].GetValue().GetBool());
    EXPECT_TRUE(answers[7].GetValue().GetBool());
    EXPECT_TRUE(answers[8].GetValue().GetBool());
    EXPECT_EQ(1u, answers[9].GetValue().GetUnsigned()) << "the list's cue count";
    EXPECT_EQ(7, answers[1].GetIndex(0));
    EXPECT_EQ(TCmdClass::PlaybackFader, answers[1].GetClassId());

    // A function past the last one is none: unbound, nothing to bind.
    bench.Send(Message(fader, TCmdCommand::SetFunction, 7, CValue(9u)));
    EXPECT_EQ(static_cast<uint32_t>(pfNone), bench.Fader(7)->GetFunction());
    EXPECT_EQ(nullptr, bench.Fader(7)->GetCueList());
    bench.Outgoing();
    bench.Send(Message(fader, kHasTarget, 7));
    const std::vector<CMacro> none = Answers(bench.Outgoing());
    ASSERT_EQ(1u, none.size());
    EXPECT_FALSE(none[0].GetValue().GetBool());
}

// A Clear message to button 2 resets its assignment, bundle and flags but keeps its speed, as the
// manager's own Clear keeps levels.
TEST(PlaybackManager, ClearByMessageKeepsTheLevels)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    bench.LevelList("A", {"D1"});
    CPlayback* button = CPlaybackBench::Assign(bench.Button(2), pfCueList, "A");
    button->SetBundle(5);
    button->SetFaderStart(true);
    button->SetBackground(true);
    button->SetSpeed(0.8f, false);
    bench.Send(Message(TCmdClass::PlaybackButton, TCmdCommand::Clear, 2));
    EXPECT_EQ(static_cast<uint32_t>(pfNone), button->GetFunction());
    EXPECT_EQ("", button->GetLabel());
    EXPECT_EQ(0u, button->GetBundle());
    EXPECT_FALSE(button->GetFaderStart());
    EXPECT_FALSE(button->GetBackground());
    EXPECT_FLOAT_EQ(0.8f, button->GetSpeed());
}

// Nine setter calls are made, one of them silent, so eight change codes arrive plus the modified
// code in front, nine in all. Each one is mirrored to the sink as a record carrying index1 9.
TEST(PlaybackManager, ChangesAreNotifiedByClassAndIndexUnlessSilent)
{
    CPlaybackBench bench;
    SRecords records;
    bench.playbacks->SetClientMessageSink(&records);
    CPlayback* button = bench.Button(9);
    button->SetLevel(0.5f, false);
    button->SetLevel(0.6f, true);
    button->SetSpeed(0.7f, false);
    button->SetAttack(0.1f, false);
    button->SetFlash(true, false);
    button->SetButtonRelease(true, false);
    button->SetBundle(3);
    button->SetBackground(true);
    button->SetFaderStart(true);
    const std::vector<uint32_t> codes = Codes(bench.Outgoing(), TCmdClass::PlaybackButton, 9);
    // The first change also marks the playback modified.
    EXPECT_EQ((std::vector<uint32_t>{4, 301, 302, 303, 316, 319, 164, 197, 160}), codes);
    ASSERT_EQ(codes.size(), records.sent.size()) << "each change also goes to the remote clients";
    EXPECT_EQ(41, records.sent[1].GetClassId());
    EXPECT_EQ(9, records.sent[1].GetIndex1());
    EXPECT_EQ(301u, records.sent[1].GetValue().GetUnsigned());
    bench.playbacks->SetClientMessageSink(nullptr);
}

// Only faders and buttons feed IsModified. SetModified(true) while IsModified is already true
// sends no manager notification. SetModified(false) also clears button 3's flag and notifies both
// the manager and that button.
TEST(PlaybackManager, ModifiedIsTheOwnFlagOrAnyFaderOrButtons)
{
    CPlaybackBench bench;
    EXPECT_FALSE(bench.playbacks->IsModified());
    bench.Global(1)->SetBundle(4);
    EXPECT_FALSE(bench.playbacks->IsModified()) << "the globals do not count";
    bench.Button(3)->SetLevel(0.2f, false);
    EXPECT_TRUE(bench.playbacks->IsModified());
    bench.Outgoing();
    bench.playbacks->SetModified(true);
    EXPECT_TRUE(Codes(bench.Outgoing(), TCmdClass::PlaybackManager).empty()) << "already modified";
    bench.playbacks->SetModified(false);
    EXPECT_FALSE(bench.Button(3)->IsModified());
    const std::vector<CMacro> out = bench.Outgoing();
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED}), Codes(out, TCmdClass::PlaybackManager));
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED}), Codes(out, TCmdClass::PlaybackButton, 3));
    // Saving clears it even without an element to write into.
    bench.Fader(0)->SetSpeed(0.1f, false);
    bench.playbacks->WriteXml(nullptr);
    EXPECT_FALSE(bench.playbacks->IsModified());
}

// Level and flash are runtime state and leave both digests alone. Fader start, background, bundle,
// function and label each change the fader's digest and with it the manager's. The bank is part of
// the manager's digest; the globals are not.
TEST(PlaybackManager, DigestsFollowTheStoredFieldsButNotTheLevels)
{
    CPlaybackBench bench;
    CPlayback* fader = bench.Fader(0);
    const CDigest manager = bench.playbacks->GetDigest();
    const CDigest start = fader->GetDigest();
    fader->SetLevel(0.9f, false);
    fader->SetFlash(true, false);
    EXPECT_EQ(start, fader->GetDigest());
    EXPECT_EQ(manager, bench.playbacks->GetDigest());
    std::vector<CDigest> seen = {start};
    fader->SetFaderStart(true);
    seen.push_back(fader->GetDigest());
    fader->SetBackground(true);
    seen.push_back(fader->GetDigest());
    fader->SetBundle(2);
    seen.push_back(fader->GetDigest());
    fader->SetFunction(pfGroup);
    seen.push_back(fader->GetDigest());
    fader->SetLabel("G");
    seen.push_back(fader->GetDigest());
    for (size_t i = 1; i < seen.size(); ++i)
    {
        EXPECT_NE(seen[i - 1], seen[i]) << i;
    }
    EXPECT_NE(manager, bench.playbacks->GetDigest());
    const CDigest before = bench.playbacks->GetDigest();
    bench.playbacks->SetBank(1, 3);
    EXPECT_NE(before, bench.playbacks->GetDigest());
    const CDigest withBank = bench.playbacks->GetDigest();
    bench.Global(0)->SetBundle(9);
    EXPECT_EQ(withBank, bench.playbacks->GetDigest()) << "the globals are not part of it";
}

TEST(PlaybackManagerRemote, PlaybackRecordsReachButtonsAndAreAnsweredToTheSender)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    CCueList* list = bench.LevelList("A", {"D1"});
    list->InsertCue(-1, false, true)->SetLabel("Second");
    list->SetLoop(false);
    CPlayback* button = CPlaybackBench::Assign(bench.Button(3), pfCueList, "A");
    button->SetSpeed(0.75f, false);
    button->SetBackground(true);
    SRecords records;
    bench.playbacks->SetClientMessageSink(&records);
    // Clears the sink, sends a record with index1 3, which addresses button 3, and returns only
    // what the manager broadcast in reply.
    auto ask = [&](int32_t record, int32_t attribute, int32_t index2 = 0, const CValue& value = CValue())
    {
        records.sent.clear();
        CClientMessage message(record, attribute);
        message.SetIndex1(3);
        message.SetIndex2(index2);
        message.SetValue(value);
        bench.playbacks->HandleClientMessage(message);
        return records.sent;
    };
    // Attribute 5 of record 41 answers with the bound list's label.
    std::vector<CClientMessage> sent = ask(41, 5);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ("A", sent.back().GetValue().GetString());
    EXPECT_FLOAT_EQ(0.25f, ask(41, 21).back().GetValue().GetFloat());
    EXPECT_EQ(1u, ask(41, 36).back().GetValue().GetUnsigned()) << "stopped";
    EXPECT_EQ(0xFFFFFFFFu, ask(41, 47).back().GetValue().GetUnsigned()) << "no cue yet";
    // No current cue, two cues, no loop, stopped (1), background.
    EXPECT_EQ(0xFF023101u, ask(41, 48).back().GetValue().GetUnsigned());
    sent = ask(41, 34, 0, CValue(true));
    EXPECT_EQ(41, sent.back().GetClassId()) << "the command is echoed";
    // True then false on attribute 34 make a press and let-go. The tick that follows runs the
    // list, after which the current cue is 0.
    ask(41, 34, 0, CValue(false));
    bench.Ticks(1);
    EXPECT_LT(list->GetState(), clsReleasing) << "a remote go press";
    EXPECT_EQ(0u, ask(41, 47).back().GetValue().GetUnsigned());
    // Record 43 addresses a cue of the button's list by index2. Cue 1 answers with its label; cue
    // 2 does not exist.
    EXPECT_EQ(1u, ask(43, 5, 1).size());
    EXPECT_EQ("Second", ask(43, 5, 1).back().GetValue().GetString());
    EXPECT_TRUE(ask(43, 5, 2).empty()) << "no such cue: nothing echoed";
    EXPECT_EQ(1u, ask(41, 99).size()) << "an unknown attribute is echoed unchanged";
    // Attribute 66 on the button releases its list, which is stopped by the next tick.
    ask(41, 66);
    bench.Ticks(1);
    EXPECT_EQ(clsStopped, list->GetState());

    // Record 40 attribute 66 releases all but the background playbacks.
    bench.LevelList("B", {"D1"});
    CPlayback* other = CPlaybackBench::Assign(bench.Fader(3), pfCueList, "B");
    ASSERT_NE(nullptr, other->GetCueList());
    bench.Go(other);
    bench.Go(button);
    records.sent.clear();
    bench.playbacks->HandleClientMessage(CClientMessage(40, 66));
    bench.Ticks(1);
    EXPECT_EQ(clsStopped, other->GetCueList()->GetState());
    EXPECT_LT(list->GetState(), clsReleasing);
    // The released playbacks tell the clients their news; the request
    // itself is echoed once.
    size_t echoes = 0;
    for (const CClientMessage& record : records.sent)
    {
        echoes += record.GetClassId() == 40 && record.GetAttribute() == 66 ? 1 : 0;
    }
    EXPECT_EQ(1u, echoes);
    // Fader 3 is never reached by a record.
    records.sent.clear();
    // Index1 64 is past the last button, so nothing is handled and the sink stays empty.
    CClientMessage fader(41, 5);
    fader.SetIndex1(64);
    bench.playbacks->HandleClientMessage(fader);
    EXPECT_TRUE(records.sent.empty());
    bench.playbacks->SetClientMessageSink(nullptr);
}

TEST(PlaybackManager, DeletingPlaybacksThatHoldRunningListsWalksOnlyLivePlaybacks)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    std::vector<CCueList*> lists;
    // Each of the four lists runs on a fader at index 0, 20, 40 or 60 and is also held by the
    // button at the same index.
    for (int i = 0; i < 4; ++i)
    {
        const std::string label = "L" + std::to_string(i);
        lists.push_back(bench.LevelList(label, {"D1"}));
        bench.Go(CPlaybackBench::Assign(bench.Fader(i * 20), pfCueList, label));
        CPlaybackBench::Assign(bench.Button(i * 20), pfCueList, label);
    }
    // Each list stops as its last holder goes, and the engine relays that
    // to the manager while it is still replacing its playbacks.
    bench.playbacks->ReadXml(nullptr);
    for (CCueList* list : lists)
    {
        EXPECT_EQ(clsStopped, list->GetState());
        EXPECT_EQ(0u, list->GetCountHolder());
    }
    // Every playback is new after the read, so BindTargets finds nothing and the dimmer is dark
    // after two ticks.
    bench.playbacks->BindTargets();
    bench.Ticks(2);
    EXPECT_EQ(0, bench.Channel(bench.patch->GetFixture(0)));
}
