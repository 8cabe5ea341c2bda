#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the playback settings (window 11): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CViewPlayback : public CWindow
{
public:
    CViewPlayback(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
