#pragma once

#include "proxy/clipboard/PrxClipboard.h"
#include "ui/graphics/AudioManager.h"

#include <cstdint>
#include <string>

// Small pieces the three menus of the display share.
namespace MenuSupport
{
// Plays a menu sound when there is an audio manager.
inline void PlaySound(const std::string& name)
{
    if (g_audioManager)
    {
        g_audioManager->Play(name);
    }
}

// How many items the clipboard holds: 0 while the clipboard's branch has no
// count to offer yet.
template <typename T>
auto ClipboardCount(const T* clipboard, int) -> decltype(uint32_t(clipboard->GetCount()))
{
    return clipboard ? clipboard->GetCount() : 0;
}
template <typename T> uint32_t ClipboardCount(const T*, long)
{
    return 0;
}
inline uint32_t ClipboardCount()
{
    return ClipboardCount(g_clipboard, 0);
}

// The size suffix of the menus' faces: "_wsvga" at 4, "_xga" at 5 and 6.
inline std::string FaceSuffix(int index, bool withWsvga)
{
    if (index == 4)
    {
        return withWsvga ? "_wsvga" : "";
    }
    return index == 5 || index == 6 ? "_xga" : "";
}
} // namespace MenuSupport
