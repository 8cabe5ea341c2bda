#pragma once

// The ALSA library that SDL has loaded, for the tests of what the program
// does with its messages: a complaint ALSA makes on any machine, and
// whether ALSA is there at all.

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace alsatest
{
// A PCM no ALSA configuration has: opening it makes ALSA complain
// "Unknown PCM tavrik_no_such_pcm" through its error handler, on any
// machine, with or without a card.
const char* const kUnknownPcm = "tavrik_no_such_pcm";

// The ALSA that SDL loaded; null when there is none. The reference is
// returned with dlclose.
inline void* LoadedAlsa()
{
    return dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
}

// Has the loaded ALSA open the unknown PCM (and close it, would it open).
inline void OpenUnknownPcm()
{
    typedef int (*TPcmOpen)(void** pcm, const char* name, int stream, int mode);
    typedef int (*TPcmClose)(void* pcm);
    void* alsa = LoadedAlsa();
    ASSERT_NE(nullptr, alsa);
    const TPcmOpen open = reinterpret_cast<TPcmOpen>(dlsym(alsa, "snd_pcm_open"));
    const TPcmClose close = reinterpret_cast<TPcmClose>(dlsym(alsa, "snd_pcm_close"));
    ASSERT_NE(nullptr, open);
    ASSERT_NE(nullptr, close);
    void* pcm = nullptr;
    // 0: SND_PCM_STREAM_PLAYBACK.
    if (open(&pcm, kUnknownPcm, 0, 0) == 0)
    {
        close(pcm);
    }
    dlclose(alsa);
}

// Whether SDL loaded ALSA, which the tests of the real driver need.
inline bool AlsaIsLoaded()
{
    void* alsa = LoadedAlsa();
    if (alsa)
    {
        dlclose(alsa);
    }
    return alsa != nullptr;
}
const char* const kWithoutAlsa = "libasound is not loaded: this SDL opens no ALSA device";
} // namespace alsatest
