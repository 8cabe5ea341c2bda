/*
 * Reads and writes the cuelists section of the show file through the cue list manager.
 * WriteSection wraps the manager's output in a cuelists element and prints it. ReadSection parses
 * text and hands the root element to ReadXml. Together they check that a golden file round-trips
 * exactly, how attributes and labels are read, and how targets and streams are repaired. They also
 * check that non-element nodes are skipped and that odd text survives a write and read. Tests that
 * need no fixtures or options use a manager built on a null engine.
 */
#include "engine/cues/CueList.h"

#include "engine/core/Options.h"
#include "support/CueListTestSupport.h"
#include "support/CueValueCheck.h"
#include "util/Log.h"

// The cuelists section of the show file and the cuelist element in it.

namespace
{
std::string WriteSection(CCueListManager& manager)
{
    TiXmlElement section("cuelists");
    manager.WriteXml(&section);
    return PrintXml(section);
}

void ReadSection(CCueListManager& manager, const std::string& text)
{
    TiXmlDocument document;
    manager.ReadXml(ParseRoot(document, text));
}

// Returns true when any captured log line contains the given text, so tests can check a message
// without matching its full wording.
bool Logged(const CCapturedLogger& log, const std::string& part)
{
    for (const std::string& line : log.Texts())
    {
        if (line.find(part) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

std::vector<std::string> TargetLabels(const CCueList* list)
{
    std::vector<std::string> labels;
    for (uint32_t i = 0; i < list->GetCountTarget(); ++i)
    {
        labels.push_back(list->GetTarget(static_cast<int>(i))->GetLabel());
    }
    return labels;
}

// Returns -1 when the stream or its dimmer change is missing. That keeps an absent value apart
// from any value a test stored.
float DimmerOf(const CCue* cue, int stream)
{
    const CCueChange* change =
        cue->GetStream(stream) ? cue->GetStream(stream)->FindChange(utDimmer) : nullptr;
    return change ? change->GetArgument().GetFloat() : -1.0f;
}
} // namespace

TEST(CueListXml, TheSectionRoundTripsExactly)
{
    const std::string golden = ReadCueGolden("cuelists.xml");
    ASSERT_FALSE(golden.empty());
    CCueListBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    CCueListManager* manager = bench.Manager();
    // Clearing the manager first removes the bench's own list, so the manager holds only the three
    // lists from the golden file.
    manager->Clear();
    bench.Outgoing();
    ReadSection(*manager, golden);

    ASSERT_EQ(3u, manager->GetCountCueList());
    CCueList* opening = manager->GetCueList(0);
    EXPECT_EQ("Opening", opening->GetLabel());
    EXPECT_FALSE(opening->GetLoop());
    EXPECT_FALSE(opening->GetChase());
    EXPECT_EQ(Secs(2.5), opening->GetReleaseTime());
    EXPECT_EQ((std::vector<std::string>{"D1", "Par"}), TargetLabels(opening));
    // Only D1 names a fixture the bench created, so only D1 gets a fixture. Par stays without one.
    EXPECT_EQ(dimmer, opening->GetTarget(0)->GetFixtureSub());
    EXPECT_EQ(nullptr, opening->GetTarget(1)->GetFixtureSub());
    ASSERT_EQ(2u, opening->GetCountCue());
    EXPECT_EQ("Up", opening->GetCue(0)->GetLabel());
    EXPECT_EQ(ccondFollow, opening->GetCue(1)->GetCondition());
    EXPECT_EQ(2u, opening->GetCue(1)->GetCountStream());
    // The attribute set is rebuilt from the changes in the cues that were read.
    EXPECT_EQ(2u, opening->GetCountAttribute());
    CCueList* chase = manager->GetCueList(1);
    EXPECT_TRUE(chase->GetChase());
    EXPECT_TRUE(chase->GetLoop());
    EXPECT_EQ(Secs(60), manager->GetCueList(2)->GetReleaseTime());
    // Run data starts afresh.
    EXPECT_FLOAT_EQ(0.5f, chase->GetSpeed());
    EXPECT_EQ(tdOnePerBeat, chase->GetTempoDivider());
    EXPECT_EQ(clsStopped, chase->GetState());
    // Reading leaves nothing to save; one list change and one read code per list.
    EXPECT_FALSE(manager->IsModified());
    std::vector<uint32_t> managerCodes;
    size_t read = 0;
    // Manager-class messages are gathered in order. A CueList-class message with the value 0 is
    // counted as one list's read code, and there should be three of them.
    for (const CMacro& macro : bench.Outgoing())
    {
        if (macro.GetClassId() == TCmdClass::CueListManager)
        {
            managerCodes.push_back(macro.GetValue().GetUnsigned());
        }
        else if (macro.GetClassId() == TCmdClass::CueList && macro.GetValue().GetUnsigned() == 0)
        {
            ++read;
        }
    }
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST, NOTIFY_MODIFIED}), managerCodes);
    EXPECT_EQ(3u, read);

