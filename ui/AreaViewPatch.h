#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the patch (window 2): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CAreaViewPatch : public CWindow
{
public:
    CAreaViewPatch(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
