#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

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
    // the audio library's words.
    virtual bool Open(std::string& reason) = 0;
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
