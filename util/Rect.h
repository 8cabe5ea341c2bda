#pragma once

#include "util/Point.h"

#include <cstdint>

struct SDL_Rect;

// An integer rectangle of the interface: the top-left pixel and a size. It
// covers the columns x .. x + width - 1 and the rows y .. y + height - 1; a
// width or height of 0 or less covers nothing. The constructors and Set
// store what they are given; only the single setters clamp, because widgets
// lay themselves out with them and a negative row or a huge size there is
// always a slip of arithmetic.
class CRect
{
public:
    static constexpr int32_t kMaxSide = 4096;

    CRect() = default;
    CRect(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    // Two inclusive corner pixels in any order.
    CRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    CRect(const CPoint& a, const CPoint& b);

    int32_t GetX() const { return m_position.x; }
    int32_t GetY() const { return m_position.y; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    CPoint GetPosition() const { return m_position; }

    void SetX(int32_t x) { m_position.x = x; }
    // A negative row becomes 0.
    void SetY(int32_t y);
    // Clamped into 0..4096.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void Set(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetPosition(const CPoint& position) { m_position = position; }

    // The first column and row outside.
    int32_t Right() const { return m_position.x + m_width; }
    int32_t Bottom() const { return m_position.y + m_height; }
    CPoint TopRight() const;
    CPoint BottomRight() const;
    CPoint BottomLeft() const;
    CPoint Centre() const;
    // The low 16 bits of each field, nothing clamped: SDL 1.2's own layout.
    SDL_Rect ToSdlRect() const;

    CRect& operator+=(const CPoint& offset);
    CRect& operator-=(const CPoint& offset);
    void Offset(const CPoint& offset) { *this += offset; }
    CRect operator+(const CPoint& offset) const;
    CRect operator-(const CPoint& offset) const;
    bool operator==(const CRect& other) const;
    bool operator!=(const CRect& other) const { return !(*this == other); }

    // Right and bottom edges are outside.
    bool Contains(const CPoint& point) const;
    // n steps of one pixel on each side; a side of 1 or less stops shrinking.
    void Shrink(uint32_t n);
    void Grow(uint32_t n);
    // Shrinks one side so that height / width equals ratio, never growing.
    void FitAspect(float ratio, bool centre);
    void AdvanceX() { m_position.x += m_width; }
    void AdvanceY() { m_position.y += m_height; }
    // Moves the point into x .. x + width and y .. y + height (the far edges
    // included).
    void ClampPoint(CPoint& point) const;
    // A copy with a positive size covering the same pixels.
    static CRect Normalised(const CRect& rect);
    // A rectangle starting on the first column or row outside this one still
    // counts: dirty rectangles that touch are merged.
    bool Intersects(const CRect& other) const;

private:
    CPoint m_position;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
