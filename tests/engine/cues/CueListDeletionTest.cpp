#include "engine/cues/CueListManager.h"

#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/show/FileManager.h"
#include "platform/Folders.h"
#include "support/CueListTestSupport.h"
#include "support/EngineFakes.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <functional>
#include <memory>

// Cue lists destroyed while they run: removed, cleared, rebuilt away, read
// over by a show load, unbound and taken down with the engine. The
// playbacks that hold a list let it go when the engine tells them it is
// being destroyed, and the last of them stops it; by then the list must
// have nothing left for the stop to reach. These tests mean most under
// AddressSanitizer.

namespace
{
// Playbacks as far as the cue lists see them: they hold lists and, told that
// one is going, let it go as a playback would, the last holder stopping it.
class CHoldingPlaybacks : public CPlaybackManager
{
public:
    explicit CHoldingPlaybacks(CEngine* engine)
        : CPlaybackManager(engine, nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }
    void Hold(CCueList* list, int kind)
    {
        list->AddHolder(kind);
        m_holds.push_back(std::make_pair(list, kind));
    }
    void ForgetCueList(CCueList* list) override
    {
        ++forgotten;
        for (auto hold = m_holds.begin(); hold != m_holds.end();)
        {
            if (hold->first == list)
            {
                const int kind = hold->second;
                hold = m_holds.erase(hold);
                list->RemoveHolder(kind);
            }
            else
            {
                ++hold;
            }
        }
    }
    // A playback mirrors its list's state and level from its notifications.
    void OnCueListChanged(CCueList* list, uint32_t) override
    {
        if (list)
        {
            seen += list->GetState() + list->GetCountCue() + static_cast<uint32_t>(list->GetLevel());
        }
    }
    // Every held list advances once per tick, as the playbacks run them.
    void Tick(float seconds)
    {
        for (const auto& hold : m_holds)
        {
            hold.first->Update(seconds, false);
        }
    }
    size_t CountHeld() const { return m_holds.size(); }

    int forgotten = 0;
    uint32_t seen = 0;

private:
    std::vector<std::pair<CCueList*, int>> m_holds;
};

// A bench with two dimmers, two running lists held by a fader and a button
// each, and the holding playbacks in place of the engine's.
struct SRunningShow
{
    SRunningShow() : swap(CEngineTestAccess::PlaybackManager(bench.engine), &playbacks)
    {
        bench.Named("Dimmer", "D1");
        bench.Named("Dimmer", "D2");
        manager = bench.Manager();
        lists = {bench.list, manager->AddCueList("Other", -1, true)};
        for (CCueList* list : lists)
        {
            list->AddTarget("D1", true);
            list->AddTarget("D2", true);
            list->SetReleaseTime(Secs(1), true);
            bench.LevelCue(1.0f, 1.0, ccondHalt, 0, list);
            bench.LevelCue(0.5f, 1.0, ccondWait, 1, list);
            bench.LevelCue(0.0f, 1.0, ccondFollow, 0, list);
            playbacks.Hold(list, kHeldByFader);
            playbacks.Hold(list, kHeldByButton);
            list->SetLevel(0.8f);
            list->Go();
        }
        Run(10);
    }
    void Run(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            playbacks.Tick(CCueBench::kTick);
            bench.engine.Tick();
        }
    }

    CCueListBench bench;
    CHoldingPlaybacks playbacks{&bench.engine};
    CSwap<CPlaybackManager> swap;
    CCueListManager* manager = nullptr;
    std::vector<CCueList*> lists;
};
} // namespace

