/*
 * Answers the current bank for a kind: fader, button, or zero otherwise.
 */
#include "util/BasePlaybackManager.h"

int32_t CBasePlaybackManager::GetBank(int32_t kind) const
{
    switch (kind)
    {
    case 0:
        return m_faderBank;
    case 1:
        return m_buttonBank;
    default:
        return 0;
    }
}
