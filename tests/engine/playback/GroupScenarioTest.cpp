/*
 * Runs one operator session from start to end against a data folder redirected to a temporary
 * directory. A first CGroupBench builds groups by message, drives levels, master, blackout and
 * selection, then deletes and re-patches a fixture and saves. A second bench in the same folder
 * loads and checks what came back. The GroupScenario fixture swaps DataDirectory before any bench
 * is built and puts it back afterwards, because both benches and the file manager read that
 * folder. Only groups, members and their bindings are expected back after the load; master and
 * blackout start fresh.
 */
#include "engine/core/NotifyCode.h"
#include "engine/show/FileManager.h"
#include "platform/Folders.h"
#include "support/GroupTestSupport.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace
{
// The data folder that several engine runs share.
class GroupScenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the folder that was in place so TearDown can restore it for the tests that follow.
        m_savedData = DataDirectory();
        DataDirectory() = m_data.Path();
        SetProgramIdentity(kApplicationTavrik, CVersion(1, 3, 96));
    }
    void TearDown() override { DataDirectory() = m_savedData; }

    CTempFolder m_data;
    fs::path m_savedData;
};
} // namespace

TEST_F(GroupScenario, AnOperatorBuildsGroupsDrivesThemAndFindsThemAgainAfterARestart)
{
    std::string savedDimmer;
    {
        CGroupBench bench;
        CFixture* dimmer = bench.Dimmer();
        CFixture* bar = bench.Bar16();
        // A second dimmer, never used by name, gives the Dimmers group its two members; the reload
        // checks that count.
        bench.Dimmer();
        // Groups by model from the group view, and one of the bar's cells
        // added from the patch view.
        bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 87));
        bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 275, 3, -1, CValue("Picked")));
        ASSERT_EQ((std::vector<std::string>{"Dimmers", "LED Bars", "Picked"}), bench.GroupLabels());
        CGroup* dimmers = bench.groups->GetGroup(0);

        // A cue holds the first dimmer at 30 %; the group rises to 60 % over
        // it, the master halves everything, and blackout takes what has no
        // shutter.
        int cue = 0;
        dimmer->SetSourceValue(&cue, utDimmer, CValue(0.3f));
        EXPECT_EQ(76, bench.Render(dimmer));
        dimmers->SetLevel(0.6f);
        // 0.6 of 255 gives 153, which is above the cue's 76, and the highest source wins.
        EXPECT_EQ(153, bench.Render(dimmer));
        bench.groups->GetGroup(1)->SetLevel(1.0f);
        EXPECT_EQ(255, bench.Render(bar));
        bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 51, utDimmer, -1, CValue(0.5f)));
        // Half of the group's 153 is read straight from the output, with no Render call.
        EXPECT_EQ(76, bench.Level(dimmer->GetAddress().GetChannel()));
        bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 457, -1, -1, CValue(true)));
        EXPECT_EQ(0, bench.Level(dimmer->GetAddress().GetChannel()));
        EXPECT_EQ(127, bench.Level(bar->GetAddress().GetChannel()));
        // A false value leaves the blackout on, because only then can the next true turn it off.
        bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 457, -1, -1, CValue(false)));
        bench.Exchange(CGroupBench::Message(TCmdClass::GroupManager, 457, -1, -1, CValue(true)));
        EXPECT_FALSE(bench.groups->GetBlackout()) << "the second press ends the blackout";

        // Selecting the group feeds the selection; stepping replaces it.
        bench.Exchange(CGroupBench::Message(TCmdClass::Group, 312, 0));
        EXPECT_EQ(2u, bench.selection->GetCount());
        bench.Exchange(CGroupBench::Message(TCmdClass::SelectionFixture, 162));
        EXPECT_FALSE(dimmers->GetSelection());
        EXPECT_EQ(1u, bench.selection->GetCount());

        // The first dimmer is deleted and patched again under its name.
        savedDimmer = dimmer->GetName();
        dimmers->SetLevel(0.0f);
        bench.patch->DeleteFixture(dimmer);
        // The member outlives its fixture and keeps its label, so a new fixture with that name
        // binds to it again below.
        EXPECT_EQ(nullptr, dimmers->GetMember(0)->GetFixtureSub());
        CFixture* again = bench.Dimmer();
        again->SetLabel(savedDimmer, false);
        EXPECT_EQ(again, dimmers->GetMember(0)->GetFixtureSub());

        ASSERT_TRUE(bench.engine.GetFileManager()->Save());
        EXPECT_FALSE(bench.groups->IsModified());
    }

    // A fresh bench in the same redirected folder, so Load reads the file that Save wrote above.
    CGroupBench bench;
    ASSERT_TRUE(bench.engine.GetFileManager()->Load());
    ASSERT_EQ((std::vector<std::string>{"Dimmers", "LED Bars", "Picked"}), bench.GroupLabels());
    CGroup* dimmers = bench.groups->GetGroup(0);
    ASSERT_EQ(2u, dimmers->GetCountMember());
    CFixtureSub* reloaded = dimmers->GetMember(0)->GetFixtureSub();
    ASSERT_NE(nullptr, reloaded);
    EXPECT_EQ(savedDimmer, reloaded->GetName());
    CFixtureSub* picked = bench.groups->GetGroup(2)->GetMember(0)->GetFixtureSub();
    ASSERT_NE(nullptr, picked);
    EXPECT_NE(nullptr, picked->GetParentFixture()) << "the cell came back as a cell";
    EXPECT_EQ(1.0f, bench.groups->GetMasterLevel()) << "master and blackout are not stored";
    dimmers->SetLevel(1.0f);
    // Here the output is read after a tick rather than through Render.
    bench.engine.Tick();
    // The dimmer member's sub is the fixture itself, cast back so its address can be reached.
    EXPECT_EQ(255, bench.Level(static_cast<CFixture*>(reloaded)->GetAddress().GetChannel()));
}
