#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the cue-list editor (window 10): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CViewCueList : public CWindow
{
public:
    CViewCueList(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
