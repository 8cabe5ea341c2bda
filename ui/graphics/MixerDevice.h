#pragma once

#include "ui/graphics/AudioDevice.h"

// The sound card through SDL_mixer: CD quality, 16-bit little-endian
// stereo, two sounds at a time. What ALSA says while it opens comes back
// from Open instead of going to standard error.
class CMixerDevice : public CAudioDevice
{
public:
    CMixerDevice() = default;
    ~CMixerDevice() override;
    CMixerDevice(const CMixerDevice&) = delete;
    CMixerDevice& operator=(const CMixerDevice&) = delete;

    bool Open(std::string& reason, std::vector<std::string>& driverLines) override;
    void Close() override;
    bool IsOpen() const override { return IsMixerOpen(); }
    bool IsPlaying() const override;
    void Halt() override;
    Mix_Chunk* Load(const boost::filesystem::path& file) override;

    // Whether the mixer is open, by this device or anyone else.
    static bool IsMixerOpen();

private:
    // Open without the driver's lines.
    bool OpenMixer(std::string& reason);

    bool m_open = false;
};
