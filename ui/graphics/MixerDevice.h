#pragma once

#include "ui/graphics/AudioDevice.h"

// The sound card through SDL_mixer: CD quality, 16-bit little-endian
// stereo, two sounds at a time.
class CMixerDevice : public CAudioDevice
{
public:
    CMixerDevice() = default;
    ~CMixerDevice() override;
    CMixerDevice(const CMixerDevice&) = delete;
    CMixerDevice& operator=(const CMixerDevice&) = delete;

    bool Open(std::string& reason) override;
    void Close() override;
    bool IsOpen() const override { return IsMixerOpen(); }
    bool IsPlaying() const override;
    void Halt() override;
    Mix_Chunk* Load(const boost::filesystem::path& file) override;

    // Whether the mixer is open, by this device or anyone else.
    static bool IsMixerOpen();

private:
    bool m_open = false;
};
