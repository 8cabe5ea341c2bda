/*
 * Exercises CGroupManager: naming, ordering and removing groups, the master level and blackout,
 * automatic groups, XML reading and writing, modified flags, digests and teardown. Most tests
 * drive it through CGroupBench, sending macros with Exchange and reading back notify codes, while
 * a few build a bare manager with a null engine. Outgoing() is called before the step under test
 * to drain earlier messages, so the compared codes belong to that step. Fakes swapped into the
 * engine with CSwap record the triggers fired and the playback calls made, and are restored when
 * the swap leaves scope.
 */
#include "engine/playback/GroupManager.h"

#include "engine/core/NotifyCode.h"
#include "support/EngineFakes.h"
#include "support/GroupTestSupport.h"
#include "util/XmlFile.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{
// Feature numbers that CFakeActionListManager::Features() reports for the grand master and
// blackout triggers.
const uint32_t kGrandMaster = 1051;
const uint32_t kBlackout = 1052;

// Read in binary so line endings reach the comparison unchanged. A file that fails to open gives
// an empty string.
std::string ReadGolden(const std::string& name)
{
    std::ifstream file(std::string(TAVRIK_TEST_DATA) + "/groups/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Writes into a detached "groups" element and prints it with a four-space indent, which the
// byte-for-byte comparison with the golden file depends on.
std::string WriteSection(CGroupManager* groups)
{
    TiXmlElement section("groups");
    groups->WriteXml(&section);
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    section.Accept(&printer);
    return printer.CStr();
}

// Reads the text the way a show file is read: through our own reader.
void ReadSection(CGroupManager* groups, const std::string& text)
{
    TiXmlDocument document;
    // An ASSERT inside a helper returns only from the helper. On a parse failure, ReadXml is
    // skipped and the calling test goes on.
    ASSERT_TRUE(ParseXmlText(text, document));
    groups->ReadXml(document.RootElement());
}

std::vector<std::string> Labels(const CGroupManager& groups)
{
    std::vector<std::string> labels;
    for (unsigned int i = 0; i < groups.GetCountGroup(); ++i)
    {
        labels.push_back(groups.GetGroup(static_cast<int>(i))->GetLabel());
    }
    return labels;
}
} // namespace

// Three empty labels take Group01 to Group03. Case-insensitive clashes get " - Copy" and then " -
// Copy (2)". Removing by the lower-case "group02" frees that name, so the next default label
// reuses Group02 rather than Group04, and the group is appended at the end.
TEST(GroupManager, NewLabelsAreUniqueWithoutRegardToCase)
{
    CGroupManager groups(nullptr);
    for (int i = 0; i < 3; ++i)
    {
        groups.AddGroup("", -1, true);
    }
    groups.AddGroup("Front", -1, true);
    groups.AddGroup("FRONT", -1, true);
    groups.AddGroup("front", -1, true);
    groups.RemoveGroupByLabel("group02");
    groups.AddGroup("", -1, true);
    EXPECT_EQ((std::vector<std::string>{"Group01", "Group03", "Front", "FRONT - Copy", "front - Copy (2)",
                                        "Group02"}),
              Labels(groups));
    // Index 3 holds "FRONT - Copy". The lookup ignores case and needs the whole label, so "Fron"
    // finds nothing.
    EXPECT_EQ(groups.GetGroup(3), groups.FindByLabel("front - copy"));
    EXPECT_EQ(nullptr, groups.FindByLabel("Fron"));
}

TEST(GroupManager, AddPositions)
{
    const struct
    {
        int position;
        std::vector<std::string> expected;
    } cases[] = {{0, {"new", "a", "b"}},
                 {1, {"a", "new", "b"}},
                 {2, {"a", "b", "new"}},
                 {9, {"a", "b", "new"}},
                 {-1, {"a", "b", "new"}}};
    // Position 0 inserts in front. A position past the end, such as 9, appends just as -1 does.
    for (const auto& item : cases)
    {
        CGroupManager groups(nullptr);
        groups.AddGroup("a", -1, true);
        groups.AddGroup("b", -1, true);
        groups.AddGroup("new", item.position, false);
        EXPECT_EQ(item.expected, Labels(groups)) << item.position;
    }
}

TEST(GroupManager, ListMessages)
{
    CGroupBench bench;
    // Sends a GroupManager macro with the given command, first level and value, and -1 as the
    // second level, and returns what came out.
    const auto send = [&](int command, int32_t level0, const CValue& value)
    { return bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, command, level0, -1, value)); };

    // Add by message: empty labels get the default, -1 appends. The new
    // group is modified from the start, so the manager already is.
    EXPECT_EQ(std::vector<uint32_t>({NOTIFY_LIST}),
              CGroupBench::Codes(send(16, -1, CValue("")), TCmdClass::GroupManager));
    send(16, -1, CValue("Back"));
    send(16, 0, CValue("Front"));
    EXPECT_EQ((std::vector<std::string>{"Front", "Group01", "Back"}), bench.GroupLabels());
    // Command 1 answers with a single GetCount message holding the number of groups.
    const std::vector<CMacro> count =
        CGroupBench::Messages(send(1, -1, CValue()), TCmdClass::GroupManager, TCmdCommand::GetCount);
    ASSERT_EQ(1u, count.size());
    EXPECT_EQ(CValue(3u), count[0].GetValue());

    // Remove by index or label; out of range, unknown and other types change nothing.
    for (const CValue& nothing : {CValue(3u), CValue(4294967295u), CValue("Nobody"), CValue(1.0f)})
    {
        // Index 3 is one past the last of three groups, 4294967295 is the largest unsigned 32-bit
        // value, "Nobody" names no group, and a Float is neither an index nor a label.
        EXPECT_TRUE(send(20, -1, nothing).empty());
    }
    // Index 1 removes "Group01", and "BACK" removes "Back" regardless of case.
    send(20, -1, CValue(1u));
    send(20, -1, CValue("BACK"));
    EXPECT_EQ(std::vector<std::string>{"Front"}, bench.GroupLabels());

    // Clear.
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_LIST},
              CGroupBench::Codes(send(10, -1, CValue()), TCmdClass::GroupManager));
    EXPECT_EQ(0u, bench.groups->GetCountGroup());
    EXPECT_TRUE(send(10, -1, CValue()).empty()) << "clearing nothing raises nothing";

    // The digest answer.
    const std::vector<CMacro> digest =
        CGroupBench::Messages(send(315, -1, CValue()), TCmdClass::GroupManager, TCmdCommand::ccDigest);
    ASSERT_EQ(1u, digest.size());
    EXPECT_EQ(CValue(bench.groups->GetDigest()), digest[0].GetValue());
}