    // Writing right after reading must give back the golden text byte for byte.
    EXPECT_EQ(golden, WriteSection(*manager));
}

TEST(CueListXml, WritingGivesOneElementPerListInOrderAndClearsEveryFlag)
{
    CCueListBench bench;
    CCueListManager* manager = bench.Manager();
    // The bench's default list "Cues" comes first and the added list second, so the elements are
    // written in that order.
    manager->AddCueList("Second", -1, false);
    manager->GetCueList(0)->InsertCue(-1, false, false);
    ASSERT_TRUE(manager->IsModified());
    bench.Outgoing();
    TiXmlElement section("cuelists");
    manager->WriteXml(&section);
    std::vector<std::string> labels;
    for (const TiXmlElement* child = section.FirstChildElement(); child; child = child->NextSiblingElement())
    {
        EXPECT_EQ("cuelist", child->ValueStr());
        labels.push_back(child->Attribute("label"));
    }
    EXPECT_EQ((std::vector<std::string>{"Cues", "Second"}), labels);
    EXPECT_FALSE(manager->IsModified());
    EXPECT_FALSE(manager->GetCueList(0)->IsModified());
    EXPECT_FALSE(manager->GetCueList(0)->GetCue(0)->IsModified());
    // Writing clears the flags of the manager, each list and each cue, and the manager emits one
    // NOTIFY_MODIFIED for that.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED}), bench.ListCodes(TCmdClass::CueListManager));
    // A missing node writes nothing and leaves the flags.
    manager->SetModified(true);
    manager->WriteXml(nullptr);
    EXPECT_TRUE(manager->IsModified());
}

TEST(CueListXml, RepeatedTargetsGoWithTheirOwnStreams)
{
    CCueListManager manager(nullptr);
    ReadSection(
        manager,
        "<cuelists><cuelist label=\"L\"><targets>"
        "<target>A</target><target>B</target><target>A</target></targets><cues>"
        "<cue><stream><change attribute=\"Dimmer\"><argument type=\"Float\">0.1</argument></change></stream>"
        "<stream><change attribute=\"Dimmer\"><argument type=\"Float\">0.2</argument></change></stream>"
        "<stream><change attribute=\"Dimmer\"><argument type=\"Float\">0.3</argument></change></stream>"
        "</cue></cues></cuelist></cuelists>");
    ASSERT_EQ(1u, manager.GetCountCueList());
    const CCueList* list = manager.GetCueList(0);
    // The later of the two survives, and each cue keeps the streams of the
    // targets that stay.
    EXPECT_EQ((std::vector<std::string>{"B", "A"}), TargetLabels(list));
    const CCue* cue = list->GetCue(0);
    ASSERT_EQ(2u, cue->GetCountStream());
    EXPECT_FLOAT_EQ(0.2f, DimmerOf(cue, 0));
    EXPECT_FLOAT_EQ(0.3f, DimmerOf(cue, 1));
}

