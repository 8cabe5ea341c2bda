#pragma once

class CDialogPlaybackAssignment;
class CDialogPlaybackBundle;
class CObserver;
class CPrxPlayback;
class CPrxSelectionPlayback;

// Small pieces the playback widgets and views share.
namespace PlaybackSupport
{
// Moves observer from the playback mirror it watches to another one (either
// may be null); false, with nothing done, when it watches that one already.
bool Watch(CObserver* observer, CPrxPlayback*& watched, CPrxPlayback* playback);

// An accepted dialog to each selected playback in turn (nothing without a
// selection). A copy of the list is walked: applying may change the
// selection.
void ApplyToSelection(const CDialogPlaybackBundle& dialog, const CPrxSelectionPlayback* selection);
void ApplyToSelection(CDialogPlaybackAssignment& dialog, const CPrxSelectionPlayback* selection);
} // namespace PlaybackSupport
