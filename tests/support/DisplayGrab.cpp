#include "support/DisplayGrab.h"

#include "support/ProgramNamespaceSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
// A request the server refuses (a rectangle off the screen) would end the
// test program under Xlib's own handler; it only makes the picture empty.
int IgnoreError(::Display*, XErrorEvent*)
{
    return 0;
}

// A server that goes away under the connection (it crashed, or was ended
// by someone else) would end the test program too: the connection is
// marked broken instead, and the test fails on the empty picture with its
// own reason.
int QuietIoError(::Display*)
{
    return 0;
}

void MarkBroken(::Display*, void* broken)
{
    *static_cast<bool*>(broken) = true;
}

void InstallErrorHandlers()
{
    static std::once_flag once;
    std::call_once(once,
                   []()
                   {
                       XSetErrorHandler(&IgnoreError);
                       XSetIOErrorHandler(&QuietIoError);
                   });
}
// The connection is made from inside the server's namespace (on this
// thread, which returns to its own namespace after): a server there listens
// only on that namespace's socket, so two servers of the same number in two
// namespaces never mix.
::Display* Open(const std::string& display, const std::string& space)
{
    if (space.empty())
    {
        return XOpenDisplay(display.c_str());
    }
    const int own = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (own < 0)
    {
        return nullptr;
    }
    ::Display* connection = nullptr;
    if (e2e::EnterNamespace(space))
    {
        connection = XOpenDisplay(display.c_str());
        setns(own, CLONE_NEWNET);
    }
    close(own);
    return connection;
}
} // namespace

CDisplayGrab::~CDisplayGrab()
{
    Close();
}

void CDisplayGrab::Close()
{
    if (m_display)
    {
        XCloseDisplay(static_cast<::Display*>(m_display));
        m_display = nullptr;
    }
    m_name.clear();
}

void* CDisplayGrab::Connect(const std::string& display)
{
    if (m_display && (display != m_name || m_broken))
    {
        Close();
    }
    if (!m_display)
    {
        InstallErrorHandlers();
        ::Display* connection = Open(display, m_space);
        if (connection)
        {
            m_broken = false;
            XSetIOErrorExitHandler(connection, &MarkBroken, &m_broken);
            m_display = connection;
            m_name = display;
        }
    }
    return m_display;
}

void CDisplayGrab::DropIfBroken()
{
    if (m_broken)
    {
        std::printf("The test's connection to the display %s broke\n", m_name.c_str());
        std::fflush(stdout);
        Close();
    }
}

std::string CDisplayGrab::Grab(const std::string& display, int x, int y, int width, int height)
{
    ::Display* connection = static_cast<::Display*>(Connect(display));
    if (!connection || x < 0 || y < 0 || width <= 0 || height <= 0)
    {
        return std::string();
    }
    XImage* image = XGetImage(connection, DefaultRootWindow(connection), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
    {
        DropIfBroken();
        return std::string();
    }
    std::string bytes(image->data,
                      static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height));
    XDestroyImage(image);
    return bytes;
}

namespace
{
// One colour of a pixel value, by the image's mask, scaled to 0-255.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
    {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0)
    {
        ++shift;
    }
    const unsigned long top = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<uint32_t>(value * 255UL / top);
}
} // namespace

bool CDisplayGrab::Picture(const std::string& display, int width, int height, CKelmarImage& picture)
{
    picture = CKelmarImage();
    ::Display* connection = static_cast<::Display*>(Connect(display));
    if (!connection || width <= 0 || height <= 0)
    {
        return false;
    }
    XImage* image = XGetImage(connection, DefaultRootWindow(connection), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
    {
        DropIfBroken();
        return false;
    }
    CKelmarImage result(static_cast<uint32_t>(image->width), static_cast<uint32_t>(image->height));
    uint32_t* out = result.OverwritePixels();
    // A 24-bit server keeps one little-endian word per pixel, blue lowest:
    // read directly; any other layout pixel by pixel through Xlib.
    const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                       image->red_mask == 0xFF0000UL && image->green_mask == 0xFF00UL &&
                       image->blue_mask == 0xFFUL;
    for (int row = 0; row < image->height; ++row)
    {
        const char* line = image->data + static_cast<size_t>(row) * static_cast<size_t>(image->bytes_per_line);
        for (int column = 0; column < image->width; ++column)
        {
            uint32_t red = 0;
            uint32_t green = 0;
            uint32_t blue = 0;
            if (words)
            {
                uint32_t word = 0;
                std::memcpy(&word, line + static_cast<size_t>(column) * 4, sizeof(word));
                red = (word >> 16) & 0xFFU;
                green = (word >> 8) & 0xFFU;
                blue = word & 0xFFU;
            }
            else
            {
                const unsigned long pixel = XGetPixel(image, column, row);
                red = Channel(pixel, image->red_mask);
                green = Channel(pixel, image->green_mask);
                blue = Channel(pixel, image->blue_mask);
            }
            *out++ = red | green << 8 | blue << 16 | 0xFFU << 24;
        }
    }
    XDestroyImage(image);
    picture = result;
    return true;
}
