#include "support/DisplayGrab.h"

#include "support/ProgramNamespaceSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// The connection is made from inside the server's namespace: a server
// there listens only on that namespace's socket, so two servers of the same
// number in two namespaces never mix.
::Display* Open(const std::string& display, const std::string& space)
{
    ::Display* connection = nullptr;
    if (space.empty())
    {
        connection = XOpenDisplay(display.c_str());
    }
    else
    {
        e2e::InNamespace(space, [&]() { connection = XOpenDisplay(display.c_str()); });
    }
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

void* CDisplayGrab::Take(const std::string& display, int x, int y, int width, int height)
{
    ::Display* connection = static_cast<::Display*>(Connect(display));
    if (!connection || x < 0 || y < 0 || width <= 0 || height <= 0)
    {
        return nullptr;
    }
    XImage* image = XGetImage(connection, DefaultRootWindow(connection), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
    {
        DropIfBroken();
    }
    return image;
}

std::string CDisplayGrab::Grab(const std::string& display, int x, int y, int width, int height)
{
    XImage* image = static_cast<XImage*>(Take(display, x, y, width, height));
    if (!image)
    {
        return std::string();
    }
    std::string bytes(image->data,
                      static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height));
    XDestroyImage(image);
    return bytes;
}

bool CDisplayGrab::Picture(const std::string& display, int width, int height, CKelmarImage& picture)
{
    picture = CKelmarImage();
    XImage* image = static_cast<XImage*>(Take(display, 0, 0, width, height));
    if (!image)
    {
        return false;
    }
    // The test servers are 24-bit: one little-endian word per pixel, blue
    // lowest. Any other layout is not read.
    const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                       image->red_mask == 0xFF0000UL && image->green_mask == 0xFF00UL &&
                       image->blue_mask == 0xFFUL;
    if (words)
    {
        picture = CKelmarImage(static_cast<uint32_t>(image->width), static_cast<uint32_t>(image->height));
        uint32_t* out = picture.OverwritePixels();
        for (int row = 0; row < image->height; ++row)
        {
            const char* line =
                image->data + static_cast<size_t>(row) * static_cast<size_t>(image->bytes_per_line);
            for (int column = 0; column < image->width; ++column)
            {
                uint32_t word = 0;
                std::memcpy(&word, line + static_cast<size_t>(column) * 4, sizeof(word));
                // Red lowest, opaque.
                *out++ = (word >> 16 & 0xFFU) | (word & 0xFF00U) | (word & 0xFFU) << 16 | 0xFFU << 24;
            }
        }
    }
    XDestroyImage(image);
    return words;
}