TEST(GroupManager, MovesStopAtTheEndsAndMovesByMessageRejectNonFiniteValues)
{
    CGroupBench bench;
    for (const char* label : {"a", "b", "c", "d"})
    {
        bench.groups->AddGroup(label, -1, true);
    }
    // Clearing the flag and draining first makes the move raise both NOTIFY_MODIFIED and
    // NOTIFY_LIST.
    bench.groups->SetModified(false);
    bench.Outgoing();
    // The second argument is a number of places to move, stopped at the ends. Here "c" moves 5
    // places from index 2 and halts at the last slot.
    bench.groups->MoveGroup(bench.groups->GetGroup(2), 5);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "d", "c"}), bench.GroupLabels());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED, NOTIFY_LIST}),
              CGroupBench::Codes(bench.Outgoing(), TCmdClass::GroupManager));
    // The last group cannot move a place further, a move of 0 places changes nothing, and a null
    // group is ignored; none of these sends anything.
    bench.groups->MoveGroup(bench.groups->GetGroup(3), 0);
    bench.groups->MoveGroup(bench.groups->GetGroup(3), 1);
    bench.groups->MoveGroup(nullptr, 1);
    EXPECT_TRUE(bench.Outgoing().empty());

    const struct
    {
        int32_t group;
        float places;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 1e9f, {"b", "d", "c", "a"}},
        {3, -4294967295.0f, {"a", "b", "d", "c"}},
        {1, 1.9f, {"a", "d", "b", "c"}},
        {2, -0.9f, {"a", "d", "b", "c"}},
        {0, std::numeric_limits<float>::quiet_NaN(), {"a", "d", "b", "c"}},
        {0, std::numeric_limits<float>::infinity(), {"a", "d", "b", "c"}},
        {9, 1.0f, {"a", "d", "b", "c"}},
    };
    for (const auto& item : cases)
    {
        const auto started = std::chrono::steady_clock::now();
        bench.Exchange(
            CGroupBench::Message(TCmdClass::GroupManager, 45, item.group, -1, CValue(item.places)));
        EXPECT_EQ(item.expected, bench.GroupLabels()) << item.places;
        // Each move, even across 1e9 places, has to finish within five seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << item.places;
    }
}

