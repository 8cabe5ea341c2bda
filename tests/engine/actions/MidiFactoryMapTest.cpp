/*
 * Keeps the shipped MIDI map files in step with the code that writes them and checks that they
 * work. Each shipped file must equal, byte for byte, what its writer produces while the program
 * version is set to the one recorded in that file. The fixture installs and loads the shipped maps
 * over the scripted MIDI system; the tests compare the action lists each map creates and drive
 * messages through them to recording playbacks and back out as feedback.
 */
#include "engine/actions/MidiManager.h"

#include "engine/actions/ActionList.h"
#include "engine/actions/ActionListManager.h"
#include "engine/actions/MidiMap.h"
#include "engine/actions/MidiScale.h"
#include "support/ActionTestSupport.h"
#include "support/LibraryTestSupport.h"
#include "support/MidiTestSupport.h"
#include "support/TempFolder.h"
#include "util/XmlFile.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <boost/filesystem.hpp>

#include <memory>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Folder of the shipped maps in the source tree; the first test reads its reference files from it
// and the fixture hands it to the manager beside the user folder.
const fs::path kShipped = fs::path(TAVRIK_SOURCE_DIR) / "data" / "midimaps";

std::string ReadBytes(const fs::path& file)
{
    // Binary mode keeps line endings as they are, so the comparison sees every byte; a file that
    // cannot be opened reads as empty.
    std::ifstream in(file.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program version a shipped map was written with: the writers put the
// running version into the file, and the shipped ones need not be written
// again for every release.
CVersion VersionOf(const fs::path& file)
{
    TiXmlDocument document;
    CVersion version;
    if (ReadXmlFile(file, document))
    {
        const TiXmlElement* show = document.FirstChildElement("show");
        const char* text = show ? show->Attribute("version") : nullptr;
        version.Parse(text ? text : "");
        EXPECT_STREQ("Tavrik", show ? show->Attribute("application") : nullptr);
    }
    return version;
}

// The shipped maps installed as a first start does, over the scripted MIDI
// system, with action lists that drive recording playbacks.
class ShippedMaps : public ::testing::Test
{
protected:
    ShippedMaps()
    {
        system.AddDevice("Launchpad", true, true);
        manager.reset(new CMidiManager(nullptr, std::unique_ptr<CMidiBackend>(new CFakeMidiBackend(system)),
                                       home.Path() / "Midimaps", kShipped));
        lists.reset(new CActionListManager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           manager.get(), nullptr, nullptr, &playbacks, nullptr));
        // Bind links manager and lists once both exist, since each holds the other; ports are
        // chosen next, and the shipped maps are installed before they are loaded.
        manager->Bind(nullptr, lists.get(), nullptr);
        manager->SelectInput("Launchpad");
        manager->SelectOutput("Launchpad");
        manager->RefreshFactoryMaps();
        manager->LoadMaps();
    }
    ~ShippedMaps() override
    {
        // The lists keep a raw pointer to the manager, so they are destroyed first.
        lists.reset();
        manager.reset();
    }

    std::vector<std::string> Lists() const
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < lists->GetCountList(); ++i)
        {
            const CActionList* list = lists->GetList(static_cast<int>(i));
            // One entry per list as label, source name and action count, for example
            // "globals:MIDI:3".
            texts.push_back(list->GetLabel() + ":" + GetActionSourceName(list->GetSource()) + ":" +
                            std::to_string(list->GetCountAction()));
        }
        return texts;
    }

    void Input(uint32_t status, uint32_t first, uint32_t second)
    {
        // One tick after each message so the manager reads it and fires its triggers before the
        // test looks.
        system.Receive(MidiPacked(status, first, second));
        manager->Tick(0.025f);
    }

    // Declared first, so the version holds while maps are written and loaded and is restored after
    // every other member is gone; log precedes playbacks, which keeps a reference to it.
    CScopedProgramVersion version{CVersion(1, 3, 96)};
    CTempFolder home;
    CFakeMidiSystem system;
    ActionLog log;
    CRecordingPlaybackManager playbacks{log};
    std::unique_ptr<CMidiManager> manager;
    std::unique_ptr<CActionListManager> lists;
};
} // namespace

