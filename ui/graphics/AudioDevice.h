#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

struct Mix_Chunk;

// The sound output the sound effects play through. An open device keeps a
// thread of the audio library awake for as long as it is open, so the
// sound-effect manager opens it for the first sound and closes it again
// when it has been quiet a while; tests put in a device of their own to see
// that.
class CAudioDevice
{
public:
    virtual ~CAudioDevice() = default;

    // True when the device is open afterwards; otherwise reason says why, in
    // the audio library's words. driverLines gets what the sound driver
    // under it said during this attempt (on a machine without a card, ALSA's
    // lines of why), which would otherwise go to standard error at every
    // attempt: the caller decides where they go, and how often.
    virtual bool Open(std::string& reason, std::vector<std::string>& driverLines) = 0;
    // Stops what plays and closes what Open opened.
    virtual void Close() = 0;
    // Whether sounds can be decoded and played now (the mixer may have been
    // opened by someone else).
    virtual bool IsOpen() const = 0;
    // Whether any sound is still playing.
    virtual bool IsPlaying() const = 0;
    // Stops every sound at once.
    virtual void Halt() = 0;
    // The file's samples in the open device's format; null when it cannot
    // be decoded or the device is closed. Freed with Mix_FreeChunk.
    virtual Mix_Chunk* Load(const boost::filesystem::path& file) = 0;
};
