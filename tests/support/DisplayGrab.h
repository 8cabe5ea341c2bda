#pragma once

// Pictures of a part of an X display, taken over a connection of the test's
// own (XGetImage): a few milliseconds each and no process started, so a
// test can look at the display many times a second. Kept apart from the X
// headers, whose macros (None, Bool, Status) would clash with the tests'.
#include "util/KelmarImage.h"

#include <string>

class CDisplayGrab
{
public:
    CDisplayGrab() = default;
    // The network namespace the display's server runs in (its socket is
    // that namespace's own); empty (the default) for the test's own.
    void SetNamespace(const std::string& space) { m_space = space; }
    ~CDisplayGrab();
    CDisplayGrab(const CDisplayGrab&) = delete;
    CDisplayGrab& operator=(const CDisplayGrab&) = delete;

    // The rectangle's pixels as the server keeps them, row after row; empty
    // when the display cannot be reached or the rectangle lies outside it.
    // The connection opens at the first call.
    std::string Grab(const std::string& display, int x, int y, int width, int height);
    // The display's top left width x height pixels as a picture (red,
    // green, blue, opaque) from a 24-bit server; false, with the picture
    // left empty, when it could not be taken.
    bool Picture(const std::string& display, int width, int height, CKelmarImage& picture);
    // Closes the connection (before the server goes away).
    void Close();

private:
    // The connection to the display, opened at the first call; null when it
    // cannot be reached.
    void* Connect(const std::string& display);
    // The rectangle as an XImage (to be destroyed by the caller); null when
    // it could not be taken.
    void* Take(const std::string& display, int x, int y, int width, int height);
    // Closes a connection whose server went away, saying so.
    void DropIfBroken();

    void* m_display = nullptr;
    std::string m_name;
    std::string m_space;
    // Set by Xlib when the server went away under the connection.
    bool m_broken = false;
};
