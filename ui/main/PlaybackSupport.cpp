/*
 * Holds the shared playback helpers. Watch moves an observer's registration from one playback to
 * another. Both ApplyToSelection overloads hand their dialog to one template that applies it to
 * every selected playback in turn.
 */
#include "ui/main/PlaybackSupport.h"

#include "engine/core/Observer.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/dialogs/DialogPlaybackAssignment.h"
#include "ui/dialogs/DialogPlaybackBundle.h"

#include <vector>

namespace PlaybackSupport
{
namespace
{
template <class TDialog> void ApplyToEach(TDialog& dialog, const CPrxSelectionPlayback* selection)
{
    if (!selection)
    {
        return;
    }
    const std::vector<CPrxPlayback*> items = selection->GetItems();
    for (CPrxPlayback* playback : items)
    {
        dialog.Apply(playback);
    }
}
} // namespace

bool Watch(CObserver* observer, CPrxPlayback*& watched, CPrxPlayback* playback)
{
    if (playback == watched)
    {
        return false;
    }
    // Unobserving before watched is overwritten is needed, or the observer would stay registered
    // with the old playback with no pointer left to remove it.
    if (watched)
    {
        observer->Unobserve(watched);
    }
    watched = playback;
    // A null playback leaves the observer watching nothing, yet still counts as a change and
    // returns true.
    if (watched)
    {
        observer->Observe(watched);
    }
    return true;
}

void ApplyToSelection(const CDialogPlaybackBundle& dialog, const CPrxSelectionPlayback* selection)
{
    ApplyToEach(dialog, selection);
}

void ApplyToSelection(CDialogPlaybackAssignment& dialog, const CPrxSelectionPlayback* selection)
{
    ApplyToEach(dialog, selection);
}
} // namespace PlaybackSupport
