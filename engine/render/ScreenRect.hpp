// A rectangle on the screen in pixels: origin at the top left, y growing downward.
#pragma once

#include <algorithm>

#include "engine/scene/Vector.hpp"

namespace engine {

struct ScreenRect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;

  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
  bool Empty() const { return w <= 0 || h <= 0; }
  // The common part of two rectangles (empty when they do not meet).
  ScreenRect Intersect(const ScreenRect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float r = std::min(right(), o.right());
    const float b = std::min(bottom(), o.bottom());
    return {left, top, std::max(0.0f, r - left), std::max(0.0f, b - top)};
  }
};

}  // namespace engine
