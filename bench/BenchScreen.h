#pragma once

#include "platform/Folders.h"
#include "ui/graphics/Area.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <memory>

// An XGA screen for the widget benchmarks, under SDL's dummy driver unless
// the environment names another: the glyphs, skin and fonts the build wrote
// beside the program, loaded once per run, and an empty root area over the
// whole screen. The program folder is given back when it goes.
class CBenchScreen
{
public:
    CBenchScreen()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_previous = ApplicationDirectory();
        ApplicationDirectory() = TAVRIK_PROGRAM_DIR;
        if (GetGlyphManager().GetFolder() != ApplicationDirectory() / "glyphs")
        {
            GetGlyphManager().Load();
        }
        CKelmarImage icon;
        if (!GetSkinManager().GetImage(icon, "application_icon", 32))
        {
            GetSkinManager().Load();
            GetSkinManager().SetSkin("tavrik");
        }
        GetFontCache().ScanFolders();
        Screen_ResetInputState();
        ready = Screen_Init(5, false);
        root.reset(new CArea(nullptr));
        root->ApplyRect(Screen_GetRect());
        Screen_SetRootArea(root.get());
    }
    ~CBenchScreen()
    {
        Screen_SetRootArea(nullptr);
        root.reset();
        Screen_Quit();
        ApplicationDirectory() = m_previous;
    }
    CBenchScreen(const CBenchScreen&) = delete;
    CBenchScreen& operator=(const CBenchScreen&) = delete;

    bool ready = false;
    std::unique_ptr<CArea> root;

private:
    boost::filesystem::path m_previous;
};
