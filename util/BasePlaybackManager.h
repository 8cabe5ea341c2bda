#pragma once

#include <cstdint>

// The current fader and button banks, shared by the engine's playback
// manager and its interface proxy. A bank shows the playbacks
// bank * 8 .. bank * 8 + 7 of its kind.
class CBasePlaybackManager
{
public:
    CBasePlaybackManager() = default;
    virtual ~CBasePlaybackManager() = default;

    // Kind 0 faders, 1 buttons; any other kind has no bank (0).
    int32_t GetBank(int32_t kind) const;
    int32_t GetBankSize() const { return 8; }

protected:
    int32_t m_faderBank = 0;
    int32_t m_buttonBank = 0;
};
