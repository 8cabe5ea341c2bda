#pragma once

class CObserver;
class CPrxPlayback;

// Small pieces the playback widgets and views share.
namespace PlaybackSupport
{
// Moves observer from the playback mirror it watches to another one (either
// may be null); false, with nothing done, when it watches that one already.
bool Watch(CObserver* observer, CPrxPlayback*& watched, CPrxPlayback* playback);
} // namespace PlaybackSupport