TEST(GroupManager, MasterAndBlackout)
{
    CGroupBench bench;
    CFixture* dimmer = bench.Dimmer();
    CFixture* bar = bench.Bar16();
    int cue = 0;
    // Both fixtures get 0.8 from a source keyed by the address of cue. Rendered at full master,
    // 0.8 of 255 is 204.
    dimmer->SetSourceValue(&cue, utDimmer, CValue(0.8f));
    bar->SetSourceValue(&cue, utDimmer, CValue(0.8f));
    const uint32_t barStart = bar->GetAddress().GetChannel();
    EXPECT_EQ(204, bench.Render(dimmer));
    // The level on the bar's second channel before any blackout, checked again once blackout is
    // lifted.
    const int openShutter = bench.Level(barStart + 1);
    bench.Outgoing();

    const struct
    {
        float master;
        int dmx;
    } masters[] = {{1.5f, 204}, {1.0f, 204}, {0.5f, 102}, {0.0f, 0}, {0.25f, 51}};
    for (const auto& item : masters)
    {
        bench.groups->SetMasterLevel(item.master);
        // Rendered at once, without waiting for a tick.
        EXPECT_EQ(item.dmx, bench.Level(dimmer->GetAddress().GetChannel())) << item.master;
        EXPECT_EQ(item.dmx, bench.Level(barStart)) << item.master;
    }
    EXPECT_EQ(0.25f, bench.groups->GetMasterLevel());
    // 1.5 is kept at full, which the master already was.
    EXPECT_EQ(3u, CGroupBench::Codes(bench.Outgoing(), TCmdClass::GroupManager).size());
    bench.groups->SetMasterLevel(0.25f);
    EXPECT_TRUE(bench.Outgoing().empty()) << "the same level changes nothing";
    // No number is no light.
    bench.groups->SetMasterLevel(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0.0f, bench.groups->GetMasterLevel());
    EXPECT_EQ(0, bench.Level(dimmer->GetAddress().GetChannel()));
    // Restores 0.25 and drains, so the blackout codes are checked on their own.
    bench.groups->SetMasterLevel(0.25f);
    bench.Outgoing();

    // With blackout on, the dimmer has no shutter and drops to 0. The bar keeps 0.8 × 0.25 × 255 =
    // 51 on its first channel, while its second channel goes to 0.
    bench.groups->SetBlackout(true);
    EXPECT_EQ(0, bench.Level(dimmer->GetAddress().GetChannel())) << "no shutter: no intensity";
    EXPECT_EQ(51, bench.Level(barStart)) << "the shutter takes the blackout";
    EXPECT_EQ(0, bench.Level(barStart + 1));
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_SHUTTER},
              CGroupBench::Codes(bench.Outgoing(), TCmdClass::GroupManager));
    // Setting the same blackout again sends nothing.
    bench.groups->SetBlackout(true);
    EXPECT_TRUE(bench.Outgoing().empty());
    // Toggling lifts the blackout: the dimmer returns to 51, and the bar's second channel returns
    // to its opening level.
    bench.groups->ToggleBlackout();
    EXPECT_FALSE(bench.groups->GetBlackout());
    EXPECT_EQ(51, bench.Level(dimmer->GetAddress().GetChannel()));
    EXPECT_EQ(openShutter, bench.Level(barStart + 1));
}

