#include "ui/graphics/AudioManager.h"

#include "support/AlsaTestSupport.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"
#include "tools/resgen/Sounds.h"
#include "ui/graphics/MixerDevice.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = boost::filesystem;

// How often the fragment stands in the text.
int Occurrences(const std::string& text, const std::string& fragment)
{
    int count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    {
        ++count;
    }
    return count;
}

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

namespace
{
// A device that only counts: what was opened, closed and decoded, and
// whether a sound "plays", as the test says.
struct SDeviceLog
{
    int opens = 0;
    int closes = 0;
    int halts = 0;
    bool open = false;
    bool playing = false;
    bool refuses = false;
    // What the driver says at each refused open.
    std::vector<std::string> driverLines;
    std::vector<std::string> decoded;
};

class CCountingDevice : public CAudioDevice
{
public:
    explicit CCountingDevice(SDeviceLog* log) : m_log(log) {}
    bool Open(std::string& reason, std::vector<std::string>& driverLines) override
    {
        ++m_log->opens;
        m_log->open = !m_log->refuses;
        if (!m_log->open)
        {
            reason = "no such device";
            driverLines = m_log->driverLines;
        }
        return m_log->open;
    }
    void Close() override
    {
        ++m_log->closes;
        m_log->open = false;
    }
    bool IsOpen() const override { return m_log->open; }
    bool IsPlaying() const override { return m_log->playing; }
    void Halt() override
    {
        ++m_log->halts;
        m_log->playing = false;
    }
    Mix_Chunk* Load(const boost::filesystem::path& file) override
    {
        if (!m_log->open)
        {
            return nullptr;
        }
        m_log->decoded.push_back(file.filename().string());
        // An empty chunk Mix_FreeChunk can free.
        Mix_Chunk* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        chunk->allocated = 0;
        chunk->abuf = nullptr;
        chunk->alen = 0;
        chunk->volume = MIX_MAX_VOLUME;
        return chunk;
    }

private:
    SDeviceLog* m_log;
};

// The manager over the counting device, no mixer involved.
class AudioDeviceLifetime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boost::filesystem::create_directories(temp.Path() / "audio");
        for (const char* file : {"press.wav", "release.wav"})
        {
            const std::vector<uint8_t> bytes = Sounds::WavFile(Sounds::Tone(20, 440, 0.3));
            temp.Write(std::string("audio/") + file, std::string(bytes.begin(), bytes.end()));
        }
    }
    std::unique_ptr<CAudioManager> Manager(bool enabled)
    {
        std::unique_ptr<CAudioManager> manager(
            new CAudioManager(enabled, std::unique_ptr<CAudioDevice>(new CCountingDevice(&device))));
        manager->SetPlayer([this](Mix_Chunk* chunk) { played.push_back(chunk); });
        manager->LoadFolder(temp.Path() / "audio");
        return manager;
    }
    static constexpr int kTicksPerSecond = 20;

    // Quiet ticks of the interface, a hair less than the time that closes.
    static int TicksBeforeClosing()
    {
        return static_cast<int>(CAudioManager::kQuietSeconds / 0.05f + 0.5f) - 1;
    }
    // Presses at every tick until the device was asked the number of times
    // more (or no try came in twice the longest wait): the ticks before each
    // of those tries.
    std::vector<int> TicksBetweenTries(CAudioManager& manager, size_t tries)
    {
        std::vector<int> gaps;
        const int limit = 2 * kTicksPerSecond * static_cast<int>(CAudioManager::kLongestRetrySeconds);
        for (int ticks = 1; gaps.size() < tries && ticks <= limit; ++ticks)
        {
            manager.Tick(0.05f);
            const int opens = device.opens;
            manager.Play("press");
            if (device.opens > opens)
            {
                gaps.push_back(ticks);
                ticks = 0;
            }
        }
        return gaps;
    }
    // The manager's lines about a device that did not open.
    std::vector<std::string> Failures() const
    {
        std::vector<std::string> failures;
        for (const std::string& text : log.Texts("AudioManager"))
        {
            if (text.compare(0, 14, "Mix_OpenAudio:") == 0)
            {
                failures.push_back(text);
            }
        }
        return failures;
    }

    CTempFolder temp;
    CCapturedLog log;
    SDeviceLog device;
    std::vector<Mix_Chunk*> played;
};
} // namespace

