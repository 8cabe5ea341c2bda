/*
 * Checks that a show saved by the engine's file manager reads back unchanged on a later start. The
 * fixture points the process-wide data directory at a temporary folder for each test and restores
 * the previous one afterwards. Every CPatchBench created inside one test therefore saves to and
 * loads from the same show01.xml. Each test builds or loads a patch in a first bench, which is
 * destroyed before a second bench loads the file, then compares labels, addresses or the saved
 * bytes.
 */
#include "engine/core/Options.h"
#include "engine/show/FileManager.h"
#include "platform/Folders.h"
#include "support/PatchTestSupport.h"
#include "support/XmlFileTestSupport.h"
#include "util/ApplicationKind.h"
#include "util/Utf8.h"
#include "util/Version.h"
#include "util/XmlFile.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <memory>
#include <sstream>

namespace fs = boost::filesystem;

namespace
{
std::string ReadText(const fs::path& path)
{
    // Reads the whole file through its stream buffer, so the result can be compared byte for byte
    // with a later save.
    std::ifstream in(path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture labels of a show file as the next start would read them.
std::vector<std::string> LabelsInFile(const fs::path& path)
{
    std::vector<std::string> labels;
    TiXmlDocument document;
    // A missing or unreadable file gives an empty list, so a comparison against expected labels
    // fails instead of crashing.
    if (!ReadXmlFile(path, document))
    {
        return labels;
    }
    const TiXmlElement* show = document.FirstChildElement("show");
    const TiXmlElement* fixtures = show ? show->FirstChildElement("fixtures") : nullptr;
    for (const TiXmlElement* fixture = fixtures ? fixtures->FirstChildElement("fixture") : nullptr; fixture;
         fixture = fixture->NextSiblingElement("fixture"))
    {
        // A fixture without a label attribute still adds an empty string, which keeps every label
        // at its fixture's position.
        labels.push_back(fixture->Attribute("label") ? fixture->Attribute("label") : "");
    }
    return labels;
}

std::vector<std::string> LabelsInPatch(const CPatchBench& bench)
{
    std::vector<std::string> labels;
    // Collects names in patch index order, the order in which the tests list their expected
    // labels.
    for (uint32_t i = 0; i < bench.patch->GetCountFixture(); ++i)
    {
        labels.push_back(bench.patch->GetFixture(static_cast<int>(i))->GetName());
    }
    return labels;
}

// The data folder of one "installation" that several engine runs share.
class ShowRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous directory is kept so TearDown can put it back; DataDirectory() returns an
        // assignable reference, which both steps write through.
        m_savedData = DataDirectory();
        DataDirectory() = m_data.Path();
        // Fixes the program kind and version before any bench is made, so every save in a test
        // runs under the same identity.
        SetProgramIdentity(kApplicationTavrik, CVersion(1, 3, 96));
    }
    void TearDown() override { DataDirectory() = m_savedData; }

    static void AddByMessage(CPatchBench& bench, const std::string& personality)
    {
        // Adds a fixture the way an incoming command would, through the fixture manager's Add
        // message, with the quoted personality reference as the value.
        CMacro add(TCmdClass::FixtureManager, TCmdCommand::Add);
        add.SetIndex0(-1);
        add.SetValue(CValue(personality));
        bench.Send(add);
    }

    CTempFolder m_data;
    fs::path m_savedData;
};
} // namespace

TEST_F(ShowRoundTrip, APatchMadeByMessagesIsSavedAndComesBackTheSame)
{
    const fs::path show = m_data.Path() / "show01.xml";
    std::vector<std::string> labels;
    std::vector<std::string> addresses;
    {
        // The first bench lives only in this block, so it is gone before the file is read and
        // before the second bench starts.
        CPatchBench first;
        AddByMessage(first, "\"Generic\" \"Dimmer\" \"-\"");
        AddByMessage(first, "\"Generic\" \"RGB PAR 16-bit\" \"-\"");
        AddByMessage(first, "\"Generic\" \"LED Bar\" \"16 Channel\"");
        AddByMessage(first, "\"Generic\" \"Spot\" \"Standard\"");
        ASSERT_EQ(4u, first.patch->GetCountFixture());
        // The autosave comes within ten seconds of engine time.
        for (int tick = 0; tick < 401 && !fs::exists(show); ++tick)
        {
            first.engine.Tick();
        }
        // If no autosave appeared within the tick limit the test stops here, since nothing else
        // writes the file.
        ASSERT_TRUE(fs::exists(show));
        for (uint32_t i = 0; i < first.patch->GetCountFixture(); ++i)
        {
            const CFixture* fixture = first.patch->GetFixture(static_cast<int>(i));
            labels.push_back(fixture->GetName());
            // Labels and addresses are copied while the first patch still exists, because its
            // fixtures go with the bench at the end of the block.
            addresses.push_back(fixture->GetAddress().GetText());
        }
    }
    // The bytes are read after the first bench is destroyed, so they include anything written
    // during its teardown.
    const std::string saved = ReadText(show);

    CPatchBench second;
    // The boot step "Loading show..." of the next start.
    ASSERT_TRUE(second.engine.GetFileManager()->Load());
    ASSERT_EQ(labels.size(), second.patch->GetCountFixture());
    for (uint32_t i = 0; i < second.patch->GetCountFixture(); ++i)
    {
        const CFixture* fixture = second.patch->GetFixture(static_cast<int>(i));
        EXPECT_EQ(labels[i], fixture->GetName());
        EXPECT_EQ(addresses[i], fixture->GetAddress().GetText());
        // A loaded fixture must be bound to its model again, not merely carry its saved label and
        // address.
        EXPECT_TRUE(fixture->HasBoundModel()) << labels[i];
    }
    // Saving what was loaded gives the same file, byte for byte.
    ASSERT_TRUE(second.engine.GetFileManager()->Save());
    EXPECT_EQ(saved, ReadText(show));
}

