#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the stack-list manager (window 6): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CAreaViewStackListManager : public CWindow
{
public:
    CAreaViewStackListManager(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