TEST_F(AudioDeviceLifetime, TheFirstSoundOpensTheDeviceAndPlaysInTheSameCall)
{
    std::unique_ptr<CAudioManager> manager = Manager(true);
    EXPECT_EQ(0, device.opens) << "nothing opens before a sound";
    EXPECT_TRUE(device.decoded.empty());
    EXPECT_EQ(2u, manager->GetSoundCount());
    manager->Play("press");
    EXPECT_EQ(1, device.opens);
    EXPECT_TRUE(manager->IsDeviceOpen());
    EXPECT_EQ((std::vector<std::string>{"press.wav", "release.wav"}), device.decoded);
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(manager->FindSound("press")->GetChunk(), played[0]);
    manager->Play("release");
    EXPECT_EQ(1, device.opens);
    EXPECT_EQ(2u, played.size());
    // An unknown name opens nothing.
    std::unique_ptr<CAudioManager> other = Manager(true);
    const int opens = device.opens;
    other->Play("nothing");
    EXPECT_EQ(opens, device.opens);
}

TEST_F(AudioDeviceLifetime, QuietTicksCloseTheDeviceAndTheNextSoundOpensItAgain)
{
    std::unique_ptr<CAudioManager> manager = Manager(true);
    manager->Play("press");
    // While a sound plays, no tick counts as quiet.
    device.playing = true;
    for (int i = 0; i < 3 * TicksBeforeClosing(); ++i)
    {
        manager->Tick(0.05f);
    }
    EXPECT_TRUE(manager->IsDeviceOpen());
    device.playing = false;
    for (int i = 0; i < TicksBeforeClosing(); ++i)
    {
        manager->Tick(0.05f);
    }
    EXPECT_TRUE(manager->IsDeviceOpen());
    EXPECT_EQ(0, device.closes);
    manager->Tick(0.05f);
    EXPECT_FALSE(manager->IsDeviceOpen());
    EXPECT_EQ(1, device.closes);
    EXPECT_FALSE(device.open);
    // Closed, the ticks do nothing more; the next sound opens the device and
    // plays at once, with the samples decoded the first time.
    manager->Tick(0.05f);
    EXPECT_EQ(1, device.closes);
    manager->Play("release");
    EXPECT_EQ(2, device.opens);
    ASSERT_EQ(2u, played.size());
    EXPECT_EQ(manager->FindSound("release")->GetChunk(), played[1]);
    EXPECT_EQ(2u, device.decoded.size());
    // A sound restarts the quiet time.
    for (int i = 0; i < TicksBeforeClosing(); ++i)
    {
        manager->Tick(0.05f);
    }
    manager->Play("press");
    for (int i = 0; i < TicksBeforeClosing(); ++i)
    {
        manager->Tick(0.05f);
    }
    EXPECT_TRUE(manager->IsDeviceOpen());
}

TEST_F(AudioDeviceLifetime, TheDeviceStaysClosedWhileSoundsAreOff)
{
    std::unique_ptr<CAudioManager> manager = Manager(false);
    manager->Play("press");
    EXPECT_EQ(0, device.opens);
    EXPECT_TRUE(played.empty());
    manager->SetEnabled(true);
    EXPECT_EQ(0, device.opens) << "switching sounds on opens nothing by itself";
    manager->Play("press");
    EXPECT_EQ(1, device.opens);
    // Switching them off closes the device at once.
    manager->SetEnabled(false);
    EXPECT_EQ(1, device.closes);
    EXPECT_FALSE(device.open);
    manager->Play("press");
    EXPECT_EQ(1, device.opens);
    EXPECT_EQ(1u, played.size());
}

TEST_F(AudioDeviceLifetime, ADeviceThatCannotOpenIsAskedOnce)
{
    device.refuses = true;
    std::unique_ptr<CAudioManager> manager = Manager(true);
    manager->Play("press");
    manager->Play("press");
    manager->Tick(0.05f);
    EXPECT_EQ(1, device.opens);
    EXPECT_EQ(0, device.closes);
    EXPECT_TRUE(played.empty());
}