TEST_F(ShowRoundTrip, AnOlderShowWithLatin1LabelsSurvivesEveryAutosave)
{
    CScopedWhiteSpaceKept whiteSpace;
    const fs::path show = m_data.Path() / "show01.xml";
    // Binary mode makes the golden bytes reach the data folder exactly as stored.
    std::ofstream(show.string(), std::ios::binary) << ReadGolden("show/latin1-show.xml");
    // These are the labels the golden file must yield once loaded, as UTF-8.
    const std::vector<std::string> expected = {"Caf\xC3\xA9", "B\xC3\xBChne \xC2\xAB"
                                                              "1\xC2\xBB & \"Rampe\""};
    {
        CPatchBench bench;
        ASSERT_TRUE(bench.engine.GetFileManager()->Load());
        EXPECT_EQ(expected, LabelsInPatch(bench));
        // Two autosaves: the second keeps the first one's file in History.
        for (int save = 0; save < 2; ++save)
        {
            // The first pass sets the label to x so the patch is modified. The second puts the
            // original back, which is again a change, so both passes autosave.
            bench.patch->GetFixture(0)->SetLabel(save == 0 ? "x" : expected[0], false);
            bench.engine.GetFileManager()->SaveIfModified();
            // SaveIfModified must clear the modified flag after each save it makes.
            EXPECT_FALSE(bench.patch->IsModified()) << save;
        }
    }
    const std::string saved = ReadText(show);
    EXPECT_TRUE(IsValidUtf8(saved));
    // find returning 0 means the UTF-8 declaration is the very first text, followed directly by
    // the show element.
    EXPECT_EQ(0u, saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<show "));
    EXPECT_EQ(expected, LabelsInFile(show));
    const fs::path history = m_data.Path() / "History" / "show01.xml";
    // The History copy holds the file from the first save, so its first label is still x.
    EXPECT_EQ((std::vector<std::string>{"x", expected[1]}), LabelsInFile(history));

    CPatchBench next;
    ASSERT_TRUE(next.engine.GetFileManager()->Load());
    EXPECT_EQ(expected, LabelsInPatch(next));
    ASSERT_TRUE(next.engine.GetFileManager()->Save());
    EXPECT_EQ(saved, ReadText(show));
}

TEST_F(ShowRoundTrip, HostileLabelsComeBackFromTheFile)
{
    CScopedWhiteSpaceKept whiteSpace;
    const fs::path show = m_data.Path() / "show01.xml";
    // Mixes a HostileText string, a lone high byte that is not valid UTF-8 on its own, padding
    // spaces and text that looks like an XML entity.
    const std::vector<std::string> hostile = {HostileText(), "\xE9", " lead and trail ", "&lt;"};
    {
        CPatchBench bench;
        for (const std::string& label : hostile)
        {
            // Each label gets its own fixture of the test personality, so one bad label cannot
            // hide another.
            CFixture* fixture = bench.Add("\"Test\" \"Pack 1\" \"-\"");
            ASSERT_NE(nullptr, fixture);
            fixture->SetLabel(label, false);
        }
        ASSERT_TRUE(bench.engine.GetFileManager()->Save());
    }
    std::vector<std::string> expected;
    for (const std::string& label : hostile)
    {
        // Each label is expected back, in the same order, in the form ToValidUtf8 gives it.
        expected.push_back(ToValidUtf8(label));
    }
    CPatchBench next;
    ASSERT_TRUE(next.engine.GetFileManager()->Load());
    EXPECT_EQ(expected, LabelsInPatch(next));
}
