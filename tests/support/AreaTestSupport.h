/*
 * Test doubles and helpers for the area base. CProbeArea writes each mouse, key, command and modal
 * notice as one line, prefixed with its name, into an optional shared vector. It also counts
 * layouts, draws, ticks, and visibility and focus changes. Per event kind it can be told to mark
 * the event consumed, or to set a result on every tick. CCountedArea bumps an outside counter in
 * its destructor, so a test sees which children were deleted with their owner. MakeRect builds a
 * rectangle in one call, and ColourNear compares red, green and blue within a tolerance, ignoring
 * alpha.
 */
#pragma once

#include "ui/graphics/Area.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

// An area that writes down what reaches its handlers and can be told to
// consume: the probe the widget base is tested with.
class CProbeArea : public CArea
{
public:
    // log may be null: then nothing is written, but the counters still move.
    CProbeArea(CArea* parent, const std::string& name, std::vector<std::string>* log, int x = 0, int y = 0,
               int width = 40, int height = 40)
        : CArea(parent), m_probeName(name), m_log(log)
    {
        CRect rect;
        rect.Set(x, y, width, height);
        ApplyRect(rect);
        // Zeroed after ApplyRect, so layouts counts only what happens once construction is over,
        // whatever ApplyRect triggered.
        layouts = 0;
    }

    void Layout() override { ++layouts; }
    void Draw() override
    {
        ++draws;
        CArea::Draw();
    }
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override
    {
        Note("down", point, button);
        // The flag is ORed in, so a consumed flag set earlier is never cleared. With consumeDown
        // false, consumed passes through unchanged.
        consumed = consumed || consumeDown;
    }
    void OnMouseMove(const CPoint& point) override { Note("move", point, 0); }
    void OnMouseUp(const CPoint& point, bool& consumed) override
    {
        Note("up", point, 0);
        consumed = consumed || consumeUp;
    }
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override
    {
        // The step takes the value slot: a probe "p" sees a wheel of -1 at (5,7) as "p wheel 5,7
        // -1".
        Note("wheel", point, step);
        consumed = consumed || consumeWheel;
    }
    // Move and double-click have no consumed flag. Move logs 0 as its value.
    void OnDoubleClick(const CPoint& point, int button) override { Note("double", point, button); }
    void OnKeyDown(int key, bool& consumed) override
    {
        Write("keydown " + std::to_string(key));
        consumed = consumed || consumeKeys;
    }
    void OnKeyUp(int key, bool& consumed) override
    {
        Write("keyup " + std::to_string(key));
        consumed = consumed || consumeKeys;
    }
    void OnBroadcastKeyDown(int key, int modifiers) override
    {
        Write("bkeydown " + std::to_string(key) + " " + std::to_string(modifiers));
    }
    void OnBroadcastKeyUp(int key) override { Write("bkeyup " + std::to_string(key)); }
    // Only the axis is logged; the value is dropped.
    void OnJoyAxis(int axis, float value) override { Write("joy " + std::to_string(axis)); }
    void OnCommand(int code, bool& consumed) override
    {
        Write("command " + std::to_string(code));
        consumed = consumed || consumeCommands;
    }
    void OnTick(float seconds) override
    {
        ++ticks;
        // Zero means "set no result", so a tick can never set result 0.
        if (resultOnTick != 0)
        {
            SetResult(resultOnTick);
        }
    }
    void OnModalClosed(CArea* dialog, int result) override
    {
        closedDialog = dialog;
        closedResult = result;
        // Read at the moment of the notice: true when the dialog is still the modal child while
        // its parent is told it closed.
        closedDialogWasModal = GetModalChild() == dialog;
        Write("closed " + std::to_string(result));
    }
    void OnVisibilityChanged() override { ++visibilityChanges; }
    void OnFocusChanged() override { ++focusChanges; }

    bool consumeDown = false;
    bool consumeUp = false;
    bool consumeWheel = false;
    bool consumeKeys = false;
    bool consumeCommands = false;
    int resultOnTick = 0;
    int layouts = 0;
    int draws = 0;
    int ticks = 0;
    int visibilityChanges = 0;
    int focusChanges = 0;
    CArea* closedDialog = nullptr;
    // -1 until a dialog closes.
    int closedResult = -1;
    bool closedDialogWasModal = false;

private:
    void Note(const char* what, const CPoint& point, int value)
    {
        // A probe "a" pressed with button 1 at (3,4) logs "a down 3,4 1".
        Write(std::string(what) + " " + std::to_string(point.x) + "," + std::to_string(point.y) + " " +
              std::to_string(value));
    }
    void Write(const std::string& text)
    {
        if (m_log)
        {
            m_log->push_back(m_probeName + " " + text);
        }
    }

    std::string m_probeName;
    std::vector<std::string>* m_log;
};

// Counts the deletions of areas that go with their owner.
class CCountedArea : public CArea
{
public:
    CCountedArea(CArea* parent, int* deletions) : CArea(parent), m_deletions(deletions) {}
    // The count goes through the pointer, so the counter must outlive the area.
    ~CCountedArea() override { ++*m_deletions; }

private:
    int* m_deletions;
};

inline CRect MakeRect(int x, int y, int width, int height)
{
    CRect rect;
    rect.Set(x, y, width, height);
    return rect;
}

// Colours as the screen shows them: blits through SDL's alpha blending and
// the dimming may move a channel by one or two.
inline ::testing::AssertionResult ColourNear(const CRgba& expected, const CRgba& actual, int tolerance = 2)
{
    // Each channel's distance is checked separately: expected (32,32,40) against actual (33,30,40)
    // gives 1, 2 and 0, which passes at the default tolerance of 2.
    const int red = std::abs(expected.GetRed() - actual.GetRed());
    const int green = std::abs(expected.GetGreen() - actual.GetGreen());
    const int blue = std::abs(expected.GetBlue() - actual.GetBlue());
    if (red <= tolerance && green <= tolerance && blue <= tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected (" << int(expected.GetRed()) << ", " << int(expected.GetGreen()) << ", "
           << int(expected.GetBlue()) << "), got (" << int(actual.GetRed()) << ", " << int(actual.GetGreen())
           << ", " << int(actual.GetBlue()) << ")";
}