TEST_F(AudioDeviceLifetime, AFailedOpenIsTriedAgainAtALaterSoundAfterAWhile)
{
    const int ticksOfRetry = static_cast<int>(CAudioManager::kRetrySeconds / 0.05f + 0.5f);
    const std::string failure = "Mix_OpenAudio: no such device";
    device.refuses = true;
    std::unique_ptr<CAudioManager> manager = Manager(true);
    manager->Play("press");
    EXPECT_EQ(1, device.opens);
    EXPECT_EQ((std::vector<std::string>{failure}), Failures());
    // Presses within the interval ask the device nothing, however many.
    for (int i = 0; i < ticksOfRetry - 1; ++i)
    {
        manager->Tick(0.05f);
        manager->Play("press");
    }
    EXPECT_EQ(1, device.opens);
    // The interval counts from the failure, not from the last press: with
    // no press at its end, the next one tries.
    for (int i = 0; i < 3; ++i)
    {
        manager->Tick(0.05f);
    }
    manager->Play("press");
    EXPECT_EQ(2, device.opens);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(1u, Failures().size()) << "a failure of the same streak stays quiet";
    // The device is back: the first sound after the interval, twice as long
    // after a second failure, plays.
    device.refuses = false;
    for (int i = 0; i < 2 * ticksOfRetry - 1; ++i)
    {
        manager->Tick(0.05f);
    }
    manager->Play("release");
    EXPECT_EQ(2, device.opens);
    manager->Tick(0.05f);
    manager->Play("release");
    EXPECT_EQ(3, device.opens);
    EXPECT_TRUE(manager->IsDeviceOpen());
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(manager->FindSound("release")->GetChunk(), played[0]);
    // After quiet it closes; a new failure starts a new streak, logged again,
    // and is itself tried again only after the interval.
    for (int i = 0; i <= TicksBeforeClosing(); ++i)
    {
        manager->Tick(0.05f);
    }
    ASSERT_FALSE(manager->IsDeviceOpen());
    device.refuses = true;
    manager->Play("press");
    EXPECT_EQ(4, device.opens);
    EXPECT_EQ((std::vector<std::string>{failure, failure}), Failures());
    manager->Tick(0.05f);
    manager->Play("press");
    EXPECT_EQ(4, device.opens);
    EXPECT_EQ(1u, played.size());
}

TEST_F(AudioDeviceLifetime, TheWaitBeforeTheNextTryDoublesWithEachFailureUpToAMinute)
{
    device.refuses = true;
    std::unique_ptr<CAudioManager> manager = Manager(true);
    manager->Play("press");
    ASSERT_EQ(1, device.opens);
    // Seconds of ticks from each failure to the next try.
    const std::vector<int> waits = {3, 6, 12, 24, 48, 60, 60, 60};
    std::vector<int> ticks;
    for (int seconds : waits)
    {
        ticks.push_back(seconds * kTicksPerSecond);
    }
    EXPECT_EQ(ticks, TicksBetweenTries(*manager, waits.size()));
    EXPECT_EQ(1u, Failures().size());
    // A device that comes back just after a failure is heard at the next
    // try, within a minute.
    device.refuses = false;
    EXPECT_EQ((std::vector<int>{60 * kTicksPerSecond}), TicksBetweenTries(*manager, 1));
    EXPECT_TRUE(manager->IsDeviceOpen());
    EXPECT_EQ(1u, played.size());
    // The success starts the next run of failures at the shortest wait.
    for (int i = 0; i <= TicksBeforeClosing(); ++i)
    {
        manager->Tick(0.05f);
    }
    ASSERT_FALSE(manager->IsDeviceOpen());
    device.refuses = true;
    manager->Play("press");
    EXPECT_EQ((std::vector<int>{3 * kTicksPerSecond, 6 * kTicksPerSecond}), TicksBetweenTries(*manager, 2));
    EXPECT_EQ(2u, Failures().size());
}

