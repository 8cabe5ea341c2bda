#pragma once

#include "ui/graphics/AudioDevice.h"
#include "ui/graphics/SoundEffect.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

// The interface's sound effects: every file of the application directory's
// "audio" folder, loaded once and played by name (ignoring case). Nothing
// here fails loudly: a missing folder, a file SDL_mixer cannot read, an
// unknown name, a disabled manager, a device that cannot open or no free
// mixer channel all play nothing.
//
// The audio device is open only while there is something to hear: a sound
// opens it (and plays at once, in the same call), and it closes once
// nothing has played for kQuietSeconds of ticks, or when sounds are
// switched off. A device that failed to open is tried again by a later
// sound, once kRetrySeconds of ticks have passed since the failure, and
// each further failure of the run doubles the wait up to
// kLongestRetrySeconds: a card that comes back (or a sound server that
// starts late) is heard again within a minute, and a missing one costs a
// press no more than one attempt in a while. The first failure of a run of
// them is logged with what the sound driver said, the rest of the run
// stays quiet, on the terminal as in the log.
//
// The screen core creates the one manager when it starts and deletes it
// when it stops; widgets reach it through g_audioManager and play nothing
// while it is null.
class CAudioManager
{
public:
    // Plays a chunk once; the default hands it to the first free mixer
    // channel. Tests put their own in.
    using Player = std::function<void(Mix_Chunk*)>;

    static constexpr float kQuietSeconds = 5.0f;
    static constexpr float kRetrySeconds = 3.0f;
    static constexpr float kLongestRetrySeconds = 60.0f;

    // Without a device the sound card through SDL_mixer.
    explicit CAudioManager(bool enabled, std::unique_ptr<CAudioDevice> device = nullptr);
    // Stops every sound before the samples are freed, so the mixer never
    // plays from freed memory, and closes the device.
    ~CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    // The application directory's "audio" folder. The samples are decoded
    // now when the device is open, else when it first opens.
    void LoadFolder();
    void LoadFolder(const boost::filesystem::path& folder);
    void Play(const std::string& name);
    // Off closes the device.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    // One interface tick: counts the quiet time that closes the device and
    // the time since a failed open.
    void Tick(float seconds);
    bool IsDeviceOpen() const { return m_open; }

    size_t GetSoundCount() const { return m_sounds.size(); }
    const CSoundEffect* GetSound(size_t index) const;
    // The first record of the name, ignoring case; null for none.
    const CSoundEffect* FindSound(const std::string& name) const;

    void SetPlayer(Player player) { m_player = std::move(player); }
    // Plays the chunk once on the first free channel; nothing for null.
    static void PlayOnFreeChannel(Mix_Chunk* chunk);

private:
    bool OpenDevice();
    void CloseDevice();
    void Decode();

    std::unique_ptr<CAudioDevice> m_device;
    std::vector<std::unique_ptr<CSoundEffect>> m_sounds;
    std::vector<boost::filesystem::path> m_files;
    bool m_enabled;
    bool m_open = false;
    // The last open failed: a run of failures is logged once, at its start.
    bool m_openFailed = false;
    // Ticks while closed since the last failed open: the next sound tries
    // again once it reaches m_retrySeconds. Only that comparison reads it,
    // so it also runs on while nothing failed. A double, as a float sum of a
    // minute of tick lengths drifts by more than a tick's slack.
    double m_failedSeconds = 0.0;
    // The wait after the last failure: kRetrySeconds after the first of a
    // run, twice the one before after each further one, up to
    // kLongestRetrySeconds.
    float m_retrySeconds = kRetrySeconds;
    bool m_decoded = false;
    float m_quietSeconds = 0.0f;
    Player m_player;
};

// The one sound-effect manager while the screen runs; null otherwise.
extern CAudioManager* g_audioManager;
