/*
 * Geometry of an integer rectangle stored as a top-left pixel plus a size. Corner and centre
 * queries derive inclusive pixels from position and size. Shrink, Grow and FitAspect change the
 * rectangle in place. Besides SetY, SetWidth and SetHeight, only FitAspect clamps: it computes in
 * long double and comes back through TruncateSide, then ClampSide. Intersects normalises only the
 * other rectangle.
 */
#include "util/Rect.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace
{
int32_t ClampSide(int32_t side)
{
    return std::max(0, std::min(side, CRect::kMaxSide));
}

// A new side computed in floating point, truncated toward zero; values out
// of the integer range saturate instead of being undefined.
int32_t TruncateSide(long double side)
{
    // Written as "not greater" so that NaN also saturates to INT32_MIN instead of reaching the
    // cast.
    if (!(side > -2147483648.0L))
    {
        return INT32_MIN;
    }
    if (side >= 2147483647.0L)
    {
        return INT32_MAX;
    }
    return static_cast<int32_t>(side);
}
} // namespace

// Corners (5,2) and (1,7) give position (1,2), width 5 and height 6.
CRect::CRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : m_position(std::min(x1, x2), std::min(y1, y2)), m_width(std::max(x1, x2) - std::min(x1, x2) + 1),
      m_height(std::max(y1, y2) - std::min(y1, y2) + 1)
{
}

CRect::CRect(const CPoint& a, const CPoint& b) : CRect(a.x, a.y, b.x, b.y) {}

void CRect::SetY(int32_t y)
{
    m_position.y = std::max(0, y);
}

void CRect::SetWidth(int32_t width)
{
    m_width = ClampSide(width);
}

void CRect::SetHeight(int32_t height)
{
    m_height = ClampSide(height);
}

void CRect::Set(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_position = CPoint(x, y);
    m_width = width;
    m_height = height;
}

CPoint CRect::TopRight() const
{
    // The last covered column: x 0 with width 10 gives column 9.
    return CPoint(m_position.x + m_width - 1, m_position.y);
}

CPoint CRect::BottomRight() const
{
    return CPoint(m_position.x + m_width - 1, m_position.y + m_height - 1);
}

CPoint CRect::BottomLeft() const
{
    return CPoint(m_position.x, m_position.y + m_height - 1);
}

CPoint CRect::Centre() const
{
    // Integer halves round down: x 0 with width 5 gives column 2.
    return CPoint(m_position.x + m_width / 2, m_position.y + m_height / 2);
}

SDL_Rect CRect::ToSdlRect() const
{
    SDL_Rect rect;
    // Going through uint16_t keeps the low 16 bits, so x = 70000 becomes 4464.
    rect.x = static_cast<Sint16>(static_cast<uint16_t>(m_position.x));
    rect.y = static_cast<Sint16>(static_cast<uint16_t>(m_position.y));
    rect.w = static_cast<Uint16>(m_width);
    rect.h = static_cast<Uint16>(m_height);
    return rect;
}

CRect& CRect::operator+=(const CPoint& offset)
{
    m_position += offset;
    return *this;
}

CRect& CRect::operator-=(const CPoint& offset)
{
    m_position -= offset;
    return *this;
}

CRect CRect::operator+(const CPoint& offset) const
{
    CRect moved(*this);
    moved += offset;
    return moved;
}

CRect CRect::operator-(const CPoint& offset) const
{
    CRect moved(*this);
    moved -= offset;
    return moved;
}

bool CRect::operator==(const CRect& other) const
{
    return m_position == other.m_position && m_width == other.m_width && m_height == other.m_height;
}

bool CRect::Contains(const CPoint& point) const
{
    // A size of 0 or less covers no point.
    if (m_width <= 0 || m_height <= 0)
    {
        return false;
    }
    // In 64 bits, so a rectangle reaching past the integer range still
    // answers for the points it covers.
    const int64_t right = static_cast<int64_t>(m_position.x) + m_width;
    const int64_t bottom = static_cast<int64_t>(m_position.y) + m_height;
    return point.x >= m_position.x && point.x < right && point.y >= m_position.y && point.y < bottom;
}

void CRect::Shrink(uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        if (m_width <= 1 && m_height <= 1)
        {
            // Nothing more can change: a large count costs nothing.
            return;
        }
        // Each step takes one pixel off both ends of every side longer than 1. Width 5, height 2
        // with n = 2 ends at width 1, height 0, moved by (2,1).
        if (m_width > 1)
        {
            m_position.x += 1;
            m_width -= 2;
        }
        if (m_height > 1)
        {
            m_position.y += 1;
            m_height -= 2;
        }
    }
}

void CRect::Grow(uint32_t n)
{
    if (n == 0)
    {
        return;
    }
    // Nothing here is clamped.
    const int32_t step = static_cast<int32_t>(n);
    m_position.x -= step;
    m_position.y -= step;
    m_width += 2 * step;
    m_height += 2 * step;
}

void CRect::FitAspect(float ratio, bool centre)
{
    // A width of 0 or less would divide by zero in current, so it is left unchanged.
    if (m_width <= 0)
    {
        return;
    }
    const long double current = static_cast<long double>(m_height) / m_width;
    const long double wanted = ratio;
    // ratio is height over width. A 200x100 rectangle with ratio 1 has current 0.5, so its width
    // becomes 200 × 0.5 = 100 and, when centred, x moves by (200 - 100) / 2 = 50. A 100x200
    // rectangle shrinks its height to 100 instead.
    if (wanted > current)
    {
        const int32_t width = TruncateSide(m_width * (current / wanted));
        if (centre)
        {
            // The offset comes from the unclamped new width, computed in 64 bits.
            m_position.x += static_cast<int32_t>((static_cast<int64_t>(m_width) - width) / 2);
        }
        m_width = ClampSide(width);
    }
    else if (wanted < current)
    {
        const int32_t height = TruncateSide(m_height * (wanted / current));
        if (centre)
        {
            m_position.y += static_cast<int32_t>((static_cast<int64_t>(m_height) - height) / 2);
        }
        m_height = ClampSide(height);
    }
}

void CRect::ClampPoint(CPoint& point) const
{
    if (point.x < m_position.x)
    {
        point.x = m_position.x;
    }
    else if (point.x > m_position.x + m_width)
    {
        point.x = m_position.x + m_width;
    }
    if (point.y < m_position.y)
    {
        point.y = m_position.y;
    }
    else if (point.y > m_position.y + m_height)
    {
        point.y = m_position.y + m_height;
    }
}

CRect CRect::Normalised(const CRect& rect)
{
    CRect result;
    // A width of -3 at x 10 becomes x 6 (10 - 3 - 1) with width 3.
    result.m_position.x = std::min(rect.m_position.x, rect.m_position.x + rect.m_width - 1);
    result.m_position.y = std::min(rect.m_position.y, rect.m_position.y + rect.m_height - 1);
    result.m_width = std::abs(rect.m_width);
    result.m_height = std::abs(rect.m_height);
    return result;
}

bool CRect::Intersects(const CRect& other) const
{
    const CRect n = Normalised(other);
    // The comparison is > against the first outside column and row, so a rectangle starting there
    // still counts. On the left and top, the other's last pixel must reach this one's first: at x
    // 0 width 10, another at x 10 meets it, but one ending at column -1 does not.
    if (n.m_position.x > m_position.x + m_width || n.m_position.y > m_position.y + m_height)
    {
        return false;
    }
    if (n.m_position.x + n.m_width - 1 < m_position.x || n.m_position.y + n.m_height - 1 < m_position.y)
    {
        return false;
    }
    return true;
}