TEST(CueListXml, EveryCueEndsWithOneStreamPerTarget)
{
    CCapturedLogger log;
    CCueListManager manager(nullptr);
    const char* dimmer = "<change attribute=\"Dimmer\"><argument type=\"Float\">0.5</argument></change>";
    // Too many streams, too few, and the cues before the targets.
    ReadSection(manager,
                std::string("<cuelists><cuelist label=\"L\"><targets><target>A</target><target>B</target>"
                            "</targets><cues><cue><stream/><stream/><stream>") +
                    dimmer + "</stream></cue><cue><stream>" + dimmer +
                    "</stream></cue></cues></cuelist>"
                    "<cuelist label=\"M\"><cues><cue><stream/><stream>" +
                    dimmer + "</stream></cue></cues><targets><target>A</target><target>B</target>" +
                    "</targets></cuelist></cuelists>");
    ASSERT_EQ(2u, manager.GetCountCueList());
    const CCueList* first = manager.GetCueList(0);
    EXPECT_EQ(2u, first->GetCue(0)->GetCountStream());
    EXPECT_EQ(-1.0f, DimmerOf(first->GetCue(0), 1));
    ASSERT_EQ(2u, first->GetCue(1)->GetCountStream());
    EXPECT_FLOAT_EQ(0.5f, DimmerOf(first->GetCue(1), 0));
    EXPECT_EQ(-1.0f, DimmerOf(first->GetCue(1), 1));
    // The mismatch is written to the log as well as repaired.
    EXPECT_TRUE(Logged(log, "one per target"));
    const CCueList* second = manager.GetCueList(1);
    ASSERT_EQ(2u, second->GetCue(0)->GetCountStream());
    EXPECT_FLOAT_EQ(0.5f, DimmerOf(second->GetCue(0), 1));
}

TEST(CueListXml, AttributesAndLabelsAsRead)
{
    CCueListBench bench;
    CCueListManager* manager = bench.Manager();
    const CTimeValue release = bench.engine.GetOptions()->GetRelease();
    // Any child element becomes a list, whatever its name, so five elements plus the bench's own
    // list make six. Only the exact text "true" sets a flag: "TRUE" and "yes" read as false, while
    // a missing attribute keeps the new list's default. A negative release time is clamped to 0. A
    // second case-insensitive clash on a label gains a numbered suffix.
    ReadSection(*manager,
                "<cuelists>"
                "<cuelist label=\"cues\" loop=\"TRUE\" chase=\"true\" release_time=\"00-00-03-00\"/>"
                "<cuelist label=\"Cues\" loop=\"false\" chase=\"yes\" release_time=\"-00-00-03-00\"/>"
                "<cuelist release_time=\"soon\"/>"
                "<cuelist label=\"\"/>"
                "<anything label=\"Named\"/>"
                "</cuelists>");
    ASSERT_EQ(6u, manager->GetCountCueList());
    const CCueList* a = manager->GetCueList(1);
    EXPECT_EQ("cues - Copy", a->GetLabel());
    EXPECT_FALSE(a->GetLoop());
    EXPECT_TRUE(a->GetChase());
    EXPECT_EQ(Secs(3), a->GetReleaseTime());
    const CCueList* b = manager->GetCueList(2);
    EXPECT_EQ("Cues - Copy (2)", b->GetLabel());
    EXPECT_FALSE(b->GetChase());
    EXPECT_EQ(Secs(0), b->GetReleaseTime());
    // Missing or unreadable: the new list's own values.
    const CCueList* c = manager->GetCueList(3);
    EXPECT_EQ("CueList01", c->GetLabel());
    EXPECT_TRUE(c->GetLoop());
    EXPECT_FALSE(c->GetChase());
    EXPECT_EQ(release, c->GetReleaseTime());
    // An unreadable release time is logged with the text as it was quoted, and the list keeps the
    // options' default.
    EXPECT_TRUE(Logged(bench.log, "\"soon\""));
    EXPECT_EQ("CueList02", manager->GetCueList(4)->GetLabel());
    EXPECT_EQ("Named", manager->GetCueList(5)->GetLabel());
}

