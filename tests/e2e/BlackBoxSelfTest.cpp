#include "support/BlackBoxRunner.h"

#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <boost/filesystem.hpp>

#include <gtest/gtest.h>

#include <string>

// The runner's own test: the program on a 1024 x 768 virtual display opens
// its window over the whole display, paints its root, sends Art-Net into the
// desk namespace, says what it found of the display, and ends cleanly on
// SIGTERM.
TEST(BlackBoxRunner, TheProgramRunsOnAVirtualDisplay)
{
    CBlackBox box(CBlackBox::Setup().Options(CBlackBox::OptionsXml("<enable_artnet>on</enable_artnet>")));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());

    int x = -1;
    int y = -1;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(box.WindowGeometry(x, y, width, height));
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    EXPECT_EQ(1024, width);
    EXPECT_EQ(768, height);

    // The main screen's top background shows once the first frames are
    // painted.
    CKelmarImage top;
    ASSERT_TRUE(top.LoadFromFile(
        (boost::filesystem::path(TAVRIK_EXE).parent_path() / "skin" / "background_top_xga-1024.png")
            .string()));
    EXPECT_TRUE(box.WaitForPixel(10, 10, CRgba(top.GetPixel(10, 10)), 20000, "self-test"))
        << "pixel (10, 10) never showed the top background";
    const CKelmarImage shot = box.Screenshot("self-test");
    EXPECT_EQ(1024, shot.GetWidth());
    EXPECT_EQ(768, shot.GetHeight());

    // Input reaches the program without harm.
    EXPECT_TRUE(box.Click(500, 400));
    EXPECT_TRUE(box.Drag(100, 100, 300, 200));
    EXPECT_TRUE(box.KeyDown("q"));
    EXPECT_TRUE(box.KeyUp("q"));
    EXPECT_TRUE(box.Key("ctrl+z"));

    EXPECT_TRUE(box.WaitForLevels([](const uint8_t*) { return true; }, 20000)) << "no ArtDmx frame arrived";

    ASSERT_TRUE(box.Stop());
    EXPECT_NE(std::string::npos, box.Log().find("[UI] Native resolution: 1024x768")) << box.Log();
}

// Without a display that can go full screen the program opens an XGA window
// instead, says so, and still ends cleanly.
TEST(BlackBoxRunner, FullScreenFallsBackToXgaUnderTheDummyDriver)
{
    CBlackBox box(CBlackBox::Setup().DummyVideo().Options(
        CBlackBox::OptionsXml("<screen_size>FULL-SCREEN</screen_size>")));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(box.Stop());
    EXPECT_NE(std::string::npos, box.Log().find("[UI] Full screen not available, using XGA (1024x768)"))
        << box.Log();
}
