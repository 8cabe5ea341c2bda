/*
 * Moves an observer between playback mirrors, unobserving the old one before observing the new
 * one, and reports whether anything changed.
 */
#include "ui/PlaybackSupport.h"

#include "engine/core/Observer.h"
#include "proxy/playback/PrxPlayback.h"

namespace PlaybackSupport
{
bool Watch(CObserver* observer, CPrxPlayback*& watched, CPrxPlayback* playback)
{
    if (playback == watched)
    {
        return false;
    }
    if (watched)
    {
        observer->Unobserve(watched);
    }
    watched = playback;
    if (watched)
    {
        observer->Observe(watched);
    }
    return true;
}
} // namespace PlaybackSupport
