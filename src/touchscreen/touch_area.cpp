/*
 * Converts rectangles between the size form wxRect holds and the edge form files keep, and tests
 * whether a touch area holds a point.
 */
#include "touchscreen/touch_area.h"

#include <cstdint>

namespace {

int WrapAdd(int a, int b)
{
    // Unsigned arithmetic wraps modulo 2^32 where signed would overflow: x = INT_MAX with width 1
    // gives right INT_MIN, and WrapSub(INT_MIN, INT_MAX) gives width 1 back.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int WrapSub(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

RectEdges ToEdges(const wxRect& rect)
{
    return RectEdges{rect.x, rect.y, WrapAdd(rect.x, rect.width), WrapAdd(rect.y, rect.height)};
}

wxRect FromEdges(const RectEdges& edges)
{
    return wxRect(edges.left, edges.top, WrapSub(edges.right, edges.left),
                  WrapSub(edges.bottom, edges.top));
}

bool TouchAreaContains(const TouchArea& area, const wxPoint& point)
{
    const wxRect& r = area.m_rect;
    if (r.width <= 0 || r.height <= 0)
        return false;
    // In 64 bits: an area reaching the end of the int range has no overflowing edge.
    const std::int64_t px = point.x;
    const std::int64_t py = point.y;
    return px >= r.x && px < std::int64_t(r.x) + r.width && py >= r.y
           && py < std::int64_t(r.y) + r.height;
}
