#include "support/DisplayGrab.h"

#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace
{
// A small Xvfb of the test's own (white root, on the namespace's own
// socket only, as the black-box runner starts it); its process id, with
// its display name, or -1.
pid_t StartServer(std::string& display)
{
    int numberPipe[2];
    if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(numberPipe) != 0)
    {
        return -1;
    }
    fcntl(numberPipe[0], F_SETFD, FD_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string fd = std::to_string(numberPipe[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "64x48x24", "-wr", "-nolisten",
              "tcp", "-nolisten", "unix", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(numberPipe[1]);
    std::string text;
    for (int waited = 0; pid > 0 && waited < 200 && text.find('\n') == std::string::npos; ++waited)
    {
        pollfd entry = {numberPipe[0], POLLIN, 0};
        if (poll(&entry, 1, 100) > 0)
        {
            char buffer[16];
            const ssize_t got = read(numberPipe[0], buffer, sizeof(buffer));
            if (got <= 0)
            {
                break;
            }
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    close(numberPipe[0]);
    if (text.find('\n') == std::string::npos)
    {
        if (pid > 0)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return -1;
    }
    display = ":" + std::to_string(std::atoi(text.c_str()));
    return pid;
}
} // namespace

// The runner's eyes: the display's pixels come as red, green and blue,
// opaque; and a server that goes away under the connection leaves empty
// pictures, not an ended test program (Xlib's own handler would exit).
TEST(DisplayGrab, ReadsTheDisplayAndOutlivesItsServer)
{
    std::string display;
    const pid_t server = StartServer(display);
    if (server <= 0)
    {
        GTEST_SKIP() << "no Xvfb to start";
    }
    CDisplayGrab grab;
    CKelmarImage picture;
    EXPECT_TRUE(grab.Picture(display, 64, 48, picture));
    EXPECT_EQ(64, picture.GetWidth());
    EXPECT_EQ(48, picture.GetHeight());
    if (!picture.IsEmpty())
    {
        EXPECT_EQ(CRgba(255, 255, 255, 255).GetPacked(), picture.GetPixel(0, 0));
        EXPECT_EQ(CRgba(255, 255, 255, 255).GetPacked(), picture.GetPixel(63, 47));
    }
    EXPECT_EQ(size_t(8 * 4 * 4), grab.Grab(display, 2, 2, 8, 4).size());
    // Outside the screen: refused by the server, an empty picture.
    EXPECT_TRUE(grab.Grab(display, 60, 40, 8, 16).empty());

    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    EXPECT_TRUE(grab.Grab(display, 0, 0, 8, 8).empty());
    EXPECT_FALSE(grab.Picture(display, 64, 48, picture));
    EXPECT_TRUE(picture.IsEmpty());
}
