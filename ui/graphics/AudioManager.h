#pragma once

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
// unknown name, a disabled manager or no free mixer channel all play
// nothing.
//
// The screen core creates the one manager when it starts (after opening the
// mixer) and deletes it before it closes the mixer; widgets reach it through
// g_audioManager and play nothing while it is null.
class CAudioManager
{
public:
    // Plays a chunk once; the default hands it to the first free mixer
    // channel. Tests put their own in.
    using Player = std::function<void(Mix_Chunk*)>;

    explicit CAudioManager(bool enabled);
    // Stops every channel before the samples are freed, so the mixer never
    // plays from freed memory.
    ~CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    // The application directory's "audio" folder.
    void LoadFolder();
    void LoadFolder(const boost::filesystem::path& folder);
    void Play(const std::string& name);
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    size_t GetSoundCount() const { return m_sounds.size(); }
    const CSoundEffect* GetSound(size_t index) const;
    // The first record of the name, ignoring case; null for none.
    const CSoundEffect* FindSound(const std::string& name) const;

    void SetPlayer(Player player) { m_player = std::move(player); }
    // Plays the chunk once on the first free channel; nothing for null.
    static void PlayOnFreeChannel(Mix_Chunk* chunk);

private:
    std::vector<std::unique_ptr<CSoundEffect>> m_sounds;
    bool m_enabled;
    Player m_player;
};

// The one sound-effect manager while the screen runs; null otherwise.
extern CAudioManager* g_audioManager;
