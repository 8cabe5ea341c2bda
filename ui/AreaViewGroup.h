#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the groups (window 3): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CAreaViewGroup : public CWindow
{
public:
    CAreaViewGroup(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