TEST(GroupManager, TheBlackoutButtonTogglesOnEveryPress)
{
    CGroupBench bench;
    const struct
    {
        bool pressed;
        bool blackout;
        bool raised;
    } steps[] = {{true, true, true},   {true, true, false}, {false, true, false},
                 {false, true, false}, {true, false, true}, {false, false, false}};
    for (const auto& step : steps)
    {
        const std::vector<CMacro> out =
            bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 457, -1, -1, CValue(step.pressed)));
        EXPECT_EQ(step.blackout, bench.groups->GetBlackout());
        EXPECT_EQ(step.raised ? std::vector<uint32_t>{NOTIFY_SHUTTER} : std::vector<uint32_t>{},
                  CGroupBench::Codes(out, TCmdClass::GroupManager));
    }
}

TEST(GroupManager, AttributeMessages)
{
    CGroupBench bench;
    // Command 48 with the unit kind in the first level. The answer is the value of the one
    // GetAttribute reply, or an empty CValue if there is none or more than one.
    const auto get = [&](int32_t kind)
    {
        const std::vector<CMacro> answers =
            CGroupBench::Messages(bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 48, kind)),
                                  TCmdClass::GroupManager, TCmdCommand::GetAttribute);
        return answers.size() == 1 ? answers[0].GetValue() : CValue();
    };
    // Command 51 sets the attribute of the kind in the first level.
    const auto set = [&](int32_t kind, const CValue& value)
    { return bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 51, kind, -1, value)); };

    // The dimmer kind sets the master level and raises NOTIFY_INTENSITY. The shutter kind sets the
    // blackout and raises NOTIFY_SHUTTER.
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_INTENSITY},
              CGroupBench::Codes(set(utDimmer, CValue(0.3f)), TCmdClass::GroupManager));
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_SHUTTER},
              CGroupBench::Codes(set(utShutter, CValue(true)), TCmdClass::GroupManager));
    EXPECT_EQ(CValue(0.3f), get(utDimmer));
    EXPECT_EQ(CValue(true), get(utShutter));
    EXPECT_EQ(CValue(), get(utIris)) << "other kinds get no answer";
    EXPECT_TRUE(set(utIris, CValue(0.5f)).empty());
    EXPECT_TRUE(set(utDimmer, CValue(true)).empty()) << "a master level is a Float";
    EXPECT_TRUE(set(utShutter, CValue(0.0f)).empty()) << "blackout is a Bool";
    // Any level is kept within 0..1.
    set(utDimmer, CValue(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(CValue(1.0f), get(utDimmer));
}

TEST(GroupManager, MasterAndBlackoutFireTheirSystemTriggers)
{
    CGroupBench bench;
    CFakeActionListManager actions(&bench.engine);
    CSwap<CActionListManager> swap(CEngineTestAccess::ActionListManager(bench.engine), &actions);

    // The repeated 0.4 fires once. SetBlackout(true) then fires true, and the button press toggles
    // blackout off and fires false: three triggers in that order.
    bench.groups->SetMasterLevel(0.4f);
    bench.groups->SetMasterLevel(0.4f);
    bench.groups->SetBlackout(true);
    bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 457, -1, -1, CValue(true)));
    ASSERT_EQ((std::vector<uint32_t>{kGrandMaster, kBlackout, kBlackout}), actions.Features());
    EXPECT_EQ(CValue(0.4f), actions.fired[0].value);
    EXPECT_EQ(CValue(true), actions.fired[1].value);
    EXPECT_EQ(CValue(false), actions.fired[2].value);
    const int system = CActionListManager::kSourceSystem;
    const uint32_t change = CActionTrigger::kSpecifierChange;
    // Every trigger comes from the system source with the change specifier.
    for (const Fired& fired : actions.fired)
    {
        EXPECT_EQ(system, fired.source);
        EXPECT_EQ(change, fired.specifier);
    }
}

