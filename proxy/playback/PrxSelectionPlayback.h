#pragma once

#include "proxy/core/Selection.h"

class CProxyServices;
class CPrxPlayback;
class CPrxPlaybackManager;

// The playbacks the operator picked. The steps work within one kind (0
// faders, 1 buttons, 2 globals): by one playback, or by one bank of 8.
class CPrxSelectionPlayback : public CSelection<CPrxPlayback>
{
public:
    explicit CPrxSelectionPlayback(CProxyServices* root);

    void SelectNext(int kind);
    void SelectPrevious(int kind);
    // Past the end goes to the first playback; before the start to the
    // last one (not the same column of the last bank).
    void SelectNextBank(int kind);
    void SelectPreviousBank(int kind);

private:
    void Step(int kind, int step);

    CPrxPlaybackManager* m_manager;
};