TEST(CueListXml, CommentsAndTextAreNotListsTargetsOrCues)
{
    CCueListManager manager(nullptr);
    // Comments and stray text inside the section, the list, the targets and the cues are skipped.
    // A cue read with no streams still gets one stream for its one target.
    ReadSection(manager,
                "<cuelists><!-- lists -->text<cuelist label=\"L\"><!-- c --><targets><!-- t -->"
                "<target>A</target>stray</targets><cues><!-- q --><cue/>more</cues></cuelist></cuelists>");
    ASSERT_EQ(1u, manager.GetCountCueList());
    const CCueList* list = manager.GetCueList(0);
    EXPECT_EQ("L", list->GetLabel());
    EXPECT_EQ((std::vector<std::string>{"A"}), TargetLabels(list));
    EXPECT_EQ(1u, list->GetCountCue());
    EXPECT_EQ(1u, list->GetCue(0)->GetCountStream());
}

TEST(CueListXml, ReadingAgainWithoutClearingAddsCopies)
{
    const std::string golden = ReadCueGolden("cuelists.xml");
    CCueListManager manager(nullptr);
    // Reading into a manager that already holds the lists treats each label as a clash, so the
    // second pass adds a copy of each list with the suffix " - Copy".
    ReadSection(manager, golden);
    ReadSection(manager, golden);
    ASSERT_EQ(6u, manager.GetCountCueList());
    EXPECT_EQ("Opening", manager.GetCueList(0)->GetLabel());
    EXPECT_EQ("Opening - Copy", manager.GetCueList(3)->GetLabel());
    EXPECT_EQ("Empty - Copy", manager.GetCueList(5)->GetLabel());
    // An empty section or none reads nothing, and still leaves nothing to save.
    manager.SetModified(true);
    // Even a section with no lists clears the modified flag.
    ReadSection(manager, "<cuelists/>");
    EXPECT_FALSE(manager.IsModified());
    manager.ReadXml(nullptr);
    EXPECT_EQ(6u, manager.GetCountCueList());
}

TEST(CueListXml, HostileTextRoundTrips)
{
    const std::string longText(5000, 'x');
    // The labels cover non-ASCII UTF-8, XML special characters including the CDATA end marker, a
    // 5000-character string, and leading, trailing and doubled spaces. Each label is used as the
    // list label, the target label, the cue label and a custom change's text argument.
    const std::string labels[] = {"B\xc3\xbchne \xe2\x80\x93 Akt 1", "&<>\"' and ]]>", longText, " padded  "};
    CCueListManager manager(nullptr);
    for (const std::string& label : labels)
    {
        CCueList* list = manager.AddCueList(label, -1, true);
        list->AddTarget(label, true);
        CCue* cue = list->InsertCue(-1, false, true);
        cue->SetLabel(label);
        cue->GetStream(0)->GetChange(utCustom1, true)->SetArgument(CValue(label));
    }
    // TinyXML condenses whitespace by default when it parses. Turning that off is what lets the
    // padded label come back with its spaces intact.
    TiXmlBase::SetCondenseWhiteSpace(false);
    const std::string written = WriteSection(manager);
    CCueListManager again(nullptr);
    ReadSection(again, written);
    ASSERT_EQ(4u, again.GetCountCueList());
    for (uint32_t i = 0; i < 4; ++i)
    {
        const CCueList* list = again.GetCueList(static_cast<int>(i));
        EXPECT_EQ(labels[i], list->GetLabel());
        EXPECT_EQ(labels[i], list->GetTarget(0)->GetLabel());
        EXPECT_EQ(labels[i], list->GetCue(0)->GetLabel());
        EXPECT_EQ(CValue(labels[i]), list->GetCue(0)->GetStream(0)->FindChange(utCustom1)->GetArgument());
    }
    // Text that has been read and written again must match the first write exactly.
    EXPECT_EQ(written, WriteSection(again));

    // Latin-1 bytes in a file arrive as UTF-8.
    CCueListManager latin(nullptr);
    // The label and the target hold single Latin-1 bytes that are not valid UTF-8.
    ReadSection(latin, "<cuelists><cuelist label=\"Caf\xe9\"><targets><target>B\xfchne</target></targets>"
                       "</cuelist></cuelists>");
    EXPECT_EQ("Caf\xc3\xa9", latin.GetCueList(0)->GetLabel());
    EXPECT_EQ("B\xc3\xbchne", latin.GetCueList(0)->GetTarget(0)->GetLabel());
}