TEST(GroupManager, AutomaticGroupsByModelAndByClass)
{
    CGroupBench bench;
    CFixture* first = bench.Dimmer();
    CFixture* bar = bench.Bar();
    CFixture* second = bench.Dimmer();
    // A fixture whose personality the library no longer has is kept
    // without one; it has no model to be grouped by.
    TiXmlDocument document;
    // An address and personality that the library lacks, read through the patch's own reader, add
    // a fourth fixture named "Lost".
    ASSERT_TRUE(ParseXmlText("<fixtures><fixture manufacturer=\"Nobody\" model=\"Gone\" label=\"Lost\" "
                             "address=\"1:400\" /></fixtures>",
                             document));
    bench.patch->ReadXml(document.RootElement());
    ASSERT_EQ(4u, bench.patch->GetCountFixture());

    // Command 87 groups by model: both dimmers go in "Dimmers", the bar with all its cells goes in
    // "LED Bars", and "Lost", with no model, goes in none.
    bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 87));
    EXPECT_EQ((std::vector<std::string>{"Dimmers", "LED Bars"}), bench.GroupLabels());
    const std::vector<std::string> dimmers = {first->GetName(), second->GetName()};
    EXPECT_EQ(dimmers, CGroupBench::MemberLabels(bench.groups->GetGroup(0)));
    std::vector<std::string> barAndCells = {bar->GetName()};
    for (unsigned int i = 0; i < bar->GetCountSub(); ++i)
    {
        barAndCells.push_back(bar->GetSub(static_cast<int>(i))->GetName());
    }
    EXPECT_EQ(barAndCells, CGroupBench::MemberLabels(bench.groups->GetGroup(1)));

    // Again: nothing new.
    const CDigest once = bench.groups->GetDigest();
    // A second run finds every group and member in place, so it raises no manager or group codes
    // and keeps the digest.
    const std::vector<CMacro> again = bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 87));
    EXPECT_TRUE(CGroupBench::Codes(again, TCmdClass::GroupManager).empty());
    EXPECT_TRUE(CGroupBench::Codes(again, TCmdClass::Group).empty());
    EXPECT_EQ(once, bench.groups->GetDigest());

    // By class the cells go to the group of their cell class; the existing
    // groups are kept.
    bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 86));
    // By class, the bar goes in "Leds", its four cells in "Pixels", and the fixture without a
    // personality in "Unknowns", appended after the groups already there.
    EXPECT_EQ((std::vector<std::string>{"Dimmers", "LED Bars", "Leds", "Pixels", "Unknowns"}),
              bench.GroupLabels());
    EXPECT_EQ(std::vector<std::string>{bar->GetName()}, CGroupBench::MemberLabels(bench.groups->GetGroup(2)));
    EXPECT_EQ(4u, bench.groups->GetGroup(3)->GetCountMember());
    EXPECT_EQ(std::vector<std::string>{"Lost"}, CGroupBench::MemberLabels(bench.groups->GetGroup(4)));
    EXPECT_EQ(dimmers, CGroupBench::MemberLabels(bench.groups->GetGroup(0))) << "Dimmers serves both runs";
}

TEST(GroupManager, AddFixtureToGroupByFlatPosition)
{
    CGroupBench bench;
    bench.Dimmer();
    CFixture* bar = bench.Bar();
    // Command 275 adds the fixture at a flat position to the group with the given label, creating
    // the group if needed. Flat positions count fixtures and their cells in patch order: dimmer 0,
    // bar 1, then the bar's cells from 2, so 3 is the bar's second cell.
    const auto add = [&](int32_t flat, const char* label)
    { bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 275, flat, -1, CValue(label))); };
    // The labels match without regard to case, so all three calls go to "Pick". Adding position 3
    // again keeps one member in its first place. Position 99 still creates "Other" but adds
    // nobody.
    add(3, "Pick");
    add(0, "pick");
    add(3, "PICK");
    add(99, "Other");
    EXPECT_EQ((std::vector<std::string>{"Pick", "Other"}), bench.GroupLabels());
    EXPECT_EQ((std::vector<std::string>{bar->GetSub(1)->GetName(), bench.patch->GetFixture(0)->GetName()}),
              CGroupBench::MemberLabels(bench.groups->GetGroup(0)));
    EXPECT_EQ(0u, bench.groups->GetGroup(1)->GetCountMember()) << "no fixture at that place";
}