TEST(MidiFactoryMaps, TheWritersMakeTheShippedFiles)
{
    CTempFolder folder;
    for (const char* name : {"generic.xml", "novation.xml"})
    {
        const fs::path shipped = kShipped / name;
        CScopedProgramVersion version(VersionOf(shipped));
        const bool written = std::string(name) == "generic.xml"
                                 ? CMidiManager::WriteGenericMap(folder.Path())
                                 : CMidiManager::WriteNovationMap(folder.Path());
        ASSERT_TRUE(written) << name;
        EXPECT_TRUE(ReadBytes(shipped) == folder.Read(name))
            << name << " differs from what the writer makes; write it again with the writer";
    }
}

TEST(MidiFactoryMaps, AWriterReportsAFileItCannotWrite)
{
    CTempFolder folder;
    // The writers do not create a missing folder; they report failure instead.
    EXPECT_FALSE(CMidiManager::WriteGenericMap(folder.Path() / "missing"));
    EXPECT_FALSE(CMidiManager::WriteNovationMap(folder.Path() / "missing"));
}

TEST_F(ShippedMaps, EveryShippedMapLoads)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < manager->GetCountMap(); ++i)
    {
        names.push_back(manager->GetMap(static_cast<int>(i))->GetName());
    }
    EXPECT_EQ((std::vector<std::string>{"Generic", "Novation"}), names);

    manager->SelectMap("Generic");
    // Control lists react to MIDI triggers and feedback lists to System triggers; most hold 64
    // actions.
    const std::vector<std::string> generic = {
        "control fader level pri:MIDI:64",
        "control fader level sec:MIDI:64",
        "control fader speed reset:MIDI:64",
        "control fader level ter:MIDI:64",
        "control fader attack reset:MIDI:64",
        "control fader button pri:MIDI:64",
        "control fader button sec:MIDI:64",
        "control fader button ter:MIDI:64",
        "control button button sec:MIDI:64",
        "control button button qua:MIDI:64",
        "globals:MIDI:3",
        "miscellaneous:MIDI:14",
        "feedback fader level pri:System:64",
        "feedback fader level sec:System:64",
        "feedback fader level ter:System:64",
        "feedback fader flash:System:64",
        "feedback fader active:System:64",
        "feedback fader inactive:System:64",
        "feedback button active:System:64",
    };
    EXPECT_EQ(generic, Lists());

    manager->SelectMap("Novation");
    EXPECT_EQ((std::vector<std::string>{"control playback button:MIDI:64", "control bank:MIDI:8"}), Lists());
}

TEST_F(ShippedMaps, AGenericFaderMovesItsPlaybackAndTheLevelGoesBackToTheController)
{
    manager->SelectMap("Generic");
    // Controller 4 on channel 1 with value 64 sets playback 0/4 to level 0.502.
    Input(0xB0, 4, 64);
    EXPECT_EQ((ActionLog{"0/4 SetLevel 0.502"}), log);

    // The engine reports the new level of direct fader 5; the feedback list
    // sends it to the controller on channel 1, controller 4.
    CActionTrigger level(afDirectFaderLevelPri + 4);
    level.SetSpecifier(tsChange);
    // The level just set is fed back, so the controller receives the same value 64 it sent.
    lists->FireTrigger(asSystem, level, CValue(playbacks.Get(0, 4)->level));
    EXPECT_EQ((std::vector<uint32_t>{MidiPacked(0xB0, 4, 64)}), system.output);
}

TEST_F(ShippedMaps, NovationPadsPressButtonsAndTheRightColumnChoosesTheBank)
{
    manager->SelectMap("Novation");
    // A Note On of 127 presses a pad and its Note Off releases it; note 88 reaches button 63 of
    // the same playbacks.
    Input(0x90, 11, 127);
    Input(0x80, 11, 64);
    Input(0x90, 88, 127);
    EXPECT_EQ((ActionLog{"1/0 SetButtonGo on", "1/0 SetButtonGo off", "1/63 SetButtonGo on"}), log);
    // Note 39 lies in the right column and makes GetBank(1) return 2.
    Input(0x90, 39, 127);
    EXPECT_EQ(2, playbacks.GetBank(1));
}
