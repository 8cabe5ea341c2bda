#include "ui/graphics/MixerDevice.h"

#include "platform/AlsaMessages.h"

#include <SDL.h>
#include <SDL_mixer.h>

CMixerDevice::~CMixerDevice()
{
    Close();
}

bool CMixerDevice::IsMixerOpen()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) > 0;
}

bool CMixerDevice::Open(std::string& reason, std::vector<std::string>& driverLines)
{
    if (m_open)
    {
        return true;
    }
    CAlsaMessages alsa;
    const bool opened = OpenMixer(reason);
    driverLines = alsa.Take();
    return opened;
}

bool CMixerDevice::OpenMixer(std::string& reason)
{
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == -1)
    {
        reason = SDL_GetError();
        // SDL 1.2 keeps its audio marked as started even when it found no
        // driver, and then never looks for one again: stopped here, the next
        // open starts it afresh and finds a card or server that came back.
        // Not while someone else's device plays on it.
        if (SDL_GetAudioStatus() == SDL_AUDIO_STOPPED)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return false;
    }
    m_open = true;
    Mix_AllocateChannels(2);
    return true;
}

void CMixerDevice::Close()
{
    if (!m_open)
    {
        return;
    }
    m_open = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 1)
    {
        // The last close frees the channels but leaves their number, and
        // SDL_mixer's calls on channels would then read freed ones: none
        // stays.
        Mix_HaltChannel(-1);
        Mix_AllocateChannels(0);
    }
    // The mixer closes SDL's audio with its last close, and the audio
    // thread ends with it.
    Mix_CloseAudio();
}

bool CMixerDevice::IsPlaying() const
{
    return IsMixerOpen() && Mix_Playing(-1) > 0;
}

void CMixerDevice::Halt()
{
    if (IsMixerOpen())
    {
        Mix_HaltChannel(-1);
    }
}

Mix_Chunk* CMixerDevice::Load(const boost::filesystem::path& file)
{
    if (!IsMixerOpen())
    {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}
