#pragma once

#include "util/Point.h"
#include "util/Rect.h"

// The knob drag of a fader. A press on the knob grabs it where the finger
// is, so the knob follows the finger without jumping to its centre; a press
// beside it leaves the fader to jump there, and the knob is grabbed once the
// held finger slides onto it. The release lets go of both.
class CKnobDrag
{
public:
    // A left press; true when it grabbed the knob.
    bool Press(const CPoint& point, const CRect& knob)
    {
        m_pressed = true;
        m_dragging = knob.Contains(point);
        if (m_dragging)
        {
            m_offset = point - knob.Centre();
        }
        return m_dragging;
    }

    // A move; true when the knob is held, with the point its centre should
    // follow in target.
    bool Move(const CPoint& point, const CRect& knob, CPoint& target)
    {
        if (!m_pressed)
        {
            return false;
        }
        if (!m_dragging && knob.Contains(point))
        {
            m_dragging = true;
            m_offset = point - knob.Centre();
        }
        if (m_dragging)
        {
            target = point - m_offset;
        }
        return m_dragging;
    }

    void Release()
    {
        m_pressed = false;
        m_dragging = false;
    }

    bool IsPressed() const { return m_pressed; }
    bool IsDragging() const { return m_dragging; }

private:
    CPoint m_offset;
    bool m_pressed = false;
    bool m_dragging = false;
};