TEST(CueListDeletion, ListsDestroyedWhileTheyRun)
{
    struct SCase
    {
        const char* name;
        std::function<void(SRunningShow&)> prepare;
        std::function<void(SRunningShow&)> destroy;
        size_t listsLeft;
    };
    const auto nothing = [](SRunningShow&) {};
    const SCase cases[] = {
        {"removed while playing", nothing, [](SRunningShow& s) { s.manager->RemoveCueList(s.lists[0]); }, 1},
        {"removed while releasing",
         [](SRunningShow& s)
         {
             s.lists[0]->Release();
             s.Run(3);
         },
         [](SRunningShow& s) { s.manager->RemoveCueList(s.lists[0]); }, 1},
        {"removed after a go during a release",
         [](SRunningShow& s)
         {
             s.lists[0]->Release();
             s.Run(3);
             s.lists[0]->Go();
             s.Run(2);
         },
         [](SRunningShow& s) { s.manager->RemoveCueList(s.lists[0]); }, 1},
        {"removed while paused", [](SRunningShow& s) { s.lists[0]->Pause(); },
         [](SRunningShow& s) { s.manager->RemoveCueList(s.lists[0]); }, 1},
        {"removed by message", nothing,
         [](SRunningShow& s)
         {
             CMacro remove(TCmdClass::CueListManager, TCmdCommand::Remove);
             remove.SetValue(CValue(0u));
             s.bench.Send(remove);
         },
         1},
        {"removed by label", nothing, [](SRunningShow& s) { s.manager->RemoveByLabel("CUES"); }, 1},
        {"cleared", nothing, [](SRunningShow& s) { s.manager->Clear(); }, 0},
        {"cleared while releasing", [](SRunningShow& s) { s.manager->ReleaseAll(); },
         [](SRunningShow& s) { s.manager->Clear(); }, 0},
        {"unbound", nothing, [](SRunningShow& s) { s.manager->Unbind(); }, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SRunningShow show;
        c.prepare(show);
        const CCueList* doomed = show.lists[0];
        c.destroy(show);
        EXPECT_EQ(c.listsLeft, show.manager->GetCountCueList());
        EXPECT_EQ(-1, show.manager->IndexOfCueList(doomed));
        // The playbacks were told and let the list go.
        EXPECT_LE(1, show.playbacks.forgotten);
        EXPECT_EQ(2 * c.listsLeft, show.playbacks.CountHeld());
        // What is left runs on, and what went left nothing on the fixtures.
        show.Run(100);
        show.bench.engine.Tick();
        if (c.listsLeft == 0)
        {
            EXPECT_EQ(0, show.bench.Level(1));
            EXPECT_EQ(0, show.bench.Level(2));
        }
    }
}

TEST(CueListDeletion, AGlobalListRebuiltAwayWhileItRuns)
{
    SRunningShow show;
    CGroup* group = show.bench.engine.GetGroupManager()->AddGroup("blinder", -1, false);
    group->AddMember("D1", -1, false);
    CCueList* blinder = show.manager->GetGlobalList(glkBlinder);
    ASSERT_NE(nullptr, blinder);
    show.playbacks.Hold(blinder, kHeldByGlobal);
    blinder->Go();
    show.Run(2);
    // The group loses its member: the list goes, its slot emptied first.
    group->RemoveMember("D1");
    EXPECT_EQ(nullptr, show.manager->GetGlobalList(glkBlinder));
    EXPECT_EQ(4u, show.playbacks.CountHeld());
    show.Run(5);
    group->AddMember("D2", -1, false);
    ASSERT_NE(nullptr, show.manager->GetGlobalList(glkBlinder));
    EXPECT_EQ((std::vector<std::string>{"D2"}),
              std::vector<std::string>{show.manager->GetGlobalList(glkBlinder)->GetTarget(0)->GetLabel()});
}

TEST(CueListDeletion, TheReleaseCueEndsTheTickThatDeletesIt)
{
    SRunningShow show;
    CCueList* list = show.lists[0];
    list->SetReleaseTime(Secs(0.1), true);
    list->Release();
    CCue* release = list->GetReleaseCue();
    ASSERT_NE(nullptr, release);
    show.Run(5);
    EXPECT_EQ(clsStopped, list->GetState());
    EXPECT_EQ(nullptr, list->GetReleaseCue());
    // A release, a go and the end of the last cue: the earlier release cue
    // is replaced while the visit is still running.
    list->SetLoop(false);
    list->JumpTo(1);
    list->Release();
    list->Go();
    EXPECT_EQ(2, list->GetCurrentCue());
    EXPECT_EQ(clsPlaying, list->GetState());
    show.Run(60);
    EXPECT_EQ(clsStopped, list->GetState());
}

namespace
{
class CueListShowLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedData = DataDirectory();
        DataDirectory() = m_data.Path();
    }
    void TearDown() override { DataDirectory() = m_savedData; }

    CTempFolder m_data;
    boost::filesystem::path m_savedData;
};
} // namespace

TEST_F(CueListShowLoad, AShowLoadedOverRunningListsReplacesThem)
{
    SRunningShow show;
    CCueList* kept = show.lists[1];
    kept->SetLabel("Kept");
    ASSERT_TRUE(show.bench.engine.GetFileManager()->Save());
    show.Run(5);
    ASSERT_TRUE(show.bench.engine.GetFileManager()->Load());
    EXPECT_EQ(0u, show.playbacks.CountHeld());
    ASSERT_EQ(2u, show.manager->GetCountCueList());
    EXPECT_EQ("Cues", show.manager->GetCueList(0)->GetLabel());
    EXPECT_EQ("Kept", show.manager->GetCueList(1)->GetLabel());
    EXPECT_EQ(3u, show.manager->GetCueList(1)->GetCountCue());
    EXPECT_FALSE(show.manager->IsModified());
    // The loaded lists play on the loaded patch.
    CCueList* loaded = show.manager->GetCueList(1);
    ASSERT_NE(nullptr, loaded->GetTarget(0)->GetFixtureSub());
    loaded->Go();
    for (int i = 0; i < 41; ++i)
    {
        loaded->Update(CCueBench::kTick, false);
        show.bench.engine.Tick();
    }
    EXPECT_EQ(255, show.bench.Level(1));
}

TEST(CueListDeletion, TheEngineGoesDownWithListsRunning)
{
    std::unique_ptr<CEngine> engine(new CEngine(CEngine::Stepped()));
    CPlaybackManager*& slot = CEngineTestAccess::PlaybackManager(*engine);
    CPlaybackManager* original = slot;
    CHoldingPlaybacks* playbacks = new CHoldingPlaybacks(engine.get());
    slot = playbacks;
    CCueListManager* manager = engine->GetCueListManager();
    for (const char* label : {"One", "Two", "Three"})
    {
        CCueList* list = manager->AddCueList(label, -1, true);
        list->AddTarget("Nowhere", true);
        list->InsertCue(-1, false, true)->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
        list->InsertCue(-1, false, true);
        playbacks->Hold(list, kHeldByFader);
        list->Go();
    }
    manager->GetCueList(1)->Release();
    for (int i = 0; i < 3; ++i)
    {
        playbacks->Tick(CCueBench::kTick);
        engine->Tick();
    }
    // The engine deletes its playback managers slot, the holding one.
    engine.reset();
    original->SetParent(nullptr);
    delete original;
    SUCCEED();
}