TEST(GroupManager, TheGroupsSectionRoundTrips)
{
    const std::string golden = ReadGolden("groups.xml");
    CGroupBench bench;
    CFixture* dimmer = bench.Dimmer();
    CFixture* bar = bench.Bar();
    bar->SetLabel("Bar", false);
    ReadSection(bench.groups, golden);
    ASSERT_EQ(4u, bench.groups->GetCountGroup());
    const CGroup* front = bench.groups->GetGroup(0);
    EXPECT_EQ(dimmer, front->GetMember(0)->GetFixtureSub());
    EXPECT_EQ(bar->GetSub(1), front->GetMember(1)->GetFixtureSub());
    EXPECT_EQ(nullptr, front->GetMember(2)->GetFixtureSub()) << "kept by name for a later patch";
    EXPECT_TRUE(bench.groups->IsModified()) << "groups read from a file start modified";

    // The written section must equal the golden file byte for byte. Writing clears the modified
    // flag of the manager and of every group.
    EXPECT_EQ(golden, WriteSection(bench.groups));
    EXPECT_FALSE(bench.groups->IsModified());
    for (unsigned int i = 0; i < bench.groups->GetCountGroup(); ++i)
    {
        EXPECT_FALSE(bench.groups->GetGroup(static_cast<int>(i))->IsModified());
    }
}

TEST(GroupManager, ReadingToleratesOlderAndHandWrittenForms)
{
    CGroupManager groups(nullptr);
    groups.AddGroup("Taken", -1, true);
    // "taken" clashes with the existing "Taken" and becomes "taken - Copy". A set element with an
    // empty label is read as a group labelled "01", and a bare group element takes the default
    // "Group01".
    ReadSection(&groups, "<groups>"
                         "<group label=\"taken\"><member label=\"Attr\">Text</member><member>  </member>"
                         "<member /><other>b</other><member>B</member><member>a</member></group>"
                         "<!-- a note -->"
                         "<set label=\"\" />"
                         "<group />"
                         "</groups>");
    EXPECT_EQ((std::vector<std::string>{"Taken", "taken - Copy", "01", "Group01"}), Labels(groups))
        << "the comment is no group";
    EXPECT_EQ((std::vector<std::string>{"Attr", "b", "a"}), CGroupBench::MemberLabels(groups.GetGroup(1)))
        << "the attribute wins over the text; members of one name once; empty elements skipped";
}

TEST(GroupManager, HostileTextRoundTrips)
{
    // XML special characters, UTF-8 of two and three bytes, and a 3000-character run.
    const std::string hostile = "&<>\"' Caf\xc3\xa9 \xe2\x98\x83 " + std::string(3000, 'x');
    CGroupBench bench;
    // Latin-1 bytes that come in by message are stored as UTF-8.
    bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 16, -1, -1, CValue("Caf\xe9 &<>\"'")));
    // Command 16 on a Group adds a member to the group indexed by the first level.
    bench.Exchange(CGroupBench::Message(TCmdClass::Group, 16, 0, -1, CValue(hostile)));
    bench.Exchange(CGroupBench::Message(TCmdClass::Group, 16, 0, -1, CValue("\xe9t\xe9")));
    CGroup* group = bench.groups->GetGroup(0);
    EXPECT_EQ("Caf\xc3\xa9 &<>\"'", group->GetLabel());
    EXPECT_EQ((std::vector<std::string>{hostile, "\xc3\xa9t\xc3\xa9"}), CGroupBench::MemberLabels(group));

    // Write, read into a fresh manager, and write again. Label, members and text must all survive
    // unchanged.
    const std::string written = WriteSection(bench.groups);
    CGroupManager copy(nullptr);
    ReadSection(&copy, written);
    ASSERT_EQ(1u, copy.GetCountGroup());
    EXPECT_EQ(group->GetLabel(), copy.GetGroup(0)->GetLabel());
    EXPECT_EQ(CGroupBench::MemberLabels(group), CGroupBench::MemberLabels(copy.GetGroup(0)));
    EXPECT_EQ(written, WriteSection(&copy));

    // Removing by the same Latin-1 bytes finds what they were stored as.
    bench.Exchange(CGroupBench::Message(TCmdClass::Group, 20, 0, -1, CValue("\xe9t\xe9")));
    EXPECT_EQ(std::vector<std::string>{hostile}, CGroupBench::MemberLabels(group));
    // Lower-case Latin-1 still finds the UTF-8 label, because label matching ignores case.
    bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 20, -1, -1, CValue("caf\xe9 &<>\"'")));
    EXPECT_EQ(0u, bench.groups->GetCountGroup());
}

