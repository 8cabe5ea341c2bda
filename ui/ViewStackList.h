#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the stack-list editor (window 7): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CViewStackList : public CWindow
{
public:
    CViewStackList(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
