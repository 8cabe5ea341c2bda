#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the play view (window 5): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CAreaViewPlay : public CWindow
{
public:
    CAreaViewPlay(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