TEST_F(AudioDeviceLifetime, TheDriversLinesOfARunOfFailuresAreLoggedOnceAndShownAtMostOnce)
{
    device.driverLines = {"ALSA lib confmisc.c:855:(parse_card) cannot find card '0'",
                          "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default"};
    std::unique_ptr<CAudioManager> manager = Manager(true);
    // Two runs of ten failed presses, each press after the longest wait so
    // that every one asks the device, with a success between them.
    for (int run = 1; run <= 2; ++run)
    {
        device.refuses = true;
        const int opens = device.opens;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        for (int press = 0; press < 10; ++press)
        {
            manager->Tick(CAudioManager::kLongestRetrySeconds);
            manager->Play("press");
        }
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opens + 10, device.opens);
        const std::vector<std::string> logged = log.Texts("AudioManager");
        for (const std::string& line : device.driverLines)
        {
            EXPECT_EQ(run, std::count(logged.begin(), logged.end(), line)) << "run " << run << ": " << line;
            EXPECT_GE(1, Occurrences(out + err, line)) << "run " << run << ": " << line;
        }
        EXPECT_EQ(1, Occurrences(out, "Mix_OpenAudio: no such device")) << "run " << run;
        EXPECT_EQ(static_cast<size_t>(run), Failures().size());
        // The device is back, then quiet closes it again.
        device.refuses = false;
        manager->Tick(CAudioManager::kLongestRetrySeconds);
        manager->Play("press");
        ASSERT_TRUE(manager->IsDeviceOpen());
        manager->Tick(CAudioManager::kQuietSeconds);
        ASSERT_FALSE(manager->IsDeviceOpen());
    }
}

TEST_F(AudioDeviceLifetime, TheManagerStopsAndClosesTheDeviceItOpenedWhenItGoes)
{
    {
        std::unique_ptr<CAudioManager> manager = Manager(true);
        manager->Play("press");
        device.playing = true;
    }
    EXPECT_EQ(1, device.closes);
    EXPECT_FALSE(device.playing);
    EXPECT_FALSE(device.open);
    // One that never opened it closes nothing.
    {
        std::unique_ptr<CAudioManager> manager = Manager(true);
    }
    EXPECT_EQ(1, device.closes);
}

// The sound card through SDL: after an open that found no driver, SDL
// keeps its audio marked as started without one, and every later open
// would fail the same way without looking again.
TEST(AudioMixerDevice, AnOpenThatFoundNoDriverIsTriedAfreshLater)
{
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << "another test left SDL's audio started";
    CTempFolder temp;
    boost::filesystem::create_directories(temp.Path() / "audio");
    const std::vector<uint8_t> bytes = Sounds::WavFile(Sounds::Tone(20, 440, 0.3));
    temp.Write("audio/press.wav", std::string(bytes.begin(), bytes.end()));
    CCapturedLog log;
    {
        CScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        CAudioManager manager(true);
        manager.LoadFolder(temp.Path() / "audio");
        manager.SetPlayer([](Mix_Chunk*) {});
        manager.Play("press");
        ASSERT_FALSE(manager.IsDeviceOpen());
        // In SDL's words.
        EXPECT_TRUE(log.Contains("AudioManager", "Mix_OpenAudio: No available audio device"));
        // The driver is there again (as a sound server that came up late).
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        manager.Tick(CAudioManager::kRetrySeconds);
        manager.Play("press");
        EXPECT_TRUE(manager.IsDeviceOpen());
        EXPECT_NE(nullptr, manager.FindSound("press")->GetChunk());
    }
    EXPECT_EQ(0, Mix_QuerySpec(nullptr, nullptr, nullptr));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL's ALSA driver at a PCM that cannot open: each attempt hands back what
// ALSA said, and the terminal sees none of it.
TEST(AudioMixerDevice, AFailedOpenOnAlsaHandsBackTheDriversLinesAndWritesNothing)
{
    if (!alsatest::AlsaIsLoaded())
    {
        GTEST_SKIP() << alsatest::kWithoutAlsa;
    }
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << "another test left SDL's audio started";
    CScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    CScopedEnv pcm("AUDIODEV", alsatest::kUnknownPcm);
    CMixerDevice device;
    const int attempts = 3;
    std::vector<bool> opened;
    std::vector<std::string> reasons(attempts);
    std::vector<std::vector<std::string>> lines(attempts);
    testing::internal::CaptureStderr();
    for (int i = 0; i < attempts; ++i)
    {
        opened.push_back(device.Open(reasons[i], lines[i]));
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    for (int i = 0; i < attempts; ++i)
    {
        EXPECT_FALSE(opened[i]) << "attempt " << i;
        EXPECT_EQ("No available audio device", reasons[i]) << "attempt " << i;
        EXPECT_EQ(1,
                  std::count_if(lines[i].begin(), lines[i].end(),
                                [](const std::string& line)
                                { return line.find("Unknown PCM tavrik_no_such_pcm") != std::string::npos; }))
            << "attempt " << i;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
