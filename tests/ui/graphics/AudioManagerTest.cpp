#include "ui/graphics/AudioManager.h"

#include "support/CapturedLog.h"
#include "support/TempFolder.h"
#include "tools/resgen/Sounds.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

namespace
{
namespace fs = boost::filesystem;

// SDL_mixer decodes only while the mixer is open: each test opens it (the
// tests run with SDL's dummy audio driver) and closes it after the manager
// is gone, as the screen core does.
class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) < 0)
        {
            GTEST_SKIP() << "no audio device: " << SDL_GetError();
        }
        Mix_AllocateChannels(2);
        open = true;
    }
    void TearDown() override
    {
        if (open)
        {
            Mix_CloseAudio();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    fs::path Audio() const { return temp.Path() / "audio"; }
    void Sound(const std::string& file, double milliseconds = 20)
    {
        fs::create_directories((Audio() / file).parent_path());
        const std::vector<uint8_t> bytes = Sounds::WavFile(Sounds::Tone(milliseconds, 440, 0.3));
        temp.Write("audio/" + file, std::string(bytes.begin(), bytes.end()));
    }
    // Every chunk handed to the player, in order.
    void Record(CAudioManager& manager)
    {
        manager.SetPlayer([this](Mix_Chunk* chunk) { played.push_back(chunk); });
    }

    CTempFolder temp;
    CCapturedLog log;
    std::vector<Mix_Chunk*> played;
    bool open = false;
};
} // namespace

TEST_F(AudioManagerTest, EveryFileIsOneRecordNamedAfterIt)
{
    Sound("tick.wav");
    Sound("Tick.WAV");
    Sound("alarm.long.wav");
    Sound(".wav");
    temp.Write("audio/readme.txt", "not a sound");
    Sound("nested/deep.wav");
    CAudioManager manager(true);
    manager.LoadFolder(Audio());
    ASSERT_EQ(5u, manager.GetSoundCount());
    EXPECT_EQ(
        (std::vector<std::string>{"Loading audios from \"" + Audio().string() + "\"", "5 files loaded"}),
        log.Texts("AudioManager"));
    // Name order ignoring case, then bytes.
    const std::vector<std::string> names = {"", "alarm.long", "readme", "Tick", "tick"};
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(names[i], manager.GetSound(i)->GetName());
    }
    EXPECT_EQ(nullptr, manager.FindSound("readme")->GetChunk());
    EXPECT_NE(nullptr, manager.FindSound("alarm.long")->GetChunk());
    EXPECT_EQ(nullptr, manager.FindSound("deep"));
    // The first of the two tick records answers.
    Record(manager);
    manager.Play("TICK");
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(manager.GetSound(3)->GetChunk(), played[0]);
    // A record without samples and an unknown name play nothing; an empty
    // name finds the record of ".wav".
    manager.Play("readme");
    manager.Play("nothing");
    EXPECT_EQ(1u, played.size());
    manager.Play("");
    EXPECT_EQ(2u, played.size());
}

TEST_F(AudioManagerTest, ADisabledManagerPlaysNothing)
{
    Sound("positive.wav");
    CAudioManager manager(false);
    manager.LoadFolder(Audio());
    Record(manager);
    manager.Play("positive");
    EXPECT_TRUE(played.empty());
    manager.SetEnabled(true);
    manager.Play("Positive");
    EXPECT_EQ(1u, played.size());
}

TEST_F(AudioManagerTest, AMissingFolderLoadsNothing)
{
    CAudioManager manager(true);
    manager.LoadFolder(temp.Path() / "none");
    EXPECT_EQ(0u, manager.GetSoundCount());
    EXPECT_EQ("0 files loaded", log.Texts("AudioManager").back());
    manager.Play("positive");
}

TEST_F(AudioManagerTest, TheMixerPlaysAndTheManagerStopsItBeforeFreeing)
{
    Sound("long.wav", 2000);
    {
        CAudioManager manager(true);
        manager.LoadFolder(Audio());
        manager.Play("long");
        EXPECT_EQ(1, Mix_Playing(-1));
        manager.Play("long");
        manager.Play("long");
        // Two channels: the third request finds none free and is dropped.
        EXPECT_EQ(2, Mix_Playing(-1));
    }
    EXPECT_EQ(0, Mix_Playing(-1));
}
