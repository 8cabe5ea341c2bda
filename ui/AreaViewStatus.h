#pragma once

#include "ui/widgets/Window.h"

class CProxyTavrik;
class CPrxPlayback;

// The status view (window 13, also the home of an empty stack): an empty
// window until its own screen is built; it already takes the display's
// playback callback and screen size.
class CAreaViewStatus : public CWindow
{
public:
    typedef void (*PlaybackCallback)(void* context, CArea* sender, CPrxPlayback* playback);

    CAreaViewStatus(CArea* parent, CProxyTavrik* root);

    void SetCallback(void* context, PlaybackCallback function);
    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }

private:
    CProxyTavrik* m_root;
    void* m_context = nullptr;
    PlaybackCallback m_function = nullptr;
    int m_screenSize = 15;
};