TEST(GroupManager, ModifiedFlags)
{
    CGroupBench bench;
    EXPECT_FALSE(bench.groups->IsModified());
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    EXPECT_TRUE(bench.groups->IsModified()) << "a new group starts modified";
    // Clearing the manager's flag clears its groups' flags too.
    bench.groups->SetModified(false);
    EXPECT_FALSE(group->IsModified());
    bench.Outgoing();
    group->SetLevel(0.5f);
    group->SetSelection(true);
    EXPECT_FALSE(bench.groups->IsModified()) << "levels and selection are not stored";
    group->AddMember("a", -1, false);
    EXPECT_TRUE(bench.groups->IsModified());
    const std::vector<CMacro> out = bench.Outgoing();
    // The group's codes arrive in exactly this order, with NOTIFY_MODIFIED last.
    EXPECT_EQ((std::vector<uint32_t>{300, NOTIFY_SELECTION, NOTIFY_LIST, NOTIFY_MODIFIED}),
              CGroupBench::Codes(out, TCmdClass::Group));
    bench.groups->SetModified(true);
    EXPECT_EQ(std::vector<uint32_t>{}, CGroupBench::Codes(bench.Outgoing(), TCmdClass::GroupManager))
        << "already modified through the group";
}

TEST(GroupManager, DigestFeedsBlackoutMasterAndGroups)
{
    CGroupManager groups(nullptr);
    CGroup* group = groups.AddGroup("G", -1, true);
    groups.SetMasterLevel(0.5f);
    groups.SetBlackout(true);
    // The expected digest is the blackout as the integer 1, then the master level, then each
    // group's digest. A group's label feeds it, but its level does not.
    CDigestBuilder builder;
    builder.AddInt(1);
    builder.AddFloat(0.5f);
    builder.AddDigest(group->GetDigest());
    EXPECT_EQ(builder.GetDigest(), groups.GetDigest());
    group->SetLevel(1.0f);
    EXPECT_EQ(builder.GetDigest(), groups.GetDigest()) << "group levels are not in it";
    group->SetLabel("H");
    EXPECT_NE(builder.GetDigest(), groups.GetDigest());
}

TEST(GroupManager, WorksWithoutAnEngine)
{
    CGroupManager groups(nullptr);
    groups.Bind();
    groups.AutoCreateModel();
    EXPECT_EQ(0u, groups.GetCountGroup());
    // The null engine means none of the calls below may need one.
    CGroup* group = groups.AddGroup("", 0, false);
    group->AddMember("Somebody", -1, false);
    group->SetLevel(0.5f);
    groups.SetMasterLevel(0.5f);
    groups.SetBlackoutButton(true);
    float level = 1.0f;
    // With blackout turned on by the button press, the call with true only scales by the master,
    // taking 1.0 to 0.5. The call with false takes that 0.5 down to 0.
    groups.ApplyMaster(nullptr, level, true);
    EXPECT_EQ(0.5f, level);
    groups.ApplyMaster(nullptr, level, false);
    EXPECT_EQ(0.0f, level);
    bool closed = false;
    groups.ApplyBlackout(nullptr, closed);
    EXPECT_TRUE(closed);
    // Command 312 on a Group selects the group at the first level, here the only one.
    groups.HandleMacro(CGroupBench::Message(TCmdClass::Group, 312, 0));
    EXPECT_TRUE(group->GetSelection());
    groups.Unbind();
    EXPECT_EQ(0u, groups.GetCountGroup());
}

