#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the options (window 8): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CAreaViewOptions : public CWindow
{
public:
    CAreaViewOptions(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
