/*
 * Creates the status window at 40 by 40; the playback callback, its context and the screen size
 * index are stored for later reads.
 */
#include "ui/AreaViewStatus.h"

CAreaViewStatus::CAreaViewStatus(CArea* parent, CProxyTavrik* root) : CWindow(parent, 40, 40), m_root(root)
{
    SetName("CAreaViewStatus");
}

void CAreaViewStatus::SetCallback(void* context, PlaybackCallback function)
{
    m_context = context;
    m_function = function;
}

void CAreaViewStatus::SetScreenSize(int index)
{
    m_screenSize = index;
}
