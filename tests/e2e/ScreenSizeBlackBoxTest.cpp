#include "support/BlackBoxRunner.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <string>

// The screen size of the options against the real display's size, as the
// program reads it from the X server at start-up.
TEST(ScreenSizeBlackBox, SxgaOnAnXgaDisplayOpensAnXgaWindowAndKeepsTheSetting)
{
    CBlackBox box(CBlackBox::Setup().Screen(1024, 768).Options(
        CBlackBox::OptionsXml("<screen_size>SXGA (1280x1024)</screen_size><check_updates>off</check_updates>"
                              "<check_data>off</check_data>")));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    // Twice: the setting is read again from the options the first run saved.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "first run" : "after a restart");
        int x = -1;
        int y = -1;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(box.WindowGeometry(x, y, width, height));
        EXPECT_EQ(1024, width);
        EXPECT_EQ(768, height);
        EXPECT_EQ(0, x);
        EXPECT_EQ(0, y);
        if (run == 0)
        {
            ASSERT_TRUE(box.Restart());
        }
    }
    ASSERT_TRUE(box.Stop());
    const std::string log = box.Log();
    EXPECT_NE(std::string::npos, log.find("[UI] Native resolution: 1024x768")) << log;
    EXPECT_NE(std::string::npos,
              log.find("SXGA (1280x1024) does not fit the display of 1024x768, using XGA (1024x768)"))
        << log;
    std::ifstream in((box.DataFolder() / "options.xml").string(), std::ios::binary);
    const std::string options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, options.find("<screen_size>SXGA (1280x1024)</screen_size>")) << options;
}
