#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the cue-list manager (window 9): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CAreaViewCueListManager : public CWindow
{
public:
    CAreaViewCueListManager(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
