#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;

// The central window of the group member editor (window 4): an empty window until its own
// screen is built; the display already creates, places and switches it.
class CDialogGroupMember : public CWindow
{
public:
    CDialogGroupMember(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
