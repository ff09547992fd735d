// A rectangle on the screen in pixels (origin top left, y down).
#pragma once

#include <algorithm>

#include "engine/scene/Vector.hpp"

namespace engine {

struct ScreenRect {
  float x = 0;  // left
  float y = 0;  // top
  float w = 0;
  float h = 0;

  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;

  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  // Half open: the left and top edges belong to the rectangle, the right and bottom don't, so
  // two neighbours never both contain a point on their shared edge.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  ScreenRect Intersect(const ScreenRect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float r = std::min(right(), o.right());
    const float b = std::min(bottom(), o.bottom());
    return {left, top, std::max(0.0f, r - left), std::max(0.0f, b - top)};
  }
  ScreenRect Moved(Vec2 d) const { return {x + d.x, y + d.y, w, h}; }
};

}  // namespace engine
