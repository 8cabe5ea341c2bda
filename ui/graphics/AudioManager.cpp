#include "ui/graphics/AudioManager.h"

#include "platform/Folders.h"
#include "ui/graphics/ResourceFolder.h"

#include <SDL_mixer.h>

CAudioManager* g_audioManager = nullptr;

CAudioManager::CAudioManager(bool enabled) : m_enabled(enabled), m_player(&CAudioManager::PlayOnFreeChannel)
{
}

CAudioManager::~CAudioManager()
{
    Mix_HaltChannel(-1);
    m_sounds.clear();
}

void CAudioManager::LoadFolder()
{
    LoadFolder(ApplicationDirectory() / "audio");
}

void CAudioManager::LoadFolder(const boost::filesystem::path& folder)
{
    LogResource("AudioManager", "Loading audios from \"" + folder.string() + "\"");
    if (!m_sounds.empty())
    {
        Mix_HaltChannel(-1);
    }
    m_sounds.clear();
    for (const boost::filesystem::path& file : ListResourceFiles(folder, "*.*"))
    {
        const std::string name = ResourceStem(file.filename().string());
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb"))
        {
            chunk = Mix_LoadWAV_RW(stream, 1);
        }
        m_sounds.emplace_back(new CSoundEffect(name, chunk));
    }
    LogResource("AudioManager", std::to_string(m_sounds.size()) + " files loaded");
}

const CSoundEffect* CAudioManager::GetSound(size_t index) const
{
    return index < m_sounds.size() ? m_sounds[index].get() : nullptr;
}

const CSoundEffect* CAudioManager::FindSound(const std::string& name) const
{
    for (const std::unique_ptr<CSoundEffect>& sound : m_sounds)
    {
        if (IsSameResourceName(sound->GetName(), name))
        {
            return sound.get();
        }
    }
    return nullptr;
}

void CAudioManager::Play(const std::string& name)
{
    const CSoundEffect* sound = FindSound(name);
    if (sound && sound->GetChunk() && m_enabled && m_player)
    {
        m_player(sound->GetChunk());
    }
}

void CAudioManager::PlayOnFreeChannel(Mix_Chunk* chunk)
{
    if (chunk)
    {
        Mix_PlayChannelTimed(-1, chunk, 0, -1);
    }
}
