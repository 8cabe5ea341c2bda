/*
 * Tests how the skin manager loads a folder of pictures and looks pictures up by skin. The
 * folder's own files form the base skin, and each subfolder forms a named skin. A lookup tries the
 * current skin first and then falls back to the base. Each test builds the folder anew in a
 * temporary directory and captures the "SkinManager" log lines.
 */
#include "ui/graphics/SkinManager.h"

#include "support/CapturedLog.h"
#include "support/GlyphTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = boost::filesystem;

// The two colours differ, so the colour of a fetched picture shows which skin supplied it.
const CRgba kBase(10, 10, 10, 255);
const CRgba kDark(200, 0, 0, 255);

class SkinManagerTest : public ::testing::Test
{
protected:
    SkinManagerTest()
    {
        // The base skin holds both pictures; "dark" only the button.
        WriteTestPicture(Skin() / "button_up-48.png", 48, 40, kBase);
        WriteTestPicture(Skin() / "led_on-12.png", 12, 12, kBase);
        WriteTestPicture(Skin() / "dark" / "button_up-48.png", 48, 40, kDark);
        fs::create_directories(Skin() / "empty");
    }
    fs::path Skin() const { return temp.Path() / "skin"; }
    // The lookup asks for size 32 while the files are 48 or 12 wide, so a size need not match
    // exactly. Pixel (1,1) lies inside both pictures. The colour is returned even after a failed
    // lookup, and the failure is only reported.
    CRgba Colour(const CSkinManager& skins, const std::string& name)
    {
        CKelmarImage image;
        EXPECT_TRUE(skins.GetImage(image, name, 32)) << name;
        return CRgba(image.GetPixel(1, 1));
    }

    CTempFolder temp;
    CCapturedLog log;
};
} // namespace

TEST_F(SkinManagerTest, TheCurrentSkinFirstThenTheBase)
{
    CSkinManager skins;
    EXPECT_EQ("tavrik", skins.GetSkin());
    skins.LoadFolder(Skin());
    // The three skins are the base, "dark" and "empty"; a folder with no pictures still counts as
    // a skin.
    ASSERT_EQ(3u, skins.GetSkinCount());
    EXPECT_EQ((std::vector<std::string>{"Loading from \"" + Skin().string() + "\"", "3 glyphs pages loaded"}),
              log.Texts("SkinManager"));
    // Skin names match whatever their case. Unknown names such as "tavrik" or "skin" fall back to
    // the base, and so does a picture missing from "dark" ("LED_ON"). "button up" with a space
    // finds button_up.
    const struct
    {
        const char* skin;
        const char* picture;
        CRgba colour;
    } cases[] = {
        {"DARK", "button_up", kDark}, {"DARK", "LED_ON", kBase},     {"tavrik", "button_up", kBase},
        {"skin", "button_up", kBase}, {"empty", "button_up", kBase}, {"dark", "button up", kDark},
    };
    for (const auto& c : cases)
    {
        skins.SetSkin(c.skin);
        EXPECT_EQ(c.colour, Colour(skins, c.picture)) << c.skin << " " << c.picture;
    }
}

TEST_F(SkinManagerTest, AMissingPictureLeavesTheCallersImage)
{
    CSkinManager skins;
    skins.LoadFolder(Skin());
    skins.SetSkin("dark");
    CKelmarImage held(7, 3);
    held.Fill(CRgba(1, 2, 3, 4));
    // A copy kept so that any write to held would show.
    const CKelmarImage before = held;
    EXPECT_FALSE(skins.GetImage(held, "keyboard", 32));
    EXPECT_EQ(before, held);
}

TEST_F(SkinManagerTest, AMissingFolderIsAnEmptyBaseSkin)
{
    CSkinManager skins;
    skins.LoadFolder(temp.Path() / "none");
    // A folder that does not exist still yields the base skin, holding nothing.
    EXPECT_EQ(1u, skins.GetSkinCount());
    EXPECT_EQ("1 glyphs pages loaded", log.Texts("SkinManager").back());
    CKelmarImage image;
    EXPECT_FALSE(skins.GetImage(image, "button_up", 32));
    // With no skin at all nothing is found either.
    CSkinManager none;
    EXPECT_FALSE(none.GetImage(image, "button_up", 32));
}

TEST_F(SkinManagerTest, ASkinIsListedOnceWhateverItsCase)
{
    WriteTestPicture(Skin() / "Dark" / "led_on-12.png", 12, 12, kDark);
    WriteTestPicture(Skin() / "SKIN" / "led_on-12.png", 12, 12, kDark);
    CSkinManager skins;
    skins.LoadFolder(Skin());
    // Base, "Dark" (first in name order), "empty"; "dark" and "SKIN" would
    // never be found and are not loaded.
    ASSERT_EQ(3u, skins.GetSkinCount());
    // "Dark" sorts before "dark", so it is loaded, and the lookup in lower case finds it.
    EXPECT_EQ("Dark", skins.FindSkin("dark")->GetName());
    skins.SetSkin("skin");
    // The "SKIN" folder's led_on was never loaded, so the base picture is returned.
    EXPECT_EQ(kBase, Colour(skins, "led_on"));
}

TEST_F(SkinManagerTest, LoadingAgainReplacesThePages)
{
    CSkinManager skins;
    skins.LoadFolder(Skin());
    const size_t count = skins.GetSkinCount();
    ASSERT_GT(count, 0u);
    skins.LoadFolder(Skin());
    // An unchanged count shows that reloading replaces the pages rather than adding to them.
    EXPECT_EQ(count, skins.GetSkinCount());
    CKelmarImage image;
    EXPECT_TRUE(skins.GetImage(image, "led_on", 12));
}

// Every lookup of a picture hands out the page's own pixels; loading again
// lets the old pictures go, while an image fetched before keeps what it
// showed.
TEST_F(SkinManagerTest, LookupsShareThePicturesAndLoadingAgainLetsThemGo)
{
    CSkinManager skins;
    skins.LoadFolder(Skin());
    skins.SetSkin("dark");
    CKelmarImage first;
    CKelmarImage second;
    CKelmarImage led;
    ASSERT_TRUE(skins.GetImage(first, "button_up", 32));
    // A different size and a different case still fetch the same picture, so both images share one
    // set of pixels.
    ASSERT_TRUE(skins.GetImage(second, "BUTTON_UP", 48));
    ASSERT_TRUE(skins.GetImage(led, "led_on", 32));
    EXPECT_TRUE(first.SharesPixelsWith(second));
    EXPECT_FALSE(first.SharesPixelsWith(led));
    // A widget changing its copy does not reach the skin.
    second.Fill(CRgba(1, 2, 3, 255));
    EXPECT_EQ(kDark, Colour(skins, "button_up"));
    skins.LoadFolder(Skin());
    CKelmarImage reloaded;
    ASSERT_TRUE(skins.GetImage(reloaded, "button_up", 32));
    EXPECT_FALSE(reloaded.SharesPixelsWith(first));
    // An image fetched before the reload keeps its pixels, equal to the new ones but held apart
    // from them.
    EXPECT_EQ(kDark, CRgba(first.GetPixel(1, 1)));
    EXPECT_EQ(first, reloaded);
}
