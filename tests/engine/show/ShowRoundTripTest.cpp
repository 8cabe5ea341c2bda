#include "engine/core/Options.h"
#include "engine/show/FileManager.h"
#include "platform/Folders.h"
#include "support/PatchTestSupport.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"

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
    std::ifstream in(path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data folder of one "installation" that several engine runs share.
class ShowRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedData = DataDirectory();
        DataDirectory() = m_data.Path();
        SetProgramIdentity(kApplicationTavrik, CVersion(1, 3, 96));
    }
    void TearDown() override { DataDirectory() = m_savedData; }

    static void AddByMessage(CPatchBench& bench, const std::string& personality)
    {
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
        ASSERT_TRUE(fs::exists(show));
        for (uint32_t i = 0; i < first.patch->GetCountFixture(); ++i)
        {
            const CFixture* fixture = first.patch->GetFixture(static_cast<int>(i));
            labels.push_back(fixture->GetName());
            addresses.push_back(fixture->GetAddress().GetText());
        }
    }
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
        EXPECT_TRUE(fixture->HasBoundModel()) << labels[i];
    }
    // Saving what was loaded gives the same file, byte for byte.
    ASSERT_TRUE(second.engine.GetFileManager()->Save());
    EXPECT_EQ(saved, ReadText(show));
}
