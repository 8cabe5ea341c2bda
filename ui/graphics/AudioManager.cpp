#include "ui/graphics/AudioManager.h"

#include "platform/Folders.h"
#include "ui/graphics/MixerDevice.h"
#include "ui/graphics/ResourceFolder.h"
#include "util/Log.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <vector>

CAudioManager* g_audioManager = nullptr;

CAudioManager::CAudioManager(bool enabled, std::unique_ptr<CAudioDevice> device)
    : m_device(std::move(device)), m_enabled(enabled), m_player(&CAudioManager::PlayOnFreeChannel)
{
    if (!m_device)
    {
        m_device.reset(new CMixerDevice());
    }
}

CAudioManager::~CAudioManager()
{
    m_device->Halt();
    m_sounds.clear();
    CloseDevice();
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
        m_device->Halt();
    }
    m_sounds.clear();
    m_files.clear();
    m_decoded = false;
    for (const boost::filesystem::path& file : ListResourceFiles(folder, "*.*"))
    {
        m_sounds.emplace_back(new CSoundEffect(ResourceStem(file.filename().string()), nullptr));
        m_files.push_back(file);
    }
    if (m_device->IsOpen())
    {
        Decode();
    }
    LogResource("AudioManager", std::to_string(m_sounds.size()) + " files loaded");
}

void CAudioManager::Decode()
{
    // The device gives the same format at every opening, so the samples
    // decoded once stay playable after it closed and opened again.
    for (size_t i = 0; i < m_sounds.size(); ++i)
    {
        m_sounds[i]->SetChunk(m_device->Load(m_files[i]));
    }
    m_decoded = true;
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
    if (!sound || !m_enabled || !m_player || !OpenDevice())
    {
        return;
    }
    m_quietSeconds = 0.0f;
    if (sound->GetChunk())
    {
        m_player(sound->GetChunk());
    }
}

void CAudioManager::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
    {
        CloseDevice();
    }
}

void CAudioManager::Tick(float seconds)
{
    if (!m_open)
    {
        // Closed is the state at rest: one add, whether or not an open
        // failed, and nothing else.
        m_failedSeconds += seconds;
        return;
    }
    if (m_device->IsPlaying())
    {
        m_quietSeconds = 0.0f;
        return;
    }
    m_quietSeconds += seconds;
    // A hair of slack: float sums of tick lengths stop just short.
    if (m_quietSeconds >= kQuietSeconds - 1e-4f)
    {
        CloseDevice();
    }
}

bool CAudioManager::OpenDevice()
{
    if (m_open)
    {
        return true;
    }
    // The same slack as for the quiet time.
    if (m_openFailed && m_failedSeconds < m_retrySeconds - 1e-4)
    {
        return false;
    }
    std::string reason;
    std::vector<std::string> driverLines;
    if (!m_device->Open(reason, driverLines))
    {
        if (m_openFailed)
        {
            m_retrySeconds = std::min(2.0f * m_retrySeconds, kLongestRetrySeconds);
        }
        else
        {
            // The driver's lines go where the driver itself would have put
            // them, but once a run instead of at every try; then SDL's
            // reason, on standard output too, as the other start-up
            // failures of SDL.
            for (const std::string& line : driverLines)
            {
                std::fprintf(stderr, "%s\n", line.c_str());
                LogMessage("AudioManager", line);
            }
            std::printf("Mix_OpenAudio: %s\n", reason.c_str());
            std::fflush(stdout);
            LogMessage("AudioManager", "Mix_OpenAudio: " + reason);
            m_retrySeconds = kRetrySeconds;
        }
        m_openFailed = true;
        m_failedSeconds = 0.0;
        return false;
    }
    // A device that opens and still had something to say: the log keeps it,
    // off the terminal.
    for (const std::string& line : driverLines)
    {
        LogMessage("AudioManager", line);
    }
    m_openFailed = false;
    m_open = true;
    m_quietSeconds = 0.0f;
    if (!m_decoded)
    {
        Decode();
    }
    return true;
}

void CAudioManager::CloseDevice()
{
    if (!m_open)
    {
        return;
    }
    m_open = false;
    m_device->Halt();
    m_device->Close();
}

void CAudioManager::PlayOnFreeChannel(Mix_Chunk* chunk)
{
    if (chunk)
    {
        Mix_PlayChannelTimed(-1, chunk, 0, -1);
    }
}