TEST(GroupManager, ARemovedGroupLeavesTheSelectionFirst)
{
    CGroupBench bench;
    CFixture* dimmer = bench.Dimmer();
    CFixture* other = bench.Dimmer();
    CGroup* front = bench.groups->AddGroup("Front", -1, true);
    front->AddMember(dimmer->GetName(), -1, true);
    CGroup* back = bench.groups->AddGroup("Back", -1, true);
    back->AddMember(other->GetName(), -1, true);
    front->SetSelection(true);
    back->SetSelection(true);
    ASSERT_EQ(2u, bench.selection->GetCount());
    // Removing group 0 by index takes its dimmer out of the selection and leaves the other group's
    // fixture selected.
    bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 20, -1, -1, CValue(0u)));
    EXPECT_EQ(std::vector<CFixtureSub*>{other}, bench.selection->GetFixtureSubs());
    bench.groups->Clear();
    EXPECT_EQ(0u, bench.selection->GetCount()) << "clearing deselects too";
}

TEST(GroupManager, NoRelayReachesAGroupOnItsWayOut)
{
    CGroupBench bench;
    CallLog log;
    CFakePlaybackManager playbacks(&bench.engine, log);
    CSwap<CPlaybackManager> swap(CEngineTestAccess::PlaybackManager(bench.engine), &playbacks);
    CFixture* dimmer = bench.Dimmer();
    std::vector<uintptr_t> addresses;
    for (const char* label : {"a", "b", "c"})
    {
        CGroup* group = bench.groups->AddGroup(label, -1, true);
        group->AddMember(dimmer->GetName(), -1, true);
        group->SetLevel(0.5f);
        // The groups are destroyed during the test, so only their addresses are kept, to match
        // against the values the fake logs.
        addresses.push_back(reinterpret_cast<uintptr_t>(group));
    }
    log.clear();
    // Removing "b" forgets it first. The clear that follows forgets the rest from the end of the
    // list backwards, "c" then "a".
    bench.groups->RemoveGroup(bench.groups->GetGroup(1));
    bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 10));
    // Each destroyed group raised its level change on the way out; none of
    // those reached the playbacks as a change of a listed group.
    for (const Call& call : log)
    {
        EXPECT_NE("Playbacks.RefreshGroup", call.what) << call;
        EXPECT_NE("Playbacks.OnGroupChanged", call.what) << call;
    }
    CallLog forgotten;
    for (const Call& call : log)
    {
        if (call.what == "Playbacks.ForgetGroup")
        {
            forgotten.push_back(call);
        }
    }
    EXPECT_EQ((CallLog{{"Playbacks.ForgetGroup", addresses[1]},
                       {"Playbacks.ForgetGroup", addresses[2]},
                       {"Playbacks.ForgetGroup", addresses[0]}}),
              forgotten);
    // With every group gone, no group level reaches the dimmer, and it renders 0.
    EXPECT_EQ(0, bench.Render(dimmer));
}

TEST(GroupManager, LoopsOverTheGroupsSurviveReactionsThatRemoveGroups)
{
    CGroupBench bench;
    CFakeActionListManager actions(&bench.engine);
    CSwap<CActionListManager> swap(CEngineTestAccess::ActionListManager(bench.engine), &actions);
    for (const char* label : {"a", "b", "c"})
    {
        CGroup* group = bench.groups->AddGroup(label, -1, true);
        group->AddMember(bench.Dimmer()->GetName(), -1, true);
        group->SetSelection(true);
    }
    ASSERT_EQ(3u, bench.selection->GetCount());
    // An action on "Selection Active" clears the groups while the first
    // group is being deselected.
    actions.onFire = [&](const Fired&) { bench.groups->Clear(); };
    bench.groups->DeselectAll();
    EXPECT_EQ(0u, bench.groups->GetCountGroup());
    EXPECT_EQ(0u, bench.selection->GetCount());
}
