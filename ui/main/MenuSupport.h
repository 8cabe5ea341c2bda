#pragma once

#include "proxy/clipboard/PrxClipboard.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/AudioManager.h"
#include "ui/widgets/AreaButtonLed.h"

#include <cstddef>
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
// The LED-button face of a side menu at screen size index: loads the
// background named after prefix ("menu_left", "menu_right") and stacks the
// buttons down its edge; the sixth button shows only at size 4.
template <std::size_t N>
CKelmarImage LayoutLedButtons(const std::string& prefix, int index, bool enlarge,
                              CAreaButtonLed* const (&leds)[N])
{
    int skin = 1;
    std::string name = prefix;
    if (index == 5 || index == 6)
    {
        name = prefix + "_xga";
        skin = index == 5 ? 2 : 3;
    }
    else if (index == 4)
    {
        name = prefix + "_wsvga";
        skin = 4;
    }
    CKelmarImage background = SkinPictures::LoadEnlarged(name, enlarge);
    for (CAreaButtonLed* button : leds)
    {
        button->SetSkin(skin);
        button->SetX(0);
    }
    if (index == 5 || index == 6)
    {
        const int steps5[] = {0, 53, 106, 159, 212};
        const int steps6[] = {0, 58, 117, 176, 235};
        for (int i = 0; i < 5; ++i)
        {
            leds[i]->SetY(index == 5 ? steps5[i] : steps6[i]);
        }
    }
    else
    {
        const int gap = index == 4 ? 2 : 4;
        int32_t y = 0;
        for (CAreaButtonLed* button : leds)
        {
            button->SetY(y);
            y += button->GetHeight() + gap;
        }
    }
    leds[5]->SetVisible(index == 4);
    return background;
}
} // namespace MenuSupport
