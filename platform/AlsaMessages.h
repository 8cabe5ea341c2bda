#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What ALSA says while one of these lives. SDL opens the sound card through
// ALSA, and ALSA writes its complaints straight to standard error: on a
// machine without a card, eight lines at every attempt to open. While an
// object of this class lives, those lines come to it instead, for the
// caller to log once rather than have them repeated on the terminal.
//
// The first object puts an error handler of ours into the ALSA library the
// program already has loaded (found at run time, so the program neither
// links ALSA nor needs its headers); without one loaded it does nothing.
// The handler stays for the rest of the run: outside the life of an object
// it writes to standard error as ALSA's own does, so nothing else changes.
// ALSA may call it from any thread (SDL's audio thread among them); the
// lines cross to the object under a mutex. The newest object takes them,
// and the one before it again once the newest is gone.
class CAlsaMessages
{
public:
    // Kept per object, so a driver that talks on and on cannot grow the
    // memory: the lines past the first kMaxLines are only counted, and a
    // line is cut at kMaxLineBytes.
    static constexpr size_t kMaxLines = 32;
    static constexpr size_t kMaxLineBytes = 512;

    CAlsaMessages();
    ~CAlsaMessages();
    CAlsaMessages(const CAlsaMessages&) = delete;
    CAlsaMessages& operator=(const CAlsaMessages&) = delete;

    // Whether ALSA is loaded and its messages come here.
    bool IsHooked() const { return m_hooked; }
    // The lines since the last call, in ALSA's own layout ("ALSA lib
    // pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default") without the
    // line end; one more line says how many were dropped, if any.
    std::vector<std::string> Take();

private:
    friend struct SAlsaHook;

    bool m_hooked;
    std::vector<std::string> m_lines;
    size_t m_dropped = 0;
    CAlsaMessages* m_previous;
};
