#include "ui/widgets/Picture.h"

#include "support/MainScreenSupport.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaTavrik.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/SkinManager.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// The skin's own picture, as the skin manager holds it.
CKelmarImage SkinPicture(const std::string& name)
{
    CKelmarImage image;
    EXPECT_TRUE(GetSkinManager().GetImage(image, name, 32)) << name;
    return image;
}
} // namespace

// Two pictures of one skin picture draw from the skin's pixels themselves:
// one buffer however many widgets show it.
TEST(Picture, DrawsFromTheSkinsOwnPixels)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    const CKelmarImage skin = SkinPicture("background_xga");
    ASSERT_FALSE(skin.IsEmpty());
    CPicture first;
    CPicture second;
    first = SkinPictures::Load("background_xga");
    second = SkinPictures::Load("background_xga");
    ASSERT_NE(nullptr, first.GetSurface());
    ASSERT_NE(nullptr, second.GetSurface());
    EXPECT_TRUE(first.Image().SharesPixelsWith(skin));
    EXPECT_EQ(static_cast<const void*>(skin.GetPixels()), first.GetSurface()->pixels);
    EXPECT_EQ(first.GetSurface()->pixels, second.GetSurface()->pixels);
    EXPECT_EQ(skin.GetWidth(), first.GetSurface()->w);
    EXPECT_EQ(skin.GetWidth() * 4, first.GetSurface()->pitch);
}

// Opaque pictures are copied, others blended; a new image gets a surface
// over its own pixels.
TEST(Picture, OpaquePicturesCopyAndANewImageReplacesTheSurface)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CKelmarImage opaque(6, 4);
    opaque.Fill(CRgba(10, 20, 30, 255));
    CKelmarImage clear = opaque;
    clear.SetPixel(5, 3, 0x80FFFFFFu);
    CPicture picture;
    EXPECT_EQ(nullptr, picture.GetSurface());
    picture = opaque;
    ASSERT_NE(nullptr, picture.GetSurface());
    EXPECT_TRUE(picture.IsOpaque());
    EXPECT_EQ(0u, picture.GetSurface()->flags & SDL_SRCALPHA);
    EXPECT_EQ(static_cast<const void*>(opaque.GetPixels()), picture.GetSurface()->pixels);
    picture = clear;
    ASSERT_NE(nullptr, picture.GetSurface());
    EXPECT_FALSE(picture.IsOpaque());
    EXPECT_NE(0u, picture.GetSurface()->flags & SDL_SRCALPHA);
    EXPECT_EQ(static_cast<const void*>(clear.GetPixels()), picture.GetSurface()->pixels);
    // The pixel reads back through the surface as the image holds it.
    SDL_Surface* surface = picture.GetSurface();
    const Uint32 word = static_cast<const Uint32*>(surface->pixels)[3 * 6 + 5];
    Uint8 red = 0, green = 0, blue = 0, alpha = 0;
    SDL_GetRGBA(word, surface->format, &red, &green, &blue, &alpha);
    EXPECT_EQ(255, red);
    EXPECT_EQ(0x80, alpha);
    picture = CKelmarImage();
    EXPECT_EQ(nullptr, picture.GetSurface());
}

// The main screen's areas hold the skin's pictures, not copies of them:
// the duplication that once cost the screen about 15 MB.
TEST(Picture, TheMainScreenSharesTheSkinsPictures)
{
    SMainScreen screen(5);
    CAreaTavrik& root = *screen.root;
    EXPECT_TRUE(root.GetTopBackground().SharesPixelsWith(SkinPicture("background_top_xga")));
    EXPECT_TRUE(root.GetMiddleBackground().SharesPixelsWith(SkinPicture("background_xga")));
    EXPECT_TRUE(root.GetDisplay()->GetBackground().SharesPixelsWith(SkinPicture("display_xga")));
}
